#include "engine/core/TypeBuilder.h"
#include "game/GameTypes.h"
#include "game/ui/BackKey.h"
#include "game/ui/CountStart.h"
#include "game/ui/EffectRecycler.h"
#include "game/ui/HandFollow.h"
#include "game/ui/HeartNotice.h"
#include "game/ui/HideUnderPanels.h"
#include "game/ui/HintFade.h"
#include "game/ui/HudLabel.h"
#include "game/ui/LeaveConfirm.h"
#include "game/ui/MusicSetting.h"
#include "game/ui/OpeningSequence.h"
#include "game/ui/PanelAnimationEnds.h"
#include "game/ui/PanelSounds.h"
#include "game/ui/PauseGame.h"
#include "game/ui/ResetProgress.h"
#include "game/ui/SaveNotice.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/SoundBed.h"
#include "game/ui/SoundEffects.h"
#include "game/ui/SoundSwitch.h"
#include "game/ui/SplashScreen.h"
#include "game/ui/TutorialPanel.h"
#include "game/ui/TutorialStartButton.h"

// The glossary of this folder: each behaviour's C++ name beside the name
// content registers it under (scenes, templates and recordings keep theirs).
namespace fl::game {

void registerUiTypes() {
  registerType<SoundEffects>("SEmanager");  // the one player of the sound effects
  registerType<PanelSounds>("panelSE");     // sound hooks of panels and buttons
  registerType<CountStart>("CountStart");
  registerType<TutorialPanel>("tuto");
  registerType<TutorialStartButton>("goState");  // the plain tutorial panels' button
  registerType<HudLabel>("score");               // every HUD label, not only the score
  registerType<PanelAnimationEnds>("aniend");    // hooks at the ends of panel animations
  registerType<EffectRecycler>("particle");      // returns a spent effect to the pool
  registerType<SplashScreen>("tallowgate");      // logo, warning, then on
  registerType<OpeningSequence>("openAni");      // the intro's and the ending's hooks
  registerType<BackKey>("androidSet");           // the back key, in every scene
  registerType<SoundSwitch>("soundSet");
  registerType<PauseGame>("PauseGame");
  registerType<LeaveConfirm>("LeaveConfirm");
  registerType<HintFade>("HintFade");
  registerType<HandFollow>("handFollow");
  registerType<SaveNotice>("SaveNotice");
  registerType<SettingsPanel>("SettingsPanel");
  registerType<ResetProgress>("ResetProgress");
  registerType<SoundBed>("SoundBed");
  registerType<HeartNotice>("HeartNotice");
  registerType<HideUnderPanels>("HideUnderPanels");
  registerType<MusicSetting>("MusicSetting");
}

}  // namespace fl::game
