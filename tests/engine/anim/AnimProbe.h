#pragma once
// A behaviour that records the operations animation events call on it, and a
// few that act on the animator or the object, for the event-handler cases.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/TypeBuilder.h"
#include "engine/runtime/Engine.h"

namespace fl::test {

struct AnimProbe : Behaviour {
  std::vector<std::string> calls;
  int counted = 0;

  void note(const std::string& what) {
    calls.push_back(std::to_string(engine().time().frameCount) + ":" + what);
  }
  void Mark() { note("Mark"); }
  void Hit(int v) { note("Hit " + std::to_string(v)); }
  void Scale(float v) { note("Scale " + std::to_string(v).substr(0, 4)); }
  void Flag(bool v) { note(v ? "Flag true" : "Flag false"); }
  void Say(const std::string& s) { note("Say " + s); }
  void Count() { ++counted; }
  void Tally(int v) { counted += v; }
  void Hide() {
    note("Hide");
    object().setActive(false);
  }
  void Go(const std::string& state) {
    note("Go " + state);
    object().getComponent<Animator>()->play(state);
  }
  void Halt() {
    note("Halt");
    object().getComponent<Animator>()->stop();
  }

  static void reflect(TypeBuilder<AnimProbe>& t) {
    t.op("Mark", &AnimProbe::Mark)
        .op("Hit", &AnimProbe::Hit)
        .op("Scale", &AnimProbe::Scale)
        .op("Flag", &AnimProbe::Flag)
        .op("Say", &AnimProbe::Say)
        .op("Count", &AnimProbe::Count)
        .op("Tally", &AnimProbe::Tally)
        .op("Hide", &AnimProbe::Hide)
        .op("Go", &AnimProbe::Go)
        .op("Halt", &AnimProbe::Halt);
  }
};

/// Registers Animator and the probe once per test program.
void registerAnimTestTypes();

}  // namespace fl::test
