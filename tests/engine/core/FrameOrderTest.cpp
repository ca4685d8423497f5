#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/content/ContentDB.h"
#include "engine/content/EngineTypes.h"
#include "engine/core/Behaviour.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace fl {
namespace {

using ::testing::ElementsAre;

std::vector<std::string>& frameLog() {
  static std::vector<std::string> log;
  return log;
}

// Writes every phase of the frame that reaches it into the one log. Routines,
// the animation event, the button's call and the queued load all come from
// here, so their order is the engine's and nothing else's.
class Phases : public Behaviour {
 public:
  void start() override { frameLog().push_back("start"); }
  void update() override {
    frameLog().push_back("update");
    if (asked) return;
    asked = true;
    startRoutine(atEndOfFrame());
    engine().scenes().loadAdditive("next");
  }
  void onTriggerEnter(Collider&) override { frameLog().push_back("contacts"); }
  void Tapped() { frameLog().push_back("input"); }
  void Animated() { frameLog().push_back("animation"); }

  Routine afterAFrame() {
    co_await nextFrame();
    frameLog().push_back("routines");
  }
  Routine atEndOfFrame() {
    co_await endOfFrame();
    frameLog().push_back("end of frame");
  }

  static void reflect(TypeBuilder<Phases>& t) {
    t.op("Tapped", &Phases::Tapped).op("Animated", &Phases::Animated);
  }

 private:
  bool asked = false;
};

// Lives in the scene that the frame asks for; its arrival is the scenes phase.
class Arrival : public Behaviour {
 public:
  void awake() override { frameLog().push_back("scenes"); }
  static void reflect(TypeBuilder<Arrival>&) {}
};

TEST(FrameOrder, EveryPhaseOfOneFrameRunsInTheDocumentedOrder) {
  static const bool registered = [] {
    registerEngineTypes();
    registerAnimTypes();
    registerType<Phases>("Phases");
    registerType<Arrival>("Arrival");
    return true;
  }();
  (void)registered;
  frameLog().clear();

  Engine engine;
  engine.setLogToStderr(false);
  ContentDB db;
  SceneDesc next;
  next.name = "next";
  next.file = "scenes/next.json";
  ObjectDesc arrival;
  arrival.name = "Arrival";
  arrival.file = next.file;
  arrival.components.push_back(ComponentDesc{"Arrival", {}});
  next.roots.push_back(arrival);
  db.scenes["next"] = next;
  engine.setContent(&db);

  SceneObject& player = engine.createObject("Player");
  Phases& phases = player.addComponent<Phases>();
  player.addComponent<BoxCollider>().setSize({1, 1});
  SceneObject& rock = engine.createObject("Rock");
  rock.setLocalPosition({0.5f, 0, 0});
  rock.addComponent<BoxCollider>().setSize({1, 1});
  auto& animator = player.addComponent<Animator>();
  animator.setController(parseAnimatorController(
      nlohmann::json::parse(R"({"default": "idle", "states": {"idle": {"end": "hold",
        "clip": {"length": 1, "events": [{"time": 0, "op": "Animated"}]}}}})"),
      "content/anim/frame-order.json"));

  // A full-screen button whose click calls the player.
  engine.ui().setScreenSize(540, 960);
  SceneObject& canvas = engine.createObject("Canvas");
  canvas.addComponent<Canvas>();
  Button& tapArea = engine.createObject("TapArea", &canvas).addComponent<Button>();
  ButtonAction call;
  call.target = &player;
  call.op = "Tapped";
  tapArea.onClick.push_back(call);

  // Waiting for a frame before the frame begins: it is due in this one.
  phases.startRoutine(phases.afterAFrame());
  engine.input().pushTap({540, 960});
  ASSERT_THAT(frameLog(), ::testing::IsEmpty());

  engine.step(1.0f / 60);
  EXPECT_THAT(frameLog(), ElementsAre("input", "start", "update", "routines", "animation",
                                      "contacts", "end of frame", "scenes"));
  EXPECT_EQ(tapArea.clicks(), 1);
}

}  // namespace
}  // namespace fl
