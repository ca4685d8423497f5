#pragma once
// Which collider layers can ever touch. Content names the layers and the pairs
// that never interact (content/physics.json); the trigger world skips those
// pairs before any geometry is tested, so a course full of still scenery never
// costs a shape test against itself.
//
//   {"layers": ["default", "character", "zombie", "course"],
//    "ignore": [["course", "course"], ["zombie", "zombie"]]}
//
// A layer's index is its position in `layers`. A name that is not listed has
// index -1 and interacts with everything; content validation uses has() to
// reject such names before the game runs.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace fl {

struct LayerMatrix {
  /// At most 64 layers: each row of the matrix is one bit mask.
  static constexpr int kMaxLayers = 64;

  std::vector<std::string> layers{"default"};
  /// ignored[i] has bit j set when layers i and j never interact (symmetric).
  std::vector<std::uint64_t> ignored{0};

  /// Position of `name` in `layers`, or -1.
  int index(std::string_view name) const;
  bool has(const std::string& name) const { return index(name) >= 0; }
  /// Whether colliders on layers `a` and `b` are ever tested; -1 is an unknown
  /// layer and interacts with everything.
  bool interacts(int a, int b) const {
    if (a < 0 || b < 0) return true;
    return (ignored[static_cast<std::size_t>(a)] >> b & 1u) == 0;
  }
  /// Makes layers `a` and `b` never interact (both must be valid indices).
  void ignore(int a, int b);
};

/// Reads a layer matrix from its JSON form (see above). "layers" is required,
/// must list "default" and may not repeat a name; "ignore" is optional and
/// may only name listed layers. Throws ContentError naming `file` and the
/// field on anything else.
LayerMatrix parseLayerMatrix(const nlohmann::json& j, const std::string& file);

}  // namespace fl
