// SPDX-License-Identifier: MIT
// The level generator's random source on the page. The program links one of two definitions:
// the page's own (page_random_source.cpp), or the scripted draws of the build that the page's
// tests load (tests/web).
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "session/game_session.h"

namespace vintello {

// Milliseconds of the browser's wall clock, wrapping like a tick count: unlike the page's own
// clock, which starts near 0 at every load, it differs from one visit to the next. Both random
// sources seed from it.
inline std::uint32_t PageTickCountMs() {
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count());
}

// Null when the page asked for something that cannot be given; the game then does not start.
std::unique_ptr<RandomSource> MakePageRandomSource();

}  // namespace vintello
