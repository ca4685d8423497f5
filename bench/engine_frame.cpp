// One steady frame of the engine with the load of a busy stage: 500 active
// objects, 200 moving and 300 still trigger colliders, 100 running routines
// and 50 animators. Reports time per frame and heap allocations per frame.
// The argument is the object count (500, 1000, 2000: BM_EngineFrame/1000);
// a larger count makes the course longer, as a longer stage would, so the
// crowd around each collider stays the same.
#include <benchmark/benchmark.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/EngineTypes.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/TriggerWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "tests/support/CountingNew.h"

namespace {

using namespace fl;

// Rides down and across like a zombie, bouncing between the track's edges.
float g_length = 200;  // of the course, units of slope

void ride(SceneObject& o, float distance) {
  constexpr float kHalf = 9;
  o.translate({-distance, 0, 0});
  const Vec3 p = o.position();
  if (p.x < -kHalf || p.x > kHalf) {
    const Vec3 e = o.euler();
    o.setEuler({0, e.y == 0 ? 180.0f : 0.0f, e.z});
  }
  if (p.y < 10 - g_length) o.setPosition({p.x, 10, 0});
}

// A zombie: moves in its per-frame update.
class Runner : public Behaviour {
 public:
  float speed = 8;
  int contacts = 0;
  void update() override { ride(object(), speed * engine().time().deltaTime); }
  void onTriggerEnter(Collider&) override { ++contacts; }
  static void reflect(TypeBuilder<Runner>&) {}
};

// The skier's way: a routine that moves its object every frame.
class Stepper : public Behaviour {
 public:
  float speed = 8;
  Routine Step() {
    for (;;) {
      ride(object(), speed * engine().time().deltaTime);
      co_await nextFrame();
    }
  }
  static void reflect(TypeBuilder<Stepper>& t) { t.routine("Step", &Stepper::Step); }
};

// A run cycle: two sprite frames and a footstep event, as the zombies have.
const char* kController = R"({
  "default": "run",
  "states": {
    "run": { "end": "loop", "clip": {
      "length": 0.4,
      "tracks": [
        { "property": "sprite", "keys": [[0, "zombie1_run_a"], [0.2, "zombie1_run_b"]] }
      ],
      "events": [ { "time": 0.2, "op": "Tick" } ] } }
  }
})";

class Ticker : public Behaviour {
 public:
  int ticks = 0;
  void Tick() { ++ticks; }
  static void reflect(TypeBuilder<Ticker>& t) { t.op("Tick", &Ticker::Tick); }
};

void BM_EngineFrame(benchmark::State& state) {
  registerEngineTypes();
  registerType<Runner>("BenchRunner");
  registerType<Stepper>("BenchStepper");
  registerType<Ticker>("BenchTicker");
  Engine engine;
  engine.setLogToStderr(false);
  Random rng(5);
  const int objects = int(state.range(0));
  const int movers = objects * 2 / 5;
  g_length = 200.0f * float(objects) / 500.0f;
  const float bottom = 10 - g_length;
  auto controller = parseAnimatorController(nlohmann::json::parse(kController), "bench.json");
  // As on a stage: zombies meet the course and the skier, never each other,
  // and the course never meets itself.
  engine.physics().setLayerMatrix(parseLayerMatrix(nlohmann::json::parse(R"({
    "layers": ["default", "zombie", "course"],
    "ignore": [["zombie", "zombie"], ["course", "course"]] })"),
                                                   "physics.json"));

  // 200 movers over a course as long as the longest stage (200 units of
  // slope, 18 wide): 100 driven by routines, 100 by their updates, 50 of
  // them with animated run cycles. 300 still obstacles among them.
  for (int i = 0; i < movers; ++i) {
    SceneObject& o = engine.createObject("mover");
    o.setPosition({rng.range(-9.0f, 9.0f), rng.range(bottom, 10.0f), 0});
    o.setEuler({0, i % 2 ? 180.0f : 0.0f, rng.range(15.0f, 30.0f)});
    auto& box = o.addComponent<BoxCollider>();
    box.setSize({1, 1.6f});
    box.setLayer("zombie");
    o.addComponent<SpriteRenderer>().sprite = {"zombie1_run_a"};
    const float speed = rng.range(6.0f, 12.0f);
    if (i < movers / 2) {
      auto& s = o.addComponent<Stepper>();
      s.speed = speed;
      s.startRoutine("Step");
    } else {
      o.addComponent<Runner>().speed = speed;
    }
    if (i % 4 == 0) {
      o.addComponent<Ticker>();
      o.addComponent<Animator>().setController(controller);
    }
  }
  for (int i = movers; i < objects; ++i) {
    SceneObject& o = engine.createObject("still");
    o.setPosition({rng.range(-9.0f, 9.0f), rng.range(bottom, 10.0f), 0});
    auto& circle = o.addComponent<CircleCollider>();
    circle.setRadius(0.5f);
    circle.setLayer("course");
  }
  for (int i = 0; i < 120; ++i) engine.step(1 / 60.0f);  // warm up pools and pairs

  std::size_t allocations = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    const std::size_t before = fl::test::heapAllocations();
    engine.step(1 / 60.0f);
    allocations += fl::test::heapAllocations() - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(double(allocations) / double(frames ? frames : 1));
  state.counters["objects"] = double(engine.objectCount());
  state.counters["routines"] = double(engine.routines().size());
  state.counters["animators"] = double(engine.animation().animatorCount());
  state.counters["colliders"] = double(engine.physics().colliderCount());
}
BENCHMARK(BM_EngineFrame)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
