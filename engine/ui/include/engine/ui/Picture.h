#pragma once
// A UI image read from a picture file at run time (a screenshot the player
// just took), fitted inside its RectTransform's rect keeping its aspect and
// tinted by a colour. Data only: the front end reads the file when the
// revision changes and draws it; a file it can't read draws nothing, and so
// does anything but a regular file holding a PNG of at most 8192 pixels a
// side (a FIFO or a device in its place is never waited on or read).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace fl {

template <class T>
class TypeBuilder;

class Picture final : public Component {
 public:
  Color color{1, 1, 1, 1};

  const std::string& file() const { return file_; }
  /// Shows `path`. The file is read again even for the path shown already:
  /// what is behind a name (a shared picture) may have been replaced.
  void setFile(std::string path) {
    file_ = std::move(path);
    ++revision_;
  }
  unsigned revision() const { return revision_; }

  static void reflect(TypeBuilder<Picture>& t);

 private:
  std::string file_;
  unsigned revision_ = 0;
};

}  // namespace fl
