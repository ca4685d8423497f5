/*
 * Turns object paths and JSON fields from content into checked values. resolveObjectPath finds the
 * description a path names; DescReader builds its checks on it and turns a failure into a
 * ContentError. CheckingReader and LiveReader differ in what object() gives back: an empty
 * reference once the path is checked, or a reference to the instantiated object.
 * readComponentFields works with either, and calls at() before it reads a field so that fail() can
 * say which object and field is wrong.
 */
#include "engine/content/ContentReaders.h"

#include "engine/core/ContentError.h"

namespace fl {

namespace {

bool namedAs(const ObjectDesc& d, std::string_view name) {
  return d.name == name || (d.isTemplateCopy() && d.templateName == name);
}

// A template copy met below the search's roots is seen, its insides are not.
void collectNamed(const ObjectDesc& d, std::string_view name, bool enter, const ObjectDesc*& found,
                  int& count) {
  // enter is true for a root and for a child that is not a template copy. A nested copy comes in
  // with false, so it matches by its own name alone.
  if (enter ? namedAs(d, name) : d.name == name) {
    found = &d;
    ++count;
  }
  if (!enter) return;
  for (const auto& c : d.children) collectNamed(c, name, !c.isTemplateCopy(), found, count);
}

}  // namespace

// A path without '/' is searched for at any depth and must match exactly one object; one with '/'
// is walked step by step from a root. On failure the result is null and error is set. The result
// points into the descriptions behind roots.
const ObjectDesc* resolveObjectPath(const std::vector<const ObjectDesc*>& roots,
                                    std::string_view path, std::string& error) {
  if (path.find('/') == std::string_view::npos) {
    const ObjectDesc* found = nullptr;
    int count = 0;
    for (const ObjectDesc* r : roots) collectNamed(*r, path, true, found, count);
    if (count == 1) return found;
    if (count == 0)
      error = "no object named '" + std::string(path) + "'";
    else
      error = "path '" + std::string(path) + "' is ambiguous: " + std::to_string(count) +
              " objects have that name; write it from a root, as 'Root/Child'";
    return nullptr;
  }

  const ObjectDesc* at = nullptr;
  bool atRoot = false;
  std::size_t begin = 0;
  // The test is <= so that a trailing slash is noticed: for "A/" begin becomes 2, the size, and
  // the empty part is reported. For "A/B" begin ends at 4, past size 3.
  while (begin <= path.size()) {
    std::size_t end = path.find('/', begin);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(begin, end - begin);
    if (part.empty()) {
      error = "path '" + std::string(path) + "' has an empty step";
      return nullptr;
    }
    // Checked before stepping into the children, so a path may end at a nested copy but not go
    // through it. A copy that is itself a root may be entered.
    if (at && at->isTemplateCopy() && !atRoot) {
      error = "path '" + std::string(path) + "': '" + at->name +
              "' is a copy of a template; what is inside it can't be named from outside";
      return nullptr;
    }
    const ObjectDesc* next = nullptr;
    int matches = 0;
    if (!at) {
      for (const ObjectDesc* r : roots)
        if (namedAs(*r, part)) {
          next = r;
          ++matches;
        }
    } else {
      for (const auto& c : at->children)
        if (c.name == part) {
          next = &c;
          ++matches;
        }
    }
    if (matches == 0) {
      error = "path '" + std::string(path) + "': " +
              (at ? "'" + at->name + "' has no child '" + std::string(part) + "'"
                  : "no root object named '" + std::string(part) + "'");
      return nullptr;
    }
    if (matches > 1) {
      error = "path '" + std::string(path) + "' is ambiguous at '" + std::string(part) + "'";
      return nullptr;
    }
    // Must be set before at moves on: it is true just after the step that picked a root.
    atRoot = at == nullptr;
    at = next;
    begin = end + 1;
  }
  return at;
}

bool operationAccepts(ArgKind want, ArgKind given) {
  // Content that passes a value nobody reads was written for another
  // operation, or expects an effect that never happens.
  if (want == ArgKind::None) return given == ArgKind::None;
  // The question is put to coerceArg with a sample value of the given kind; the converted result
  // is dropped.
  OpArg sample;
  switch (given) {
    case ArgKind::None:
      break;
    case ArgKind::Int:
      sample = 0;
      break;
    case ArgKind::Float:
      sample = 0.0f;
      break;
    case ArgKind::Bool:
      sample = false;
      break;
    case ArgKind::String:
      sample = std::string();
      break;
  }
  OpArg out;
  return coerceArg(sample, want, out);
}

// --- DescReader ----------------------------------------------------------------

void DescReader::fail(const std::string& message) {
  // Always throws. templ and resolve rely on that: they use their pointer right after the check
  // without another branch.
  throw ContentError(desc_ ? desc_->file : std::string(),
                     objectPath_ ? *objectPath_ : std::string(), field_, message);
}

void DescReader::requireSprite(const std::string& name) {
  if (!db_.hasSprite(name)) fail("no sprite named '" + name + "' in art/");
}

void DescReader::requireSound(const std::string& name) {
  if (!db_.hasSound(name)) fail("no sound named '" + name + "' in sounds/");
}

const ObjectDesc* DescReader::templ(const std::string& name) {
  const ObjectDesc* t = db_.templ(name);
  if (!t) fail("no template named '" + name + "' in templates/");
  return t;
}

std::shared_ptr<const AnimatorController> DescReader::controller(const std::string& name) {
  // Unlike templ, an unknown name gives null here instead of an error, so the caller has to handle
  // it.
  const auto it = db_.controllers.find(name);
  return it == db_.controllers.end() ? nullptr : it->second;
}

const ObjectDesc& DescReader::resolve(const std::string& path) {
  std::string error;
  const ObjectDesc* d = resolveObjectPath(roots_, path, error);
  if (!d) fail(error);
  return *d;
}

void DescReader::requireOperation(const std::string& objectPath, const std::string& op,
                                  ArgKind given) {
  const ObjectDesc& target = objectPath.empty() ? *desc_ : resolve(objectPath);
  const OpInfo* near = nullptr;
  for (const auto& comp : target.components) {
    const TypeInfo* t = TypeRegistry::global().find(comp.type);
    if (!t) continue;  // reported where that component is read
    const OpInfo* info = t->op(op);
    if (!info) continue;
    if (operationAccepts(info->arg, given)) return;
    // Kept for the message, to tell a wrong argument apart from an operation that doesn't exist.
    near = info;
  }
  const std::string who = objectPath.empty() ? std::string("this object") : "'" + objectPath + "'";
  if (near && near->arg == ArgKind::None)
    fail("operation '" + op + "' on " + who + " takes no argument, but " +
         std::string(argKindName(given)) + " is given");
  if (near)
    fail("operation '" + op + "' on " + who + " takes " + std::string(argKindName(near->arg)) +
         ", not " + std::string(argKindName(given)));
  fail("no component of " + who + " has an operation '" + op + "'");
}

// An empty path means the object itself and gives true. Among children of the same name the first
// is taken, and template copies are entered like other children.
bool DescReader::hasRelative(const std::string& relPath) {
  if (!desc_) return false;
  // The same walk the animator makes when it binds: child names only, from
  // the object itself, never a search of the whole tree.
  const ObjectDesc* at = desc_;
  std::string_view rest = relPath;
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view name = rest.substr(0, slash);
    const ObjectDesc* next = nullptr;
    for (const auto& c : at->children)
      if (c.name == name) {
        next = &c;
        break;
      }
    if (!next) return false;
    at = next;
    if (slash == std::string_view::npos) break;
    rest = rest.substr(slash + 1);
    if (rest.empty()) return false;  // "A/": a trailing empty step
  }
  return true;
}

// --- the two readers -----------------------------------------------------------

ObjectRef CheckingReader::object(const std::string& path) {
  if (!path.empty()) resolve(path);
  return {};
}

ObjectRef LiveReader::object(const std::string& path) {
  if (path.empty()) return {};
  const ObjectDesc& d = resolve(path);
  // made_ is keyed by the address of the description, so roots_ must lead to the very nodes that
  // were instantiated; an equal copy would not be found.
  auto it = made_.find(&d);
  if (it == made_.end()) fail("path '" + path + "' names an object that was not instantiated");
  return ObjectRef(it->second);
}

void readComponentFields(Component& c, const TypeInfo& type, const ComponentDesc& comp,
                         const ObjectDesc& owner, const std::string& objectPath,
                         DescReader& reader) {
  // A field that content leaves out is not read, so c keeps the value it came with.
  for (const auto& [key, value] : comp.fields.items()) {
    reader.at(owner, objectPath, type.name + "." + key);
    const FieldInfo* f = type.field(key);
    if (!f) reader.fail("'" + type.name + "' has no field '" + key + "'");
    try {
      f->read(c, value, reader);
    } catch (const nlohmann::json::exception& e) {
      // A codec that trusted the shape of its value too far; still the field's fault.
      reader.fail(std::string("expected ") + f->typeName + ": " + e.what());
    }
  }
  for (const FieldInfo& f : type.fields) {
    if (!f.required) continue;
    const auto it = comp.fields.find(f.name);
    // Null counts as unset for any required field. An empty string does too, except in a field of
    // type string, where it is a value like another.
    const bool absent =
        it == comp.fields.end() || it->is_null() ||
        (f.typeName != "string" && it->is_string() && it->get_ref<const std::string&>().empty());
    if (!absent) continue;
    // The reader still points at the last key of the first loop, so it is moved to the missing
    // field.
    reader.at(owner, objectPath, type.name + "." + f.name);
    reader.fail("missing field: '" + type.name + "' needs '" + f.name + "' (" + f.typeName +
                ") set in content");
  }
}

}  // namespace fl
