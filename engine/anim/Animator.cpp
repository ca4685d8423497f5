#include "engine/anim/Animator.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/core/World.h"

namespace fl {

namespace {
// Enough for any real chain of zero-length states or very short loops in one
// frame; beyond it the animator resumes next frame instead of spinning.
constexpr int kMaxPassesPerStep = 1000;

SceneObject* resolvePath(SceneObject& root, std::string_view path) {
  SceneObject* at = &root;
  while (!path.empty() && at) {
    const auto slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    SceneObject* found = nullptr;
    for (std::size_t i = 0; i < at->children().size() && !found; ++i)
      if (SceneObject* c = at->child(i); c && c->name() == name) found = c;
    at = found;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return at;
}
}  // namespace

void Animator::reflect(TypeBuilder<Animator>& t) {
  t.field("controller", &Animator::controller_)
      .field("enabled", &Animator::on_)
      .field("unscaledTime", &Animator::unscaledTime_)
      .op("Play", &Animator::playOp)
      .op("Stop", &Animator::stop)
      .op("Rebind", &Animator::rebind)
      .op("SetEnabled", &Animator::setEnabled);
}

const std::string& Animator::currentState() const {
  static const std::string none;
  const AnimatorController* c = controller();
  if (!c) return none;
  return c->states[state_ >= 0 ? state_ : c->defaultState].name;
}

void Animator::enterState(int state) {
  state_ = state;
  time_ = 0;
  cursor_ = 0;
  finished_ = false;
  playing_ = true;
  ++generation_;
}

void Animator::play(std::string_view state) {
  const AnimatorController* c = controller();
  const int s = c ? c->findState(state) : -1;
  if (s < 0) {
    if (object().activeInHierarchy())
      world().log("animator on '" + object().name() + "': no state '" + std::string(state) + "'");
    return;
  }
  enterState(s);
}

void Animator::stop() {
  playing_ = false;
  ++generation_;
}

void Animator::setEnabled(bool on) {
  if (on == on_) return;
  on_ = on;
  ++generation_;
  const AnimatorController* c = controller();
  if (!c) return;
  if (on)
    enterState(c->defaultState);
  else if (c->writeDefaults)
    restoreRecorded(nullptr);
}

void Animator::setController(std::shared_ptr<const AnimatorController> c) {
  controller_.name = c ? c->name : std::string();
  controller_.controller = std::move(c);
  controller_.eventTargets.clear();
  captured_ = false;
  bindings_.clear();
  ++generation_;
  state_ = -1;
  if (woke_ && controller()) {
    bind(true);
    if (object().activeInHierarchy()) enterState(controller()->defaultState);
  }
}

void Animator::bind(bool capture) {
  const AnimatorController* c = controller();
  if (!c) return;
  bindings_.resize(c->channels.size());
  for (std::size_t i = 0; i < c->channels.size(); ++i) {
    const AnimChannel& ch = c->channels[i];
    Binding& b = bindings_[i];
    SceneObject* target = resolvePath(object(), ch.path);
    b.target = target ? target->id() : ObjectId{};
    b.property = findAnimProperty(ch.property);
    if (capture && !b.captured && target && b.property && b.property->read) {
      AnimValue v;
      if (b.property->read(*target, v)) {
        b.captured = true;
        b.initialText = std::string(v.text);
        b.initial = v;
        b.initial.text = {};
      }
    }
  }
  if (capture) captured_ = true;
}

void Animator::awake() {
  woke_ = true;
  bind(true);
}

void Animator::onEnable() {
  const AnimatorController* c = controller();
  // A controller written into the field after waking (code that builds an
  // object while its parent is active) still gets bound, once.
  if (c && bindings_.size() != c->channels.size()) bind(!captured_);
  if (c) enterState(c->defaultState);
  if (auto* s = world().service<AnimationSystem>()) s->add(*this);
}

void Animator::onDisable() {
  if (auto* s = world().service<AnimationSystem>()) s->remove(*this);
  // Activation starts the default state over, so the state playing now is
  // abandoned here, not later.
  const AnimatorController* c = controller();
  if (c && c->writeDefaults && on_) restoreRecorded(nullptr);
}

void Animator::onDestroy() {
  if (auto* s = world().service<AnimationSystem>()) s->remove(*this);
}

void Animator::rebind() {
  const AnimatorController* c = controller();
  if (!c) return;
  bind(!captured_);
  ++generation_;
  if (!restoreRecorded(nullptr)) return;
  enterState(c->defaultState);
}

bool Animator::restoreRecorded(const AnimClip* posed) {
  const std::uint32_t gen = generation_;
  for (std::size_t i = 0; i < bindings_.size(); ++i) {
    if (posed && i < posed->animates.size() && posed->animates[i]) continue;
    const Binding& b = bindings_[i];
    if (!b.captured || !b.property || !b.property->apply) continue;
    SceneObject* o = world().resolve(b.target);
    if (!o) continue;
    AnimValue v = b.initial;
    v.text = b.initialText;
    b.property->apply(*o, v);
    // Restoring an active flag runs callbacks that may play or rebind again.
    if (gen != generation_) return false;
  }
  return true;
}

bool Animator::live(std::uint32_t generation) const {
  return generation == generation_ && on_ && playing_ && object().activeInHierarchy();
}

bool Animator::fireEventsUpTo(float t, std::uint32_t generation) {
  const AnimatorController& c = *controller();
  const int clip = c.states[state_].clip;
  const auto& events = c.clips[clip].events;
  while (cursor_ < events.size() && events[cursor_].time <= t) {
    const std::size_t index = cursor_++;
    const AnimEvent& e = events[index];
    // A target that is gone (or was never resolved) hears nothing, as a
    // button's would.
    SceneObject* receiver = e.target.empty() ? &object() : controller_.eventTarget(clip, index);
    if (receiver) world().callOperation(*receiver, e.op, e.arg);
    if (!live(generation)) return false;
  }
  return true;
}

void Animator::advance(float dt) {
  const AnimatorController* c = controller();
  if (!c || !on_ || !playing_ || state_ < 0) return;
  const std::uint32_t gen = generation_;
  float remaining = dt * c->states[state_].speed;  // in seconds of the current clip

  bool ok = true;
  for (int pass = 0; ok && pass < kMaxPassesPerStep; ++pass) {
    const AnimState& st = c->states[state_];
    const float length = c->clips[st.clip].length;
    if (finished_) break;
    const float target = time_ + remaining;
    if (target < length) {
      ok = fireEventsUpTo(target, gen);
      if (ok) time_ = target;
      break;
    }
    // The pass ends in this step: its last events, including any at the
    // exact end, fire before the wrap or the move.
    ok = fireEventsUpTo(length, gen);
    if (!ok) break;
    remaining = target - length;
    if (st.end == AnimEnd::Hold || (st.end == AnimEnd::Loop && length <= 0)) {
      time_ = length;
      finished_ = true;
      break;
    }
    if (st.end == AnimEnd::Loop) {
      time_ = 0;
      cursor_ = 0;
      continue;  // the new pass gets the leftover, its time-0 events included
    }
    // Next: the finished state's end pose stays on whatever the next state
    // doesn't animate (a grow that ends back at scale 1 and tag "ch"), so it
    // is written before the move.
    time_ = length;
    applyPose();
    if (gen != generation_) {
      ok = false;
      break;
    }
    // The leftover is real time, re-scaled by the next state's speed.
    const float realLeft = st.speed > 0 ? remaining / st.speed : 0.0f;
    state_ = st.next;
    time_ = 0;
    cursor_ = 0;
    remaining = realLeft * c->states[state_].speed;
  }
  // A handler that played another state leaves its start to be posed now;
  // one that stopped, disabled or deactivated leaves the pose alone.
  if (ok || (on_ && playing_ && object().activeInHierarchy() && controller() == c)) applyPose();
}

void Animator::applyPose() {
  const AnimatorController* c = controller();
  if (!c || state_ < 0 || bindings_.size() != c->channels.size()) return;
  const std::uint32_t gen = generation_;
  const AnimClip& clip = c->clips[c->states[state_].clip];
  AnimValue v;
  for (const AnimTrack& t : clip.tracks) {
    const Binding& b = bindings_[t.channel];
    if (!b.property || !b.property->apply) continue;
    SceneObject* o = world().resolve(b.target);
    if (!o) continue;
    t.sample(time_, v);
    b.property->apply(*o, v);
    if (gen != generation_) return;
  }
  if (c->writeDefaults) restoreRecorded(&clip);
}

}  // namespace fl
