#pragma once
// The camera sizes a set-up gives the view: the standard one, and the taller
// one of the notched phones (a screen narrower than 9:16 gets a size fitted
// to its shape, ViewFollow::fittedSize). The skier tells the standard one
// from the others by exact equality, which holds because the camera is given
// this very value.
namespace fl::game::view_size {

inline constexpr float kStandard = 16.64f;
inline constexpr float kNotched = 21;

}  // namespace fl::game::view_size
