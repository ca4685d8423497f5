#pragma once
// Reading the content folder. ContentDB::load(dir) is the entry point; the
// parsers below are what it is made of, public so that tools and tests can
// read single files or inline text.
//
// The folder:
//   app.json             {"firstScene": "splash"}
//   scenes/<name>.json   a scene (below); <name> is how it is loaded
//   templates/<name>.json  an object template (below)
//   anim/<name>.json     an animator controller (engine/anim/AnimatorController.h)
//   art/<name>.svg       a sprite; only the name is read here
//   sounds/<name>.json   a sound recipe; it must parse, the audio back end reads it
//   physics.json         the collision layer matrix (optional)
//   courses/kinds.txt, courses/<scene>/<object>.txt
//                        placement lists: copies of templates put under an
//                        object of a scene, one a line (Placements.h)
// Files of other extensions are ignored; a missing sub-folder is empty.
//
// A scene file:
//   {"name": "game",                      optional; if given, the file's name
//    "objects": [<object>, ...]}          the roots, in activation order
// A template file:
//   {"name": "zombie01",                  optional, as above
//    "object": <object>}                  the one root
// An <object>:
//   {"name": "Skier",                     required, non-empty, no '/'; unique
//                                         among its siblings (roots included)
//    "tag": "ch",                         default "Untagged"
//    "active": true,                      its own flag, default true
//    "position": [x, y] | [x, y, z],      local, default 0
//    "rotation": z | [x, y, z],           local Euler degrees, default 0
//    "scale": [x, y] | [x, y, z],         local, default 1 (z stays 1 with [x, y])
//    "components": [{"type": "BoxCollider", "size": [1, 2], ...}, ...],
//    "children": [<object>, ...]}
// Every key of a component but "type" is a field of that registered type, read
// by its FieldCodec: numbers, strings, [x, y(, z)] vectors, [r, g, b(, a)]
// colours, object paths (see ContentReaders.h: "Name" or "Root/Child", inside
// the same scene or template), template, sprite, sound and controller names,
// curves, and lists of those. Any other key is an error.
//
// Everything is checked before load() returns: unknown keys, component types
// and fields, values that don't decode, paths that name nothing or more than
// one object, unknown asset names and operations. A ContentError names the
// file (relative to the folder, as "scenes/game.json"), the object (its path
// from the root) and the field ("Type.field", or the object key).
#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/ContentDB.h"

namespace fl {

/// Parses JSON text; a syntax error is a ContentError naming `file`.
nlohmann::json parseContentJson(const std::string& text, const std::string& file);

/// Parses one <object> (and its children), recording `file` in each.
/// `parentPath` prefixes the object paths that errors name.
ObjectDesc parseObjectDesc(const nlohmann::json& j, const std::string& file,
                           const std::string& parentPath = "");

/// Parses a scene file's JSON; `name` is the file's name without extension.
SceneDesc parseSceneDesc(const nlohmann::json& j, const std::string& file, const std::string& name);

/// Parses a template file's JSON; `name` is the file's name without extension.
ObjectDesc parseTemplateDesc(const nlohmann::json& j, const std::string& file,
                             const std::string& name);

}  // namespace fl
