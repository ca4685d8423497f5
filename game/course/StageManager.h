#pragma once
// The course of a stage scene: of the scene's ten hand-made layouts it shows
// the one for the current stage in the cycle, and it puts the end line where
// the cycle's course ends. Runs once, in its start step; the stage scene is
// thrown away at the next set-up, so later changes of the run's position
// take effect with the next scene.
#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

namespace fl {
template <class T>
class TypeBuilder;
}

namespace fl::game {

class StageManager : public Behaviour {
 public:
  static void reflect(TypeBuilder<StageManager>& t);

  /// stage001 ... stage010: layout n belongs to stage n of the cycle.
  ObjectRef stage001, stage002, stage003, stage004, stage005;
  ObjectRef stage006, stage007, stage008, stage009, stage010;
  ObjectRef endline;
  /// The end-line trigger; on the last two cycles it is switched off.
  ObjectRef endlineset;

  void start() override;

  /// The end-line height of a cycle; false outside 1..10.
  static bool endlineY(int cycle, float& y);

 private:
  std::array<ObjectRef*, 10> layouts();
  void SetStageOff();
  void SetStage();
  void SetEndline();

  int stage = 0;
  int gamecycle = 0;
};

}  // namespace fl::game
