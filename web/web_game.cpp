// Wiring the game to the page's input, clock and canvas.
#include "web/web_game.h"

#include <string>

#include "assets/built_in_pictures.h"
#include "session/window_description.h"

namespace vintello {

namespace {

// The stage takes the width and height of the place of the control named 动画框1.
std::unique_ptr<Stage> MakeStage(Rgb faceColour) {
  const ControlPlace place = FindControl("动画框1")->place;
  return std::make_unique<Stage>(place.width, place.height, faceColour);
}

}  // namespace

// Game, clock and canvas all reach the stage through stage_, and Game also through
// dropletTemplate_, so both must exist before those members are built.
WebGame::WebGame(GameState& state, Rgb faceColour, Captions& captions, RandomSource& random,
                 std::int64_t nowMs)
    : stage_(MakeStage(faceColour)),
      dropletTemplate_(std::make_unique<ObjectTemplate>(DropletTemplateProperties())),
      game_(std::make_unique<Game>(state,
                                   GameSurroundings{*stage_, *dropletTemplate_, captions, random,
                                                    std::string(CreditLine), BuiltInTilePictures})),
      clock_(*stage_, nowMs),
      canvas_(stage_->width(), stage_->height()) {
  // The stage's events are connected to the game before the game is told the window exists.
  ConnectStageEvents(*stage_, *game_);
  game_->HandleMainWindowCreated();
}

void WebGame::Press(int x, int y, bool secondPressOfDoubleClick, std::int64_t nowMs) {
  // Ticks due before this moment run first, then the clock is set to now, so the press lands after
  // them and anything it throws counts from now.
  clock_.RunDueTicks(nowMs);
  clock_.Now(nowMs);
  stage_->PressLeft(x, y, secondPressOfDoubleClick);
}

void WebGame::Restart(std::int64_t nowMs) {
  clock_.RunDueTicks(nowMs);
  clock_.Now(nowMs);
  game_->HandleRestartClicked();
}

// The result tells the caller whether the stage still has advancing objects after these ticks.
bool WebGame::RunDueTicks(std::int64_t nowMs) {
  clock_.RunDueTicks(nowMs);
  return stage_->HasAdvancingObjects();
}

// Each dirty area is copied from the stage's current pixels into the canvas before the areas are
// returned to the caller.
std::vector<PixelRect> WebGame::TakeChangedAreas() {
  const std::span<const std::uint32_t> pixels = stage_->Pixels();
  std::vector<PixelRect> areas = stage_->TakeDirtyRects();
  for (const PixelRect& area : areas) canvas_.Update(pixels, area);
  return areas;
}

}  // namespace vintello
