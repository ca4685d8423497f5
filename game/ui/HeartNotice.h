#pragma once
// What a heart did, in a word by the skier: the bonus a heart draws is a
// surprise, so once drawn it is said plainly ("Energy full!", "Bigger!") for
// `seconds` of game time, just above the skier and following it, kept on
// screen when the skier rides along an edge.
//
// Contract:
//  - The label is the Text on this object; it is empty while nothing shows.
//  - Show(item) takes the heart's kind, 1..5, and shows texts[item - 1]; a
//    kind without a text shows nothing. A new heart replaces the word.
//  - The notice registers itself as the world's HeartNotice service from
//    awake() until it is destroyed, so a heart reaches it without looking
//    for an object by name.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

namespace fl {
template <class T>
class TypeBuilder;
}

namespace fl::game {

class HeartNotice : public Behaviour {
 public:
  static void reflect(TypeBuilder<HeartNotice>& t);

  /// The skier the word stands by.
  ObjectRef target;
  /// One text for each kind of heart, in their order.
  std::vector<std::string> texts;
  float seconds = 1;
  /// Canvas units between the skier's middle and the word's.
  float lift = 130;

  void awake() override;
  void update() override;
  void onDestroy() override;

  void Show(int item);
  /// The kind on show; 0 with none.
  int showing() const { return showing_; }

 private:
  void place();
  void hide();

  int showing_ = 0;
  float left_ = 0;
};

}  // namespace fl::game
