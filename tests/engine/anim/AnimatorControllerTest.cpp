/*
 * Feeds controller JSON to the parser and checks what comes out: either a controller whose states
 * point at clips, whose clips hold tracks and events, and whose tracks point at channels, or a
 * ContentError that says where the text went wrong. One long sample text serves the reading,
 * sampling and field lookup tests, while a table of broken texts drives the error test. No engine
 * is started and no object is animated, so the tests look straight at the parsed data. The last
 * test goes through the field codec with a fake reader, which stands in for the content database
 * and records what the codec asks of it.
 */
#include <gtest/gtest.h>

#include "FakeFieldReader.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/ContentError.h"

namespace fl {
namespace {

using nlohmann::json;

// The file argument does double duty: the controller takes its name from it
// ("content/anim/skier.json" gives "skier") and errors report it as their file. The text must be
// well-formed JSON, because json::parse throws its own exception type before the controller parser
// sees anything.
std::shared_ptr<const AnimatorController> parse(
    const char* text, const std::string& file = "content/anim/skier.json") {
  return parseAnimatorController(json::parse(text), file);
}

// Small on purpose but with something for each rule: two states share the clip "wobble", "hit"
// leaves out its length and its "end", "dead" leaves out both "end" and "next", and the events of
// "hit" are written out of time order. Changing a name, key or event here means updating the
// expectations in three tests.
const char* kSkier = R"({
  "default": "idle",
  "clips": {
    "wobble": {
      "length": 2,
      "tracks": [{"property": "rotation.z", "keys": [[0, -5], [1, 5], [2, -5]]}]
    }
  },
  "states": {
    "idle": {"clip": "wobble", "end": "loop"},
    "fast": {"clip": "wobble", "end": "loop", "speed": 2},
    "hit": {
      "next": "idle",
      "clip": {
        "tracks": [
          {"path": "Body/Arm", "property": "rotation.z", "keys": [[0, 0], [0.5, 90]]},
          {"path": "Body", "property": "sprite", "keys": [[0, "ski_hit"]]},
          {"property": "color", "keys": [[0, [1, 1, 1]], [0.5, [1, 0, 0, 0.5]]]},
          {"path": "Shadow", "property": "active", "keys": [[0, false], [0.75, true]]},
          {"property": "position.y", "interpolation": "step", "keys": [[0, 0], [0.25, 2]]}
        ],
        "events": [
          {"time": 0.75, "op": "Done", "arg": "hit"},
          {"time": 0.1, "op": "Hit", "arg": 3},
          {"time": 0.1, "op": "Shake", "arg": 0.5},
          {"time": 0.2, "op": "Flash", "arg": true},
          {"time": 0.2, "op": "Mark"}
        ]
      }
    },
    "dead": {"clip": {"length": 1, "tracks": [{"property": "tag", "keys": [[0, "dead"]]}]}}
  }
})";

TEST(AnimatorControllerParse, ReadsStatesClipsTracksAndEvents) {
  const auto c = parse(kSkier);
  EXPECT_EQ(c->name, "skier");
  EXPECT_EQ(c->file, "content/anim/skier.json");
  ASSERT_EQ(c->states.size(), 4u);
  // defaultState is an index into states, not a name.
  EXPECT_EQ(c->states[c->defaultState].name, "idle");

  // findState returns -1 for a name it doesn't know, so using its result directly as an index is
  // only valid for names that kSkier defines.
  const AnimState& idle = c->states[c->findState("idle")];
  const AnimState& fast = c->states[c->findState("fast")];
  EXPECT_EQ(idle.end, AnimEnd::Loop);
  EXPECT_EQ(idle.clip, fast.clip);  // one shared clip
  // Speed belongs to the state and not to the clip, so "fast" can double it while the clip it
  // shares with "idle" keeps its length of 2.
  EXPECT_FLOAT_EQ(fast.speed, 2.0f);
  EXPECT_FLOAT_EQ(c->clips[idle.clip].length, 2.0f);

  const AnimState& hit = c->states[c->findState("hit")];
  EXPECT_EQ(hit.end, AnimEnd::Next);  // implied by "next"
  EXPECT_EQ(hit.next, c->findState("idle"));
  // A state that gives neither "end" nor "next" holds its last pose.
  EXPECT_EQ(c->states[c->findState("dead")].end, AnimEnd::Hold);
  EXPECT_EQ(c->findState("nope"), -1);

  const AnimClip& clip = c->clips[hit.clip];
  // The clip gives no length of its own. The last key of the Shadow track and the event "Done"
  // both sit at 0.75, later than the 0.5 where the arm and colour tracks stop.
  EXPECT_FLOAT_EQ(clip.length, 0.75f);  // latest key or event
  // "Done" is written first but has the latest time, so sorting must move it behind the other
  // four.
  ASSERT_EQ(clip.events.size(), 5u);
  // Time order; file order among equal times.
  EXPECT_EQ(clip.events[0].op, "Hit");
  // The argument is a variant whose alternative follows the JSON type: 3 is held as an int, 0.5 as
  // a float, true as a bool, and a missing "arg" as monostate. std::get throws if the parser
  // picked another alternative, so these lines check the type as well as the value.
  EXPECT_EQ(std::get<int>(clip.events[0].arg), 3);
  EXPECT_EQ(clip.events[1].op, "Shake");
  EXPECT_FLOAT_EQ(std::get<float>(clip.events[1].arg), 0.5f);
  EXPECT_EQ(clip.events[2].op, "Flash");
  EXPECT_TRUE(std::get<bool>(clip.events[2].arg));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(clip.events[3].arg));
  EXPECT_EQ(std::get<std::string>(clip.events[4].arg), "hit");

  // rotation.z on the object itself and on Body/Arm are separate channels,
  // and the two states sharing "wobble" share its channel.
  ASSERT_EQ(c->channels.size(), 7u);
  // Tracks keep their file order, and each one refers to its channel by index into the
  // controller's list. The seven are rotation.z on the object, then on Body/Arm, the sprite of
  // Body, color, active on Shadow, position.y and tag.
  EXPECT_EQ(c->channels[clip.tracks[0].channel].path, "Body/Arm");
  EXPECT_EQ(c->channels[clip.tracks[1].channel].kind, AnimValueKind::String);
}

// Each sample fills the member of AnimValue that matches the track's kind, so one value can be
// reused for all the tracks as long as the matching member is read.
TEST(AnimatorControllerParse, TracksSampleByTheirKind) {
  const auto c = parse(kSkier);
  const AnimClip& clip = c->clips[c->states[c->findState("hit")].clip];
  AnimValue v;
  clip.tracks[0].sample(0.25f, v);  // linear tangents by default
  // A quarter second is halfway between the keys at 0 and 0.5, and halfway from 0 to 90 degrees is
  // 45.
  EXPECT_FLOAT_EQ(v.number, 45.0f);
  clip.tracks[2].sample(0.25f, v);
  // The first colour key has three numbers and so gets an alpha of 1. Halfway to [1, 0, 0, 0.5],
  // green is 0.5 and alpha is 0.75.
  EXPECT_FLOAT_EQ(v.color.g, 0.5f);
  EXPECT_FLOAT_EQ(v.color.a, 0.75f);
  // Flags can't be blended: the value of the last key reached stands until the next key, and a key
  // counts from its exact time on.
  clip.tracks[3].sample(0.7f, v);
  EXPECT_FALSE(v.flag);
  clip.tracks[3].sample(0.75f, v);
  EXPECT_TRUE(v.flag);
  // Step interpolation keeps 0 right up to the key at 0.25 and then jumps to 2, with nothing in
  // between.
  clip.tracks[4].sample(0.24f, v);
  EXPECT_FLOAT_EQ(v.number, 0.0f);
  clip.tracks[4].sample(0.25f, v);
  EXPECT_FLOAT_EQ(v.number, 2.0f);
  // A track with a single key gives that key's value at later times too.
  clip.tracks[1].sample(0.5f, v);
  EXPECT_EQ(v.text, "ski_hit");
}

// One row of the error table. The text has to be valid JSON with a mistake in its content, since
// the test catches ContentError and not the JSON library's own errors.
struct BadCase {
  const char* what;
  const char* text;
  const char* object;  // state or clip named in the error
  const char* field;   // key named in the error
};

// Each row holds one mistake, so there is one right place for the error to point at. A clip
// written inside a state is reported as "states.a.clip", while a clip from the shared list is
// reported under its own name, as "clips.w", even though state "a" uses it. List entries are named
// by index from zero: with keys at 0.5 and then 0.2, the second one is at fault, which gives
// "tracks[0].keys[1]".
const BadCase kBad[] = {
    {"not an object", R"([])", "", ""},
    {"no states", R"({"default": "a"})", "", "states"},
    {"empty states", R"({"default": "a", "states": {}})", "", "states"},
    {"no default", R"({"states": {"a": {"clip": {}}}})", "", "default"},
    {"unknown default", R"({"default": "b", "states": {"a": {"clip": {}}}})", "", "default"},
    {"unknown top key", R"({"default": "a", "layers": [], "states": {"a": {"clip": {}}}})", "",
     "layers"},
    {"writeDefaults not a flag",
     R"({"default": "a", "writeDefaults": 1, "states": {"a": {"clip": {}}}})", "", "writeDefaults"},
    {"state not object", R"({"default": "a", "states": {"a": 3}})", "states.a", ""},
    {"state without clip", R"({"default": "a", "states": {"a": {"end": "loop"}}})", "states.a",
     "clip"},
    {"unknown clip name", R"({"default": "a", "states": {"a": {"clip": "run"}}})", "states.a",
     "clip"},
    {"typo in state", R"({"default": "a", "states": {"a": {"clip": {}, "ned": "loop"}}})",
     "states.a", "ned"},
    {"bad end", R"({"default": "a", "states": {"a": {"clip": {}, "end": "repeat"}}})", "states.a",
     "end"},
    {"next without target", R"({"default": "a", "states": {"a": {"clip": {}, "end": "next"}}})",
     "states.a", "next"},
    {"next to nowhere", R"({"default": "a", "states": {"a": {"clip": {}, "next": "zz"}}})",
     "states.a", "next"},
    {"next on a loop",
     R"({"default": "a", "states": {"a": {"clip": {}, "end": "loop", "next": "a"}}})", "states.a",
     "next"},
    {"negative speed", R"({"default": "a", "states": {"a": {"clip": {}, "speed": -1}}})",
     "states.a", "speed"},
    {"negative length", R"({"default": "a", "states": {"a": {"clip": {"length": -1}}}})",
     "states.a.clip", "length"},
    {"unknown clip key", R"({"default": "a", "states": {"a": {"clip": {"loop": true}}}})",
     "states.a.clip", "loop"},
    {"error in a named clip",
     R"({"default": "a", "clips": {"w": {"tracks": 1}}, "states": {"a": {"clip": "w"}}})",
     "clips.w", "tracks"},
    {"unknown property", R"({"default": "a", "states": {"a": {"clip": {"tracks": [
        {"property": "glow", "keys": [[0, 1]]}]}}}})",
     "states.a.clip", "tracks[0].property"},
    {"track without property", R"({"default": "a", "states": {"a": {"clip": {"tracks": [
        {"keys": [[0, 1]]}]}}}})",
     "states.a.clip", "tracks[0].property"},
    {"bad path", R"({"default": "a", "states": {"a": {"clip": {"tracks": [
        {"path": "Body//Arm", "property": "position.x", "keys": [[0, 1]]}]}}}})",
     "states.a.clip", "tracks[0].path"},
    {"no keys", R"({"default": "a", "states": {"a": {"clip": {"tracks": [
        {"property": "position.x", "keys": []}]}}}})",
     "states.a.clip", "tracks[0].keys"},
    {"keys out of order", R"({"default": "a", "states": {"a": {"clip": {"tracks": [
        {"property": "position.x", "keys": [[0.5, 1], [0.2, 2]]}]}}}})",
     "states.a.clip", "tracks[0].keys[1]"},
    {"key after the end", R"({"default": "a", "states": {"a": {"clip": {"length": 1, "tracks": [
        {"property": "scale.x", "keys": [[0, 1], [2, 2]]}]}}}})",
     "states.a.clip", "tracks[0].keys[1]"},
    {"float key of three", R"({"default": "a", "states": {"a": {"clip": {"tracks": [
        {"property": "scale.x", "keys": [[0, 1, 2]]}]}}}})",
     "states.a.clip", "tracks[0].keys[0]"},
    {"number for active", R"({"default": "a", "states": {"a": {"clip": {"tracks": [
        {"path": "Shadow", "property": "active", "keys": [[0, 1]]}]}}}})",
     "states.a.clip", "tracks[0].keys[0]"},
    {"number for tag", R"({"default": "a", "states": {"a": {"clip": {"tracks": [
        {"property": "tag", "keys": [[0, 7]]}]}}}})",
     "states.a.clip", "tracks[0].keys[0]"},
    {"short colour", R"({"default": "a", "states": {"a": {"clip": {"tracks": [
        {"property": "color", "keys": [[0, [1, 0]]]}]}}}})",
     "states.a.clip", "tracks[0].keys[0]"},
    {"smooth active", R"({"default": "a", "states": {"a": {"clip": {"tracks": [
        {"property": "active", "interpolation": "smooth", "keys": [[0, true]]}]}}}})",
     "states.a.clip", "tracks[0].interpolation"},
    {"event without op", R"({"default": "a", "states": {"a": {"clip": {"events": [
        {"time": 0}]}}}})",
     "states.a.clip", "events[0].op"},
    {"event without time", R"({"default": "a", "states": {"a": {"clip": {"events": [
        {"op": "Hit"}]}}}})",
     "states.a.clip", "events[0].time"},
    {"event arg list", R"({"default": "a", "states": {"a": {"clip": {"events": [
        {"time": 0, "op": "Hit", "arg": [1]}]}}}})",
     "states.a.clip", "events[0].arg"},
    {"event target not a path", R"({"default": "a", "states": {"a": {"clip": {"events": [
        {"time": 0, "op": "Hit", "target": 3}]}}}})",
     "states.a.clip", "events[0].target"},
    {"event target empty", R"({"default": "a", "states": {"a": {"clip": {"events": [
        {"time": 0, "op": "Hit", "target": ""}]}}}})",
     "states.a.clip", "events[0].target"},
    {"event after the end", R"({"default": "a", "states": {"a": {"clip": {"length": 0.5, "events": [
        {"time": 0.75, "op": "Hit"}]}}}})",
     "states.a.clip", "events[0].time"},
};

TEST(AnimatorControllerParse, ErrorsNameTheFileTheStateOrClipAndTheKey) {
  for (const BadCase& b : kBad) {
    SCOPED_TRACE(b.what);
    try {
      parse(b.text, "content/anim/broken.json");
      // Reached when the parser accepts a broken text. ADD_FAILURE doesn't end the test, so the
      // remaining rows still run, and the trace above tells which row failed.
      ADD_FAILURE() << "parsed";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.file(), "content/anim/broken.json");
      EXPECT_EQ(e.object(), b.object);
      EXPECT_EQ(e.field(), b.field);
      // The message itself must hold the file name too, so that a plain log line is enough to find
      // the broken file.
      EXPECT_NE(std::string(e.what()).find("content/anim/broken.json"), std::string::npos);
    }
  }
}

TEST(AnimatorControllerParse, AcceptsPropertiesOtherModulesOwn) {
  // Known before the owning module registers anything.
  EXPECT_NO_THROW(parse(R"({"default": "a", "states": {"a": {"clip": {"tracks": [
      {"path": "Body", "property": "sprite", "keys": [[0, "a"], [0.5, "b"]]},
      {"property": "collider.enabled", "keys": [[0, false]]}]}}}})"));
  const char* glow = R"({"default": "a", "states": {"a": {"clip": {"tracks": [
      {"property": "test.glow", "keys": [[0, 0], [1, 1]]}]}}}})";
  // The order of these steps is the test: the same text must fail before the name is registered
  // and parse afterwards.
  EXPECT_THROW(parse(glow), ContentError);
  // The function that would apply the value is empty because parsing needs just the name and the
  // kind; no object is posed here.
  registerAnimProperty("test.glow", AnimValueKind::Float, [](SceneObject&, const AnimValue&) {});
  EXPECT_NO_THROW(parse(glow));
}

TEST(ControllerField, LooksUpTheControllerAndItsEventOperations) {
  // Reading for real and merely checking content must agree, so both modes get the same
  // expectations, each with a fresh reader.
  for (bool checking : {false, true}) {
    test::FakeFieldReader r;
    r.checkingOnly = checking;
    r.db.controllers["skier"] = parse(kSkier);
    ControllerRef ref;
    FieldCodec<ControllerRef>::read(json("skier"), ref, r);
    // Compares pointers: the field must share the controller held by the database rather than
    // build another one.
    EXPECT_EQ(ref.controller, r.db.controllers["skier"]);
    // The codec asks for each event's operation together with its argument type, in the clip's
    // sorted event order, which is why "Hit" leads although "Done" comes first in the text. These
    // lists are compared before the reader is used again below.
    EXPECT_EQ(r.required, (std::vector<std::string>{"Hit:int", "Shake:float", "Flash:bool",
                                                    "Mark:none", "Done:string"}));
    // The names used as keys of sprite tracks are requested as well, so a missing picture can be
    // found when the field is read.
    EXPECT_EQ(r.sprites, std::vector<std::string>{"ski_hit"});

    // Neither an unknown name nor a value that isn't a string may pass as a controller.
    EXPECT_THROW(FieldCodec<ControllerRef>::read(json("skater"), ref, r), ContentError);
    EXPECT_THROW(FieldCodec<ControllerRef>::read(json(3), ref, r), ContentError);
    // The controller itself is still found this time; one operation its events need is enough to
    // make the read fail.
    r.missingOps = {"Flash"};
    EXPECT_THROW(FieldCodec<ControllerRef>::read(json("skier"), ref, r), ContentError);
  }
}

}  // namespace
}  // namespace fl
