// SPDX-License-Identifier: MIT
// The process-wide GameState: made once at start-up, freed once when the program ends.
#include "game/game_state.h"

namespace vintello {
namespace {

std::unique_ptr<GameState> theState;
int releaseCount = 0;

}  // namespace

std::unique_ptr<GameState> MakeGameState() {
  return std::make_unique<GameState>();
}

GameState& AllocateGameState() {
  theState = MakeGameState();
  return *theState;
}

GameState* TheGameState() {
  return theState.get();
}

void ReleaseGameState() {
  if (!theState) return;
  // The pictures go before the record that holds them and the board.
  for (int index = 1; index <= TilePictureCount; ++index) {
    EncodedPicture& picture = theState->TilePictures[index];
    if (!picture.empty()) EncodedPicture().swap(picture);
  }
  theState.reset();
  ++releaseCount;
}

int GameStateReleaseCount() {
  return releaseCount;
}

}  // namespace vintello
