#pragma once
// A probe that notes each contact it receives as "label<-otherName" in the
// probe log, and can run an action from inside the handler (to deactivate,
// destroy or spawn mid-delivery).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "tests/support/Probe.h"

namespace fl::test {

class ContactProbe : public Behaviour {
 public:
  std::string label = "?";
  std::function<void(Collider&)> onContact;
  std::vector<Collider*> others;

  void onTriggerEnter(Collider& other) override {
    others.push_back(&other);
    probeLog().push_back(label + "<-" + other.object().name());
    if (onContact) onContact(other);
  }
};

}  // namespace fl::test
