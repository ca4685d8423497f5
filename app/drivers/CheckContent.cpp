/*
 * Checks the loaded content and returns the checker's code if it isn't zero, else prints what was
 * loaded. It uses no engine, so it skips finish().
 */
#include <ostream>

#include "app/Session.h"
#include "tools/CourseMap.h"

namespace fl::app {

int checkContentLoop(Session& s) {
  if (const int code = checkCourseContent(s.db, s.out, s.err)) return code;
  const ContentDB& db = s.db;
  s.out << "content OK: " << db.scenes.size() << " scenes, " << db.templates.size()
        << " templates, " << db.controllers.size() << " animator controllers, " << db.sprites.size()
        << " sprites, " << db.sounds.size() << " sounds in " << s.contentDir << "\n";
  return 0;
}

}  // namespace fl::app
