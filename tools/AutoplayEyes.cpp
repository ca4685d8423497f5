#include "tools/AutoplayEyes.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/content/ContentDB.h"
#include "engine/core/BoundedFile.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace fl::app {

namespace {

constexpr float kSkisBelow = 2;
// A zombie's drawn body around its position, arms out.
constexpr float kZombieHalfW = 0.8f, kZombieHalfH = 0.9f;
// A rolling ball's picture is a disc of this radius for each unit of the
// picture's own scale.
constexpr float kBallDrawnRadius = 0.66f;

struct Kind {
  const char* tag;
  SeenKind kind;
};
constexpr Kind kKinds[] = {
    {"tree", SeenKind::Tree},        {"rock", SeenKind::Rock},     {"giftbox", SeenKind::Gift},
    {"heart", SeenKind::Heart},      {"box", SeenKind::Zombie},    {"zombie002", SeenKind::Zombie},
    {"smball", SeenKind::SmallBall}, {"sball", SeenKind::BigBall}, {"hut", SeenKind::Sleigh},
};

bool colliderBox(const SceneObject& o, SeenBox& out) {
  const Affine m = o.localToWorld();
  const Vec3 s = o.lossyScale();
  if (const auto* b = o.getComponent<BoxCollider>(); b && b->enabled()) {
    const Vec3 c = m.apply({b->offset().x, b->offset().y, 0});
    const float hw = std::abs(b->size().x * s.x) / 2, hh = std::abs(b->size().y * s.y) / 2;
    out = {c.x - hw, c.y - hh, c.x + hw, c.y + hh};
    return true;
  }
  if (const auto* r = o.getComponent<CircleCollider>(); r && r->enabled()) {
    const Vec3 c = m.apply({r->offset().x, r->offset().y, 0});
    const float rad = r->radius() * std::max(std::abs(s.x), std::abs(s.y));
    out = {c.x - rad, c.y - rad, c.x + rad, c.y + rad};
    return true;
  }
  return false;
}

// The extent a thing is drawn at: its own collider, or its children's
// together (a zombie's body and arms).
SeenBox extentOf(const SceneObject& o) {
  SeenBox b;
  if (colliderBox(o, b)) return b;
  bool any = false;
  for (std::size_t i = 0; i < o.children().size(); ++i) {
    const SceneObject* c = o.child(i);
    SeenBox cb;
    if (!c || !c->activeInHierarchy() || !colliderBox(*c, cb)) continue;
    if (!any)
      b = cb;
    else
      b = {std::min(b.x0, cb.x0), std::min(b.y0, cb.y0), std::max(b.x1, cb.x1),
           std::max(b.y1, cb.y1)};
    any = true;
  }
  if (any) return b;
  const Vec3 p = o.position();
  return {p.x - 0.5f, p.y - 0.5f, p.x + 0.5f, p.y + 0.5f};
}

std::uint64_t key(ObjectId id) {
  return (std::uint64_t(id.generation) << 32) | id.index;
}

bool shown(Engine& e, const char* name) {
  const SceneObject* o = e.findAny(name);
  return o && o->activeInHierarchy();
}

// The skier, whatever size a heart left it: its tag says which it is.
SceneObject* skierOf(Engine& e) {
  for (const char* tag : {"ch", "chsmall", "chbig"})
    if (SceneObject* o = e.findWithTag(tag)) return o;
  return nullptr;
}

// The object that draws a thing: the first with a sprite, depth first.
const SceneObject* pictureOf(const SceneObject& o) {
  if (o.getComponent<SpriteRenderer>()) return &o;
  for (std::size_t i = 0; i < o.children().size(); ++i)
    if (const SceneObject* c = o.child(i); c && c->activeInHierarchy())
      if (const SceneObject* p = pictureOf(*c)) return p;
  return nullptr;
}

// The size of an SVG picture in world units at scale 1, from its viewBox
// (one unit for every hundred of it); false when it can't be read.
bool readPictureSize(const std::string& path, Vec2& size) {
  std::string text, why;
  if (!readFileWithin(path, file_limits::kArt, text, why)) return false;
  const auto at = text.find("viewBox=\"");
  float x, y, w, h;
  if (at == std::string::npos ||
      std::sscanf(text.c_str() + at + 9, "%f %f %f %f", &x, &y, &w, &h) != 4 || w <= 0 || h <= 0)
    return false;
  size = {w / SpriteRenderer::kPixelsPerUnit, h / SpriteRenderer::kPixelsPerUnit};
  return true;
}

// A rolling ball as it is drawn: its disc around its middle, at the scale
// its picture is drawn at (the ball's size times whatever the template
// scales the picture by).
SeenBox ballDisc(const SceneObject& o) {
  const Vec3 p = o.position();
  const SceneObject* pic = pictureOf(o);
  const Vec3 s = (pic ? *pic : o).lossyScale();
  const float r = kBallDrawnRadius * std::max(std::abs(s.x), std::abs(s.y));
  return {p.x - r, p.y - r, p.x + r, p.y + r};
}

// A thing as a player sees it: where it is drawn, and a zombie's facing.
SeenThing seenAs(SeenKind kind, SceneObject& o) {
  SeenThing th;
  th.kind = kind;
  // A zombie is seen as its drawn body; the zones around it that its
  // colliders watch are not drawn.
  if (kind == SeenKind::Zombie) {
    const Vec3 zp = o.position();
    th.box = {zp.x - kZombieHalfW, zp.y - kZombieHalfH, zp.x + kZombieHalfW, zp.y + kZombieHalfH};
    // It runs the way its body faces, which its drawing shows even while
    // it stands.
    th.facing = o.transformDirection({-1, 0, 0}).x > 0 ? +1 : -1;
  } else if (kind == SeenKind::SmallBall || kind == SeenKind::BigBall) {
    th.box = ballDisc(o);
  } else {
    th.box = extentOf(o);
  }
  return th;
}

}  // namespace

bool AutoplayEyes::pictureBox(Engine& e, const SceneObject& o, SeenBox& out) {
  const SceneObject* pic = pictureOf(o);
  const auto* sr = pic ? pic->getComponent<SpriteRenderer>() : nullptr;
  if (!sr || sr->sprite.empty() || !e.content()) return false;
  auto it = pictures_.find(sr->sprite.name);
  if (it == pictures_.end()) {
    Vec2 size{};
    if (!readPictureSize(e.content()->root + "/art/" + sr->sprite.name + ".svg", size)) size = {};
    it = pictures_.emplace(sr->sprite.name, size).first;
  }
  if (it->second.x <= 0) return false;
  const Vec3 c = pic->position(), s = pic->lossyScale();
  const float hw = it->second.x * std::abs(s.x) / 2, hh = it->second.y * std::abs(s.y) / 2;
  out = {c.x - hw, c.y - hh, c.x + hw, c.y + hh};
  return true;
}

SeenBox AutoplayEyes::sight(Engine& e) {
  SeenBox s;
  const Camera* cam = Camera::main(e);
  if (!cam) return s;
  const CameraView view = cam->view(e.ui().screenWidth(), e.ui().screenHeight());
  const Vec2 lo = view.worldMin(), size = view.worldSize();
  s = {lo.x, lo.y, lo.x + size.x, lo.y + size.y};
  // The HUD's bar across the top hides what slides in under it.
  if (const SceneObject* bar = e.findAny("topBar"); bar && bar->activeInHierarchy()) {
    const UiRect r = e.ui().rectOf(*bar);
    if (r.w > 0 && r.h > 0) s.y1 = std::min(s.y1, e.ui().canvasToWorld({r.x, r.y}).y);
  }
  return s;
}

SeenView AutoplayEyes::look(Engine& e) {
  SeenView v;
  v.time = float(e.time().time);
  SceneObject* ch = skierOf(e);
  const Camera* cam = Camera::main(e);
  if (!ch || !cam) return v;
  const Vec3 p = ch->position();
  v.skier = {p.x, p.y};
  // Its drawn size, which hearts may grow or shrink.
  SeenBox own;
  if (colliderBox(*ch, own)) v.body = own.moved({-p.x, -p.y});
  // The skier's heading is what its motion shows.
  if (lastSkier_.x < 1e8f && std::abs(p.x - lastSkier_.x) > 1e-4f)
    heading_ = p.x > lastSkier_.x ? 1 : -1;
  const bool moved = lastSkier_.x < 1e8f &&
                     (std::abs(p.x - lastSkier_.x) > 1e-4f || std::abs(p.y - lastSkier_.y) > 1e-4f);
  lastSkier_ = v.skier;
  v.heading = heading_;
  v.held = shown(e, "imageHandOj");
  v.riding = ch->activeInHierarchy() && (moved || v.held) && panelUp(e).empty();
  readHud(e, v);
  seeThings(e, sight(e), v);
  return v;
}

void AutoplayEyes::readHud(Engine& e, SeenView& v) {
  if (const SceneObject* bar = e.findAny("mpbar")) v.energy = bar->localScale().x / 0.1f;
  if (const SceneObject* t = e.findAny("TextGiftBox"))
    if (const Text* tx = t->getComponent<Text>()) {
      if (std::sscanf(tx->text().c_str(), "%d/%d", &v.gifts, &v.goal) == 2) goal_ = v.goal;
      v.goalMet = tx->text() == "OK!";
      if (v.goalMet) v.gifts = v.goal = goal_;
    }
}

void AutoplayEyes::seeThings(Engine& e, const SeenBox& seen, SeenView& v) {
  std::map<std::uint64_t, Seen> now;
  std::vector<SceneObject*> found;
  for (const Kind& k : kKinds) {
    e.findAllWithTag(k.tag, found);
    for (SceneObject* o : found) {
      SeenThing th = seenAs(k.kind, *o);
      // Trees, rocks, gifts and hearts are judged by their pictures.
      if (k.kind != SeenKind::Zombie && k.kind != SeenKind::SmallBall &&
          k.kind != SeenKind::BigBall && k.kind != SeenKind::Sleigh)
        pictureBox(e, *o, th.box);
      if (!th.box.overlaps(seen)) continue;
      const Vec3 op = o->position();
      const std::uint64_t id = key(o->id());
      th.id = int(o->id().index);
      if (auto it = last_.find(id); it != last_.end() && v.time > it->second.time)
        th.velocity = (Vec2{op.x, op.y} - it->second.pos) * (1.0f / (v.time - it->second.time));
      if (std::abs(th.velocity.x) < 1e-3f && std::abs(th.velocity.y) < 1e-3f) th.velocity = {};
      now[id] = {{op.x, op.y}, v.time};
      v.things.push_back(th);
    }
  }
  // A frame with no time passing (a panel, a pause) keeps the last looks.
  if (!now.empty() || !last_.empty()) {
    for (auto& [id, s] : now) last_[id] = s;
  }
}

std::string AutoplayEyes::panelUp(Engine& e) {
  for (const char* p : {"panelrate", "panelclear", "panelGameOver", "panelConti", "paneltuto01",
                        "paneltuto02A", "paneltuto03"})
    if (shown(e, p)) return p;
  return {};
}

int AutoplayEyes::stageShown(Engine& e) {
  const SceneObject* t = e.findAny("TextTopScore");
  const Text* tx = t ? t->getComponent<Text>() : nullptr;
  int stage = 0, of = 0;
  if (tx && std::sscanf(tx->text().c_str(), "Stage:%d/%d", &stage, &of) == 2) return stage;
  return 0;
}

bool AutoplayEyes::pastEndLine(Engine& e) {
  const SceneObject* ch = skierOf(e);
  const SceneObject* line = e.findWithTag("gameover");
  // The skier's skis reach the line about this far below its middle.
  return ch && line && ch->position().y <= line->position().y + kSkisBelow;
}

bool AutoplayEyes::inBigBall(Engine& e) {
  const SceneObject* ch = skierOf(e);
  if (!ch) return false;
  const Vec3 p = ch->position();
  for (SceneObject* b : e.findAllWithTag("sball")) {
    const SeenBox box = ballDisc(*b);
    if (box.grown(0.5f).overlaps({p.x - 0.2f, p.y - 0.2f, p.x + 0.2f, p.y + 0.2f})) return true;
  }
  return false;
}

}  // namespace fl::app
