// SPDX-License-Identifier: MIT
// The bitmap laid out byte by byte.
#include "pictures/bitmap_encoding.h"

namespace vintello {
namespace {

// The 14-byte file header plus the 40-byte information header.
constexpr std::uint32_t kHeadersSize = 14 + 40;
constexpr std::uint32_t kPixelsPerMetre = 3780;

// Writes the lowest byte first; a 2-byte field keeps only the low 16 bits of `value`.
void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int byteCount) {
  for (int i = 0; i < byteCount; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp(const Picture& picture, const BitmapLayout& layout) {
  const auto width = static_cast<std::uint32_t>(picture.width);
  const auto height = static_cast<std::uint32_t>(picture.height);
  // The row length is rounded up to a multiple of 4. For a width of 5, 15 bytes become 16.
  const std::uint32_t stride = (width * 3 + 3) / 4 * 4;
  const std::uint32_t pixelBytes = stride * height;
  const std::uint32_t pixelOffset = kHeadersSize + layout.gapBeforePixels;

  std::vector<std::uint8_t> out;
  out.reserve(pixelOffset + pixelBytes);
  out.push_back('B');
  out.push_back('M');
  // The file size is the headers, the gap and the pixels.
  PutLittleEndian(out, pixelOffset + pixelBytes, 4);
  PutLittleEndian(out, 0, 2);  // two reserved fields
  PutLittleEndian(out, 0, 2);
  PutLittleEndian(out, pixelOffset, 4);

  PutLittleEndian(out, 40, 4);
  PutLittleEndian(out, width, 4);
  PutLittleEndian(out, height, 4);  // positive: the bottom row comes first
  PutLittleEndian(out, 1, 2);       // planes
  PutLittleEndian(out, 24, 2);      // bits per pixel
  PutLittleEndian(out, 0, 4);       // no compression
  PutLittleEndian(out, pixelBytes, 4);
  PutLittleEndian(out, kPixelsPerMetre, 4);
  PutLittleEndian(out, kPixelsPerMetre, 4);
  PutLittleEndian(out, 0, 4);  // colours used: no palette
  PutLittleEndian(out, 0, 4);  // important colours
  // Zero-fills the gap between the headers and the pixel offset; with no gap this adds nothing.
  out.resize(pixelOffset, 0);

  // The bottom row is written first, as the positive height declares.
  for (int y = picture.height - 1; y >= 0; --y) {
    for (int x = 0; x < picture.width; ++x) {
      const Rgb c = picture.At(x, y);
      out.push_back(static_cast<std::uint8_t>(BlueOf(c)));
      out.push_back(static_cast<std::uint8_t>(GreenOf(c)));
      out.push_back(static_cast<std::uint8_t>(RedOf(c)));
    }
    // Adds `stride - width * 3` padding bytes, for example one per row at a width of 5.
    for (std::uint32_t pad = width * 3; pad < stride; ++pad) out.push_back(layout.paddingByte);
  }
  return out;
}

}  // namespace vintello
