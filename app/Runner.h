#pragma once
// The program behind the command line: sets the engine up from content and
// runs it in a window, headless at a fixed frame time, or as a replay of a
// recorded session.
//
// Set-up, in this order: every component type is registered; the content
// folder is loaded and checked (any mistake: exit 2, nothing changed, not even
// the settings file); the input script or recording is read (exit 2 when bad);
// the engine gets its content, seed and screen size; the front end starts when
// one is needed (exit 1 when it can't); the settings folder is opened; the
// first scene is loaded now; then the frames run.
//
// Exit codes: 0 done, 1 the program couldn't do its job (no display, a file
// it couldn't write), 2 bad input from the user or the content, 3 the autoplay
// didn't clear every stage it was given.
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Options.h"

namespace fl {
class Engine;
}

namespace fl::app {

/// Parses argv and runs; what main() calls. `out` and `err` take the
/// program's own messages (help, errors); the trace goes where --trace says.
int runCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

/// Runs parsed options.
int run(const Options& opts, std::ostream& out, std::ostream& err);

/// The snapshot line's extra members: the registry's shared values and, for
/// each watched name, the first object of that name (null when none).
void fillSnapshot(Engine& engine, const std::vector<std::string>& watch, nlohmann::json& out);

}  // namespace fl::app
