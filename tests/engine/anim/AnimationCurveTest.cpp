/*
 * Checks that a keyframe curve evaluates correctly and that its JSON form is read strictly. The
 * first tests build curves directly from keys of time, value, incoming tangent and outgoing
 * tangent, then compare sampled values with ones worked out by hand. The later ones go through
 * FieldCodec with a fake reader and sample or count what was read, so a wrong tangent order or
 * limit shows up as a wrong number or a missing ContentError.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "FakeFieldReader.h"
#include "engine/anim/AnimationCurve.h"

namespace fl {
namespace {

TEST(AnimationCurve, HermiteSegmentScalesTangentsBySegmentLength) {
  // Over a 2 s segment with slope 2 leaving the first key, the midpoint is
  // 0.5 + 0.125 * 2 * 2 = 1; unscaled tangents would give 0.75.
  const AnimationCurve c({{0, 0, 0, 2}, {2, 1, 0, 0}});
  EXPECT_FLOAT_EQ(c.evaluate(1.0f), 1.0f);
  // Flat tangents give the smoothstep shape: 3s^2 - 2s^3 at s = 0.25.
  const AnimationCurve flat({{0, 0, 0, 0}, {1, 1, 0, 0}});
  EXPECT_FLOAT_EQ(flat.evaluate(0.25f), 0.15625f);
  EXPECT_FLOAT_EQ(flat.evaluate(0.5f), 0.5f);
}

TEST(AnimationCurve, ClampsToTheEndValuesOutsideTheKeys) {
  // The steep end tangents make extrapolation visible: following slope 5 would give -52 at time
  // -10 and 498 at time 100.
  const AnimationCurve c({{1, 3, 5, 5}, {2, 8, 5, 5}});
  EXPECT_FLOAT_EQ(c.evaluate(-10.0f), 3.0f);
  EXPECT_FLOAT_EQ(c.evaluate(1.0f), 3.0f);
  EXPECT_FLOAT_EQ(c.evaluate(2.0f), 8.0f);
  EXPECT_FLOAT_EQ(c.evaluate(100.0f), 8.0f);
  // With no keys the curve is 0 everywhere; with a single key it holds that key's value at any
  // time.
  EXPECT_FLOAT_EQ(AnimationCurve().evaluate(0.5f), 0.0f);
  EXPECT_FLOAT_EQ(AnimationCurve({{0.5f, 4, 0, 0}}).evaluate(9.0f), 4.0f);
}

TEST(AnimationCurve, LinearRampIsStraight) {
  const AnimationCurve c = AnimationCurve::linear(0, 0, 1, 1);
  ASSERT_EQ(c.keys().size(), 2u);
  EXPECT_FLOAT_EQ(c.keys()[0].outTangent, 1.0f);
  EXPECT_FLOAT_EQ(c.keys()[1].inTangent, 1.0f);
  for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) EXPECT_FLOAT_EQ(c.evaluate(t), t) << t;
  // A falling ramp that doesn't start at zero: the slope is (0 - 10) / (4 - 2) = -5, so one second
  // in gives 10 - 5 = 5.
  EXPECT_FLOAT_EQ(AnimationCurve::linear(2, 10, 4, 0).evaluate(3.0f), 5.0f);
}

TEST(AnimationCurve, PicksTheSegmentAroundTheTime) {
  // NaN marks a tangent as not given, and it must be filled in before evaluation or it would
  // spread into the result. The segments differ in length and slope (10, -5, 4), so sampling the
  // wrong one gives a wrong value.
  std::vector<Keyframe> keys{
      {0, 0, NAN, NAN}, {1, 10, NAN, NAN}, {3, 0, NAN, NAN}, {4, 4, NAN, NAN}};
  fillLinearTangents(keys);
  const AnimationCurve c(keys);
  EXPECT_FLOAT_EQ(c.evaluate(0.5f), 5.0f);
  EXPECT_FLOAT_EQ(c.evaluate(1.0f), 10.0f);
  EXPECT_FLOAT_EQ(c.evaluate(2.0f), 5.0f);
  EXPECT_FLOAT_EQ(c.evaluate(3.5f), 2.0f);
}

TEST(AnimationCurve, InfiniteTangentHoldsUntilTheNextKey) {
  const float inf = std::numeric_limits<float>::infinity();
  // Put into the Hermite formula, these infinities would yield NaN, so the segment has to be
  // treated as a step.
  const AnimationCurve c({{0, 1, 0, inf}, {1, 5, inf, 0}});
  EXPECT_FLOAT_EQ(c.evaluate(0.99f), 1.0f);
  EXPECT_FLOAT_EQ(c.evaluate(1.0f), 5.0f);
}

TEST(AnimationCurveField, ReadsKeysAndTheLinearShorthand) {
  test::FakeFieldReader r;
  AnimationCurve c;
  FieldCodec<AnimationCurve>::read(nlohmann::json("linear"), c, r);
  EXPECT_FLOAT_EQ(c.evaluate(0.25f), 0.25f);

  FieldCodec<AnimationCurve>::read(
      nlohmann::json::parse(R"({"keys": [[0, 0, 0, 2], [2, 1, 0, 0]]})"), c, r);
  EXPECT_FLOAT_EQ(c.evaluate(1.0f), 1.0f);
  // Keys without tangents join with straight lines.
  FieldCodec<AnimationCurve>::read(nlohmann::json::parse(R"({"keys": [[0, 0], [1, 10], [2, 0]]})"),
                                   c, r);
  EXPECT_FLOAT_EQ(c.evaluate(0.5f), 5.0f);
  EXPECT_FLOAT_EQ(c.evaluate(1.5f), 5.0f);
}

std::string manyKeys(int n) {
  // Times count up from 0, so only the number of keys can be at fault; n = 2 gives {"keys": [[0,
  // 0], [1, 0]]}.
  std::string s = R"({"keys": [)";
  for (int i = 0; i < n; ++i) s += (i ? ", [" : "[") + std::to_string(i) + ", 0]";
  return s + "]}";
}

TEST(AnimationCurveField, RejectsBadShapes) {
  // Kept in a named string because the array below stores only its c_str() pointer.
  const std::string tooMany = manyKeys(4097);
  const char* bad[] = {
      R"("ease")",                              // no such named curve
      R"(3)",                                   //
      R"({"keys": []})",                        // empty
      R"({"keys": [[0, 1, 2]]})",               // three numbers
      R"({"keys": [[0, "a"]]})",                // not a number
      R"({"keys": [[1, 0], [0.5, 1]]})",        // times go back
      R"({"keys": [[0, 0], [0, 1]]})",          // two keys at one time
      R"({"keys": [[0, 0]], "wrap": "loop"})",  // unknown key
      R"({"keys": [[0, 1000001]]})",            // a value past 1e6
      R"({"keys": [[-1e300, 0]]})",             // a time past a float
      R"({"keys": [[0, 0, 1e308, 0]]})",        // a tangent past a float
      tooMany.c_str(),                          // more keys than any list may hold
  };
  for (const char* text : bad) {
    test::FakeFieldReader r;
    AnimationCurve c;
    EXPECT_THROW(FieldCodec<AnimationCurve>::read(nlohmann::json::parse(text), c, r), ContentError)
        << text;
  }
  test::FakeFieldReader r;
  AnimationCurve c;
  // 4096 keys is the largest list accepted, one fewer than the rejected case.
  FieldCodec<AnimationCurve>::read(nlohmann::json::parse(manyKeys(4096)), c, r);
  EXPECT_EQ(c.keys().size(), 4096u);
  FieldCodec<AnimationCurve>::read(
      nlohmann::json::parse(R"({"keys": [[-1e6, -1e6, 1e6, -1e6], [1e6, 1e6]]})"), c, r);
  EXPECT_FLOAT_EQ(c.evaluate(-1e6f), -1e6f) << "the limits themselves are in range";
}

}  // namespace
}  // namespace fl
