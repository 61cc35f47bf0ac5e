// SPDX-License-Identifier: MIT
// The page's entry points into the game: start, presses, keys and focus, 按钮1, the clock, the
// canvas pixels, closing, and a few read-only values for the page's tests. Captions go out to the
// page's labels, whether the game needs frames to its clock, and tiles' names, the keyboard cursor
// and announcements to its screen-reader parts.
#include <emscripten/emscripten.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "session/game_session.h"
#include "session/tile_names.h"
#include "session/window_description.h"
#include "web/layout_json.h"
#include "web/page_front_end.h"
#include "web/page_input.h"
#include "web/page_keys.h"
#include "web/page_random_source.h"

// Shows `text` (UTF-8) as the whole caption of the label called `name`.
EM_JS(void, vintello_show_caption, (const char* name, const char* text),
      { Module["showCaption"](UTF8ToString(name), UTF8ToString(text)); });

// The page asks for animation frames while `needed`, and for none once it is not.
EM_JS(void, vintello_keep_ticking, (int needed), { Module["keepTicking"](Boolean(needed)); });

// The tile of `cell` is now called `name` (UTF-8).
EM_JS(void, vintello_name_tile, (int cell, const char* name),
      { Module["nameTile"](cell, UTF8ToString(name)); });

// The keyboard cursor is on `cell`, whose tile's picture covers left, top, width x height of the
// stage (all 0 when it has none), and is shown or not.
EM_JS(void, vintello_show_cursor, (int cell, int shown, int left, int top, int width, int height), {
  Module["showCursor"](cell, Boolean(shown), {left, top, width, height});
});

// A sentence (UTF-8) for screen readers to say now.
EM_JS(void, vintello_announce, (const char* text), { Module["announce"](UTF8ToString(text)); });

namespace vintello {
namespace {

void ShowCaptionOnPage(std::string_view name, const std::string& text) {
  vintello_show_caption(std::string(name).c_str(), text.c_str());
}

void KeepTickingOnPage(bool needed) {
  vintello_keep_ticking(needed ? 1 : 0);
}

// These read the session, which the page below holds.
void NameTilesOnPage(std::span<const int> cells);
void ShowCursorOnPage(int cell, bool shown);

void AnnounceOnPage(const std::string& text) {
  vintello_announce(text.c_str());
}

// Everything that lives from the start of the game to its closing.
struct Page {
  explicit Page(int stageWidth, int stageHeight)
      : frontEnd(stageWidth, stageHeight,
                 PageSinks{ShowCaptionOnPage, KeepTickingOnPage, NameTilesOnPage, ShowCursorOnPage,
                           AnnounceOnPage}) {}
  PageFrontEnd frontEnd;
  std::unique_ptr<GameSession> session;
  std::vector<std::int32_t> changed;  // left, top, width, height of each area taken last
};

std::unique_ptr<Page> page;

void NameTilesOnPage(std::span<const int> cells) {
  if (!page || !page->session) return;
  for (const int cell : cells) {
    vintello_name_tile(cell, TileName(cell, page->session->Tile(cell).state).c_str());
  }
}

void ShowCursorOnPage(int cell, bool shown) {
  if (!page || !page->session) return;
  const PixelRect tile = page->session->Tile(cell).drawn;
  vintello_show_cursor(cell, shown ? 1 : 0, tile.left, tile.top, tile.width, tile.height);
}

std::int64_t Ms(double pageMs) {
  return static_cast<std::int64_t>(pageMs);
}

}  // namespace
}  // namespace vintello

using vintello::page;

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* vintello_layout_json() {
  static const std::string json = vintello::WindowLayoutJson(vintello::LabelFontFiles);
  return json.c_str();
}

// Starts the game once: `faceRgb` is the page's face colour as 0xRRGGBB. Returns 0 when started,
// -1 when the game already runs or the random source cannot be made.
EMSCRIPTEN_KEEPALIVE int vintello_start(std::uint32_t faceRgb, double nowMs) {
  using namespace vintello;
  if (page || TheGameState()) return -1;
  std::unique_ptr<RandomSource> random = MakePageRandomSource();
  if (!random) return -1;
  const PixelRect stage = DescriptionOf(ControlName::动画框1).place;
  page = std::make_unique<Page>(stage.width, stage.height);
  page->session = std::make_unique<GameSession>(
      AllocateGameState(), page->frontEnd,
      SessionSetup{faceRgb & 0xFFFFFFu, std::move(random), Ms(nowMs)});
  // The session tells only what changes from here on: the page learns the start from here.
  std::array<int, CellCount> everyCell{};
  for (int cell = 1; cell <= CellCount; ++cell) everyCell[cell - 1] = cell;
  NameTilesOnPage(everyCell);
  ShowCursorOnPage(page->session->cursorCell(), page->session->cursorShown());
  return 0;
}

EMSCRIPTEN_KEEPALIVE void vintello_press(int x, int y, int secondOfDoubleClick, double nowMs) {
  if (page) {
    vintello::PressOnPage(*page->session, x, y, secondOfDoubleClick != 0, vintello::Ms(nowMs));
  }
}

// Tile `cell` (1 to 36) itself pressed, as a screen reader presses a cell of the page's grid: the
// same press as a mouse press on the tile, and never a double-click.
EMSCRIPTEN_KEEPALIVE void vintello_press_tile(int cell, double nowMs) {
  if (page && cell >= 1 && cell <= vintello::CellCount) {
    vintello::PressTileOnPage(*page->session, cell, vintello::Ms(nowMs));
  }
}

// A key went down while the board has the keyboard focus: `key` as KeyboardEvent.key names it,
// `modifiers` as KeyModifier bits, `autoRepeat` when the system repeats a held key. Returns 1 when
// the key plays the board, so the page keeps the browser from acting on it as well.
EMSCRIPTEN_KEEPALIVE int vintello_key_down(const char* key, int modifiers, int autoRepeat,
                                           double nowMs) {
  if (!page || key == nullptr) return 0;
  const std::optional<vintello::BoardKey> boardKey = vintello::BoardKeyGoingDown(key, modifiers);
  if (!boardKey) return 0;
  vintello::KeyDownOnPage(*page->session, *boardKey, autoRepeat != 0, vintello::Ms(nowMs));
  return 1;
}

// A key came up (its real release) while the board has the keyboard focus.
EMSCRIPTEN_KEEPALIVE void vintello_key_up(const char* key) {
  if (!page || key == nullptr) return;
  if (const std::optional<vintello::BoardKey> boardKey = vintello::BoardKeyComingUp(key)) {
    page->session->KeyUp(*boardKey);
  }
}

// The board got the keyboard focus from the keyboard (Tab), not from a press on it.
EMSCRIPTEN_KEEPALIVE void vintello_focus_from_keyboard() {
  if (page) page->session->FocusFromKeyboard();
}

EMSCRIPTEN_KEEPALIVE void vintello_focus_lost() {
  if (page) page->session->FocusLost();
}

EMSCRIPTEN_KEEPALIVE void vintello_restart(double nowMs) {
  if (page) vintello::ClickRestartOnPage(*page->session, vintello::Ms(nowMs));
}

// One animation frame, which stands in for the 5 ms timer that a page lacks: it runs the ticks
// that fell due since the last frame. The page asks for frames while the game says that it needs
// them (vintello_keep_ticking).
EMSCRIPTEN_KEEPALIVE void vintello_tick(double nowMs) {
  if (page) page->session->AdvanceTo(vintello::Ms(nowMs));
}

// The canvas bytes are already up to date; returns how many areas changed since the last call.
// vintello_changed_areas() then points at their left, top, width and height, four integers each.
EMSCRIPTEN_KEEPALIVE int vintello_take_changed_areas() {
  if (!page) return 0;
  page->changed = page->frontEnd.TakeChangedAreas();
  return static_cast<int>(page->changed.size() / 4);
}

EMSCRIPTEN_KEEPALIVE const std::int32_t* vintello_changed_areas() {
  return page ? page->changed.data() : nullptr;
}

// The canvas bytes (red, green, blue, alpha), stage width x height x 4.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* vintello_canvas_bytes() {
  return page ? page->frontEnd.canvas().bytes().data() : nullptr;
}

EMSCRIPTEN_KEEPALIVE int vintello_canvas_width() {
  return page ? page->frontEnd.canvas().width() : 0;
}

EMSCRIPTEN_KEEPALIVE int vintello_canvas_height() {
  return page ? page->frontEnd.canvas().height() : 0;
}

// The page's window has been closed: the game ends as the desktop program does at exit.
EMSCRIPTEN_KEEPALIVE void vintello_close() {
  page.reset();
  vintello::ReleaseGameState();
}

// Read-only values for the page's tests; -1 when no game runs or the cell does not exist.
EMSCRIPTEN_KEEPALIVE int vintello_object_count() {
  return page ? page->session->objectCount() : -1;
}

EMSCRIPTEN_KEEPALIVE int vintello_cell(int index) {
  if (!page || index < 1 || index > vintello::CellCount) return -1;
  return static_cast<int>(page->session->Tile(index).state);
}

EMSCRIPTEN_KEEPALIVE int vintello_water() {
  return page ? page->session->state().Water : -1;
}

EMSCRIPTEN_KEEPALIVE int vintello_level() {
  return page ? page->session->state().Level : -1;
}

EMSCRIPTEN_KEEPALIVE int vintello_cursor_cell() {
  return page ? page->session->cursorCell() : -1;
}

}  // extern "C"
