// SPDX-License-Identifier: MIT
// The labels' stand-in font, built into the program: Noto Sans CJK SC cut down to the characters
// the window shows, in the two weights the labels ask for.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace vintello {

// The family name that tools/subset-font writes into both faces. The desktop asks for the faces by
// it, and the page registers them under it; no installed font carries it.
inline constexpr const char* EmbeddedFontFamily = "Vintello Noto Sans CJK SC";

// One face of the family: its file beside this header (which the web page loads) and its weight.
struct LabelFontFile {
  std::string_view name;
  int weight;
};

// The faces, OpenType (CFF) subsets made by tools/subset-font: Regular for the labels of weight
// 400, Bold for those of weight 700, as assets/CMakeLists.txt lists them.
extern const std::span<const LabelFontFile> LabelFontFiles;

// The faces' bytes, in the order of LabelFontFiles.
extern const std::span<const std::span<const std::uint8_t>> LabelFontData;

}  // namespace vintello
