#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/content/ContentDB.h"
#include "engine/core/ContentError.h"
#include "engine/core/World.h"

namespace fl {

namespace {

const char* actionName(bool additive) {
  return additive ? "additive" : "load";
}

}  // namespace

SceneManager::SceneManager(World& w) : world_(w) {}

bool SceneManager::known(const std::string& name, const char* what) const {
  const ContentDB* db = content_;
  if (db && db->scene(name)) return true;
  world_.log(std::string("scene: cannot ") + what + " '" + name + "': no scene of that name");
  return false;
}

bool SceneManager::loadNow(const std::string& name) {
  if (!known(name, "load")) return false;
  pending_.clear();
  const Request r{Kind::Load, name, nextIndex_++};
  apply(r);
  return isLoaded(name) && sceneIndex(name) == r.index;
}

bool SceneManager::load(const std::string& name) {
  if (!known(name, "load")) return false;
  pending_.push_back({Kind::Load, name, nextIndex_++});
  return true;
}

bool SceneManager::loadAdditive(const std::string& name) {
  if (!known(name, "load")) return false;
  pending_.push_back({Kind::Additive, name, nextIndex_++});
  return true;
}

bool SceneManager::unload(const std::string& name) {
  const bool queued = std::any_of(pending_.begin(), pending_.end(), [&](const Request& r) {
    return r.kind != Kind::Unload && r.name == name;
  });
  if (!queued && !isLoaded(name)) {
    world_.log("scene: cannot unload '" + name + "': it is not loaded");
    return false;
  }
  pending_.push_back({Kind::Unload, name, -1});
  return true;
}

void SceneManager::applyPending() {
  if (pending_.empty()) return;
  // Loads run awake() and onEnable(), which may ask for more; those go to
  // pending_ and wait a frame, so a scene that loads itself can't spin here.
  applying_.clear();
  applying_.swap(pending_);
  for (const Request& r : applying_) apply(r);
  applying_.clear();
}

template <class Pred>
void SceneManager::destroyScenes(Pred doomed) {
  // A component's onDisable or onDestroy may make objects while its scene
  // goes; those made in a doomed scene go too, so the sweep repeats until a
  // pass finds none. Something that makes a new object on every teardown
  // would never let it end: after a generous number of passes it is logged
  // and left.
  constexpr int kMaxPasses = 64;
  std::vector<ObjectId> tops;
  for (int pass = 0;; ++pass) {
    // Topmost objects of each doomed scene: roots, and objects parented under
    // another scene's object. Collected first: destruction changes the slots.
    tops.clear();
    world_.forEachObject([&](const SceneObject& o) {
      if (!doomed(o.scene())) return;
      const SceneObject* p = o.parent();
      if (!p || !doomed(p->scene())) tops.push_back(o.id());
    });
    if (tops.empty()) return;
    if (pass == kMaxPasses) {
      world_.log("scene: objects are still being made while their scene is destroyed; " +
                 std::to_string(tops.size()) + " left behind");
      return;
    }
    for (const ObjectId id : tops)
      if (SceneObject* o = world_.resolve(id)) world_.destroyImmediate(*o);
  }
}

void SceneManager::apply(const Request& r) {
  switch (r.kind) {
    case Kind::Load:
      // Active before anything goes, so that what teardown makes lands in a
      // scene index that the sweep takes as well, and before instantiating, so
      // that clones made by the new scene's awake() land in it.
      world_.setActiveScene(r.index);
      destroyScenes([](int) { return true; });
      loaded_.clear();
      [[fallthrough]];
    case Kind::Additive: {
      const bool additive = r.kind == Kind::Additive;
      if (!instantiate(r.name, r.index)) return;
      loaded_.push_back({r.name, r.index});
      world_.trace().emit("scene", [&](nlohmann::json& j) {
        j["action"] = actionName(additive);
        j["name"] = r.name;
      });
      return;
    }
    case Kind::Unload: {
      const auto goes = [&](const Copy& c) { return c.name == r.name; };
      // A replacing load queued before it may already have taken the copies.
      if (std::none_of(loaded_.begin(), loaded_.end(), goes)) return;
      const int active = world_.activeScene();
      bool activeGoes = false;
      for (const Copy& c : loaded_)
        if (goes(c) && c.index == active) activeGoes = true;
      std::vector<int> doomed;
      for (const Copy& c : loaded_)
        if (goes(c)) doomed.push_back(c.index);
      loaded_.erase(std::remove_if(loaded_.begin(), loaded_.end(), goes), loaded_.end());
      // Handed over before anything goes: objects made by the teardown in the
      // active scene then belong to one that stays.
      if (activeGoes) world_.setActiveScene(loaded_.empty() ? 0 : loaded_.front().index);
      destroyScenes([&](int index) {
        return std::find(doomed.begin(), doomed.end(), index) != doomed.end();
      });
      world_.trace().emit("scene", [&](nlohmann::json& j) {
        j["action"] = "unload";
        j["name"] = r.name;
      });
      return;
    }
  }
}

bool SceneManager::instantiate(const std::string& name, int index) {
  const ContentDB* db = content_;
  const SceneDesc* desc = db ? db->scene(name) : nullptr;
  if (!desc) {
    world_.log("scene: cannot load '" + name + "': no scene of that name");
    return false;
  }
  try {
    db->instantiateScene(world_, *desc, index);
  } catch (const ContentError& e) {
    // Content is checked at start-up, so this is a scene built by code that
    // doesn't check; instantiateScene has already removed what it made.
    world_.log("scene: cannot load '" + name + "': " + e.what());
    return false;
  }
  return true;
}

bool SceneManager::isLoaded(const std::string& name) const {
  return std::any_of(loaded_.begin(), loaded_.end(), [&](const Copy& c) { return c.name == name; });
}

std::vector<std::string> SceneManager::loadedScenes() const {
  std::vector<std::string> out;
  out.reserve(loaded_.size());
  for (const Copy& c : loaded_) out.push_back(c.name);
  return out;
}

int SceneManager::sceneIndex(const std::string& name) const {
  for (auto it = loaded_.rbegin(); it != loaded_.rend(); ++it)
    if (it->name == name) return it->index;
  return -1;
}

}  // namespace fl
