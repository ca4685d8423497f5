#pragma once
// A behaviour that writes every callback it receives into a shared log, so
// lifecycle tests can compare the order of events across objects.
#include <string>
#include <vector>

#include "engine/content/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

namespace fl::test {

inline std::vector<std::string>& probeLog() {
  static std::vector<std::string> log;
  return log;
}

class Probe : public Behaviour {
 public:
  std::string label = "?";
  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
  void note(const std::string& what) { probeLog().push_back(label + ":" + what); }

  static void reflect(TypeBuilder<Probe>& t) { t.field("label", &Probe::label); }
};

}  // namespace fl::test
