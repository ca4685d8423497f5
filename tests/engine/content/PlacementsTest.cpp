// Placement lists: copies of templates put under a scene's object, one a line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "Probes.h"
#include "engine/content/ContentDB.h"
#include "engine/content/Placements.h"
#include "engine/core/ContentError.h"
#include "engine/runtime/Engine.h"

namespace fl {
namespace {

namespace fs = std::filesystem;

using test::Linker;

// Folder copies this directory before changing anything, so tests that alter content leave the
// fixture as it was.
const std::string kGood = std::string(FROSTLINE_TEST_DIR) + "/engine/content/fixtures/good";

// The good fixture (scene "course" with Track/Lane and Track/Door; template
// "zombie", whose Linker points at "Zombie/Body") plus placement files.
class Folder {
 public:
  // Copies the fixture, then writes the given files over it, keyed by relative path; a file that
  // already exists is replaced. The process id and counter keep parallel runs and successive cases
  // apart, and removing the directory first clears leftovers if a process id is reused.
  explicit Folder(const std::map<std::string, std::string>& files) {
    static int n = 0;
    dir_ = fs::path(::testing::TempDir()) /
           ("placements_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
    fs::remove_all(dir_);
    fs::copy(kGood, dir_, fs::copy_options::recursive);
    for (const auto& [file, text] : files) {
      fs::create_directories((dir_ / file).parent_path());
      std::ofstream(dir_ / file) << text;
    }
  }
  ~Folder() { fs::remove_all(dir_); }
  std::string path() const { return dir_.string(); }

 private:
  fs::path dir_;
};

// Each line gives a kind, its template and default options for its copies. A "-" stands for no
// template, which yields an object without components.
const std::string kKinds =
    "# kind  template  options\n"
    "walker  zombie    label=walker\n"
    "mark    -\n";

// The path carries the destination: the directory names the scene and the file's stem names the
// object that receives the copies.
std::map<std::string, std::string> placed(const std::string& track,
                                          const std::string& kinds = kKinds) {
  return {{"courses/kinds.txt", kinds}, {"courses/course/Track.txt", track}};
}

// Holds no ContentDB, because each test loads its own from a folder it has just written.
class Placements : public ::testing::Test {
 protected:
  void SetUp() override {
    test::registerProbes();
    test::probeLog().clear();
    engine.setLogToStderr(false);
  }
  Engine engine;
};

TEST_F(Placements, LinesBecomeCopiesUnderTheObjectWithTheirOptionsAndOwnInsides) {
  // Covers blank lines, trailing comments, signed numbers, and options given both by bare field
  // name and as Linker.label.
  Folder folder(
      placed("walker  1   2        # a comment\n"
             "\n"
             "walker -3   4.5  number=7 rotation=0,180,20 scale=-1,2 name=boss\n"
             "walker  0  +1    Linker.label=third\n"
             "mark    0  -9    name=spawn\n"));
  ContentDB db;
  ASSERT_NO_THROW(db.load(folder.path()));

  const auto roots = db.instantiateScene(engine, *db.scene("course"), 0);
  SceneObject* track = roots[1];
  ASSERT_EQ(track->name(), "Track");
  std::vector<std::string> names;
  for (ObjectId id : track->children()) names.push_back(engine.resolve(id)->name());
  // Copies follow the children from the scene file, in line order. Unnamed ones get the kind and a
  // two-digit number that also counts named copies: boss is the second walker, so the next is
  // walker03.
  EXPECT_EQ(names,
            (std::vector<std::string>{"Lane", "Door", "walker01", "boss", "walker03", "spawn"}));

  SceneObject* boss = track->findChild("boss");
  EXPECT_FLOAT_EQ(boss->localPosition().x, -3);
  EXPECT_FLOAT_EQ(boss->localPosition().y, 4.5f);
  EXPECT_FLOAT_EQ(boss->localEuler().y, 180);
  EXPECT_FLOAT_EQ(boss->localEuler().z, 20);
  EXPECT_FLOAT_EQ(boss->localScale().x, -1);
  EXPECT_FLOAT_EQ(boss->localScale().y, 2);
  EXPECT_EQ(boss->tag(), "box");  // the template's
  const Linker* l = boss->getComponent<Linker>();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->number, 7);
  EXPECT_EQ(l->label, "walker");  // the kind's option
  // An option on the line wins over the same option from the kind, which would have given
  // "walker".
  EXPECT_EQ(track->findChild("walker03")->getComponent<Linker>()->label, "third");
  EXPECT_TRUE(track->findChild("spawn")->components().empty());

  // "Zombie/Body" was written in the template: every copy points at its own.
  for (const char* name : {"walker01", "boss", "walker03"}) {
    SceneObject* copy = track->findChild(name);
    EXPECT_EQ(copy->getComponent<Linker>()->target.get(), copy->findChild("Body")) << name;
  }
}

// Scene references may name a copy, alone or by path, but a path that reaches into its children
// fails at load, before anything is instantiated.
TEST_F(Placements, TheSceneSeesACopyButNotInsideIt) {
  auto files = placed("walker 0 0\n");
  // The % is replaced by each target in turn.
  const std::string hud = R"({"name": "Hud", "components": [{"type": "Linker", "target": "%"}]})";
  for (const auto& [target, ok] :
       std::vector<std::pair<std::string, bool>>{{"walker01", true},
                                                 {"Track/walker01", true},
                                                 {"Body", false},
                                                 {"Track/walker01/Body", false}}) {
    std::string h = hud;
    h.replace(h.find('%'), 1, target);
    // Replaces the fixture's scene with a small one that still has Track, the object the placement
    // list needs.
    files["scenes/course.json"] =
        R"({"objects": [{"name": "Track", "children": [{"name": "Lane"}]}, )" + h + "]}";
    Folder folder(files);
    ContentDB db;
    if (ok) {
      EXPECT_NO_THROW(db.load(folder.path())) << target;
    } else {
      EXPECT_THROW(db.load(folder.path()), ContentError) << target;
    }
  }
}

// The three strings are what the error must report; an empty one means the error leaves that part
// blank.
struct BadPlacement {
  const char* name;
  std::map<std::string, std::string> files;
  std::string file, object, field;
};

// googletest finds this by argument-dependent lookup and prints the case name in place of the raw
// object.
void PrintTo(const BadPlacement& c, std::ostream* os) {
  *os << c.name;
}

class BrokenPlacements : public ::testing::TestWithParam<BadPlacement> {
 protected:
  void SetUp() override { test::registerProbes(); }
};

TEST_P(BrokenPlacements, NameTheFileAndLine) {
  const BadPlacement& c = GetParam();
  Folder folder(c.files);
  ContentDB db;
  try {
    db.load(folder.path());
    // Without this, a load that wrongly succeeds would pass the test.
    FAIL() << "loaded without complaint";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file(), c.file) << e.what();
    EXPECT_EQ(e.object(), c.object) << e.what();
    EXPECT_EQ(e.field(), c.field) << e.what();
  }
}

// Errors give paths relative to the content folder. Faults in a line add its number, counted from
// 1 with blank and comment lines included, so "\nwalker 3\n" fails at ":2".
const std::string kTrack = "courses/course/Track.txt";

// The expected object shows how far reading got. A bad kind, coordinate or word count blames the
// receiving object, Track. A malformed option names no object. Once the copy has a name, its full
// path is given, as in Track/walker01. Faults of a whole file carry no line number. 1e39 is past
// the float limit of about 3.4e38, and the twenty-digit integer is past 9223372036854775807. For a
// repeated name or kind, the second line is blamed.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenPlacements,
    ::testing::Values(
        BadPlacement{"UnknownKind", placed("walker 0 0\nyeti 1 1\n"), kTrack + ":2", "Track", ""},
        BadPlacement{"BadNumber", placed("walker 0 x\n"), kTrack + ":1", "Track", ""},
        // Numbers no float holds would be undefined to convert, not infinite.
        BadPlacement{"NumberBeyondFloat", placed("walker 0 1e39\n"), kTrack + ":1", "Track", ""},
        BadPlacement{"NotANumber", placed("walker nan 0\n"), kTrack + ":1", "Track", ""},
        BadPlacement{"IntegerBeyondInt64", placed("walker 0 0 number=99999999999999999999\n"),
                     kTrack + ":1", "Track/walker01", "Linker.number"},
        BadPlacement{"TooFewWords", placed("\nwalker 3\n"), kTrack + ":2", "Track", ""},
        BadPlacement{"BareWordOption", placed("walker 0 0 fast\n"), kTrack + ":1", "", ""},
        BadPlacement{"UnknownField", placed("walker 0 0 speed=3\n"), kTrack + ":1",
                     "Track/walker01", "speed"},
        BadPlacement{"UnknownTypeOfField", placed("walker 0 0 Rider.gear=3\n"), kTrack + ":1",
                     "Track/walker01", "Rider.gear"},
        BadPlacement{"MistypedFieldValue", placed("# first\nwalker 0 0 number=four\n"),
                     kTrack + ":2", "Track/walker01", "Linker.number"},
        BadPlacement{"BadRotation", placed("walker 0 0 rotation=1,2\n"), kTrack + ":1", "",
                     "rotation"},
        BadPlacement{"EmptyKindWithoutName", placed("mark 0 0\n"), kTrack + ":1", "Track/mark01",
                     ""},
        BadPlacement{"TwoCopiesOfOneName", placed("walker 0 0 name=a\nwalker 1 1 name=a\n"),
                     kTrack + ":2", "Track/a", "name"},
        BadPlacement{"KindOfUnknownTemplate", placed("walker 0 0\n", "walker yeti\n"),
                     "courses/kinds.txt:1", "", ""},
        BadPlacement{"KindNamedTwice", placed("walker 0 0\n", "walker zombie\nwalker -\n"),
                     "courses/kinds.txt:2", "", ""},
        BadPlacement{"NoKindsFile",
                     {{"courses/course/Track.txt", "walker 0 0\n"}},
                     "courses/kinds.txt",
                     "",
                     ""},
        BadPlacement{"UnknownScene",
                     {{"courses/kinds.txt", kKinds}, {"courses/menu/A.txt", ""}},
                     "courses/menu/A.txt",
                     "",
                     ""},
        BadPlacement{"UnknownObject",
                     {{"courses/kinds.txt", kKinds}, {"courses/course/Ghost.txt", ""}},
                     "courses/course/Ghost.txt",
                     "",
                     ""}),
    [](const ::testing::TestParamInfo<BadPlacement>& i) { return std::string(i.param.name); });

TEST(PlacementParse, ValuesReadAsNumbersBooleansVectorsOrText) {
  test::registerProbes();
  ContentDB db;
  // The kinds parser looks up "zombie" in the database, so the content must be loaded first. This
  // test only reads the fixture, so it needs no copy.
  db.load(kGood);
  const PlacementKinds kinds = parsePlacementKinds("w zombie\n", "k.txt", db);
  const auto copies =
      parsePlacements("w 0 0 number=3 label=a,b\nw 0 0 Linker.label=1.5e0\n", "p.txt", kinds);
  ASSERT_EQ(copies.size(), 2u);
  const auto& f0 = copies[0].components[0].fields;
  EXPECT_TRUE(f0["number"].is_number_integer());
  EXPECT_EQ(f0["label"], "a,b");  // not numbers: stays text
  // The value's type follows from its text alone: 1.5e0 becomes a float even though label is a
  // string field.
  EXPECT_TRUE(copies[1].components[0].fields["label"].is_number_float());
  EXPECT_EQ(copies[1].file, "p.txt:2");
  // Children carry the placement line too, not the template's own file.
  EXPECT_EQ(copies[1].children[0].file, "p.txt:2");
  // This is the name of the template's root object, not the lowercase key used in the kinds file.
  EXPECT_EQ(copies[0].templateName, "Zombie");
}

}  // namespace
}  // namespace fl
