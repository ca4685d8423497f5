#pragma once
// Files the platform keeps for the player (the local game-services record,
// the shared picture) are replaced whole, through the engine's atomic writer
// (engine/core/AtomicFile.h): a process killed at any moment leaves the old
// file or the new one, never a mix; a reader never sees half a picture.
#include <string>
#include <string_view>

namespace fl {

/// Replaces `path` with `bytes`; false with `why` set when any step fails
/// (the old file, if any, is then left as it was). Anything at `path` that is
/// not a regular file (a device, a link, a folder) is refused, untouched.
bool writeFileAtomically(const std::string& path, std::string_view bytes,
                         std::string* why = nullptr);

enum class ReadStatus { Ok, Missing, Failed };

/// Reads a whole regular file of at most `maxBytes`; Missing when neither it
/// nor its folder exists, Failed (with `why`) for anything else that stops it.
ReadStatus readWholeFile(const std::string& path, std::string& out, std::size_t maxBytes,
                         std::string* why = nullptr);

/// Moves a damaged file out of the way as PATH.corrupt (.corrupt.2, ... when
/// taken), so the player's data is kept for a look and the name is free.
/// The new name, or empty when it couldn't be moved.
std::string setAside(const std::string& path);

}  // namespace fl
