#pragma once
// A tree of the course: a child of a stage layout that never moves. Each
// activation draws one of four pictures (never the last one again) and a
// size from that picture's ranges, mirrored at random.
//
// Contacts, by the other collider's tag:
//  - "ch": a tree effect below the tree, then the character's TouchTree, and
//    unless `pass` is set its reverse() (the skier bounces off). Traced as
//    {"event":"hit","by":"tree","energy":E} with the bar after the hit.
//  - "zombietouch03" (a first-kind zombie's body zone): the zombie turns,
//    unless `pass` is set.
//  - "endlineset", "topland": the tree switches itself off for the stage.
// A hit leaves the tree standing; "chsmall" and "chbig" pass untouched.
#include "engine/core/Assets.h"
#include "engine/core/Behaviour.h"

namespace fl {
template <class T>
class TypeBuilder;
}

namespace fl::game {

class Tree : public Behaviour {
 public:
  static void reflect(TypeBuilder<Tree>& t);

  SpriteRef tree001, tree002, tree003, tree004;
  /// 0: deflects the character and zombies; anything else lets them through
  /// (the character is still hit).
  int pass = 0;

  void onEnable() override;
  void onTriggerEnter(Collider& other) override;

  /// The variant drawn at the last activation, 1..4.
  int variant() const { return box; }

 private:
  void SetSprite();
  void SetScale(float minx, float maxx, float miny, float maxy);
  void TreeEffect();

  SpriteRef treeimage;
  int box = 0;
  int box2 = 0;
};

}  // namespace fl::game
