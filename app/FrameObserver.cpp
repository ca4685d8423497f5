/*
 * After each frame, writes a snapshot into the trace when one is wanted, draws if needed, then
 * saves the screenshots whose time has come. The constructor sorts its own copy of the screenshots
 * by time, so next_ alone marks how far they are done and due() need look only at the next one.
 */
#include "app/FrameObserver.h"

#include <algorithm>
#include <ostream>

#include "app/FrontEnd.h"
#include "engine/core/Snapshot.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Text.h"

namespace fl::app {

FrameObserver::FrameObserver(Engine& e, const Options& o, Display* display, bool everyFrame)
    : engine_(e), opts_(o), display_(display), everyFrame_(everyFrame) {
  shots_ = o.screenshots;
  std::stable_sort(shots_.begin(), shots_.end(),
                   [](const Screenshot& a, const Screenshot& b) { return a.time < b.time; });
}

bool FrameObserver::due() const {
  return next_ < shots_.size() && shots_[next_].time <= engine_.time().unscaledTime + kTimeSlack;
}

bool FrameObserver::afterFrame(std::ostream& err) {
  const std::uint64_t frame = engine_.time().frameCount;
  // A period of 0 means no snapshots; testing it first also keeps the modulo from dividing by
  // zero.
  if (opts_.snapshotEvery && frame % opts_.snapshotEvery == 0 && engine_.trace().on()) {
    nlohmann::json j = nlohmann::json::object();
    fillSnapshot(engine_, opts_.watch, j);
    engine_.trace().write("snapshot", j);
  }
  // Drawing comes before the loop below because screenshot() saves the last drawn frame.
  if (display_ && (everyFrame_ || due())) {
    display_->draw(engine_);
    ++drawn_;
  }
  // One frame can serve several screenshots: two set for 1.0 are both written from the same
  // drawing. The first failure ends the loop.
  while (due()) {
    const Screenshot& s = shots_[next_++];
    std::string why = "nothing to draw with";
    if (!display_ || !display_->screenshot(s.path, &why)) {
      err << "frostline: couldn't write the screenshot " << s.path << ": " << why << "\n";
      return false;
    }
  }
  return true;
}

void fillSnapshot(Engine& engine, const std::vector<std::string>& watch, nlohmann::json& out) {
  SnapshotRegistry::global().fill(out);
  if (watch.empty()) return;
  nlohmann::json& w = out["watch"];
  w = nlohmann::json::object();
  for (const auto& name : watch) {
    SceneObject* o = engine.findAny(name);
    if (!o) {
      // A name with no object still gets a member, which tells it from one that wasn't watched.
      w[name] = nullptr;
      continue;
    }
    const Vec3 p = o->position(), r = o->euler(), s = o->localScale();
    nlohmann::json j = {{"active", o->activeInHierarchy()},
                        {"x", p.x},
                        {"y", p.y},
                        {"rx", r.x},
                        {"ry", r.y},
                        {"rz", r.z},
                        {"sx", s.x},
                        {"sy", s.y},
                        {"text", nullptr}};
    if (const Text* t = o->getComponent<Text>()) j["text"] = t->text();
    w[name] = std::move(j);
  }
}

}  // namespace fl::app
