#pragma once
// Course tools of the command line: the picture of a whole course
// (--course-map) and the course part of --check-content.
#include <iosfwd>
#include <string>

namespace fl {
class ContentDB;
}

namespace fl::app {

/// Draws layout `layout` (1..10) of the stage scene `scene` as the course of
/// `cycle`: the end line where that cycle puts it, what lies below it left
/// out, top to bottom in one picture, gift boxes numbered down the course,
/// the solver's line drawn over it. Returns the exit status: 0 written, 1 the
/// file couldn't be written (or this build can't draw), 2 no such layout.
int drawCourseMap(const ContentDB& db, const std::string& scene, int layout, int cycle,
                  const std::string& path, std::ostream& out, std::ostream& err);

/// Checks every layout; prints a line per layout (its hardest tap gap per
/// cycle) to `out`, or the first broken rule to `err`. Returns 0 or 2.
int checkCourseContent(const ContentDB& db, std::ostream& out, std::ostream& err);

}  // namespace fl::app
