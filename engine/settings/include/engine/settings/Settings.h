#pragma once
// The stored settings: integers under string keys, kept in one text file in
// the per-user data folder and written at the moment the game sets them.
// There is no save step; every setInt() rewrites the file.
//
// Contract:
//  - Until open() is called, values live in memory only.
//  - Every write is durable and atomic: the whole file goes to a temporary
//    file in the same folder, which is synced and renamed over the old one,
//    and then the folder is synced. A process killed at any moment leaves
//    either the previous file or the new one, never a mix.
//  - A write that fails (read-only folder, full disk) keeps the value in
//    memory and logs a warning; the game goes on. The next successful write
//    stores everything held in memory.
//  - A special file (a FIFO, a device, a link to one) or one over 1 MiB is not
//    read: a warning, defaults, and the file is never moved or written over.
//  - The temporary file is created exclusively under a fresh random name
//    and never through a link, so a shared folder can't redirect the write.
//  - A corrupt or unreadable file is moved aside as "settings.txt.corrupt"
//    (".corrupt.2", ... when that name is taken) and the game starts on
//    defaults. If it can't be moved aside it is never overwritten: values then
//    stay in memory for the rest of the run.
//  - Every setInt() emits the trace event "setting" {key, value}.
//
// File format, one entry a line: `key=value`, value a decimal int. Lines
// starting with '#' and blank lines are ignored. Bytes of a key that would
// break a line ('=', '%', '#', whitespace, control bytes) are written as %XX,
// so any key round-trips. The file ends with a newline, so a file cut short
// mid-line reads as corrupt rather than as a wrong number.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace fl {

class World;

class Settings {
 public:
  /// The file's name inside the data folder.
  static constexpr const char* kFileName = "settings.txt";

  explicit Settings(World& w);

  /// SDL's preference-path convention: $XDG_DATA_HOME (or ~/.local/share)
  /// followed by "Frostline/Frostline/", created when missing. Ends with '/'.
  /// When the folder can't be created the path is still returned; writes to
  /// it then fail and are logged.
  static std::string defaultDataDir();

  /// Selects the folder (created when missing) and loads its settings file,
  /// replacing whatever was held in memory. Removes temporary files that a
  /// killed process left behind. Returns false when the file existed but was
  /// corrupt or unreadable (the game then runs on defaults).
  bool open(const std::string& dir);
  bool isOpen() const { return !dir_.empty(); }
  /// The folder given to open(), without a trailing '/'; empty before.
  const std::string& dir() const { return dir_; }
  /// Full path of the settings file; empty before open().
  std::string filePath() const;

  int getInt(std::string_view key, int defaultValue) const;
  /// As above, for a key whose values lie in [lo, hi]: a stored value outside
  /// is treated as missing (a warning is logged; the file is not changed).
  int getInt(std::string_view key, int defaultValue, int lo, int hi) const;
  /// Sets and, when open, stores at once. An empty key is refused (logged).
  void setInt(std::string_view key, int value);
  bool hasKey(std::string_view key) const;

  /// Where the last open() moved a corrupt or unreadable file (its full
  /// path); empty when it didn't, so the game can tell the player once.
  const std::string& keptAs() const { return keptAs_; }

  /// Replaces the source of temporary file names (each a name inside the
  /// folder), so a test can plant files under the names a write will try.
  /// Null restores the random names.
  void setTemporaryNames(std::function<std::string()> next) { nextTemp_ = std::move(next); }

  /// False when the last attempt to store failed; the value is still held.
  bool lastWriteOk() const { return lastWriteOk_; }

  /// Parses the file format above; nullopt when any line is malformed.
  static std::optional<std::map<std::string, int, std::less<>>> parse(std::string_view text);
  /// The file text for `values`.
  static std::string serialize(const std::map<std::string, int, std::less<>>& values);
  /// The file text for the values held now: what open() read and what was
  /// set since, never the bytes of the file itself.
  std::string text() const { return serialize(values_); }

 private:
  bool store();
  void setAside(const std::string& path, const std::string& why);
  void removeStaleTemps();
  void warn(const std::string& what) const;

  World& world_;
  std::string dir_;
  std::string keptAs_;
  std::function<std::string()> nextTemp_;
  std::map<std::string, int, std::less<>> values_;
  // Set when a bad file couldn't be moved aside: writing would destroy it.
  bool mustNotWrite_ = false;
  bool lastWriteOk_ = true;
};

}  // namespace fl
