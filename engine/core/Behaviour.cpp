/*
 * Starts, stops and counts a behaviour's routines through the world's scheduler, with the
 * behaviour as their owner. Starting returns an empty id while the object is inactive in its
 * hierarchy, and a start by name alone also does so when the type is absent or has no such
 * routine.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

namespace fl {

RoutineId Behaviour::startRoutine(std::string_view name) {
  if (!object().activeInHierarchy() || !type()) return {};
  const RoutineInfo* info = type()->routine(name);
  if (!info) return {};
  // The registered name outlives the routine; the caller's view may not.
  return world().routines().start(*this, info->name, info->make(*this));
}

RoutineId Behaviour::startRoutine(Routine r, std::string_view name) {
  if (!object().activeInHierarchy()) return {};
  return world().routines().start(*this, name, std::move(r));
}

void Behaviour::stopRoutine(std::string_view name) {
  world().routines().stop(*this, name);
}

void Behaviour::stopRoutine(RoutineId id) {
  world().routines().stop(id);
}

void Behaviour::stopAllRoutines() {
  world().routines().stopAll(*this);
}

int Behaviour::runningRoutines(std::string_view name) const {
  return world().routines().count(*this, name);
}

}  // namespace fl
