// SPDX-License-Identifier: MIT
// What the session shows, kept for the page.
#include "web/page_front_end.h"

#include <utility>

#include "session/window_description.h"

namespace vintello {

PageFrontEnd::PageFrontEnd(int stageWidth, int stageHeight, CaptionSink showCaption)
    : showCaption_(std::move(showCaption)), canvas_(stageWidth, stageHeight) {}

void PageFrontEnd::ShowCaption(CaptionLabel label, const std::string& text) {
  if (showCaption_) showCaption_(DescriptionOf(ControlShowing(label)).name, text);
}

void PageFrontEnd::RepaintStage(std::span<const PixelRect> areas,
                                std::span<const std::uint32_t> pixels) {
  for (const PixelRect& area : areas) {
    canvas_.Update(pixels, area);
    changed_.insert(changed_.end(), {area.left, area.top, area.width, area.height});
  }
}

std::vector<std::int32_t> PageFrontEnd::TakeChangedAreas() {
  return std::exchange(changed_, {});
}

}  // namespace vintello
