#include "game/course/ObjectPooler.h"

#include <map>
#include <string>

#include "engine/content/ContentDB.h"
#include "engine/core/TypeBuilder.h"
#include "engine/runtime/Engine.h"

namespace fl::game {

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

void ObjectPooler::awake() {
  world().setService<ObjectPooler>(this);
  indexItems();
}

void ObjectPooler::onDestroy() {
  if (world().service<ObjectPooler>() == this) world().setService<ObjectPooler>(nullptr);
}

void ObjectPooler::start() {
  pooledObjects.clear();
  indexItems();
  for (const ObjectPoolItem& item : itemsToPool) {
    if (!item.objectToPool) continue;
    TagPool& pool = byTag_[item.objectToPool.desc->tag];
    for (int i = 0; i < item.amountToPool; ++i) addClone(item, pool);
  }
}

void ObjectPooler::indexItems() {
  byTag_.clear();
  for (std::size_t i = 0; i < itemsToPool.size(); ++i) {
    const ObjectPoolItem& item = itemsToPool[i];
    if (!item.objectToPool) continue;
    TagPool& pool = byTag_[item.objectToPool.desc->tag];
    if (item.shouldExpand && pool.grows == kNone) pool.grows = i;
  }
}

SceneObject* ObjectPooler::GetPooledObject(std::string_view tag) {
  const auto it = byTag_.find(tag);
  if (it == byTag_.end()) return nullptr;
  TagPool& pool = it->second;
  for (std::size_t slot : pool.slots) {
    SceneObject* o = pooledObjects[slot].get();
    if (o && !o->activeInHierarchy()) {
      markHandedOut(*o);
      return o;
    }
  }
  if (pool.grows == kNone) return nullptr;
  if (pool.slots.size() >= static_cast<std::size_t>(ObjectPoolItem::kMaxPooled)) {
    // A spawner that never lets its clones go would otherwise take memory
    // without end; an empty pool is what every spawner already copes with.
    if (!pool.capReported) {
      pool.capReported = true;
      engine().log("object pool: tag '" + std::string(tag) + "' is at its cap of " +
                   std::to_string(ObjectPoolItem::kMaxPooled) + " clones, all busy; not growing");
    }
    return nullptr;
  }
  SceneObject* clone = addClone(itemsToPool[pool.grows], pool);
  if (clone) markHandedOut(*clone);
  return clone;
}

SceneObject* ObjectPooler::addClone(const ObjectPoolItem& item, TagPool& pool) {
  SceneObject* clone = makeClone(item);
  if (!clone) return nullptr;
  pool.slots.push_back(pooledObjects.size());
  pooledObjects.emplace_back(clone);
  return clone;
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

namespace fl {

void FieldCodec<std::vector<game::ObjectPoolItem>>::read(const nlohmann::json& j,
                                                         std::vector<game::ObjectPoolItem>& v,
                                                         FieldReader& r) {
  readList(j, v, r);
  std::map<std::string, long long, std::less<>> perTag;
  for (const game::ObjectPoolItem& item : v) {
    const std::string& tag = item.objectToPool.desc->tag;
    const long long n = perTag[tag] += item.amountToPool;
    if (n > game::ObjectPoolItem::kMaxPooled)
      r.fail("the items tagged '" + tag + "' start with " + std::to_string(n) +
             " clones; at most " + std::to_string(game::ObjectPoolItem::kMaxPooled) +
             " of one tag");
  }
}

}  // namespace fl
