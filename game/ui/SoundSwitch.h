#pragma once
// The player's sound switch, stored as the setting "sound" (1 on, the
// default; 0 off). On waking it applies the stored choice to the engine's
// sound output, so a scene that holds one plays or stays silent as the
// player chose; Switch() flips and stores it. `labels` show the choice.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

namespace fl {
template <class T>
class TypeBuilder;
}

namespace fl::game {

class SoundSwitch : public Behaviour {
 public:
  static void reflect(TypeBuilder<SoundSwitch>& t);

  /// Labels (objects with a Text) that show the choice.
  std::vector<ObjectRef> labels;
  std::string onText = "Sound: on";
  std::string offText = "Sound: off";

  void awake() override;
  /// Sound on becomes off and off on; stored at once.
  void Switch();
  bool on() const;

 private:
  void apply();
};

}  // namespace fl::game
