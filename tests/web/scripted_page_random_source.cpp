// SPDX-License-Identifier: MIT
// The random source of the page's test build: the draws listed in the page's address
// (?draws=4,0,3,...), played back over and over, so that a test knows every board; the page's
// own source when the address lists none.
#include <emscripten/emscripten.h>

#include <array>
#include <memory>

#include "tests/support/scripted_random.h"
#include "web/page_random_source.h"

// Writes the value of ?draws= in the page's address into `out` (at most `size` bytes with the
// closing zero) and returns its whole length in bytes, 0 when the address has none.
EM_JS(int, vintello_draws_in_address, (char* out, int size), {
  const draws = new URLSearchParams(window.location.search).get("draws") || "";
  stringToUTF8(draws, out, size);
  return lengthBytesUTF8(draws);
});

namespace vintello {

std::unique_ptr<RandomSource> MakePageRandomSource() {
  std::array<char, 4096> text{};
  const int length = vintello_draws_in_address(text.data(), static_cast<int>(text.size()));
  if (length <= 0) {
    return std::make_unique<TickSeededRandom>(PageTickCountMs);
  }
  if (length >= static_cast<int>(text.size())) return nullptr;
  auto list = testing::ParseDraws(text.data());
  if (!list) return nullptr;
  return std::make_unique<testing::ScriptedRandom>(std::move(*list),
                                                   testing::ScriptedRandom::AfterScript::Repeat);
}

}  // namespace vintello
