#include "engine/content/ContentDB.h"

#include <algorithm>
#include <unordered_map>

#include "engine/content/ContentReaders.h"
#include "engine/core/ContentError.h"
#include "engine/core/World.h"

namespace fl {

ContentDB::ContentDB() = default;
ContentDB::~ContentDB() = default;
ContentDB::ContentDB(ContentDB&&) noexcept = default;
ContentDB& ContentDB::operator=(ContentDB&&) noexcept = default;

const SceneDesc* ContentDB::scene(const std::string& name) const {
  auto it = scenes.find(name);
  return it == scenes.end() ? nullptr : &it->second;
}

const ObjectDesc* ContentDB::templ(const std::string& name) const {
  auto it = templates.find(name);
  return it == templates.end() ? nullptr : &it->second;
}

const AnimatorController* ContentDB::controller(const std::string& name) const {
  auto it = controllers.find(name);
  return it == controllers.end() ? nullptr : it->second.get();
}

bool ContentDB::hasSprite(const std::string& name) const {
  return std::find(sprites.begin(), sprites.end(), name) != sprites.end();
}

bool ContentDB::hasSound(const std::string& name) const {
  return std::find(sounds.begin(), sounds.end(), name) != sounds.end();
}

// --- instantiation -------------------------------------------------------------

namespace {

struct Made {
  const ObjectDesc* desc;
  SceneObject* object;
  std::string path;
  bool root;
};

struct Attached {
  Component* component;
  const TypeInfo* type;
  const ComponentDesc* desc;
  std::size_t made;   // index into the Made list (paths may reallocate)
  std::size_t scope;  // index of the tree its object paths resolve in
};

// Builds the tree of `desc` with no callbacks: the caller has made sure that
// `object` (and so everything below it) is inactive in the hierarchy.
// Scopes are the trees object paths resolve in: the roots being made, and
// every template copy placed among them.
void build(World& world, const ObjectDesc& desc, SceneObject& object, std::string path, bool root,
           std::size_t scope, std::vector<std::vector<const ObjectDesc*>>& scopes,
           std::vector<Made>& made, std::vector<Attached>& attached) {
  object.setTag(desc.tag);
  object.setLocalPosition(desc.position);
  object.setLocalEuler(desc.rotation);
  object.setLocalScale(desc.scale);
  const std::size_t self = made.size();
  made.push_back({&desc, &object, path, root});
  for (const auto& comp : desc.components) {
    const TypeInfo* type = TypeRegistry::global().find(comp.type);
    if (!type)
      throw ContentError(desc.file, path, "type", "unknown component type '" + comp.type + "'");
    Component& c = object.attach(type->create(), type);
    attached.push_back({&c, type, &comp, self, scope});
  }
  for (const auto& child : desc.children) {
    SceneObject& o = world.createObject(child.name, &object, object.scene());
    std::size_t childScope = scope;
    if (child.isTemplateCopy()) {
      childScope = scopes.size();
      scopes.push_back({&child});
    }
    build(world, child, o, path + "/" + child.name, false, childScope, scopes, made, attached);
  }
}

std::vector<SceneObject*> instantiateRoots(const ContentDB& db, World& world,
                                           const std::vector<const ObjectDesc*>& roots,
                                           SceneObject* parent, int scene) {
  std::vector<Made> made;
  std::vector<Attached> attached;
  std::vector<std::vector<const ObjectDesc*>> scopes{roots};
  std::vector<SceneObject*> out;
  out.reserve(roots.size());
  try {
    for (const ObjectDesc* r : roots) {
      SceneObject& root = world.createObject(r->name, parent, scene);
      // Off before anything is attached, so nothing below it wakes up early.
      root.setActive(false);
      out.push_back(&root);
      build(world, *r, root, r->name, true, 0, scopes, made, attached);
    }

    std::unordered_map<const ObjectDesc*, SceneObject*> byDesc;
    byDesc.reserve(made.size());
    for (const auto& m : made) byDesc.emplace(m.desc, m.object);
    std::vector<LiveReader> readers;
    readers.reserve(scopes.size());
    for (const auto& s : scopes) readers.emplace_back(db, s, byDesc);
    for (const auto& a : attached) {
      const Made& m = made[a.made];
      readComponentFields(*a.component, *a.type, *a.desc, *m.desc, m.path, readers[a.scope]);
    }
  } catch (...) {
    for (SceneObject* o : out) world.destroyImmediate(*o);
    throw;
  }

  // Children's own flags first: their roots are still off, so this runs nothing.
  for (const auto& m : made)
    if (!m.root) m.object->setActive(m.desc->active);
  // A root's callbacks may destroy a later root; go through handles from here.
  std::vector<ObjectId> ids;
  ids.reserve(out.size());
  for (SceneObject* o : out) ids.push_back(o->id());
  for (std::size_t i = 0; i < ids.size(); ++i)
    if (SceneObject* o = world.resolve(ids[i])) o->setActive(roots[i]->active);
  for (std::size_t i = 0; i < ids.size(); ++i) out[i] = world.resolve(ids[i]);
  return out;
}

}  // namespace

SceneObject* ContentDB::instantiate(World& world, const ObjectDesc& desc, SceneObject* parent,
                                    int scene) const {
  return instantiateRoots(*this, world, {&desc}, parent, scene).front();
}

std::vector<SceneObject*> ContentDB::instantiateScene(World& world, const SceneDesc& desc,
                                                      int scene) const {
  std::vector<const ObjectDesc*> roots;
  roots.reserve(desc.roots.size());
  for (const auto& r : desc.roots) roots.push_back(&r);
  return instantiateRoots(*this, world, roots, nullptr, scene);
}

}  // namespace fl
