/*
 * Parses small layer files from JSON text and checks the matrix that results: the index each name
 * gets, which pairs interact, and which error a malformed file raises. Each test goes through
 * parseLayerMatrix, apart from one look at a default-constructed matrix. Accepted files are
 * questioned through index, has and interacts, while rejected ones must throw a ContentError
 * naming the file and the field at fault.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/ContentError.h"
#include "engine/physics/LayerMatrix.h"

namespace fl {
namespace {

LayerMatrix parse(const char* text) {
  return parseLayerMatrix(nlohmann::json::parse(text), "content/physics.json");
}

TEST(LayerMatrix, ReadsLayersAndSymmetricIgnores) {
  const LayerMatrix m = parse(R"({"layers": ["default", "character", "zombie", "course"],
                                  "ignore": [["course", "course"], ["zombie", "character"]]})");
  ASSERT_EQ(m.layers.size(), 4u);
  const int def = m.index("default"), ch = m.index("character"), zo = m.index("zombie"),
            co = m.index("course");
  // Indices follow the order of the list, so "character", listed second, gets 1.
  EXPECT_EQ(ch, 1);
  EXPECT_FALSE(m.interacts(co, co));
  EXPECT_FALSE(m.interacts(ch, zo));
  // The file gives this pair once, as zombie then character; the answer must be the same either
  // way round.
  EXPECT_FALSE(m.interacts(zo, ch));
  EXPECT_TRUE(m.interacts(ch, co));
  EXPECT_TRUE(m.interacts(zo, zo));
  EXPECT_TRUE(m.interacts(def, co));
  EXPECT_TRUE(m.has("zombie"));
  EXPECT_FALSE(m.has("Zombie"));
  EXPECT_EQ(m.index("ghost"), -1);
  EXPECT_TRUE(m.interacts(-1, co)) << "an unknown layer is never filtered out";
}

TEST(LayerMatrix, IgnoreIsOptionalAndTheDefaultMatrixHasOneLayer) {
  const LayerMatrix m = parse(R"({"layers": ["default", "course"]})");
  // With no ignore list even a layer paired with itself interacts.
  EXPECT_TRUE(m.interacts(1, 1));
  const LayerMatrix d;
  EXPECT_TRUE(d.has("default"));
  EXPECT_EQ(d.layers.size(), 1u);
}

TEST(LayerMatrix, MalformedFilesNameTheFileAndField) {
  struct Case {
    const char* text;
    // Compared exactly, while `says` need only occur somewhere in the message. It is empty when
    // the root value itself is wrong, as no field can be named.
    const char* field;
    const char* says;
  };
  const Case cases[] = {
      {R"([])", "", "expected an object"},
      {R"({"ignore": []})", "layers", "missing"},
      {R"({"layers": "default"})", "layers", "list of layer names"},
      {R"({"layers": ["default", 3]})", "layers", "non-empty layer names"},
      {R"({"layers": ["default", ""]})", "layers", "non-empty layer names"},
      {R"({"layers": ["default", "course", "course"]})", "layers", "'course' is listed twice"},
      {R"({"layers": ["course"]})", "layers", "must list \"default\""},
      {R"({"layers": ["default"], "ignore": {"a": "b"}})", "ignore", "list of [layer, layer]"},
      {R"({"layers": ["default"], "ignore": [["default"]]})", "ignore", "expected [layer, layer]"},
      {R"({"layers": ["default"], "ignore": [["default", 1]]})", "ignore",
       "expected [layer, layer]"},
      {R"({"layers": ["default"], "ignore": [["default", "course"]]})", "ignore",
       "unknown layer 'course'"},
      {R"({"layers": ["default"], "ignores": []})", "ignores", "unknown field"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      parse(c.text);
      // Reached only when parse returns normally, so a malformed file that is accepted fails the
      // test.
      ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.file(), "content/physics.json");
      EXPECT_EQ(e.field(), c.field);
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

TEST(LayerMatrix, AtMostSixtyFourLayers) {
  nlohmann::json j;
  j["layers"] = nlohmann::json::array({"default"});
  // "default" holds index 0 and the loop adds l1, l2 and so on, so each name's number is its index
  // and the list ends up exactly full.
  for (int i = 1; i < LayerMatrix::kMaxLayers; ++i) j["layers"].push_back("l" + std::to_string(i));
  // The explicit array calls matter: in plain nested braces nlohmann would read a list of
  // string-first pairs as an object.
  j["ignore"] = nlohmann::json::array({nlohmann::json::array({"default", "l63"})});
  const LayerMatrix m = parseLayerMatrix(j, "f");
  EXPECT_FALSE(m.interacts(0, 63));
  EXPECT_TRUE(m.interacts(62, 63));
  j["layers"].push_back("one_too_many");
  EXPECT_THROW(parseLayerMatrix(j, "f"), ContentError);
}

}  // namespace
}  // namespace fl
