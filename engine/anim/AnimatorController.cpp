/*
 * Turns an animator controller's JSON into a checked AnimatorController, and samples its tracks at
 * playback. parseAnimatorController() hands the document to a Parser, which reads the named clips,
 * then the state names, then the state bodies, because a body looks up both by name; the first
 * mistake throws a ContentError. States refer to clips and to each other, and tracks to channels,
 * by index into the controller's vectors. The finished controller is const and shared, so what
 * depends on one scene, the receivers of events, is kept in the ControllerRef by
 * FieldCodec<ControllerRef>::read(). Animator::applyPose() later calls AnimTrack::sample() and
 * writes the value to the bound object.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/ContentError.h"

namespace fl {

using nlohmann::json;

// Gives the index of the first match, or -1, which callers must test before indexing `states`. The
// parser uses it too, once the state names are in.
int AnimatorController::findState(std::string_view stateName) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

// Writes only the member of `out` that fits the track's kind and leaves the others as they were,
// so a caller may reuse one AnimValue but must read the matching member. Needs at least one key
// and strictly increasing times; parseTrack() refuses anything else.
void AnimTrack::sample(float t, AnimValue& out) const {
  if (kind == AnimValueKind::Float) {
    out.number = curve.evaluate(t);
    return;
  }
  // Last key at or before t; before the first key the first one holds.
  auto it = std::upper_bound(keys.begin(), keys.end(), t,
                             [](float x, const AnimKey& k) { return x < k.time; });
  // upper_bound() finds the first key after t, so the one before it is current. With keys at 0, 1
  // and 2, both t = 1 and t = 1.5 find index 2 and give i = 1.
  const std::size_t i = it == keys.begin() ? 0 : static_cast<std::size_t>(it - keys.begin()) - 1;
  const AnimKey& k = keys[i];
  switch (kind) {
    case AnimValueKind::Bool:
      out.flag = k.flag;
      break;
    case AnimValueKind::String:
      out.text = k.text;
      break;
    case AnimValueKind::Color:
      // No blending when the track steps, after the last key, where there is no next one, or
      // before the first, where s would come out negative.
      if (step || i + 1 >= keys.size() || t <= k.time) {
        out.color = k.color;
      } else {
        const AnimKey& b = keys[i + 1];
        // With keys at 1 and 3 seconds, t = 1.5 gives s = 0.5 / 2 = 0.25, a quarter of the way to
        // b. The divisor can't be zero because key times strictly increase.
        const float s = (t - k.time) / (b.time - k.time);
        out.color = {lerp(k.color.r, b.color.r, s), lerp(k.color.g, b.color.g, s),
                     lerp(k.color.b, b.color.b, s), lerp(k.color.a, b.color.a, s)};
      }
      break;
    // Float has already returned at the top.
    case AnimValueKind::Float:
      break;
  }
}

namespace {

// What a controller may hold. Far past anything a designer animates, short
// of what would cost memory or precision: at an hour a float still tells
// clip times apart to a fifth of a millisecond, and a hundredfold speed
// already plays a one-second clip in under two frames.
constexpr double kMaxSeconds = 3600;
constexpr double kMaxSpeed = 100;
constexpr std::size_t kMaxCount = content_limits::kMaxListLength;
constexpr std::size_t kMaxText = content_limits::kMaxStringLength;

// Formats a limit for an error message: std::to_string() gives "3600.000000", the trailing zeros
// go, then the bare point, leaving "3600". The point stops the trimming, so the zeros of 3600
// itself stay.
std::string fmt(double v) {
  std::string s = std::to_string(v);
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// Builds one controller and is good for one run(): a second would append to the same lists. When a
// check throws, the half-built controller goes away with the parser and no caller sees it.
class Parser {
 public:
  // The controller is named after its file, without directories and the last extension:
  // "anim/boss.v2.json" becomes "boss.v2".
  explicit Parser(const std::string& file)
      : file_(file), out_(std::make_shared<AnimatorController>()) {
    AnimatorController* c = out_.get();
    const auto slash = file.find_last_of('/');
    std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
    if (const auto dot = base.rfind('.'); dot != std::string::npos) base.resize(dot);
    c->name = base;
    c->file = file;
  }

  std::shared_ptr<const AnimatorController> run(const json& j) {
    if (!j.is_object()) fail("", "", "a controller file holds one JSON object");
    onlyKeys(j, "", {"default", "writeDefaults", "clips", "states"});
    if (j.contains("writeDefaults")) {
      // On a const json, operator[] with a missing key is undefined behaviour, so lookups by key
      // in this parser come after a contains() test.
      if (!j["writeDefaults"].is_boolean()) fail("", "writeDefaults", "expected true or false");
      out_->writeDefaults = j["writeDefaults"].get<bool>();
    }

    if (j.contains("clips")) {
      const json& clips = j["clips"];
      if (!clips.is_object()) fail("", "clips", "expected an object of named clips");
      checkCount(clips, "", "clips", "clips");
      for (auto it = clips.begin(); it != clips.end(); ++it) {
        checkName(it.key(), "clips");
        // Parsing a clip also adds its channels to the controller, so a clip that no state plays
        // still contributes to the channel list.
        AnimClip clip = parseClip(it.value(), "clips." + it.key());
        clip.name = it.key();
        out_->clips.push_back(std::move(clip));
      }
    }

    if (!j.contains("states")) fail("", "states", "missing; a controller needs at least one state");
    const json& states = j["states"];
    if (!states.is_object() || states.empty())
      fail("", "states", "expected an object of named states");
    checkCount(states, "", "states", "states");
    // Names first, so "next" may point at a state defined further down.
    for (auto it = states.begin(); it != states.end(); ++it) {
      checkName(it.key(), "states");
      AnimState s;
      s.name = it.key();
      out_->states.push_back(std::move(s));
    }
    // Taken before inline clips are appended. An inline clip is named after its state, and this
    // bound keeps other states from reaching it through that name.
    const std::size_t namedClips = out_->clips.size();
    std::size_t i = 0;
    // Walks the same object in the same order as the loop above, so i matches the entry made for
    // each name.
    for (auto it = states.begin(); it != states.end(); ++it, ++i)
      parseState(it.value(), out_->states[i], namedClips);

    if (!j.contains("default")) fail("", "default", "missing; name the state to start in");
    if (!j["default"].is_string()) fail("", "default", "expected a state name");
    const std::string def = j["default"].get<std::string>();
    out_->defaultState = out_->findState(def);
    if (out_->defaultState < 0) fail("", "default", "no state named '" + def + "'");
    // Every clip is parsed, so the list of channels is complete.
    for (AnimClip& clip : out_->clips) {
      // Marks which of the controller's channels this clip drives; Animator::restoreRecorded()
      // skips those and resets the rest. If one clip uses channels 0 and 1 and another adds 2, the
      // first gets {true, true, false}. Done any earlier, the list could be too short.
      clip.animates.assign(out_->channels.size(), false);
      for (const AnimTrack& t : clip.tracks) clip.animates[t.channel] = true;
    }
    return out_;
  }

 private:
  // Being noreturn, it lets the code after a failed check use the value without an else branch.
  [[noreturn]] void fail(const std::string& where, const std::string& key,
                         const std::string& message) const {
    throw ContentError(file_, where, key, message);
  }

  // A misspelt key stops the load here instead of being silently ignored.
  void onlyKeys(const json& j, const std::string& where,
                std::initializer_list<std::string_view> allowed) const {
    for (auto it = j.begin(); it != j.end(); ++it)
      if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
        fail(where, it.key(), "unknown key");
  }

  // A JSON number within [lo, hi], as a float; `what` names it in the error.
  float bounded(const json& j, const std::string& where, const std::string& key, double lo,
                double hi, const std::string& what) const {
    // Anything but a number becomes NaN, so wrong type and wrong range share one error; only a
    // number is quoted back in it.
    const double v = j.is_number() ? j.get<double>() : std::nan("");
    // Written as a negated "inside" test because NaN fails both comparisons; `v < lo || v > hi`
    // would let it through.
    if (!(v >= lo && v <= hi))
      fail(where, key,
           "expected " + what + " from " + fmt(lo) + " to " + fmt(hi) +
               (j.is_number() ? ", got " + j.dump() : std::string()));
    return static_cast<float>(v);
  }

  void checkCount(const json& list, const std::string& where, const std::string& key,
                  const std::string& what) const {
    if (list.size() > kMaxCount)
      fail(where, key,
           std::to_string(list.size()) + " " + what + "; at most " + std::to_string(kMaxCount));
  }

  void checkName(const std::string& name, const std::string& key) const {
    if (name.size() > kMaxText)
      fail("", key,
           "a name of " + std::to_string(name.size()) + " bytes; at most " +
               std::to_string(kMaxText));
  }

  // A string within the longest any content string may be.
  std::string text(const json& j, const std::string& where, const std::string& key) const {
    // Callers check is_string() first: get_ref() throws the JSON library's own error on another
    // type, without the file and key a ContentError carries.
    const std::string& v = j.get_ref<const std::string&>();
    if (v.size() > kMaxText)
      fail(where, key,
           "a string of " + std::to_string(v.size()) + " bytes; at most " +
               std::to_string(kMaxText));
    return v;
  }

  // `s` refers into out_->states, which no longer grows at this stage. out_->clips may grow here,
  // so a clip is kept as an index, which survives reallocation.
  void parseState(const json& j, AnimState& s, std::size_t namedClips) {
    const std::string where = "states." + s.name;
    if (!j.is_object()) fail(where, "", "a state is an object with a \"clip\"");
    onlyKeys(j, where, {"clip", "end", "next", "speed"});

    if (!j.contains("clip")) fail(where, "clip", "missing");
    const json& c = j["clip"];
    if (c.is_string()) {
      const std::string name = c.get<std::string>();
      int found = -1;
      for (std::size_t k = 0; k < namedClips; ++k)
        if (out_->clips[k].name == name) found = static_cast<int>(k);
      if (found < 0) fail(where, "clip", "no clip named '" + name + "' under \"clips\"");
      s.clip = found;
    } else if (c.is_object()) {
      AnimClip clip = parseClip(c, where + ".clip");
      clip.name = s.name;
      // The size before the push is the index the new clip is about to get.
      s.clip = static_cast<int>(out_->clips.size());
      out_->clips.push_back(std::move(clip));
    } else {
      fail(where, "clip", "expected a clip name or a clip object");
    }

    const bool hasNext = j.contains("next");
    // Without "end", the presence of "next" decides: a state with it moves on, a state without it
    // holds its last pose.
    s.end = hasNext ? AnimEnd::Next : AnimEnd::Hold;
    if (j.contains("end")) {
      const json& e = j["end"];
      const std::string v = e.is_string() ? e.get<std::string>() : std::string();
      if (v == "loop")
        s.end = AnimEnd::Loop;
      else if (v == "hold")
        s.end = AnimEnd::Hold;
      else if (v == "next")
        s.end = AnimEnd::Next;
      else
        fail(where, "end", "expected \"loop\", \"hold\" or \"next\"");
    }
    if (s.end == AnimEnd::Next) {
      if (!hasNext) fail(where, "next", "missing; \"end\": \"next\" needs the state to move on to");
      const json& n = j["next"];
      if (!n.is_string()) fail(where, "next", "expected a state name");
      // The names were all registered before any body was parsed, so this finds later states and
      // the state itself as well.
      s.next = out_->findState(n.get<std::string>());
      if (s.next < 0) fail(where, "next", "no state named '" + n.get<std::string>() + "'");
    } else if (hasNext) {
      fail(where, "next", "only a state with \"end\": \"next\" moves on");
    }

    // Zero is allowed: Animator::advance() then adds nothing to the time, so a clip with a length
    // stays where it is, and its division by speed is guarded for this case.
    if (j.contains("speed")) s.speed = bounded(j["speed"], where, "speed", 0, kMaxSpeed, "a speed");
  }

  // Reads a clip for either place one may appear, under "clips" or inline in a state; the caller
  // sets the name. Tracks and events are both optional.
  AnimClip parseClip(const json& j, const std::string& where) {
    if (!j.is_object()) fail(where, "", "a clip is an object with \"tracks\" and \"events\"");
    onlyKeys(j, where, {"length", "tracks", "events"});
    AnimClip clip;
    bool hasLength = false;
    if (j.contains("length")) {
      clip.length = bounded(j["length"], where, "length", 0, kMaxSeconds, "a length in seconds");
      hasLength = true;
    }
    float latest = 0;
    // Shared by keys and events. Besides checking, it records the latest time seen, which becomes
    // the length when the file gives none; a time equal to a given length is accepted.
    auto checkTime = [&](float t, const std::string& key) {
      if (!(t >= 0 && t <= kMaxSeconds))
        fail(where, key, "times must be from 0 to " + fmt(kMaxSeconds) + " seconds");
      if (hasLength && t > clip.length)
        fail(where, key, "time " + std::to_string(t) + " is after the clip's length");
      latest = std::max(latest, t);
    };

    if (j.contains("tracks")) {
      const json& tracks = j["tracks"];
      if (!tracks.is_array()) fail(where, "tracks", "expected a list of tracks");
      checkCount(tracks, where, "tracks", "tracks");
      for (std::size_t i = 0; i < tracks.size(); ++i)
        clip.tracks.push_back(
            parseTrack(tracks[i], where, "tracks[" + std::to_string(i) + "]", checkTime));
    }
    if (j.contains("events")) {
      const json& events = j["events"];
      if (!events.is_array()) fail(where, "events", "expected a list of events");
      checkCount(events, where, "events", "events");
      for (std::size_t i = 0; i < events.size(); ++i) {
        const std::string key = "events[" + std::to_string(i) + "]";
        const json& e = events[i];
        if (!e.is_object()) fail(where, key, "an event is {\"time\", \"op\", \"arg\", \"target\"}");
        onlyKeys(e, where, {"time", "op", "arg", "target"});
        AnimEvent ev;
        if (!e.contains("time") || !e["time"].is_number())
          fail(where, key + ".time", "expected a number");
        // bounded() checks type and range; checkTime() then adds the clip's own length and counts
        // the event towards `latest`.
        ev.time = bounded(e["time"], where, key + ".time", 0, kMaxSeconds, "a time in seconds");
        checkTime(ev.time, key + ".time");
        if (!e.contains("op") || !e["op"].is_string() || e["op"].get<std::string>().empty())
          fail(where, key + ".op", "expected the name of an operation");
        ev.op = text(e["op"], where, key + ".op");
        if (e.contains("target")) {
          // A blank target is refused because an empty `target` already means the animated object
          // itself, which the file expresses by leaving the key out.
          if (!e["target"].is_string() || e["target"].get<std::string>().empty())
            fail(where, key + ".target", "expected the path of an object");
          ev.target = text(e["target"], where, key + ".target");
        }
        if (e.contains("arg")) {
          // is_number() is true for integers too, so the integer test must come before it: 3 is
          // passed as an int, 3.0 as a float.
          const json& a = e["arg"];
          if (a.is_boolean())
            ev.arg = a.get<bool>();
          else if (a.is_number_integer())
            ev.arg = static_cast<int>(
                bounded(a, where, key + ".arg", INT32_MIN, INT32_MAX, "an int argument"));
          else if (a.is_number())
            ev.arg = bounded(a, where, key + ".arg", -content_limits::kMaxMagnitude,
                             content_limits::kMaxMagnitude, "a number");
          else if (a.is_string())
            ev.arg = text(a, where, key + ".arg");
          else
            fail(where, key + ".arg", "expected an int, float, bool or string");
        }
        clip.events.push_back(std::move(ev));
      }
      // Animator::fireEventsUpTo() walks a cursor and stops at the first later event, so the list
      // must be in time order. The stable sort keeps events of equal time in file order. Receivers
      // are stored by event index, so the order must not change after this.
      std::stable_sort(clip.events.begin(), clip.events.end(),
                       [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
    }
    // With keys at 0 and 0.5 and an event at 0.8, the length is 0.8. A clip with neither gets
    // length 0.
    if (!hasLength) clip.length = latest;
    return clip;
  }

  // A template because checkTime is a lambda, whose type has no name. It is taken by reference and
  // updates parseClip()'s locals, so it must not be kept past the call.
  template <class CheckTime>
  AnimTrack parseTrack(const json& j, const std::string& where, const std::string& key,
                       CheckTime& checkTime) {
    if (!j.is_object()) fail(where, key, "a track is {\"path\", \"property\", \"keys\"}");
    // Checked here and not through onlyKeys(), so the error can say which track holds the key, as
    // in "tracks[2].foo".
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.key() != "path" && it.key() != "property" && it.key() != "keys" &&
          it.key() != "interpolation")
        fail(where, key + "." + it.key(), "unknown key");

    std::string path;
    if (j.contains("path")) {
      if (!j["path"].is_string())
        fail(where, key + ".path", "expected a child path such as \"Arm/Hand\"");
      path = text(j["path"], where, key + ".path");
      // An empty path means the animated object itself. Stray slashes are refused because channels
      // are matched by the path's text: resolvePath() in Animator.cpp would take "Arm/" to the
      // same child as "Arm", yet the two would get separate channels.
      if (!path.empty() &&
          (path.front() == '/' || path.back() == '/' || path.find("//") != std::string::npos))
        fail(where, key + ".path", "a path is child names separated by single '/'");
    }

    if (!j.contains("property") || !j["property"].is_string())
      fail(where, key + ".property", "expected a property name such as \"position.x\"");
    const std::string prop = j["property"].get<std::string>();
    const AnimProperty* p = findAnimProperty(prop);
    if (!p) fail(where, key + ".property", "unknown property '" + prop + "'");

    AnimTrack t;
    t.kind = p->kind;
    t.channel = channelFor(path, prop, p->kind);

    bool step = false;
    if (j.contains("interpolation")) {
      const json& in = j["interpolation"];
      const std::string v = in.is_string() ? in.get<std::string>() : std::string();
      // Every kind may step; only floats may be "smooth" and only colours "linear". Bools and
      // strings hold each key's value with or without the word.
      const bool ok = v == "step" || (t.kind == AnimValueKind::Float && v == "smooth") ||
                      (t.kind == AnimValueKind::Color && v == "linear");
      if (!ok)
        fail(where, key + ".interpolation",
             t.kind == AnimValueKind::Float   ? "expected \"smooth\" or \"step\""
             : t.kind == AnimValueKind::Color ? "expected \"linear\" or \"step\""
                                              : "this property only steps");
      step = v == "step";
    }
    t.step = step;

    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
      fail(where, key + ".keys", "expected a non-empty list of keys");
    const json& keys = j["keys"];
    checkCount(keys, where, key + ".keys", "keys");
    // Minus infinity lets the first key pass the "must increase" test whatever its time.
    float prev = -std::numeric_limits<float>::infinity();
    std::vector<Keyframe> curveKeys;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const std::string kk = key + ".keys[" + std::to_string(i) + "]";
      const json& k = keys[i];
      float time = 0;
      if (t.kind == AnimValueKind::Float) {
        Keyframe f;
        std::string why;
        if (!readKeyframe(k, f, why)) fail(where, kk, why);
        // sample() doesn't look at `step` for a float track, so stepping has to be carried by the
        // curve keys, as infinite tangents.
        if (step) f.inTangent = f.outTangent = std::numeric_limits<float>::infinity();
        time = f.time;
        curveKeys.push_back(f);
      } else {
        if (!k.is_array() || k.size() != 2 || !k[0].is_number())
          fail(where, kk,
               std::string("a key is [time, ") + std::string(animValueKindName(t.kind)) + "]");
        AnimKey a;
        a.time = time = bounded(k[0], where, kk, 0, kMaxSeconds, "a time in seconds");
        const json& v = k[1];
        switch (t.kind) {
          case AnimValueKind::Bool:
            if (!v.is_boolean()) fail(where, kk, "expected true or false");
            a.flag = v.get<bool>();
            break;
          case AnimValueKind::String:
            if (!v.is_string()) fail(where, kk, "expected a string");
            a.text = text(v, where, kk);
            break;
          case AnimValueKind::Color: {
            bool ok = v.is_array() && v.size() >= 3 && v.size() <= 4;
            if (ok)
              for (const auto& c : v) ok = ok && c.is_number();
            if (!ok) fail(where, kk, "expected a colour [r, g, b] or [r, g, b, a]");
            // Alpha starts at 1, so a colour of three channels is opaque: [1, 0.5, 0] becomes {1,
            // 0.5, 0, 1}.
            float ch[4] = {0, 0, 0, 1};
            for (std::size_t c = 0; c < v.size(); ++c)
              ch[c] = bounded(v[c], where, kk, 0, 1, "colour channels");
            a.color = {ch[0], ch[1], ch[2], ch[3]};
            break;
          }
          case AnimValueKind::Float:
            break;
        }
        t.keys.push_back(std::move(a));
      }
      // Float keys came through readKeyframe() and not bounded(), so this call is what holds them
      // to the time limit.
      checkTime(time, kk);
      // Compared as floats, so equal times are refused, and so are two that differ in the file but
      // round to the same float. The division in sample() relies on this.
      if (!(time > prev)) fail(where, kk, "key times must increase");
      prev = time;
    }
    if (t.kind == AnimValueKind::Float) {
      fillLinearTangents(curveKeys);
      t.curve = AnimationCurve(std::move(curveKeys));
    }
    return t;
  }

  // Gives each pair of path and property one channel, shared by the clips that animate it: if walk
  // and run both drive "position.x" of "Arm", both tracks get the same index. An Animator
  // therefore binds and records that property once. Channels are only appended, so indices already
  // handed out stay valid.
  int channelFor(const std::string& path, const std::string& prop, AnimValueKind kind) {
    auto& ch = out_->channels;
    for (std::size_t i = 0; i < ch.size(); ++i)
      if (ch[i].path == path && ch[i].property == prop) return static_cast<int>(i);
    ch.push_back({path, prop, kind});
    return static_cast<int>(ch.size() - 1);
  }

  // A reference to the caller's string, so the parser must not outlive it;
  // parseAnimatorController() uses it as a temporary within one expression.
  const std::string& file_;
  std::shared_ptr<AnimatorController> out_;
};

}  // namespace

// Throws ContentError on the first mistake; otherwise the returned pointer keeps the controller
// alive after the parser is gone.
std::shared_ptr<const AnimatorController> parseAnimatorController(const json& j,
                                                                  const std::string& file) {
  return Parser(file).run(j);
}

namespace {
// Maps the type an argument holds to the kind requireOperation() is given; whatever isn't one of
// the four counts as None.
ArgKind argKindOf(const OpArg& a) {
  if (std::holds_alternative<int>(a)) return ArgKind::Int;
  if (std::holds_alternative<float>(a)) return ArgKind::Float;
  if (std::holds_alternative<bool>(a)) return ArgKind::Bool;
  if (std::holds_alternative<std::string>(a)) return ArgKind::String;
  return ArgKind::None;
}
}  // namespace

// Out of range is a normal case: Animator::setController() clears the lists, and events with a
// target then reach no one. The indices are those of the controller's clips and of their sorted
// events.
SceneObject* ControllerRef::eventTarget(std::size_t clip, std::size_t event) const {
  if (clip >= eventTargets.size() || event >= eventTargets[clip].size()) return nullptr;
  return eventTargets[clip][event].get();
}

void FieldCodec<ControllerRef>::read(const json& j, ControllerRef& v, FieldReader& r) {
  // Null clears the whole reference: name, controller and targets.
  if (j.is_null()) {
    v = {};
    return;
  }
  if (!j.is_string()) r.fail("expected the name of an animator controller");
  v.name = j.get<std::string>();
  auto found = r.controller(v.name);
  if (!found) r.fail("no animator controller '" + v.name + "' in content/anim/");
  v.controller = std::move(found);
  // Events call operations on the animated object or their target; a missing
  // receiver is a content mistake, found now rather than when the event
  // first fires. Targets are resolved here, in the reading animator's scene,
  // because the controller itself is shared by every animator using it.
  v.eventTargets.clear();
  for (const AnimClip& clip : v.controller->clips) {
    // One list per clip and one entry per event, blank for an event without a target, so that
    // eventTarget() can use the controller's own indices.
    auto& targets = v.eventTargets.emplace_back();
    for (const AnimEvent& e : clip.events) {
      // The argument's kind is checked along with the operation, so a mismatch also shows up at
      // load.
      r.requireOperation(e.target, e.op, argKindOf(e.arg));
      targets.push_back(e.target.empty() ? ObjectRef() : r.object(e.target));
    }
    // The text keys of a "sprite" track name sprites, so each is checked here too; an empty one is
    // let through.
    for (const AnimTrack& t : clip.tracks)
      if (v.controller->channels[t.channel].property == "sprite")
        for (const AnimKey& k : t.keys)
          if (!k.text.empty()) r.requireSprite(k.text);
  }
  // A track aimed at a child the object doesn't have binds to nothing and
  // animates nothing, silently; name the state that would play it.
  for (const AnimState& s : v.controller->states) {
    // Goes by states, not clips, so a path in a clip that no state plays isn't checked against
    // this object, while the events of such a clip were checked above.
    for (const AnimTrack& t : v.controller->clips[s.clip].tracks) {
      const std::string& path = v.controller->channels[t.channel].path;
      if (!r.hasRelative(path))
        r.fail("state '" + s.name + "' of controller '" + v.name + "' animates '" + path +
               "', which this object has no child at");
    }
  }
}

}  // namespace fl
