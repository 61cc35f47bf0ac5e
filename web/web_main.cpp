// SPDX-License-Identifier: MIT
// The page's entry points into the game: start, presses, 按钮1, the clock, the canvas pixels,
// closing, and a few read-only values for the page's tests. Captions go out to the page's labels.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "session/game_session.h"
#include "session/window_description.h"
#include "web/layout_json.h"
#include "web/page_front_end.h"
#include "web/page_input.h"
#include "web/page_random_source.h"

// Shows `text` (UTF-8) as the whole caption of the label called `name`.
EM_JS(void, vintello_show_caption, (const char* name, const char* text),
      { Module["showCaption"](UTF8ToString(name), UTF8ToString(text)); });

namespace vintello {
namespace {

void ShowCaptionOnPage(std::string_view name, const std::string& text) {
  vintello_show_caption(std::string(name).c_str(), text.c_str());
}

// Everything that lives from the start of the game to its closing.
struct Page {
  explicit Page(int stageWidth, int stageHeight)
      : frontEnd(stageWidth, stageHeight, ShowCaptionOnPage) {}
  PageFrontEnd frontEnd;
  std::unique_ptr<GameSession> session;
  std::vector<std::int32_t> changed;  // left, top, width, height of each area taken last
};

std::unique_ptr<Page> page;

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
  const ControlPlace stage = DescriptionOf(ControlName::动画框1).place;
  page = std::make_unique<Page>(stage.width, stage.height);
  page->session = std::make_unique<GameSession>(
      AllocateGameState(), page->frontEnd,
      SessionSetup{faceRgb & 0xFFFFFFu, std::move(random), Ms(nowMs)});
  return 0;
}

EMSCRIPTEN_KEEPALIVE void vintello_press(int x, int y, int secondOfDoubleClick, double nowMs) {
  if (page) {
    vintello::PressOnPage(*page->session, x, y, secondOfDoubleClick != 0, vintello::Ms(nowMs));
  }
}

EMSCRIPTEN_KEEPALIVE void vintello_restart(double nowMs) {
  if (page) vintello::ClickRestartOnPage(*page->session, vintello::Ms(nowMs));
}

// One animation frame, which stands in for the 5 ms timer that a page lacks: it runs the ticks
// that fell due since the last frame. Returns 1 while anything on the stage still moves, so the
// page keeps asking for frames.
EMSCRIPTEN_KEEPALIVE int vintello_tick(double nowMs) {
  if (!page) return 0;
  page->session->AdvanceTo(vintello::Ms(nowMs));
  return page->session->ticking() ? 1 : 0;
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
  return page ? page->session->stage().CountObjects() : -1;
}

EMSCRIPTEN_KEEPALIVE int vintello_cell(int index) {
  if (!page || index < 1 || index > vintello::CellCount) return -1;
  return static_cast<int>(page->session->state().Board[index]);
}

EMSCRIPTEN_KEEPALIVE int vintello_water() {
  return page ? page->session->state().Water : -1;
}

EMSCRIPTEN_KEEPALIVE int vintello_level() {
  return page ? page->session->state().Level : -1;
}

}  // extern "C"
