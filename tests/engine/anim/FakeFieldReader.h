#pragma once
// A FieldReader over nothing but a ContentDB, recording the operations a
// field asks the object to have.
#include <map>
#include <string>
#include <vector>

#include "engine/content/ContentDB.h"
#include "engine/core/ContentError.h"
#include "engine/core/FieldCodec.h"

namespace fl::test {

struct FakeFieldReader : FieldReader {
  ContentDB db;
  bool checkingOnly = false;
  std::vector<std::string> missingOps;       // operations to report as absent
  std::vector<std::string> required;         // "op:kind" asked for, in order
  std::vector<std::string> sprites;          // sprite names checked
  std::map<std::string, ObjectRef> objects;  // what object paths resolve to

  [[noreturn]] void fail(const std::string& message) override {
    throw ContentError("scenes/test.json", "Skier", "field", message);
  }
  ObjectRef object(const std::string& path) override {
    const auto it = objects.find(path);
    return it == objects.end() ? ObjectRef() : it->second;
  }
  void requireSprite(const std::string& name) override { sprites.push_back(name); }
  void requireSound(const std::string&) override {}
  const ObjectDesc* templ(const std::string&) override { return nullptr; }
  void requireOperation(const std::string& path, const std::string& op, ArgKind given) override {
    required.push_back(path + op + ":" + std::string(argKindName(given)));
    for (const auto& m : missingOps)
      if (m == op) fail("no operation '" + op + "'");
  }
  bool checking() const override { return checkingOnly; }
  std::shared_ptr<const AnimatorController> controller(const std::string& name) override {
    const auto it = db.controllers.find(name);
    return it == db.controllers.end() ? nullptr : it->second;
  }
};

}  // namespace fl::test
