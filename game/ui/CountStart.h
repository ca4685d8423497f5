#pragma once
// The on-screen countdown before a run, before a resume after a continue, and
// before game over when a continue is declined. One object serves all three:
// SetGo() chooses the kind, the caller activates the object, and its tick
// animation calls tick() once a second until the count reaches 0, which writes
// the run state of the kind and hides the object. The counts that start a
// ride end on a word ("GO!") with a sound of their own, shown a moment while
// the ride is already moving.
#include <string>

#include "engine/core/Assets.h"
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
  static constexpr int kGoRun = 1;       ///< 3, 2, 1, GO, ending in RunState::BeginRun
  static constexpr int kGoGameOver = 2;  ///< 5 down to 1, ending in RunState::GameOver
  static constexpr int kGoResume = 3;    ///< 3, 2, 1, GO, ending in RunState::Resume

  /// The word a ride's count ends on, its clip (played on the object's
  /// AudioSource) and how long it stays up; an empty word or no time skips it.
  std::string goText;
  fl::SoundRef goClip;
  float goSeconds = 0;
  /// Where the give-up count stands (its anchored y) and its size; a size of
  /// 0 leaves every count where content put it.
  float giveUpY = 0;
  float giveUpFontSize = 0;

  /// Prepares a count of kind `go`. Any other go leaves the number
  /// as it is and makes the end write nothing. On an inactive object the
  /// number shows at activation. On a count that is showing, a new kind
  /// starts over at once (its first number up, its tick animation from the
  /// start); the kind it already counts changes nothing.
  void SetGo(int go);
  /// One tick.
  void tick();

  void onEnable() override;
  void update() override;

  int count() const { return startcount; }
  int go() const { return countgo; }

 private:
  void show();
  void restart();
  bool sayGo();
  void place(bool giveUp);

  int startcount = 0;
  int countgo = 0;
  float goLeft = 0;      // seconds the word stays up; 0 when it isn't
  bool placed_ = false;  // ownY_ and ownFontSize_ hold the content's placement
  float ownY_ = 0;
  float ownFontSize_ = 0;
  Text* text = nullptr;
};

}  // namespace fl::game
