// SPDX-License-Identifier: MIT
// Least-recently-used lists: the caches hold a few dozen pictures, so a linear scan that
// compares hashes first is as fast as a map and far simpler.
#include "pictures/picture_cache.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string_view>

namespace vintello {
namespace {

// The hash only filters candidates; a hit is confirmed by comparing every byte.
std::size_t HashBytes(std::span<const std::uint8_t> bytes) {
  return std::hash<std::string_view>{}(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Moves a hit to the front; returns it.
template <typename Entry>
Entry& Refresh(std::list<Entry>& entries, typename std::list<Entry>::iterator hit) {
  // The splice relinks the node without copying it, so the reference returned stays valid.
  entries.splice(entries.begin(), entries, hit);
  return entries.front();
}

// Drops entries from the back, where the least recently used ones sit.
template <typename Entry>
void Trim(std::list<Entry>& entries, std::size_t capacity) {
  while (entries.size() > capacity) entries.pop_back();
}

}  // namespace

// A capacity of 0 becomes 1, so an entry just pushed to the front is never trimmed away at once.
PictureCache::PictureCache(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 1)) {}

SharedPicture PictureCache::Decode(std::span<const std::uint8_t> bytes, Transparency mode) {
  const std::size_t hash = HashBytes(bytes);
  // A hit needs the same mode as well as the same bytes, since the two modes give different
  // pictures from identical bytes.
  const auto hit = std::find_if(decoded_.begin(), decoded_.end(), [&](const DecodedEntry& e) {
    return e.hash == hash && e.mode == mode &&
           std::equal(e.bytes.begin(), e.bytes.end(), bytes.begin(), bytes.end());
  });
  if (hit != decoded_.end()) return Refresh(decoded_, hit).picture;

  std::optional<Picture> picture = DecodePicture(bytes, mode);
  // Failures are not remembered, so the same undecodable bytes are decoded again on every call.
  if (!picture) return nullptr;
  auto shared = std::make_shared<const Picture>(std::move(*picture));
  // The entry keeps its own copy of the bytes, so later comparisons do not rely on the caller's
  // buffer.
  decoded_.push_front({hash, mode, std::vector<std::uint8_t>(bytes.begin(), bytes.end()), shared});
  Trim(decoded_, capacity_);
  return shared;
}

SharedPicture PictureCache::Shape(const SharedPicture& source, TurnType turn, bool rotateFollow,
                                  int angle) {
  if (!source) return nullptr;
  // When the angle is not followed, every angle maps to 0 and shares one entry. A followed -90 and
  // 630 both become 270.
  const int degrees = rotateFollow ? NormalizeDegrees(angle) : 0;
  if (turn == TurnType::None && degrees == 0) return source;

  const auto hit = std::find_if(shaped_.begin(), shaped_.end(), [&](const ShapedEntry& e) {
    // Sources match by pointer, so equal pictures from separate decodes are shaped and cached
    // separately.
    return e.source == source && e.turn == turn && e.degrees == degrees;
  });
  if (hit != shaped_.end()) return Refresh(shaped_, hit).picture;

  // The angle is passed as followed because `degrees` is already 0 when it was not, so the result
  // is the same as passing the caller's flag.
  auto shared = std::make_shared<const Picture>(ShapePicture(*source, turn, true, degrees));
  shaped_.push_front({source, turn, degrees, shared});
  Trim(shaped_, capacity_);
  return shared;
}

}  // namespace vintello
