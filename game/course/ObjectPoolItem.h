#pragma once
// One line of the object pool's configuration: a template, how many clones
// to make at start, and whether a request that finds none free may make
// another. Content writes it as
//   {"objectToPool": "<template>", "amountToPool": 4, "shouldExpand": true}
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/FieldCodec.h"

namespace fl::game {

struct ObjectPoolItem {
  fl::TemplateRef objectToPool;  ///< its tag is the key its clones are found by
  int amountToPool = 0;          ///< clones made at start, 0 to kMaxPooled
  /// The most clones of one tag a pool makes, at start or by growing: far
  /// more than a course ever shows at once.
  static constexpr int kMaxPooled = 1000;
  bool shouldExpand = false;
};

}  // namespace fl::game

namespace fl {

template <>
struct FieldCodec<game::ObjectPoolItem> {
  static std::string_view typeName() { return "pool item"; }
  static void read(const nlohmann::json& j, game::ObjectPoolItem& v, FieldReader& r) {
    if (!j.is_object()) r.fail("expected {\"objectToPool\", \"amountToPool\", \"shouldExpand\"}");
    for (const auto& [key, value] : j.items()) {
      if (key == "objectToPool")
        FieldCodec<TemplateRef>::read(value, v.objectToPool, r);
      else if (key == "amountToPool")
        v.amountToPool = readBoundedInt(value, r, 0, game::ObjectPoolItem::kMaxPooled);
      else if (key == "shouldExpand")
        FieldCodec<bool>::read(value, v.shouldExpand, r);
      else
        r.fail("unknown key \"" + key + "\" in a pool item");
    }
    if (!v.objectToPool) r.fail("a pool item needs an objectToPool template");
  }
};

/// A pool's configuration: read as any list, and then no tag may start with
/// more clones than kMaxPooled, summed over the items that carry it.
template <>
struct FieldCodec<std::vector<game::ObjectPoolItem>> {
  static std::string_view typeName() { return "list"; }
  static void read(const nlohmann::json& j, std::vector<game::ObjectPoolItem>& v, FieldReader& r);
};

}  // namespace fl
