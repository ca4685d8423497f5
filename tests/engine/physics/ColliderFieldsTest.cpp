// The content fields of the collider types, read through their registered
// TypeInfo exactly as scene loading does.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/content/ContentDB.h"
#include "engine/content/EngineTypes.h"
#include "engine/core/ContentError.h"
#include "engine/core/FieldCodec.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/runtime/Engine.h"

namespace fl {
namespace {

// Just enough of a reader for fields that refer to nothing else.
class PlainReader : public FieldReader {
 public:
  // Turns whatever a field rejects into a ContentError, which the wrong-shape checks at the end of
  // the test wait for. It has to throw, because a [[noreturn]] function may not come back to its
  // caller. File, object and field are fixed here, so only the message varies.
  [[noreturn]] void fail(const std::string& message) override {
    throw ContentError("scene.json", "obj", "?", message);
  }
  ObjectRef object(const std::string&) override { return {}; }
  void requireSprite(const std::string&) override {}
  void requireSound(const std::string&) override {}
  const ObjectDesc* templ(const std::string&) override { return nullptr; }
  void requireOperation(const std::string&, const std::string&, ArgKind) override {}
  bool checking() const override { return false; }
  std::shared_ptr<const AnimatorController> controller(const std::string&) override {
    return nullptr;
  }
};

// Looks each JSON key up in the component's registered type and lets that field decode its own
// value. The type must be registered beforehand, since type() is dereferenced unchecked.
void read(Component& c, const char* fieldsJson) {
  PlainReader r;
  const nlohmann::json fields = nlohmann::json::parse(fieldsJson);
  // nlohmann's default object keeps its keys sorted, so fields are applied alphabetically
  // (enabled, layer, offset, size), not in the order written.
  for (const auto& [name, value] : fields.items()) {
    const FieldInfo* f = c.type()->field(name);
    // A failed ASSERT leaves only this helper: the remaining keys are skipped, but the calling
    // test carries on.
    ASSERT_NE(f, nullptr) << name;
    f->read(c, value, r);
  }
}

TEST(ColliderFields, ContentSetsShapeOffsetFlagAndLayer) {
  registerPhysicsTypes();
  Engine engine;
  SceneObject& o = engine.createObject("o");
  o.setActive(false);  // as content loading does: fields first, then activation
  auto& box = o.addComponent<BoxCollider>();
  auto& circle = o.addComponent<CircleCollider>();
  ASSERT_NE(box.type(), nullptr);
  EXPECT_EQ(box.type()->name, "BoxCollider");

  read(box, R"({"size": [2, 0.5], "offset": [1, -1], "enabled": false, "layer": "course"})");
  read(circle, R"({"radius": 0.75, "offset": [0, 2], "layer": "zombie"})");
  EXPECT_EQ(box.size(), (Vec2{2, 0.5f}));
  EXPECT_EQ(box.offset(), (Vec2{1, -1}));
  EXPECT_FALSE(box.enabled());
  EXPECT_EQ(box.layer(), "course");
  EXPECT_EQ(circle.radius(), 0.75f);
  EXPECT_EQ(circle.offset(), (Vec2{0, 2}));
  EXPECT_TRUE(circle.enabled());

  o.setActive(true);
  EXPECT_FALSE(box.inWorld()) << "the flag content set keeps it out";
  EXPECT_TRUE(circle.inWorld());

  // A string where a pair is wanted, then a list where a number is wanted.
  EXPECT_THROW(read(box, R"({"size": "big"})"), ContentError);
  EXPECT_THROW(read(circle, R"({"radius": [1]})"), ContentError);
  EXPECT_EQ(circle.type()->field("size"), nullptr);
}

}  // namespace
}  // namespace fl
