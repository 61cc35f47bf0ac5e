// SPDX-License-Identifier: MIT
// A random source that plays back a list of draws, so that tests (and the tools that show two
// front ends the same boards) know every board in advance.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "game/random_source.h"

namespace vintello::testing {

class ScriptedRandom final : public RandomSource {
 public:
  // What a draw gives once the script is used up: the script again from its start, the low
  // end or the high end of the range asked for.
  enum class AfterScript { Repeat, Low, High };

  struct DrawCall {
    std::int32_t low;
    std::int32_t high;
    std::int32_t value;
  };

  explicit ScriptedRandom(std::vector<std::int32_t> script = {},
                          AfterScript after = AfterScript::Low);

  // A new board goes on with the script where it stopped.
  void Reseed() override { ++reseeds; }
  // The next scripted value: as it stands when it lies in low..high, otherwise wrapped into the
  // range (low + (value - low) modulo the range's size). Past the script, what `after` says, or
  // what `fallbackDraw` gives when it is set.
  std::int32_t Draw(std::int32_t low, std::int32_t high) override;

  // Replaces the values still to come.
  void Script(std::vector<std::int32_t> script);
  bool ScriptUsedUp() const { return next_ >= script_.size(); }

  AfterScript after;
  std::function<std::int32_t(std::int32_t low, std::int32_t high)> fallbackDraw;
  std::vector<DrawCall> calls;  // every draw, in order
  int reseeds = 0;

 private:
  std::vector<std::int32_t> script_;
  std::size_t next_ = 0;
};

// Reads a list of draws written as decimal integers separated by commas ("4,0,3,-1"); nothing
// for text that is not such a list, including an empty one or a number beyond 32 bits.
std::optional<std::vector<std::int32_t>> ParseDraws(std::string_view text);

}  // namespace vintello::testing
