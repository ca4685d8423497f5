/*
 * Checks which clip each sound operation sends to the mixer, how stopping works on a shared
 * source, and which player is the registered one. The fixture builds a player whose clip fields
 * hold their own names, so a wrong clip shows by name in the failure. Plays go from the component
 * through its audio source to a fake mixer, which writes into lists owned by the fixture. Panel
 * hooks take one step more: they reach the player through the engine's service registry.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/FieldCodec.h"
#include "engine/runtime/Engine.h"
#include "game/GameTypes.h"
#include "game/ui/PanelSounds.h"
#include "game/ui/SoundEffects.h"

namespace fl::game {
namespace {

// Keeps what is still sounding per source, like a mixer would.
struct Mixer : AudioBackend {
  // Both lists belong to the fixture; the mixer only writes into them, so they must outlive it.
  std::map<const void*, std::vector<std::string>>* sounding;
  std::vector<std::string>* played;
  Mixer(std::map<const void*, std::vector<std::string>>* s, std::vector<std::string>* p)
      : sounding(s), played(p) {}
  void playOneShot(const void* src, const std::string& clip, float) override {
    (*sounding)[src].push_back(clip);
    played->push_back(clip);
  }
  // A stop names a source and no clip, so everything sounding on that source goes at once.
  void stopSource(const void* src) override { (*sounding)[src].clear(); }
};

class SoundPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerGameTypes();
    engine.setLogToStderr(false);
    engine.audio().setBackend(std::make_unique<Mixer>(&sounding, &played));
  }
  // A player with every clip named after its field.
  SoundEffects& player(const char* name) {
    SceneObject& o = engine.createObject(name);
    // Inactive until the clips are set, so the component wakes with its fields filled.
    o.setActive(false);
    o.addComponent<AudioSource>();
    auto& se = o.addComponent<SoundEffects>();
    const char* clips[] = {"buttonoptiondown", "buttondown",   "buttonpush", "skiturn",
                           "jombieon",         "snowballdown", "jombieex",   "heart",
                           "shockwave",        "snowball",     "chbig",      "chsmall",
                           "zombie01",         "zombie02",     "zombie03",   "zombie04",
                           "zombie05",         "giftbox",      "sleigh"};
    // The fields are looked up by name in the type's field table, the way content reaches them, so
    // a renamed field fails here with its name.
    for (const char* c : clips) {
      const FieldInfo* f = TypeOf<SoundEffects>::info->field(c);
      // EXPECT and not ASSERT, which gtest allows only in functions returning void; hence the
      // separate null check on the next line.
      EXPECT_NE(f, nullptr) << c;
      if (f) readField(se, *f, c);
    }
    o.setActive(true);
    return se;
  }
  void readField(SoundEffects& se, const FieldInfo& f, const std::string& clip);
  // The source component's address is the key under which the mixer files its sounds.
  const std::vector<std::string>& soundingOn(const SoundEffects& se) {
    return sounding[se.object().getComponent<AudioSource>()];
  }

  // Declared before the engine and so destroyed after it: the engine's audio back end holds
  // pointers to both lists.
  std::map<const void*, std::vector<std::string>> sounding;
  std::vector<std::string> played;
  Engine engine;
};

// Content would name the clip; here the field is set the way content sets it.
void SoundPlayerTest::readField(SoundEffects& se, const FieldInfo& f, const std::string& clip) {
  // A reader with no content behind it: the requirement checks accept any name, object lookups
  // come back empty, and a parse failure throws, which fails the test.
  struct Reader : FieldReader {
    [[noreturn]] void fail(const std::string& m) override { throw std::runtime_error(m); }
    ObjectRef object(const std::string&) override { return {}; }
    void requireSprite(const std::string&) override {}
    void requireSound(const std::string&) override {}
    const ObjectDesc* templ(const std::string&) override { return nullptr; }
    void requireOperation(const std::string&, const std::string&, ArgKind) override {}
    bool checking() const override { return false; }
    std::shared_ptr<const AnimatorController> controller(const std::string&) override {
      throw std::runtime_error("no content");
    }
  } r;
  f.read(se, clip, r);
}

TEST_F(SoundPlayerTest, EachOperationPlaysItsOwnClipOnce) {
  SoundEffects& se = player("se");
  engine.step(0.02f);
  struct Case {
    const char* op;
    const char* clip;
  } cases[] = {
      {"PlayButtonOptionDownSE", "buttonoptiondown"},
      {"PlayBottonDownSE", "buttondown"},
      {"PlayButtonSE", "buttonpush"},
      {"PlaySkiTurnSE", "skiturn"},
      {"PlayJombieOnSE", "jombieon"},
      {"PlaySnowballDownSE", "snowballdown"},
      {"PlayItem01SE", "heart"},
      {"PlayItem02SE", "shockwave"},
      {"PlayItem03SE", "snowball"},
      {"PlayItem04SE", "chbig"},
      {"PlayItem05SE", "chsmall"},
      {"PlayJombieExplosionSE", "jombieex"},
      {"PlaySleighSE", "sleigh"},
      {"PlayGiftBoxSE", "giftbox"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    played.clear();
    // Called by name, as content does, so the operation's registration is tested along with its
    // clip.
    ASSERT_TRUE(engine.callOperation(se.object(), c.op));
    EXPECT_EQ(played, std::vector<std::string>{c.clip});
  }
  played.clear();
  // The operation exists, so the call succeeds, but it plays nothing.
  ASSERT_TRUE(engine.callOperation(se.object(), "PlayPanelSE"));
  EXPECT_TRUE(played.empty());
}

TEST_F(SoundPlayerTest, AZombieCryIsOneOfTheFiveEachDrawnAboutEquallyOften) {
  SoundEffects& se = player("se");
  engine.step(0.02f);
  std::map<std::string, int> count;
  // Of 5000 draws each cry should get about 1000, and 851 to 1149 pass. The standard deviation is
  // about 28, so an even draw stays well inside.
  constexpr int kDraws = 5000;
  for (int i = 0; i < kDraws; ++i) {
    played.clear();
    se.PlayZombieSE();
    ASSERT_EQ(played.size(), 1u);
    ++count[played[0]];
  }
  // Checked before the loop below, since count[c] would add a missing name with 0.
  ASSERT_EQ(count.size(), 5u);
  for (const char* c : {"zombie01", "zombie02", "zombie03", "zombie04", "zombie05"}) {
    SCOPED_TRACE(c);
    EXPECT_GT(count[c], kDraws / 5 * 0.85);
    EXPECT_LT(count[c], kDraws / 5 * 1.15);
  }
}

TEST_F(SoundPlayerTest, StopCutsEverySoundOfTheSharedSource) {
  SoundEffects& se = player("se");
  engine.step(0.02f);
  se.PlayZombieGrab();
  se.PlaySkiTurnSE();
  ASSERT_EQ(soundingOn(se).size(), 2u);
  // The skiing turn is cut along with the grab, because both play on the player's one source.
  se.StopZombieGrab();
  EXPECT_TRUE(soundingOn(se).empty());
}

TEST_F(SoundPlayerTest, TheFirstLivePlayerStaysRegisteredUntilItDies) {
  SoundEffects& first = player("first");
  SoundEffects& second = player("second");
  EXPECT_EQ(engine.service<SoundEffects>(), &first);
  engine.destroyImmediate(first.object());
  // The second player is alive but is not moved up when the first dies; the place stays empty
  // until another player wakes.
  EXPECT_EQ(engine.service<SoundEffects>(), nullptr);
  SoundEffects& third = player("third");
  EXPECT_EQ(engine.service<SoundEffects>(), &third) << "a new scene's player takes over";
  (void)second;
}

TEST_F(SoundPlayerTest, PanelHooksForwardToTheRegisteredPlayer) {
  SoundEffects& se = player("se");
  engine.step(0.02f);
  SceneObject& panel = engine.createObject("panel");
  // The panel is given no reference to the player and has to find it through the registry.
  panel.addComponent<PanelSounds>();
  struct Case {
    const char* hook;
    const char* clip;
  } cases[] = {
      {"ButtonDownSE", "buttondown"},
      {"ZombieOnSE", "jombieon"},
      {"ButtonOptionDownSE", "buttonoptiondown"},
      {"SleighSE", "sleigh"},
      {"ItemSE01", "heart"},
      {"ItemSE02", "shockwave"},
      {"ItemSE03", "snowball"},
      {"ItemSE04", "chbig"},
      {"ItemSE05", "chsmall"},
      {"ZombieSE", "jombieex"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hook);
    played.clear();
    ASSERT_TRUE(engine.callOperation(panel, c.hook));
    EXPECT_EQ(played, std::vector<std::string>{c.clip});
  }
  engine.destroyImmediate(se.object());
  // The hook itself still exists, so the call reports success with no player to forward to.
  EXPECT_TRUE(engine.callOperation(panel, "ItemSE01")) << "no player: nothing, and no crash";
}

}  // namespace
}  // namespace fl::game
