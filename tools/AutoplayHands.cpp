#include "tools/AutoplayHands.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"

namespace fl::app {

namespace {

// A person reads a panel before pressing its button.
constexpr double kReadPanel = 0.6;
// A panel pops in from nothing (and may overshoot): its button can be aimed
// at once it is drawn at about its size.
constexpr float kDrawnAtSize = 0.9f;
// Looks kept beyond the slowest reaction, for the frame that straddles it.
constexpr float kKeepLooks = 0.1f;

const SceneObject* findButton(const SceneObject& o, const std::string& name) {
  for (std::size_t i = 0; i < o.children().size(); ++i) {
    const SceneObject* c = o.child(i);
    if (!c || !c->activeInHierarchy()) continue;
    if ((name.empty() ? c->getComponent<Button>() != nullptr : c->name() == name)) return c;
    if (const SceneObject* b = findButton(*c, name)) return b;
  }
  return nullptr;
}

// Where a skier riding at `vx` from `x` heading `h` is `dt` later, the edges
// at `band` turning it back.
void ride(float& x, int& h, float dt, float vx, float band) {
  x += float(h) * vx * dt;
  for (int i = 0; i < 4 && std::abs(x) > band; ++i) {
    x = (x > 0 ? 2 * band : -2 * band) - x;
    h = x > 0 ? -1 : 1;
  }
}

}  // namespace

bool handsFromName(const std::string& name, Hands& out) {
  if (name == "perfect") return out = Hands::Perfect, true;
  if (name == "human") return out = Hands::Human, true;
  return false;
}

AutoplayHands::AutoplayHands(Hands kind, std::uint64_t seed, HumanLimits limits)
    : kind_(kind), lim_(limits), rng_(seed * 0x9E3779B97F4A7C15ull + 23) {
  newDecision();
}

void AutoplayHands::forget() {
  looks_.clear();
  taps_.clear();
  lastTap_ = -1e9f;
  gap_ = 0;
  pending_ = false;
  held_ = false;
}

void AutoplayHands::newDecision() {
  auto uniform = [&](float a, float b) {
    return std::uniform_real_distribution<float>(a, b)(rng_);
  };
  reaction_ = uniform(lim_.reactionMin, lim_.reactionMax);
  scaleX_ = 1 + uniform(-lim_.misjudge, lim_.misjudge);
  scaleY_ = 1 + uniform(-lim_.misjudge, lim_.misjudge);
}

SeenView AutoplayHands::perceive(const SeenView& now) {
  if (kind_ == Hands::Perfect) return now;
  // A new attempt's clock may start lower than the last look's.
  if (!looks_.empty() && now.time < looks_.back().time) forget();
  looks_.push_back(now);
  while (looks_.size() > 1 && looks_[1].time <= now.time - lim_.reactionMax - kKeepLooks)
    looks_.pop_front();
  while (!taps_.empty() && taps_.front() < looks_.front().time) taps_.pop_front();
  const SeenView* old = nullptr;
  for (const SeenView& l : looks_)
    if (l.time <= now.time - reaction_ + 1e-4f) old = &l;
  if (!old) {
    // Nothing on the screen long enough to have been taken in yet.
    SeenView blank;
    blank.time = now.time;
    held_ = false;
    return blank;
  }
  SeenView v = carriedForward(*old, now.time);
  held_ = v.held;
  return v;
}

SeenView AutoplayHands::carriedForward(const SeenView& old, float now) const {
  SeenView v = old;
  v.time = now;
  const float lag = now - old.time;
  // Held, the skier stays where it was caught; riding, it goes the way the
  // taps since sent it.
  if (old.riding && !old.held) {
    float x = old.skier.x, t = old.time;
    int h = old.heading;
    for (float at : taps_) {
      if (at <= old.time || at > now) continue;
      ride(x, h, at - t, lim_.vx, lim_.band);
      h = -h;
      t = at;
    }
    ride(x, h, now - t, lim_.vx, lim_.band);
    v.skier = {x, old.skier.y - lim_.vy * lag};
    v.heading = h;
  }
  for (SeenThing& th : v.things) {
    th.box = th.box.moved(th.velocity * lag);
    // Distances from the skier, judged a few percent long or short.
    const Vec2 off{(th.box.cx() - v.skier.x) * (scaleX_ - 1),
                   (th.box.cy() - v.skier.y) * (scaleY_ - 1)};
    th.box = th.box.moved(off);
  }
  return v;
}

bool AutoplayHands::tap(bool wanted, float time) {
  if (kind_ == Hands::Perfect) return wanted;
  pending_ = pending_ || wanted;
  if (!pending_ || time - lastTap_ < gap_ - 1e-4f) return false;
  pending_ = false;
  lastTap_ = time;
  taps_.push_back(time);
  gap_ = held_ ? std::uniform_real_distribution<float>(lim_.mashGapMin, lim_.mashGapMax)(rng_)
               : lim_.tapGap;
  newDecision();
  return true;
}

double AutoplayHands::readTime() {
  if (kind_ == Hands::Perfect) return kReadPanel;
  const double r = reaction_;
  newDecision();
  return kReadPanel + r;
}

bool AutoplayHands::buttonInView(Engine& e, const std::string& panel, const std::string& button,
                                 Vec2& canvasPoint) {
  const SceneObject* p = e.findAny(panel);
  if (!p || !p->activeInHierarchy()) return false;
  const SceneObject* b = findButton(*p, button);
  if (!b) return false;
  Vec2 scale{1, 1};
  for (const SceneObject* o = b; o; o = o->parent())
    scale = {scale.x * std::abs(o->localScale().x), scale.y * std::abs(o->localScale().y)};
  if (scale.x < kDrawnAtSize || scale.y < kDrawnAtSize) return false;
  const UiRect r = e.ui().rectOf(*b);
  if (r.w <= 0 || r.h <= 0) return false;
  canvasPoint = {r.x + r.w / 2, r.y + r.h / 2};
  const Button* hit = e.ui().hitTest(canvasPoint);
  return hit && &hit->object() == b;
}

}  // namespace fl::app
