/*
 * Writes events as JSON, one object per line, to stdout, a file opened by path or a stream the
 * caller attached. Only a file opened by path is closed here; the others are just flushed. A
 * failed write, flush or close sets failed_, which stays set until the next open().
 */
#include "engine/core/Trace.h"

#include "engine/core/Time.h"

namespace fl {

Trace::~Trace() {
  close();
}

bool Trace::open(const std::string& path) {
  close();
  // Reset after close(), which may set it for the previous stream.
  failed_ = false;
  if (path == "-") {
    out_ = stdout;
    owned_ = false;
    return true;
  }
  out_ = std::fopen(path.c_str(), "w");
  owned_ = out_ != nullptr;
  return out_ != nullptr;
}

void Trace::attach(std::FILE* f) {
  close();
  out_ = f;
  owned_ = false;
}

void Trace::close() {
  if (out_ && owned_) {
    if (std::fclose(out_) != 0) failed_ = true;
  } else if (out_ && std::fflush(out_) != 0) {
    failed_ = true;
  }
  out_ = nullptr;
  owned_ = false;
}

void Trace::write(std::string_view event, const nlohmann::json& fields) {
  if (!out_) return;
  nlohmann::ordered_json line;
  line["frame"] = time_ ? time_->frameCount : 0;
  // Rounded so that traces of the same run compare equal as text.
  const double t = time_ ? time_->time : 0.0;
  // Four decimals: 1.23456 is written as 1.2346.
  line["time"] = std::round(t * 1e4) / 1e4;
  line["event"] = event;
  for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
  const std::string s = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (std::fwrite(s.data(), 1, s.size(), out_) != s.size() || std::fputc('\n', out_) == EOF)
    failed_ = true;
}

void Trace::flush() {
  if (out_ && std::fflush(out_) != 0) failed_ = true;
}

}  // namespace fl
