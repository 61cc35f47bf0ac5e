// SPDX-License-Identifier: MIT
// The words spoken to a listener as the game goes on.
#include "session/announcer.h"

#include <vector>

#include "game/rules.h"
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

}  // namespace

void Announcer::Pressed(int cell) {
  if (cell >= 1 && cell <= CellCount) pressedCell_ = cell;
}

void Announcer::LevelStarted() {
  levelStarted_ = true;
}

void Announcer::OutOfWater() {
  outOfWater_ = true;
}

std::string Announcer::Take(const Board& shownBoard, const GameState& now, bool dropletsFlew,
                            bool dropletsFlying) {
  std::vector<std::string> sentences;
  if (levelStarted_) {
    // The droplets of the old board are over as far as a listener cares: its board is gone.
    if (const std::string summary = FlightSummary(shownBoard, now.Water); !summary.empty()) {
      sentences.push_back(summary);
    }
    flightBursts_ = 0;
    flightGrown_.reset();
    sentences.push_back("第 " + std::to_string(now.Level) + " 关，" + WaterLeft(now.Water));
  } else {
    if (dropletsFlew) CountFlight(shownBoard, now.Board);
    if (outOfWater_) {
      sentences.emplace_back(OutOfWaterMessage);
    } else if (pressedCell_ != 0) {
      sentences.push_back(std::string(CellWord(now.Board[pressedCell_])) + "，" +
                          WaterLeft(now.Water));
    }
    if (!dropletsFlying) {
      if (const std::string summary = FlightSummary(now.Board, now.Water); !summary.empty()) {
        sentences.push_back(summary);
      }
      flightBursts_ = 0;
      flightGrown_.reset();
    }
  }
  pressedCell_ = 0;
  levelStarted_ = false;
  outOfWater_ = false;
  return Joined(sentences, "。");
}

void Announcer::CountFlight(const Board& shownBoard, const Board& board) {
  // While droplets fly, only they change cells other than the pressed one.
  for (int cell = 1; cell <= CellCount; ++cell) {
    if (cell == pressedCell_) continue;
    const CellState before = shownBoard[cell];
    const CellState after = board[cell];
    if (after == CellState::Cleared && before != CellState::Cleared) ++flightBursts_;
    if (after != CellState::Cleared && after > before)
      flightGrown_.set(static_cast<std::size_t>(cell));
  }
}

std::string Announcer::FlightSummary(const Board& board, std::int32_t water) const {
  int grown = 0;
  for (int cell = 1; cell <= CellCount; ++cell) {
    // A drop that grew and then burst is told among the bursts.
    if (flightGrown_.test(static_cast<std::size_t>(cell)) && board[cell] != CellState::Cleared) {
      ++grown;
    }
  }
  if (flightBursts_ == 0 && grown == 0) return {};
  std::vector<std::string> parts;
  if (flightBursts_ > 0) parts.push_back("连锁爆开 " + std::to_string(flightBursts_) + " 个水滴");
  if (grown > 0) parts.push_back(std::to_string(grown) + " 个水滴长大");
  parts.push_back(WaterLeft(water));
  return Joined(parts, "，");
}

}  // namespace vintello
