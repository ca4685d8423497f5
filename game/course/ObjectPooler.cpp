#include "game/course/ObjectPooler.h"

#include "engine/content/ContentDB.h"
#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"

namespace fl::game {

ObjectPooler* ObjectPooler::SharedInstance = nullptr;

// Rides on every clone and reports its activation as a spawn, but only the
// first activation after the pool handed the clone out: a spray that comes
// back on with the character it is attached to was not spawned again.
class ObjectPooler::SpawnWatch : public fl::Component {
 public:
  bool handedOut = false;

  void onEnable() override {
    if (!handedOut) return;
    handedOut = false;
    SceneObject& o = object();
    o.engine().trace().emit("spawn", [&](nlohmann::json& j) {
      const Vec3 p = o.position();
      j["tag"] = o.tag();
      j["x"] = p.x;
      j["y"] = p.y;
    });
  }
};

void ObjectPooler::reflect(fl::TypeBuilder<ObjectPooler>& t) {
  t.field("itemsToPool", &ObjectPooler::itemsToPool).required();
}

void ObjectPooler::resetStatics() {
  SharedInstance = nullptr;
}

void ObjectPooler::awake() {
  SharedInstance = this;
}

void ObjectPooler::onDestroy() {
  if (SharedInstance == this) SharedInstance = nullptr;
}

void ObjectPooler::start() {
  pooledObjects.clear();
  for (const ObjectPoolItem& item : itemsToPool)
    for (int i = 0; i < item.amountToPool; ++i)
      if (SceneObject* clone = makeClone(item)) pooledObjects.emplace_back(clone);
}

SceneObject* ObjectPooler::GetPooledObject(const std::string& tag) {
  // Free first, tag second: the free test is the cheap one.
  for (const ObjectRef& ref : pooledObjects) {
    SceneObject* o = ref.get();
    if (o && !o->activeInHierarchy() && o->tag() == tag) {
      markHandedOut(*o);
      return o;
    }
  }
  for (const ObjectPoolItem& item : itemsToPool) {
    if (!item.shouldExpand || !item.objectToPool || item.objectToPool.desc->tag != tag) continue;
    SceneObject* clone = makeClone(item);
    if (!clone) return nullptr;
    pooledObjects.emplace_back(clone);
    markHandedOut(*clone);
    return clone;
  }
  return nullptr;
}

SceneObject* ObjectPooler::makeClone(const ObjectPoolItem& item) {
  if (!item.objectToPool) return nullptr;
  // Cloned with the root switched off, so nothing on the clone runs its
  // activation code before a spawner has placed it.
  ObjectDesc desc = *item.objectToPool.desc;
  desc.active = false;
  SceneObject* clone = engine().instantiate(desc);
  if (!clone) return nullptr;
  clone->addComponent<SpawnWatch>();
  return clone;
}

void ObjectPooler::markHandedOut(SceneObject& o) {
  if (auto* w = o.getComponent<SpawnWatch>()) w->handedOut = true;
}

}  // namespace fl::game
