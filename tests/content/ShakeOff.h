#pragma once
// A scripted ride of a planned line that shakes off the zombies catching the
// skier on the way: twenty taps from just after each grab, in quick pairs so
// that the skier keeps its heading nearly all the hold. A hold slows the
// skier to a quarter of its speed, so it then covers, across and down, what
// it would have in a quarter of the time: the planned taps after it come
// later by three quarters of the hold, and a planned tap the skier would
// have reached during the hold comes just after the release.
//
// ride(input) runs the game on an input script and returns its trace lines;
// the script is rebuilt and ridden again until every grab of the ride has
// been answered and its release is known.
#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace fl::test {

struct Hold {
  double grab = 0;
  double release = -1;  // not known until a ride with its taps
};

/// Twenty taps from just after `grab`, ten quick pairs; returns the time of
/// the last.
inline double shakeOff(std::ostream& input, double grab) {
  double t = 0;
  for (int pair = 0; pair < 10; ++pair) {
    t = grab + 0.2 + 0.2 * pair;
    input << t << " tap\n" << t + 0.025 << " tap\n";
  }
  return t + 0.025;
}

/// The script: `prefix`, the planned taps moved past the holds, and the
/// holds' own taps.
inline std::string shakenScript(const std::string& prefix, const std::vector<double>& planned,
                                const std::vector<Hold>& holds) {
  std::ostringstream out;
  out << prefix;
  for (double at : planned) {
    // Holds in order, each against the time the ones before it have given.
    for (const Hold& h : holds) {
      if (h.release < 0 || at < h.grab) continue;
      const double held = h.release - h.grab;
      at = at < h.grab + held / 4 ? h.release + 0.05 : at + held * 3 / 4;
    }
    out << at << " tap\n";
  }
  for (const Hold& h : holds) shakeOff(out, h.grab);
  return out.str();
}

inline std::vector<nlohmann::json> rideShakingOff(
    const std::string& prefix, const std::vector<double>& planned,
    const std::function<std::vector<nlohmann::json>(const std::string&)>& ride) {
  std::vector<Hold> holds;
  // Moving the planned taps moves the releases they fell into: ride until
  // every hold's release is the one its own ride shows.
  for (int rides = 0; rides < 40; ++rides) {
    std::vector<nlohmann::json> lines = ride(shakenScript(prefix, planned, holds));
    std::vector<double> grabs, releases;
    for (const auto& l : lines) {
      if (l["event"] == "grab") grabs.push_back(l["time"].get<double>());
      if (l["event"] == "release") releases.push_back(l["time"].get<double>());
    }
    bool changed = false;
    for (std::size_t i = 0; i < grabs.size() && !changed; ++i) {
      if (i == holds.size()) {
        holds.push_back({grabs[i], -1});
        changed = true;
        break;
      }
      auto r = std::upper_bound(releases.begin(), releases.end(), holds[i].grab);
      const double release = r == releases.end() ? -1 : *r;
      if (release != holds[i].release) {
        holds[i].release = release;
        changed = true;
      }
      if (release < 0) return lines;  // never let go: nothing more to answer
    }
    if (!changed) return lines;
  }
  return {};
}

}  // namespace fl::test
