/*
 * Keeps named integer settings in memory and mirrors them to one text file in a data folder.
 * open() takes the folder's lock, reads the file and parses it into values_. After that the
 * getters read only memory, while setInt() changes memory and has store() rewrite the whole file
 * through an atomic replace. mustNotWrite_ and problem_, set while opening, decide whether store()
 * may touch the disk; when it may not, values still change in memory for this run. A Batch
 * postpones the write until the outermost one ends, so open() has to come before any change that
 * should last.
 */
#include "engine/settings/Settings.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/core/BoundedFile.h"
#include "engine/core/FolderLock.h"
#include "engine/core/World.h"

namespace fl {

namespace {

constexpr const char* kHeader = "# Frostline settings: key=value, one a line\n";

std::string errnoText(int err) {
  return std::strerror(err);
}

/// mkdir -p. True when `path` is a directory afterwards.
bool makeDirs(const std::string& path, mode_t mode) {
  // Creates each prefix in turn: "/a/b" tries "/a", then "/a/b"; the empty prefix before a leading
  // slash is skipped. EEXIST is accepted at every step, even when the existing entry is a plain
  // file, which is why the final stat has to confirm a directory.
  if (path.empty()) return false;
  std::string partial;
  partial.reserve(path.size());
  std::size_t i = 0;
  while (i <= path.size()) {
    const std::size_t slash = path.find('/', i);
    const std::size_t end = slash == std::string::npos ? path.size() : slash;
    partial.assign(path, 0, end);
    if (!partial.empty() && ::mkdir(partial.c_str(), mode) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
    i = slash + 1;
  }
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool needsEscape(unsigned char c) {
  // Covers whatever would upset parse(): blanks that trim() would eat, line breaks, the '='
  // separator, the '#' of a comment line and the escape sign itself. Bytes from 0x80 up pass
  // unchanged, so UTF-8 keys stay readable in the file.
  return c <= 0x20 || c == 0x7f || c == '%' || c == '=' || c == '#';
}

// Writes an escaped byte as '%' and two hex digits, high half first: a space, 0x20, becomes "%20",
// so the key "a b" is stored as "a%20b". unescape() reverses this.
void appendEscaped(std::string& out, std::string_view key) {
  static const char* hex = "0123456789ABCDEF";
  for (const char ch : key) {
    const auto c = static_cast<unsigned char>(ch);
    if (needsEscape(c)) {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += ch;
    }
  }
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Rejects a '%' without two hex digits after it rather than keeping it literally. "%41" gives 4 *
// 16 + 1 = 65, the letter A. On false, `out` may hold a partly decoded key.
bool unescape(std::string_view in, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '%') {
      out += in[i];
      continue;
    }
    if (i + 2 >= in.size()) return false;
    const int hi = hexValue(in[i + 1]);
    const int lo = hexValue(in[i + 2]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return true;
}

std::string_view trim(std::string_view s) {
  // '\r' counts as blank so that a file saved with CRLF line ends still parses.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

Settings::Settings(World& w) : world_(w) {}

Settings::~Settings() = default;

Settings::Batch::Batch(Settings& s) : settings_(s) {
  ++settings_.batchDepth_;
}

Settings::Batch::~Batch() {
  // Only the outermost batch writes, and only if a setInt() inside it took effect: ten changes
  // cost one store(), none cost nothing. The result goes to lastWriteOk_, as a destructor can't
  // return it.
  if (--settings_.batchDepth_ > 0 || !settings_.batchChanged_) return;
  settings_.batchChanged_ = false;
  settings_.lastWriteOk_ = settings_.store();
}

// Prefers XDG_DATA_HOME, then HOME, then the home in the user database, and falls back to the
// current folder. An empty variable counts as unset. The result ends in '/', and a failure to
// create the folder isn't reported here.
std::string Settings::defaultDataDir() {
  std::string base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
      const passwd* pw = ::getpwuid(::getuid());
      home = pw ? pw->pw_dir : nullptr;
    }
    base = home ? std::string(home) + "/.local/share" : std::string(".");
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  std::string path = base + "/Frostline/Frostline/";
  makeDirs(path.substr(0, path.size() - 1), 0700);
  return path;
}

std::string Settings::filePath() const {
  if (dir_.empty()) return {};
  // The root folder already ends in the separator; any other dir_ had its trailing slashes removed
  // by open().
  return dir_ == "/" ? dir_ + kFileName : dir_ + "/" + kFileName;
}

bool Settings::open(const std::string& dir) {
  // Everything learned from an earlier open() is dropped first, including the old lock, so a
  // second call starts afresh.
  values_.clear();
  keptAs_.clear();
  lock_.reset();
  problem_ = SaveProblem::None;
  mustNotWrite_ = false;
  lastWriteOk_ = true;
  dir_ = dir.empty() ? std::string(".") : dir;
  while (dir_.size() > 1 && dir_.back() == '/') dir_.pop_back();

  if (!makeDirs(dir_, 0755))
    warn("cannot create the folder " + dir_ + ": " + errnoText(errno) + "; values stay in memory");
  std::string busy;
  lock_ = FolderLock::acquire(dir_, &busy);
  if (!lock_) {
    // The progress shown is what the other copy last stored; this copy's
    // changes would overwrite the other's, so they stay in memory.
    refuseWrites(SaveProblem::InUse);
    warn(busy + "; this copy reads the saves but stores nothing");
  } else {
    // Done only while holding the lock; otherwise it could delete a temporary that another copy is
    // still writing.
    removeStaleTemporaries(dir_, kFileName);
  }

  const std::string path = filePath();
  std::string text;
  std::string why;
  const FileRead read = reader_ ? reader_(path, file_limits::kSettings, text, why)
                                : readBoundedFile(path, file_limits::kSettings, text, why);
  switch (read) {
    case FileRead::Missing:
      // No file yet is a normal first start, not a failure: the values are empty and the getters
      // return their defaults.
      return true;
    case FileRead::Ok: {
      std::vector<std::string> repeated;
      if (auto parsed = parse(text, &repeated)) {
        values_ = std::move(*parsed);
        if (!repeated.empty()) {
          std::string keys;
          for (const auto& k : repeated) keys += (keys.empty() ? "'" : ", '") + k + "'";
          warn(path + " gives " + keys + " more than once; the last value of each is used" +
               (mustNotWrite_ ? "" : " and the file is written again without the repeats"));
          // values_ must be filled before this, since store() writes whatever it holds.
          if (!mustNotWrite_) lastWriteOk_ = store();
        }
        return true;
      }
      setAside(path, "it is malformed");
      return false;
    }
    case FileRead::NotRegular:
    case FileRead::TooLarge:
      // Not a file this game wrote (a link to a device, a FIFO, something
      // huge): it is neither read, moved nor replaced.
      mustNotWrite_ = true;
      warn("ignored " + path + " (" + why + "); starting on defaults, values stay in memory");
      return false;
    case FileRead::Failed:
      break;
  }
  // Nothing was read, so nothing says the progress is lost: it may be the
  // player's whole game behind a wrong owner or a failing disk.
  refuseWrites(SaveProblem::Unreadable);
  warn("cannot read " + path + " (" + why +
       "); it is left as it is, the game starts on defaults and saves nothing this run");
  return false;
}

void Settings::refuseWrites(SaveProblem why) {
  mustNotWrite_ = true;
  // The first reason stays: when the folder is in use and the file is unreadable too, InUse is
  // what remains.
  if (problem_ == SaveProblem::None) problem_ = why;
}

void Settings::setAside(const std::string& path, const std::string& why) {
  if (mustNotWrite_) {
    // Another copy holds the folder: the file is not this copy's to move.
    warn("bad settings file " + path + " (" + why + ") left as it is; starting on defaults");
    return;
  }
  // Once the bad file has been moved away, writing stays allowed and the next store() makes a new
  // one. If it can't be moved, writing is turned off so that the only copy isn't overwritten.
  const std::string kept = keepAsCorrupt(path);
  if (kept.empty()) {
    mustNotWrite_ = true;
    warn("bad settings file " + path + " (" + why + ") could not be kept aside: " +
         errnoText(errno) + "; starting on defaults, values stay in memory");
    return;
  }
  keptAs_ = kept;
  problem_ = SaveProblem::KeptAside;
  warn("bad settings file " + path + " (" + why + "), kept as " + kept + "; starting on defaults");
}

int Settings::getInt(std::string_view key, int defaultValue) const {
  const auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

// Both bounds are inclusive, and a value outside them is not clamped: with 0..10 and a default of
// 5, a stored 11 gives 5. The default itself isn't checked.
int Settings::getInt(std::string_view key, int defaultValue, int lo, int hi) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (it->second < lo || it->second > hi) {
    // Treated as missing; the file keeps the value until the game sets one.
    warn("'" + std::string(key) + "' = " + std::to_string(it->second) + " is outside " +
         std::to_string(lo) + ".." + std::to_string(hi) + "; using " +
         std::to_string(defaultValue));
    return defaultValue;
  }
  return it->second;
}

bool Settings::hasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

// A refused key changes nothing, not even lastWriteOk_. An accepted value stays in memory even if
// the write then fails.
void Settings::setInt(std::string_view key, int value) {
  if (key.empty()) {
    warn("refused a value with an empty key");
    return;
  }
  if (key.size() > kMaxKeyBytes) {
    warn("refused a key of " + std::to_string(key.size()) + " bytes (at most " +
         std::to_string(kMaxKeyBytes) + ")");
    return;
  }
  auto it = values_.find(key);
  if (it == values_.end()) {
    // The limit applies to new keys only; existing ones can still be changed when the map is full.
    if (values_.size() >= kMaxKeys) {
      warn("refused the key '" + std::string(key) + "': " + std::to_string(kMaxKeys) +
           " keys are kept already");
      return;
    }
    values_.emplace(std::string(key), value);
  } else {
    it->second = value;
  }
  world_.trace().emit("setting", [&](nlohmann::json& j) {
    j["key"] = key;
    j["value"] = value;
  });
  if (batchDepth_ > 0) {
    batchChanged_ = true;
    return;
  }
  lastWriteOk_ = store();
}

bool Settings::store() {
  // With no folder open there is nothing to write, and that counts as success.
  if (!isOpen()) return true;
  if (mustNotWrite_) {
    warn(problem_ == SaveProblem::InUse
             ? "not written: another copy of the game holds " + dir_ + "; values stay in memory"
         : problem_ == SaveProblem::Unreadable
             ? std::string("not written: the settings file could not be read and is left as it "
                           "is; values stay in memory")
             : std::string("not written: the bad settings file could not be kept aside; values "
                           "stay in memory"));
    return false;
  }
  const std::string text = serialize(values_);
  if (text.size() > file_limits::kSettings) {
    // A file the next start would refuse to read loses everything in it.
    warn("not written: the settings would be " + std::to_string(text.size()) + " bytes, over the " +
         std::to_string(file_limits::kSettings) + " the game reads; values stay in memory");
    return false;
  }
  AtomicWriteError error;
  // A link at settings.txt is replaced, never written through.
  if (replaceFileAtomically(dir_, kFileName, text, Replacing::RegularFileOrLink, &error, nextTemp_))
    return true;
  // At this step the new file is already in place and only its durability is in doubt, hence the
  // different message. It still returns false.
  if (error.step == "sync the folder")
    warn("stored settings, but syncing the folder " + dir_ + " failed: " + errnoText(error.error));
  else
    warn("cannot store settings (" + error.step + " " + error.file +
         "): " + errnoText(error.error) + "; the value stays in memory");
  return false;
}

void Settings::warn(const std::string& what) const {
  world_.log("warning: settings: " + what);
}

// All or nothing: one malformed line gives nullopt, and open() then sets the whole file aside.
// Empty text is valid and holds no settings.
std::optional<std::map<std::string, int, std::less<>>> Settings::parse(
    std::string_view text, std::vector<std::string>* repeated) {
  std::map<std::string, int, std::less<>> out;
  if (text.empty()) return out;
  // Every line we write ends with '\n'; a missing one means the file was cut.
  if (text.back() != '\n') return std::nullopt;
  std::string key;
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    const std::string_view line = trim(text.substr(0, nl));
    // `nl` is always found, because the text ends in '\n' and whole lines are removed. Without
    // that check above, npos + 1 would wrap to 0 and the loop would never advance.
    text.remove_prefix(nl + 1);
    if (line.empty() || line.front() == '#') continue;
    // The first '=' is the separator, since one inside a key is written as "%3D".
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    const std::string_view rawKey = trim(line.substr(0, eq));
    const std::string_view rawValue = trim(line.substr(eq + 1));
    if (rawKey.empty() || rawValue.empty() || !unescape(rawKey, key) || key.empty())
      return std::nullopt;
    int value = 0;
    const auto [end, ec] =
        std::from_chars(rawValue.data(), rawValue.data() + rawValue.size(), value);
    // The number must fill the whole value: "12x" stops at the x and is refused, as is one too
    // large for an int.
    if (ec != std::errc() || end != rawValue.data() + rawValue.size()) return std::nullopt;
    // Compared after unescaping, so "a" and "%61" are the same key. The later value wins, and a
    // key is listed once however often it repeats.
    const bool added = out.insert_or_assign(key, value).second;
    if (!added && repeated && std::find(repeated->begin(), repeated->end(), key) == repeated->end())
      repeated->push_back(key);
  }
  return out;
}

// The map is sorted, so equal values give identical text. Even an empty map yields the header,
// which parse() skips as a comment.
std::string Settings::serialize(const std::map<std::string, int, std::less<>>& values) {
  std::string out = kHeader;
  for (const auto& [key, value] : values) {
    appendEscaped(out, key);
    out += '=';
    out += std::to_string(value);
    out += '\n';
  }
  return out;
}

}  // namespace fl
