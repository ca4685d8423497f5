// Cold start: from launching a program to its first frame on screen, the
// game against a bare SDL2 window (bench_coldstart_bare). Each program prints
// "first frame shown at T", T on the monotonic clock, which every process
// shares; the launch time is taken here just before fork(), so both figures
// include the same exec and dynamic linking costs.
//   bench_coldstart [--runs N] BARE -- GAME [GAME ARGS...]
// Runs the two in turn (after one unmeasured start of each, so both find the
// files in the page cache) and prints the medians. Needs a display
// (scripts/coldstart.sh starts Xvfb).
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

double monotonicNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Milliseconds from launch to the program's first frame; negative on failure.
double startOnce(const std::vector<char*>& argv) {
  int out[2];
  if (pipe(out) != 0) return -1;
  const double launched = monotonicNow();
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDERR_FILENO);
    close(out[0]);
    close(out[1]);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  std::string text;
  char buf[512];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, std::size_t(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  const std::string_view key = "first frame shown at ";
  const auto at = text.find(key);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || at == std::string::npos) return -1;
  return (std::strtod(text.c_str() + at + key.size(), nullptr) - launched) * 1000;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 21;
  std::vector<char*> bare, game;
  int i = 1;
  if (i + 1 < argc && std::string_view(argv[i]) == "--runs") {
    runs = std::max(1, std::atoi(argv[i + 1]));
    i += 2;
  }
  for (; i < argc && std::string_view(argv[i]) != "--"; ++i) bare.push_back(argv[i]);
  for (++i; i < argc; ++i) game.push_back(argv[i]);
  if (bare.size() != 1 || game.empty()) {
    std::fprintf(stderr, "usage: bench_coldstart [--runs N] BARE -- GAME [GAME ARGS...]\n");
    return 2;
  }
  bare.push_back(nullptr);
  game.push_back(nullptr);
  if (startOnce(bare) < 0 || startOnce(game) < 0) {
    std::fprintf(stderr, "bench_coldstart: a program failed to show a frame (no display?)\n");
    return 1;
  }
  std::vector<double> tb, tg;
  for (int r = 0; r < runs; ++r) {
    const double b = startOnce(bare), g = startOnce(game);
    if (b < 0 || g < 0) {
      std::fprintf(stderr, "bench_coldstart: run %d failed\n", r + 1);
      return 1;
    }
    tb.push_back(b);
    tg.push_back(g);
  }
  const double mb = median(tb), mg = median(tg);
  auto range = [](const std::vector<double>& v) {
    return std::make_pair(*std::min_element(v.begin(), v.end()),
                          *std::max_element(v.begin(), v.end()));
  };
  const auto [bLo, bHi] = range(tb);
  const auto [gLo, gHi] = range(tg);
  std::printf("bare SDL2 window, first frame: %.1f ms median (%.1f-%.1f) over %d runs\n", mb, bLo,
              bHi, runs);
  std::printf("game window, first frame:      %.1f ms median (%.1f-%.1f) over %d runs\n", mg, gLo,
              gHi, runs);
  std::printf("game over bare: %.1f ms (goal: at most 100 ms)\n", mg - mb);
  return 0;
}
