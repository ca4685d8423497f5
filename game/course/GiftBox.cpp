/*
 * Dresses a gift box anew on each activation and turns the skier's touch into a counted gift. The
 * picture number drawn in SetSprite stays in `box`, and PickUp hands it to the flying copy so both
 * show the same picture. The run's count rises here at once, while the counter's arrivals rise
 * only when GiftFlight lands, so the two numbers in the trace can differ while copies are in the
 * air.
 */
#include "game/course/GiftBox.h"

#include <nlohmann/json.hpp>

#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/UiSystem.h"
#include "game/course/GiftFlight.h"
#include "game/course/ObjectPooler.h"
#include "game/course/VariantDraw.h"
#include "game/shared/GiftCounter.h"
#include "game/shared/RunContext.h"
#include "game/ui/SoundEffects.h"

namespace fl::game {

// GiftFlight calls this too, on arrival. A missing service is reported as 0, so the event keeps
// both fields.
void traceGift(Engine& e) {
  const auto* run = e.service<RunContext>();
  const GiftCounter* counter = e.service<GiftCounter>();
  e.trace().emit("gift", [run, counter](nlohmann::json& j) {
    j["gift"] = run ? run->gifts : 0;
    j["giftc"] = counter ? counter->arrived : 0;
  });
}

void GiftBox::reflect(TypeBuilder<GiftBox>& t) {
  t.field("giftbox001", &GiftBox::giftbox001)
      .required()
      .field("giftbox002", &GiftBox::giftbox002)
      .required()
      .field("giftbox003", &GiftBox::giftbox003)
      .required()
      .field("giftbox004", &GiftBox::giftbox004)
      .required()
      .field("giftbox005", &GiftBox::giftbox005)
      .required()
      .field("giftbox006", &GiftBox::giftbox006)
      .required()
      .field("giftbox007", &GiftBox::giftbox007)
      .required()
      .field("giftbox008", &GiftBox::giftbox008)
      .required();
}

void GiftBox::onEnable() {
  SetSprite();
  if (auto* r = object().getComponent<SpriteRenderer>()) r->sprite = giftboxs;
  Random& rnd = engine().random();
  const float x = rnd.range(2.0f, 3.5f);
  const float y = rnd.range(1.5f, 3.0f);
  object().setLocalScale({x, y, 1});
}

void GiftBox::SetSprite() {
  const SpriteRef* pictures[8] = {&giftbox001, &giftbox002, &giftbox003, &giftbox004,
                                  &giftbox005, &giftbox006, &giftbox007, &giftbox008};
  // The draw is 1-based and the array 0-based: a draw of 8 reads pictures[7], giftbox008.
  giftboxs = *pictures[drawVariant(engine().random(), 8, box, box2) - 1];
}

void GiftBox::onTriggerEnter(Collider& other) {
  const SceneObject& o = other.object();
  if (o.compareTag("ch") || o.compareTag("chsmall") || o.compareTag("chbig"))
    PickUp();
  else if (o.compareTag("endlineset"))
    object().setActive(false);
}

void GiftBox::PickUp() {
  if (SoundEffects* se = world().service<SoundEffects>()) se->PlayGiftBoxSE();
  SceneObject& self = object();
  ObjectPooler* pool = world().service<ObjectPooler>();
  if (SceneObject* fx = pool ? pool->GetPooledObject("giftFx") : nullptr) {
    fx->setPosition(self.position());
    fx->setEuler(self.euler());
    fx->setActive(true);
  }
  ui = engine().find("Canvas");
  SceneObject* copy = pool ? pool->GetPooledObject("giftani") : nullptr;
  if (copy && ui) {
    copy->setPosition(self.position());
    copy->setEuler(self.euler());
    copy->setLocalScale(self.localScale());
    // The canvas keeps the copy where it showed on screen; a copy that can't
    // go there stays in the pool.
    if (engine().ui().attachToCanvas(*copy, *ui)) {
      auto* flight = copy->getComponent<GiftFlight>();
      // Must come before activation, because the copy's onEnable picks its picture from `box`.
      if (flight) flight->box = box;
      copy->setActive(true);
      // Comes last: with a moveTime of 0 the flight can arrive within this call and switch the
      // copy off, and a later setActive(true) would bring it back.
      if (flight) flight->Sky();
    }
  }
  if (auto* run = world().service<RunContext>()) run->gifts += 1;
  traceGift(engine());
  self.setActive(false);
}

}  // namespace fl::game
