/*
 * Runs the sound switch from each stored state and checks that the setting, the label and what
 * reaches the audio back end agree before and after one press.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/ui/SoundSwitch.h"

namespace fl::game {
namespace {

struct CountingBackend : AudioBackend {
  int plays = 0;
  void playOneShot(const void*, const std::string&, float) override { ++plays; }
  void stopSource(const void*) override {}
};

TEST(SoundSwitch, IsOnByDefaultAndItsChoiceIsStoredAndHeard) {
  registerGameTypes();
  // Here -1 means that nothing is stored, which must act like a stored 1.
  for (int stored : {-1, 0, 1}) {
    SCOPED_TRACE(stored);
    Engine engine;
    auto b = std::make_unique<CountingBackend>();
    CountingBackend* backend = b.get();
    engine.audio().setBackend(std::move(b));
    if (stored >= 0) engine.settings().setInt("sound", stored);
    SceneObject& label = engine.createObject("label");
    label.addComponent<Text>();
    SceneObject& o = engine.createObject("sound");
    // Inactive until its label is linked, so that waking can write the text; no step is run.
    o.setActive(false);
    auto& sw = o.addComponent<SoundSwitch>();
    sw.labels.push_back(ObjectRef(&label));
    o.setActive(true);
    auto& source = engine.createObject("speaker").addComponent<AudioSource>();
    SoundRef clip;
    clip.name = "beep";

    const bool on = stored != 0;
    EXPECT_EQ(sw.on(), on);
    EXPECT_EQ(label.getComponent<Text>()->text(), on ? "Sound: on" : "Sound: off");
    source.playOneShot(clip);
    EXPECT_EQ(backend->plays, on ? 1 : 0);

    sw.Switch();
    EXPECT_EQ(engine.settings().getInt("sound", -1), on ? 0 : 1);
    EXPECT_EQ(label.getComponent<Text>()->text(), on ? "Sound: off" : "Sound: on");
    source.playOneShot(clip);
    // The total is 1 either way: starting on, the first play counts and the second is muted;
    // starting off, it is the reverse.
    EXPECT_EQ(backend->plays, 1);
  }
}

}  // namespace
}  // namespace fl::game
