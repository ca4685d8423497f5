#pragma once
// The trace: one JSON object per line, {"frame":N,"time":T,"event":E,...}.
// Writers guard with on() or pass a filler that runs only when tracing is on,
// so a switched-off trace costs one branch.
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace fl {

struct Time;

class Trace {
 public:
  Trace() = default;
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  /// "-" means stdout. Returns false when the file can't be opened.
  bool open(const std::string& path);
  /// Traces into a caller-owned stream (tests use a memstream or tmpfile).
  void attach(std::FILE* f);
  void close();
  bool on() const { return out_ != nullptr; }
  /// A line could not be written (disk full, closed pipe): the trace is
  /// incomplete and whoever asked for it should hear so.
  bool failed() const { return failed_; }

  void setClock(const Time* t) { time_ = t; }

  /// Writes one event; `fields` are merged after frame, time and event.
  void write(std::string_view event, const nlohmann::json& fields = nlohmann::json::object());
  template <class Fill>
  void emit(std::string_view event, Fill&& fill) {
    if (!out_) return;
    nlohmann::json j = nlohmann::json::object();
    fill(j);
    write(event, j);
  }
  void flush();

 private:
  std::FILE* out_ = nullptr;
  bool owned_ = false;
  bool failed_ = false;
  const Time* time_ = nullptr;
};

}  // namespace fl
