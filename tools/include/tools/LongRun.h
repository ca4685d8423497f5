#pragma once
// What a long autoplay run watches, once a minute of run time: whether
// anything the game keeps grows the longer it is played (the pool's clones
// by tag, the live objects, the timed routines, the heap in use) and whether
// its frames grow dearer (the wall time of the engine's step, the colliders
// the trigger world re-examined). A pool or a heap that only grows is a leak
// even when each frame is fine.
//
// The heap is glibc's own count of the bytes malloc has handed out and not
// had back (mallinfo2: arena bytes in use plus mmapped blocks), less what the
// run's own records hold: the samples taken so far and the report (each
// measured by the same count as it grew), which would otherwise pass for a
// slow leak. Where the C library has no mallinfo2 it reads 0. Small blocks
// freed into malloc's per-thread cache still count as in use, which blurs
// the figure by a few kilobytes and hides some of the records' own growth
// from their measure; run with GLIBC_TUNABLES=glibc.malloc.tcache_count=0
// (scripts/longrun.sh does) for an exact count.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/ObjectId.h"

namespace fl {
class Engine;
}

namespace fl::app {

struct PoolCount {
  std::size_t clones = 0;  ///< made so far: in the pool or out of it
  std::size_t inUse = 0;   ///< active in the hierarchy, i.e. handed out
  /// The longest any clone of the tag has been out at a stretch, in run
  /// seconds, since the pool was made (one still out counts to now). A
  /// clone that never comes back is how a pool leaks: it grows to replace it.
  double longestOut = 0;
};

struct LongRunSample {
  double seconds = 0;  ///< run time at the sample
  int stage = 0;       ///< the stage the HUD shows (0: none is shown)
  std::size_t objects = 0, routines = 0, scenes = 0, colliders = 0;
  std::uint64_t heapBytes = 0;
  std::map<std::string, PoolCount> pools;  ///< by tag; empty while no pool is loaded
  // Over the frames since the previous sample:
  std::uint64_t frames = 0;
  double stepMicros = 0;           ///< mean wall time of one step
  double refreshedPerFrame = 0;    ///< colliders re-examined, mean per frame
  std::size_t refreshedMost = 0;   ///< ... and in the busiest frame
  double testedPerFrame = 0;       ///< pair shape tests, mean per frame
  std::size_t candidatesMost = 0;  ///< candidate pairs held, most at once
};

/// The heap in use now, in bytes (see above).
std::uint64_t heapInUse();
/// Whether this process counts its heap exactly (the cache is off).
bool heapCountIsExact();

/// Counts every step of a run and takes a sample each time the run time
/// passes another `every` seconds (and one at the start, before any step).
/// A round's start (the game loaded afresh at the first stage) is sampled as
/// well, on its own: the game is then in the same state each round, so
/// anything that leaks shows there without the ups and downs of play.
class LongRunSampler {
 public:
  explicit LongRunSampler(double every = 60) : every_(every) {
    // Room for every clone a pool makes, so that watching them allocates
    // nothing the heap figure would show.
    outSince_.reserve(4096);
  }
  /// Just before a step: its clock starts.
  void beforeStep();
  /// Just after it: the step is counted and, when a mark is passed, sampled.
  void afterStep(Engine& e);
  /// A sample of the engine as it stands, with the counts since the last.
  void sample(Engine& e);
  /// A round's start: the engine as it stands, without the frame counts.
  void sampleRoundStart(Engine& e);
  /// Heap bytes held by records other than the samples (the report), left
  /// out of the heap figure from now on.
  void setOtherRecords(const std::int64_t* bytes) { otherRecords_ = bytes; }
  /// The next step loads the game afresh at the first stage: it's sampled.
  void roundStarts() { roundDue_ = true; }
  const std::vector<LongRunSample>& samples() const { return samples_; }
  const std::vector<LongRunSample>& roundStartSamples() const { return rounds_; }
  /// Wall seconds spent in steps, all told.
  double stepSeconds() const { return totalStep_; }

 private:
  double every_;
  double nextMark_ = -1;  // before the first sample
  std::chrono::steady_clock::time_point started_;
  double spanStep_ = 0, totalStep_ = 0;
  std::uint64_t spanFrames_ = 0, spanRefreshed_ = 0, spanTested_ = 0;
  std::size_t spanRefreshedMost_ = 0, spanCandidatesMost_ = 0;
  std::int64_t ownBytes_ = 0;  // what samples_ holds, by the heap's count
  const std::int64_t* otherRecords_ = nullptr;
  bool roundDue_ = false;
  // Per clone of the pool being watched (by its place in the pool): when it
  // went out (-1: in the pool), and the longest stretch out so far by tag.
  void watchPool(Engine& e);
  // The pool watched, known by its first clone: a new pool may well be
  // made where the last one was.
  const void* watched_ = nullptr;
  ObjectId watchedFirst_;
  std::vector<double> outSince_;
  std::map<std::string, double> longestOut_;
  std::vector<LongRunSample> samples_, rounds_;
};

/// The samples as JSON; `withCost` adds the frame counts (the minutes have
/// them, the round starts don't).
nlohmann::json samplesJson(const std::vector<LongRunSample>& samples, bool withCost = true);

/// The samples as a PNG: one small plot per quantity over the run's minutes,
/// each round's start marked.
bool drawLongRunChart(const std::vector<LongRunSample>& samples,
                      const std::vector<LongRunSample>& roundStarts, const std::string& title,
                      const std::string& artDir, const std::string& path, std::string& error);

}  // namespace fl::app
