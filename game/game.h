// SPDX-License-Identifier: MIT
// The game's routines: start-up, the level generator, presses, droplets and level completion.
// They act on one GameState and on the stage 动画框1, the template 动画物体2 and the labels.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "game/captions.h"
#include "game/game_state.h"
#include "game/random_source.h"
#include "game/rules.h"
#include "stage/object_template.h"
#include "stage/stage.h"

namespace vintello {

// What the game acts on besides its state; all of it outlives the game.
struct GameSurroundings {
  Stage& 动画框1;
  const ObjectTemplate& 动画物体2;
  Captions& captions;
  RandomSource& random;
  std::string creditLine;  // shown in 标签5 at every new level
  std::array<std::span<const std::uint8_t>, TilePictureCount> builtInTilePictures;
};

// The handlers and routines, one file for each part of the rules: game.cpp (start-up, the grid,
// restart), level_generator.cpp (NewLevel), tile_press.cpp (HandleTilePress) and droplets.cpp
// (fans, droplet hits, border crossings).
class Game {
 public:
  Game(GameState& state, GameSurroundings surroundings);

  GameState& state() { return state_; }
  const GameState& state() const { return state_; }

  // Event handlers.
  void HandleMainWindowCreated();
  void HandleRestartClicked();
  void HandleTilePress(std::int32_t 物体标识值);
  void HandleDropletHit(std::int32_t 碰撞物体标识值, std::int32_t 碰撞前横坐标,
                        std::int32_t 碰撞前纵坐标, std::int32_t 被碰撞物体标识值);
  void HandleBoundaryHit(std::int32_t 物体标识值, std::int32_t 碰撞前横坐标,
                         std::int32_t 碰撞前纵坐标, std::int32_t 边界类型);

  // Routines.
  void BuildGrid();
  void NewLevel();
  void SpawnDroplet(std::int32_t left, std::int32_t top, std::int32_t turn);
  void ThrowFan(const Fan& fan, ObjectId tile);

 private:
  struct LevelCounts;
  void GenerateCell(int cell, LevelCounts& counts);
  void SetCell(int cell, CellState value);  // and shows it on its tile
  void ShowWater();

  GameState& state_;
  GameSurroundings s_;
};

}  // namespace vintello
