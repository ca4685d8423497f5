/*
 * Looks up each listed scene name in the loaded content database.
 */
#include "game/SceneNames.h"

#include <string>

#include "engine/content/ContentDB.h"
#include "engine/core/ContentError.h"

namespace fl::game::scene_names {

void checkScenesOpenedByName(const ContentDB& db) {
  // Array order decides: with "game" and "st02" both missing, only "game" is reported.
  for (const char* name : kOpenedByName)
    if (!db.scene(name))
      throw ContentError(std::string("scenes/") + name + ".json", "", "",
                         "missing: the game opens this scene by name");
}

}  // namespace fl::game::scene_names
