/*
 * Plays a range of stages by reading the screen and tapping it, then reports how that went as JSON
 * and as a chart. Each frame, the eyes turn the engine's scene into a view, the hands turn that
 * into what is perceived, the player decides on it, and a tap may be queued before the engine
 * steps. Results gather attempt by attempt in an AutoplayReport. The report functions work from
 * that alone, so they need no engine and can run once playing is over.
 */
#include "tools/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <ostream>

#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/Settings.h"
#include "engine/ui/UiSystem.h"
#include "game/SceneNames.h"
#include "tools/AutoplayEyes.h"
#include "tools/AutoplayHands.h"
#include "tools/AutoplayPlayer.h"
#include "tools/Sketch.h"

namespace fl::app {

namespace {

// A panel still up this long after a press gets pressed again.
constexpr double kPressAgain = 3;
// A hit takes a fifth of a full bar; smaller drops are the drain of a hold.
constexpr float kHitDrop = 0.15f;

// Holds one run from first attempt to last. State about the current attempt is reset by
// startAttempt, while state about the panel and the stage outlives it. Panel waits are timed in
// unscaledTime and attempts in time().time, so the two kinds of stamp must not be mixed.
class Session {
 public:
  Session(Engine& e, const AutoplaySettings& s, AutoplayReport& r, std::ostream* progress)
      : e_(e), s_(s), r_(r), progress_(progress), hands_(s.hands, s.handsSeed) {}

  // True means the session came to its own end: the last stage cleared, a stage's attempts used
  // up, or the long run's time over. It does not mean the stages were cleared; allCleared tells
  // that. False means afterFrame stopped it or an attempt passed its time limit.
  bool run() {
    // Every step has the same length whatever the wall clock does, so fps must be above zero; 50
    // gives steps of 0.02 s.
    const float dt = float(1.0 / s_.fps);
    const double runStart = e_.time().unscaledTime;
    startAttempt();
    while (true) {
      // The attempt the long run's end cuts short is no result: it's left out.
      if (s_.loopFor > 0 && e_.time().unscaledTime - runStart >= s_.loopFor - 1e-9) return true;
      // Input has to be queued before the step that is to use it. Act returns false only after
      // finished_ is set.
      if (!act()) return finished_;
      if (s_.beforeStep) s_.beforeStep();
      e_.step(dt);
      if (s_.afterFrame && !s_.afterFrame()) return false;
      if (e_.time().time - attemptStart_ > s_.attemptLimit) {
        endAttempt(false, "never ended: still riding after the time limit");
        return false;
      }
    }
  }

 private:
  // Leaves panel_ and pressedPanel_ alone: it is also called right after a press, while the
  // answered panel is still up, and clearing them would make that panel look new and its result be
  // recorded twice.
  void startAttempt() {
    cur_ = AttemptResult{};
    attemptStart_ = e_.time().time;
    wasHeld_ = false;
    heldInBall_ = false;
    goalMet_ = false;
    // Below zero means no energy seen yet, so the first reading can't count as a hit.
    lastEnergy_ = -1;
    cause_.clear();
    eyes_.forget();
    hands_.forget();
    player_ = AutoplayPlayer{};
  }

  // Gives the entry that the current attempt belongs to, adding one when the stage changes. The
  // long run can come back to the same stage directly, as when from equals to, and newPlay_ then
  // keeps the two plays apart.
  StageResult& stage() {
    if (r_.stages.empty() || r_.stages.back().stage != stageNow_ || newPlay_) {
      newPlay_ = false;
      const std::uint64_t before = heapNow();
      r_.stages.push_back({});
      r_.stages.back().stage = stageNow_;
      // The unsigned difference wraps when the heap shrank, and the cast turns it back into a
      // negative count. Without a probe both readings are 0 and nothing is added.
      r_.heldBytes += std::int64_t(heapNow() - before);
    }
    return r_.stages.back();
  }

  std::uint64_t heapNow() const { return s_.heapProbe ? s_.heapProbe() : 0; }

  // Files the attempt under its stage. The stage's cleared flag follows its latest attempt, so a
  // clear after two losses leaves it cleared.
  void endAttempt(bool cleared, const std::string& how) {
    cur_.cleared = cleared;
    cur_.ended = cleared ? "" : how;
    cur_.seconds = e_.time().time - attemptStart_;
    cur_.energy = std::max(0.0f, lastEnergy_);
    StageResult& st = stage();
    const std::uint64_t before = heapNow();
    st.attempts.push_back(cur_);
    r_.heldBytes += std::int64_t(heapNow() - before);
    st.cleared = cleared;
    // A stage gets its line once it is settled, by a clear or by its last allowed attempt.
    if (progress_ && (cleared || int(st.attempts.size()) >= s_.attempts)) {
      *progress_ << "stage " << st.stage << ": " << (cleared ? "cleared" : "not cleared") << " in "
                 << st.attempts.size() << " attempt" << (st.attempts.size() == 1 ? "" : "s");
      char b[64];
      std::snprintf(b, sizeof b, ", %.1f s, %d gifts, %d hits", cur_.seconds, cur_.gifts,
                    cur_.hits);
      *progress_ << b;
      for (const auto& a : st.attempts)
        if (!a.cleared) *progress_ << "; lost: " << a.ended;
      *progress_ << "\n";
    }
  }

  // The button a player presses on each panel; "" is a tutorial's only one.
  std::string buttonOn(const std::string& panel) const {
    if (panel == "panelrate") return "ButtonLater";
    if (panel == "panelConti") return s_.takeContinue ? "ButtonConti" : "ButtonGiveUp";
    if (panel == "panelGameOver") return "ButtonRetry";
    if (panel == "panelclear") return "ButtonNext";
    return "";
  }

  // Taps where buttonInView last found the button, so act must have found it this frame. The time
  // and panel noted here keep the press from being repeated too soon and its result from being
  // counted again.
  void press() {
    e_.input().pushTap(buttonAt_);
    pressedAt_ = e_.time().unscaledTime;
    pressedPanel_ = panel_;
  }

  // The long run's way on past the last stage or a stage it can't clear. The
  // load applies at the end of the coming step, so the next look already
  // sees the new game.
  void startAfresh(int stage) {
    // Must come before stageNow_ is overwritten. A round counts when the last stage is left,
    // cleared or given up.
    if (stageNow_ >= s_.to) ++r_.rounds;
    newPlay_ = true;
    // Ten stages make a cycle, both numbers counting from 1: stage 37 gives 4 and 7, stage 10
    // gives 1 and 10.
    e_.settings().setInt("gamecycle", (stage - 1) / 10 + 1);
    e_.settings().setInt("stageadd", (stage - 1) % 10 + 1);
    e_.scenes().load(game::scene_names::kGame);
    if (s_.startedAfresh) s_.startedAfresh(stage);
    stageNow_ = stage;
    panel_.clear();
    pressedPanel_.clear();
    startAttempt();
  }

  // Reads the screen and queues this frame's input; false when the session ends.
  bool act() {
    const std::string panel = AutoplayEyes::panelUp(e_);
    const double now = e_.time().unscaledTime;
    if (panel != panel_) {
      panel_ = panel;
      // A panel that went away and came back is a new one, with a result of its own to record.
      pressedPanel_.clear();
      drawnSince_ = -1;
      // Asked once, when the panel comes up, while the flags still hold the last ridden frame. A
      // cause already found is kept, so a game over that follows the continue panel reports what
      // first brought the run down.
      if (!panel.empty() && cause_.empty()) cause_ = whyDown();
    }
    if (!panel.empty()) {
      // Only a button in plain view can be read and tapped.
      if (!AutoplayHands::buttonInView(e_, panel, buttonOn(panel), buttonAt_)) {
        drawnSince_ = -1;
        return true;
      }
      // The reading time is drawn once for each appearance of the button; if the button goes out
      // of view, the wait starts over.
      if (drawnSince_ < 0) drawnSince_ = now, readFor_ = hands_.readTime();
      if (now - drawnSince_ < readFor_) return true;
      if (pressedPanel_ == panel && now - pressedAt_ < kPressAgain) return true;
      return answerPanel(panel);
    }
    // Zero means the label couldn't be read, and the last known stage stands.
    if (const int shown = AutoplayEyes::stageShown(e_)) stageNow_ = shown;
    const SeenView v = eyes_.look(e_);
    watch(v);
    // Where on the screen doesn't matter to the skier: its centre, clear of the buttons.
    if (hands_.tap(player_.decide(hands_.perceive(v)).tap, v.time))
      e_.input().pushTap(e_.ui().canvasSize() * 0.5f);
    return true;
  }

  // The button a player presses on the panel up; false when the session ends.
  bool answerPanel(const std::string& panel) {
    if (panel == "panelrate") {
      press();
    } else if (panel == "panelConti") {
      // Continuing keeps the same attempt going, so the old cause is dropped and a later fall can
      // get its own.
      if (s_.takeContinue) {
        ++cur_.continues;
        cause_.clear();
      }
      press();
    } else if (panel == "panelGameOver") {
      return answerGameOver(panel);
    } else if (panel == "panelclear") {
      return answerClear(panel);
    } else {
      press();  // a tutorial's OK
    }
    return true;
  }

  bool answerGameOver(const std::string& panel) {
    // A run can still go down after its clear (a snowball rolling on past
    // the sleigh); the stage is cleared and stored all the same, so that is
    // no attempt at it.
    const bool afterClear =
        !r_.stages.empty() && r_.stages.back().stage == stageNow_ && r_.stages.back().cleared;
    // Only the first press on a panel records the attempt; pressing again after kPressAgain just
    // taps and restarts the attempt.
    if (pressedPanel_ != panel && !afterClear) {
      endAttempt(false, cause_.empty() ? "game over" : cause_);
      if (int(stage().attempts.size()) >= s_.attempts) {
        if (s_.loopFor > 0) {
          // The long run moves on from a stage it couldn't clear, going back to the first after
          // the last.
          startAfresh(stageNow_ >= s_.to ? s_.from : stageNow_ + 1);
          return true;
        }
        finished_ = true;
        return false;
      }
    }
    press();
    startAttempt();
    return true;
  }

  bool answerClear(const std::string& panel) {
    if (pressedPanel_ != panel) {
      endAttempt(true, "");
      if (stageNow_ >= s_.to) {
        if (s_.loopFor > 0) {
          startAfresh(s_.from);
          return true;
        }
        finished_ = true;
        return false;
      }
    }
    press();
    startAttempt();
    return true;
  }

  // Counts what the HUD shows happening: hits, holds taken and survived.
  void watch(const SeenView& v) {
    // Frames in which the skier neither rides nor is held say nothing about the run, so the last
    // useful reading stays for whyDown.
    if (!v.riding && !v.held) return;
    cur_.gifts = std::max(cur_.gifts, v.gifts);
    // A fall from 0.9 to 0.7 between two watched frames is a hit, one from 0.9 to 0.85 is not.
    // Energy is still stored during a hold, so its drain doesn't show up as a hit on release.
    if (lastEnergy_ >= 0 && !v.held && lastEnergy_ - v.energy >= kHitDrop) ++cur_.hits;
    // What holds the skier is settled on the first held frame and remembered until release, when
    // it picks the counter.
    if (v.held && !wasHeld_) heldInBall_ = AutoplayEyes::inBigBall(e_);
    if (!v.held && wasHeld_) ++(heldInBall_ ? cur_.trapsSurvived : cur_.grabsSurvived);
    wasHeld_ = v.held;
    lastEnergy_ = v.energy;
    goalMet_ = v.goalMet;
  }

  // How the run went down, as the screen showed it the moment it stopped.
  std::string whyDown() {
    const bool over = AutoplayEyes::pastEndLine(e_);
    if (wasHeld_ && heldInBall_)
      return over ? "carried over the end line in a snowball" : "drained inside a snowball";
    if (wasHeld_) return "drained in a zombie's grab";
    if (over)
      return goalMet_ ? "missed the sleigh: over the end line"
                      : "over the end line before the goal was met";
    if (lastEnergy_ >= 0 && lastEnergy_ < kHitDrop) return "out of energy after hits";
    return "";
  }

  // The engine, settings and report are borrowed and must outlive the session.
  Engine& e_;
  const AutoplaySettings& s_;
  AutoplayReport& r_;
  std::ostream* progress_;
  AutoplayEyes eyes_;
  AutoplayHands hands_;
  AutoplayPlayer player_;
  AttemptResult cur_;
  std::string panel_, pressedPanel_, cause_;
  double pressedAt_ = -1e9, attemptStart_ = 0;
  double drawnSince_ = -1, readFor_ = 0;  // the panel's button in plain view since, read for
  Vec2 buttonAt_{};
  int stageNow_ = 0;
  bool wasHeld_ = false, heldInBall_ = false, finished_ = false, goalMet_ = false;
  bool newPlay_ = false;  // the next attempt starts a new play of its stage
  float lastEnergy_ = -1;
};

}  // namespace

// A plain run stops at the first stage it can't clear, so the count matters too: stages 3 to 7
// need five entries. A long run has no fixed count, and each play in it must be cleared.
bool AutoplayReport::allCleared() const {
  if (loopFor <= 0 && int(stages.size()) != to - from + 1) return false;
  for (const auto& s : stages)
    if (!s.cleared) return false;
  return true;
}

// Copies the range and limits into the report first, since allCleared and the chart rely on them.
// The seed is not set here.
bool playStages(Engine& engine, const AutoplaySettings& s, AutoplayReport& report,
                std::ostream* progress) {
  report.from = s.from;
  report.to = s.to;
  report.attemptsAllowed = s.attempts;
  report.loopFor = s.loopFor;
  Session session(engine, s, report, progress);
  return session.run();
}

nlohmann::json reportObject(const AutoplayReport& r) {
  using nlohmann::json;
  json stages = json::array();
  for (const auto& st : r.stages) {
    json attempts = json::array();
    for (const auto& a : st.attempts)
      attempts.push_back({{"cleared", a.cleared},
                          {"ended", a.cleared ? json() : json(a.ended)},
                          {"seconds", std::round(a.seconds * 100) / 100},
                          {"gifts", a.gifts},
                          {"hits", a.hits},
                          {"grabs_survived", a.grabsSurvived},
                          {"snowball_traps_survived", a.trapsSurvived},
                          {"continues", a.continues},
                          {"energy_left", std::round(a.energy * 1000) / 1000}});
    // Needs at least one attempt in each entry, which endAttempt ensures by adding one as soon as
    // the entry is made. Counts come from this last attempt, while the seconds are summed over
    // all.
    const AttemptResult& last = st.attempts.back();
    double total = 0;
    for (const auto& a : st.attempts) total += a.seconds;
    stages.push_back({{"stage", st.stage},
                      {"cleared", st.cleared},
                      {"attempts", st.attempts.size()},
                      {"seconds", std::round(total * 100) / 100},
                      {"gifts", last.gifts},
                      {"hits", last.hits},
                      {"grabs_survived", last.grabsSurvived},
                      {"snowball_traps_survived", last.trapsSurvived},
                      {"energy_left", std::round(last.energy * 1000) / 1000},
                      {"attempt_log", attempts}});
  }
  json j = {{"seed", r.seed},
            {"from", r.from},
            {"to", r.to},
            {"attempts_allowed", r.attemptsAllowed},
            {"all_cleared", r.allCleared()},
            {"stages", stages}};
  if (r.loopFor > 0) {
    j["loop_for"] = r.loopFor;
    j["rounds"] = r.rounds;
  }
  return j;
}

std::string reportJson(const AutoplayReport& r) {
  return reportObject(r).dump(1) + "\n";
}

// "out/run.json" gives "out/run.png" and "run" gives "run.png". A bare ".json" has no name before
// the ending, so it becomes ".json.png".
std::string chartPathFor(const std::string& reportPath) {
  const std::string ext = ".json";
  if (reportPath.size() > ext.size() &&
      reportPath.compare(reportPath.size() - ext.size(), ext.size(), ext) == 0)
    return reportPath.substr(0, reportPath.size() - ext.size()) + ".png";
  return reportPath + ".png";
}

namespace {

// All of a stage's attempts, in run seconds.
double secondsOf(const StageResult& st) {
  double t = 0;
  for (const auto& a : st.attempts) t += a.seconds;
  return t;
}

}  // namespace

bool drawReportChart(const AutoplayReport& r, const std::string& artDir, const std::string& path,
                     std::string& error) {
  const int n = std::max(1, r.to - r.from + 1);
  // Bars narrow as stages are added, within 6 to 24 pixels: 10 stages get 24, 100 get 10, and 500
  // get 6 with a wider picture.
  const float barW = std::max(6.0f, std::min(24.0f, 1000.0f / float(n)));
  const float left = 70, top = 60, plotH = 200, gapH = 60;
  const int width = int(left + barW * float(n) + 40);
  const int height = int(top + 2 * plotH + gapH + 60);
  Sketch s(width, height, artDir);
  if (!s.ok()) {
    error = s.error();
    return false;
  }
  const SketchColor white{255, 255, 255}, navy{0x22, 0x33, 0x4F}, grid{0xD4, 0xE1, 0xEE},
      blue{0x3E, 0x8E, 0xD0}, red{0xD9, 0x43, 0x4B}, green{0x2F, 0x7D, 0x5B};
  s.clear(white);
  char title[128];
  std::snprintf(title, sizeof title, "Autoplay, seed %llu: stages %d-%d, %s",
                static_cast<unsigned long long>(r.seed), r.from, r.to,
                r.allCleared() ? "all cleared" : "NOT all cleared");
  s.text(title, float(width) / 2, 24, 16, navy, white);
  double maxTime = 30;
  for (const auto& st : r.stages) maxTime = std::max(maxTime, secondsOf(st));
  // Rounded up to a multiple of 30 so that the three grid steps are whole seconds: 95 s becomes
  // 120, marked 0, 40, 80 and 120.
  maxTime = std::ceil(maxTime / 30) * 30;
  const float attemptsTop = top, timeTop = top + plotH + gapH;
  const int maxAttempts = std::max(1, r.attemptsAllowed);
  for (int a = 0; a <= maxAttempts; ++a) {
    const float y = attemptsTop + plotH - plotH * float(a) / float(maxAttempts);
    s.line({left, y}, {float(width) - 30, y}, grid, 1);
    s.text(std::to_string(a), left - 16, y, 12, navy, white);
  }
  for (int k = 0; k <= 3; ++k) {
    const float y = timeTop + plotH - plotH * float(k) / 3;
    s.line({left, y}, {float(width) - 30, y}, grid, 1);
    s.text(std::to_string(int(maxTime * k / 3)) + "s", left - 24, y, 12, navy, white);
  }
  s.text("attempts per stage", left + 80, attemptsTop - 12, 13, navy, white);
  s.text("time per stage (all attempts)", left + 110, timeTop - 12, 13, navy, white);
  for (const auto& st : r.stages) {
    // The column comes from the stage number, not the place in the list, so a stage never reached
    // leaves a gap.
    const float x = left + barW * float(st.stage - r.from);
    const float h = plotH * float(st.attempts.size()) / float(maxAttempts);
    s.fill(x + 1, attemptsTop + plotH - h, barW - 2, h, st.cleared ? blue : red);
    const float th = plotH * float(secondsOf(st) / maxTime);
    s.fill(x + 1, timeTop + plotH - th, barW - 2, th, st.cleared ? green : red);
  }
  // Above 20 stages only every tenth is labelled, and the last as well: 1 to 50 shows 1, 11, 21,
  // 31, 41 and 50.
  for (int st = r.from; st <= r.to; ++st)
    if ((st - r.from) % (n > 20 ? 10 : 1) == 0 || st == r.to)
      s.text(std::to_string(st), left + barW * (float(st - r.from) + 0.5f), timeTop + plotH + 16,
             12, navy, white);
  if (std::string why; !s.savePng(path, &why)) {
    error = "can't write " + path + ": " + why;
    return false;
  }
  return true;
}

}  // namespace fl::app
