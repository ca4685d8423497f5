#pragma once
// The on-screen countdown before a run, before a resume after a continue, and
// before game over when a continue is declined. One object serves all three:
// SetGo() chooses the kind, the caller activates the object, and its tick
// animation calls St() once a second until the count reaches 0, which writes
// the run state of the kind and hides the object.
#include "engine/core/Behaviour.h"

namespace fl {
class Text;
template <class T>
class TypeBuilder;
}  // namespace fl

namespace fl::game {

class CountStart : public Behaviour {
 public:
  static void reflect(TypeBuilder<CountStart>& t);

  /// The kinds of count, as SetGo numbers them.
  static constexpr int kGoRun = 1;       ///< a blue 3, ending in RunState::BeginRun
  static constexpr int kGoGameOver = 2;  ///< a red 5, ending in RunState::GameOver
  static constexpr int kGoResume = 3;    ///< a blue 3, ending in RunState::Resume

  /// Prepares a count of kind `go`. Any other go leaves the number and colour
  /// as they are and makes the end write nothing. On an inactive object the
  /// number shows at activation. On a count that is showing, a new kind
  /// starts over at once (its first number up, its tick animation from the
  /// start); the kind it already counts changes nothing.
  void SetGo(int go);
  /// One tick.
  void St();

  void onEnable() override;

  int count() const { return startcount; }
  int go() const { return countgo; }

 private:
  void show();
  void restart();

  int startcount = 0;
  int countgo = 0;
  Text* text = nullptr;
};

}  // namespace fl::game
