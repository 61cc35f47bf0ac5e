// SPDX-License-Identifier: MIT
// What the session shows, kept for the page.
#include "web/page_front_end.h"

#include <utility>

#include "session/window_description.h"

namespace vintello {

// The canvas is given the stage's size, so the pixels passed to RepaintStage must be that many.
PageFrontEnd::PageFrontEnd(int stageWidth, int stageHeight, PageSinks sinks)
    : sinks_(std::move(sinks)), canvas_(stageWidth, stageHeight) {}

// Each sink is called only when it is set; the caption is passed under the name of the control
// that shows `label`.
void PageFrontEnd::SetCaption(CaptionLabel label, const std::string& text) {
  if (sinks_.showCaption) sinks_.showCaption(DescriptionOf(ControlShowing(label)).name, text);
}

void PageFrontEnd::KeepTicking(bool needed) {
  if (sinks_.keepTicking) sinks_.keepTicking(needed);
}

void PageFrontEnd::ShowCells(std::span<const int> cells) {
  if (sinks_.showCells) sinks_.showCells(cells);
}

void PageFrontEnd::ShowCursor(int cell, bool shown) {
  if (sinks_.showCursor) sinks_.showCursor(cell, shown);
}

void PageFrontEnd::Announce(const std::string& text) {
  if (sinks_.announce) sinks_.announce(text);
}

void PageFrontEnd::RepaintStage(std::span<const PixelRect> areas,
                                std::span<const std::uint32_t> pixels) {
  // Each area is copied into the canvas before it is recorded, so canvas() already holds every
  // area the page will be handed.
  for (const PixelRect& area : areas) {
    canvas_.Update(pixels, area);
    // Four numbers per area, flat: two areas give eight values.
    changed_.insert(changed_.end(), {area.left, area.top, area.width, area.height});
  }
}

std::vector<std::int32_t> PageFrontEnd::TakeChangedAreas() {
  // Returns the areas gathered so far and leaves the list empty, so each area is handed over once.
  return std::exchange(changed_, {});
}

}  // namespace vintello
