// SPDX-License-Identifier: MIT
// Remembering what a session shows.
#include "tests/support/recording_front_end.h"

namespace vintello::testing {

// Only the latest text for each label is kept, but every call is counted, even one that repeats a
// caption.
void RecordingFrontEnd::SetCaption(CaptionLabel label, const std::string& text) {
  captions_[label] = text;
  ++captionsShown;
}

// Only the areas are recorded. The pixel contents are ignored.
void RecordingFrontEnd::RepaintStage(std::span<const PixelRect> areas,
                                     std::span<const std::uint32_t> /*pixels*/) {
  repainted.insert(repainted.end(), areas.begin(), areas.end());
}

void RecordingFrontEnd::KeepTicking(bool needed) {
  keepTicking.push_back(needed);
}

void RecordingFrontEnd::ShowCells(std::span<const int> cells) {
  cellsShown.emplace_back(cells.begin(), cells.end());
}

void RecordingFrontEnd::ShowCursor(int cell, bool shown) {
  cursors.push_back({cell, shown});
}

void RecordingFrontEnd::Announce(const std::string& text) {
  announced.push_back(text);
}

// The lookup uses find, so asking about a label that was never shown adds nothing to the map and
// returns an empty string.
std::string RecordingFrontEnd::operator[](CaptionLabel label) const {
  const auto found = captions_.find(label);
  return found == captions_.end() ? std::string() : found->second;
}

}  // namespace vintello::testing
