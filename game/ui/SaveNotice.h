#pragma once
// Tells the player, once, that their stored progress could not be read: the
// settings moved the damaged file aside when the game opened them, and the
// game starts over from stage 1. The same panel tells of the two cases where
// nothing is saved this run: a file the game can't read (left as it is), and
// a data folder another copy of the game holds; for those the labels `title`
// and `text` are given the content's words for that case. The notice is content (`panel`, with its
// text, over the splash); it shows at the start when the settings report a
// file kept aside and no notice has been shown in this session (the world's:
// the splash scene comes back after a return to the title, the notice not). Game time
// holds while it is up, so the splash waits; a tap on it, Close(), lets go.
// Where a label of the panel names "settings.txt.corrupt", it is made to name
// the copy actually written (".corrupt.2" and on, when older copies are kept).
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

namespace fl {
template <class T>
class TypeBuilder;
}

namespace fl::game {

class SaveNotice : public Behaviour {
 public:
  static void reflect(TypeBuilder<SaveNotice>& t);

  fl::ObjectRef panel;  ///< switched on to show the notice; required
  fl::ObjectRef title;  ///< labels rewritten for the cases below; optional
  fl::ObjectRef text;
  std::string unreadableTitle, unreadableText;  ///< the file could not be read
  std::string inUseTitle, inUseText;            ///< another copy holds the folder

  void start() override;
  void onDisable() override;
  void Close();

  bool showing() const { return showing_; }

 private:
  bool showing_ = false;
};

}  // namespace fl::game
