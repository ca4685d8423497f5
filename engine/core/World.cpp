/*
 * Owns the scene objects in reusable slots and drives the life of their components. An ObjectId
 * pairs a slot with its generation, so an id kept after destruction resolves to null. Enabling a
 * component puts it in the update list and the start queue, which runStarts and runUpdates walk by
 * index; removal during a pass therefore empties entries and leaves the erasing to
 * compactUpdateList. Destruction is either immediate or queued until flushDestroys.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "engine/core/Behaviour.h"

namespace fl {

namespace {
World* g_current = nullptr;
}

World* World::current() {
  return g_current;
}

World& Component::world() const {
  return object_->world();
}

World::World() {
  g_current = this;
  slots_.reserve(1024);
  updateList_.reserve(1024);
  startQueue_.reserve(256);
  moved_.reserve(512);
  trace_.setClock(&time_);
}

World::~World() {
  // Objects go before the routines are cleared, because destroying a behaviour still calls
  // routines_.stopAll.
  destroyAllObjects();
  routines_.clear();
  // A world built later may have become the current one, and must stay so.
  if (g_current == this) g_current = nullptr;
}

// Starts from the roots alone; destroyImmediate takes each root's children with it.
void World::destroyAllObjects() {
  for (auto& s : slots_)
    if (s.object && !s.object->parent_) {
      SceneObject* o = s.object.get();
      destroyImmediate(*o);
    }
}

// One service per key: a repeated key replaces the pointer, and a new key throws once the table is
// full.
void World::putService(const void* key, void* s) {
  for (std::size_t i = 0; i < serviceCount_; ++i)
    if (services_[i].key == key) {
      services_[i].service = s;
      return;
    }
  if (serviceCount_ == services_.size())
    throw std::logic_error("World: more than kMaxServices service types");
  services_[serviceCount_++] = {key, s};
}

void World::dropMoved() {
  for (const ObjectId id : moved_)
    if (SceneObject* o = resolve(id)) o->moveQueued_ = false;
  moved_.clear();
}

// --- objects ---------------------------------------------------------------

SceneObject& World::createObject(std::string name, SceneObject* parent, int scene) {
  std::uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back({});
  }
  Slot& s = slots_[slot];
  // The index is one above the slot, and resolve() takes the one off again: slot 4 in generation 2
  // is {5, 2}.
  const ObjectId id{slot + 1, s.generation};
  // An explicit scene wins, then the parent's, then the active one; a negative number means not
  // given.
  const int sc = scene >= 0 ? scene : (parent ? parent->scene() : activeScene_);
  s.object = std::make_unique<SceneObject>(*this, id, std::move(name), sc);
  ++liveObjects_;
  SceneObject& o = *s.object;
  if (parent) {
    o.parent_ = parent->id();
    parent->children_.push_back(id);
  }
  o.refreshActive();
  return o;
}

// Since indices count from 1, one equal to slots_.size() is still valid. The generation check
// rejects an id whose slot was freed, even when another object now lives there.
SceneObject* World::resolve(ObjectId id) const {
  if (id.isNull() || id.index > slots_.size()) return nullptr;
  const Slot& s = slots_[id.index - 1];
  if (s.generation != id.generation || !s.object) return nullptr;
  return s.object.get();
}

// The object lives on until flushDestroys. Queuing it twice does no harm, as the second id no
// longer resolves by then.
void World::destroy(SceneObject& o) {
  if (o.destroying_) return;
  pendingDestroy_.push_back(o.id());
}

void World::destroyImmediate(SceneObject& o) {
  if (o.destroying_) return;
  // Children first so that every component sees a consistent parent.
  while (!o.children_.empty()) {
    SceneObject* c = resolve(o.children_.back());
    if (!c) {
      // No object is left to unlink itself, so the stale id is dropped here; otherwise the loop
      // would never end.
      o.children_.pop_back();
      continue;
    }
    destroyImmediate(*c);
  }
  // Deactivating comes first, so that onDisable runs before onDestroy.
  if (o.activeInHierarchy_) {
    o.activeSelf_ = false;
    o.refreshActive();
  }
  o.destroying_ = true;
  for (auto& c : o.components_) {
    c->onDestroy();
    // The world's lists hold raw pointers, which must be gone before the object frees its
    // components.
    forgetComponent(*c);
  }
  if (SceneObject* p = o.parent()) p->removeChild(o.id());
  Slot& s = slots_[o.id().index - 1];
  // Makes every id handed out for this object stale before the slot can be reused. A counter that
  // wraps to 0 moves on to 1.
  ++s.generation;
  if (s.generation == 0) s.generation = 1;
  freeSlots_.push_back(o.id().index - 1);
  --liveObjects_;
  s.object.reset();
}

void World::flushDestroys() {
  // Destruction may queue more (onDestroy handlers); drain until empty.
  while (!pendingDestroy_.empty()) {
    // Copied and popped before the call, since handlers may push to this vector. The last one
    // queued goes first.
    const ObjectId id = pendingDestroy_.back();
    pendingDestroy_.pop_back();
    if (SceneObject* o = resolve(id)) destroyImmediate(*o);
  }
}

// Sees active objects only, while findAny also finds inactive ones. Among equal names the lowest
// slot wins, which need not be the oldest object, as slots are reused.
SceneObject* World::find(std::string_view name) const {
  for (const auto& s : slots_)
    if (s.object && s.object->activeInHierarchy_ && s.object->name_ == name) return s.object.get();
  return nullptr;
}

SceneObject* World::findAny(std::string_view name) const {
  for (const auto& s : slots_)
    if (s.object && !s.object->destroying_ && s.object->name_ == name) return s.object.get();
  return nullptr;
}

SceneObject* World::findWithTag(std::string_view tag) const {
  for (const auto& s : slots_)
    if (s.object && s.object->activeInHierarchy_ && s.object->tag_ == tag) return s.object.get();
  return nullptr;
}

void World::findAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const {
  out.clear();
  for (const auto& s : slots_)
    if (s.object && s.object->activeInHierarchy_ && s.object->tag_ == tag)
      out.push_back(s.object.get());
}

std::vector<SceneObject*> World::findAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  findAllWithTag(tag, out);
  return out;
}

// True when at least one component ran the operation. Those without the operation, or whose
// argument kind can't take `arg`, are passed over: 2.5 reaches a float operation but not an int
// one.
bool World::callOperation(SceneObject& o, std::string_view op, const OpArg& arg) {
  bool called = false;
  // Index loop: an operation may attach components (rare) but never removes them.
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    const TypeInfo* t = c.type();
    if (!t) continue;
    const OpInfo* info = t->op(op);
    if (!info) continue;
    OpArg converted;
    if (!coerceArg(arg, info->arg, converted)) continue;
    info->call(c, converted);
    called = true;
  }
  return called;
}

// --- component lifecycle ---------------------------------------------------

void World::componentEnabled(Component& c) {
  c.enabled_ = true;
  // A component disabled and enabled again before compaction is still in the list; listed_ keeps
  // it from being added, and updated, twice.
  if (!c.listed_ && c.updates_) {
    c.listed_ = true;
    updateList_.push_back(&c);
  }
  if (!c.started_ && !c.queuedForStart_) {
    c.queuedForStart_ = true;
    startQueue_.push_back(&c);
  }
}

void World::componentDisabled(Component& c) {
  c.enabled_ = false;
  // The entry stays for now, and runUpdates skips it by enabled_.
  updateListDirty_ = true;
  if (auto* b = dynamic_cast<Behaviour*>(&c)) routines_.stopAll(*b);
}

void World::forgetComponent(Component& c) {
  // The passes may be walking these lists right now (a behaviour destroying
  // another object from its update): the slot is emptied, never erased, and
  // the compaction after the pass drops it.
  if (c.listed_) {
    std::replace(updateList_.begin(), updateList_.end(), &c, static_cast<Component*>(nullptr));
    updateListDirty_ = true;
    c.listed_ = false;
  }
  if (c.queuedForStart_) {
    std::replace(startQueue_.begin(), startQueue_.end(), &c, static_cast<Component*>(nullptr));
    c.queuedForStart_ = false;
  }
  if (auto* b = dynamic_cast<Behaviour*>(&c)) routines_.stopAll(*b);
}

void World::compactUpdateList() {
  // Erasing would shift entries under the running pass. The dirty flag stays set, so the call at
  // the end of runUpdates does the work.
  if (!updateListDirty_ || inUpdatePass_) return;
  updateList_.erase(std::remove_if(updateList_.begin(), updateList_.end(),
                                   [](Component* c) {
                                     if (!c) return true;
                                     if (c->enabled_ && c->updates_) return false;
                                     // Lets componentEnabled list the component again later.
                                     c->listed_ = false;
                                     return true;
                                   }),
                    updateList_.end());
  updateListDirty_ = false;
}

void World::runStarts() {
  // start() may activate objects whose components queue more starts; those
  // run in this same pass, still before their first update.
  for (std::size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i];
    if (!c) continue;
    // Cleared even if the component is disabled by now, so that enabling it later can queue it
    // again.
    c->queuedForStart_ = false;
    if (c->started_ || !c->enabled_) continue;
    // Set before the call, so that being enabled again inside start() doesn't queue a second one.
    c->started_ = true;
    c->start();
  }
  startQueue_.clear();
}

void World::runUpdates() {
  inUpdatePass_ = true;
  // The count is fixed up front: with 3 entries, a fourth added by an update waits for the next
  // pass.
  const std::size_t n = updateList_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = updateList_[i];
    if (c && c->enabled_ && c->started_) {
      c->update();
      if (!c->updates_) updateListDirty_ = true;
    }
  }
  inUpdatePass_ = false;
  compactUpdateList();
}

// During a hold the scale is only remembered: setting 0.5 leaves time at 0 until the last owner
// releases it.
void World::setTimeScale(float s) {
  scale_ = s < 0 ? 0 : s;
  time_.timeScale = timeHolds_.empty() ? scale_ : 0;
}

// An owner counts once however often it holds, so one release is enough; time resumes when no
// owner is left.
void World::holdTime(const void* owner) {
  if (std::find(timeHolds_.begin(), timeHolds_.end(), owner) == timeHolds_.end())
    timeHolds_.push_back(owner);
  time_.timeScale = 0;
}

void World::releaseTime(const void* owner) {
  timeHolds_.erase(std::remove(timeHolds_.begin(), timeHolds_.end(), owner), timeHolds_.end());
  time_.timeScale = timeHolds_.empty() ? scale_ : 0;
}

void World::log(std::string_view message) {
  if (!verbose_) return;
  // A string_view need not end in a zero byte, so the length is passed along.
  if (logToStderr_)
    std::fprintf(stderr, "[frame %llu] %.*s\n", static_cast<unsigned long long>(time_.frameCount),
                 static_cast<int>(message.size()), message.data());
  if (trace_.on()) trace_.write("log", {{"message", message}});
}

}  // namespace fl
