#pragma once
// A HUD label that rewrites itself every frame from the run's shared values.
// What it shows is chosen by the name of its scene object, read once on
// start; a name the HUD doesn't know leaves the editor's text alone.
#include <string>

#include "engine/core/Behaviour.h"

namespace fl {
class Text;
template <class T>
class TypeBuilder;
}  // namespace fl

namespace fl::game {

class HudLabel : public Behaviour {
 public:
  static void reflect(TypeBuilder<HudLabel>& t);

  void start() override;
  void update() override;

 private:
  /// Hides the label; only scene content calls it.
  void Destroy();

  std::string textname;
  Text* text = nullptr;
};

}  // namespace fl::game
