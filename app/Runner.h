#pragma once
// The program behind the command line: the options (Options.h) choose a
// kind of run (Drivers.h), prepare() sets up what it needs (Session.h, which
// also lists the exit codes) and the kind's loop runs it.
#include <iosfwd>

#include "app/Options.h"

namespace fl::app {

/// Parses argv and runs; what main() calls. `out` and `err` take the
/// program's own messages (help, errors); the trace goes where --trace says.
int runCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace fl::app
