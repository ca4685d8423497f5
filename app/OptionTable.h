#pragma once
// Every flag of the command line, once: its name, what it takes, the values
// it accepts, its group in --help and its help text. parseOptions() builds
// the parser from this table, --help prints it and the man page is made
// from --help (packaging/), so a flag added here is in all three.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "app/Options.h"

namespace fl::app {

/// What the flags write before their combinations are checked: the options
/// themselves, and the flags that only choose among them.
struct ParsedArgs {
  Options o;
  bool headless = false, check = false, fullscreen = false, window = false;
  std::string size, courseMap;
  std::vector<std::string> shots;
};

/// Where a flag's value goes; its type is the flag's type.
using OptionField =
    std::variant<bool*, std::string*, std::vector<std::string>*, int*, double*, std::uint64_t*,
                 std::optional<std::uint64_t>*, std::optional<double>*>;

struct OptionRow {
  /// What a value must be, beyond parsing as the field's type.
  enum class Accepts { Any, ExistingDir, ExistingFile, Choice, Whole, Real, Help, Version };

  const char* name;   ///< "--seed", "-h,--help"; no dashes: the positional argument
  const char* takes;  ///< what follows it in --help ("N", "FILE"); "" for a flag
  const char* group;  ///< its heading in --help
  const char* help;
  OptionField (*field)(ParsedArgs& args);
  Accepts accepts = Accepts::Any;
  std::uint64_t wholeLo = 0, wholeHi = 0;  ///< Whole: from lo to hi
  double realLo = 0, realHi = 0;           ///< Real: from (or above) lo, up to hi
  bool realLoIncluded = true;
  const std::vector<std::string>* choices = nullptr;  ///< Choice
};

/// In the order --help lists them.
std::span<const OptionRow> optionTable();

}  // namespace fl::app
