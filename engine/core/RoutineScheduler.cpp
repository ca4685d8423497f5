/*
 * Runs coroutines on behalf of Behaviours. A routine runs at once in start() up to its first
 * suspension; step() then records what it waits for, and resumeDue() or resumeEndOfFrame() steps
 * it again when that comes. Stopped and finished entries are only marked dead while a pass is on:
 * passDepth_ counts nested passes, and the outermost one compacts, so that indexes stay valid
 * throughout.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

namespace fl {

RoutineScheduler::RoutineScheduler() {
  entries_.reserve(256);
}

RoutineScheduler::~RoutineScheduler() {
  clear();
}

RoutineId RoutineScheduler::start(Behaviour& owner, std::string_view name, Routine r) {
  if (!r.valid()) return {};
  const std::uint64_t serial = nextSerial_++;
  entries_.push_back(
      Entry{&owner, name, r.release(), serial, WaitKind::None, 0, frame_, false, false});
  const std::size_t index = entries_.size() - 1;
  // Code run by the step may start or stop routines; the raised depth keeps their compact() from
  // shifting index.
  ++passDepth_;
  step(index);
  --passDepth_;
  // A routine that finished or was stopped within its first step gets an empty id.
  const bool alive = !entries_[index].dead;
  if (passDepth_ == 0) compact();
  return alive ? RoutineId{serial} : RoutineId{};
}

void RoutineScheduler::step(std::size_t index) {
  Routine::Handle h = entries_[index].handle;
  entries_[index].running = true;
  // Reset so that a suspension that sets no wait reads as None, which resumeDue() treats like
  // NextFrame.
  h.promise().waitKind = WaitKind::None;
  h.resume();
  // entries_ may have grown during the step; index stays valid, references don't.
  Entry& e = entries_[index];
  e.running = false;
  if (e.dead || h.done()) {
    e.dead = true;
    if (e.handle) {
      e.handle.destroy();
      e.handle = {};
    }
    return;
  }
  e.kind = h.promise().waitKind;
  // Only used for waits in seconds: with now_ at 10 and 0.5 to wait, the routine is due once now
  // reaches 10.5.
  e.wakeTime = now_ + h.promise().waitSeconds;
  e.suspendFrame = frame_;
}

void RoutineScheduler::kill(std::size_t index) {
  Entry& e = entries_[index];
  if (e.dead) return;
  e.dead = true;
  // A running coroutine can't be destroyed, so one that stops itself is only marked here; step()
  // destroys it when control comes back.
  if (!e.running && e.handle) {
    // Cleared before destroying: the destructors below may grow entries_.
    Routine::Handle h = e.handle;
    e.handle = {};
    h.destroy();
  }
}

template <class Match>
void RoutineScheduler::killWhere(Match match) {
  // Destroying a frame runs its locals' destructors, which may stop or start
  // routines themselves: walk by index and compact only at the outermost level.
  ++passDepth_;
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (!entries_[i].dead && match(entries_[i])) kill(i);
  --passDepth_;
  if (passDepth_ == 0) compact();
}

void RoutineScheduler::stop(Behaviour& owner, std::string_view name) {
  killWhere([&](const Entry& e) { return e.owner == &owner && e.name == name; });
}

void RoutineScheduler::stop(RoutineId id) {
  killWhere([&](const Entry& e) { return e.serial == id.serial; });
}

void RoutineScheduler::stopAll(Behaviour& owner) {
  killWhere([&](const Entry& e) { return e.owner == &owner; });
}

bool RoutineScheduler::isRunning(RoutineId id) const {
  if (!id) return false;
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return !e.dead && e.serial == id.serial; });
}

// An empty name counts all live routines of the owner.
int RoutineScheduler::count(const Behaviour& owner, std::string_view name) const {
  int n = 0;
  for (const auto& e : entries_)
    if (!e.dead && e.owner == &owner && (name.empty() || e.name == name)) ++n;
  return n;
}

std::size_t RoutineScheduler::size() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

void RoutineScheduler::resumeDue(double now, std::uint64_t frame) {
  setClock(now, frame);
  ++passDepth_;
  // Routines started during this pass wait for a later frame.
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Entry& e = entries_[i];
    // A routine that suspended in frame 7 is first looked at in frame 8, even if its wait in
    // seconds is already over.
    if (e.dead || e.running || e.suspendFrame >= frame) continue;
    const bool due = e.kind == WaitKind::NextFrame || e.kind == WaitKind::None ||
                     (e.kind == WaitKind::Seconds && now >= e.wakeTime);
    if (due) step(i);
  }
  --passDepth_;
  if (passDepth_ == 0) compact();
}

void RoutineScheduler::resumeEndOfFrame(std::uint64_t frame) {
  frame_ = frame;
  ++passDepth_;
  // No suspendFrame test here: a wait begun earlier in this frame ends in it. One begun during
  // this pass holds until the next call, as each index is visited once and n leaves out new
  // entries.
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Entry& e = entries_[i];
    if (e.dead || e.running || e.kind != WaitKind::EndOfFrame) continue;
    step(i);
  }
  --passDepth_;
  if (passDepth_ == 0) compact();
}

void RoutineScheduler::compact() {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [](const Entry& e) { return e.dead && !e.running; }),
                 entries_.end());
}

void RoutineScheduler::clear() {
  ++passDepth_;
  // The size is read anew each turn, so routines started by the destructors run here are killed as
  // well.
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (!entries_[i].running) kill(i);
  --passDepth_;
  entries_.clear();
}

}  // namespace fl
