// SPDX-License-Identifier: MIT
// The labels' stand-in font, taken from the .otf files beside this file that
// assets/CMakeLists.txt lists.
#include "assets/fonts/label_font.h"

#include "assets/embedded/label_fonts.h"

namespace vintello {

constinit const std::span<const LabelFontFile> LabelFontFiles{embedded::kLabelFontFiles};
constinit const std::span<const std::span<const std::uint8_t>> LabelFontData{
    embedded::kLabelFontData};

}  // namespace vintello
