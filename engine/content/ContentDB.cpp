#include "engine/content/ContentDB.h"

#include "engine/core/Engine.h"

namespace fl {

ContentDB::ContentDB() = default;
ContentDB::~ContentDB() = default;

const SceneDesc* ContentDB::scene(const std::string& name) const {
  auto it = scenes.find(name);
  return it == scenes.end() ? nullptr : &it->second;
}

const ObjectDesc* ContentDB::templ(const std::string& name) const {
  auto it = templates.find(name);
  return it == templates.end() ? nullptr : &it->second;
}

SceneObject* ContentDB::instantiate(Engine&, const ObjectDesc&, SceneObject*, int) const {
  return nullptr;  // TODO(content): instantiation
}

}  // namespace fl
