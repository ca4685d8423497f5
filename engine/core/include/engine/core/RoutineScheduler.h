#pragma once
// Runs the timed routines of all behaviours. Routines resume in the order they
// were started. A routine stopped while it is running finishes its current
// step and is never resumed; a suspended routine that is stopped is destroyed
// at once (its locals' destructors run).
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"

namespace fl {

class Behaviour;

/// Identifies one started routine; stale once it ends.
struct RoutineId {
  std::uint64_t serial = 0;
  explicit operator bool() const { return serial != 0; }
};

class RoutineScheduler {
 public:
  RoutineScheduler();
  ~RoutineScheduler();

  /// Takes `r`, runs its first step now and keeps it if it waits. `name` must
  /// outlive the routine (a literal or a registered routine name); it may be
  /// empty for a routine started by reference.
  RoutineId start(Behaviour& owner, std::string_view name, Routine r);

  void stop(Behaviour& owner, std::string_view name);
  void stop(RoutineId id);
  void stopAll(Behaviour& owner);
  bool isRunning(RoutineId id) const;
  /// How many live routines `owner` has under `name` (all of them when empty).
  int count(const Behaviour& owner, std::string_view name = {}) const;
  std::size_t size() const;

  /// The routine pass of a frame: resumes routines waiting for a frame, and
  /// those whose wait in seconds is over at game time `now`.
  void resumeDue(double now, std::uint64_t frame);
  /// The end-of-frame pass.
  void resumeEndOfFrame(std::uint64_t frame);

  /// Game time and frame at which waits started now are counted.
  void setClock(double now, std::uint64_t frame) {
    now_ = now;
    frame_ = frame;
  }

  /// Destroys every routine (engine shutdown, tests).
  void clear();

 private:
  struct Entry {
    Behaviour* owner;
    std::string_view name;
    Routine::Handle handle;
    std::uint64_t serial;
    WaitKind kind;
    double wakeTime;
    std::uint64_t suspendFrame;
    bool dead;
    bool running;
  };
  void step(std::size_t index);
  void kill(std::size_t index);
  template <class Match>
  void killWhere(Match match);
  void compact();

  std::vector<Entry> entries_;
  std::uint64_t nextSerial_ = 1;
  double now_ = 0;
  std::uint64_t frame_ = 0;
  int passDepth_ = 0;
};

}  // namespace fl
