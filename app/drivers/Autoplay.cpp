/*
 * Plays the stages from autoFrom to autoTo and turns the outcome into an exit status.
 * autoplayBeforeScene() puts the starting stage into the settings. autoplayLoop() fills the play
 * settings, adds a sampler's hooks when autoLoopFor is above zero, and lets playStages() do the
 * run; then the report is written if a path was given, and the status passes through verdict() to
 * finish(). The hooks refer to locals of autoplayLoop(), so they must not be called after it
 * returns.
 */
#include "tools/Autoplay.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <ostream>

#include "app/Session.h"
#include "engine/core/AtomicFile.h"
#include "engine/settings/Settings.h"
#include "platform/HeadlessPlatform.h"
#include "tools/LongRun.h"

namespace fl::app {

namespace {

AutoplaySettings settingsFrom(const Options& o) {
  AutoplaySettings as;
  as.from = o.autoFrom;
  as.to = o.autoTo;
  as.attempts = o.autoAttempts;
  as.takeContinue = o.autoContinue;
  as.fps = o.fps;
  as.loopFor = o.autoLoopFor;
  handsFromName(o.autoHands, as.hands);
  return as;
}

// A long run is sampled from before its first step to after its last.
void sampleLongRun(Session& s, AutoplaySettings& as, AutoplayReport& report,
                   std::optional<LongRunSampler>& sampler) {
  Engine& engine = *s.engine;
  sampler.emplace();
  sampler->setOtherRecords(&report.heldBytes);
  sampler->sample(engine);
  sampler->sampleRoundStart(engine);
  as.heapProbe = &heapInUse;
  const int from = s.options.autoFrom;
  // `sampler` is the caller's optional and outlives this function, so a reference will do; `from`
  // is a local here and has to be copied.
  as.startedAfresh = [&sampler, from](int stage) {
    if (stage == from) sampler->roundStarts();
  };
  as.beforeStep = [&sampler] { sampler->beforeStep(); };
}

// Keeps three decimals, so 12.34567 becomes 12.346.
double rounded(double seconds) {
  return std::round(seconds * 1000) / 1000;
}

// The report and its chart; false (said on `err`) when either can't be written.
bool writeReport(Session& s, const AutoplayReport& report, const LongRunSampler* sampler,
                 double wall) {
  const Options& o = s.options;
  nlohmann::json j = reportObject(report);
  if (sampler) {
    j["wall_seconds"] = rounded(wall);
    j["step_wall_seconds"] = rounded(sampler->stepSeconds());
    j["heap_exact"] = heapCountIsExact();
    j["samples"] = samplesJson(sampler->samples());
    j["round_starts"] = samplesJson(sampler->roundStartSamples(), false);
  }
  // The report goes first: if it fails no chart is tried, and if only the chart fails the report
  // stays on disk, though the result is still false.
  AtomicWriteError notWritten;
  if (!replaceFileAtomically(o.autoReport, j.dump(1) + "\n", Replacing::RegularFile, &notWritten)) {
    s.err << "frostline: can't write the report to " << o.autoReport << ": " << notWritten.text()
          << "\n";
    return false;
  }
  const std::string art = (std::filesystem::path(s.contentDir) / "art").string();
  const std::string chart = chartPathFor(o.autoReport);
  std::string why;
  char title[160];
  // autoLoopFor is in seconds, so 5400 is titled as 90 min; snprintf cuts a title that would
  // outgrow the buffer.
  std::snprintf(title, sizeof title, "Long run, seed %llu: stages %d-%d for %.0f min",
                static_cast<unsigned long long>(s.seed), o.autoFrom, o.autoTo, o.autoLoopFor / 60);
  const bool drawn = sampler ? drawLongRunChart(sampler->samples(), sampler->roundStartSamples(),
                                                title, art, chart, why)
                             : drawReportChart(report, art, chart, why);
  if (!drawn) s.err << "frostline: can't draw the report's chart: " << why << "\n";
  return drawn;
}

// A signal's stop is said by finish(), with the other kinds of run; a long
// run is about what it keeps, not what it clears: the report says.
int verdict(Session& s, bool went, const AutoplayReport& report, int status) {
  const Options& o = s.options;
  // Returns `status` rather than 0, so that a report that couldn't be written still counts after a
  // signal or a completed long run.
  if (StopSignals::caught() || (o.autoLoopFor > 0 && went)) return status;
  if (!went) {
    s.err << "frostline: the autoplay couldn't go on\n";
    return 1;
  }
  // An earlier failure outranks uncleared stages: with `status` already 1, neither this message
  // nor exit code 3 is given.
  if (!report.allCleared() && status == 0) {
    s.err << "frostline: the autoplay didn't clear every stage from " << o.autoFrom << " to "
          << o.autoTo << "\n";
    return 3;
  }
  return status;
}

}  // namespace

void autoplayBeforeScene(Session& s) {
  const int from = s.options.autoFrom;
  // Splits a stage counted from 1 into a cycle and a place from 1 to 10. Taking 1 off first keeps
  // the tenth stage in its own cycle: 37 gives 4 and 7, 40 gives 4 and 10, 41 gives 5 and 1.
  s.engine->settings().setInt("gamecycle", (from - 1) / 10 + 1);
  s.engine->settings().setInt("stageadd", (from - 1) % 10 + 1);
}

int autoplayLoop(Session& s) {
  Engine& engine = *s.engine;
  AutoplaySettings as = settingsFrom(s.options);
  as.handsSeed = s.seed;
  AutoplayReport report;
  report.seed = s.seed;
  std::optional<LongRunSampler> sampler;
  if (s.options.autoLoopFor > 0) sampleLongRun(s, as, report, sampler);
  // The sampler comes first, so the frame that ends the run is measured too; after a quit or a
  // signal the observer is skipped.
  as.afterFrame = [&] {
    if (sampler) sampler->afterStep(engine);
    return !s.platform->quitRequested() && !StopSignals::caught() &&
           s.observer->afterFrame(s.err) && !engine.trace().failed();
  };
  // Times the play alone; writing the report and drawing its chart fall outside.
  const auto wallStart = std::chrono::steady_clock::now();
  const bool went = playStages(engine, as, report, &s.out);
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  int status = 0;
  if (!s.options.autoReport.empty() && !writeReport(s, report, sampler ? &*sampler : nullptr, wall))
    status = 1;
  return finish(s, verdict(s, went, report, status));
}

}  // namespace fl::app
