#pragma once
// Handles to scene objects: a slot index plus the generation the slot had when
// the object was made. A handle kept past its object's destruction resolves to
// nothing instead of to whatever reused the slot. Zero is the null handle.
#include <cstdint>
#include <functional>

namespace fl {

struct ObjectId {
  std::uint32_t index = 0;       ///< slot + 1; 0 means null
  std::uint32_t generation = 0;  ///< slot generation at creation

  constexpr bool isNull() const { return index == 0; }
  constexpr explicit operator bool() const { return index != 0; }
  friend constexpr bool operator==(ObjectId, ObjectId) = default;
};

}  // namespace fl

template <>
struct std::hash<fl::ObjectId> {
  std::size_t operator()(fl::ObjectId id) const noexcept {
    return (std::size_t(id.generation) << 32) ^ id.index;
  }
};
