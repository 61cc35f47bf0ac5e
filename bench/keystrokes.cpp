// SPDX-License-Identifier: MIT
// Keystrokes to clear level 1 with the keyboard alone: a player who sees the board against one
// who hears it through a screen reader, on the same boards, with the same presses.
//
// Both players Tab onto the board, walk the cursor with the arrows and press with Space; they
// press the same tiles in the same order, which a planner picks from the true board. The
// sighted player only moves and presses. The listening player knows nothing but what the game
// tells a screen reader: it reads the board row by row with R at the start, learns a pressed
// tile's new state from the press's sentence, and after a chain reads again, with R, each row
// that the chain's sentence names. Before each press its picture of the board must equal the
// true board; a difference means that the sentences left the player guessing, and is reported.
//
// Usage: vintello_keystrokes [BOARDS]   (default 20: the level-1 boards of seeds 1 to BOARDS)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/rules.h"
#include "session/board_keys.h"
#include "session/game_session.h"
#include "session/tile_names.h"
#include "tests/support/recording_front_end.h"
#include "tests/support/scripted_session.h"

namespace vintello {
namespace {

constexpr std::int64_t TickMs = StageTimer::TickIntervalMs;
// A pause between strokes, long beside a chain's ticks: each stroke meets a settled board.
constexpr std::int64_t StrokeGapMs = 150;

// A game on the level-1 board that the program would deal with its clock at `seed`.
struct SeededGame : testing::TestSession<> {
  explicit SeededGame(std::uint32_t seed)
      : TestSession(SessionSetup{testing::kFaceColour,
                                 std::make_unique<TickSeededRandom>([seed] { return seed; }),
                                 1000}) {}

  void Settle() {
    while (session.ticking()) session.AdvanceTo(now += TickMs);
  }
  bool Cleared() const { return session.state().Level > 1; }

  std::int64_t now = 1000;
};

// Which tile to press next, and how often: each tile holding a drop is filled until it bursts
// on a copy of the game, replayed from the start. The move that clears the level wins, then the
// one that leaves fewest drops, then the most water, then the fewest presses, then the nearest
// tile to the cursor.
class Planner {
 public:
  explicit Planner(std::uint32_t seed) : seed_(seed) {}

  struct Move {
    int cell;
    int presses;
  };

  std::optional<Move> Next(const std::vector<int>& pressedSoFar, int cursor) const {
    std::optional<Move> best;
    Score bestScore{};
    SeededGame now(seed_);
    Replay(now, pressedSoFar);
    if (now.session.state().Water == 0) return std::nullopt;
    for (int cell = 1; cell <= CellCount; ++cell) {
      const CellState state = now.session.state().Board[cell];
      if (state < CellState::Drop1 || state > CellState::Drop4) continue;
      const int presses = static_cast<int>(CellState::Drop4) - static_cast<int>(state) + 1;
      if (presses > now.session.state().Water) continue;
      SeededGame tried(seed_);
      Replay(tried, pressedSoFar);
      Replay(tried, std::vector<int>(static_cast<std::size_t>(presses), cell));
      const GameState& after = tried.session.state();
      const Score score{tried.Cleared(), -after.Remaining, after.Water, -presses,
                        -Distance(cursor, cell)};
      if (!best || bestScore < score) {
        best = Move{cell, presses};
        bestScore = score;
      }
    }
    return best;
  }

 private:
  static int Distance(int from, int to) {
    return std::abs(TileRow(from) - TileRow(to)) + std::abs(TileColumn(from) - TileColumn(to));
  }

  struct Score {
    bool cleared;
    int fewerLeft;
    int water;
    int fewerPresses;
    int nearness;
    auto operator<=>(const Score&) const = default;
  };

  static void Replay(SeededGame& game, const std::vector<int>& presses) {
    for (const int cell : presses) {
      game.session.PressTile(cell, game.now += StrokeGapMs);
      game.Settle();
    }
  }

  std::uint32_t seed_;
};

// A player at the keyboard, counting its strokes.
class KeyboardPlayer {
 public:
  explicit KeyboardPlayer(std::uint32_t seed) : game_(seed) {}

  void TabOntoTheBoard() {
    game_.session.FocusFromKeyboard();
    ++strokes_;
  }
  void Stroke(BoardKey key) {
    game_.session.KeyDown(key, false, game_.now += StrokeGapMs);
    game_.session.KeyUp(key);
    ++strokes_;
  }
  void MoveTo(int cell) {
    while (Cursor() != cell) {
      const int rows = TileRow(cell) - TileRow(Cursor());
      const int columns = TileColumn(cell) - TileColumn(Cursor());
      if (rows != 0) {
        Stroke(rows > 0 ? BoardKey::Down : BoardKey::Up);
      } else {
        Stroke(columns > 0 ? BoardKey::Right : BoardKey::Left);
      }
    }
  }
  void Press(int cell) {
    MoveTo(cell);
    Stroke(BoardKey::Space);
    game_.Settle();
  }

  int Cursor() const { return game_.session.cursorCell(); }
  int strokes() const { return strokes_; }
  bool Cleared() const { return game_.Cleared(); }
  const Board& TrueBoard() const { return game_.session.state().Board; }
  const std::vector<std::string>& Told() const { return game_.frontEnd.announced; }

 private:
  SeededGame game_;
  int strokes_ = 0;
};

std::optional<CellState> StateCalled(std::string_view word) {
  for (int value = 0; value <= static_cast<int>(CellState::Cleared); ++value) {
    const auto state = static_cast<CellState>(value);
    if (CellWord(state) == word) return state;
  }
  return std::nullopt;
}

std::vector<std::string_view> Split(std::string_view text, std::string_view between) {
  std::vector<std::string_view> parts;
  for (std::size_t at; (at = text.find(between)) != std::string_view::npos;) {
    parts.push_back(text.substr(0, at));
    text.remove_prefix(at + between.size());
  }
  parts.push_back(text);
  return parts;
}

// The rows that a chain's sentence names ("…在第 1 至 3、5 行…"); none in any other sentence.
std::vector<int> RowsNamed(std::string_view sentence) {
  constexpr std::string_view Opening = "在第 ";
  const std::size_t start = sentence.find(Opening);
  if (start == std::string_view::npos) return {};
  std::string_view phrase = sentence.substr(start + Opening.size());
  phrase = phrase.substr(0, phrase.find(" 行"));
  std::vector<int> rows;
  for (const std::string_view run : Split(phrase, "、")) {
    const std::vector<std::string_view> ends = Split(run, " 至 ");
    const int first = std::atoi(std::string(ends.front()).c_str());
    const int last = std::atoi(std::string(ends.back()).c_str());
    for (int row = first; row <= last; ++row) rows.push_back(row);
  }
  return rows;
}

// How the listening player hears the board: a row at a time with R, moving the cursor to each,
// or the whole board at once with B.
enum class Reading { Rows, Board };

// The player who hears the board: what it knows is what it was told.
class ListeningPlayer {
 public:
  ListeningPlayer(std::uint32_t seed, Reading reading) : keys_(seed), reading_(reading) {}

  void LearnTheBoard() {
    keys_.TabOntoTheBoard();
    ReadRows({1, 2, 3, 4, 5, 6});
  }

  // Presses `cell` and listens: the pressed tile's new state, and the rows of any chain, read
  // again.
  void Press(int cell) {
    const std::size_t heard = keys_.Told().size();
    keys_.Press(cell);
    std::vector<int> changedRows;
    for (std::size_t i = heard; i < keys_.Told().size(); ++i) {
      for (const std::string_view sentence : Split(keys_.Told()[i], "。")) {
        if (sentence.find(" 关，") != std::string_view::npos) return;  // the next level
        const std::vector<int> rows = RowsNamed(sentence);
        changedRows.insert(changedRows.end(), rows.begin(), rows.end());
        if (rows.empty() && i == heard) LearnPressedTile(cell, sentence);
      }
    }
    ReadRows(std::move(changedRows));
  }

  bool KnowsTheBoard() const {
    for (int cell = 1; cell <= CellCount; ++cell) {
      if (known_[cell] != keys_.TrueBoard()[cell]) return false;
    }
    return true;
  }
  KeyboardPlayer& keys() { return keys_; }

 private:
  void ReadRows(std::vector<int> rows) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty()) return;
    if (reading_ == Reading::Board) {
      Read(BoardKey::ReadBoard);
      return;
    }
    // The current row first, then the nearer end, then across to the other.
    const int here = TileRow(keys_.Cursor());
    const auto hereAt = std::lower_bound(rows.begin(), rows.end(), here);
    std::vector<int> above(rows.begin(), hereAt);
    std::vector<int> below(hereAt, rows.end());
    if (!below.empty() && below.front() == here) {
      Read(BoardKey::ReadRow);
      below.erase(below.begin());
    }
    std::reverse(above.begin(), above.end());  // nearest first
    if (!above.empty() && !below.empty() && below.back() - here < here - above.back()) {
      std::swap(above, below);
    }
    for (const std::vector<int>* side : {&above, &below}) {
      for (const int row : *side) {
        keys_.MoveTo(TileCell(row, TileColumn(keys_.Cursor())));
        Read(BoardKey::ReadRow);
      }
    }
  }

  // Strikes a reading key and learns the rows it reads: "第 2 行：空、水滴 1、…", a sentence each.
  void Read(BoardKey key) {
    keys_.Stroke(key);
    for (const std::string_view line : Split(keys_.Told().back(), "。")) {
      const std::vector<std::string_view> placeAndTiles = Split(line, "：");
      if (placeAndTiles.size() != 2) continue;
      const int row =
          std::atoi(std::string(placeAndTiles[0].substr(placeAndTiles[0].find(' ') + 1)).c_str());
      if (row < 1 || row > TilesPerRow) continue;
      const std::vector<std::string_view> words = Split(placeAndTiles[1], "、");
      for (int column = 1; column <= TilesPerRow && column <= static_cast<int>(words.size());
           ++column) {
        if (const auto state = StateCalled(words[static_cast<std::size_t>(column - 1)])) {
          known_[TileCell(row, column)] = *state;
        }
      }
    }
  }

  // "水滴 4，满，剩余水 9": the tile's word is all before the water.
  void LearnPressedTile(int cell, std::string_view sentence) {
    const std::size_t water = sentence.rfind("，剩余水");
    if (const auto state = StateCalled(sentence.substr(0, water))) known_[cell] = *state;
  }

  KeyboardPlayer keys_;
  Reading reading_;
  Board known_;
};

struct Outcome {
  bool cleared = false;
  bool toldEnough = true;
  int presses = 0;
  int seeing = 0;
  int byRows = 0;
  int byBoard = 0;
};

Outcome Play(std::uint32_t seed) {
  const Planner planner(seed);
  KeyboardPlayer seeing(seed);
  ListeningPlayer byRows(seed, Reading::Rows);
  ListeningPlayer byBoard(seed, Reading::Board);
  seeing.TabOntoTheBoard();
  byRows.LearnTheBoard();
  byBoard.LearnTheBoard();
  std::vector<int> pressed;
  Outcome outcome;
  while (!seeing.Cleared()) {
    const std::optional<Planner::Move> next = planner.Next(pressed, seeing.Cursor());
    if (!next) break;
    for (int press = 0; press < next->presses && !seeing.Cleared(); ++press) {
      for (ListeningPlayer* listening : {&byRows, &byBoard}) {
        if (!listening->KnowsTheBoard()) outcome.toldEnough = false;
        listening->Press(next->cell);
      }
      seeing.Press(next->cell);
      pressed.push_back(next->cell);
    }
  }
  outcome.cleared = seeing.Cleared() && byRows.keys().Cleared() && byBoard.keys().Cleared();
  outcome.presses = static_cast<int>(pressed.size());
  outcome.seeing = seeing.strokes();
  outcome.byRows = byRows.keys().strokes();
  outcome.byBoard = byBoard.keys().strokes();
  return outcome;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace
}  // namespace vintello

int main(int argc, char** argv) {
  const int boards = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  std::printf(
      "keystrokes to clear level 1: seeing the board, and hearing it read by R (a row at a\n"
      "time) or by B (the whole board)\n");
  std::printf("%-5s %8s %7s %12s %12s\n", "seed", "presses", "seeing", "hearing (R)",
              "hearing (B)");
  std::vector<double> byRows;
  std::vector<double> byBoard;
  int failures = 0;
  for (int seed = 1; seed <= boards; ++seed) {
    const vintello::Outcome o = vintello::Play(static_cast<std::uint32_t>(seed));
    if (!o.toldEnough) ++failures;
    const double rows = static_cast<double>(o.byRows) / o.seeing;
    const double board = static_cast<double>(o.byBoard) / o.seeing;
    std::printf("%-5d %8d %7d %5d %5.2fx %5d %5.2fx%s%s\n", seed, o.presses, o.seeing, o.byRows,
                rows, o.byBoard, board, o.cleared ? "" : "  (level not cleared)",
                o.toldEnough ? "" : "  (the sentences left the player guessing)");
    if (!o.cleared) continue;
    byRows.push_back(rows);
    byBoard.push_back(board);
  }
  std::printf("levels cleared: %zu of %d; median ratio to seeing: %.2fx by R, %.2fx by B\n",
              byRows.size(), boards, vintello::Median(byRows), vintello::Median(byBoard));
  if (failures > 0) std::printf("the sentences left the player guessing on %d boards\n", failures);
  return failures == 0 ? 0 : 1;
}
