#pragma once
// A big rock: scenery. It draws its picture and size like a rock, but keeps
// the mirroring the layout gave it (a layout x size of exactly 0 keeps the
// whole size), and nothing on the slope reacts to it. "endlineset" and
// "topland" switch it off.
#include "engine/core/Assets.h"
#include "engine/core/Behaviour.h"

namespace fl {
template <class T>
class TypeBuilder;
}

namespace fl::game {

class bigrock : public Behaviour {
 public:
  static void reflect(TypeBuilder<bigrock>& t);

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
