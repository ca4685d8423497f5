#pragma once
// A behaviour that writes each contact it receives as "label<-otherName" into
// a shared log, and can run an action from inside the handler (to deactivate,
// destroy or spawn mid-delivery).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace fl::test {

inline std::vector<std::string>& contactLog() {
  static std::vector<std::string> log;
  return log;
}

class ContactProbe : public Behaviour {
 public:
  std::string label = "?";
  std::function<void(Collider&)> onContact;
  std::vector<Collider*> others;

  void onTriggerEnter(Collider& other) override {
    others.push_back(&other);
    contactLog().push_back(label + "<-" + other.object().name());
    if (onContact) onContact(other);
  }
};

}  // namespace fl::test
