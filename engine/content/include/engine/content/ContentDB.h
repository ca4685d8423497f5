#pragma once
// Everything under content/, parsed and checked at start-up: scenes, object
// templates, animation controllers, and the names of the art and sound files.
// Scenes and templates are kept as descriptions and instantiated on demand.
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/LayerMatrix.h"

namespace fl {

class World;
class SceneObject;
struct AnimatorController;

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
  /// Set on a copy of a template placed inside a scene (see Placements.h):
  /// the copy's name in its template. Object paths written inside the copy
  /// resolve within it, as they did in the template, and may name its root by
  /// this name; paths from outside see the copy itself but not its insides.
  std::string templateName;
  bool isTemplateCopy() const { return !templateName.empty(); }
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
  ContentDB(ContentDB&&) noexcept;
  ContentDB& operator=(ContentDB&&) noexcept;

  /// Instantiates `desc` (and its children) under `parent` in scene `scene`
  /// (-1: the parent's, or the world's active scene).
  ///
  /// In order: the whole tree is made with the root inactive, so no callback
  /// runs yet; tags, transforms and components follow; then every field is
  /// read, with object paths resolved inside this tree (see ContentReaders.h);
  /// then the children take their own active flags and the root takes its
  /// flag last. Callbacks (awake, onEnable) therefore see every field of every
  /// object of the tree already set. Throws ContentError for a description
  /// that doesn't check (unknown type, field, path, asset), leaving nothing
  /// behind.
  SceneObject* instantiate(World& world, const ObjectDesc& desc, SceneObject* parent,
                           int scene) const;

  /// Instantiates every root of a scene as one tree: references across roots
  /// resolve, and the roots are activated in file order only once all fields
  /// of all of them are set. Returns the roots in file order.
  std::vector<SceneObject*> instantiateScene(World& world, const SceneDesc& desc, int scene) const;

  /// Reads and checks the whole content folder `dir` (layout and formats in
  /// ContentLoader.h). On success it replaces what this database held; on the
  /// first mistake it throws ContentError and leaves this database unchanged.
  /// It registers the engine's component types itself; the game's behaviours
  /// must be registered before it is called.
  void load(const std::string& dir);

  /// Checks every scene and template against the type registry and the asset
  /// names held here, as load() does after parsing. Throws ContentError.
  /// Each component's fields are decoded into a scratch instance from the
  /// type's factory that is never attached to an object, so factories,
  /// destructors and codecs must not reach for an object or the engine.
  void validate() const;
  /// Checks one scene or one template as validate() does, against what this
  /// database holds; for a tool that reads a single file. Throws ContentError.
  void checkScene(const SceneDesc& scene) const;
  void checkTemplate(const ObjectDesc& templ) const;

  const SceneDesc* scene(const std::string& name) const;
  const ObjectDesc* templ(const std::string& name) const;
  const AnimatorController* controller(const std::string& name) const;
  bool hasSprite(const std::string& name) const;
  bool hasSound(const std::string& name) const;

  std::map<std::string, SceneDesc> scenes;
  std::map<std::string, ObjectDesc> templates;
  std::map<std::string, std::shared_ptr<const AnimatorController>> controllers;  // content/anim/
  std::vector<std::string> sprites;  // content/art/*.svg, names without extension
  std::vector<std::string> sounds;   // content/sounds/*.json, names without extension
  std::string firstScene;            // content/app.json
  LayerMatrix layers;                // content/physics.json; only "default" when absent
  std::string root;                  // the content folder
};

}  // namespace fl
