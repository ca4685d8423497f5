#include "game/course/GiftFlight.h"

#include "engine/core/TypeBuilder.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/course/GiftBox.h"
#include "game/course/ObjectPooler.h"
#include "game/shared/GiftCounter.h"

namespace fl::game {

namespace {
// The copy ends four times as big as it set off (depth kept).
constexpr float kGrowth = 4;
// How close below the counter a copy counts as arrived.
constexpr float kArrivalMargin = 0.1f;
}  // namespace

float flightStep(float t, float dt, float moveTime) {
  // A flight of no (or negative) duration would never reach its end by
  // adding steps; it is over at once.
  return moveTime > 0 ? t + dt / moveTime : 1;
}

void GiftFlight::reflect(TypeBuilder<GiftFlight>& t) {
  t.field("giftbox001", &GiftFlight::giftbox001)
      .required()
      .field("giftbox002", &GiftFlight::giftbox002)
      .required()
      .field("giftbox003", &GiftFlight::giftbox003)
      .required()
      .field("giftbox004", &GiftFlight::giftbox004)
      .required()
      .field("giftbox005", &GiftFlight::giftbox005)
      .required()
      .field("giftbox006", &GiftFlight::giftbox006)
      .required()
      .field("giftbox007", &GiftFlight::giftbox007)
      .required()
      .field("giftbox008", &GiftFlight::giftbox008)
      .required()
      .field("box", &GiftFlight::box)
      .field("moveTime", &GiftFlight::moveTime)
      .field("curve", &GiftFlight::curve)
      .field("curvesc", &GiftFlight::scaleCurve)
      .op("Sky", &GiftFlight::Sky)
      .routine("Fly", &GiftFlight::Fly);
}

void GiftFlight::onEnable() {
  const SpriteRef* pictures[8] = {&giftbox001, &giftbox002, &giftbox003, &giftbox004,
                                  &giftbox005, &giftbox006, &giftbox007, &giftbox008};
  if (box >= 1 && box <= 8) giftboxs = *pictures[box - 1];
  if (auto* img = object().getComponent<Image>()) img->sprite = giftboxs;
  if (auto* r = object().getComponent<SpriteRenderer>()) r->sprite = giftboxs;
}

void GiftFlight::Sky() {
  const GiftCounter* counter = world().service<GiftCounter>();
  target = counter ? counter->place : Vec3{};
  startRoutine("Fly");
}

Routine GiftFlight::Fly() {
  auto* rt = object().getComponent<RectTransform>();
  if (!rt) co_return;
  float t = 0;
  const Vec2 p0 = rt->anchoredPosition;
  const Vec3 s0 = object().localScale();
  const Vec3 s1{s0.x * kGrowth, s0.y * kGrowth, s0.z};
  const Vec2 end = target.xy();
  while (t < 1) {
    t = flightStep(t, engine().time().deltaTime, moveTime);
    const float k = curve.evaluate(t);
    rt->anchoredPosition = {p0.x + (end.x - p0.x) * k, p0.y + (end.y - p0.y) * k};
    const float ks = scaleCurve.evaluate(t);
    object().setLocalScale({s0.x + (s1.x - s0.x) * ks, s0.y + (s1.y - s0.y) * ks, s0.z});
    if (rt->anchoredPosition.y > end.y - kArrivalMargin) {
      Arrive();
      co_return;
    }
    co_await nextFrame();
  }
}

void GiftFlight::Arrive() {
  if (GiftCounter* counter = world().service<GiftCounter>()) counter->arrived += 1;
  traceGift(engine());
  SceneObject& self = object();
  SceneObject* canvas = self.parent();
  ObjectPooler* pool = world().service<ObjectPooler>();
  if (SceneObject* fx = pool ? pool->GetPooledObject("giftanifx") : nullptr) {
    // The mark is a world effect: it bursts at the world point behind the
    // copy and stays under the canvas until it has played.
    fx->setPosition(engine().ui().worldPositionOf(self));
    fx->setEuler(self.euler());
    fx->setParent(canvas, true);
    fx->setLocalScale({1, 1, 1});
    fx->setActive(true);
  }
  stopAllRoutines();
  self.setParent(nullptr, true);
  self.setActive(false);
}

}  // namespace fl::game
