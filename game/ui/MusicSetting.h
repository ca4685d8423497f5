#pragma once
// The sound bed's own level in the settings, beside the effects' level: on
// waking it gives the stored level to the engine's sound output, so the bed
// starts at the player's level; each change is stored at once (the key is in
// game/shared/StoredKeys.h) and shown on its label. The sound switch silences
// the bed with everything else; this level only sets how loud it is.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

namespace fl {
template <class T>
class TypeBuilder;
}

namespace fl::game {

class MusicSetting : public Behaviour {
 public:
  static void reflect(TypeBuilder<MusicSetting>& t);

  /// The label (an object with a Text) that shows the level.
  ObjectRef label;
  /// The level moves by this many percent a press.
  int step = 10;
  std::string text = "Music: ";

  void awake() override;
  void MusicUp();
  void MusicDown();

  /// The stored level, in percent.
  int level() const;

 private:
  void setLevel(int percent);
};

}  // namespace fl::game
