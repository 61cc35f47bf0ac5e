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

// The captions come as the game writes them (Captions).
class FrontEnd : public Captions {
 public:
  // These areas of the stage changed. `pixels` is the whole stage, up to date, as 0xFFRRGGBB row
  // by row from the top; it stays valid until the session is next handed something.
  virtual void RepaintStage(std::span<const PixelRect> areas,
                            std::span<const std::uint32_t> pixels) = 0;
  // Whether the session needs GameSession::Tick every StageTimer::TickIntervalMs from now on (or,
  // from a front end without such a timer, GameSession::AdvanceTo every frame); told only when it
  // changes. An idle board needs nothing.
  virtual void KeepTicking(bool needed) = 0;
  // These cells of the board (1 to 36, rising) hold something else than when the session last
  // showed its changes; at start the front end reads the tiles itself (GameSession::Tile). Only a
  // front end that tells screen readers about the tiles needs this.
  virtual void ShowCells(std::span<const int> cells) { static_cast<void>(cells); }
  // The board's keyboard cursor is now on `cell` (1 to 36), shown or hidden; told only when
  // either changes. A front end shows it only while the board has the keyboard focus.
  virtual void ShowCursor(int cell, bool shown) {
    static_cast<void>(cell);
    static_cast<void>(shown);
  }
  // Something a screen reader should say now, once (UTF-8): a press's outcome, a flight of
  // droplets once it is over, a new level, the out-of-water message, a row or column read out
  // on request.
  virtual void Announce(const std::string& text) { static_cast<void>(text); }
};

}  // namespace vintello
