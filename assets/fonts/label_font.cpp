// SPDX-License-Identifier: MIT
// The labels' stand-in font, taken from the .otf files beside this file.
#include "assets/fonts/label_font.h"

#include "assets/embedded/kLabelFontBoldOtf.h"
#include "assets/embedded/kLabelFontRegularOtf.h"

namespace vintello {

constinit const std::array<std::span<const std::uint8_t>, 2> LabelFontData{
    embedded::kLabelFontRegularOtf, embedded::kLabelFontBoldOtf};

}  // namespace vintello
