// SPDX-License-Identifier: MIT
// The web front end's own parts, run natively: the canvas byte order, the window description as
// JSON, the browser's keys that play the board, the page's front end kept up to date by a game
// session, and the page's input between frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/game_state.h"
#include "session/game_session.h"
#include "session/window_description.h"
#include "tests/support/scripted_session.h"
#include "web/canvas_pixels.h"
#include "web/layout_json.h"
#include "web/page_front_end.h"
#include "web/page_input.h"
#include "web/page_keys.h"

namespace vintello {
namespace {

// ---- Canvas bytes ----

TEST(CanvasPixels, CopiesOnlyTheAreaInRedGreenBlueAlphaOrder) {
  // 3 x 2 pixels, each a different colour.
  const std::vector<std::uint32_t> source = {0xFF102030u, 0xFF405060u, 0xFF708090u,
                                             0xFFA0B0C0u, 0xFFD0E0F0u, 0xFF010203u};
  CanvasPixels canvas(3, 2);
  canvas.Update(source, {1, 0, 2, 2});
  const std::vector<std::uint8_t> expected = {
      0, 0, 0, 0, 0x40, 0x50, 0x60, 0xFF, 0x70, 0x80, 0x90, 0xFF,
      0, 0, 0, 0, 0xD0, 0xE0, 0xF0, 0xFF, 0x01, 0x02, 0x03, 0xFF,
  };
  EXPECT_EQ(std::vector<std::uint8_t>(canvas.bytes().begin(), canvas.bytes().end()), expected);
}

TEST(CanvasPixels, AreasReachingOutsideAreCutAndShortSourcesIgnored) {
  const std::vector<std::uint32_t> source(4, 0xFF112233u);
  struct Case {
    PixelRect area;
    int changedBytes;
  };
  const Case cases[] = {
      {{-5, -5, 6, 6}, 4},   // only pixel (0, 0)
      {{1, 1, 10, 10}, 4},   // only pixel (1, 1)
      {{-3, 0, 100, 1}, 8},  // the top row
      {{2, 0, 5, 5}, 0},     // wholly right of the picture
      {{0, 0, 0, 2}, 0},     // empty
      {{0, 0, -2, -2}, 0},   // negative size
  };
  for (const Case& c : cases) {
    CanvasPixels canvas(2, 2);
    canvas.Update(source, c.area);
    const auto changed = std::count_if(canvas.bytes().begin(), canvas.bytes().end(),
                                       [](std::uint8_t b) { return b != 0; });
    EXPECT_EQ(changed, c.changedBytes) << c.area.left << ',' << c.area.top;
  }
  CanvasPixels canvas(2, 2);
  canvas.Update(std::vector<std::uint32_t>(3, 0xFFFFFFFFu), {0, 0, 2, 2});
  EXPECT_TRUE(std::all_of(canvas.bytes().begin(), canvas.bytes().end(),
                          [](std::uint8_t b) { return b == 0; }));
}

// ---- The window description as JSON ----

TEST(LayoutJson, StringsEscapeQuotesBackslashesAndControlCharacters) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "\"\""},
      {"重新开始", "\"重新开始\""},
      {"a\"b", "\"a\\\"b\""},
      {"a\\b", "\"a\\\\b\""},
      {"line\nbreak\t", "\"line\\u000abreak\\u0009\""},
      {std::string("nul\0x", 5), "\"nul\\u0000x\""},
      {"/<>", "\"/<>\""},
  };
  for (const auto& [text, json] : cases) EXPECT_EQ(JsonString(text), json) << text;
}

TEST(LayoutJson, ListsEveryControlInCreationOrderWithItsLooks) {
  const std::array<LabelFontFile, 2> faces{{{"thin.otf", 400}, {"thick.otf", 700}}};
  const std::string json = WindowLayoutJson(faces);
  EXPECT_EQ(json.front(), '{');
  EXPECT_EQ(json.back(), '}');
  EXPECT_NE(json.find("\"caption\":\"Vintello 单击版\""), std::string::npos);
  EXPECT_NE(json.find("\"outerWidth\":546,\"outerHeight\":438"), std::string::npos);
  EXPECT_NE(json.find("\"labelFontFace\":\"经典粗圆简\""), std::string::npos);
  EXPECT_NE(json.find("\"embeddedFontFamily\":\"Vintello Noto Sans CJK SC\""), std::string::npos);
  // The ring around the board's current tile: a white line between two black ones, 2 px each.
  EXPECT_NE(json.find("\"focusRing\":{\"lineWidth\":2,"
                      "\"lines\":[\"#000000\",\"#ffffff\",\"#000000\"]}"),
            std::string::npos);
  EXPECT_NE(json.find("\"labelFonts\":[{\"file\":\"thin.otf\",\"weight\":400},"
                      "{\"file\":\"thick.otf\",\"weight\":700}]"),
            std::string::npos);
  std::size_t previous = 0;
  for (const ControlDescription& c : MainWindowControls) {
    const std::size_t at = json.find("{\"name\":\"" + std::string(c.name) + "\"");
    ASSERT_NE(at, std::string::npos) << c.name;
    EXPECT_GT(at, previous) << c.name << " is out of creation order";
    previous = at;
  }
  // One label in full, as the page reads it.
  EXPECT_NE(json.find("{\"name\":\"标签1\",\"kind\":\"label\",\"left\":384,\"top\":101,"
                      "\"width\":144,\"height\":104,\"visible\":true,\"tabStop\":false,"
                      "\"text\":\"000\",\"fontPixelHeight\":96,\"fontWeight\":700,"
                      "\"textColour\":\"#80e000\",\"alignment\":\"centre\"}"),
            std::string::npos);
  EXPECT_NE(json.find("\"name\":\"标签2\",\"kind\":\"label\",\"left\":376,\"top\":221,"
                      "\"width\":152,\"height\":40,\"visible\":true,\"tabStop\":false,"
                      "\"text\":\"关卡:\",\"fontPixelHeight\":24,\"fontWeight\":400,"
                      "\"textColour\":\"#000000\",\"alignment\":\"left\""),
            std::string::npos);
  EXPECT_NE(json.find("{\"name\":\"动画物体2\",\"kind\":\"template\",\"left\":296,\"top\":104,"
                      "\"width\":32,\"height\":48,\"visible\":false"),
            std::string::npos);
  // The board as screen readers find it, and its grid as scripts find it.
  EXPECT_NE(json.find("\"board\":{\"name\":" + JsonString(BoardReaderTexts.name) +
                      ",\"description\":" + JsonString(BoardReaderTexts.description) +
                      ",\"rows\":6,\"columns\":6,\"pitch\":60}"),
            std::string::npos);
}

// ---- The browser's keys ----

TEST(PageKeys, OnlyTheBoardsKeysWithoutModifiersPlayExceptCtrlOnHomeAndEnd) {
  constexpr int None = 0;
  struct Case {
    std::string_view key;
    int modifiers;
    std::optional<BoardKey> down;
  };
  const Case cases[] = {
      {"ArrowLeft", None, BoardKey::Left},
      {"ArrowUp", None, BoardKey::Up},
      {"ArrowRight", None, BoardKey::Right},
      {"ArrowDown", None, BoardKey::Down},
      {"Home", None, BoardKey::RowStart},
      {"End", None, BoardKey::RowEnd},
      {"Home", ControlHeld, BoardKey::BoardStart},
      {"End", ControlHeld, BoardKey::BoardEnd},
      {" ", None, BoardKey::Space},
      {"Enter", None, BoardKey::Enter},
      {"r", None, BoardKey::ReadRow},
      {"R", None, BoardKey::ReadRow},  // with Caps Lock
      {"c", None, BoardKey::ReadColumn},
      {"C", None, BoardKey::ReadColumn},
      {"b", None, BoardKey::ReadBoard},
      {"B", None, BoardKey::ReadBoard},
      // The browser's and the system's own.
      {"ArrowLeft", AltHeld, std::nullopt},
      {"ArrowLeft", ControlHeld, std::nullopt},
      {" ", ShiftHeld, std::nullopt},
      {"Enter", ControlHeld, std::nullopt},
      {"Home", ControlHeld | ShiftHeld, std::nullopt},
      {"End", MetaHeld, std::nullopt},
      {"R", ShiftHeld, std::nullopt},
      {"r", ControlHeld, std::nullopt},  // the browser reloads
      {"c", ControlHeld, std::nullopt},  // the browser copies
      {"c", AltHeld, std::nullopt},
      {"b", ControlHeld, std::nullopt},  // the browser's bookmarks
      // Keys that never play.
      {"PageDown", None, std::nullopt},
      {"PageUp", None, std::nullopt},
      {"3", None, std::nullopt},
      {"Tab", None, std::nullopt},
      {"Escape", None, std::nullopt},
      {"Spacebar", None, std::nullopt},
      {"", None, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BoardKeyGoingDown(c.key, c.modifiers), c.down)
        << '"' << c.key << "\" " << c.modifiers;
  }
}

TEST(PageKeys, TheKeysThatActOncePerStrokeComeUpAsReleases) {
  EXPECT_EQ(BoardKeyComingUp(" "), BoardKey::Space);
  EXPECT_EQ(BoardKeyComingUp("Enter"), BoardKey::Enter);
  // Caps Lock may be switched between R's going down and its coming up.
  for (const std::string_view key : {"r", "R"}) EXPECT_EQ(BoardKeyComingUp(key), BoardKey::ReadRow);
  for (const std::string_view key : {"c", "C"}) {
    EXPECT_EQ(BoardKeyComingUp(key), BoardKey::ReadColumn);
  }
  for (const std::string_view key : {"b", "B"}) {
    EXPECT_EQ(BoardKeyComingUp(key), BoardKey::ReadBoard);
  }
  for (const std::string_view key : {"ArrowLeft", "Home", "End", "Shift", "a", ""}) {
    EXPECT_EQ(BoardKeyComingUp(key), std::nullopt) << key;
  }
}

// ---- The page's front end, as a session shows it the game ----

using testing::TileMiddleX;
using testing::TileMiddleY;
constexpr Rgb kFace = testing::kFaceColour;

// What the page's sinks were told: the captions, by label name, and each change of whether the
// page needs frames; the rest is the page's own business.
struct PageTold {
  PageSinks Sinks() {
    PageSinks sinks;
    sinks.showCaption = [this](std::string_view name, const std::string& text) {
      captions[std::string(name)] = text;
    };
    sinks.keepTicking = [this](bool needed) { framesNeeded.push_back(needed); };
    return sinks;
  }

  std::map<std::string, std::string> captions;
  std::vector<bool> framesNeeded;
};

// A page's game: the session, and the front end it shows the canvas and captions to. Every
// draw comes from `draws`, over and over. What the page is told is made first, since the session
// tells it from its start.
struct PageGame : PageTold, testing::TestSession<PageFrontEnd> {
  explicit PageGame(std::vector<std::int32_t> draws)
      : TestSession(testing::RepeatingDraws(std::move(draws), 1000), 362, 362, Sinks()) {}
  std::uint32_t CanvasPixelAt(int x, int y) const {
    const auto bytes = frontEnd.canvas().bytes();
    const std::size_t at = (static_cast<std::size_t>(y) * frontEnd.canvas().width() + x) * 4;
    return (std::uint32_t{bytes[at]} << 16) | (std::uint32_t{bytes[at + 1]} << 8) | bytes[at + 2];
  }
  // The areas taken from the front end, as rectangles.
  std::vector<PixelRect> TakeChangedAreas() {
    const std::vector<std::int32_t> flat = frontEnd.TakeChangedAreas();
    std::vector<PixelRect> areas;
    for (std::size_t i = 0; i + 3 < flat.size(); i += 4) {
      areas.push_back({flat[i], flat[i + 1], flat[i + 2], flat[i + 3]});
    }
    return areas;
  }
};

TEST(PageFrontEnd, StartsLevelOneAndHandsTheWholeStageToTheCanvas) {
  PageGame page({1});
  EXPECT_EQ(page.captions["标签1"], "10");
  EXPECT_EQ(page.captions["标签3"], "1");
  EXPECT_EQ(page.captions["标签5"], std::string(CreditLine));
  EXPECT_EQ(page.stage().CountObjects(), 36);
  EXPECT_TRUE(page.framesNeeded.empty()) << "an idle board asks for no frames";
  const std::vector<PixelRect> changed = page.TakeChangedAreas();
  ASSERT_FALSE(changed.empty());
  // Column 0 belongs to no tile: the face colour; every tile shows a picture over it.
  EXPECT_EQ(page.CanvasPixelAt(0, 200), kFace);
  const std::span<const std::uint32_t> stage = page.session.StagePixels();
  for (int tile = 1; tile <= 36; ++tile) {
    const int x = TileMiddleX(tile);
    const int y = TileMiddleY(tile);
    EXPECT_EQ(page.CanvasPixelAt(x, y), stage[static_cast<std::size_t>(y) * 362 + x] & 0xFFFFFFu)
        << "tile " << tile;
    EXPECT_NE(page.CanvasPixelAt(x, y), kFace) << "tile " << tile;
  }
  EXPECT_TRUE(page.TakeChangedAreas().empty());
}

TEST(PageFrontEnd, PressGrowsTheDropAndRedrawsOnlyItsTile) {
  // Every draw 1: a board of size-1 drops.
  PageGame page({1});
  page.TakeChangedAreas();
  const std::uint32_t before = page.CanvasPixelAt(TileMiddleX(8) + 5, TileMiddleY(8) - 5);
  page.session.Press(TileMiddleX(8), TileMiddleY(8), false, 2000);
  EXPECT_EQ(page.state->Board[8], CellState::Drop2);
  EXPECT_EQ(page.captions["标签1"], "9");
  const std::vector<PixelRect> changed = page.TakeChangedAreas();
  ASSERT_FALSE(changed.empty());
  for (const PixelRect& r : changed) {
    EXPECT_GE(r.left, 55);
    EXPECT_LE(r.left + r.width, 130);
  }
  EXPECT_NE(page.CanvasPixelAt(TileMiddleX(8) + 5, TileMiddleY(8) - 5), before);
  page.session.AdvanceTo(2100);
  EXPECT_FALSE(page.session.ticking());
  EXPECT_TRUE(page.framesNeeded.empty()) << "a drop that grows throws no droplets";
}

TEST(PageFrontEnd, BurstKeepsTheFramesComingUntilItsDropletsAreGone) {
  // Every first draw 4: a board of full drops, so a press on tile 8 sets off chain bursts.
  PageGame page({4});
  page.session.Press(TileMiddleX(8), TileMiddleY(8), false, 2000);
  EXPECT_EQ(page.state->Board[8], CellState::Cleared);
  EXPECT_EQ(page.stage().CountObjects(), 36 + 4);
  EXPECT_TRUE(page.session.ticking());
  ASSERT_EQ(page.framesNeeded, std::vector<bool>{true}) << "the press asks for frames";
  // As the page does: a frame, and another while the game last said that it needs them.
  std::int64_t now = 2000;
  int frames = 0;
  for (; page.framesNeeded.back() && frames < 10'000; ++frames) page.session.AdvanceTo(now += 16);
  EXPECT_LT(frames, 10'000) << "droplets never stopped";
  EXPECT_EQ(page.framesNeeded, (std::vector<bool>{true, false}));
  EXPECT_FALSE(page.session.ticking());
  EXPECT_EQ(page.stage().CountObjects(), 36);
  // Every area the droplets crossed reached the canvas: it shows the stage as it now stands.
  const std::span<const std::uint32_t> stage = page.session.StagePixels();
  for (int y = 0; y < 362; y += 7) {
    for (int x = 0; x < 362; x += 7) {
      ASSERT_EQ(page.CanvasPixelAt(x, y), stage[static_cast<std::size_t>(y) * 362 + x] & 0xFFFFFFu)
          << x << ',' << y;
    }
  }
}

// ---- The page's input, between two frames ----

// A page has no timer: its frames run the ticks that fell due since the last one. An input
// between two frames comes after the ticks that fell due before it, as it would after a 5 ms
// timer's events: a page that got no frame between a burst and the input plays on exactly as one
// whose frame ran just before it.
TEST(PageInput, ComesAfterTheTicksThatFellDueSinceTheLastFrame) {
  const std::pair<std::string, std::function<void(GameSession&, std::int64_t)>> cases[] = {
      // The press finds tile 16 burst by the droplet, and refills it.
      {"a press",
       [](GameSession& s, std::int64_t now) {
         PressOnPage(s, TileMiddleX(16), TileMiddleY(16), false, now);
       }},
      // A screen reader's press on the tile itself, and Space on it, as the mouse's press.
      {"a press on the tile itself",
       [](GameSession& s, std::int64_t now) { PressTileOnPage(s, 16, now); }},
      {"Space on the tile",
       [](GameSession& s, std::int64_t now) {
         using enum BoardKey;
         for (const BoardKey key : {Down, Down, Right, Right, Right, Space}) {
           KeyDownOnPage(s, key, false, now);
         }
       }},
      // The chain in flight goes on over the old board up to the click; level 1 starts after.
      {"a click of 按钮1", [](GameSession& s, std::int64_t now) { ClickRestartOnPage(s, now); }},
  };
  for (const auto& [name, input] : cases) {
    SCOPED_TRACE(name);
    // Two pages see the same burst on tile 15, whose right droplet bursts tile 16 at its first
    // step. One gets the input at 2100 with no frame since the burst; the other's frame at 2100
    // comes first.
    PageGame late({4});
    PageGame framed({4});
    for (PageGame* page : {&late, &framed}) {
      PressOnPage(page->session, TileMiddleX(15), TileMiddleY(15), false, 2000);
    }
    framed.session.AdvanceTo(2100);
    ASSERT_EQ(framed.state->Board[16], CellState::Cleared) << "burst by the droplet from 15";
    input(late.session, 2100);
    input(framed.session, 2100);
    EXPECT_EQ(late.state->Board[16], framed.state->Board[16]);
    EXPECT_EQ(late.state->Water, framed.state->Water);
    EXPECT_EQ(late.state->Level, framed.state->Level);
    EXPECT_EQ(late.state->BonusCounter, framed.state->BonusCounter);
    for (std::int64_t t = 2100; t < 5000; t += 16) {
      ASSERT_EQ(late.stage().ObjectIdsInListOrder(), framed.stage().ObjectIdsInListOrder())
          << "at " << t;
      for (const ObjectId id : late.stage().ObjectIdsInListOrder()) {
        ASSERT_EQ(late.stage().View(id)->top, framed.stage().View(id)->top)
            << "object " << id << " at " << t;
        ASSERT_EQ(late.stage().View(id)->left, framed.stage().View(id)->left)
            << "object " << id << " at " << t;
      }
      late.session.AdvanceTo(t + 16);
      framed.session.AdvanceTo(t + 16);
    }
    for (int cell = 1; cell <= CellCount; ++cell) {
      EXPECT_EQ(late.state->Board[cell], framed.state->Board[cell]) << "cell " << cell;
    }
    EXPECT_EQ(late.state->BonusCounter, framed.state->BonusCounter);
  }
}

}  // namespace
}  // namespace vintello
