// One steady frame of the engine with the load of a busy stage: 500 active
// objects, 200 moving and 300 still trigger colliders, 100 running routines
// and 50 animators. Reports time per frame and heap allocations per frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::size_t g_allocations = 0;
}
void* operator new(std::size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

using namespace fl;

// Rides down and across like a zombie, bouncing between the track's edges.
class Runner : public Behaviour {
 public:
  float speed = 8;
  float half = 9;
  void update() override {
    object().translate({-speed * engine().time().deltaTime, 0, 0});
    const Vec3 p = object().position();
    if (p.x < -half || p.x > half) {
      const Vec3 e = object().euler();
      object().setEuler({0, e.y == 0 ? 180.0f : 0.0f, e.z});
    }
    if (p.y < -190) object().setPosition({p.x, 10, 0});
  }
  void onTriggerEnter(Collider&) override { ++contacts; }
  int contacts = 0;
  static void reflect(TypeBuilder<Runner>&) {}
};

// A routine that works a little every frame, as the skier's descent does.
class Stepper : public Behaviour {
 public:
  Routine Step() {
    for (;;) {
      object().translate({0, -0.01f, 0});
      co_await nextFrame();
    }
  }
  static void reflect(TypeBuilder<Stepper>& t) { t.routine("Step", &Stepper::Step); }
};

const char* kController = R"({
  "default": "bob",
  "states": {
    "bob": { "end": "loop", "clip": {
      "length": 1.0,
      "tracks": [
        { "property": "scale.x", "keys": [[0, 1], [0.5, 1.2], [1, 1]] },
        { "property": "rotation.z", "keys": [[0, -5], [0.5, 5], [1, -5]] }
      ],
      "events": [ { "time": 0.5, "op": "Tick" } ] } }
  }
})";

class Ticker : public Behaviour {
 public:
  int ticks = 0;
  void Tick() { ++ticks; }
  static void reflect(TypeBuilder<Ticker>& t) { t.op("Tick", &Ticker::Tick); }
};

void BM_EngineFrame(benchmark::State& state) {
  registerType<Runner>("BenchRunner");
  registerType<Stepper>("BenchStepper");
  registerType<Ticker>("BenchTicker");
  Engine engine;
  engine.setLogToStderr(false);
  Random rng(5);
  auto controller = parseAnimatorController(nlohmann::json::parse(kController), "bench.json");

  // 200 movers over a course as long as the longest stage (200 units of
  // slope, 18 wide), 300 still obstacles among them.
  for (int i = 0; i < 200; ++i) {
    SceneObject& o = engine.createObject("mover");
    o.setPosition({rng.range(-9.0f, 9.0f), rng.range(-190.0f, 10.0f), 0});
    o.setEuler({0, i % 2 ? 180.0f : 0.0f, rng.range(15.0f, 30.0f)});
    o.addComponent<BoxCollider>().setSize({1, 1.6f});
    o.addComponent<Runner>().speed = rng.range(6.0f, 12.0f);
  }
  for (int i = 0; i < 300; ++i) {
    SceneObject& o = engine.createObject("still");
    o.setPosition({rng.range(-9.0f, 9.0f), rng.range(-190.0f, 10.0f), 0});
    o.addComponent<CircleCollider>().setRadius(0.5f);
  }
  // Routines and animators ride on the still objects: 500 objects in all.
  std::vector<SceneObject*> still = engine.findAllWithTag("Untagged");
  int routines = 0, animators = 0;
  for (SceneObject* o : still) {
    if (o->name() != "still") continue;
    if (routines < 100) {
      o->addComponent<Stepper>().startRoutine("Step");
      ++routines;
    } else if (animators < 50) {
      o->addComponent<Ticker>();
      o->addComponent<Animator>().setController(controller);
      ++animators;
    }
  }
  for (int i = 0; i < 120; ++i) engine.step(1 / 60.0f);  // warm up pools and pairs

  std::size_t allocations = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    const std::size_t before = g_allocations;
    engine.step(1 / 60.0f);
    allocations += g_allocations - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(double(allocations) / double(frames ? frames : 1));
  state.counters["objects"] = double(engine.objectCount());
  state.counters["routines"] = double(engine.routines().size());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
