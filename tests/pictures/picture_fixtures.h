// SPDX-License-Identifier: MIT
// Small pictures and byte-level helpers shared by the picture tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pictures/bitmap_encoding.h"
#include "pictures/picture.h"

namespace vintello::testing {

// Names each case of a parameterised test after the `name` field of its parameter.
struct CaseName {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& test) const {
    return test.param.name;
  }
};

inline std::vector<std::uint8_t> Bytes(std::span<const std::uint8_t> span) {
  return {span.begin(), span.end()};
}

inline std::uint32_t ReadLittleEndian(std::span<const std::uint8_t> bytes, std::size_t at,
                                      int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i)
    value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

inline std::vector<std::uint8_t> WithLittleEndian(std::vector<std::uint8_t> bytes, std::size_t at,
                                                  std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) {
    bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
  }
  return bytes;
}

inline std::vector<std::uint8_t> Truncated(std::vector<std::uint8_t> bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

inline Picture MakePicture(int width, int height, std::vector<Rgb> pixels,
                           std::optional<Rgb> transparent = std::nullopt) {
  return Picture{width, height, std::move(pixels), transparent};
}

// A 24-bit bottom-up bitmap of these pixels (row by row from the top), with `gap` extra bytes
// between the headers and the pixels and padding bytes that a careless reader would take for
// pixels.
inline std::vector<std::uint8_t> MakeBitmap(int width, int height, const std::vector<Rgb>& topDown,
                                            std::uint32_t gap = 0) {
  return EncodeBmp(MakePicture(width, height, topDown),
                   {.gapBeforePixels = gap, .paddingByte = 0xEE});
}

// Perceived lightness, enough to tell the yellow-green end of a droplet from its green end.
inline double Lightness(Rgb c) {
  return 0.299 * RedOf(c) + 0.587 * GreenOf(c) + 0.114 * BlueOf(c);
}

}  // namespace vintello::testing
