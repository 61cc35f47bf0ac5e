// SPDX-License-Identifier: MIT
// The main window's description as JSON, for the page that builds its labels, button and canvas
// from it: the page holds no place, size, font or colour of its own.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "assets/fonts/label_font.h"

namespace vintello {

// `labelFonts` are the files, beside the page, of the embedded faces that stand in for the
// labels' face, each with its weight; the page loads them as web fonts of the one family that
// the desktop uses too, EmbeddedFontFamily.
std::string WindowLayoutJson(std::span<const LabelFontFile> labelFonts);

// `text` as a JSON string literal, quotes included. Characters below U+0020, the quote and the
// backslash are escaped; everything else, valid UTF-8 or not, is copied as it is.
std::string JsonString(std::string_view text);

}  // namespace vintello
