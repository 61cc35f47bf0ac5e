// SPDX-License-Identifier: MIT
// Writing a picture as the 24-bit Windows bitmap that DecodePicture reads: for the tool that draws
// the pictures built into the program, and for tests that need bitmaps of their own.
#pragma once

#include <cstdint>
#include <vector>

#include "pictures/picture.h"

namespace vintello {

struct BitmapLayout {
  std::uint32_t gapBeforePixels = 0;  // extra bytes between the headers and the pixels
  std::uint8_t paddingByte = 0;       // what fills each row up to a multiple of 4 bytes
};

// An uncompressed 24-bit bottom-up bitmap at 3780 pixels per metre (96 dpi), no palette. The
// transparent colour is not stored: a reader takes it from the pixels, if at all.
std::vector<std::uint8_t> EncodeBmp(const Picture& picture, const BitmapLayout& layout = {});

}  // namespace vintello
