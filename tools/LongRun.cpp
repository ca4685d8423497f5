/*
 * Watches the engine through a long run and turns what it saw into JSON or a chart. Each engine
 * step is bracketed by two calls: the first starts a clock, the second adds the step's cost to
 * running sums, follows how long pooled clones stay out, and takes a sample when a round start or
 * a time mark is due. A timed sample empties the span sums, so its costs cover the steps since the
 * one before. The sampler measures how much heap its own records take and leaves that out of the
 * figures.
 */
#include "tools/LongRun.h"

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/SceneObject.h"
#include "engine/physics/TriggerWorld.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "game/course/ObjectPooler.h"
#include "tools/AutoplayEyes.h"
#include "tools/Sketch.h"

namespace fl::app {

std::uint64_t heapInUse() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
  // Large blocks that malloc maps on their own are counted in hblkhd and not in uordblks, so both
  // are needed.
  const struct mallinfo2 m = mallinfo2();
  return std::uint64_t(m.uordblks) + std::uint64_t(m.hblkhd);
#else
  // Zero stands for no count, and the callers test for it.
  return 0;
#endif
}

bool heapCountIsExact() {
  // Blocks freed into glibc's per-thread cache still count as in use, so the figure is exact only
  // with that cache off. glibc reads this variable as the process starts, so it has to be set
  // before launch.
  const char* t = std::getenv("GLIBC_TUNABLES");
  return heapInUse() != 0 && t && std::strstr(t, "glibc.malloc.tcache_count=0");
}

void LongRunSampler::beforeStep() {
  // A steady clock, so a change of the system time during a step can't spoil the measurement.
  started_ = std::chrono::steady_clock::now();
}

void LongRunSampler::afterStep(Engine& e) {
  const double took =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
  // The span sum is cleared at each timed sample; the total runs on for the whole run.
  spanStep_ += took;
  totalStep_ += took;
  ++spanFrames_;
  const TriggerWorld::StepCounts& c = e.physics().lastStep();
  spanRefreshed_ += c.refreshed;
  spanTested_ += c.tested;
  spanRefreshedMost_ = std::max(spanRefreshedMost_, c.refreshed);
  spanCandidatesMost_ = std::max(spanCandidatesMost_, c.candidates);
  // Comes before the samples, which use the clone times only if the pool watched is the one now in
  // service.
  watchPool(e);
  if (roundDue_) {
    // Cleared first, so one request gives one sample.
    roundDue_ = false;
    sampleRoundStart(e);
  }
  // The clock's sum of fixed steps falls a hair short of the round minute.
  if (e.time().unscaledTime + 1e-6 >= nextMark_) sample(e);
}

namespace {

// What every sample reads of the engine as it stands; `held` is what the
// run's own records hold of the heap.
LongRunSample standing(Engine& e, std::uint64_t heap, std::int64_t held) {
  LongRunSample s;
  s.seconds = e.time().unscaledTime;
  s.stage = AutoplayEyes::stageShown(e);
  s.objects = e.objectCount();
  s.routines = e.routines().size();
  s.scenes = e.scenes().loadedScenes().size();
  s.colliders = e.physics().colliderCount();
  // Without a heap count the field is left alone. The subtraction is signed because `held` adds up
  // differences, which can be negative.
  if (heap != 0) s.heapBytes = std::uint64_t(std::int64_t(heap) - held);
  if (const game::ObjectPooler* pool = e.service<game::ObjectPooler>())
    for (const ObjectRef& ref : pool->pooledObjects)
      if (const SceneObject* o = ref.get()) {
        // The first clone of a tag creates its entry. Clones that no longer exist are skipped;
        // inactive ones count as clones but not as in use.
        PoolCount& n = s.pools[o->tag()];
        ++n.clones;
        if (o->activeInHierarchy()) ++n.inUse;
      }
  return s;
}

}  // namespace

void LongRunSampler::watchPool(Engine& e) {
  const game::ObjectPooler* pool = e.service<game::ObjectPooler>();
  // A new pool may sit at the address of the old one, so the id of its first clone is compared
  // too. Otherwise times from the old pool would be carried into the new.
  const ObjectId first =
      pool && !pool->pooledObjects.empty() ? pool->pooledObjects[0].id() : ObjectId{};
  if (pool != watched_ || !(first == watchedFirst_)) {
    watched_ = pool;
    watchedFirst_ = first;
    outSince_.clear();
    longestOut_.clear();
  }
  if (!pool) return;
  const double now = e.time().unscaledTime;
  // A pool may grow while it is watched. New slots start at -1, which means not out.
  if (outSince_.size() < pool->pooledObjects.size())
    outSince_.resize(pool->pooledObjects.size(), -1);
  for (std::size_t i = 0; i < pool->pooledObjects.size(); ++i) {
    const SceneObject* o = pool->pooledObjects[i].get();
    const bool out = o && o->activeInHierarchy();
    // Records when a clone was first seen out; later steps leave the time alone until it is back.
    if (out && outSince_[i] < 0) outSince_[i] = now;
    if (!out && outSince_[i] >= 0) {
      double& longest = longestOut_[o ? o->tag() : std::string()];
      // A clone first seen out at 12.0 s and back at 15.5 s has a stretch of 3.5 s. As the pool is
      // looked at once a step, times are exact to a step.
      longest = std::max(longest, now - outSince_[i]);
      outSince_[i] = -1;
    }
  }
}

void LongRunSampler::sampleRoundStart(Engine& e) {
  // Read before the record is stored, so that the growth measured at the end is the record's own
  // and can be taken off later samples. sample() does the same.
  const std::uint64_t before = heapInUse();
  rounds_.push_back(standing(e, before, ownBytes_ + (otherRecords_ ? *otherRecords_ : 0)));
  ownBytes_ += std::int64_t(heapInUse()) - std::int64_t(before);
}

void LongRunSampler::sample(Engine& e) {
  const std::uint64_t before = heapInUse();
  LongRunSample s = standing(e, before, ownBytes_ + (otherRecords_ ? *otherRecords_ : 0));
  // Before the first step no pool has been watched yet, and after a change the times belong to
  // another one; in both cases they are left out.
  if (const game::ObjectPooler* pool = e.service<game::ObjectPooler>(); pool && pool == watched_) {
    // These maxima aren't cleared by a sample, so they cover the whole time this pool has been
    // watched.
    for (const auto& [tag, longest] : longestOut_)
      if (auto it = s.pools.find(tag); it != s.pools.end()) it->second.longestOut = longest;
    const double now = e.time().unscaledTime;
    // A clone still out has no finished stretch, so its time so far is counted. One that never
    // comes back shows up as a value that grows from sample to sample.
    for (std::size_t i = 0; i < outSince_.size() && i < pool->pooledObjects.size(); ++i)
      if (const SceneObject* o = pool->pooledObjects[i].get(); o && outSince_[i] >= 0) {
        PoolCount& n = s.pools[o->tag()];
        n.longestOut = std::max(n.longestOut, now - outSince_[i]);
      }
  }
  s.frames = spanFrames_;
  // A sample with no steps behind it keeps the default averages, which avoids dividing by zero.
  if (spanFrames_ > 0) {
    const double n = double(spanFrames_);
    // Seconds to microseconds: 0.5 s over 1000 frames is 500 a step.
    s.stepMicros = spanStep_ * 1e6 / n;
    s.refreshedPerFrame = double(spanRefreshed_) / n;
    s.testedPerFrame = double(spanTested_) / n;
  }
  s.refreshedMost = spanRefreshedMost_;
  s.candidatesMost = spanCandidatesMost_;
  samples_.push_back(std::move(s));
  ownBytes_ += std::int64_t(heapInUse()) - std::int64_t(before);
  spanStep_ = 0;
  spanFrames_ = spanRefreshed_ = spanTested_ = 0;
  spanRefreshedMost_ = spanCandidatesMost_ = 0;
  // The next whole multiple of the interval, so marks don't drift with the moment of sampling.
  // With 60 s marks and the clock at 59.9999999, the small addition gives floor 1 and a next mark
  // of 120; without it the mark would stay at 60 and the next step would sample again. The
  // interval must be above zero.
  nextMark_ = (std::floor(e.time().unscaledTime / every_ + 1e-6) + 1) * every_;
}

nlohmann::json samplesJson(const std::vector<LongRunSample>& samples, bool withCost) {
  using nlohmann::json;
  // Rounds to the nearest multiple of the unit: 12.3456 with 0.01 gives 12.35.
  auto round = [](double v, double unit) { return std::round(v / unit) * unit; };
  json out = json::array();
  for (const LongRunSample& s : samples) {
    // Made an object at once, so a sample without pools is written as {} and not as null.
    json pools = json::object();
    for (const auto& [tag, n] : s.pools)
      pools[tag] = {
          {"clones", n.clones}, {"in_use", n.inUse}, {"longest_out", round(n.longestOut, 0.01)}};
    json j = {{"seconds", round(s.seconds, 0.01)},
              {"stage", s.stage},
              {"objects", s.objects},
              {"routines", s.routines},
              {"scenes", s.scenes},
              {"colliders", s.colliders},
              {"heap_bytes", s.heapBytes},
              {"pools", pools}};
    // The cost fields are optional because step time is wall time, which differs between runs even
    // when the game plays out the same.
    if (withCost) {
      j["frames"] = s.frames;
      j["step_us"] = round(s.stepMicros, 0.01);
      j["colliders_refreshed_per_frame"] = round(s.refreshedPerFrame, 0.01);
      j["colliders_refreshed_most"] = s.refreshedMost;
      j["pair_tests_per_frame"] = round(s.testedPerFrame, 0.01);
      j["candidate_pairs_most"] = s.candidatesMost;
    }
    out.push_back(std::move(j));
  }
  return out;
}

namespace {

struct Series {
  const char* name;
  std::vector<double> values;
};

// What the chart plots, one value a sample each.
std::vector<Series> plotsOf(const std::vector<LongRunSample>& samples) {
  // Keeps one value for each sample in the same order, which drawPlot relies on when it looks up a
  // value's time by index.
  auto series = [&](const char* name, auto get) {
    Series s{name, {}};
    for (const LongRunSample& x : samples) s.values.push_back(double(get(x)));
    return s;
  };
  auto clones = [](const LongRunSample& x, bool inUse) {
    std::size_t n = 0;
    for (const auto& [tag, c] : x.pools) n += inUse ? c.inUse : c.clones;
    return n;
  };
  // The first sample is taken before any step: it has no frame cost.
  auto cost = [](const LongRunSample& x, double v) { return x.frames ? v : std::nan(""); };
  return {
      series("live objects", [](const LongRunSample& x) { return x.objects; }),
      series("timed routines", [](const LongRunSample& x) { return x.routines; }),
      series("heap in use, MB", [](const LongRunSample& x) { return double(x.heapBytes) / 1e6; }),
      series("pool clones, all tags", [&](const LongRunSample& x) { return clones(x, false); }),
      series("us per step (wall)", [&](const LongRunSample& x) { return cost(x, x.stepMicros); }),
      series("colliders re-examined per frame",
             [&](const LongRunSample& x) { return cost(x, x.refreshedPerFrame); }),
  };
}

constexpr float kPlotW = 460, kPlotH = 150;
const SketchColor kWhite{255, 255, 255}, kNavy{0x22, 0x33, 0x4F}, kGrid{0xD4, 0xE1, 0xEE},
    kBlue{0x3E, 0x8E, 0xD0};

// One plot with its top-left corner at (x0, y0): its scale, the round
// starts and the minutes along the bottom, then the line through the samples.
void drawPlot(Sketch& sk, const Series& plot, float x0, float y0,
              const std::vector<LongRunSample>& samples,
              const std::vector<LongRunSample>& roundStarts, double minutes) {
  double hi = 0;
  for (double v : plot.values)
    if (std::isfinite(v)) hi = std::max(hi, v);
  // Leaves 15 percent of room above the highest value. A plot of zeros, or of nothing, gets a top
  // of 1, so the division by `hi` below holds.
  hi = hi > 0 ? hi * 1.15 : 1;
  sk.text(plot.name, x0 + kPlotW / 2, y0 - 14, 13, kNavy, kWhite);
  // Three grid lines, at the bottom, middle and top: a highest value of 200 gives 0.0, 115 and
  // 230.
  for (int k = 0; k <= 2; ++k) {
    const float y = y0 + kPlotH - kPlotH * float(k) / 2;
    sk.line({x0, y}, {x0 + kPlotW, y}, kGrid, 1);
    char label[32];
    const double v = hi * k / 2;
    std::snprintf(label, sizeof label, v >= 100 ? "%.0f" : "%.1f", v);
    sk.text(label, x0 - 30, y, 11, kNavy, kWhite);
  }
  for (const LongRunSample& r : roundStarts) {
    const float x = x0 + kPlotW * float(r.seconds / 60 / minutes);
    sk.line({x, y0}, {x, y0 + kPlotH}, kGrid, 1);
  }
  for (int m = 0; m <= 4; ++m) {
    const float x = x0 + kPlotW * float(m) / 4;
    // Labels are rounded to whole minutes while their places aren't: a run of 10 minutes reads 0,
    // 3, 5, 8 and 10.
    sk.text(std::to_string(int(std::lround(minutes * m / 4))) + " min", x, y0 + kPlotH + 14, 11,
            kNavy, kWhite);
  }
  bool have = false;
  Vec2 prev{};
  for (std::size_t k = 0; k < samples.size(); ++k) {
    const double v = plot.values[k];
    // The line isn't broken at a skipped value; it joins the points on either side.
    if (!std::isfinite(v)) continue;
    const Vec2 p{x0 + kPlotW * float(samples[k].seconds / 60 / minutes),
                 y0 + kPlotH - kPlotH * float(v / hi)};
    if (have) sk.line(prev, p, kBlue, 2);
    prev = p;
    have = true;
  }
}

}  // namespace

bool drawLongRunChart(const std::vector<LongRunSample>& samples,
                      const std::vector<LongRunSample>& roundStarts, const std::string& title,
                      const std::string& artDir, const std::string& path, std::string& error) {
  const std::vector<Series> plots = plotsOf(samples);
  const float left = 70, top = 70, gapX = 90, gapY = 70;
  // Rounds up, so an odd plot out still gets a row. Six plots make three rows and a picture of
  // 1110 by 710 pixels.
  const int cols = 2, rows = int(plots.size() + 1) / cols;
  const int width = int(left + cols * kPlotW + (cols - 1) * gapX + 30);
  const int height = int(top + rows * kPlotH + (rows - 1) * gapY + 50);
  Sketch sk(width, height, artDir);
  if (!sk.ok()) {
    error = sk.error();
    return false;
  }
  sk.clear(kWhite);
  sk.text(title, float(width) / 2, 24, 16, kNavy, kWhite);
  // The time axis ends at the last sample, so samples must be in time order. It spans at least one
  // minute, which keeps a short or empty run from dividing by zero.
  const double minutes = samples.empty() ? 1 : std::max(1.0, samples.back().seconds / 60);
  for (std::size_t i = 0; i < plots.size(); ++i)
    drawPlot(sk, plots[i], left + float(i % cols) * (kPlotW + gapX),
             top + float(i / cols) * (kPlotH + gapY), samples, roundStarts, minutes);
  if (std::string why; !sk.savePng(path, &why)) {
    error = "can't write " + path + ": " + why;
    return false;
  }
  return true;
}

}  // namespace fl::app
