// SPDX-License-Identifier: MIT
// Playing back a list of draws.
#include "tests/support/scripted_random.h"

#include <charconv>
#include <utility>

namespace vintello::testing {

namespace {

// A range with high at or below low always gives low. Working in 64 bits keeps the span of the
// whole 32-bit range, 2^32, exact. For example, -1 in 0..4 gives span 5, and (-1 % 5 + 5) % 5 = 4.
// Likewise 7 in 1..3 gives (6 % 3 + 3) % 3 = 0, which is 1.
std::int32_t WrappedInto(std::int64_t value, std::int32_t low, std::int32_t high) {
  if (high <= low) return low;
  const std::int64_t span = std::int64_t{high} - low + 1;
  // A floored remainder, so values below the range wrap into it too.
  const std::int64_t offset = (((value - low) % span) + span) % span;
  return static_cast<std::int32_t>(low + offset);
}

}  // namespace

ScriptedRandom::ScriptedRandom(std::vector<std::int32_t> script, AfterScript afterScript)
    : after(afterScript), script_(std::move(script)) {}

void ScriptedRandom::Script(std::vector<std::int32_t> script) {
  script_ = std::move(script);
  next_ = 0;
}

std::int32_t ScriptedRandom::Draw(std::int32_t low, std::int32_t high) {
  // Repeat rewinds before the check below. An empty script stays used up even after the rewind, so
  // it falls through to fallbackDraw or to low.
  if (ScriptUsedUp() && after == AfterScript::Repeat) next_ = 0;
  std::int32_t value = 0;
  if (!ScriptUsedUp()) {
    value = WrappedInto(script_[next_++], low, high);
  } else if (fallbackDraw) {
    value = fallbackDraw(low, high);
  } else {
    value = after == AfterScript::High ? high : low;
  }
  // Every draw is recorded, including those from fallbackDraw and the range ends.
  calls.push_back({low, high, value});
  return value;
}

// Items are split at commas. Each item must be non-empty and read in full by from_chars, which
// refuses spaces, a leading '+', hexadecimal and any value outside 32 bits.
std::optional<std::vector<std::int32_t>> ParseDraws(std::string_view text) {
  std::vector<std::int32_t> draws;
  if (text.empty()) return std::nullopt;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string_view item = text.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    std::int32_t value = 0;
    const char* end = item.data() + item.size();
    const auto [stop, error] = std::from_chars(item.data(), end, value);
    if (item.empty() || error != std::errc() || stop != end) return std::nullopt;
    draws.push_back(value);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return draws;
}

}  // namespace vintello::testing
