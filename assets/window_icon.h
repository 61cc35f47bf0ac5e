// SPDX-License-Identifier: MIT
// The window's icon, built into the program.
#pragma once

#include <cstdint>
#include <span>

namespace vintello {

// A green drop on a transparent background, 64 x 64, as a PNG with 8-bit straight alpha whose
// rim shades off smoothly (Qt reads it; DecodePicture does not).
extern const std::span<const std::uint8_t> WindowIconPicture;

}  // namespace vintello
