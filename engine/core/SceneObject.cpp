#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"

namespace fl {

SceneObject::SceneObject(World& world, ObjectId id, std::string name, int scene)
    : world_(&world), id_(id), scene_(scene), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::parent() const {
  return world_->resolve(parent_);
}

SceneObject* SceneObject::child(std::size_t i) const {
  return i < children_.size() ? world_->resolve(children_[i]) : nullptr;
}

SceneObject* SceneObject::findChild(std::string_view name) const {
  for (std::size_t i = 0; i < children_.size(); ++i) {
    SceneObject* c = child(i);
    if (!c) continue;
    if (c->name_ == name) return c;
    if (SceneObject* d = c->findChild(name)) return d;
  }
  return nullptr;
}

bool SceneObject::isAncestorOf(const SceneObject& other) const {
  for (SceneObject* p = other.parent(); p; p = p->parent())
    if (p == this) return true;
  return false;
}

void SceneObject::removeChild(ObjectId c) {
  children_.erase(std::remove(children_.begin(), children_.end(), c), children_.end());
}

// --- activation --------------------------------------------------------------

void SceneObject::setActive(bool on) {
  if (activeSelf_ == on || destroying_) return;
  activeSelf_ = on;
  refreshActive();
}

void SceneObject::refreshActive() {
  SceneObject* p = parent();
  const bool want = activeSelf_ && !destroying_ && (!p || p->activeInHierarchy_);
  if (want == activeInHierarchy_) return;
  activeInHierarchy_ = want;
  if (want) {
    // Components attached during a callback are handled by attach() itself,
    // hence the index loops with the size read each time.
    for (std::size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
      Component& c = *components_[i];
      if (!c.awoken_) {
        c.awoken_ = true;
        c.awake();
      }
    }
    for (std::size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
      Component& c = *components_[i];
      if (c.enabled_) continue;
      world_->componentEnabled(c);
      c.onEnable();
    }
  } else {
    for (std::size_t i = 0; i < components_.size() && !activeInHierarchy_; ++i) {
      Component& c = *components_[i];
      if (!c.enabled_) continue;
      world_->componentDisabled(c);
      c.onDisable();
      // Routines started from onDisable don't survive the deactivation either.
      if (auto* b = dynamic_cast<Behaviour*>(&c)) b->stopAllRoutines();
    }
  }
  // A callback may have flipped us back; children follow whatever we are now.
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (SceneObject* c = child(i)) c->refreshActive();
}

Component& SceneObject::attach(std::unique_ptr<Component> c, const TypeInfo* type) {
  c->object_ = this;
  if (type) c->type_ = type;
  components_.push_back(std::move(c));
  Component& ref = *components_.back();
  if (activeInHierarchy_) {
    ref.awoken_ = true;
    ref.awake();
    if (activeInHierarchy_ && !ref.enabled_) {
      world_->componentEnabled(ref);
      ref.onEnable();
    }
  }
  return ref;
}

// --- hierarchy ---------------------------------------------------------------

void SceneObject::setParent(SceneObject* newParent, bool keepWorld) {
  if (newParent == this) return;
  if (newParent && isAncestorOf(*newParent)) return;  // would make a cycle
  if (newParent == parent()) return;

  const Vec3 worldPos = position();
  const Mat3 worldRot = worldRotation();
  const Vec3 worldEuler = euler();
  const Vec3 worldScale = lossyScale();

  if (SceneObject* old = parent()) {
    old->removeChild(id_);
    old->countTracked(-tracked_);
  }
  parent_ = newParent ? newParent->id() : ObjectId{};
  if (newParent) {
    newParent->children_.push_back(id_);
    newParent->countTracked(tracked_);
  }

  if (keepWorld) {
    if (!newParent) {
      localPosition_ = worldPos;
      localEuler_ = worldEuler;
      localScale_ = worldScale;
    } else {
      localPosition_ = newParent->localToWorld().inverse().apply(worldPos);
      const Mat3 parentRot = newParent->worldRotation();
      localEuler_ =
          parentRot.isIdentity() ? worldEuler : (parentRot.transposed() * worldRot).toEuler();
      const Vec3 ps = newParent->lossyScale();
      localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                     ps.z != 0 ? worldScale.z / ps.z : 0};
    }
  }
  if (keepWorld) keepEuler(worldEuler);
  // Even with keepWorld: the chain is new, and rounding may have moved it.
  moved();
  refreshActive();
}

void SceneObject::countTracked(int n) {
  if (n == 0) return;
  for (SceneObject* o = this; o; o = o->parent()) o->tracked_ += n;
}

void SceneObject::queueMove() {
  moveQueued_ = true;
  world_->objectMoved(*this);
}

// --- transform ---------------------------------------------------------------

const Mat3& SceneObject::localRotation() const {
  // Compared bit for bit: -0 and 0 give matrices that differ in the signs of
  // their zeros, and a NaN angle must still find its own entry.
  if (!rotationValid_ || std::memcmp(&rotationEuler_, &localEuler_, sizeof(Vec3)) != 0) {
    rotation_ = Mat3::fromEuler(localEuler_);
    rotationEuler_ = localEuler_;
    rotationValid_ = true;
  }
  return rotation_;
}

Mat3 SceneObject::worldRotation() const {
  Mat3 r = localRotation();
  for (SceneObject* p = parent(); p; p = p->parent()) r = p->localRotation() * r;
  return r;
}

Vec3 SceneObject::euler() const {
  // Exact read-back when no ancestor is rotated; decomposition otherwise.
  bool ancestorsRotated = false;
  for (SceneObject* p = parent(); p; p = p->parent())
    if (!(p->localEuler_ == Vec3{})) {
      ancestorsRotated = true;
      break;
    }
  if (!ancestorsRotated) return localEuler_;
  const Mat3 world = worldRotation();
  if (hasKeptEuler_) {
    // Tight enough that any turn the game makes (a hundredth of a degree moves
    // entries by ~2e-4) falls through to the decomposition, loose enough for
    // the same chain recomputed in another order.
    bool same = true;
    for (int i = 0; i < 3 && same; ++i)
      for (int j = 0; j < 3; ++j)
        if (std::fabs(world.m[i][j] - keptRotation_.m[i][j]) > 1e-6f) {
          same = false;
          break;
        }
    if (same) return keptEuler_;
  }
  return world.toEuler();
}

void SceneObject::keepEuler(Vec3 world) {
  keptEuler_ = world;
  keptRotation_ = worldRotation();
  hasKeptEuler_ = true;
}

void SceneObject::setEuler(Vec3 world) {
  SceneObject* p = parent();
  Vec3 local = world;
  if (p) {
    if (const Mat3 parentRot = p->worldRotation(); !parentRot.isIdentity())
      local = (parentRot.transposed() * Mat3::fromEuler(world)).toEuler();
  }
  write(localEuler_, local);
  keepEuler(world);  // after: it reads the new rotation
}

Vec3 SceneObject::lossyScale() const {
  Vec3 s = localScale_;
  for (SceneObject* p = parent(); p; p = p->parent()) {
    s.x *= p->localScale_.x;
    s.y *= p->localScale_.y;
    s.z *= p->localScale_.z;
  }
  return s;
}

Affine SceneObject::localToWorld() const {
  Affine local{localRotation() * Mat3::scale(localScale_), localPosition_};
  if (SceneObject* p = parent()) return p->localToWorld() * local;
  return local;
}

Vec3 SceneObject::position() const {
  if (SceneObject* p = parent()) return p->localToWorld().apply(localPosition_);
  return localPosition_;
}

void SceneObject::setPosition(Vec3 world) {
  if (SceneObject* p = parent())
    write(localPosition_, p->localToWorld().inverse().apply(world));
  else
    write(localPosition_, world);
}

void SceneObject::translate(Vec3 delta) {
  // Top-level and uniformly scaled, the own axes are the rotation's: the common
  // case, kept free of the normalisation's rounding.
  SceneObject* p = parent();
  const Vec3 ls = localScale_;
  if (!p && ls.x == ls.y && ls.y == ls.z && ls.x > 0) {
    write(localPosition_, localPosition_ + localRotation() * delta);
    return;
  }
  // Otherwise the axes are wherever the chain's scales take them, mirrored by
  // a negative scale, skewed by an uneven one; only the length of the step is
  // kept free of the scale.
  const Vec3 along = localToWorld().linear * delta;
  const float len = along.length();
  if (len == 0) {
    // A collapsed scale leaves no direction; the rotation still has one.
    setPosition(position() + worldRotation() * delta);
    return;
  }
  setPosition(position() + along * (delta.length() / len));
}

// --- ObjectRef ---------------------------------------------------------------

SceneObject* ObjectRef::get() const {
  World* w = World::current();
  return w ? w->resolve(id_) : nullptr;
}

}  // namespace fl
