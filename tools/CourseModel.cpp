/*
 * Turns scene content into the plain numbers the course tools work with: how the skier moves and
 * how big it is, and what stands where in each layout. A layout is reached through a path held by
 * the scene's manager component, and each of its children is sorted into a kind by the components
 * or tag it carries. The kind picks a range of sizes, from which come two boxes, the widest the
 * item may touch and the part it surely covers, and a typical picture. Missing scenes, managers,
 * skiers or layouts are thrown as ContentError, while smaller gaps fall back to defaults.
 */
#include "tools/CourseModel.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ContentReaders.h"
#include "engine/core/ContentError.h"

namespace fl::game {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// The sizes the obstacle and gift behaviours draw at activation (x may also
// be mirrored for trees and rocks): the extremes over every variant.
struct SizeRange {
  float minX, maxX, minY, maxY;
  bool mirrors;
};
constexpr SizeRange kTreeSizes{1.0f, 2.5f, 1.5f, 2.5f, true};
constexpr SizeRange kRockSizes{2.0f, 4.0f, 1.5f, 3.0f, true};
constexpr SizeRange kBigRockSizes{6.0f, 8.0f, 3.0f, 4.0f, false};
constexpr SizeRange kGiftSizes{2.0f, 3.5f, 1.5f, 3.0f, false};
// A zombie's body has no single collider; this is about its drawn size.
constexpr float kZombieHalfW = 0.7f, kZombieHalfH = 0.8f;

// The first component of this type on the object itself, or null. Children aren't searched;
// findWith does that.
const ComponentDesc* componentOf(const ObjectDesc& d, const char* type) {
  for (const auto& c : d.components)
    if (c.type == type) return &c;
  return nullptr;
}

Vec2 vec2Field(const ComponentDesc& c, const char* key, Vec2 fallback) {
  // A missing field, one that isn't an array and one with fewer than two entries all give the
  // fallback.
  const auto it = c.fields.find(key);
  if (it == c.fields.end() || !it->is_array() || it->size() < 2) return fallback;
  return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

CourseBox boxAt(Vec2 centre, float halfW, float halfH) {
  return {centre.x - halfW, centre.y - halfH, centre.x + halfW, centre.y + halfH};
}

CourseBox unite(const CourseBox& a, const CourseBox& b) {
  // Lets a running union start from an empty box, which would otherwise drag the result towards
  // its own corners.
  if (a.empty()) return b;
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Boxes that don't meet give an inside-out result, with x0 not below x1 or y0 not below y1. The
// solver leaves out gifts whose core is empty.
CourseBox intersect(const CourseBox& a, const CourseBox& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// The collider's world box at one scale.
CourseBox colliderAt(Vec2 pos, Vec2 size, Vec2 offset, float sx, float sy) {
  // The offset keeps the sign of the scale and the size doesn't. With size 1, offset 0.2 and scale
  // -2 the centre moves 0.4 to the left and the half width is 1.
  return boxAt({pos.x + offset.x * sx, pos.y + offset.y * sy}, std::fabs(size.x * sx) / 2,
               std::fabs(size.y * sy) / 2);
}

// The collider's size; a circle is judged by the box around it.
Vec2 colliderSize(const ComponentDesc* box, const ComponentDesc* circle) {
  // At least one of the two must be given, and the box wins when both are. A circle without a
  // usable radius counts as 0.5, a box of 1 by 1.
  if (box) return vec2Field(*box, "size", {1, 1});
  const auto r = circle->fields.find("radius");
  const float radius = r != circle->fields.end() && r->is_number() ? r->get<float>() : 0.5f;
  return {2 * radius, 2 * radius};
}

// Over every size the object may be drawn at: the box any of them reaches,
// and the box all of them cover.
void sizedFootprints(CourseItem& item, Vec2 size, Vec2 offset, float scaleX,
                     const SizeRange& sizes) {
  // A big rock keeps the mirroring the layout gave it; the others draw theirs.
  const float sign = scaleX < 0 ? -1.0f : 1.0f;
  // The reach grows from an empty box and the core shrinks from one far larger than any course, so
  // the first box met replaces either.
  CourseBox reach, core{-1e9f, -1e9f, 1e9f, 1e9f};
  // The smallest and largest scales are enough: for one mirroring, each edge moves in a straight
  // line with the scale, so its extremes lie at the ends of the range.
  for (const float sx : {sizes.minX, sizes.maxX})
    for (const float sy : {sizes.minY, sizes.maxY})
      for (const float mirror : {1.0f, -1.0f}) {
        if (mirror < 0 && !sizes.mirrors) continue;
        const CourseBox b = colliderAt(item.pos, size, offset, sx * sign * mirror, sy);
        reach = unite(reach, b);
      }
  // The core comes from the smallest size, both ways round if it may be mirrored. A tree collider
  // of width 1 and offset 0.2 covers -0.3 to 0.7 or, mirrored, -0.7 to 0.3, so the core is -0.3 to
  // 0.3. Its reach, from scale 2.5, is -1.75 to 1.75.
  for (const float mirror : {1.0f, -1.0f}) {
    if (mirror < 0 && !sizes.mirrors) continue;
    core =
        intersect(core, colliderAt(item.pos, size, offset, sizes.minX * sign * mirror, sizes.minY));
  }
  item.reach = reach;
  item.core = core;
}

void footprints(CourseItem& item, const ObjectDesc& d, const SizeRange* sizes) {
  const ComponentDesc* box = componentOf(d, "BoxCollider");
  const ComponentDesc* circle = componentOf(d, "CircleCollider");
  // Without a collider a zombie gets its fixed box, and other kinds keep the footprint they were
  // created with.
  if (!box && !circle) {
    if (item.kind == CourseKind::Zombie || item.kind == CourseKind::Zombie2)
      item.reach = item.core = boxAt(item.pos, kZombieHalfW, kZombieHalfH);
    return;
  }
  const Vec2 size = colliderSize(box, circle);
  const Vec2 offset = vec2Field(box ? *box : *circle, "offset", {0, 0});
  // No size range means the object is used at the scale the layout gave it, so reach and core are
  // the same box.
  if (!sizes) {
    item.reach = item.core = colliderAt(item.pos, size, offset, d.scale.x, d.scale.y);
    return;
  }
  sizedFootprints(item, size, offset, d.scale.x, *sizes);
}

std::string stringField(const ComponentDesc& c, const char* key) {
  const auto it = c.fields.find(key);
  return it != c.fields.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The first variant of a sized object, else the object's own sprite or that
// of its first drawn child.
void pictureOf(CourseItem& item, const ObjectDesc& d, const SizeRange* sizes) {
  // Looks for fields such as tree001 to tree004 on each component and skips the ones that are
  // missing or blank, so the first entry is the lowest variant present.
  for (const auto& c : d.components)
    for (const char* stem : {"tree00", "rock00", "giftbox00"})
      for (char n = '1'; n <= '4'; ++n)
        if (std::string s = stringField(c, (std::string(stem) + n).c_str()); !s.empty())
          item.variants.push_back(s);
  if (!item.variants.empty()) item.sprite = item.variants.front();
  Vec2 scale{d.scale.x, d.scale.y};
  if (item.sprite.empty()) {
    if (const ComponentDesc* r = componentOf(d, "SpriteRenderer"))
      item.sprite = stringField(*r, "sprite");
    // Only direct children are looked at, and the loop ends once a sprite is found. The child's
    // scale multiplies the parent's, as the child is drawn inside it.
    for (const auto& c : d.children) {
      if (!item.sprite.empty()) break;
      if (const ComponentDesc* r = componentOf(c, "SpriteRenderer")) {
        item.sprite = stringField(*r, "sprite");
        scale = {scale.x * c.scale.x, scale.y * c.scale.y};
      }
    }
  }
  // A sized object is pictured at the middle of its range, which replaces the layout's scale: a
  // tree at 1.75 by 2, a big rock at 7 by 3.5. A flip from the layout is kept only for kinds that
  // don't draw their own.
  if (sizes) {
    const float sign = (!sizes->mirrors && d.scale.x < 0) ? -1.0f : 1.0f;
    scale = {sign * (sizes->minX + sizes->maxX) / 2, (sizes->minY + sizes->maxY) / 2};
  }
  item.spriteScale = scale;
}

CourseItem readItem(const ObjectDesc& d, Vec2 parent) {
  CourseItem item;
  item.name = d.name;
  item.where = d.file;
  // Only the parent's position is added; its rotation and scale play no part.
  item.pos = {parent.x + d.position.x, parent.y + d.position.y};
  const SizeRange* sizes = nullptr;
  // The first match wins, so the heart tag is looked at only when none of the four sized
  // components is there. An object that matches nothing keeps the kind it was created with.
  if (const ComponentDesc* t = componentOf(d, "trees")) {
    item.kind = CourseKind::Tree;
    sizes = &kTreeSizes;
    const auto it = t->fields.find("pass");
    // Only a number other than zero sets this; a JSON true or false isn't a number and leaves it
    // false.
    item.pass = it != t->fields.end() && it->is_number() && it->get<double>() != 0;
  } else if (componentOf(d, "rock")) {
    item.kind = CourseKind::Rock;
    sizes = &kRockSizes;
  } else if (componentOf(d, "bigrock")) {
    item.kind = CourseKind::BigRock;
    sizes = &kBigRockSizes;
  } else if (componentOf(d, "giftbox")) {
    item.kind = CourseKind::Gift;
    sizes = &kGiftSizes;
  } else if (d.tag == "heart") {
    item.kind = CourseKind::Heart;
  } else if (componentOf(d, "JombieMove")) {
    item.kind = CourseKind::Zombie;
  } else if (componentOf(d, "zombie02Move")) {
    item.kind = CourseKind::Zombie2;
  }
  if (item.kind != CourseKind::Marker) footprints(item, d, sizes);
  pictureOf(item, d, sizes);
  return item;
}

// Depth first, an object before its children, so the first match in scene order is returned. The
// pointer leads into the given tree and lives as long as it does.
const ObjectDesc* findWith(const std::vector<ObjectDesc>& roots, const char* type) {
  for (const auto& r : roots) {
    if (componentOf(r, type)) return &r;
    if (const ObjectDesc* c = findWith(r.children, type)) return c;
  }
  return nullptr;
}

std::string fieldPath(const ComponentDesc& c, const char* key) {
  const auto it = c.fields.find(key);
  return it != c.fields.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

const char* courseKindName(CourseKind k) {
  switch (k) {
    case CourseKind::Tree:
      return "tree";
    case CourseKind::Rock:
      return "rock";
    case CourseKind::BigRock:
      return "big rock";
    case CourseKind::Gift:
      return "gift box";
    case CourseKind::Heart:
      return "heart";
    case CourseKind::Zombie:
      return "zombie";
    case CourseKind::Zombie2:
      return "zombie (second kind)";
    case CourseKind::Marker:
      // Markers fall through to the general name. With no default case, a compiler that warns
      // about unhandled enumerators can point out a new kind.
      break;
  }
  return "object";
}

// The tilt splits the speed: at 30 degrees and speed 4 the skier goes 3.46 sideways and 2 down
// each second. The solver subtracts vy from the height, so a positive value means downhill.
float RideModel::vx() const {
  return speed * std::cos(tiltDeg * kDegToRad);
}

float RideModel::vy() const {
  return speed * std::sin(tiltDeg * kDegToRad);
}

RideModel readRideModel(const ContentDB& db) {
  RideModel m;
  const SceneDesc* game = db.scene("game");
  if (!game)
    throw ContentError("scenes/game.json", "", "", "the course check needs the game scene");
  std::vector<const ObjectDesc*> roots;
  for (const auto& r : game->roots) roots.push_back(&r);
  const ObjectDesc* ch = findWith(game->roots, "chMove");
  if (!ch) throw ContentError(game->file, "", "", "the course check needs the skier (chMove)");
  const ComponentDesc& move = *componentOf(*ch, "chMove");
  std::string error;
  // The track is taken as even on both sides, so the limit's distance from x 0 is enough. If the
  // path doesn't resolve, the model keeps its default.
  if (const ObjectDesc* limit = resolveObjectPath(roots, fieldPath(move, "setposinfo"), error))
    m.halfTrack = std::fabs(limit->position.x);
  for (const auto& c : ch->children)
    if (c.name == fieldPath(move, "posinfo")) m.margin = std::fabs(c.position.x);
  m.tiltDeg = ch->rotation.z;
  if (const ComponentDesc* box = componentOf(*ch, "BoxCollider")) {
    const Vec2 size = vec2Field(*box, "size", {1, 1});
    const Vec2 offset = vec2Field(*box, "offset", {0, 0});
    const float c = std::cos(m.tiltDeg * kDegToRad), s = std::sin(m.tiltDeg * kDegToRad);
    // The upright box around the tilted collider, for tilts from 0 to 90 degrees, where sine and
    // cosine aren't negative. A 2 by 1 collider at 30 degrees gives half sizes of about 1.12 and
    // 0.93.
    const float hw = (size.x * c + size.y * s) / 2, hh = (size.x * s + size.y * c) / 2;
    const float oy = offset.x * s + offset.y * c;
    // The body is centred on the skier in x; only the height of the turned offset is carried over.
    m.body = {-hw, oy - hh, hw, oy + hh};
  }
  return m;
}

std::vector<CourseLayout> readLayouts(const ContentDB& db, const std::string& scene) {
  const SceneDesc* s = db.scene(scene);
  if (!s) throw ContentError("scenes/" + scene + ".json", "", "", "no such stage scene");
  const ObjectDesc* manager = findWith(s->roots, "StageManager");
  if (!manager) throw ContentError(s->file, "", "", "a stage scene needs its StageManager");
  const ComponentDesc& sm = *componentOf(*manager, "StageManager");
  std::vector<const ObjectDesc*> roots;
  for (const auto& r : s->roots) roots.push_back(&r);
  std::vector<CourseLayout> out;
  // The fields run from stage001 to stage010. One that doesn't resolve throws, so a returned list
  // has all ten, in order, and entry i - 1 has index i.
  for (int i = 1; i <= 10; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "stage%03d", i);
    std::string error;
    const ObjectDesc* d = resolveObjectPath(roots, fieldPath(sm, key), error);
    if (!d) throw ContentError(s->file, manager->name, std::string("StageManager.") + key, error);
    CourseLayout l;
    l.scene = scene;
    l.name = d->name;
    l.index = i;
    for (const auto& c : d->children)
      l.items.push_back(readItem(c, {d->position.x, d->position.y}));
    out.push_back(std::move(l));
  }
  return out;
}

std::vector<std::string> stageScenes() {
  return {"st01", "st02"};
}

std::vector<int> cyclesOf(const std::string& scene) {
  // Gives 2, 4, 6, 8, 10 for st02 and 1, 3, 5, 7, 9 for any other name, known or not.
  const int first = scene == "st02" ? 2 : 1;
  return {first, first + 2, first + 4, first + 6, first + 8};
}

}  // namespace fl::game
