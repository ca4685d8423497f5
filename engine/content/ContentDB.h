#pragma once
// Everything under content/, parsed and checked at start-up: scenes, object
// templates, animation controllers, and the names of the art and sound files.
// Scenes and templates are kept as descriptions and instantiated on demand.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace fl {

class Engine;
class SceneObject;
struct AnimatorController;
struct LayerMatrix;

struct ComponentDesc {
  std::string type;
  nlohmann::json fields = nlohmann::json::object();  ///< every key but "type"
};

struct ObjectDesc {
  std::string name;
  std::string tag = "Untagged";
  bool active = true;
  Vec3 position;
  Vec3 rotation;
  Vec3 scale{1, 1, 1};
  std::vector<ComponentDesc> components;
  std::vector<ObjectDesc> children;
  std::string file;  ///< the file it came from, for error messages
};

struct SceneDesc {
  std::string name;
  std::string file;
  std::vector<ObjectDesc> roots;
};

class ContentDB {
 public:
  ContentDB();
  ~ContentDB();

  /// Instantiates `desc` (and its children) under `parent` in scene `scene`;
  /// fields are applied after every object of the tree exists, then the root
  /// is activated according to its flag.
  SceneObject* instantiate(Engine& engine, const ObjectDesc& desc, SceneObject* parent,
                           int scene) const;

  const SceneDesc* scene(const std::string& name) const;
  const ObjectDesc* templ(const std::string& name) const;

  std::map<std::string, SceneDesc> scenes;
  std::map<std::string, ObjectDesc> templates;
  std::map<std::string, std::shared_ptr<const AnimatorController>> controllers;  // content/anim/
  std::vector<std::string> sprites;  // content/art/*.svg, names without extension
  std::vector<std::string> sounds;   // content/sounds/*.json, names without extension
  std::string firstScene;            // content/app.json
  std::string root;                  // the content folder
};

}  // namespace fl
