/*
 * Turns a content folder into a ContentDB in two stages. Parsing makes plain descriptions,
 * refusing unknown keys and wrong shapes, but keeps component fields as raw JSON. Validation then
 * walks the finished trees and reads those fields against the registered types, which can work
 * only once the assets, templates and scenes are known. load() drives both on a local database and
 * moves it into place at the very end, so a failure on the way throws and leaves the old contents
 * as they were.
 */
#include "engine/content/ContentLoader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_set>

#include "engine/anim/AnimatorController.h"
#include "engine/audio/Synth.h"
#include "engine/content/ContentReaders.h"
#include "engine/content/EngineTypes.h"
#include "engine/content/Placements.h"
#include "engine/core/BoundedFile.h"
#include "engine/core/ContentError.h"
#include "engine/core/ContentJson.h"

namespace fl {

namespace fs = std::filesystem;
using nlohmann::json;

nlohmann::json parseContentJson(const std::string& text, const std::string& file) {
  return parseBoundedJson(text, file);
}

// --- objects -------------------------------------------------------------------

namespace {

[[noreturn]] void bad(const std::string& file, const std::string& object, const std::string& key,
                      const std::string& message) {
  throw ContentError(file, object, key, message);
}

// minSize is the shortest list accepted: 2 lets z be left out, and defaultZ fills it; 3 demands
// every axis. With minSize 2, [4, 5] becomes {4, 5, 0} for a position but {4, 5, 1} for a scale,
// where 0 would flatten the object.
Vec3 readVec(const json& v, int minSize, float defaultZ, const std::string& file,
             const std::string& path, const char* key, double lo, double hi) {
  const bool ok = v.is_array() && static_cast<int>(v.size()) >= minSize && v.size() <= 3 &&
                  std::all_of(v.begin(), v.end(), [](const json& e) { return e.is_number(); });
  if (!ok)
    bad(file, path, key, minSize == 2 ? "expected [x, y] or [x, y, z]" : "expected [x, y, z]");
  const auto at = [&](std::size_t i) {
    const double x = v[i].get<double>();
    // Tested as a double, before the narrowing to float, and written as a negated range so that a
    // NaN, which fails both comparisons, is refused too.
    if (!(x >= lo && x <= hi))
      bad(file, path, key,
          "expected values from " + json(lo).dump() + " to " + json(hi).dump() + ", got " +
              v[i].dump());
    return static_cast<float>(x);
  };
  return {at(0), at(1), v.size() > 2 ? at(2) : defaultZ};
}

// Positions and turns far past any course; a scale can shrink an object to
// nothing but not mirror it (sprites flip for that) or blow it up without end.
constexpr double kMaxCoordinate = 1e6;
constexpr double kMaxScale = 1000;

void requireObject(const json& j, const std::string& file, const std::string& path,
                   const std::string& key, const char* what) {
  if (!j.is_object()) bad(file, path, key, std::string("expected ") + what);
}

}  // namespace

// Recurses through "children", handing down its own path, so an error deep in a tree reads like
// Course/Flags/Flag1. Keys left out keep the defaults of ObjectDesc; only "name" is required.
// Empty names, slashes and duplicates are left for checkSiblings.
ObjectDesc parseObjectDesc(const json& j, const std::string& file, const std::string& parentPath) {
  // Until the name is known, errors point at the parent.
  requireObject(j, file, parentPath, "", "an object {\"name\": ...}");
  ObjectDesc d;
  d.file = file;
  auto nameIt = j.find("name");
  if (nameIt == j.end() || !nameIt->is_string())
    bad(file, parentPath, "name", "every object needs a \"name\" string");
  d.name = nameIt->get<std::string>();
  const std::string path = parentPath.empty() ? d.name : parentPath + "/" + d.name;

  // Goes over the keys present rather than asking for the known ones, so a misspelt key ends in
  // the last branch as an error instead of being ignored.
  for (const auto& [key, v] : j.items()) {
    if (key == "name") continue;
    if (key == "tag") {
      if (!v.is_string()) bad(file, path, key, "expected a string");
      d.tag = v.get<std::string>();
    } else if (key == "active") {
      if (!v.is_boolean()) bad(file, path, key, "expected true or false");
      d.active = v.get<bool>();
    } else if (key == "position") {
      d.position = readVec(v, 2, 0.0f, file, path, "position", -kMaxCoordinate, kMaxCoordinate);
    } else if (key == "rotation") {
      // A bare number is the 2D case, a spin about Z.
      if (v.is_number())
        d.rotation = readVec(json::array({0, 0, v}), 3, 0.0f, file, path, "rotation",
                             -kMaxCoordinate, kMaxCoordinate);
      else
        d.rotation = readVec(v, 3, 0.0f, file, path, "rotation", -kMaxCoordinate, kMaxCoordinate);
    } else if (key == "scale") {
      d.scale = readVec(v, 2, 1.0f, file, path, "scale", 0, kMaxScale);
    } else if (key == "components") {
      if (!v.is_array()) bad(file, path, key, "expected a list of components");
      for (std::size_t i = 0; i < v.size(); ++i) {
        const json& c = v[i];
        const std::string where = "components[" + std::to_string(i) + "]";
        requireObject(c, file, path, where, "a component {\"type\": ...}");
        auto t = c.find("type");
        if (t == c.end() || !t->is_string()) bad(file, path, where, "a component needs a \"type\"");
        ComponentDesc comp;
        comp.type = t->get<std::string>();
        // Copied undecoded, since what a field may hold depends on the component's type;
        // checkObject looks the type up and reads them.
        for (const auto& [fk, fv] : c.items())
          if (fk != "type") comp.fields[fk] = fv;
        d.components.push_back(std::move(comp));
      }
    } else if (key == "children") {
      if (!v.is_array()) bad(file, path, key, "expected a list of objects");
      for (const auto& c : v) d.children.push_back(parseObjectDesc(c, file, path));
    } else {
      bad(file, path, key,
          "unknown key '" + key +
              "' (an object has name, tag, active, position, "
              "rotation, scale, components, children)");
    }
  }
  return d;
}

namespace {

// Checks the outer layer of a scene or template file: "name" may be left out but must equal the
// file's name if given, bodyKey must be there, and nothing else may be.
void checkFileKeys(const json& j, const std::string& file, const std::string& name,
                   const char* bodyKey) {
  requireObject(j, file, "", "", "a JSON object");
  for (const auto& [key, v] : j.items()) {
    if (key == "name") {
      if (!v.is_string() || v.get<std::string>() != name)
        bad(file, "", "name", "must be \"" + name + "\", the file's name");
    } else if (key != bodyKey) {
      bad(file, "", key, "unknown key '" + key + "'");
    }
  }
  // Needed before the callers write j[bodyKey]: on a const json, operator[] with a missing key is
  // undefined behaviour, not an exception.
  if (!j.contains(bodyKey)) bad(file, "", bodyKey, std::string("missing \"") + bodyKey + "\"");
}

}  // namespace

SceneDesc parseSceneDesc(const json& j, const std::string& file, const std::string& name) {
  checkFileKeys(j, file, name, "objects");
  const json& objects = j["objects"];
  if (!objects.is_array()) bad(file, "", "objects", "expected a list of objects");
  SceneDesc s;
  s.name = name;
  s.file = file;
  for (const auto& o : objects) s.roots.push_back(parseObjectDesc(o, file));
  return s;
}

// The template is known by its file's name; the object inside has a "name" of its own, which is
// not compared with it.
ObjectDesc parseTemplateDesc(const json& j, const std::string& file, const std::string& name) {
  checkFileKeys(j, file, name, "object");
  return parseObjectDesc(j["object"], file);
}

// --- validation ----------------------------------------------------------------

namespace {

// Paths tell siblings apart by name alone, so names under one parent must be unique, non-empty and
// free of '/'. With two children Flag under Course, the path Course/Flag would fit both;
// Course/Flag and Menu/Flag may live side by side.
void checkSiblings(const std::vector<const ObjectDesc*>& siblings, const std::string& parentPath) {
  std::unordered_set<std::string_view> seen;
  for (const ObjectDesc* s : siblings) {
    const std::string path = parentPath.empty() ? s->name : parentPath + "/" + s->name;
    if (s->name.empty()) bad(s->file, parentPath, "name", "an object name can't be empty");
    if (s->name.find('/') != std::string::npos)
      bad(s->file, path, "name", "an object name can't contain '/' (paths use it)");
    if (!seen.insert(s->name).second)
      bad(s->file, path, "name",
          "two objects named '" + s->name + "' under " +
              (parentPath.empty() ? std::string("the root") : "'" + parentPath + "'"));
  }
}

// Checks one object and everything below it, in the same scopes that build() in ContentDB.cpp sets
// up for the real objects: `reader` stands for the tree this object belongs to, and a template
// copy gets a reader of its own.
void checkObject(const ObjectDesc& d, const std::string& path, CheckingReader& reader) {
  for (const auto& comp : d.components) {
    const TypeInfo* type = TypeRegistry::global().find(comp.type);
    if (!type) bad(d.file, path, "type", "unknown component type '" + comp.type + "'");
    // Decoded into a component nobody activates; only the reads' checks matter.
    const std::unique_ptr<Component> scratch = type->create();
    // The same function fills live components in instantiateRoots(), so a value it refuses stops
    // the load instead of a later instantiation.
    readComponentFields(*scratch, *type, comp, d, path, reader);
  }
  std::vector<const ObjectDesc*> kids;
  kids.reserve(d.children.size());
  for (const auto& c : d.children) kids.push_back(&c);
  checkSiblings(kids, path);
  for (const auto& c : d.children) {
    if (c.isTemplateCopy()) {
      // Its paths were written for the template, and resolve within it.
      CheckingReader inside(reader.content(), {&c});
      checkObject(c, path + "/" + c.name, inside);
    } else {
      checkObject(c, path + "/" + c.name, reader);
    }
  }
}

// One reader covers the roots together, so a path in one root may lead into another. Names are
// checked first because paths depend on them being unique.
void checkTree(const ContentDB& db, const std::vector<const ObjectDesc*>& roots) {
  checkSiblings(roots, "");
  CheckingReader reader(db, roots);
  for (const ObjectDesc* r : roots) checkObject(*r, r->name, reader);
}

}  // namespace

void ContentDB::checkScene(const SceneDesc& scene) const {
  std::vector<const ObjectDesc*> roots;
  roots.reserve(scene.roots.size());
  for (const auto& r : scene.roots) roots.push_back(&r);
  checkTree(*this, roots);
}

// Checked as a tree with a single root, so a template's paths must resolve within it, whatever
// scene it will be placed in.
void ContentDB::checkTemplate(const ObjectDesc& templ) const {
  checkTree(*this, {&templ});
}

// Throws at the first mistake. An empty firstScene passes here, but load() has refused it by then.
void ContentDB::validate() const {
  for (const auto& [name, t] : templates) checkTemplate(t);
  for (const auto& [name, s] : scenes) checkScene(s);
  if (!firstScene.empty() && !scene(firstScene))
    bad("app.json", "", "firstScene", "no scene named '" + firstScene + "' in scenes/");
}

// --- the folder ----------------------------------------------------------------

namespace {

std::string readText(const fs::path& p, const std::string& file) {
  std::string text, why;
  if (!readFileWithin(p.string(), file_limits::kContent, text, why))
    bad(file, "", "", "can't be read: " + why);
  return text;
}

// Readers check types before they read, but a value the library refuses to
// convert (a number that doesn't fit) must still name its file.
template <class F>
auto guarded(const std::string& file, F&& read) {
  // Only the library's exceptions are converted. A ContentError thrown by `read` passes through,
  // keeping the object and key it names. `read` may return a value or, as in the call for
  // validate(), nothing.
  try {
    return read();
  } catch (const json::exception& e) {
    throw ContentError(file, "", "", "bad value: " + jsonMessage(e));
  }
}

/// Files of `ext` directly in `dir` (named `folder` in errors), sorted by
/// name; none when `dir` is absent. Anything of that name that is not a
/// regular file (a folder, a FIFO, a device, a link to one or to nothing) is
/// an error naming it: passed over, it would leave content the game asks for
/// missing while the check says all is well.
std::vector<fs::path> filesIn(const fs::path& dir, const std::string& folder,
                              const std::string& ext) {
  std::vector<fs::path> out;
  std::error_code ec;
  // With an error_code this gives false rather than throwing, so an absent folder just means an
  // empty list.
  if (!fs::is_directory(dir, ec)) return out;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().extension() != ext) continue;
    if (!e.is_regular_file(ec))
      bad(folder + "/" + e.path().filename().string(), "", "",
          "not a regular file (a folder, a FIFO, a device, or a link to one or to nothing)");
    out.push_back(e.path());
  }
  // Directory order is unspecified; sorting gives the same list, and the same first error, on
  // every machine.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

void ContentDB::load(const std::string& dir) {
  // Comes first because both placements and validation look component types up in the registry.
  registerEngineTypes();
  const fs::path base(dir);
  std::error_code ec;
  if (!fs::is_directory(base, ec)) bad(dir, "", "", "no content folder here");

  ContentDB db;
  db.root = dir;

  {
    const json app = parseContentJson(readText(base / "app.json", "app.json"), "app.json");
    requireObject(app, "app.json", "", "", "a JSON object");
    for (const auto& [key, v] : app.items()) {
      if (key != "firstScene") bad("app.json", "", key, "unknown key '" + key + "'");
      if (!v.is_string()) bad("app.json", "", key, "expected a scene name");
      db.firstScene = v.get<std::string>();
    }
    if (db.firstScene.empty()) bad("app.json", "", "firstScene", "missing the first scene");
  }

  // Names first: fields may name any asset, template or controller, whatever
  // order the files come in.
  for (const auto& p : filesIn(base / "art", "art", ".svg"))
    db.sprites.push_back(p.stem().string());
  for (const auto& p : filesIn(base / "sounds", "sounds", ".json")) {
    const std::string file = "sounds/" + p.filename().string();
    // A recipe is checked now so that a broken sound stops the start-up like
    // any other content mistake, not later when a device opens.
    const json j = parseContentJson(readText(p, file), file);
    guarded(file, [&] { return parseSoundRecipe(j, file); });
    // Reached only if the recipe parsed, and kept without the extension: sounds/jump.json is known
    // as jump. The parsed recipe itself is dropped.
    db.sounds.push_back(p.stem().string());
  }
  for (const auto& p : filesIn(base / "anim", "anim", ".json")) {
    const std::string file = "anim/" + p.filename().string();
    const json j = parseContentJson(readText(p, file), file);
    db.controllers[p.stem().string()] =
        guarded(file, [&] { return parseAnimatorController(j, file); });
  }
  for (const auto& p : filesIn(base / "templates", "templates", ".json")) {
    const std::string file = "templates/" + p.filename().string();
    const std::string name = p.stem().string();
    const json j = parseContentJson(readText(p, file), file);
    db.templates.emplace(name, guarded(file, [&] { return parseTemplateDesc(j, file, name); }));
  }
  for (const auto& p : filesIn(base / "scenes", "scenes", ".json")) {
    const std::string file = "scenes/" + p.filename().string();
    const std::string name = p.stem().string();
    const json j = parseContentJson(readText(p, file), file);
    db.scenes.emplace(name, guarded(file, [&] { return parseSceneDesc(j, file, name); }));
  }

  // Adds the copies listed under courses/ to the parsed scenes. It must run before validate(),
  // which then checks them like objects written in the scene files, and so also finds a copy whose
  // name clashes with a sibling.
  applyPlacements(db, dir);

  // Required: without it every layer would meet every other, and scenery
  // would be tested against scenery for nothing.
  if (!fs::exists(fs::symlink_status(base / "physics.json", ec)))
    bad("physics.json", "", "", "missing: the content needs its collision layers");
  // A physics.json that is a dangling link gets past the test above, which doesn't follow links,
  // and fails in readText with the reason.
  db.layers = guarded("physics.json", [&] {
    return parseLayerMatrix(
        parseContentJson(readText(base / "physics.json", "physics.json"), "physics.json"),
        "physics.json");
  });

  guarded("content", [&] { db.validate(); });
  *this = std::move(db);
}

}  // namespace fl
