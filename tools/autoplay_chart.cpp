// Draws one chart of attempts and time per stage from several autoplay
// reports of one seed (the pieces scripts/autoplay.sh leaves when a run
// stops at a stage it couldn't clear and the next one goes on after it).
//
//   frostline-autoplay-chart OUT.png CONTENT_DIR REPORT.json...
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "tools/Autoplay.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: frostline-autoplay-chart OUT.png CONTENT_DIR REPORT.json...\n";
    return 2;
  }
  fl::app::AutoplayReport r;
  r.from = 100, r.to = 1;
  for (int i = 3; i < argc; ++i) {
    std::ifstream f(argv[i]);
    if (!f) {
      std::cerr << "can't read " << argv[i] << "\n";
      return 1;
    }
    // A report of another shape (cut, or from an older build) is named, not
    // a crash.
    try {
      const nlohmann::json j = nlohmann::json::parse(f);
      r.seed = j.at("seed").get<std::uint64_t>();
      r.attemptsAllowed = j.at("attempts_allowed").get<int>();
      r.from = std::min(r.from, j.at("from").get<int>());
      r.to = std::max(r.to, j.at("to").get<int>());
      for (const auto& s : j.at("stages")) {
        fl::app::StageResult st;
        st.stage = s.at("stage").get<int>();
        st.cleared = s.at("cleared").get<bool>();
        for (const auto& a : s.at("attempt_log")) {
          fl::app::AttemptResult ar;
          ar.cleared = a.at("cleared").get<bool>();
          ar.seconds = a.at("seconds").get<double>();
          st.attempts.push_back(ar);
        }
        r.stages.push_back(st);
      }
    } catch (const nlohmann::json::exception& e) {
      std::cerr << "can't read the report " << argv[i] << ": " << e.what() << "\n";
      return 1;
    }
  }
  std::string why;
  if (!fl::app::drawReportChart(r, std::string(argv[2]) + "/art", argv[1], why)) {
    std::cerr << why << "\n";
    return 1;
  }
  return 0;
}
