#include "engine/runtime/Engine.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentDB.h"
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

// Declared by the core for the game's code, which sees this header; the
// world of an object is always an engine once the runtime runs it.
Engine& Component::engine() const {
  return static_cast<Engine&>(world());
}

Engine& SceneObject::engine() const {
  return static_cast<Engine&>(world());
}

Engine::Engine() {
  g_current = this;
  physics_ = std::make_unique<TriggerWorld>(*this);
  animation_ = std::make_unique<AnimationSystem>(*this);
  scenes_ = std::make_unique<SceneManager>(*this);
  settings_ = std::make_unique<Settings>(*this);
  ui_ = std::make_unique<UiSystem>(*this);
  input_ = std::make_unique<Input>(*this, *ui_);
  audio_ = std::make_unique<AudioSystem>(*this);
  setService(physics_.get());
  setService(animation_.get());
  setService(scenes_.get());
  setService(settings_.get());
  setService(ui_.get());
  setService(input_.get());
  setService(audio_.get());
}

Engine::~Engine() {
  // Objects go first: their components unregister from the subsystems.
  destroyAllObjects();
  routines().clear();
  setService<AudioSystem>(nullptr);
  setService<Input>(nullptr);
  setService<UiSystem>(nullptr);
  setService<SceneManager>(nullptr);
  setService<AnimationSystem>(nullptr);
  setService<TriggerWorld>(nullptr);
  setService<Settings>(nullptr);
  audio_.reset();
  input_.reset();
  ui_.reset();
  scenes_.reset();
  animation_.reset();
  physics_.reset();
  settings_.reset();
  if (g_current == this) g_current = nullptr;
}

const ContentDB* Engine::content() const {
  return scenes_->content();
}

void Engine::setContent(const ContentDB* c) {
  scenes_->setContent(c);
}

SceneObject* Engine::instantiate(const ObjectDesc& templ) {
  const ContentDB* db = content();
  if (!db) return nullptr;
  return db->instantiate(*this, templ, nullptr, activeScene());
}

int Engine::subFrames(float scaledDt, float longest) {
  // A hair of slack, so that a 60 Hz frame measured a little long (59.94 Hz
  // displays, float rounding) stays one frame.
  constexpr float kSlack = 0.01f;
  if (!(longest > 0) || !(scaledDt > longest * (1 + kSlack))) return 1;
  return static_cast<int>(std::ceil(scaledDt / longest - kSlack));
}

void Engine::step(float realDt) {
  if (!(realDt >= 0)) realDt = 0;  // also catches NaN
  const float capped = std::min(realDt, Time::kMaxFrame);
  // A long frame stepped at once would move things further than their own
  // size between two contact checks (a stalled skier passes through a
  // tree); it runs as equal frames no longer than a 60 Hz one instead.
  const int n = subFrames(capped * time().timeScale, longestFrame_);
  const float each = n == 1 ? capped : capped / static_cast<float>(n);
  for (int i = 0; i < n; ++i) runFrame(each);
  if (frameHook_) frameHook_();
}

void Engine::runFrame(float dt) {
  Time& time = this->time();
  RoutineScheduler& routines = this->routines();
  time.frameCount += 1;
  time.unscaledDeltaTime = dt;
  time.deltaTime = dt * time.timeScale;
  time.time += time.deltaTime;
  time.unscaledTime += dt;
  routines.setClock(time.time, time.frameCount);

  if (frameStartHook_) frameStartHook_();
  input_->deliver();
  runStarts();
  runUpdates();
  routines.resumeDue(time.time, time.frameCount);
  // Objects switched on by updates or routines (a pooled spawn) start before
  // an animation event or a contact can reach them.
  runStarts();
  animation_->step(time.deltaTime);
  runStarts();
  physics_->step();
  routines.resumeEndOfFrame(time.frameCount);
  scenes_->applyPending();
  flushDestroys();
  compactUpdateList();
}

}  // namespace fl
