#pragma once
// Placement lists: text files that put copies of templates under an object of
// a scene, one copy a line, so that a hand-made arrangement of many objects
// (a course, a level) stays readable and editable by a person instead of
// being a long list of JSON objects.
//
// courses/kinds.txt names the kinds that placement lines may use:
//   # kind    template     options every copy starts with
//   tree      course_tree
//   guard     zombie       check=0
//   marker    -            (no template: an empty object; give it a name=)
//
// courses/<scene>/<object>.txt places copies under the object named <object>
// of the scene <scene>:
//   # kind   x      y      options
//   tree     -3.5   -20    pass=1
//   guard     6     -41    rotation=0,180,20 sp=7
//   marker    0     -90    name=spawner
//
// A line is a kind, the copy's x and y (its z stays the template's), and
// options, each KEY=VALUE:
//   name=NAME           the copy's name; by default the kind and its count in
//                       the file (named ones count too), two digits: tree01,
//                       tree02, guard01 ...
//   rotation=Z | X,Y,Z  local Euler degrees (default: the template's)
//   scale=X,Y | X,Y,Z   local scale (default: the template's)
//   FIELD=VALUE         a field of the one component of the copy's root that
//   TYPE.FIELD=VALUE    has it (TYPE names the component when several do).
//                       VALUE: a number, true or false, numbers separated by
//                       commas (a vector), or else a string.
// '#' starts a comment; blank lines are skipped. The line's options follow the
// kind's. A copy is the template's whole tree; object paths inside it still
// resolve as they did in the template (ObjectDesc::templateName).
//
// Mistakes are ContentErrors naming "courses/<scene>/<object>.txt:LINE"; the
// copies keep that as their file, so that the checks which follow at load
// (fields, paths, sibling names) name the line too.
#include <map>
#include <string>
#include <vector>

#include "engine/content/ContentDB.h"

namespace fl {

/// One option of a placement line or kind: KEY=VALUE, VALUE read as JSON.
struct PlacementOption {
  std::string key;
  nlohmann::json value;
};

/// What a kind name stands for.
struct PlacementKind {
  std::string name;
  const ObjectDesc* templ = nullptr;  ///< null: an empty object
  std::string templateName;
  std::vector<PlacementOption> options;
};

using PlacementKinds = std::map<std::string, PlacementKind>;

/// Parses a kinds file; templates are looked up in `db`.
PlacementKinds parsePlacementKinds(const std::string& text, const std::string& file,
                                   const ContentDB& db);

/// Parses a placement list into the copies it describes, in file order.
/// `parentPath` is the object they go under, for error messages.
std::vector<ObjectDesc> parsePlacements(const std::string& text, const std::string& file,
                                        const PlacementKinds& kinds,
                                        const std::string& parentPath = "");

/// Reads `dir`/courses/ (a missing folder places nothing) and appends the
/// copies to the scenes of `db`. Throws ContentError.
void applyPlacements(ContentDB& db, const std::string& dir);

}  // namespace fl
