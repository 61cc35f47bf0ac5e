// SPDX-License-Identifier: MIT
// The scripted draws that tests and the page's test build play back: the list inside the range
// asked for, over and over, and the list as the page's address writes it.
#include "tests/support/scripted_random.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vintello::testing {
namespace {

struct DrawCase {
  const char* name;
  std::vector<std::int32_t> script;
  std::int32_t low;
  std::int32_t high;
  std::vector<std::int32_t> expected;  // the first draws in order
};

class ScriptedDraws : public ::testing::TestWithParam<DrawCase> {};

TEST_P(ScriptedDraws, PlayTheListBackInsideTheRange) {
  const DrawCase& c = GetParam();
  ScriptedRandom random(c.script, ScriptedRandom::AfterScript::Repeat);
  std::vector<std::int32_t> drawn;
  for (std::size_t i = 0; i < c.expected.size(); ++i) {
    if (i == 1) random.Reseed();  // a new board goes on with the list, it does not restart it
    drawn.push_back(random.Draw(c.low, c.high));
  }
  EXPECT_EQ(drawn, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptedDraws,
    ::testing::Values(DrawCase{"InRange", {0, 1, 2, 3, 4}, 0, 4, {0, 1, 2, 3, 4}},
                      DrawCase{"StartsAgainWhenTheListRunsOut", {3, 1}, 0, 4, {3, 1, 3, 1, 3}},
                      DrawCase{"LargeValuesWrap", {5, 7, 9}, 0, 4, {0, 2, 4}},
                      DrawCase{"ShiftedRange", {0, 1, 2, 3, 4, 7}, 1, 3, {3, 1, 2, 3, 1, 1}},
                      DrawCase{"NegativeValuesWrapUpwards", {-1, -5, -6}, 0, 4, {4, 0, 4}},
                      DrawCase{"ExtremeValues", {2147483647, -2147483647 - 1}, 0, 4, {2, 2}},
                      DrawCase{"WholeIntRange", {-7, 7}, -2147483647 - 1, 2147483647, {-7, 7}},
                      DrawCase{"NegativeRange", {-3, 0, 2}, -2, -1, {-1, -2, -2}},
                      DrawCase{"SingleValueRange", {9, 3}, 2, 2, {2, 2}},
                      DrawCase{"EmptyListGivesLow", {}, 1, 4, {1, 1}}),
    [](const ::testing::TestParamInfo<DrawCase>& drawCase) {
      return std::string(drawCase.param.name);
    });

TEST(ScriptedDraws, ParseReadsCommaSeparatedIntegers) {
  struct Case {
    const char* text;
    std::optional<std::vector<std::int32_t>> expected;
  };
  const Case cases[] = {
      {"4", std::vector<std::int32_t>{4}},
      {"4,0,3", std::vector<std::int32_t>{4, 0, 3}},
      {"-1,12", std::vector<std::int32_t>{-1, 12}},
      {"2147483647,-2147483648", std::vector<std::int32_t>{2147483647, -2147483647 - 1}},
      {"", std::nullopt},
      {",", std::nullopt},
      {"1,", std::nullopt},
      {",1", std::nullopt},
      {"1,,2", std::nullopt},
      {"1 ,2", std::nullopt},
      {" 1", std::nullopt},
      {"1;2", std::nullopt},
      {"a", std::nullopt},
      {"+1", std::nullopt},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseDraws(c.text), c.expected) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace vintello::testing
