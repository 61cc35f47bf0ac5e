// SPDX-License-Identifier: MIT
// The parts of the window's description that are not plain constants.
#include "session/window_description.h"

#include <algorithm>

#include "assets/built_in_pictures.h"
#include "game/rules.h"

namespace vintello {

// Searches the eight rows of MainWindowControls in order for an exact name match. The returned
// pointer addresses the constexpr table itself, so it stays valid for the whole run.
const ControlDescription* FindControl(std::string_view name) {
  const auto found = std::find_if(MainWindowControls.begin(), MainWindowControls.end(),
                                  [name](const ControlDescription& c) { return c.name == name; });
  return found == MainWindowControls.end() ? nullptr : &*found;
}

// Every field is set here instead of left to the struct's defaults, because several differ
// (AutoGetTransColor, RotateFollow, turnType, CollideAllowed). With AutoGetTransColor true,
// ObjectTemplate takes the transparent colour from the picture's top-left pixel, so the nullopt
// TransparentColor is never used.
AnimationObjectProperties DropletTemplateProperties() {
  AnimationObjectProperties p;
  p.text = "";
  p.font = "";
  p.TextColor = MakeRgb(0, 0, 0);
  p.picture = DropletPicture;
  p.AutoGetTransColor = true;
  p.TransparentColor = std::nullopt;
  p.PlayGIF = false;
  p.GIFDelay = 0;
  p.GIFAutoDestroy = 0;
  p.TrendColor = MakeRgb(255, 255, 255);
  p.TrendDepth = 0;
  p.light = 0;
  p.alpha = 0;
  p.zoom = 1000;
  p.layer = BoardLayer;
  p.angle = 0;
  p.RotateFollow = true;
  p.turnType = TurnType::Both;
  p.ExistTime = 0;
  p.CreateSound = "";
  p.DestroySound = "";
  p.CollideAllowed = true;
  p.CollidedSound = "";
  p.type = DropletType;
  p.visible = false;
  return p;
}

// Keeps first-seen order and drops empty texts and exact repeats. For example, the "000" that 标签1
// and 标签3 both show at start is listed once.
std::vector<std::string> TextsTheWindowCanShow() {
  std::vector<std::string> texts;
  const auto add = [&texts](std::string_view text) {
    if (!text.empty() && std::find(texts.begin(), texts.end(), text) == texts.end()) {
      texts.emplace_back(text);
    }
  };
  for (const ControlDescription& control : MainWindowControls) add(control.text);
  add(CreditLine);
  add(OutOfWaterMessage);
  // Water and level numbers: any 32-bit signed value in plain decimal.
  add("-0123456789");
  return texts;
}

}  // namespace vintello
