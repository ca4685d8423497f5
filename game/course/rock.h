#pragma once
// A rock of the course: like a tree (four pictures never repeated, a random
// mirrored size) but one size range for all pictures, no tree effect, no
// `pass`, and zombies run through it. Every "ch" contact knocks the skier:
// TouchTree, then SwitchVec, traced as {"event":"hit","by":"rock",...}.
// "endlineset" and "topland" switch it off.
#include "engine/core/Assets.h"
#include "engine/core/Behaviour.h"

namespace fl {
template <class T>
class TypeBuilder;
}

namespace fl::game {

class rock : public Behaviour {
 public:
  static void reflect(TypeBuilder<rock>& t);

  SpriteRef rock001, rock002, rock003, rock004;

  void onEnable() override;
  void onTriggerEnter(Collider& other) override;

  int variant() const { return box; }

 private:
  void SetSprite();
  void SetScale();

  SpriteRef rocks;
  int box = 0;
  int box2 = 0;
};

}  // namespace fl::game
