// The trigger pass against Box2D's own world on the identical scene, side by
// side in one process: the engine-frame bench's crowd (200 boxes riding down
// a 200-unit course, tilted, among 300 still circles; boxes meet circles,
// never each other) built once as our colliders and once as a b2World of
// sensor fixtures. Every frame both get the same new positions; ours runs
// TriggerWorld::step(), Box2D b2World::Step(). The begin events of the two
// are compared frame by frame, then the medians of several timed rounds are
// printed, the speed-up last. With more colliders the course is longer, as
// a longer stage would be, so the crowd around each collider stays the same
// and the far end lies further down (8000 colliders reach 3200 units).
//
//   bench_trigger_vs_box2d [frames per round, default 2000] [colliders, default 500]
#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/TriggerWorld.h"
#include "engine/runtime/Engine.h"

namespace {

using namespace fl;
using Clock = std::chrono::steady_clock;

// Two in five colliders move; 500 of them fill 200 units of course.
int g_movers = 200, g_still = 300;
float g_length = 200;
constexpr float kHalfWidth = 9, kDt = 1 / 60.0f;

struct Mover {
  float x, y, angle, vx, vy;
};

// Down and across, bouncing between the edges, back to the top at the bottom.
void advance(Mover& m) {
  m.x += m.vx * kDt;
  m.y += m.vy * kDt;
  if (m.x < -kHalfWidth || m.x > kHalfWidth) m.vx = -m.vx;
  if (m.y < 10 - g_length) m.y = 10;
}

int g_ourBegins = 0;
class Counter : public Behaviour {
 public:
  void onTriggerEnter(Collider&) override { ++g_ourBegins; }
};

class Listener : public b2ContactListener {
 public:
  int begins = 0;
  void BeginContact(b2Contact*) override { ++begins; }
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
  const int colliders = argc > 2 ? std::clamp(std::atoi(argv[2]), 5, 100000) : 500;
  g_movers = colliders * 2 / 5;
  g_still = colliders - g_movers;
  g_length = 200.0f * float(colliders) / 500;
  Random rng(5);
  std::vector<Mover> movers;
  std::vector<Vec2> still;
  for (int i = 0; i < g_movers; ++i) {
    const float speed = rng.range(6.0f, 12.0f), heading = rng.range(-1.2f, 1.2f);
    movers.push_back({rng.range(-kHalfWidth, kHalfWidth), rng.range(10 - g_length, 10.0f),
                      rng.range(15.0f, 30.0f), speed * std::sin(heading),
                      -speed * std::cos(heading)});
  }
  for (int i = 0; i < g_still; ++i)
    still.push_back({rng.range(-kHalfWidth, kHalfWidth), rng.range(10 - g_length, 10.0f)});

  // Ours.
  Engine engine;
  engine.setLogToStderr(false);
  engine.physics().setLayerMatrix(parseLayerMatrix(nlohmann::json::parse(R"({
    "layers": ["default", "zombie", "course"],
    "ignore": [["zombie", "zombie"], ["course", "course"]] })"),
                                                   "physics.json"));
  std::vector<SceneObject*> ours;
  for (const Mover& m : movers) {
    SceneObject& o = engine.createObject("mover");
    o.setPosition({m.x, m.y, 0});
    o.setEuler({0, 0, m.angle});
    auto& box = o.addComponent<BoxCollider>();
    box.setSize({1, 1.6f});
    box.setLayer("zombie");
    o.addComponent<Counter>();
    ours.push_back(&o);
  }
  for (const Vec2 p : still) {
    SceneObject& o = engine.createObject("still");
    o.setPosition({p.x, p.y, 0});
    auto& c = o.addComponent<CircleCollider>();
    c.setRadius(0.5f);
    c.setLayer("course");
  }
  engine.step(0);  // colliders join

  // Box2D's: the boxes dynamic (a contact needs one), weightless and awake.
  b2World b2w({0, 0});
  b2w.SetAllowSleeping(false);
  Listener listener;
  b2w.SetContactListener(&listener);
  std::vector<b2Body*> bodies;
  for (const Mover& m : movers) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = {m.x, m.y};
    def.angle = m.angle * kDegToRad;
    def.gravityScale = 0;
    b2Body* b = b2w.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.8f);
    box.m_radius = 0;  // no skin: the same shape as ours
    b2FixtureDef f;
    f.shape = &box;
    f.isSensor = true;
    f.density = 1;
    f.filter.categoryBits = 2;
    f.filter.maskBits = 4;
    b->CreateFixture(&f);
    bodies.push_back(b);
  }
  for (const Vec2 p : still) {
    b2BodyDef def;
    def.position = {p.x, p.y};
    b2Body* b = b2w.CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    b2FixtureDef f;
    f.shape = &circle;
    f.isSensor = true;
    f.filter.categoryBits = 4;
    f.filter.maskBits = 2;
    b->CreateFixture(&f);
  }
  b2w.Step(kDt, 1, 1);

  // Warm both up on the same motion, comparing begins frame by frame (only
  // the boxes count theirs, so each begin is counted once on both sides).
  int framesDiffering = 0;
  long ourTotal = 0, theirTotal = 0;
  std::vector<Mover> motion;
  auto oursFrame = [&](std::vector<Mover>& ms) {
    for (std::size_t i = 0; i < ms.size(); ++i) {
      advance(ms[i]);
      ours[i]->setPosition({ms[i].x, ms[i].y, 0});
    }
    engine.physics().step();
  };
  auto theirsFrame = [&](std::vector<Mover>& ms) {
    for (std::size_t i = 0; i < ms.size(); ++i) {
      advance(ms[i]);
      bodies[i]->SetTransform({ms[i].x, ms[i].y}, ms[i].angle * kDegToRad);
    }
    b2w.Step(kDt, 1, 1);
  };
  {
    std::vector<Mover> a = movers, b = movers;
    for (int f = 0; f < frames; ++f) {
      g_ourBegins = 0;
      listener.begins = 0;
      oursFrame(a);
      theirsFrame(b);
      if (g_ourBegins != listener.begins) ++framesDiffering;
      ourTotal += g_ourBegins;
      theirTotal += listener.begins;
    }
    motion = a;
  }
  std::printf("%d colliders over %.0f units of course\n", colliders, g_length);
  std::printf("frames compared: %d, begin events: ours %ld, b2World %ld, frames differing: %d\n",
              frames, ourTotal, theirTotal, framesDiffering);

  std::vector<double> oursUs, theirsUs;
  for (int round = 0; round < 7; ++round) {
    std::vector<Mover> a = motion, b = motion;
    const auto t0 = Clock::now();
    for (int f = 0; f < frames; ++f) oursFrame(a);
    const auto t1 = Clock::now();
    for (int f = 0; f < frames; ++f) theirsFrame(b);
    const auto t2 = Clock::now();
    oursUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() / frames);
    theirsUs.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count() / frames);
  }
  const double o = median(oursUs), t = median(theirsUs);
  std::printf("TriggerWorld::step: %.2f us a frame (median of 7 rounds of %d frames)\n", o, frames);
  std::printf("b2World::Step:      %.2f us a frame\n", t);
  std::printf("speed-up over b2World::Step: %.2f\n", t / o);
  return framesDiffering == 0 ? 0 : 1;
}
