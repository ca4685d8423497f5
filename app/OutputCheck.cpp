#include "app/OutputCheck.h"

#include <filesystem>
#include <ostream>

#include "engine/core/AtomicFile.h"
#include "engine/settings/Settings.h"
#include "platform/DesktopGameServices.h"
#include "tools/Autoplay.h"

namespace fl::app {

namespace fs = std::filesystem;

namespace {

// One file under two names (./a and a, a link and its target, two hard
// links) is one file.
bool sameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  const fs::path ca = fs::weakly_canonical(fs::absolute(a, ec), ec);
  const fs::path cb = fs::weakly_canonical(fs::absolute(b, ec), ec);
  if (ca == cb) return true;
  return fs::exists(a, ec) && fs::exists(b, ec) && fs::equivalent(a, b, ec);
}

}  // namespace

std::vector<Output> outputsOf(const Options& o) {
  std::vector<Output> outs;
  if (!o.traceFile.empty() && o.traceFile != "-") outs.push_back({"--trace", o.traceFile});
  if (!o.recordFile.empty()) outs.push_back({"--record", o.recordFile});
  for (const Screenshot& s : o.screenshots) outs.push_back({"--screenshot", s.path});
  if (!o.autoReport.empty()) {
    outs.push_back({"--report", o.autoReport});
    outs.push_back({"--report's chart", chartPathFor(o.autoReport)});
  }
  if (o.mode == Options::Mode::CourseMap) outs.push_back({"--course-map", o.mapPath});
  return outs;
}

std::string outputClash(const Options& o, const std::string& dataDir) {
  const std::vector<Output> outs = outputsOf(o);
  std::vector<Output> kept;
  if (!dataDir.empty()) {
    kept.push_back({"the settings", (fs::path(dataDir) / Settings::kFileName).string()});
    kept.push_back({"the game services' record",
                    (fs::path(dataDir) / DesktopGameServices::kFileName).string()});
  }
  if (!o.inputFile.empty()) kept.push_back({"the input script", o.inputFile});
  if (!o.replayFile.empty()) kept.push_back({"the recording played", o.replayFile});
  for (std::size_t i = 0; i < outs.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j)
      if (sameFile(outs[i].path, outs[j].path))
        return outs[j].flag + " and " + outs[i].flag + " would both write " + outs[i].path;
    for (const Output& k : kept)
      if (sameFile(outs[i].path, k.path))
        return outs[i].flag + " " + outs[i].path + " would write over " + k.flag + " (" + k.path +
               ")";
  }
  return {};
}

int checkOutputs(const Options& o, std::ostream& err) {
  // A headless run (a replay and the autoplay included), unless told
  // where, keeps no one's saves; a check or a course map keeps none at all
  // (and makes no data folder).
  const bool keepsSaves = o.mode == Options::Mode::Window || o.mode == Options::Mode::Headless;
  const bool scratchData = o.dataDir.empty() && o.mode == Options::Mode::Headless;
  std::string dataDir;
  if (keepsSaves && !scratchData && !outputsOf(o).empty())
    dataDir = o.dataDir.empty() ? Settings::defaultDataDir() : o.dataDir;
  if (const std::string clash = outputClash(o, dataDir); !clash.empty()) {
    err << "frostline: " << clash << "\nRun with --help for more information.\n";
    return 2;
  }
  // Each output's temporary is made, and dropped, before anything runs.
  for (const Output& output : outputsOf(o)) {
    if (output.flag == "--trace") continue;  // opened itself before the first frame
    AtomicOutput probe;
    if (!probe.open(output.path, Replacing::RegularFile)) {
      err << "frostline: can't write " << output.flag << " " << output.path << ": "
          << probe.error().text() << "\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace fl::app
