// SPDX-License-Identifier: MIT
// The page's side of the game session, free of Emscripten so native tests can drive it: keeps the
// canvas bytes up to date, collects the areas the page must redraw, and passes captions on.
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

class PageFrontEnd final : public FrontEnd {
 public:
  // Shows `text` as the whole caption of the label called `name` (标签1, 标签3 or 标签5).
  using CaptionSink = std::function<void(std::string_view name, const std::string& text)>;

  PageFrontEnd(int stageWidth, int stageHeight, CaptionSink showCaption);

  void ShowCaption(CaptionLabel label, const std::string& text) override;
  void RepaintStage(std::span<const PixelRect> areas,
                    std::span<const std::uint32_t> pixels) override;
  // The page asks for frames while GameSession::ticking() says so, after every input and frame.
  void KeepTicking(bool) override {}

  // The canvas bytes, already up to date with every area below.
  const CanvasPixels& canvas() const { return canvas_; }
  // Hands over the areas changed since the last call: left, top, width and height of each.
  std::vector<std::int32_t> TakeChangedAreas();

 private:
  CaptionSink showCaption_;
  CanvasPixels canvas_;
  std::vector<std::int32_t> changed_;
};

}  // namespace vintello
