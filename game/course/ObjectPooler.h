#pragma once
// The object pool every spawner takes its zombies, snowballs and effects
// from. At start it clones each configured template `amountToPool` times, all
// inactive; an object is free exactly while it is not active in the
// hierarchy, so it returns to the pool by being deactivated (by itself or by
// whoever owns it). The pool grows for items that allow it and never
// shrinks or destroys anything.
//
// Contract:
//  - awake(): this pooler becomes the world's service<ObjectPooler>(),
//    unconditionally (a newer game scene replaces the older pool); the
//    service is cleared when this pooler dies. Spawners find the pool there.
//  - start(): fills `pooledObjects` in configuration order. The
//    configuration is read there (and at awake()); change it before.
//  - GetPooledObject(tag) returns the earliest-created free clone with that
//    exact tag, else a fresh clone of the first expandable item with that
//    tag, else null. The object is still inactive: the caller places it and
//    activates it; until then the next request returns the same object.
//  - Growth stops at ObjectPoolItem::kMaxPooled clones of a tag: past it a
//    request that finds none free returns null, and the first such request
//    of each tag writes one log line.
//  - A request looks at the clones of its own tag only: each clone is filed
//    under its template's tag when it is made (nothing retags a pooled
//    clone), in creation order. Whether a clone is free is read from the
//    hierarchy at the request, never remembered, since a parent switched off
//    frees it without the pool being told. A request allocates nothing
//    unless it has to grow the pool.
//  - Tracing: when an object this pool handed out is next activated, the
//    trace gets {"event":"spawn","tag","x","y"} with its world position at
//    that moment. Each clone carries a small watcher component for this, so
//    spawners need not report anything; re-activations that didn't come
//    through a request (a parent switched back on) are not spawns.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "game/course/ObjectPoolItem.h"

namespace fl {
template <class T>
class TypeBuilder;
}  // namespace fl

namespace fl::game {

class ObjectPooler : public fl::Behaviour {
 public:
  static void reflect(fl::TypeBuilder<ObjectPooler>& t);

  std::vector<ObjectPoolItem> itemsToPool;  ///< configuration, in editor order
  /// Every clone made so far, in creation order (expansion appends).
  std::vector<fl::ObjectRef> pooledObjects;

  void awake() override;
  void start() override;
  void onDestroy() override;

  /// A free object with that tag, or null; see the contract above.
  fl::SceneObject* GetPooledObject(std::string_view tag);

 private:
  class SpawnWatch;
  // The clones of one tag, as positions in pooledObjects (creation order),
  // and the position in itemsToPool of the first item with that tag that may
  // grow, or kNone.
  static constexpr std::size_t kNone = std::size_t(-1);
  struct TagPool {
    std::vector<std::size_t> slots;
    std::size_t grows = kNone;
    bool capReported = false;  // the cap is logged once a tag, not every frame
  };
  struct TagHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept {
      return std::hash<std::string_view>{}(s);
    }
  };

  void indexItems();
  fl::SceneObject* addClone(const ObjectPoolItem& item, TagPool& pool);
  fl::SceneObject* makeClone(const ObjectPoolItem& item);
  static void markHandedOut(fl::SceneObject& o);

  std::unordered_map<std::string, TagPool, TagHash, std::equal_to<>> byTag_;
};

}  // namespace fl::game
