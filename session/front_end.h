// SPDX-License-Identifier: MIT
// What a front end does for the game session: show what the game changed, and keep calling the
// session's clock while anything moves.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "game/captions.h"
#include "stage/stage.h"

namespace vintello {

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;

  // The label's whole caption is now `text` (UTF-8).
  virtual void ShowCaption(CaptionLabel label, const std::string& text) = 0;
  // These areas of the stage changed. `pixels` is the whole stage, up to date, as 0xFFRRGGBB row
  // by row from the top; it stays valid until the session is next handed something.
  virtual void RepaintStage(std::span<const PixelRect> areas,
                            std::span<const std::uint32_t> pixels) = 0;
  // Whether the session needs GameSession::AdvanceTo every StageTimer::TickIntervalMs from now
  // on; told only when it changes. An idle board needs nothing.
  virtual void KeepTicking(bool needed) = 0;
};

}  // namespace vintello
