// SPDX-License-Identifier: MIT
// Helpers for the stage's tests.
#include "tests/stage/stage_test_support.h"

#include <stdexcept>
#include <utility>

namespace vintello::test {

namespace {

// An unknown character throws, so a typing slip in a sketch fails the test instead of drawing some
// colour.
Rgb ColourOf(char c) {
  switch (c) {
    case '.':
      return kWhite;
    case 'r':
      return kRed;
    case 'g':
      return kGreen;
    case 'b':
      return kBlue;
    case 'k':
      return kBlack;
    case 'y':
      return kYellow;
    default:
      throw std::invalid_argument(std::string("no colour for '") + c + "'");
  }
}

// The name comes first, then each number after a space: Join({3, -5, 10, 1}, "碰撞到边界") gives "碰撞到边界
// 3 -5 10 1".
std::string Join(std::initializer_list<std::int32_t> numbers, std::string_view name) {
  std::string text(name);
  for (std::int32_t n : numbers) {
    text += ' ';
    text += std::to_string(n);
  }
  return text;
}

}  // namespace

// The height is the number of rows and the width is the length of the first row. Any row of
// another length throws. Pixels are stored row by row from the top.
Picture Sketch(std::initializer_list<std::string_view> rows) {
  Picture p;
  p.height = static_cast<int>(rows.size());
  p.width = static_cast<int>(rows.begin()->size());
  for (std::string_view row : rows) {
    if (static_cast<int>(row.size()) != p.width) throw std::invalid_argument("ragged sketch");
    for (char c : row) p.pixels.push_back(ColourOf(c));
  }
  return p;
}

Picture Filled(int width, int height, Rgb colour) {
  Picture p;
  p.width = width;
  p.height = height;
  p.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), colour);
  return p;
}

// The lambda runs while tmpl is being initialised. bytes is declared before tmpl, so it already
// holds the moved encoding, and properties.picture is set from that member rather than from the
// moved-from parameter.
OwnedTemplate::OwnedTemplate(std::vector<std::uint8_t> encoded,
                             AnimationObjectProperties properties)
    : bytes(std::move(encoded)), tmpl([&] {
        properties.picture = bytes;
        return properties;
      }()) {}

std::unique_ptr<OwnedTemplate> TransparentTemplate(const Picture& picture, std::int32_t type,
                                                   std::int32_t layer, bool collideAllowed) {
  AnimationObjectProperties p;
  p.AutoGetTransColor = true;
  p.type = type;
  p.layer = layer;
  p.CollideAllowed = collideAllowed;
  return std::make_unique<OwnedTemplate>(EncodeBmp(picture), p);
}

// Each handler captures this, so the log must stay alive and in place for as long as the stage can
// raise events.
EventLog::EventLog(Stage& stage) {
  StageEvents& e = stage.events();
  e.物体左键被按下 = [this](std::int32_t id) { entries.push_back(Join({id}, "物体左键被按下")); };
  e.双击物体 = [this](std::int32_t id) { entries.push_back(Join({id}, "双击物体")); };
  e.碰撞到物体 = [this](std::int32_t id, std::int32_t left, std::int32_t top, std::int32_t hit) {
    entries.push_back(Join({id, left, top, hit}, "碰撞到物体"));
  };
  e.碰撞到边界 = [this](std::int32_t id, std::int32_t left, std::int32_t top, std::int32_t edges) {
    entries.push_back(Join({id, left, top, edges}, "碰撞到边界"));
  };
  e.越出边界 = [this](std::int32_t id) { entries.push_back(Join({id}, "越出边界")); };
  e.自动前进停止 = [this](std::int32_t id) { entries.push_back(Join({id}, "自动前进停止")); };
  e.物体将销毁 = [this](std::int32_t id) { entries.push_back(Join({id}, "物体将销毁")); };
}

// SetObjectPicture decodes with no transparent colour, so every pixel of the object is drawn and
// pressable.
ObjectId CreateOpaque(Stage& stage, const Picture& picture, std::int32_t left, std::int32_t top) {
  const ObjectId id = stage.CreateObject(nullptr, left, top, true);
  stage.SetObjectPicture(id, EncodeBmp(picture));
  return id;
}

// The buffer starts filled with the opaque background. Objects are painted in list order, so a
// later one covers an earlier one. Invisible and pictureless objects are skipped.
std::vector<std::uint32_t> PaintFromScratch(const Stage& stage, Rgb background) {
  const int w = stage.width();
  const int h = stage.height();
  std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h),
                                 0xFF000000u | background);
  for (ObjectId id : stage.ObjectIdsInListOrder()) {
    const ObjectView v = *stage.View(id);
    if (!v.visible || v.shown == nullptr) continue;
    const int left = stage.GetObjectLeft(id);
    const int top = stage.GetObjectTop(id);
    for (int y = 0; y < v.shown->height; ++y) {
      for (int x = 0; x < v.shown->width; ++x) {
        const int sx = left + x;
        const int sy = top + y;
        // Pixels that fall off the stage or are transparent are skipped, which leaves what lies
        // beneath them.
        if (sx < 0 || sy < 0 || sx >= w || sy >= h || !v.shown->OpaqueAt(x, y)) continue;
        out[static_cast<std::size_t>(sy) * static_cast<std::size_t>(w) +
            static_cast<std::size_t>(sx)] = 0xFF000000u | v.shown->At(x, y);
      }
    }
  }
  return out;
}

}  // namespace vintello::test
