// SPDX-License-Identifier: MIT
// The numbers behind the game's rules, each named once.
#pragma once

#include <array>
#include <cstdint>

#include "stage/stage.h"

namespace vintello {

// The water stock that a game starts from; the first new level adds one, so level 1 has 10.
inline constexpr std::int32_t StartingWater = 9;

// A droplet's burst pays one unit of water when BonusCounter, with that burst counted, is above
// this; the counter then starts again from 0. A press's burst counts but never pays.
inline constexpr std::int32_t BonusPaysAbove = 2;

// Tiles and droplets share a layer and differ in type value, so a droplet collides with tiles
// and never with another droplet, and tiles never collide with one another.
inline constexpr std::int32_t BoardLayer = 1;
inline constexpr std::int32_t TileType = 1;
inline constexpr std::int32_t DropletType = 10;

// The board's grid: six tiles a row, 60 pixels apart.
inline constexpr int TilesPerRow = 6;
inline constexpr std::int32_t GridPitch = 60;
// The first tile stands at (1, 1); its copies then walk the grid from (60, 0), starting each
// later row at left 1. So the rest of the top row stands one pixel higher and further left than
// the rows below, and tiles 1 and 2 overlap by a pixel more than other neighbours: the board has
// always looked that way, and which tile a shared pixel belongs to follows from it.
inline constexpr std::int32_t FirstTileLeft = 1;
inline constexpr std::int32_t FirstTileTop = 1;
inline constexpr std::int32_t FirstCopyLeft = 60;
inline constexpr std::int32_t FirstCopyTop = 0;
inline constexpr std::int32_t RowStartLeft = 1;
inline constexpr std::int32_t RowEndLeft = TilesPerRow * GridPitch;

// Where a burst's droplets start, relative to the burst tile's top-left corner.
struct FanDroplet {
  std::int32_t dx;
  std::int32_t dy;
  std::int32_t turn;  // degrees passed to TurnObject; 0: no turn
};
using Fan = std::array<FanDroplet, 4>;

// Left, up, right and down, each starting just outside the burst tile so that its first step
// takes it onto the neighbour on that side. The two fans were laid out apart, so their offsets
// differ by a few pixels; the differences move a droplet within the row or column it flies along
// and change no tile that it reaches.
// Thrown by a press on a full drop:
inline constexpr Fan PressFan{{{-30, 25, -90}, {20, -30, 0}, {65, 25, 90}, {20, 65, 180}}};
// Thrown by a droplet bursting a full drop:
inline constexpr Fan ChainFan{{{-30, 15, -90}, {20, -25, 0}, {85, 25, 90}, {20, 75, 180}}};

// How every droplet advances: 10 pixels a step, at most one step per 25 ms, stopped and removed
// by the stage once it has left the stage completely.
inline constexpr AdvanceSettings DropletMotion{
    .stepLength = 10,
    .stepIntervalMs = 25,
    .border = BorderHandling::StopWhenOutside,
    .destroyWhenStopped = true,
};

// The message shown when a press finds no water.
inline constexpr const char* OutOfWaterMessage = "很遗憾你没有更多水资源用来挥霍了";

}  // namespace vintello
