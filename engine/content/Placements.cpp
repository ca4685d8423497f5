/*
 * Expands the text layouts under courses/ into objects of the parsed scenes. courses/kinds.txt
 * maps each kind to a template and default options; the .txt files in a folder named after a scene
 * list copies, appended under the object that the file's name points to. Option values become
 * JSON, so a copy ends up as an ObjectDesc like one from a scene file. Field values are stored
 * unchecked, so this must run after templates and scenes are parsed and before
 * ContentDB::validate().
 */
#include "engine/content/Placements.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/content/ContentReaders.h"
#include "engine/core/BoundedFile.h"
#include "engine/core/ContentError.h"
#include "engine/core/DecimalText.h"
#include "engine/core/TypeInfo.h"

namespace fl {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct Line {
  int number = 0;
  std::vector<std::string> words;
};

// A '#' starts a comment wherever it stands, even inside a word, and there is no quoting, so a
// value can't hold a space. Lines left without words are dropped but still counted: after one
// blank line, "flag 3 4 # top" gives number 2 and the words flag, 3 and 4.
std::vector<Line> splitLines(const std::string& text) {
  std::vector<Line> out;
  std::istringstream in(text);
  std::string raw;
  int n = 0;
  while (std::getline(in, raw)) {
    ++n;
    if (const auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::istringstream words(raw);
    Line l{n, {}};
    for (std::string w; words >> w;) l.words.push_back(w);
    if (!l.words.empty()) out.push_back(std::move(l));
  }
  return out;
}

std::string at(const std::string& file, int line) {
  return file + ":" + std::to_string(line);
}

// Every number of a placement line ends up in a float or an integer field, so
// one beyond a float's range (or "inf", "nan", which from_chars reads) is not
// a number here: converting it would be undefined.
bool readNumber(std::string_view s, double& out) {
  if (s.empty()) return false;
  // from_chars rejects a leading '+', which people write.
  if (s.front() == '+') s.remove_prefix(1);
  // r.ptr must reach the end, so "12m" is refused rather than read as 12. The comparison with the
  // float maximum is false for NaN as well as infinity, which refuses both.
  const auto r = decimalFromChars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() &&
         std::fabs(out) <= std::numeric_limits<float>::max();
}

// The spelling decides the JSON type: "3" becomes an integer, while "3.0" and "3e2" stay
// floating-point. A whole number outside the int64 range stays a double too, since casting it
// would be undefined.
json numberJson(std::string_view s, double v) {
  const bool integral = s.find_first_of(".eE") == std::string_view::npos;
  // 2^63: the first double an int64 can't hold.
  constexpr double kInt64End = 9223372036854775808.0;
  if (integral && v > -kInt64End && v < kInt64End) return json(static_cast<std::int64_t>(v));
  return json(v);
}

// Picks the type from the text, in this order: bool, number, list of numbers, else string. "1,2.5"
// becomes [1.0, 2.5]; "1,,2" and "1,b" have a part that is no number, so the whole text stays a
// string.
json readValue(const std::string& s) {
  if (s == "true") return true;
  if (s == "false") return false;
  double v = 0;
  if (readNumber(s, v)) return numberJson(s, v);
  if (s.find(',') != std::string::npos) {
    json arr = json::array();
    std::size_t begin = 0;
    while (true) {
      const std::size_t comma = s.find(',', begin);
      const std::string part = s.substr(begin, comma - begin);
      if (!readNumber(part, v)) return s;  // not a vector after all: a string
      arr.push_back(v);
      if (comma == std::string::npos) break;
      begin = comma + 1;
    }
    return arr;
  }
  return s;
}

// `from` skips the fixed words: two on a kind's line, three on a placement's. The first '=' splits
// the word, so text=a=b gives the key text and the value "a=b". Repeated keys are kept in order.
std::vector<PlacementOption> readOptions(const Line& l, std::size_t from, const std::string& file) {
  std::vector<PlacementOption> out;
  for (std::size_t i = from; i < l.words.size(); ++i) {
    const std::string& w = l.words[i];
    const auto eq = w.find('=');
    if (eq == std::string::npos || eq == 0 || eq + 1 == w.size())
      throw ContentError(at(file, l.number), "", "",
                         "'" + w +
                             "': expected an option KEY=VALUE (name=, rotation=, scale= or "
                             "a field of the copy)");
    out.push_back({w.substr(0, eq), readValue(w.substr(eq + 1))});
  }
  return out;
}

// Meant for rotation and scale only. rotation=90 is a turn about Z, {0, 0, 90}, and two values are
// refused for it; scale=2,3 takes its z from defaultZ, and a single scale value is refused.
Vec3 vectorOption(const PlacementOption& o, float defaultZ, const std::string& where) {
  if (o.value.is_number()) {
    if (o.key == "rotation") return {0, 0, o.value.get<float>()};
  } else if (o.value.is_array() && (o.value.size() == 2 || o.value.size() == 3)) {
    if (o.key == "rotation" && o.value.size() == 3)
      return {o.value[0].get<float>(), o.value[1].get<float>(), o.value[2].get<float>()};
    if (o.key == "scale")
      return {o.value[0].get<float>(), o.value[1].get<float>(),
              o.value.size() == 3 ? o.value[2].get<float>() : defaultZ};
  }
  throw ContentError(where, "", o.key,
                     o.key == "rotation" ? "expected rotation=Z or rotation=X,Y,Z"
                                         : "expected scale=X,Y or scale=X,Y,Z");
}

// Errors found later in the copy, its children included, then point at the placement line rather
// than at the template's file.
void setFile(ObjectDesc& d, const std::string& file) {
  d.file = file;
  for (auto& c : d.children) setFile(c, file);
}

// A field option goes to the one component of the root that has the field.
void setField(ObjectDesc& d, const PlacementOption& o, const std::string& where,
              const std::string& path) {
  std::string type, field = o.key;
  if (const auto dot = o.key.find('.'); dot != std::string::npos) {
    type = o.key.substr(0, dot);
    field = o.key.substr(dot + 1);
  }
  ComponentDesc* target = nullptr;
  int found = 0;
  // Counts the matches instead of stopping at the first, so an option that fits two components is
  // an error and not a silent choice. A component of unknown type is passed over; checkObject
  // refuses it during validation.
  for (auto& comp : d.components) {
    if (!type.empty() && comp.type != type) continue;
    const TypeInfo* info = TypeRegistry::global().find(comp.type);
    if (!info || !info->field(field)) continue;
    target = &comp;
    ++found;
  }
  if (found == 0)
    throw ContentError(where, path, o.key,
                       type.empty() ? "no component of this kind's object has a field '" + field +
                                          "' (options: name=, rotation=, scale= or a field)"
                                    : "no component '" + type + "' with a field '" + field + "'");
  if (found > 1)
    throw ContentError(where, path, o.key,
                       "several components have a field '" + field + "'; write TYPE." + field);
  // Replaces the template's value or adds one; whether it suits the field is found out in
  // validate().
  target->fields[field] = o.value;
}

std::string readText(const fs::path& p, const std::string& file) {
  std::string text, why;
  if (!readFileWithin(p.string(), file_limits::kContent, text, why))
    throw ContentError(file, "", "", "can't be read: " + why);
  return text;
}

}  // namespace

// The kinds hold pointers into db.templates. Elements of a std::map don't move when others are
// added, so the pointers last until a template is erased or the map is gone.
PlacementKinds parsePlacementKinds(const std::string& text, const std::string& file,
                                   const ContentDB& db) {
  PlacementKinds kinds;
  for (const Line& l : splitLines(text)) {
    const std::string where = at(file, l.number);
    if (l.words.size() < 2)
      throw ContentError(where, "", "", "expected KIND TEMPLATE [options], or KIND - for none");
    PlacementKind k;
    k.name = l.words[0];
    k.templateName = l.words[1];
    if (k.name.find('/') != std::string::npos)
      throw ContentError(where, "", "", "a kind's name can't contain '/'");
    // A kind with "-" has no template: its copies start as empty objects, and parsePlacements
    // insists on a name= for them.
    if (k.templateName != "-") {
      k.templ = db.templ(k.templateName);
      if (!k.templ)
        throw ContentError(where, "", "",
                           "no template named '" + k.templateName + "' in templates/");
    }
    k.options = readOptions(l, 2, file);
    if (!kinds.emplace(k.name, k).second)
      throw ContentError(where, "", "", "the kind '" + k.name + "' is named twice");
  }
  return kinds;
}

// Makes one ObjectDesc per line, going over the options twice: the name is settled first, because
// errors in the other options quote the copy's path. If the second line of the kind flag is "flag
// 3 4 scale=2,2", it gives flag02 at x 3, y 4, with its template's z and a scale of 2, 2.
std::vector<ObjectDesc> parsePlacements(const std::string& text, const std::string& file,
                                        const PlacementKinds& kinds,
                                        const std::string& parentPath) {
  std::vector<ObjectDesc> out;
  std::map<std::string, int> counts;
  for (const Line& l : splitLines(text)) {
    const std::string where = at(file, l.number);
    if (l.words.size() < 3)
      throw ContentError(where, parentPath, "", "expected KIND X Y [options]");
    const auto kind = kinds.find(l.words[0]);
    if (kind == kinds.end()) {
      std::string known;
      for (const auto& [name, k] : kinds) known += (known.empty() ? "" : ", ") + name;
      throw ContentError(where, parentPath, "",
                         "unknown kind '" + l.words[0] + "' (courses/kinds.txt has " + known + ")");
    }
    double x = 0, y = 0;
    if (!readNumber(l.words[1], x) || !readNumber(l.words[2], y))
      throw ContentError(
          where, parentPath, "",
          "expected the x and y of the copy, not '" + l.words[1] + " " + l.words[2] + "'");

    const PlacementKind& k = kind->second;
    ObjectDesc d;
    if (k.templ) {
      // A deep copy, so the options change this object and not the template that later lines start
      // from.
      d = *k.templ;
      d.templateName = k.templ->name;
    }
    char number[16];
    // Counts each line of the kind in this text, even one with a name=, so naming a copy doesn't
    // renumber those after it. Two digits are a minimum: the hundredth is flag100.
    std::snprintf(number, sizeof number, "%02d", ++counts[k.name]);
    d.name = k.name + number;
    d.position = {float(x), float(y), d.position.z};

    // The kind's options come first and the line's own after, so the line wins: scale=2,2 in
    // kinds.txt and scale=3,3 on the line give 3,3.
    std::vector<PlacementOption> options = k.options;
    const auto own = readOptions(l, 3, file);
    options.insert(options.end(), own.begin(), own.end());
    bool named = false;
    for (const auto& o : options) {
      if (o.key != "name") continue;
      // readValue has already picked a type, so name=7 is a number here and is refused.
      if (!o.value.is_string() || o.value.get<std::string>().empty())
        throw ContentError(where, parentPath, "name", "expected name=NAME");
      d.name = o.value.get<std::string>();
      named = true;
    }
    const std::string path = parentPath.empty() ? d.name : parentPath + "/" + d.name;
    if (!k.templ && !named)
      throw ContentError(where, path, "",
                         "the kind '" + k.name + "' has no template: give it a name=");
    for (const auto& o : options) {
      if (o.key == "name") continue;
      if (o.key == "rotation")
        d.rotation = vectorOption(o, 0, where);
      else if (o.key == "scale")
        d.scale = vectorOption(o, d.scale.z, where);
      else
        setField(d, o, where, path);
    }
    setFile(d, where);
    out.push_back(std::move(d));
  }
  return out;
}

// Throws at the first mistake, which can leave some copies added already; load() passes a local
// database that is dropped on failure. Content without a courses/ folder is left as it is.
void applyPlacements(ContentDB& db, const std::string& dir) {
  const fs::path base = fs::path(dir) / "courses";
  std::error_code ec;
  if (!fs::is_directory(base, ec)) return;
  const fs::path kindsPath = base / "kinds.txt";
  // Something else under the name (a FIFO, a folder) is for readText to name.
  if (!fs::exists(fs::symlink_status(kindsPath, ec)))
    throw ContentError("courses/kinds.txt", "", "", "missing: it names the kinds placements use");
  const PlacementKinds kinds =
      parsePlacementKinds(readText(kindsPath, "courses/kinds.txt"), "courses/kinds.txt", db);

  std::vector<fs::path> sceneDirs;
  for (const auto& e : fs::directory_iterator(base))
    if (e.is_directory()) sceneDirs.push_back(e.path());
  std::sort(sceneDirs.begin(), sceneDirs.end());
  for (const auto& sd : sceneDirs) {
    const std::string sceneName = sd.filename().string();
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(sd)) {
      if (e.path().extension() != ".txt") continue;
      // A layout that can't be read is a mistake to name, never one to skip.
      if (!e.is_regular_file(ec))
        throw ContentError("courses/" + sceneName + "/" + e.path().filename().string(), "", "",
                           "not a regular file (a folder, a FIFO, a device, or a link to one or "
                           "to nothing)");
      files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    auto sceneIt = db.scenes.find(sceneName);
    for (const auto& p : files) {
      const std::string file = "courses/" + sceneName + "/" + p.filename().string();
      if (sceneIt == db.scenes.end())
        throw ContentError(file, "", "", "no scene named '" + sceneName + "' in scenes/");
      // Looked up afresh for each file, because appending children can move those already there
      // and leave older pointers into them dangling.
      std::vector<const ObjectDesc*> roots;
      for (const auto& r : sceneIt->second.roots) roots.push_back(&r);
      std::string error;
      const std::string parentPath = p.stem().string();
      const ObjectDesc* parent = resolveObjectPath(roots, parentPath, error);
      if (!parent)
        throw ContentError(
            file, "", "",
            "places copies under '" + parentPath + "' of scene '" + sceneName + "': " + error);
      auto copies = parsePlacements(readText(p, file), file, kinds, parentPath);
      // Resolved from const descriptions; the scene is ours to change.
      auto& children = const_cast<ObjectDesc*>(parent)->children;
      for (auto& c : copies) children.push_back(std::move(c));
    }
  }
}

}  // namespace fl
