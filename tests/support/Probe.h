#pragma once
// Probes: behaviours that note what happens to them into one log, in the
// order it happened across every object of a test, so a test compares the
// whole sequence. Each test clears the log before it starts. Probes for one
// concern (contacts, content fields, animation events) sit beside their tests
// and note into the same log.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"

namespace fl::test {

/// What the probes of this test program saw, oldest first.
inline std::vector<std::string>& probeLog() {
  static std::vector<std::string> log;
  return log;
}

/// Notes "label:what".
inline void note(const std::string& label, const std::string& what) {
  probeLog().push_back(label + ":" + what);
}

/// Notes every lifecycle callback it receives: "label:awake", "label:enable",
/// "label:start", "label:update", "label:disable", "label:destroy".
class Probe : public Behaviour {
 public:
  std::string label = "?";
  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
  void note(const std::string& what) const { test::note(label, what); }

  static void reflect(TypeBuilder<Probe>& t) { t.field("label", &Probe::label); }
};

}  // namespace fl::test
