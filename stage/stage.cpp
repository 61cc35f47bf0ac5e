// SPDX-License-Identifier: MIT
// The stage's objects: identifiers, the layered list, properties, pictures and turning.
#include "stage/stage.h"

#include <algorithm>
#include <utility>

#include "pictures/picture_cache.h"
#include "stage/stage_object.h"

namespace vintello {

// Negative sizes clamp to 0 and give an empty buffer. The width times height product is taken in
// size_t, so a 362 x 362 stage allocates 131044 pixels. Marking the whole stage dirty makes the
// first Pixels() fill it with the background and the first TakeDirtyRects() report it.
Stage::Stage(int width, int height, Rgb background)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      background_(background),
      pictures_(std::make_unique<PictureCache>()),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {
  MarkDirty(Box{0, 0, width_, height_});
}

// Defined here, where PictureCache and Object are complete, because the unique_ptr members need
// their destructors.
Stage::~Stage() = default;

// byId_ points at the heap objects that list_ owns, not at vector slots. So its pointers survive
// list_ inserting and erasing around them.
Stage::Object* Stage::Find(ObjectId id) {
  const auto found = byId_.find(id);
  return found == byId_.end() ? nullptr : found->second;
}

const Stage::Object* Stage::Find(ObjectId id) const {
  const auto found = byId_.find(id);
  return found == byId_.end() ? nullptr : found->second;
}

// nextId_ only grows, so identifiers are never reused. Reshape runs before MarkObjectDirty so that
// the marked box is that of the picture as drawn. Insert comes last because it takes ownership.
ObjectId Stage::Adopt(std::unique_ptr<Object> object) {
  object->id = nextId_++;
  const ObjectId id = object->id;
  Reshape(*object);
  MarkObjectDirty(*object);
  Insert(std::move(object));
  return id;
}

// upper_bound needs list_ sorted by layer, and only Insert adds to it. Example: with layers 0, 0,
// 5, a new layer-0 object lands at index 2 and so draws above both older layer-0 objects.
void Stage::Insert(std::unique_ptr<Object> object) {
  // After every object of a lower or equal layer, before every higher one.
  const auto place = std::upper_bound(
      list_.begin(), list_.end(), object->layer,
      [](std::int32_t layer, const std::unique_ptr<Object>& o) { return layer < o->layer; });
  byId_[object->id] = object.get();
  list_.insert(place, std::move(object));
}

// Linear search; an unknown identifier returns null. Removing the byId_ entry hides the object
// from Find while the caller holds it.
std::unique_ptr<Stage::Object> Stage::Unlink(ObjectId id) {
  const auto place = std::find_if(list_.begin(), list_.end(),
                                  [id](const std::unique_ptr<Object>& o) { return o->id == id; });
  if (place == list_.end()) return nullptr;
  std::unique_ptr<Object> object = std::move(*place);
  list_.erase(place);
  byId_.erase(id);
  return object;
}

// The shown picture is derived from source and the current turn settings. With no source the
// object has no shown picture, and drawing and hit tests skip it.
void Stage::Reshape(Object& object) {
  object.shown = object.source ? pictures_->Shape(object.source, object.turnType,
                                                  object.rotateFollow, object.angle)
                               : nullptr;
}

void Stage::SetBackground(Rgb background) {
  background_ = background;
  MarkDirty(Box{0, 0, width_, height_});
}

// A null template still yields an object and uses up an identifier, with default properties and no
// picture. The template's visible flag is ignored; the argument decides.
ObjectId Stage::CreateObject(const ObjectTemplate* tmpl, std::int32_t left, std::int32_t top,
                             bool visible) {
  auto object = std::make_unique<Object>();
  object->left = left;
  object->top = top;
  object->visible = visible;
  if (tmpl != nullptr) {
    const AnimationObjectProperties& p = tmpl->properties();
    object->type = p.type;
    object->layer = p.layer;
    object->collideAllowed = p.CollideAllowed;
    object->angle = NormalizeDegrees(p.angle);
    object->rotateFollow = p.RotateFollow;
    object->turnType = p.turnType;
    object->source = tmpl->picture();
  }
  return Adopt(std::move(object));
}

ObjectId Stage::CopyObject(ObjectId source, std::int32_t left, std::int32_t top) {
  const Object* original = Find(source);
  // Returning here, before Adopt, is what keeps an unknown source from consuming an identifier.
  if (original == nullptr) return 0;
  // The copy shares its source's decoded and shaped pictures through their shared pointers. Motion
  // and destruction state is reset below.
  auto copy = std::make_unique<Object>(*original);
  copy->left = left;
  copy->top = top;
  copy->advancing = false;
  copy->lastReportedHit = 0;
  copy->dying = false;
  return Adopt(std::move(copy));
}

void Stage::SetObjectType(ObjectId id, std::int32_t type) {
  if (Object* o = Find(id)) o->type = type;
}

// Changing a layer means unlinking and reinserting so list_ stays sorted; the object goes after
// every object already in its new layer. Unlink cannot return null here, because Find just
// succeeded.
void Stage::SetObjectLayer(ObjectId id, std::int32_t layer) {
  Object* o = Find(id);
  if (o == nullptr || o->layer == layer) return;
  std::unique_ptr<Object> moved = Unlink(id);
  moved->layer = layer;
  MarkObjectDirty(*moved);
  Insert(std::move(moved));
}

void Stage::SetCollideAllowed(ObjectId id, bool allowed) {
  if (Object* o = Find(id)) o->collideAllowed = allowed;
}

void Stage::SetObjectPicture(ObjectId id, std::span<const std::uint8_t> encoded) {
  Object* o = Find(id);
  if (o == nullptr) return;
  // Marked before and after the change, so both the old and the new picture's areas are repainted.
  MarkObjectDirty(*o);
  o->source = pictures_->Decode(encoded, Transparency::None);
  Reshape(*o);
  MarkObjectDirty(*o);
}

std::int32_t Stage::GetObjectLeft(ObjectId id) const {
  const Object* o = Find(id);
  return o == nullptr ? 0 : WholePixel(o->left);
}

std::int32_t Stage::GetObjectTop(ObjectId id) const {
  const Object* o = Find(id);
  return o == nullptr ? 0 : WholePixel(o->top);
}

// Example: if reshaping makes a 32x48 picture 48x32, left changes by 16 - 24 = -8 and top by 24 -
// 16 = +8.
void Stage::TurnObject(ObjectId id, std::int32_t degrees) {
  Object* o = Find(id);
  if (o == nullptr) return;
  const SharedPicture oldShown = o->shown;
  const Box oldBox = o->box();
  // The sum is taken in 64 bits before normalising, so large turns cannot overflow.
  o->angle = NormalizeDegrees(std::int64_t{o->angle} + degrees);
  Reshape(*o);
  const int oldWidth = oldShown ? oldShown->width : 0;
  const int oldHeight = oldShown ? oldShown->height : 0;
  const int newWidth = o->shown ? o->shown->width : 0;
  const int newHeight = o->shown ? o->shown->height : 0;
  // The centre stays where it was, to whole-pixel halves; the fraction of the place is kept.
  o->left += oldWidth / 2 - newWidth / 2;
  o->top += oldHeight / 2 - newHeight / 2;
  // A picture that does not follow the angle looks the same after the turn.
  if (o->shown != oldShown && o->visible) {
    MarkDirty(Enclose(oldBox, o->box()));
  }
}

void Stage::自动前进(ObjectId id, const AdvanceSettings& settings) {
  Object* o = Find(id);
  if (o == nullptr) return;
  o->advancing = true;
  o->advance = settings;
  // Recording the clock makes the first step interval count from this call. Calling again restarts
  // the motion with the new settings.
  o->lastStepMs = clockMs_;
}

void Stage::DestroyObject(ObjectId id) {
  Object* o = Find(id);
  if (o == nullptr || o->dying) return;
  // Set before the event, so a handler that destroys the same object again returns early. The
  // object can still be found while 物体将销毁 runs.
  o->dying = true;
  if (events_.物体将销毁) events_.物体将销毁(id);
  std::unique_ptr<Object> gone = Unlink(id);
  if (gone) MarkObjectDirty(*gone);
}

int Stage::CountObjects() const {
  return static_cast<int>(list_.size());
}

bool Stage::HasAdvancingObjects() const {
  return std::any_of(list_.begin(), list_.end(),
                     [](const std::unique_ptr<Object>& o) { return o->advancing; });
}

std::vector<ObjectId> Stage::ObjectIdsInListOrder() const {
  std::vector<ObjectId> ids;
  ids.reserve(list_.size());
  for (const auto& o : list_) ids.push_back(o->id);
  return ids;
}

std::optional<ObjectView> Stage::View(ObjectId id) const {
  const Object* o = Find(id);
  if (o == nullptr) return std::nullopt;
  // shown is a raw pointer, valid only while the object keeps that picture.
  return ObjectView{o->id,      o->left,  o->top,       o->type,       o->layer, o->collideAllowed,
                    o->visible, o->angle, o->advancing, o->shown.get()};
}

}  // namespace vintello
