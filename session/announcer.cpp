// SPDX-License-Identifier: MIT
// The words spoken to a listener as the game goes on.
#include "session/announcer.h"

#include <utility>
#include <vector>

#include "session/tile_names.h"

namespace vintello {

namespace {

std::string WaterLeft(std::int32_t water) {
  return "剩余水 " + std::to_string(water);
}

std::string Joined(const std::vector<std::string>& parts, const std::string& between) {
  std::string text;
  for (const std::string& part : parts) {
    if (!text.empty()) text += between;
    text += part;
  }
  return text;
}

// Rows rising, each run of three or more said by its ends, so that a chain over the whole board
// stays short: "第 2、3 行", "第 1 至 4、6 行".
std::string RowsPhrase(const std::bitset<TilesPerRow + 1>& rows) {
  std::vector<std::string> runs;
  for (int row = 1; row <= TilesPerRow; ++row) {
    if (!rows.test(static_cast<std::size_t>(row))) continue;
    int last = row;
    while (last < TilesPerRow && rows.test(static_cast<std::size_t>(last + 1))) ++last;
    if (last - row >= 2) {
      runs.push_back(std::to_string(row) + " 至 " + std::to_string(last));
    } else {
      for (int each = row; each <= last; ++each) runs.push_back(std::to_string(each));
    }
    row = last;
  }
  return "第 " + Joined(runs, "、") + " 行";
}

}  // namespace

std::string LevelAndWater(const GameState& state) {
  return "第 " + std::to_string(state.Level) + " 关，" + WaterLeft(state.Water);
}

void Announcer::Pressed(int cell) {
  if (cell >= 1 && cell <= CellCount) pressedCell_ = cell;
}

void Announcer::DropletReached(int cell, CellState before, CellState after) {
  if (cell < 1 || cell > CellCount || after == before) return;
  const auto slot = static_cast<std::size_t>(cell);
  if (after == CellState::Cleared) {
    ++flightBursts_;
    // A drop that grew and then burst is told among the bursts.
    flightGrown_.reset(slot);
  } else {
    flightGrown_.set(slot);
  }
  flightRows_.set(static_cast<std::size_t>(TileRow(cell)));
}

void Announcer::LevelStarted() {
  levelStarted_ = true;
}

void Announcer::OutOfWater() {
  outOfWater_ = true;
}

std::string Announcer::Take(const GameState& now, bool dropletsFlying) {
  std::vector<std::string> sentences;
  if (levelStarted_) {
    // The droplets of the old board are over as far as a listener cares: its board is gone. The
    // water is told once, with the level, which has already added to it.
    if (std::string summary = FlightSummary(); !summary.empty()) {
      sentences.push_back(std::move(summary));
    }
    ForgetFlight();
    sentences.push_back(LevelAndWater(now));
  } else {
    if (outOfWater_) {
      sentences.emplace_back(OutOfWaterMessage);
    } else if (pressedCell_ != 0) {
      sentences.push_back(std::string(CellWord(now.Board[pressedCell_])) + "，" +
                          WaterLeft(now.Water));
    }
    if (!dropletsFlying) {
      if (const std::string summary = FlightSummary(); !summary.empty()) {
        sentences.push_back(summary + "，" + WaterLeft(now.Water));
      }
      ForgetFlight();
    }
  }
  pressedCell_ = 0;
  levelStarted_ = false;
  outOfWater_ = false;
  return Joined(sentences, "。");
}

std::string Announcer::FlightSummary() const {
  const auto grown = static_cast<int>(flightGrown_.count());
  if (flightBursts_ == 0 && grown == 0) return {};
  std::vector<std::string> parts;
  if (flightBursts_ > 0) parts.push_back("连锁爆开 " + std::to_string(flightBursts_) + " 个水滴");
  if (grown > 0) parts.push_back(std::to_string(grown) + " 个水滴长大");
  parts.push_back("在" + RowsPhrase(flightRows_));
  return Joined(parts, "，");
}

void Announcer::ForgetFlight() {
  flightBursts_ = 0;
  flightGrown_.reset();
  flightRows_.reset();
}

}  // namespace vintello
