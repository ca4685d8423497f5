#pragma once
// The program's command line run in the test's own process, and a headless
// ride of the real game through it, from a fresh data folder holding the
// settings given, with a snapshot in the trace every frame. What the ride left is its exit status,
// its error output and the trace's lines (and, asked for, the settings file it left).
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "tests/support/ScratchFolder.h"

namespace fl::test {

/// The program's command line run in-process (`args` begins with the
/// program's name); its exit status, what it wrote to stderr into `err`.
inline int runProgram(const std::vector<std::string>& args, std::string& err) {
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  std::ostringstream out, e;
  const int code = app::runCommandLine(int(argv.size()), argv.data(), out, e);
  err = e.str();
  return code;
}

struct Ride {
  int code = -1;
  std::string err;
  std::vector<nlohmann::json> lines;

  std::vector<nlohmann::json> events(const std::string& kind) const {
    std::vector<nlohmann::json> out;
    for (const auto& l : lines)
      if (l["event"] == kind) out.push_back(l);
    return out;
  }
  std::vector<nlohmann::json> snapshots() const { return events("snapshot"); }
  /// The snapshot of frame `f`; null when there is none.
  nlohmann::json at(std::int64_t f) const {
    for (const auto& l : lines)
      if (l["event"] == "snapshot" && l["frame"] == f) return l;
    return {};
  }
  /// When the run state first took `value`; -1 if it never did.
  double firstState(int value) const {
    for (const auto& e : events("state"))
      if (e["value"] == value) return e["time"].get<double>();
    return -1;
  }
};

struct RideSetUp {
  std::string settings;  ///< the settings file the data folder starts with
  std::string input;     ///< the input script
  double seconds = 10;
  int seed = 1;
  std::vector<std::string> extra = {};  ///< more command-line arguments
};

inline Ride ride(const RideSetUp& s, std::string* settingsOut = nullptr) {
  namespace fs = std::filesystem;
  const fl::test::ScratchFolder dir{"ride"};
  fs::create_directories(dir / "data");
  std::ofstream(dir / "data" / "settings.txt") << s.settings;
  std::ofstream(dir / "input.txt") << s.input;
  const std::string in = (dir / "input.txt").string(), trace = (dir / "trace.jsonl").string(),
                    data = (dir / "data").string(), secs = std::to_string(s.seconds),
                    seed = std::to_string(s.seed);
  std::vector<std::string> args = {
      "frostline",  "--headless", "--scene",          "game", "--seconds", secs,
      "--seed",     seed,         "--input",          in,     "--trace",   trace,
      "--data-dir", data,         "--snapshot-every", "1",    "--content", FROSTLINE_CONTENT_DIR};
  args.insert(args.end(), s.extra.begin(), s.extra.end());
  Ride r;
  r.code = runProgram(args, r.err);
  std::ifstream t(trace);
  for (std::string l; std::getline(t, l);) r.lines.push_back(nlohmann::json::parse(l));
  if (settingsOut) {
    std::ifstream f(dir / "data" / "settings.txt");
    std::ostringstream ss;
    ss << f.rdbuf();
    *settingsOut = ss.str();
  }
  return r;
}

}  // namespace fl::test
