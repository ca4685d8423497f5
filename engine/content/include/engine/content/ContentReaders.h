#pragma once
// The two FieldReaders of the content module, and object paths.
//
// Object paths. A field that refers to another object names it by a path that
// is resolved within one description tree: the roots of a scene, or the one
// root of a template. A path is either
//   - "Name": the one object called Name anywhere in that tree (roots and
//     descendants alike). Two objects of that name make the path ambiguous,
//     and content must then spell it out from a root; or
//   - "Root/Child/Grandchild": a walk from a root by the names of children.
//     Siblings never share a name, so such a path names at most one object.
// Paths never leave their tree: a template cannot point into the scene it is
// instantiated in, and a scene cannot point into another scene. An empty
// string, like null, is "no object".
//
// The checking reader runs FieldInfo::read against descriptions only (at load,
// before any object exists): object() validates the path and yields a null
// reference. The live reader runs it during instantiation, once the whole tree
// exists, and object() yields the instantiated object. Both check sprite,
// sound, template and operation names the same way, so a hand-made
// description that never went through the loader fails just as loudly.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/content/ContentDB.h"
#include "engine/core/FieldCodec.h"

namespace fl {

/// Finds the object a path names among `roots`; null with `error` set when
/// the path names nothing or more than one object.
const ObjectDesc* resolveObjectPath(const std::vector<const ObjectDesc*>& roots,
                                    std::string_view path, std::string& error);

/// Whether content may bind an operation taking `want` with an argument of
/// kind `given`: the engine's conversions, except that an argument given to a
/// no-argument operation is a mistake here (at run time it is dropped).
bool operationAccepts(ArgKind want, ArgKind given);

/// What both readers share: the tree, the position being read, the asset checks.
class DescReader : public FieldReader {
 public:
  DescReader(const ContentDB& db, std::vector<const ObjectDesc*> roots)
      : db_(db), roots_(std::move(roots)) {}

  /// Where the next reads happen, for error messages and "" paths.
  void at(const ObjectDesc& desc, const std::string& objectPath, std::string field) {
    desc_ = &desc;
    objectPath_ = &objectPath;
    field_ = std::move(field);
  }

  [[noreturn]] void fail(const std::string& message) override;
  void requireSprite(const std::string& name) override;
  void requireSound(const std::string& name) override;
  const ObjectDesc* templ(const std::string& name) override;
  void requireOperation(const std::string& objectPath, const std::string& op,
                        ArgKind given) override;
  bool hasRelative(const std::string& relPath) override;
  std::shared_ptr<const AnimatorController> controller(const std::string& name) override;
  /// The content being read, for readers of nested trees (template copies).
  const ContentDB& content() const { return db_; }

 protected:
  /// The description the path names; fail() when there is none or several.
  const ObjectDesc& resolve(const std::string& path);

  const ContentDB& db_;
  std::vector<const ObjectDesc*> roots_;
  const ObjectDesc* desc_ = nullptr;
  const std::string* objectPath_ = nullptr;
  std::string field_;
};

/// Load-time reader: no objects exist.
class CheckingReader final : public DescReader {
 public:
  using DescReader::DescReader;
  ObjectRef object(const std::string& path) override;
  bool checking() const override { return true; }
};

/// Instantiation-time reader: paths resolve to the objects just made.
class LiveReader final : public DescReader {
 public:
  LiveReader(const ContentDB& db, std::vector<const ObjectDesc*> roots,
             const std::unordered_map<const ObjectDesc*, SceneObject*>& made)
      : DescReader(db, std::move(roots)), made_(made) {}
  ObjectRef object(const std::string& path) override;
  bool checking() const override { return false; }

 private:
  const std::unordered_map<const ObjectDesc*, SceneObject*>& made_;
};

/// Reads every field of one component description into `c` through `reader`,
/// naming the field "Type.field" in errors. Unknown fields fail, and so does a
/// required field the description leaves out (or sets to null, or to "" where
/// "" means no reference).
void readComponentFields(Component& c, const TypeInfo& type, const ComponentDesc& comp,
                         const ObjectDesc& owner, const std::string& objectPath,
                         DescReader& reader);

}  // namespace fl
