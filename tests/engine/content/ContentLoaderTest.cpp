/*
 * Checks the loading of a content folder: reading its files, cross-checking the references between
 * them, and building live objects from the result. Most tests copy the good fixture into a
 * temporary folder, replace a few files, and expect either a clean load or a ContentError whose
 * file, object and field point at the fault. Two tables list the rejected content; other tests
 * hold the nearest content that must still load. Probe components, registered before content is
 * checked, supply the fields and operations the scenes refer to. The last two tests parse inline
 * text without a folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "Probes.h"
#include "engine/content/ContentDB.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/ContentError.h"
#include "engine/runtime/Engine.h"
#include "tests/support/CaseName.h"

namespace fl {
namespace {

namespace fs = std::filesystem;
using test::Clicker;
using test::Linker;

// Tests that need different content change a copy made by ContentFolder, so this folder stays the
// same for all of them.
const std::string kGood = std::string(FROSTLINE_TEST_DIR) + "/engine/content/fixtures/good";

// A content folder written from strings: the fixture's files, with some
// replaced or added, so each broken case differs from good content by one file.
class ContentFolder {
 public:
  // `overrides` maps a path inside the folder to that file's full text. A path the fixture has
  // replaces that file; a new path adds one.
  explicit ContentFolder(const std::map<std::string, std::string>& overrides) {
    // The process id keeps test programs running side by side apart, and the counter separates
    // folders made within one process.
    dir_ = fs::path(::testing::TempDir()) /
           ("content_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++));
    // A killed run can leave a folder behind and its process id can come round again. The copy
    // below does not overwrite, so it would fail on files already there.
    fs::remove_all(dir_);
    fs::copy(kGood, dir_, fs::copy_options::recursive);
    for (const auto& [file, text] : overrides) {
      // An added file may sit in a subfolder the fixture lacks, and opening a stream does not
      // create folders.
      fs::create_directories((dir_ / file).parent_path());
      // The stream is a temporary, closed at the end of this statement, so the text is on disk
      // before anyone loads the folder.
      std::ofstream(dir_ / file) << text;
    }
  }
  ~ContentFolder() { fs::remove_all(dir_); }
  std::string path() const { return dir_.string(); }

 private:
  // Shared by all instances, so a test that holds two folders at once gets two different paths.
  static int& counter() {
    static int n = 0;
    return n;
  }
  fs::path dir_;
};

// One scene file, with `objects` as its roots.
std::map<std::string, std::string> scene(const std::string& objects) {
  // `objects` is pasted in unchecked: several roots are separated by commas, and a test may pass
  // text that is no object at all. It replaces the fixture's own course scene, while the other
  // fixture files stay.
  return {{"scenes/course.json", R"({"objects": [)" + objects + "]}"}};
}

// Carries the operations that the button cases call: "Press", which takes no argument, and
// "SetLevel", which does.
const std::string kDoor = R"({"name": "Door", "components": [{"type": "Pressable"}]})";

// A controller whose one state moves a grandchild and tints the object itself.
const std::string kArmController = R"({"default": "wave", "states": {"wave": {"clip": {
    "tracks": [{"path": "Arm/Hand", "property": "rotation.z", "keys": [[0, 0], [1, 90]]},
               {"property": "color", "keys": [[0, [1, 1, 1]], [1, [1, 0, 0]]]}]},
    "end": "loop"}}})";

// `objects` as the scene's roots, with the arm controller beside them.
std::map<std::string, std::string> animatedScene(const std::string& objects) {
  // The controller goes in under a new name, so the fixture's own controllers remain and a scene
  // picks this one with "arm".
  auto files = scene(objects);
  files["anim/arm.json"] = kArmController;
  return files;
}

class ContentLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    // Scenes name component types by text, so the probes must be known before a load checks them.
    test::registerProbes();
    // The log is shared between tests, so entries from an earlier one are dropped here.
    test::probeLog().clear();
  }
};

TEST_F(ContentLoad, ReadsEveryKindOfFileAndTheSceneInstantiatesWired) {
  ContentDB db;
  db.load(kGood);
  EXPECT_EQ(db.firstScene, "course");
  EXPECT_TRUE(db.hasSprite("tree"));
  EXPECT_TRUE(db.hasSound("hit"));
  EXPECT_NE(db.controller("wobble"), nullptr);
  // Interaction is set per pair of layers: "course" ignores itself but meets "character", so both
  // answers are checked.
  EXPECT_FALSE(db.layers.interacts(db.layers.index("course"), db.layers.index("course")));
  EXPECT_TRUE(db.layers.interacts(db.layers.index("course"), db.layers.index("character")));
  ASSERT_NE(db.templ("zombie"), nullptr);
  EXPECT_EQ(db.templ("zombie")->file, "templates/zombie.json");

  const SceneDesc* scene = db.scene("course");
  ASSERT_NE(scene, nullptr);
  ASSERT_EQ(scene->roots.size(), 3u);
  const ObjectDesc& manager = scene->roots[0];
  EXPECT_EQ(manager.position, (Vec3{1, 2, 0}));
  EXPECT_EQ(manager.rotation, (Vec3{0, 0, 15}));
  EXPECT_EQ(scene->roots[1].scale, (Vec3{2, 3, 1}));
  EXPECT_EQ(scene->roots[1].tag, "land");
  EXPECT_FALSE(scene->roots[1].children[0].active);

  Engine engine;
  engine.setLogToStderr(false);
  // The engine is handed the database's address, so the database must outlive it. `db` is declared
  // first and therefore destroyed last.
  engine.setContent(&db);
  const auto roots = db.instantiateScene(engine, *scene, 0);
  SceneObject* door = roots[1]->findChild("Door");
  SceneObject* lane = roots[1]->findChild("Lane");
  auto* linker = roots[0]->getComponent<Linker>();
  // The door hangs under the second root while this linker sits on the first, so the reference can
  // only be filled in once the later root's objects exist.
  EXPECT_EQ(linker->target.get(), door);
  ASSERT_EQ(linker->others.size(), 2u);
  EXPECT_EQ(linker->others[0].get(), lane);
  EXPECT_EQ(linker->others[1].get(), roots[2]);
  EXPECT_EQ(lane->getComponent<Linker>()->number, 4);
  auto* assets = roots[0]->getComponent<test::Assetful>();
  // Compares addresses: the field points at the database's own description of the template and
  // holds no copy.
  EXPECT_EQ(assets->prefab.desc, db.templ("zombie"));
  EXPECT_EQ(assets->sprite.name, "tree");

  // The button's binding reaches the door's operation.
  const auto& click = roots[2]->getComponent<Clicker>()->onClick;
  // A binding keeps the target and the operation's name apart, and the caller supplies the
  // argument. This assertion guards the dereference on the next line.
  ASSERT_TRUE(click.object);
  EXPECT_TRUE(engine.callOperation(*click.object, click.op, OpArg{3}));
  EXPECT_EQ(door->getComponent<test::Pressable>()->level, 3);

  // Templates loaded from files clone into their own copies through the engine.
  SceneObject* z = engine.instantiate(*assets->prefab.desc);
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(z->tag(), "box");
  // The reference must lead to the Body inside this clone. A wiring that was shared between clones
  // would point somewhere else.
  EXPECT_EQ(z->getComponent<Linker>()->target.get(), z->findChild("Body"));
}

TEST_F(ContentLoad, AFailedLoadLeavesThePreviousContentUntouched) {
  ContentDB db;
  db.load(kGood);
  // Only the scene is bad here. A loader that filled `db` while reading could already have
  // replaced other parts when it reached the unknown key, so the new content must be built aside
  // and swapped in at the end.
  ContentFolder broken(scene(R"({"name": "A", "bogus": 1})"));
  EXPECT_THROW(db.load(broken.path()), ContentError);
  ASSERT_NE(db.scene("course"), nullptr);
  EXPECT_EQ(db.scene("course")->roots.size(), 3u);
  // The root path must also still be the old one, or it would no longer belong to the content
  // held.
  EXPECT_EQ(db.root, kGood);
}

// One row of broken content: the files to lay over the fixture and the place the error must name.
struct BrokenCase {
  const char* what;
  std::map<std::string, std::string> files;
  // `object` is the path of names from the root, joined by slashes, and is empty when the fault
  // belongs to the file as a whole. A component's field is written "Type.field". For controllers,
  // `object` is a path such as "states.a.clip". A JSON syntax error adds its line to `file`, as in
  // "scenes/course.json:1".
  std::string file, object, field;
};

// googletest finds this by argument lookup when it prints a parameter; without it, a failure would
// show the struct's raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) {
  *os << c.what;
}

class BrokenContent : public ::testing::TestWithParam<BrokenCase> {
 protected:
  // With the probes unregistered, their rows would fail as unknown types and not for the fault
  // they hold.
  void SetUp() override { test::registerProbes(); }
};

TEST_P(BrokenContent, IsRejectedNamingFileObjectAndField) {
  const BrokenCase& c = GetParam();
  // Written inside the test and not in the table, so only the running row has files on disk.
  ContentFolder folder(c.files);
  ContentDB db;
  try {
    db.load(folder.path());
    FAIL() << "loaded without complaint";
  } catch (const ContentError& e) {
    // All three parts are compared, so an error raised for some other reason does not pass for the
    // expected one. The full message is printed to show what was rejected instead.
    EXPECT_EQ(e.file(), c.file) << e.what();
    EXPECT_EQ(e.object(), c.object) << e.what();
    EXPECT_EQ(e.field(), c.field) << e.what();
  }
}

// A bare name is searched for across the scene and must match exactly one object, so two "Arm"
// objects make it ambiguous. A template sees only names in its own file. Track paths start at the
// animator's own object, so an "Arm/Hand" elsewhere doesn't count. An empty binding target means
// the object itself, but for a required reference an empty path is as wrong as null or no value.
// An object without a name is reported under its parent, "A", and a slash is barred from names
// because it separates paths.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenContent,
    ::testing::Values(
        BrokenCase{"unknown type", scene(R"({"name": "A", "components": [{"type": "Nope"}]})"),
                   "scenes/course.json", "A", "type"},
        BrokenCase{"unknown field", scene(R"({"name": "A", "children": [{"name": "B",
                             "components": [{"type": "Linker", "speed": 1}]}]})"),
                   "scenes/course.json", "A/B", "Linker.speed"},
        BrokenCase{"mistyped field",
                   scene(R"({"name": "A", "components": [{"type": "Linker", "number": "four"}]})"),
                   "scenes/course.json", "A", "Linker.number"},
        BrokenCase{
            "mistyped entry of a list",
            scene(R"({"name": "A", "components": [{"type": "Linker", "others": ["A", 3]}]})"),
            "scenes/course.json", "A", "Linker.others"},
        BrokenCase{"missing object path",
                   scene(R"({"name": "A", "components": [{"type": "Linker", "target": "Ghost"}]})"),
                   "scenes/course.json", "A", "Linker.target"},
        BrokenCase{"no child on a slash path", scene(R"({"name": "A", "children": [{"name": "B"}],
                             "components": [{"type": "Linker", "target": "A/C"}]})"),
                   "scenes/course.json", "A", "Linker.target"},
        BrokenCase{"ambiguous path", scene(R"({"name": "L", "children": [{"name": "Arm"}]},
                            {"name": "R", "children": [{"name": "Arm"}],
                             "components": [{"type": "Linker", "target": "Arm"}]})"),
                   "scenes/course.json", "R", "Linker.target"},
        BrokenCase{
            "path into another file",
            {{"templates/zombie.json",
              R"({"object": {"name": "Z", "components": [{"type": "Linker", "target": "Manager"}]}})"}},
            "templates/zombie.json",
            "Z",
            "Linker.target"},
        BrokenCase{
            "unknown sprite",
            scene(R"({"name": "A", "components": [{"type": "Assetful", "sprite": "bush"}]})"),
            "scenes/course.json", "A", "Assetful.sprite"},
        BrokenCase{"unknown sound",
                   scene(R"({"name": "A", "components": [{"type": "Assetful", "sound": "boom"}]})"),
                   "scenes/course.json", "A", "Assetful.sound"},
        BrokenCase{
            "unknown template",
            scene(R"({"name": "A", "components": [{"type": "Assetful", "prefab": "yeti"}]})"),
            "scenes/course.json", "A", "Assetful.prefab"},
        BrokenCase{"unknown operation",
                   scene(kDoor + R"(, {"name": "Hud", "components": [{"type": "Clicker",
                             "onClick": {"target": "Door", "op": "Open"}}]})"),
                   "scenes/course.json", "Hud", "Clicker.onClick"},
        BrokenCase{"wrong kind of argument",
                   scene(kDoor + R"(, {"name": "Hud", "components": [{"type": "Clicker",
                             "onClick": {"target": "Door", "op": "SetLevel", "arg": "high"}}]})"),
                   "scenes/course.json", "Hud", "Clicker.onClick"},
        BrokenCase{"own operation missing",
                   scene(R"({"name": "Hud", "components": [{"type": "Clicker",
                             "onClick": {"target": "", "op": "Press"}}]})"),
                   "scenes/course.json", "Hud", "Clicker.onClick"},
        BrokenCase{"required field left out",
                   scene(R"({"name": "A", "children": [{"name": "Seat"}, {"name": "B",
                             "components": [{"type": "Rider", "gear": 2}]}]})"),
                   "scenes/course.json", "A/B", "Rider.seat"},
        BrokenCase{"required field set to null",
                   scene(R"({"name": "A", "components": [{"type": "Rider", "seat": null}]})"),
                   "scenes/course.json", "A", "Rider.seat"},
        BrokenCase{"required reference to none",
                   scene(R"({"name": "A", "components": [{"type": "Rider", "seat": ""}]})"),
                   "scenes/course.json", "A", "Rider.seat"},
        BrokenCase{"argument to bare operation",
                   scene(kDoor + R"(, {"name": "Hud", "components": [{"type": "Clicker",
                             "onClick": {"target": "Door", "op": "Press", "arg": "now"}}]})"),
                   "scenes/course.json", "Hud", "Clicker.onClick"},
        BrokenCase{"track to no grandchild",
                   animatedScene(R"({"name": "Rig", "children": [{"name": "Arm",
                             "children": [{"name": "Finger"}]}],
                             "components": [{"type": "Animator", "controller": "arm"}]})"),
                   "scenes/course.json", "Rig", "Animator.controller"},
        BrokenCase{"track path found elsewhere",
                   animatedScene(R"({"name": "Arm", "children": [{"name": "Hand"}]},
                             {"name": "Rig", "components": [{"type": "Animator", "controller": "arm"}]})"),
                   "scenes/course.json", "Rig", "Animator.controller"},
        BrokenCase{"malformed JSON",
                   {{"scenes/course.json", R"({"objects": [{"name": "A",)"}},
                   "scenes/course.json:1",
                   "",
                   ""},
        BrokenCase{
            "malformed sound recipe", {{"sounds/hit.json", "{wave"}}, "sounds/hit.json:1", "", ""},
        BrokenCase{"unknown key on an object",
                   scene(R"({"name": "A", "children": [{"name": "B", "colour": [1, 0, 0]}]})"),
                   "scenes/course.json", "A/B", "colour"},
        BrokenCase{"object without a name", scene(R"({"name": "A", "children": [{"tag": "x"}]})"),
                   "scenes/course.json", "A", "name"},
        BrokenCase{"mistyped transform", scene(R"({"name": "A", "position": [1, "y"]})"),
                   "scenes/course.json", "A", "position"},
        BrokenCase{"duplicate sibling names",
                   scene(R"({"name": "A", "children": [{"name": "Twin"}, {"name": "Twin"}]})"),
                   "scenes/course.json", "A/Twin", "name"},
        BrokenCase{"duplicate root names", scene(R"({"name": "A"}, {"name": "A"})"),
                   "scenes/course.json", "A", "name"},
        BrokenCase{"slash in a name", scene(R"({"name": "A/B"})"), "scenes/course.json", "A/B",
                   "name"},
        BrokenCase{"unknown key in a scene file",
                   {{"scenes/course.json", R"({"objects": [], "lights": []})"}},
                   "scenes/course.json",
                   "",
                   "lights"},
        BrokenCase{"scene name not the file's",
                   {{"scenes/course.json", R"({"name": "other", "objects": []})"}},
                   "scenes/course.json",
                   "",
                   "name"},
        BrokenCase{"no default layer",
                   {{"physics.json", R"({"layers": ["character"]})"}},
                   "physics.json",
                   "",
                   "layers"},
        BrokenCase{"malformed controller",
                   {{"anim/wobble.json", R"({"states": 3})"}},
                   "anim/wobble.json",
                   "",
                   "states"},
        BrokenCase{"missing first scene",
                   {{"app.json", R"({"firstScene": "menu"})"}},
                   "app.json",
                   "",
                   "firstScene"}),
    test::NameFromWhat{});

// Content written to hurt: nesting that would overflow a recursive reader,
// budgets that would exhaust memory, numbers past their type. Each is a
// content error naming where it is, never a crash, a wrap or a raw library
// message.
std::string nestedChildren(int depth) {
  // Each level adds an object and an array, so the JSON grows by two. In a scene the depth is 2
  // for the file's own object and array, 2 per level and 1 for the leaf: 30 levels give 63, while
  // 31 would give 65, past the limit. Reusing the name "n" is allowed because only siblings must
  // differ.
  std::string s;
  for (int i = 0; i < depth; ++i) s += R"({"name": "n", "children": [)";
  s += R"({"name": "leaf"})";
  for (int i = 0; i < depth; ++i) s += "]}";
  return s;
}

std::string nestedArrays(int depth) {
  // Set straight into a scene, 63 arrays come to 65 levels with the two around them, the smallest
  // depth that is refused.
  return std::string(std::size_t(depth), '[') + std::string(std::size_t(depth), ']');
}

std::string withComponent(const std::string& component) {
  // `component` is pasted as raw JSON. The object is called "A", the name the rows expect in their
  // errors.
  return R"({"name": "A", "components": [)" + component + "]}";
}

// A controller file whose one state "a" plays `clip`, with `state` added to
// the state's own keys.
std::map<std::string, std::string> controller(const std::string& clip,
                                              const std::string& state = "") {
  // Both parts are raw JSON. The comma is written only when `state` has text, since a trailing
  // comma would be a syntax error and hide the fault under test. The file replaces the fixture's
  // "wobble" controller.
  return {{"anim/wobble.json", R"({"default": "a", "states": {"a": {"clip": )" + clip +
                                   (state.empty() ? "" : ", " + state) + "}}}"}};
}

std::string keysOf(const std::string& property, const std::string& keys) {
  // There is a single track, so errors inside it begin with "tracks[0]". Each entry of `keys` is a
  // bracketed list that starts with its time.
  return R"({"tracks": [{"property": ")" + property + R"(", "keys": [)" + keys + "]}]}";
}

std::string eventArg(const std::string& arg) {
  // `arg` is raw JSON, so a text argument must bring its own quotes. The only event is "events[0]"
  // in errors.
  return R"({"events": [{"time": 0, "op": "Hit", "arg": )" + arg + "}]}";
}

std::string manyStates(int n) {
  // States are named s0 to s(n-1). The default is s0, so n must be at least 1 for the controller
  // to be valid.
  std::string s = R"({"default": "s0", "states": {)";
  for (int i = 0; i < n; ++i) s += (i ? ", \"s" : "\"s") + std::to_string(i) + R"(": {"clip": {}})";
  return s + "}}";
}

// Keys lie one second apart, from 0 to n-1. With 4097 keys the last times also pass the limit of
// 3600 s, yet the row expects an error on "tracks[0].keys" as a whole, so the count must be
// checked before the single keys.
std::string floatKeys(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i ? ", [" : "[") + std::to_string(i) + ", 0]";
  return s;
}

using HostileContent = BrokenContent;

// HostileContent is only another name for the same fixture class, but googletest groups
// parameterised tests by the name written here. These rows therefore run through this body and not
// through the one above.
TEST_P(HostileContent, IsAContentErrorNamingWhereItIs) {
  const BrokenCase& c = GetParam();
  ContentFolder folder(c.files);
  ContentDB db;
  try {
    db.load(folder.path());
    FAIL() << "loaded without complaint";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file(), c.file) << e.what();
    EXPECT_EQ(e.object(), c.object) << e.what();
    EXPECT_EQ(e.field(), c.field) << e.what();
    // nlohmann's exceptions begin their text with "[json.exception", so finding it means a library
    // message got through without being reworded for the content's author.
    EXPECT_EQ(std::string(e.what()).find("json.exception"), std::string::npos)
        << "a raw library message: " << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileContent,
    ::testing::Values(
        BrokenCase{"children nested 9000 deep", scene(nestedChildren(9000)), "scenes/course.json:1",
                   "", ""},
        BrokenCase{
            "arrays nested 65000 deep",
            scene(withComponent(R"({"type": "Linker", "others": )" + nestedArrays(65000) + "}")),
            "scenes/course.json:1", "", ""},
        BrokenCase{"nesting of 65, one past the limit", scene(nestedArrays(63)),
                   "scenes/course.json:1", "", ""},
        BrokenCase{"a number too large for a double",
                   {{"scenes/course.json",
                     "{\"objects\": [\n{\"name\": \"A\", \"position\": "
                     "[1e400, 0]}]}"}},
                   "scenes/course.json:2",
                   "",
                   ""},
        BrokenCase{"an exponent far past a double",
                   {{"scenes/course.json",
                     "{\"objects\": [\n\n{\"name\": \"A\", \"scale\": "
                     "[88888888e8884, 1]}]}"}},
                   "scenes/course.json:3",
                   "",
                   ""},
        BrokenCase{"an int past int, not wrapped",
                   scene(withComponent(R"({"type": "Linker", "number": 99999999999})")),
                   "scenes/course.json", "A", "Linker.number"},
        BrokenCase{"an int past every integer type",
                   scene(withComponent(R"({"type": "Linker", "number": 18446744073709551615})")),
                   "scenes/course.json", "A", "Linker.number"},
        BrokenCase{
            "a particle budget of 2e9",
            scene(withComponent(R"({"type": "ParticleSystem", "maxParticles": 2000000000})")),
            "scenes/course.json", "A", "ParticleSystem.maxParticles"},
        BrokenCase{"a negative particle budget",
                   scene(withComponent(R"({"type": "ParticleSystem", "maxParticles": -5})")),
                   "scenes/course.json", "A", "ParticleSystem.maxParticles"},
        BrokenCase{"a negative particle size",
                   scene(withComponent(R"({"type": "ParticleSystem", "startSize": -1})")),
                   "scenes/course.json", "A", "ParticleSystem.startSize"},
        BrokenCase{"a float of 1e308",
                   scene(withComponent(R"({"type": "ParticleSystem", "speed": 1e308})")),
                   "scenes/course.json", "A", "ParticleSystem.speed"},
        BrokenCase{"a negative scale", scene(R"({"name": "A", "scale": [-1, 1]})"),
                   "scenes/course.json", "A", "scale"},
        BrokenCase{"a scale of 1e308", scene(R"({"name": "A", "scale": [1e308, 1]})"),
                   "scenes/course.json", "A", "scale"},
        BrokenCase{"a position of 1e308", scene(R"({"name": "A", "position": [0, 1e308]})"),
                   "scenes/course.json", "A", "position"},
        BrokenCase{"a rotation of -1e308", scene(R"({"name": "A", "rotation": -1e308})"),
                   "scenes/course.json", "A", "rotation"},
        BrokenCase{"a label past the longest string",
                   scene(withComponent(R"({"type": "Text", "text": ")" + std::string(4097, 'x') +
                                       R"("})")),
                   "scenes/course.json", "A", "Text.text"},
        BrokenCase{"a font size of a million",
                   scene(withComponent(R"({"type": "Text", "fontSize": 1000000})")),
                   "scenes/course.json", "A", "Text.fontSize"},
        BrokenCase{"a state speed of 101", controller("{}", R"("speed": 101)"), "anim/wobble.json",
                   "states.a", "speed"},
        BrokenCase{"a state speed of 1e308", controller("{}", R"("speed": 1e308)"),
                   "anim/wobble.json", "states.a", "speed"},
        BrokenCase{"a clip an hour and a second long", controller(R"({"length": 3601})"),
                   "anim/wobble.json", "states.a.clip", "length"},
        BrokenCase{"a key time past an hour", controller(keysOf("position.x", "[0, 0], [1e5, 1]")),
                   "anim/wobble.json", "states.a.clip", "tracks[0].keys[1]"},
        BrokenCase{"a step key time of 1e300", controller(keysOf("active", "[1e300, true]")),
                   "anim/wobble.json", "states.a.clip", "tracks[0].keys[0]"},
        BrokenCase{"a key value past 1e6", controller(keysOf("position.x", "[0, 1e7]")),
                   "anim/wobble.json", "states.a.clip", "tracks[0].keys[0]"},
        BrokenCase{"a tangent of 1e308", controller(keysOf("position.x", "[0, 0, 1e308, 0]")),
                   "anim/wobble.json", "states.a.clip", "tracks[0].keys[0]"},
        BrokenCase{"a colour channel of 2", controller(keysOf("color", "[0, [1, 2, 1]]")),
                   "anim/wobble.json", "states.a.clip", "tracks[0].keys[0]"},
        BrokenCase{"a negative alpha", controller(keysOf("color", "[0, [1, 1, 1, -0.5]]")),
                   "anim/wobble.json", "states.a.clip", "tracks[0].keys[0]"},
        BrokenCase{"a track of 4097 keys", controller(keysOf("position.x", floatKeys(4097))),
                   "anim/wobble.json", "states.a.clip", "tracks[0].keys"},
        BrokenCase{"an event time of 1e9",
                   controller(R"({"events": [{"time": 1e9, "op": "Hit"}]})"), "anim/wobble.json",
                   "states.a.clip", "events[0].time"},
        BrokenCase{"an int event arg past int", controller(eventArg("99999999999")),
                   "anim/wobble.json", "states.a.clip", "events[0].arg"},
        BrokenCase{"an event arg of 1e308", controller(eventArg("1e308")), "anim/wobble.json",
                   "states.a.clip", "events[0].arg"},
        BrokenCase{"an event arg of 4097 bytes",
                   controller(eventArg("\"" + std::string(4097, 'x') + "\"")), "anim/wobble.json",
                   "states.a.clip", "events[0].arg"},
        BrokenCase{
            "an event op of 4097 bytes",
            controller(R"({"events": [{"time": 0, "op": ")" + std::string(4097, 'x') + R"("}]})"),
            "anim/wobble.json", "states.a.clip", "events[0].op"},
        BrokenCase{"a controller of 4097 states",
                   {{"anim/wobble.json", manyStates(4097)}},
                   "anim/wobble.json",
                   "",
                   "states"},
        BrokenCase{"a file over its size limit",
                   scene(R"({"name": "A", "tag": ")" + std::string(9 << 20, 'x') + R"("})"),
                   "scenes/course.json", "", ""}),
    test::NameFromWhat{});

// The neighbours of the rows above that are fine: the limits themselves.
TEST_F(ContentLoad, ValuesAtTheirLimitsLoad) {
  // 30 objects deep nest the JSON 63 deep.
  ContentFolder folder(
      scene(nestedChildren(30) + "," +
            R"({"name": "B", "scale": [0, 1000], "position": [-1e6, 1e6], "rotation": 1e6,
          "components": [{"type": "Linker", "number": 2147483647},
                         {"type": "ParticleSystem", "maxParticles": 10000, "startSize": 0},
                         {"type": "Text", "fontSize": 1024, "text": ")" +
            std::string(4096, 'x') + R"("}]},
         {"name": "C", "components": [{"type": "Linker", "number": -2147483648}]})"));
  ContentDB db;
  // Each value here is the last one accepted, so a comparison written with the wrong strictness
  // fails this test. The two numbers given to Linker are the ends of a 32-bit int, and a scale or
  // particle size of zero is allowed though a negative one is not.
  EXPECT_NO_THROW(db.load(folder.path()));

  // A controller at every one of its limits.
  ContentFolder animated({{"anim/wobble.json", manyStates(4096)},
                          {"anim/edge.json", R"({"default": "a", "states": {"a": {"speed": 100,
      "clip": {"length": 3600, "tracks": [
        {"property": "position.x", "keys": [[0, -1e6, 1e6, -1e6], [3600, 1e6]]},
        {"property": "color", "keys": [[0, [0, 0, 0, 0]], [3600, [1, 1, 1, 1]]]},
        {"property": "tag", "keys": [[0, ")" + std::string(4096, 't') +
                                                 R"("]]}],
      "events": [{"time": 3600, "op": "Hit", "arg": 2147483647},
                 {"time": 0, "op": "Hit", "arg": -2147483648},
                 {"time": 0, "op": "Hit", "arg": -1e6}]}}}})"}});
  ContentDB adb;
  // The key and the event at 3600 s fall exactly on the clip's end and still count as inside. The
  // event arguments cover both number kinds: the int limits, and -1e6, which JSON reads as a float
  // because of its exponent.
  EXPECT_NO_THROW(adb.load(animated.path()));
  // "wobble" was replaced and "edge" added. Finding both shows that each file was really read and
  // not passed over.
  ASSERT_EQ(adb.controllers.size(), 2u);
}

TEST_F(ContentLoad, ASpecialFileIsRefusedWithoutWaiting) {
  // A FIFO with no writer would block a plain open for ever.
  ContentFolder folder({});
  const fs::path app = fs::path(folder.path()) / "app.json";
  // The copied app.json has to go first, because mkfifo fails on a name that is already taken.
  fs::remove(app);
  // Asserted, because without the FIFO the file would simply be missing and the load would fail
  // for another reason. Mode 0600 lets this process read it, so permissions are not what stops the
  // load.
  ASSERT_EQ(::mkfifo(app.c_str(), 0600), 0);
  ContentDB db;
  try {
    db.load(folder.path());
    FAIL() << "loaded a FIFO";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file(), "app.json");
    // A missing app.json could name the same file, so the message is checked as well to show that
    // the file's type was the cause.
    EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos) << e.what();
  }
}

// The passing side of each check above: a required field given, a nested
// track path the object has, an operation called without an argument.
TEST_F(ContentLoad, RequiredFieldsTrackPathsAndBareOperationsThatAreThereLoad) {
  // Roots in order: Door, Seat, A, Rig and Hud. The indexes used below depend on this order.
  ContentFolder folder(animatedScene(kDoor + R"(, {"name": "Seat"},
      {"name": "A", "components": [{"type": "Rider", "seat": "Seat"}]},
      {"name": "Rig", "children": [{"name": "Arm", "children": [{"name": "Hand"}]}],
       "components": [{"type": "Animator", "controller": "arm"}]},
      {"name": "Hud", "components": [{"type": "Clicker", "onClick": {"target": "Door", "op": "Press"}}]})"));
  ContentDB db;
  ASSERT_NO_THROW(db.load(folder.path()));
  Engine engine;
  engine.setLogToStderr(false);
  // Set before the scene is made, as in the first test, and `db` is again declared ahead of the
  // engine that points to it.
  engine.setContent(&db);
  const auto roots = db.instantiateScene(engine, *db.scene("course"), -1);
  // Asserted before indexing, because a shorter list would make the next line read past its end.
  ASSERT_EQ(roots.size(), 5u);
  // The seat was given by name and must now be the live Seat object of this scene.
  EXPECT_EQ(roots[2]->getComponent<test::Rider>()->seat.get(), roots[1]);
}

TEST(ContentParse, ObjectDefaultsAndShorthandsFromInlineText) {
  // The objects have no components, so no types are registered. The file name is passed twice:
  // once for syntax errors and once to be stored in the descriptions.
  const ObjectDesc d = parseObjectDesc(
      parseContentJson(R"({"name": "Rig", "children": [{"name": "Cam", "rotation": [10, 20, 30],
                           "position": [1, 2, 3], "scale": [2, 2]}]})",
                       "inline.json"),
      "inline.json");
  EXPECT_EQ(d.tag, "Untagged");
  EXPECT_TRUE(d.active);
  EXPECT_EQ(d.scale, (Vec3{1, 1, 1}));
  ASSERT_EQ(d.children.size(), 1u);
  const ObjectDesc& cam = d.children[0];
  // Children carry the file name too, so a fault found later in a nested object can still be
  // traced to its file.
  EXPECT_EQ(cam.file, "inline.json");
  EXPECT_EQ(cam.rotation, (Vec3{10, 20, 30}));
  EXPECT_EQ(cam.position, (Vec3{1, 2, 3}));
  // Two numbers set x and y and leave z at 1; filling it with 0 would flatten the object's depth.
  EXPECT_EQ(cam.scale, (Vec3{2, 2, 1}));
}

TEST(ContentParse, ArgumentKindsThatConvertAreAccepted) {
  test::registerProbes();
  ContentDB db;
  // The parsed scene is put into the database by hand, without a load, so the references and
  // operations are checked only by the validate() call below.
  db.scenes.emplace("s", parseSceneDesc(parseContentJson(R"({"objects": [
        {"name": "Door", "components": [{"type": "Pressable"}]},
        {"name": "H1", "components": [{"type": "Clicker", "onClick": {"target": "Door", "op": "SetLevel", "arg": 2.0}}]},
        {"name": "H3", "components": [{"type": "Clicker", "onClick": {"target": "Door", "op": "SetLevel"}}]}
      ]})",
                                                         "s.json"),
                                        "s.json", "s"));
  // "SetLevel" must accept 2.0, written as a fraction, and also no argument at all, while the
  // rejection table shows that it refuses the text "high".
  EXPECT_NO_THROW(db.validate());
}

}  // namespace
}  // namespace fl
