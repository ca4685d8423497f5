#include "game/course/ObstacleHit.h"

#include <nlohmann/json.hpp>

#include "engine/runtime/Engine.h"
#include "game/skier/Skier.h"

namespace fl::game {

void hitCharacter(SceneObject& skier, const char* by, bool bounce) {
  auto* c = skier.getComponent<Skier>();
  if (!c) return;
  c->TouchTree();
  // Traced before the bounce: it is the hit's own result, not the turn's.
  skier.engine().trace().emit("hit", [&](nlohmann::json& j) {
    j["by"] = by;
    j["energy"] = c->energy();
  });
  if (bounce) c->reverse();
}

}  // namespace fl::game
