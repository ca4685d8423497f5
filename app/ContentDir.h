#pragma once
// Where the game's content is when the command line doesn't say. An installed
// program keeps its content beside its own bin/ folder (bin/frostline reads
// share/frostline/), so a copy unpacked anywhere, or a package installed under
// any prefix, finds its own data; a program run from its build folder has no
// such neighbour and falls back to the source tree it was built from.
#include <filesystem>
#include <string>
#include <vector>

namespace fl::app {

struct ContentSearch {
  std::string dir;                 ///< the content folder; empty when none was found
  std::vector<std::string> tried;  ///< every folder looked at, in order
};

/// The first folder holding content (an app.json): `given` when it isn't
/// empty, whatever it holds (the loader then says what is wrong with it);
/// else `program`'s folder joined with `installRelative`; else `sourceDir`.
/// An empty `program` or `sourceDir` is skipped.
ContentSearch findContent(const std::string& given, const std::filesystem::path& program,
                          const std::string& installRelative, const std::string& sourceDir);

/// The running program's own file, symlinks resolved (so a link on the PATH
/// still finds the real install); empty when the system won't say.
std::filesystem::path runningProgram();

}  // namespace fl::app
