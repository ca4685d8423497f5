/*
 * Owns the scene objects and the subsystems and advances them by one frame per step. Objects live
 * in reusable slots addressed by index and generation, so an id kept after its object is gone
 * resolves to null. Components wait in one list for their start and in another for updates; both
 * are walked by index because handlers may add or empty entries meanwhile. Within a frame, input
 * comes before updates, then routines, animation and physics, and queued destroys come near the
 * end.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cstdio>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentDB.h"
#include "engine/core/Behaviour.h"
#include "engine/input/Input.h"
#include "engine/physics/TriggerWorld.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/Settings.h"
#include "engine/ui/UiSystem.h"

namespace fl {

namespace {
Engine* g_current = nullptr;
}

Engine* Engine::current() {
  return g_current;
}

Engine& Component::engine() const {
  return object_->engine();
}

Engine::Engine() {
  // Set before the subsystems are built, so their constructors can already reach the engine
  // through current().
  g_current = this;
  slots_.reserve(1024);
  updateList_.reserve(1024);
  startQueue_.reserve(256);
  trace_.setClock(&time_);
  physics_ = std::make_unique<TriggerWorld>(*this);
  animation_ = std::make_unique<AnimationSystem>(*this);
  scenes_ = std::make_unique<SceneManager>(*this);
  settings_ = std::make_unique<Settings>(*this);
  input_ = std::make_unique<Input>(*this);
  ui_ = std::make_unique<UiSystem>(*this);
  audio_ = std::make_unique<AudioSystem>(*this);
}

Engine::~Engine() {
  // Objects go first: their components unregister from the subsystems.
  for (auto& s : slots_)
    if (s.object && !s.object->parent_) {
      SceneObject* o = s.object.get();
      destroyImmediate(*o);
    }
  routines_.clear();
  audio_.reset();
  ui_.reset();
  input_.reset();
  scenes_.reset();
  animation_.reset();
  physics_.reset();
  settings_.reset();
  // A later engine may have taken the place; it must not be cleared then.
  if (g_current == this) g_current = nullptr;
}

// --- objects ---------------------------------------------------------------

SceneObject& Engine::createObject(std::string name, SceneObject* parent, int scene) {
  std::uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back({});
  }
  Slot& s = slots_[slot];
  // The id holds the slot plus one, and resolve() takes it off again: slot 0 is index 1.
  const ObjectId id{slot + 1, s.generation};
  // A negative scene means the parent's scene or, for a root, the active one.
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

SceneObject* Engine::resolve(ObjectId id) const {
  if (id.isNull() || id.index > slots_.size()) return nullptr;
  const Slot& s = slots_[id.index - 1];
  if (s.generation != id.generation || !s.object) return nullptr;
  return s.object.get();
}

void Engine::destroy(SceneObject& o) {
  if (o.destroying_) return;
  // The object stays alive and resolvable until flushDestroys(). Queuing it twice does no harm,
  // since the second id no longer resolves.
  pendingDestroy_.push_back(o.id());
}

void Engine::destroyImmediate(SceneObject& o) {
  if (o.destroying_) return;
  // Children first so that every component sees a consistent parent.
  while (!o.children_.empty()) {
    // Destroying a child takes it out of children_ through removeChild, which is what shortens
    // this loop; an id that no longer resolves is dropped here.
    SceneObject* c = resolve(o.children_.back());
    if (!c) {
      o.children_.pop_back();
      continue;
    }
    destroyImmediate(*c);
  }
  if (o.activeInHierarchy_) {
    // Switched off before destroying_ is set and before any onDestroy runs.
    o.activeSelf_ = false;
    o.refreshActive();
  }
  // From here on both destroy calls return at once for this object, so an onDestroy handler can't
  // start a second teardown.
  o.destroying_ = true;
  for (auto& c : o.components_) {
    c->onDestroy();
    forgetComponent(*c);
  }
  if (SceneObject* p = o.parent()) p->removeChild(o.id());
  Slot& s = slots_[o.id().index - 1];
  // Old ids stop matching: after generation 3 the slot is at 4. A wrap to 0 is moved on to 1.
  ++s.generation;
  if (s.generation == 0) s.generation = 1;
  freeSlots_.push_back(o.id().index - 1);
  --liveObjects_;
  // This frees the object that o refers to, so it must come last.
  s.object.reset();
}

void Engine::flushDestroys() {
  // Destruction may queue more (onDestroy handlers); drain until empty.
  while (!pendingDestroy_.empty()) {
    const ObjectId id = pendingDestroy_.back();
    pendingDestroy_.pop_back();
    if (SceneObject* o = resolve(id)) destroyImmediate(*o);
  }
}

SceneObject* Engine::find(std::string_view name) const {
  // The first match in slot order wins. Slots are reused, so that need not be the oldest object.
  for (const auto& s : slots_)
    if (s.object && s.object->activeInHierarchy_ && s.object->name_ == name) return s.object.get();
  return nullptr;
}

SceneObject* Engine::findAny(std::string_view name) const {
  for (const auto& s : slots_)
    if (s.object && !s.object->destroying_ && s.object->name_ == name) return s.object.get();
  return nullptr;
}

SceneObject* Engine::findWithTag(std::string_view tag) const {
  for (const auto& s : slots_)
    if (s.object && s.object->activeInHierarchy_ && s.object->tag_ == tag) return s.object.get();
  return nullptr;
}

void Engine::findAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const {
  out.clear();
  for (const auto& s : slots_)
    if (s.object && s.object->activeInHierarchy_ && s.object->tag_ == tag)
      out.push_back(s.object.get());
}

std::vector<SceneObject*> Engine::findAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  findAllWithTag(tag, out);
  return out;
}

SceneObject* Engine::instantiate(const ObjectDesc& templ) {
  if (!content_) return nullptr;
  return content_->instantiate(*this, templ, nullptr, activeScene_);
}

bool Engine::callOperation(SceneObject& o, std::string_view op, const OpArg& arg) {
  bool called = false;
  // Index loop: an operation may attach components (rare) but never removes them.
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    const TypeInfo* t = c.type();
    if (!t) continue;
    const OpInfo* info = t->op(op);
    if (!info) continue;
    OpArg converted;
    // A component whose operation can't take the argument is passed over and the others are still
    // tried; the result is true if at least one ran.
    if (!coerceArg(arg, info->arg, converted)) continue;
    info->call(c, converted);
    called = true;
  }
  return called;
}

// --- component lifecycle ---------------------------------------------------

void Engine::componentEnabled(Component& c) {
  c.enabled_ = true;
  // listed_ stays true while a disabled component awaits compaction, so enabling it again before
  // then doesn't list it twice.
  if (!c.listed_ && c.updates_) {
    c.listed_ = true;
    updateList_.push_back(&c);
  }
  if (!c.started_ && !c.queuedForStart_) {
    c.queuedForStart_ = true;
    startQueue_.push_back(&c);
  }
}

void Engine::componentDisabled(Component& c) {
  c.enabled_ = false;
  // The entry stays in the list for now; runUpdates() skips it by its enabled_ flag.
  updateListDirty_ = true;
  if (auto* b = dynamic_cast<Behaviour*>(&c)) routines_.stopAll(*b);
}

void Engine::forgetComponent(Component& c) {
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

void Engine::compactUpdateList() {
  // Erasing during the pass would shift entries under its index, so the work waits until
  // runUpdates() has finished.
  if (!updateListDirty_ || inUpdatePass_) return;
  updateList_.erase(std::remove_if(updateList_.begin(), updateList_.end(),
                                   [](Component* c) {
                                     if (!c) return true;
                                     if (c->enabled_ && c->updates_) return false;
                                     // Cleared so that componentEnabled() can list the component
                                     // again.
                                     c->listed_ = false;
                                     return true;
                                   }),
                    updateList_.end());
  updateListDirty_ = false;
}

void Engine::runStarts() {
  // start() may activate objects whose components queue more starts; those
  // run in this same pass, still before their first update.
  for (std::size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i];
    if (!c) continue;
    c->queuedForStart_ = false;
    // One disabled before its turn keeps started_ false, so the next enabling queues it again.
    if (c->started_ || !c->enabled_) continue;
    // Set before the call, so that a component enabled again from its own start() isn't queued a
    // second time.
    c->started_ = true;
    c->start();
  }
  startQueue_.clear();
}

void Engine::runUpdates() {
  inUpdatePass_ = true;
  // The count is fixed here: components listed during the pass get their first update in the next
  // frame.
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

// --- frame -------------------------------------------------------------------

void Engine::step(float realDt) {
  if (!(realDt >= 0)) realDt = 0;  // also catches NaN
  const float capped = std::min(realDt, Time::kMaxFrame);
  time_.frameCount += 1;
  time_.unscaledDeltaTime = capped;
  // Only the scaled clock follows timeScale: a frame of 0.02 at scale 0.5 adds 0.01 to time and
  // 0.02 to unscaledTime.
  time_.deltaTime = capped * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += capped;
  routines_.setClock(time_.time, time_.frameCount);

  if (frameStartHook_) frameStartHook_();
  input_->deliver();
  runStarts();
  runUpdates();
  routines_.resumeDue(time_.time, time_.frameCount);
  // Objects switched on by updates or routines (a pooled spawn) start before
  // an animation event or a contact can reach them.
  runStarts();
  animation_->step(time_.deltaTime);
  runStarts();
  physics_->step();
  routines_.resumeEndOfFrame(time_.frameCount);
  // Scene changes come before the flush, so objects they queue for destruction go in this same
  // frame.
  scenes_->applyPending();
  flushDestroys();
  compactUpdateList();
  if (frameHook_) frameHook_();
}

void Engine::setTimeScale(float s) {
  scale_ = s < 0 ? 0 : s;
  // While time is held the new scale is only remembered; it takes effect when the last hold is
  // released.
  time_.timeScale = timeHolds_.empty() ? scale_ : 0;
}

void Engine::holdTime(const void* owner) {
  // An owner is listed once, so one release undoes repeated holds. With two owners, time stays at
  // 0 until both have let go.
  if (std::find(timeHolds_.begin(), timeHolds_.end(), owner) == timeHolds_.end())
    timeHolds_.push_back(owner);
  time_.timeScale = 0;
}

void Engine::releaseTime(const void* owner) {
  timeHolds_.erase(std::remove(timeHolds_.begin(), timeHolds_.end(), owner), timeHolds_.end());
  time_.timeScale = timeHolds_.empty() ? scale_ : 0;
}

void Engine::log(std::string_view message) {
  if (!verbose_) return;
  // verbose_ gates both outputs, but the trace is written whether or not stderr is on.
  if (logToStderr_)
    std::fprintf(stderr, "[frame %llu] %.*s\n", static_cast<unsigned long long>(time_.frameCount),
                 static_cast<int>(message.size()), message.data());
  if (trace_.on()) trace_.write("log", {{"message", message}});
}

}  // namespace fl
