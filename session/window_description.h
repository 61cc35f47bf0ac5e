// SPDX-License-Identifier: MIT
// The main window's fixed description: its controls in creation order, their places, texts and
// looks, and the stored properties of the droplet template. Free of Qt so plain tests can read it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/captions.h"
#include "pictures/picture.h"
#include "stage/object_template.h"
#include "stage/stage_geometry.h"

namespace vintello {

enum class ControlKind {
  Label,            // 标签
  PushButton,       // 按钮
  AnimationObject,  // 动画物体: a hidden template, never a widget
  AnimationBox,     // 动画框: the stage
};

enum class TextAlignment {
  Left,    // across: from the left edge; down: centred
  Centre,  // across and down: centred
};

inline constexpr int FontWeightNormal = 400;
inline constexpr int FontWeightBold = 700;

// The controls, in the order of the table below (which checks it).
enum class ControlName { 标签5, 标签4, 标签3, 标签2, 标签1, 按钮1, 动画物体2, 动画框1 };

struct ControlDescription {
  ControlName id;
  std::string_view name;
  ControlKind kind;
  PixelRect place;  // from the top left corner of the window's client area
  bool visible;
  bool tabStop;
  std::string_view text;  // UTF-8; the caption at start
  // Labels only; the button keeps the platform's default font, colour and centring.
  int fontPixelHeight = 0;  // em height
  int fontWeight = FontWeightNormal;
  Rgb textColour = MakeRgb(0, 0, 0);
  TextAlignment alignment = TextAlignment::Centre;
};

struct WindowDescription {
  std::string_view caption;
  int outerWidth;  // frame and title bar included
  int outerHeight;
};

inline constexpr WindowDescription MainWindowDescription{"Vintello 单击版", 546, 438};

// 标签5 shows this at start and again at every new level.
inline constexpr std::string_view CreditLine = "Powered by @vintello";

// What screen readers are told of the controls whose captions do not say it. No label shows
// these, so the labels' font needs no glyphs for them.
struct ReaderTexts {
  std::string_view name;
  std::string_view description;
};
inline constexpr ReaderTexts BoardReaderTexts{
    "棋盘",
    "6 × 6 个格子：方向键移动，空格键或回车键按下格子，R 读本行，C 读本列，B 读整个棋盘；"
    "满的水滴会爆开"};
inline constexpr ReaderTexts RestartReaderTexts{"", "从第 1 关重新开始"};

// The labels ask for this face by name; it is rarely installed, so an embedded face stands in.
inline constexpr std::string_view LabelFontFace = "经典粗圆简";

inline constexpr Rgb WaterGreen = MakeRgb(128, 224, 0);
inline constexpr Rgb CaptionOrange = MakeRgb(255, 128, 0);
inline constexpr Rgb CaptionBlack = MakeRgb(0, 0, 0);

// The ring around the board's current tile while the board has the keyboard focus: lines from
// the outside in, each `lineWidth` pixels, inside the tile's picture as drawn. Drawn over the
// stage, never into its pixels. A light line between two dark ones: the dark lines stand out
// from what lies beside the ring, the pale rims of the tiles and the face outside (15:1 and more)
// and the brown wood and green drops inside (3.3:1 against the darkest wood), and the light line
// from the dark ones, whatever a theme makes of the face.
struct FocusRingLooks {
  std::array<Rgb, 3> lines;
  int lineWidth;
};
inline constexpr FocusRingLooks BoardFocusRing{
    {MakeRgb(0, 0, 0), MakeRgb(255, 255, 255), MakeRgb(0, 0, 0)}, 2};

// Every control in the order in which the window creates it; later ones lie above earlier ones.
// clang-format off
inline constexpr std::array<ControlDescription, 8> MainWindowControls{{
  // id                       name         kind                          left, top, width x height  visible tab   text        font  weight            colour         alignment
  {ControlName::标签5,   "标签5",     ControlKind::Label,           {0,   368, 544, 40},        true,  false, CreditLine, 32,   FontWeightBold,   CaptionOrange, TextAlignment::Centre},
  {ControlName::标签4,   "标签4",     ControlKind::Label,           {376, 64,  152, 40},        true,  false, "剩余水:",  24,   FontWeightNormal, CaptionBlack,  TextAlignment::Left},
  {ControlName::标签3,   "标签3",     ControlKind::Label,           {384, 266, 144, 104},       true,  false, "000",      96,   FontWeightBold,   CaptionOrange, TextAlignment::Centre},
  {ControlName::标签2,   "标签2",     ControlKind::Label,           {376, 221, 152, 40},        true,  false, "关卡:",    24,   FontWeightNormal, CaptionBlack,  TextAlignment::Left},
  {ControlName::标签1,   "标签1",     ControlKind::Label,           {384, 101, 144, 104},       true,  false, "000",      96,   FontWeightBold,   WaterGreen,    TextAlignment::Centre},
  {ControlName::按钮1,   "按钮1",     ControlKind::PushButton,      {384, 12,  144, 48},        true,  true,  "重新开始"},
  {ControlName::动画物体2, "动画物体2", ControlKind::AnimationObject, {296, 104, 32,  48},        false, false, ""},
  {ControlName::动画框1,  "动画框1",   ControlKind::AnimationBox,    {0,   0,   362, 362},       true,  true,  ""},
}};
// clang-format on

constexpr bool EveryRowInItsPlace() {
  for (std::size_t i = 0; i < MainWindowControls.size(); ++i) {
    if (static_cast<std::size_t>(MainWindowControls[i].id) != i) return false;
  }
  return true;
}
static_assert(EveryRowInItsPlace(), "MainWindowControls lists the controls in ControlName's order");

constexpr const ControlDescription& DescriptionOf(ControlName id) {
  return MainWindowControls[static_cast<std::size_t>(id)];
}

// The label that shows a caption the game writes.
constexpr ControlName ControlShowing(CaptionLabel label) {
  switch (label) {
    case CaptionLabel::标签1:
      return ControlName::标签1;
    case CaptionLabel::标签3:
      return ControlName::标签3;
    case CaptionLabel::标签5:
      return ControlName::标签5;
  }
  return ControlName::标签5;
}

// The description of the control with this name; null for a name that is not in the table.
const ControlDescription* FindControl(std::string_view name);

// Every property of 动画物体2, the template of every droplet.
AnimationObjectProperties DropletTemplateProperties();

// Every text that a label or the button can show: the captions at start, the credit line, the
// game's messages and the characters of any number the game writes. The embedded font must have
// a glyph for each of their characters.
std::vector<std::string> TextsTheWindowCanShow();

}  // namespace vintello
