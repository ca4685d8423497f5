/*
 * Sorts contacts by the other object's tag and acts on the CommonZombie of the parent object;
 * without one the contact is ignored.
 */
#include "game/zombies/CommonZombieBodyZone.h"

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Engine.h"
#include "game/ui/SoundEffects.h"
#include "game/zombies/CommonZombie.h"

namespace fl::game {

void CommonZombieBodyZone::onTriggerEnter(Collider& other) {
  SceneObject* zombie = object().parent();
  auto* m = zombie ? zombie->getComponent<CommonZombie>() : nullptr;
  if (!m) return;
  SceneObject& o = other.object();
  if (o.compareTag("snowball")) {
    // Eating, it stays with the skier: the skier's own swallow carries both.
    const auto* a = zombie->getComponent<Animator>();
    if (a && a->currentState() == "jombie001ani002") return;
    // Frozen first, so the run routine no longer moves the zombie once it hangs under the
    // snowball.
    m->AllStop();
    zombie->setParent(&o, true);
    return;
  }
  if (o.compareTag("shockwave") || o.compareTag("chbig") || o.compareTag("gameover")) {
    if (SoundEffects* se = world().service<SoundEffects>()) se->PlayZombieBurst();
    // Keeps its own copy of the tag for the trace, which is emitted after the burst.
    const std::string by = o.tag();
    m->DestroySelf();
    engine().trace().emit("zombie_burst", [&by](nlohmann::json& j) { j["by"] = by; });
  }
}

}  // namespace fl::game
