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
//  - A corrupt file (read, and not in the format below) is moved aside as
//    "settings.txt.corrupt" (".corrupt.2", ... when that name is taken) and
//    the game starts on defaults. If it can't be moved aside it is never
//    overwritten: values then stay in memory for the rest of the run.
//  - A file that can't be read at all (no permission, an I/O error) says
//    nothing about the player's progress: it is left as it is, the game runs
//    on defaults, and nothing is written over it this run.
//  - One process writes a data folder: open() holds the folder (FolderLock),
//    and a second copy of the game on the same folder reads the file but
//    never writes it, so neither copy's changes are lost to the other's.
//  - A stage advance sets several keys that only make sense together; a
//    Batch makes them one write, so a kill leaves all of them or none.
//  - The writer never writes what the reader would refuse: a key is at most
//    kMaxKeyBytes, there are at most kMaxKeys, and a file over the reader's
//    limit is not written (the values stay in memory, with a warning).
//  - A key given twice in the file reads as its last value; the file is
//    rewritten without the repeats, with one warning.
//  - Every setInt() emits the trace event "setting" {key, value}.
//
// File format, one entry a line: `key=value`, value a decimal int. Lines
// starting with '#' and blank lines are ignored. Bytes of a key that would
// break a line ('=', '%', '#', whitespace, control bytes) are written as %XX,
// so any key round-trips. The file ends with a newline, so a file cut short
// mid-line reads as corrupt rather than as a wrong number.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fl {

class World;
class FolderLock;
enum class FileRead;

/// Why the stored progress is not what the player last saw, for the one
/// notice the game shows about it.
enum class SaveProblem {
  None,
  KeptAside,   ///< the file was damaged and moved aside (keptAs() names the copy)
  Unreadable,  ///< the file could not be read; it is left alone and nothing is saved
  InUse,       ///< another copy of the game holds the folder; nothing is saved
};

class Settings {
 public:
  /// The file's name inside the data folder.
  static constexpr const char* kFileName = "settings.txt";

  /// The longest key, in bytes, and the most keys kept: the game uses a
  /// dozen short ones, and with these a full file stays far under the
  /// reader's limit even with every byte escaped.
  static constexpr std::size_t kMaxKeyBytes = 64;
  static constexpr std::size_t kMaxKeys = 256;

  /// Sets made while a Batch is alive are stored in one write when the
  /// outermost Batch ends (each is still traced at once). Before open() they
  /// stay in memory, as every set does.
  class Batch {
   public:
    explicit Batch(Settings& s);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    Settings& settings_;
  };

  explicit Settings(World& w);
  ~Settings();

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
  /// Sets and, when open, stores at once (at the end of a Batch inside
  /// one). An empty key, one over kMaxKeyBytes and a new key past kMaxKeys
  /// are refused (logged).
  void setInt(std::string_view key, int value);
  bool hasKey(std::string_view key) const;

  /// Where the last open() moved a corrupt or unreadable file (its full
  /// path); empty when it didn't, so the game can tell the player once.
  const std::string& keptAs() const { return keptAs_; }
  /// What the last open() found wrong, for the notice to the player.
  SaveProblem problem() const { return problem_; }
  /// False when this run never writes the file (see problem()).
  bool saving() const { return !mustNotWrite_; }

  /// Replaces how open() reads the file, so a test can make a read fail as
  /// it fails for a user without permission (which root never sees). Null
  /// restores the real reader.
  using Reader = std::function<FileRead(const std::string& path, std::size_t limit,
                                        std::string& out, std::string& why)>;
  void setReader(Reader r) { reader_ = std::move(r); }

  /// Replaces the source of temporary file names (each a name inside the
  /// folder), so a test can plant files under the names a write will try.
  /// Null restores the random names.
  void setTemporaryNames(std::function<std::string()> next) { nextTemp_ = std::move(next); }

  /// False when the last attempt to store failed; the value is still held.
  bool lastWriteOk() const { return lastWriteOk_; }

  /// Parses the file format above; nullopt when any line is malformed.
  /// Keys given more than once keep their last value and, when `repeated` is
  /// given, are listed there once each.
  static std::optional<std::map<std::string, int, std::less<>>> parse(
      std::string_view text, std::vector<std::string>* repeated = nullptr);
  /// The file text for `values`.
  static std::string serialize(const std::map<std::string, int, std::less<>>& values);
  /// The file text for the values held now: what open() read and what was
  /// set since, never the bytes of the file itself.
  std::string text() const { return serialize(values_); }

 private:
  bool store();
  void setAside(const std::string& path, const std::string& why);
  void refuseWrites(SaveProblem why);
  void warn(const std::string& what) const;

  World& world_;
  std::string dir_;
  std::string keptAs_;
  std::function<std::string()> nextTemp_;
  Reader reader_;
  std::shared_ptr<FolderLock> lock_;
  SaveProblem problem_ = SaveProblem::None;
  int batchDepth_ = 0;
  bool batchChanged_ = false;
  std::map<std::string, int, std::less<>> values_;
  // Set when writing would destroy or overtake what is there: a bad file
  // that couldn't be moved aside, an unreadable one, another copy's folder.
  bool mustNotWrite_ = false;
  bool lastWriteOk_ = true;
};

}  // namespace fl
