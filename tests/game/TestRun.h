#pragma once
// The run context a test reads and writes: the live world's, whether the game
// scene's controller owns it or the test registered its own with TestRun.
#include <stdexcept>

#include "engine/core/World.h"
#include "game/shared/RunContext.h"

namespace fl::game {

/// The live world's run context. Throws when there is none, so that a test
/// which forgot to give its world one fails instead of reading nothing.
inline RunContext& liveRun() {
  World* w = World::current();
  RunContext* run = w ? w->service<RunContext>() : nullptr;
  if (!run) throw std::logic_error("no run context in the live world");
  return *run;
}

/// A run context for a world that has no run controller, the world's service
/// for as long as this lives.
class TestRun {
 public:
  explicit TestRun(World& world) : world_(world) { world_.setService<RunContext>(&values); }
  ~TestRun() {
    if (world_.service<RunContext>() == &values) world_.setService<RunContext>(nullptr);
  }
  TestRun(const TestRun&) = delete;
  TestRun& operator=(const TestRun&) = delete;

  RunContext values;

 private:
  World& world_;
};

}  // namespace fl::game
