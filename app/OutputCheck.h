#pragma once
// The files a run will write, checked before anything runs: two outputs on
// one file would leave only the last one written, and an output over a file
// the run reads or the player's saves would destroy it.
#include <iosfwd>
#include <string>
#include <vector>

#include "app/Options.h"

namespace fl::app {

/// A file the run will write, and the flag that asked for it.
struct Output {
  std::string flag, path;
};

std::vector<Output> outputsOf(const Options& o);

/// Empty, or what clashes (a usage mistake). `dataDir` is where the run
/// keeps saves (empty: it keeps none the outputs could hit).
std::string outputClash(const Options& o, const std::string& dataDir);

/// The exit code when an output can't be written or clashes (said on
/// `err`); 0 when all can. A long run must not find out at its end that its
/// report has nowhere to go.
int checkOutputs(const Options& o, std::ostream& err);

}  // namespace fl::app
