/*
 * Holds which collider layers ignore each other, as one 64-bit mask per layer, and builds that
 * table from JSON. Parsing stops at the first error by throwing ContentError with the file and
 * field, so a caller gets a complete matrix or none. Layer names are read first because the ignore
 * pairs are resolved to indices in that list.
 */
#include "engine/physics/LayerMatrix.h"

#include <nlohmann/json.hpp>

#include "engine/core/ContentError.h"

namespace fl {

int LayerMatrix::index(std::string_view name) const {
  for (std::size_t i = 0; i < layers.size(); ++i)
    if (layers[i] == name) return static_cast<int>(i);
  return -1;
}

// Sets the bit on both sides so the relation is symmetric: ignore(0, 2) adds 4 to ignored[0] and 1
// to ignored[2]. Equal indices make a layer ignore itself. Both must be valid indices, since
// neither is checked here.
void LayerMatrix::ignore(int a, int b) {
  ignored[static_cast<std::size_t>(a)] |= std::uint64_t{1} << b;
  ignored[static_cast<std::size_t>(b)] |= std::uint64_t{1} << a;
}

LayerMatrix parseLayerMatrix(const nlohmann::json& j, const std::string& file) {
  auto fail = [&](const std::string& field, const std::string& message) {
    throw ContentError(file, "", field, message);
  };
  if (!j.is_object()) fail("", "expected an object with \"layers\" and \"ignore\"");
  for (const auto& [key, value] : j.items())
    if (key != "layers" && key != "ignore") fail(key, "unknown field");

  LayerMatrix m;
  m.layers.clear();
  const auto layers = j.find("layers");
  if (layers == j.end()) fail("layers", "missing");
  if (!layers->is_array()) fail("layers", "expected a list of layer names");
  if (layers->size() > static_cast<std::size_t>(LayerMatrix::kMaxLayers))
    fail("layers", "at most " + std::to_string(LayerMatrix::kMaxLayers) + " layers");
  for (const auto& e : *layers) {
    if (!e.is_string() || e.get_ref<const std::string&>().empty())
      fail("layers", "expected non-empty layer names");
    const auto& name = e.get_ref<const std::string&>();
    if (m.has(name)) fail("layers", "layer '" + name + "' is listed twice");
    m.layers.push_back(name);
  }
  if (!m.has("default"))
    fail("layers", "must list \"default\", the layer of colliders that name none");
  // One empty mask per layer, sized before ignore() indexes into it.
  m.ignored.assign(m.layers.size(), 0);

  const auto ignore = j.find("ignore");
  if (ignore == j.end()) return m;
  if (!ignore->is_array()) fail("ignore", "expected a list of [layer, layer] pairs");
  for (const auto& pair : *ignore) {
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
      fail("ignore", "expected [layer, layer], got " + pair.dump());
    const int a = m.index(pair[0].get_ref<const std::string&>());
    const int b = m.index(pair[1].get_ref<const std::string&>());
    // When both names are unknown, the first is the one reported.
    if (a < 0 || b < 0)
      fail("ignore", "unknown layer '" + pair[a < 0 ? 0 : 1].get<std::string>() + "'");
    m.ignore(a, b);
  }
  return m;
}

}  // namespace fl
