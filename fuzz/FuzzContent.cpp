// The content loader fed one whole file of a kind — a scene, a template, an
// animation controller, a sound recipe or a course's placement list — in the
// company of the shipped content: parsed, checked, and when it checks,
// instantiated and stepped for a few frames with a tap in the middle.
//
// A content file is either refused with a ContentError or runs; any other
// exception, a crash, a sanitizer report, a hang or a runaway allocation is a
// fault. FROSTLINE_FUZZ_KIND picks the kind (one program per kind).
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>

#include "engine/anim/AnimatorController.h"
#include "engine/audio/Synth.h"
#include "engine/content/ContentDB.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ContentReaders.h"
#include "engine/content/EngineTypes.h"
#include "engine/content/Placements.h"
#include "engine/core/ContentError.h"
#include "engine/input/Input.h"
#include "engine/physics/TriggerWorld.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "platform/HeadlessPlatform.h"
#include "platform/Platform.h"

namespace {

namespace fs = std::filesystem;

enum Kind { kScene = 1, kTemplate, kAnim, kSound, kCourse };
constexpr Kind kKind = Kind(FROSTLINE_FUZZ_KIND);

// The shipped file a fuzzed controller stands in for, and the template that
// plays it; the fuzzed placement list stands in for this layout.
constexpr const char* kHostController = "zombie01";
constexpr const char* kHostTemplate = "zombie01";
constexpr const char* kCourseScene = "st01";
constexpr const char* kCourseLayout = "stage001";
constexpr int kFrames = 20;

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Shipped {
  fl::ContentDB db;
  fl::SceneDesc bareCourse;  // the course scene before any placement list
  fl::PlacementKinds kinds;
};

Shipped& shipped() {
  static Shipped* s = [] {
    const char* env = std::getenv("FROSTLINE_FUZZ_CONTENT");
    const std::string dir = env ? env : FROSTLINE_CONTENT_DIR;
    fl::registerEngineTypes();
    fl::game::registerGameTypes();
    auto* out = new Shipped;
    out->db.load(dir);
    const std::string sceneFile = std::string("scenes/") + kCourseScene + ".json";
    out->bareCourse =
        fl::parseSceneDesc(fl::parseContentJson(readFile(fs::path(dir) / sceneFile), sceneFile),
                           sceneFile, kCourseScene);
    out->kinds = fl::parsePlacementKinds(readFile(fs::path(dir) / "courses/kinds.txt"),
                                         "courses/kinds.txt", out->db);
    auto platform = std::make_unique<fl::HeadlessPlatform>();
    platform->setCacheDir((fs::temp_directory_path() / "frostline-fuzz-cache").string());
    fl::Platform::set(std::move(platform));
    return out;
  }();
  return *s;
}

// Runs `place` (which puts the content into the fresh engine) and a few
// frames, one of them with a tap at the centre of the screen.
template <class Place>
void play(const fl::ContentDB& db, Place&& place) {
  fl::Platform& platform = fl::Platform::current();
  {
    fl::Engine engine;
    engine.setContent(&db);
    engine.physics().setLayerMatrix(db.layers);
    engine.random().reseed(1);
    engine.ui().setScreenSize(540, 960);
    // As the game's frame loop does: the services' answers and the adverts'
    // events reach their handlers at the start of a frame. Left queued, they
    // would also pile up from one input to the next.
    engine.setFrameStartHook([&platform, &engine] {
      platform.deliverAnswers();
      platform.ads().deliverEvents(engine.time().unscaledDeltaTime);
    });
    place(engine);
    for (int i = 0; i < kFrames; ++i) {
      if (i == kFrames / 2) engine.input().pushTap({540, 960});
      engine.step(1.0f / 60);
    }
  }
  // Whatever the last frame raised is for adverts and handlers now gone.
  platform.deliverAnswers();
  platform.ads().deliverEvents(0);
}

// Restores a map entry of the shared database when the input is done with it.
template <class Map>
class Swap {
 public:
  Swap(Map& map, const std::string& key, typename Map::mapped_type value) : map_(map), key_(key) {
    auto it = map_.find(key_);
    if (it != map_.end()) old_ = std::move(it->second);
    had_ = it != map_.end();
    map_.insert_or_assign(key_, std::move(value));
  }
  ~Swap() {
    if (had_)
      map_.insert_or_assign(key_, std::move(old_));
    else
      map_.erase(key_);
  }
  Swap(const Swap&) = delete;
  Swap& operator=(const Swap&) = delete;

 private:
  Map& map_;
  std::string key_;
  typename Map::mapped_type old_{};
  bool had_ = false;
};

nlohmann::json parseJson(const std::string& text, const std::string& file) {
  return fl::parseContentJson(text, file);
}

// The name a scene or template file gives itself, which its file is named
// after: the fuzzed file stands in for the shipped one of that name.
std::string ownName(const nlohmann::json& j) {
  if (j.is_object()) {
    const auto it = j.find("name");
    if (it != j.end() && it->is_string() && !it->get<std::string>().empty() &&
        it->get<std::string>().find('/') == std::string::npos)
      return it->get<std::string>();
  }
  return "fuzz";
}

void feed(const std::string& text) {
  Shipped& s = shipped();
  fl::ContentDB& db = s.db;
  switch (kKind) {
    case kScene: {
      const nlohmann::json j = parseJson(text, "scenes/fuzz.json");
      const std::string name = ownName(j);
      const std::string file = "scenes/" + name + ".json";
      fl::SceneDesc scene = fl::parseSceneDesc(j, file, name);
      db.checkScene(scene);
      Swap swap(db.scenes, name, std::move(scene));
      play(db, [&name](fl::Engine& e) { e.scenes().loadNow(name); });
      break;
    }
    case kTemplate: {
      const nlohmann::json j = parseJson(text, "templates/fuzz.json");
      const std::string name = ownName(j);
      const std::string file = "templates/" + name + ".json";
      fl::ObjectDesc t = fl::parseTemplateDesc(j, file, name);
      db.checkTemplate(t);
      Swap swap(db.templates, name, std::move(t));
      play(db, [&db, &name](fl::Engine& e) { e.instantiate(*db.templ(name)); });
      break;
    }
    case kAnim: {
      const std::string file = std::string("anim/") + kHostController + ".json";
      auto controller = fl::parseAnimatorController(parseJson(text, file), file);
      Swap swap(db.controllers, kHostController, std::move(controller));
      const fl::ObjectDesc& host = *db.templ(kHostTemplate);
      db.checkTemplate(host);
      play(db, [&host](fl::Engine& e) { e.instantiate(host); });
      break;
    }
    case kSound: {
      const std::string file = "sounds/fuzz.json";
      const fl::SoundRecipe r = fl::parseSoundRecipe(parseJson(text, file), file);
      const auto pcm = fl::toPcm16(fl::renderRecipe(r, 22050));
      (void)pcm;
      break;
    }
    case kCourse: {
      const std::string file =
          std::string("courses/") + kCourseScene + "/" + kCourseLayout + ".txt";
      fl::SceneDesc scene = s.bareCourse;
      std::vector<const fl::ObjectDesc*> roots;
      for (const auto& r : scene.roots) roots.push_back(&r);
      std::string error;
      const fl::ObjectDesc* parent = fl::resolveObjectPath(roots, kCourseLayout, error);
      if (!parent) std::abort();  // the shipped scene lost its layout
      auto copies = fl::parsePlacements(text, file, s.kinds, kCourseLayout);
      auto& children = const_cast<fl::ObjectDesc*>(parent)->children;
      for (auto& c : copies) children.push_back(std::move(c));
      db.checkScene(scene);
      Swap swap(db.scenes, kCourseScene, std::move(scene));
      play(db, [](fl::Engine& e) { e.scenes().loadNow(kCourseScene); });
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  shipped();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    feed(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const fl::ContentError&) {
  }
  return 0;
}
