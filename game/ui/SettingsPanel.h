#pragma once
// The settings beside the sound switch: the effects' level, reduced motion
// and, where the game has a window, fullscreen. On waking it gives the
// stored level to the engine's sound output, so a scene that holds one plays
// at the player's level from its first sound; each change is stored at once
// (keys in game/shared/StoredKeys.h). Fullscreen belongs to the platform, which
// keeps the choice itself; the panel only asks it and shows its answer.
//
// Open() shows the panel and holds game time still beneath it (on the splash
// the logo's count waits for the player too); Close() lets it go, and so does
// the panel's scene going away.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

namespace fl {
template <class T>
class TypeBuilder;
}

namespace fl::game {

class SettingsPanel : public Behaviour {
 public:
  static void reflect(TypeBuilder<SettingsPanel>& t);

  /// The panel.
  ObjectRef panel;
  /// Labels (objects with a Text) for each setting.
  ObjectRef volumeLabel, motionLabel, fullscreenLabel;
  /// The fullscreen button, hidden on phones, which are always full screen.
  ObjectRef fullscreenButton;
  /// The level moves by this many percent a press.
  int volumeStep = 10;
  std::string volumeText = "Effects: ";
  std::string motionOnText = "Reduced motion: on";
  std::string motionOffText = "Reduced motion: off";
  std::string fullscreenOnText = "Fullscreen: on";
  std::string fullscreenOffText = "Fullscreen: off";

  void awake() override;
  /// The window's own keys can switch fullscreen while the panel is up.
  void update() override;
  void onDisable() override;

  void Open();
  void Close();
  void VolumeUp();
  void VolumeDown();
  void SwitchMotion();
  void SwitchFullscreen();

  /// The stored level, in percent.
  int volume() const;
  bool reducedMotion() const;

 private:
  void setVolume(int percent);
  void showLabels();
  void release();

  bool holding_ = false;
  bool shownFullscreen_ = false;
};

}  // namespace fl::game
