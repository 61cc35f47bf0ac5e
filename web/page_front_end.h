// SPDX-License-Identifier: MIT
// The page's side of the game session, free of Emscripten so native tests can drive it: keeps the
// canvas bytes up to date, collects the areas the page must redraw, and passes on to the page the
// captions, whether it needs frames, the tiles whose cells changed, the keyboard cursor and what a
// screen reader should say.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "session/front_end.h"
#include "web/canvas_pixels.h"

namespace vintello {

// Where the page is told each of these as it happens; any may be left empty.
struct PageSinks {
  // `text` is now the whole caption of the label called `name` (标签1, 标签3 or 标签5).
  std::function<void(std::string_view name, const std::string& text)> showCaption;
  // Whether the game needs animation frames from now on: told only when it changes.
  std::function<void(bool needed)> keepTicking;
  // These cells (1 to 36) hold something else now: their tiles' names changed.
  std::function<void(std::span<const int> cells)> showCells;
  // The board's keyboard cursor is on `cell`, shown or not.
  std::function<void(int cell, bool shown)> showCursor;
  // A sentence for the page's screen-reader announcements.
  std::function<void(const std::string& text)> announce;
};

class PageFrontEnd final : public FrontEnd {
 public:
  PageFrontEnd(int stageWidth, int stageHeight, PageSinks sinks);

  void SetCaption(CaptionLabel label, const std::string& text) override;
  void RepaintStage(std::span<const PixelRect> areas,
                    std::span<const std::uint32_t> pixels) override;
  // The page asks for animation frames while the game says that it needs them.
  void KeepTicking(bool needed) override;
  void ShowCells(std::span<const int> cells) override;
  void ShowCursor(int cell, bool shown) override;
  void Announce(const std::string& text) override;

  // The canvas bytes, already up to date with every area below.
  const CanvasPixels& canvas() const { return canvas_; }
  // Hands over the areas changed since the last call: left, top, width and height of each.
  std::vector<std::int32_t> TakeChangedAreas();

 private:
  PageSinks sinks_;
  CanvasPixels canvas_;
  std::vector<std::int32_t> changed_;
};

}  // namespace vintello
