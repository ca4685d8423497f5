#pragma once
// What a tree or a rock does to the skier it hits, shared by both.
namespace fl {
class SceneObject;
}

namespace fl::game {

/// The skier's TouchTree, then (with `bounce`) its reverse(), and the trace
/// {"event":"hit","by":by,"energy":E}, E being the bar after the hit. Does
/// nothing when `skier` carries no Skier.
void hitCharacter(SceneObject& skier, const char* by, bool bounce);

}  // namespace fl::game
