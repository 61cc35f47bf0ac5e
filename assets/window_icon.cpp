// SPDX-License-Identifier: MIT
// The window icon, taken from icon.png beside this file.
#include "assets/window_icon.h"

#include "assets/embedded/kIconPng.h"

namespace vintello {

constinit const std::span<const std::uint8_t> WindowIconPicture = embedded::kIconPng;

}  // namespace vintello
