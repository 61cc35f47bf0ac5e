// SPDX-License-Identifier: MIT
// The page's random source: seeded from the browser's clock, as the desktop's is from the
// system's tick count.
#include "web/page_random_source.h"

namespace vintello {

std::unique_ptr<RandomSource> MakePageRandomSource() {
  return std::make_unique<TickSeededRandom>(PageTickCountMs);
}

}  // namespace vintello
