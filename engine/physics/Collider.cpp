/*
 * Keeps a collider in the trigger world while its own flag and its object's active state are both
 * on. A slot_ of 0 or more means it is registered, and triggerWorld_ is then set.
 */
#include "engine/physics/Collider.h"

#include "engine/core/World.h"
#include "engine/physics/TriggerWorld.h"

namespace fl {

Collider::~Collider() {
  if (triggerWorld_ && slot_ >= 0) triggerWorld_->remove(*this);
}

void Collider::setOffset(Vec2 o) {
  offset_ = {o.x, o.y, 0};
  shapeChanged();
}

void Collider::shapeChanged() {
  dirty_ = true;
  if (slot_ >= 0) triggerWorld_->colliderChanged(*this);
}

void Collider::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  refreshMembership();
}

void Collider::setLayer(std::string name) {
  if (layer_ == name) return;
  layer_ = std::move(name);
  if (slot_ >= 0) {
    // A new layer may interact with other colliders: start afresh.
    triggerWorld_->remove(*this);
    // remove() left slot_ at -1, so this adds the collider again under a new serial, and a contact
    // it was already in can begin anew.
    refreshMembership();
  }
}

void Collider::onEnable() {
  objectActive_ = true;
  refreshMembership();
}

void Collider::onDisable() {
  objectActive_ = false;
  refreshMembership();
}

void Collider::refreshMembership() {
  const bool want = enabled_ && objectActive_;
  if (want == (slot_ >= 0)) return;
  if (want) {
    triggerWorld_ = world().service<TriggerWorld>();
    if (triggerWorld_) triggerWorld_->add(*this);
  } else {
    triggerWorld_->remove(*this);
  }
}

}  // namespace fl
