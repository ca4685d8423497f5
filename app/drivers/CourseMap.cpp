/*
 * Passes the loaded content and map options to drawCourseMap(), whose result is the status.
 */
#include "tools/CourseMap.h"

#include "app/Session.h"

namespace fl::app {

int courseMapLoop(Session& s) {
  const Options& o = s.options;
  return drawCourseMap(s.db, o.mapScene, o.mapLayout, o.mapCycle, o.mapPath, s.out, s.err);
}

}  // namespace fl::app
