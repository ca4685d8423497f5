#pragma once
// A game behaviour: a component with timed routines. Routines are started by
// registered name (TypeBuilder::routine) or by reference, and stopped by name
// or all at once. Every routine of a behaviour ends when its object is
// deactivated.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"

namespace fl {

class Behaviour : public Component {
 public:
  /// Starts the routine registered under `name`; its first step runs now.
  /// Nothing starts when the object is inactive or no routine has that name.
  RoutineId startRoutine(std::string_view name);
  /// Starts a routine made by the caller; `name` (optional, must outlive the
  /// routine) lets stopRoutine(name) find it.
  RoutineId startRoutine(Routine r, std::string_view name = {});
  void stopRoutine(std::string_view name);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();
  int runningRoutines(std::string_view name = {}) const;
};

}  // namespace fl
