#pragma once
// Catches what an engine traces, in memory, for the length of a test:
// events(kind) parses every line written so far and keeps those of that kind
// (all of them when kind is empty); count(kind, field, value) counts those
// whose field has that value. Lines of any length are read whole.
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Trace.h"

namespace fl::test {

class TraceCapture {
 public:
  explicit TraceCapture(Trace& trace) : trace_(trace), file_(::open_memstream(&buf_, &len_)) {
    trace_.attach(file_);
  }
  ~TraceCapture() {
    trace_.close();
    std::fclose(file_);
    std::free(buf_);
  }
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;

  std::vector<nlohmann::json> events(const std::string& kind = {}) {
    trace_.flush();
    std::vector<nlohmann::json> out;
    std::istringstream in(std::string(buf_, len_));
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::json::parse(line);
      if (kind.empty() || j["event"] == kind) out.push_back(std::move(j));
    }
    return out;
  }

  int count(const std::string& kind, const char* field, const nlohmann::json& value) {
    int n = 0;
    for (const auto& e : events(kind)) n += e.contains(field) && e[field] == value;
    return n;
  }

 private:
  Trace& trace_;
  char* buf_ = nullptr;
  std::size_t len_ = 0;
  std::FILE* file_;
};

}  // namespace fl::test
