#pragma once
// A short note over whatever is on screen when an achievement is unlocked:
// the ride, the clear panel, the services' screens. An achievement counts as
// unlocked when the game services accept it, which is when its stored flag
// ("ach01" ... "ach05") turns on; the toast watches those flags, so it needs
// no word from whoever reported it, and one already on when the scene woke
// shows nothing. Each toast stays `seconds` of real time (a clear panel may
// hold game time still) with its text and a chime, and is traced as a
// "toast" event with the achievement's id; two unlocked at once show one
// after the other.
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

namespace fl {
template <class T>
class TypeBuilder;
}

namespace fl::game {

class AchievementToast : public Behaviour {
 public:
  static void reflect(TypeBuilder<AchievementToast>& t);

  /// What shows and hides: the note itself.
  ObjectRef panel;
  /// Its label (an object with a Text).
  ObjectRef label;
  /// The five achievements' ids, as the game services know them, and what
  /// the note says for each, in the order of the stored flags.
  std::vector<std::string> ids;
  std::vector<std::string> texts;
  SoundRef chime;
  float seconds = 2.5f;

  void awake() override;
  void update() override;

  /// The achievement (1..5) on show; 0 with none.
  int showing() const { return showing_; }

 private:
  void show(int k);

  bool unlocked_[5] = {};
  std::deque<int> waiting_;
  int showing_ = 0;
  float left_ = 0;
};

}  // namespace fl::game
