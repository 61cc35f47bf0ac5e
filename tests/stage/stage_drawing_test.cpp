// SPDX-License-Identifier: MIT
// Drawing, hit testing and presses on a small stage of overlapping pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "stage/stage.h"
#include "tests/stage/stage_test_support.h"

namespace vintello {
namespace {

using test::CreateOpaque;
using test::EventLog;
using test::Filled;
using test::Sketch;

// Pixels() holds each colour with this top byte set, so every expected pixel below is this value
// combined with an Rgb colour.
constexpr std::uint32_t kOpaque = 0xFF000000u;

// A 20 x 16 stage:
//   1 red 6 x 6 at (2, 2);
//   2 blue 6 x 6 at (5, 5), over 1, with a transparent top left pixel and a 2 x 2 hole;
//   3 yellow 4 x 4 at (0, 0), created later than 1 but on layer -1, so beneath it;
//   4 green 4 x 4 at (12, 0), invisible;
//   5 green 4 x 4 at (18, 14), cut by the right and bottom edges;
//   6 4 x 4 at (-3, 14) in red, green, blue and black columns, cut by the left edge so that
//     only its black column shows;
//   7 a 2 x 5 picture at (13, 8) that turns with its angle.
struct OverlapStage {
  // Objects get identifiers 1 to 7 in the order they are created here, and PointCases and the
  // press tests name them by those numbers. Within one layer, a later identifier lies above an
  // earlier one.
  OverlapStage() {
    red = CreateOpaque(stage, Filled(6, 6, test::kRed), 2, 2);
    // This uses the holed template. Member initializers run before the constructor body whatever
    // their place in the text, so it is already built here.
    blue = stage.CreateObject(&holed->tmpl, 5, 5, true);
    yellow = CreateOpaque(stage, Filled(4, 4, test::kYellow), 0, 0);
    // Yellow is created after red, so on a shared layer it would cover red. Moving it to layer -1
    // is why point (3, 3) still hits red (1).
    stage.SetObjectLayer(yellow, -1);
    // The last argument is the visible flag, so object 4 is created invisible and point (13, 1)
    // hits nothing.
    hidden = stage.CreateObject(&opaqueGreen.tmpl, 12, 0, false);
    corner = CreateOpaque(stage, Filled(4, 4, test::kGreen), 18, 14);
    // The columns are red, green, blue and black. At x = -3 only the fourth column lands on the
    // stage, at -3 + 3 = 0, so (0, 15) shows black and (1, 15) shows the background.
    leftEdge = CreateOpaque(stage, Sketch({"rgbk", "rgbk", "rgbk", "rgbk"}), -3, 14);
    // Because upright's template sets RotateFollow, turning this object changes its drawn pixels.
    // Turning red changes none, as ChangesThatShowNothingLeaveNoDirtyAreas checks.
    turning = stage.CreateObject(&upright.tmpl, 13, 8, true);
  }

  // A '.' is a transparent pixel. Placed at (5, 5), the top-left dot falls on (5, 5) and the hole
  // on (7..8, 7..8). Red spans 2..7, so (7, 7) and (5, 5) show red, while (8, 8) is over nothing
  // and shows the background.
  std::unique_ptr<test::OwnedTemplate> holed = test::TransparentTemplate(Sketch({
      ".bbbbb",
      "bbbbbb",
      "bb..bb",
      "bb..bb",
      "bbbbbb",
      "bbbbbb",
  }));
  // The `{}` gives this template default properties.
  test::OwnedTemplate opaqueGreen{EncodeBmp(Filled(4, 4, test::kGreen)), {}};
  // The picture is 2 x 5, with a yellow top row over black, so a turn of 90 visibly changes its
  // shape and its colours.
  test::OwnedTemplate upright{EncodeBmp(Sketch({"yy", "kk", "kk", "kk", "kk"})), [] {
                                AnimationObjectProperties p;
                                p.RotateFollow = true;
                                return p;
                              }()};
  // The stage is declared after the templates, so it is destroyed before them; the objects it
  // holds point at those templates.
  Stage stage{20, 16, test::kGrey};
  // These stay 0 until the constructor fills them in.
  ObjectId red = 0, blue = 0, yellow = 0, hidden = 0, corner = 0, leftEdge = 0, turning = 0;
};

struct PointCase {
  std::string name;
  int x;
  int y;
  ObjectId id;
  Rgb colour;
};

// One table serves both hit testing and drawing. Each point gives the object found there and the
// colour drawn there, and identifier 0 pairs with the grey background. For example, blue spans x
// 5..10, so (11, 10) hits nothing. Red spans 2..7, so (8, 3) hits nothing either, since blue
// starts at y 5.
const std::vector<PointCase>& PointCases() {
  static const std::vector<PointCase> cases = {
      {"left and top edges belong to the picture", 2, 2, 1, test::kRed},
      {"the later object covers the earlier", 6, 6, 2, test::kBlue},
      {"bottom right pixel of the later object", 10, 10, 2, test::kBlue},
      {"a hole shows and passes to the object beneath", 7, 7, 1, test::kRed},
      {"a transparent corner passes to the object beneath", 5, 5, 1, test::kRed},
      {"a hole over nothing is empty", 8, 8, 0, test::kGrey},
      {"right edge excluded", 11, 10, 0, test::kGrey},
      {"bottom edge excluded", 10, 11, 0, test::kGrey},
      {"right edge of the lower object excluded", 8, 3, 0, test::kGrey},
      {"a lower layer lies beneath despite a higher identifier", 3, 3, 1, test::kRed},
      {"a lower layer shows where nothing covers it", 1, 1, 3, test::kYellow},
      {"an invisible object is neither drawn nor hit", 13, 1, 0, test::kGrey},
      {"an object cut by the corner", 19, 15, 5, test::kGreen},
      {"an object cut by the left edge", 0, 15, 6, test::kBlack},
      {"next to the cut object", 1, 15, 0, test::kGrey},
  };
  return cases;
}

TEST(StageHitTest, FindsTheTopOpaquePixel) {
  OverlapStage f;
  for (const PointCase& c : PointCases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(f.stage.ObjectAt(c.x, c.y), c.id);
  }
}

// Object 5 spans 18..21 and object 6 spans -3..0, so pixels of theirs lie past the stage's edges.
// ObjectAt must still report 0 there.
TEST(StageHitTest, PointsOffTheStageFindNothing) {
  OverlapStage f;
  struct Point {
    int x;
    int y;
  };
  // Objects 5 and 6 reach beyond the stage at these points.
  for (const Point p : {Point{20, 15}, Point{19, 16}, Point{-1, 15}, Point{-1, -1}}) {
    SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
    EXPECT_EQ(f.stage.ObjectAt(p.x, p.y), 0);
  }
}

// A press on empty stage still raises an event, with identifier 0. With `second` set, it raises
// the double-click event instead of the press event. A press outside the 20 x 16 stage raises
// nothing at all.
TEST(StagePresses, RaiseOnePressOrDoubleClickEvent) {
  struct Case {
    std::string name;
    int x;
    int y;
    bool second;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"press on an object", 6, 6, false, {"物体左键被按下 2"}},
      {"press through a hole", 7, 7, false, {"物体左键被按下 1"}},
      {"press on nothing", 8, 8, false, {"物体左键被按下 0"}},
      {"second press of a double-click", 6, 6, true, {"双击物体 2"}},
      {"double-click on nothing", 8, 8, true, {"双击物体 0"}},
      {"left of the stage", -1, 5, false, {}},
      {"above the stage", 5, -1, false, {}},
      {"right of the stage", 20, 5, false, {}},
      {"below the stage", 5, 16, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh stage and log for each case means the entries come from this single press only.
    OverlapStage f;
    EventLog log(f.stage);
    f.stage.PressLeft(c.x, c.y, c.second);
    EXPECT_EQ(log.entries, c.expected);
  }
}

// Pressing by identifier skips hit testing. Covered objects and objects on lower layers still get
// the press, but hidden, unknown, zero or negative identifiers raise nothing.
TEST(StagePresses, PressingAnObjectByIdentifierRaisesOnePressForItWhateverCoversIt) {
  struct Case {
    std::string name;
    ObjectId id;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"an object on top", 2, {"物体左键被按下 2"}},
      {"an object partly covered by a later one", 1, {"物体左键被按下 1"}},
      {"an object beneath on a lower layer", 3, {"物体左键被按下 3"}},
      {"an object cut by the stage's edge", 6, {"物体左键被按下 6"}},
      {"a hidden object", 4, {}},
      {"an identifier never given", 99, {}},
      {"no object", 0, {}},
      {"a negative identifier", -2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OverlapStage f;
    EventLog log(f.stage);
    f.stage.PressObject(c.id);
    EXPECT_EQ(log.entries, c.expected);
  }
  // A destroyed object cannot be pressed, nor can one without a picture.
  OverlapStage f;
  f.stage.DestroyObject(f.red);
  const ObjectId bare = f.stage.CreateObject(nullptr, 1, 1, true);
  EventLog log(f.stage);
  f.stage.PressObject(f.red);
  f.stage.PressObject(bare);
  EXPECT_TRUE(log.entries.empty());
}

// Pixels are row-major, 20 to a row, so point (x, y) sits at y * 20 + x. For example, (6, 6) is
// index 126.
TEST(StageDrawing, ComposesObjectsInListOrderOverTheBackground) {
  OverlapStage f;
  const std::span<const std::uint32_t> pixels = f.stage.Pixels();
  ASSERT_EQ(pixels.size(), 20u * 16u);
  for (const PointCase& c : PointCases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pixels[static_cast<std::size_t>(c.y * 20 + c.x)], kOpaque | c.colour);
  }
  EXPECT_EQ(std::vector<std::uint32_t>(pixels.begin(), pixels.end()),
            test::PaintFromScratch(f.stage, test::kGrey));
}

// Each change is made to a fully drawn stage; the areas handed over must hold every pixel that
// changed, and redrawing only those areas must give the picture drawn from scratch.
TEST(StageDrawing, DirtyAreasCoverEveryChange) {
  // `background` is the colour a fresh repaint must use when the change replaced the stage's
  // background.
  struct Case {
    std::string name;
    std::function<void(OverlapStage&)> change;
    Rgb background = test::kGrey;
  };
  // This 2 x 9 picture is taller than red's 6 x 6, so the dirty area must cover both the old place
  // and the new size.
  const std::vector<std::uint8_t> tall = EncodeBmp(Filled(2, 9, test::kBlack));
  const std::vector<Case> cases = {
      {"create", [](OverlapStage& f) { CreateOpaque(f.stage, Filled(3, 3, test::kBlack), 14, 6); }},
      {"copy over others", [](OverlapStage& f) { f.stage.CopyObject(f.blue, 1, 1); }},
      {"new picture", [&tall](OverlapStage& f) { f.stage.SetObjectPicture(f.red, tall); }},
      {"picture removed", [](OverlapStage& f) { f.stage.SetObjectPicture(f.red, {}); }},
      {"raised above", [](OverlapStage& f) { f.stage.SetObjectLayer(f.yellow, 3); }},
      {"lowered beneath", [](OverlapStage& f) { f.stage.SetObjectLayer(f.blue, -2); }},
      {"turned", [](OverlapStage& f) { f.stage.TurnObject(f.turning, 90); }},
      {"destroyed", [](OverlapStage& f) { f.stage.DestroyObject(f.blue); }},
      {"destroyed at the edge", [](OverlapStage& f) { f.stage.DestroyObject(f.corner); }},
      {"many scattered changes",
       [](OverlapStage& f) {
         // Each step places a 1 x 1 object at ((i * 7) % 20, (i * 3) % 16). For example, i = 3
         // gives (1, 9) and i = 10 gives (10, 14). This spreads many small changes over the stage.
         for (int i = 0; i < 60; ++i) {
           CreateOpaque(f.stage, Filled(1, 1, test::kBlack), (i * 7) % 20, (i * 3) % 16);
         }
       }},
      {"new background", [](OverlapStage& f) { f.stage.SetBackground(test::kWhite); },
       test::kWhite},
      {"stepped across others",
       [](OverlapStage& f) {
         // After a turn to 90, red heads right. With the interval of 25 given here, Tick(25) is
         // due for one step of 4 pixels across blue and the turning object's area.
         f.stage.自动前进(f.red, AdvanceSettings{4, 25, BorderHandling::None, false});
         f.stage.TurnObject(f.red, 90);
         f.stage.Tick(25);
       }},
      {"stepped off the stage and destroyed",
       [](OverlapStage& f) {
         // A turn of -90 points object 6 left, off the stage. The settings stop it once it is
         // outside and, as this case's name says, destroy it.
         f.stage.TurnObject(f.leftEdge, -90);
         f.stage.自动前进(f.leftEdge,
                          AdvanceSettings{10, 25, BorderHandling::StopWhenOutside, true});
         f.stage.Tick(25);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OverlapStage f;
    // Pixels() brings the stage fully up to date, and the following TakeDirtyRects empties the
    // pending areas, so `dirty` holds only what the change caused.
    const std::span<const std::uint32_t> drawn = f.stage.Pixels();
    const std::vector<std::uint32_t> before(drawn.begin(), drawn.end());
    f.stage.TakeDirtyRects();
    c.change(f);
    const std::vector<PixelRect> dirty = f.stage.TakeDirtyRects();
    const std::span<const std::uint32_t> redrawn = f.stage.Pixels();
    const std::vector<std::uint32_t> after(redrawn.begin(), redrawn.end());

    EXPECT_EQ(after, test::PaintFromScratch(f.stage, c.background));
    // Requiring a visible difference makes sure each case really tests a change and not an empty
    // dirty list.
    EXPECT_NE(after, before);
    // Every area handed over must be non-empty and clipped to the 20 x 16 stage.
    for (const PixelRect& r : dirty) {
      EXPECT_GE(r.left, 0);
      EXPECT_GE(r.top, 0);
      EXPECT_GT(r.width, 0);
      EXPECT_GT(r.height, 0);
      EXPECT_LE(r.left + r.width, 20);
      EXPECT_LE(r.top + r.height, 16);
    }
    // Each pixel that differs must lie inside at least one handed-over area. Pixels that stay the
    // same may lie anywhere.
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 20; ++x) {
        const auto i = static_cast<std::size_t>(y * 20 + x);
        if (after[i] == before[i]) continue;
        const bool covered = std::any_of(dirty.begin(), dirty.end(), [&](const PixelRect& r) {
          return x >= r.left && x < r.left + r.width && y >= r.top && y < r.top + r.height;
        });
        EXPECT_TRUE(covered) << "pixel " << x << ", " << y << " changed outside the dirty areas";
      }
    }
  }
}

// Changes pile up between two drawings: a change whose area holds an earlier change's area, lies
// inside it or joins it must leave the whole of both redrawn. After a sequence of changes the
// stage shows what a fresh drawing of it shows, and so does a front end that copies only the
// areas handed over to it, whether it draws after every change or once after them all.
TEST(StageDrawing, ChangesOnTopOfEarlierChangesAreAllRedrawn) {
  using Change = std::function<void(OverlapStage&)>;
  const Change smallInTheMiddle = [](OverlapStage& f) {
    CreateOpaque(f.stage, Filled(2, 2, test::kBlack), 7, 7);
  };
  const Change largeAroundTheMiddle = [](OverlapStage& f) {
    CreateOpaque(f.stage, Filled(10, 10, test::kGreen), 4, 4);
  };
  // Red steps 1 pixel right, over blue: its old and new places are one changed area.
  const Change stepRight = [](OverlapStage& f) {
    // This turns by the difference from red's current angle, so red faces 90 on every call. After
    // the first step the angle is already 90 and the turn is 0, so repeated steps keep heading
    // right.
    f.stage.TurnObject(f.red, 90 - f.stage.View(f.red)->angle);
    f.stage.自动前进(f.red, AdvanceSettings{1, 25, BorderHandling::None, false});
    // Ticking at the stage's own clock plus 25 makes each call exactly one step's interval later,
    // however many steps came before.
    f.stage.Tick(f.stage.clock() + 25);
  };
  const Change whiteBackground = [](OverlapStage& f) { f.stage.SetBackground(test::kWhite); };
  struct Case {
    std::string name;
    std::vector<Change> changes;
    Rgb background = test::kGrey;
  };
  const std::vector<Case> cases = {
      {"a larger change around a smaller one", {smallInTheMiddle, largeAroundTheMiddle}},
      {"a smaller change inside a larger one", {largeAroundTheMiddle, smallInTheMiddle}},
      {"a step, then a new background", {stepRight, whiteBackground}, test::kWhite},
      {"steps, then a new background",
       {stepRight, stepRight, stepRight, whiteBackground},
       test::kWhite},
      {"a step, then its object destroyed",
       {stepRight, [](OverlapStage& f) { f.stage.DestroyObject(f.red); }}},
      {"a step, then its object raised with a larger picture",
       {stepRight,
        [](OverlapStage& f) {
          f.stage.SetObjectLayer(f.red, 2);
          f.stage.SetObjectPicture(f.red, EncodeBmp(Filled(12, 12, test::kBlack)));
        }}},
      {"two changes that join, then one around both",
       {smallInTheMiddle,
        [](OverlapStage& f) { CreateOpaque(f.stage, Filled(2, 2, test::kBlue), 9, 7); },
        [](OverlapStage& f) { f.stage.DestroyObject(f.blue); }, largeAroundTheMiddle}},
  };
  for (const Case& c : cases) {
    // Each case runs twice: once with a front end that draws after every change, and once with one
    // that draws only after them all.
    for (const bool drawAfterEach : {false, true}) {
      SCOPED_TRACE(c.name + (drawAfterEach ? ", drawn after each change" : ", drawn once"));
      OverlapStage f;
      const std::span<const std::uint32_t> first = f.stage.Pixels();
      std::vector<std::uint32_t> shown(first.begin(), first.end());
      // This clears the first hand-over of the whole stage, so `shown` starts equal to the drawn
      // stage and later draws copy only changed areas.
      f.stage.TakeDirtyRects();
      // What a front end does: copy the areas it is handed from the stage's pixels.
      const auto draw = [&] {
        const std::vector<PixelRect> areas = f.stage.TakeDirtyRects();
        const std::span<const std::uint32_t> pixels = f.stage.Pixels();
        for (const PixelRect& r : areas) {
          for (int y = r.top; y < r.top + r.height; ++y) {
            for (int x = r.left; x < r.left + r.width; ++x) {
              const auto i = static_cast<std::size_t>(y * 20 + x);
              shown[i] = pixels[i];
            }
          }
        }
      };
      for (const Change& change : c.changes) {
        change(f);
        if (drawAfterEach) draw();
      }
      // A final draw picks up whatever the last change left pending. In the draw-once run, this is
      // the only draw.
      draw();
      const std::span<const std::uint32_t> drawn = f.stage.Pixels();
      const std::vector<std::uint32_t> fresh = test::PaintFromScratch(f.stage, c.background);
      EXPECT_EQ(std::vector<std::uint32_t>(drawn.begin(), drawn.end()), fresh);
      // Matching the fresh paint proves that copying only the handed-over areas never leaves a
      // stale pixel on screen.
      EXPECT_EQ(shown, fresh);
    }
  }
}

TEST(StageDrawing, ChangesThatShowNothingLeaveNoDirtyAreas) {
  // Each change alters the stage's state without moving a visible pixel. A layer of 0 is red's
  // current layer, and the hidden object had nothing drawn.
  const std::vector<std::pair<std::string, std::function<void(OverlapStage&)>>> cases = {
      {"type", [](OverlapStage& f) { f.stage.SetObjectType(f.red, 4); }},
      {"collisions", [](OverlapStage& f) { f.stage.SetCollideAllowed(f.red, true); }},
      {"same layer", [](OverlapStage& f) { f.stage.SetObjectLayer(f.red, 0); }},
      {"invisible object destroyed", [](OverlapStage& f) { f.stage.DestroyObject(f.hidden); }},
      {"turning a picture that does not follow the angle",
       [](OverlapStage& f) { f.stage.TurnObject(f.red, 90); }},
      {"a fraction of a pixel",
       [](OverlapStage& f) {
         f.stage.TurnObject(f.red, 90);
         f.stage.自动前进(f.red, AdvanceSettings{0.5, 25, BorderHandling::None, false});
         f.stage.Tick(25);
         // The step did happen, since left moved from 2 to 2.5, yet the test expects it to leave
         // no dirty area.
         ASSERT_EQ(f.stage.View(f.red)->left, 2.5);
       }},
  };
  for (const auto& [name, change] : cases) {
    SCOPED_TRACE(name);
    OverlapStage f;
    // Drawing and then taking the areas gives a clean starting point, so any area found afterwards
    // comes from the change.
    f.stage.Pixels();
    f.stage.TakeDirtyRects();
    change(f);
    EXPECT_TRUE(f.stage.TakeDirtyRects().empty());
  }
}

// A new stage hands over one area covering the whole stage, and nothing on the next take. Its
// pixels are all the background, with the top byte set.
TEST(StageDrawing, FirstHandOverIsTheWholeStage) {
  Stage stage(30, 20, test::kGrey);
  EXPECT_EQ(stage.TakeDirtyRects(), (std::vector<PixelRect>{{0, 0, 30, 20}}));
  EXPECT_TRUE(stage.TakeDirtyRects().empty());
  const std::span<const std::uint32_t> pixels = stage.Pixels();
  EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(),
                          [](std::uint32_t p) { return p == (kOpaque | test::kGrey); }));
}

}  // namespace
}  // namespace vintello
