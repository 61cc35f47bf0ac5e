// SPDX-License-Identifier: MIT
// A front end that remembers what the game session showed it, for tests and benchmarks.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "session/front_end.h"

namespace vintello::testing {

class RecordingFrontEnd : public FrontEnd {
 public:
  void SetCaption(CaptionLabel label, const std::string& text) override;
  void RepaintStage(std::span<const PixelRect> areas,
                    std::span<const std::uint32_t> pixels) override;
  void KeepTicking(bool needed) override;
  void ShowCells(std::span<const int> cells) override;
  void ShowCursor(int cell, bool shown) override;
  void Announce(const std::string& text) override;

  // The label's caption as last shown; empty before any.
  std::string operator[](CaptionLabel label) const;

  std::vector<PixelRect> repainted;  // every area, in the order shown
  std::vector<bool> keepTicking;     // every change of the ticking, in order
  // The changed cells, as told each time.
  std::vector<std::vector<int>> cellsShown;
  int captionsShown = 0;
  struct Cursor {
    int cell;
    bool shown;
    bool operator==(const Cursor&) const = default;
  };
  std::vector<Cursor> cursors;         // every change of the cursor, in order
  std::vector<std::string> announced;  // every announcement, in order

 private:
  std::map<CaptionLabel, std::string> captions_;
};

}  // namespace vintello::testing
