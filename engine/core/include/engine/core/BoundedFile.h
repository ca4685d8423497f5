#pragma once
// Reading a file from outside the program without trusting it: the path must
// name a regular file (a FIFO, a device or a folder is refused before anything
// is read, and opening never blocks), its size is checked against the
// caller's limit before reading, and the read itself stops at that limit, so a
// file that grows while it is read can't take more memory than allowed.
#include <cstddef>
#include <string>

namespace fl {

enum class FileRead {
  Ok,
  Missing,     ///< nothing at the path (or a folder on the way is missing)
  NotRegular,  ///< a FIFO, device, socket or folder
  TooLarge,    ///< larger than the limit
  Failed,      ///< open or read failed for another reason (permissions, I/O)
};

/// Reads the whole file at `path` into `out` when it is a regular file of at
/// most `limit` bytes. On any other result `out` is empty and `why` says in a
/// few words what was wrong ("it is not a regular file", ...).
FileRead readBoundedFile(const std::string& path, std::size_t limit, std::string& out,
                         std::string& why);

/// readBoundedFile() for callers that treat every failure alike: false, with
/// `why` set, unless the file was read.
inline bool readFileWithin(const std::string& path, std::size_t limit, std::string& out,
                           std::string& why) {
  return readBoundedFile(path, limit, out, why) == FileRead::Ok;
}

/// The limits the game reads its files with. Each is far above anything the
/// shipped files or a long recorded session need.
namespace file_limits {
inline constexpr std::size_t kSettings = std::size_t(1) << 20;      // 1 MiB
inline constexpr std::size_t kContent = std::size_t(8) << 20;       // 8 MiB a file
inline constexpr std::size_t kArt = std::size_t(4) << 20;           // 4 MiB an SVG
inline constexpr std::size_t kInputScript = std::size_t(16) << 20;  // 16 MiB
inline constexpr std::size_t kRecording = std::size_t(256) << 20;   // 256 MiB
/// The label font: DejaVu Sans Bold is 0.7 MB, a whole CJK face about 20 MB.
inline constexpr std::size_t kFont = std::size_t(32) << 20;  // 32 MiB
/// A picture the game shows from a file (the screenshot it just shared): a
/// PNG of the largest screen, 8192 pixels a side, even stored uncompressed.
inline constexpr std::size_t kPicture = std::size_t(256) << 20;  // 256 MiB
}  // namespace file_limits

}  // namespace fl
