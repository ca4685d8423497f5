#pragma once
// Files kept for the player (the settings, the game-services record, the
// shared picture) are replaced whole: the bytes go to a fresh temporary file
// in the same folder, which is synced and renamed over the old one, and then
// the folder is synced. A process killed at any moment leaves the old file or
// the new one, never a mix.
//
// The temporary is created exclusively and never through a link, under an
// unguessable name, and both names are taken relative to the folder's
// descriptor: in a folder other users can write to, a link planted under the
// temporary's name is refused, and the rename replaces whatever is at the
// name rather than writing through it.
#include <functional>
#include <string>
#include <string_view>

namespace fl {

/// What may stand at the name and be replaced (a missing file always may).
enum class Replacing {
  RegularFile,        ///< anything else (a link, a device, a folder) is refused, untouched
  RegularFileOrLink,  ///< a link is replaced by the new file, its target left alone
};

/// Why a replacement failed: the step ("create", "write", "close", "rename",
/// "sync the folder", "replace"), the file it was working on, and errno (0
/// for "replace": something other than a file stands at the name).
struct AtomicWriteError {
  std::string step;
  std::string file;
  int error = 0;
  /// "STEP FILE: REASON", or "FILE is not a regular file".
  std::string text() const;
};

/// FOLDER/NAME.tmp.PID.RANDOM: the writer's pid first, so a later start can
/// tell a live writer's file from one a killed process left.
std::string temporaryNameFor(const std::string& name);

/// Removes NAME.tmp.* files in `folder` that no running writer owns: the
/// leftovers of writes killed before their rename. Never read, only removed.
void removeStaleTemporaries(const std::string& folder, const std::string& name);

/// Replaces `name` inside `folder` with `bytes`. False with `error` set when
/// any step fails; the old file is then left as it was, except after the
/// rename, when only syncing the folder failed. `temporaryName` gives the
/// names tried (up to 16, while they are taken); by default
/// temporaryNameFor(name).
bool replaceFileAtomically(const std::string& folder, const std::string& name,
                           std::string_view bytes, Replacing what,
                           AtomicWriteError* error = nullptr,
                           const std::function<std::string()>& temporaryName = {});
/// The same, for a path split into its folder and name.
bool replaceFileAtomically(const std::string& path, std::string_view bytes, Replacing what,
                           AtomicWriteError* error = nullptr);

/// A file made in pieces (a recording as it is played, a picture as it is
/// encoded) that appears under its name only when complete: the pieces go to
/// the temporary, and commit() syncs it and renames it over the name. Dropped
/// without a commit, or after any failure, the temporary is removed and what
/// stood at the name is left as it was. replaceFileAtomically() is one
/// open(), one append() and a commit().
class AtomicOutput {
 public:
  AtomicOutput() = default;
  ~AtomicOutput();
  AtomicOutput(const AtomicOutput&) = delete;
  AtomicOutput& operator=(const AtomicOutput&) = delete;

  /// Creates the temporary for `name` in `folder`. False (error() set) when
  /// something other than `what` stands at the name, or it can't be created.
  bool open(const std::string& folder, const std::string& name, Replacing what,
            const std::function<std::string()>& temporaryName = {});
  /// Splits `path` into its folder and name.
  bool open(const std::string& path, Replacing what);
  /// False once any write has failed; later appends are ignored.
  bool append(std::string_view bytes);
  /// Syncs, closes and renames the temporary, then syncs the folder. False
  /// (error() set) when any step fails or failed before; the name then holds
  /// what it held, except when only syncing the folder failed.
  bool commit();
  /// Removes the temporary; the name keeps what it held.
  void discard();

  bool isOpen() const { return fd_ >= 0; }
  bool failed() const { return !error_.step.empty(); }
  const AtomicWriteError& error() const { return error_; }

 private:
  bool fail(const char* step, const std::string& file, int err);
  void closeAll();

  int folderFd_ = -1, fd_ = -1;
  std::string folder_, name_, tmp_;
  AtomicWriteError error_;
};

/// Moves a damaged file out of the way as PATH.corrupt (.corrupt.2, ... when
/// taken), so the player's data is kept for a look and the name is free, and
/// syncs its folder. The new name, or empty (errno set) when it couldn't.
std::string keepAsCorrupt(const std::string& path);

/// The folder part of a path ("." for a bare name).
std::string folderOf(const std::string& path);

}  // namespace fl
