#pragma once
// SIGINT and SIGTERM end a run of any kind after the frame in progress, as
// closing the window does: the outputs are finished and the trace's last
// line is whole. SDL would catch them itself and post a quit event that only
// a window's loop reads; it leaves a handler it finds in place, so ours is
// set before SDL starts, and the one before it is put back after the run.
#include <csignal>

namespace fl::app {

class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  /// The signal that asked the run to stop; 0 for none.
  static int caught();

 private:
  struct sigaction oldInt_ = {};
  struct sigaction oldTerm_ = {};
};

}  // namespace fl::app
