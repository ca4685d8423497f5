/*
 * Takes a gift box from its random look at activation to its pickup. Touching a character leads to
 * PickUp, which starts the sound and effect, sends a pooled copy flying to the counter, counts the
 * gift and switches the box off. The number in box ties the two objects together, since giftani
 * picks its picture by it.
 */
#include "game/course/giftbox.h"

#include <nlohmann/json.hpp>

#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/UiSystem.h"
#include "game/course/ObjectPooler.h"
#include "game/course/VariantDraw.h"
#include "game/course/giftani.h"
#include "game/run/GameManager.h"
#include "game/ui/SEmanager.h"
#include "game/ui/score.h"

namespace fl::game {

// Called at pickup and again when the copy arrives. With both counters at 4, a pickup traces 5 and
// 4, and the arrival then traces 5 and 5.
void traceGift(Engine& e) {
  e.trace().emit("gift", [](nlohmann::json& j) {
    j["gift"] = GameManager::gift;
    j["giftc"] = score::giftc;
  });
}

void giftbox::reflect(TypeBuilder<giftbox>& t) {
  t.field("giftbox001", &giftbox::giftbox001)
      .required()
      .field("giftbox002", &giftbox::giftbox002)
      .required()
      .field("giftbox003", &giftbox::giftbox003)
      .required()
      .field("giftbox004", &giftbox::giftbox004)
      .required()
      .field("giftbox005", &giftbox::giftbox005)
      .required()
      .field("giftbox006", &giftbox::giftbox006)
      .required()
      .field("giftbox007", &giftbox::giftbox007)
      .required()
      .field("giftbox008", &giftbox::giftbox008)
      .required();
}

void giftbox::onEnable() {
  SetSprite();
  if (auto* r = object().getComponent<SpriteRenderer>()) r->sprite = giftboxs;
  Random& rnd = engine().random();
  const float x = rnd.range(2.0f, 3.5f);
  const float y = rnd.range(1.5f, 3.0f);
  object().setLocalScale({x, y, 1});
}

void giftbox::SetSprite() {
  const SpriteRef* pictures[8] = {&giftbox001, &giftbox002, &giftbox003, &giftbox004,
                                  &giftbox005, &giftbox006, &giftbox007, &giftbox008};
  // Draws 1 to 8, hence the - 1; box keeps the number for the copy made in PickUp.
  giftboxs = *pictures[drawVariant(engine().random(), 8, box, box2) - 1];
}

void giftbox::onTriggerEnter(Collider& other) {
  const SceneObject& o = other.object();
  if (o.compareTag("ch") || o.compareTag("chsmall") || o.compareTag("chbig"))
    PickUp();
  else if (o.compareTag("endlineset"))
    object().setActive(false);
}

void giftbox::PickUp() {
  if (SEmanager* se = SEmanager::instance) se->PlayGiftBoxSE();
  SceneObject& self = object();
  ObjectPooler* pool = ObjectPooler::SharedInstance;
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
      auto* flight = copy->getComponent<giftani>();
      // Must be set before setActive, because giftani::onEnable turns the number into the picture.
      if (flight) flight->box = box;
      copy->setActive(true);
      if (flight) flight->Sky();
    }
  }
  // Counted even when the pool, the copy or the canvas is missing; score::giftc rises only when a
  // copy arrives, so it then stays behind.
  GameManager::gift += 1;
  traceGift(engine());
  self.setActive(false);
}

}  // namespace fl::game
