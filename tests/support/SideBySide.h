#pragma once
// Two copies of a program on one folder, as two processes that reach the
// racy moment together: each child gets ready (opens its files), waits until
// both are ready, then acts and exits with the code its action returns. The
// parent gets each child's exit code, or -1 for a child that did not exit
// (a crash, or the ten-second alarm of a hung one).
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <functional>

namespace fl::test {

// prepare(copy) runs in child `copy` (0 or 1) before the barrier and returns
// what that child does after it.
inline std::array<int, 2> runSideBySide(
    const std::function<std::function<int()>(int copy)>& prepare) {
  int ready[2], go[2];
  if (::pipe(ready) != 0 || ::pipe(go) != 0) return {-1, -1};
  pid_t pids[2] = {-1, -1};
  for (int c = 0; c < 2; ++c) {
    pids[c] = ::fork();
    if (pids[c] != 0) continue;
    ::alarm(10);
    ::close(ready[0]);
    ::close(go[1]);
    const std::function<int()> act = prepare(c);
    char byte = 1;
    (void)!::write(ready[1], &byte, 1);
    (void)!::read(go[0], &byte, 1);
    ::_exit(act());
  }
  ::close(ready[1]);
  ::close(go[0]);
  char byte = 0;
  for (int c = 0; c < 2; ++c)
    if (pids[c] > 0) (void)!::read(ready[0], &byte, 1);
  (void)!::write(go[1], "gg", 2);
  ::close(ready[0]);
  ::close(go[1]);
  std::array<int, 2> exits = {-1, -1};
  for (int c = 0; c < 2; ++c) {
    int status = 0;
    if (pids[c] > 0 && ::waitpid(pids[c], &status, 0) == pids[c] && WIFEXITED(status))
      exits[c] = WEXITSTATUS(status);
  }
  return exits;
}

}  // namespace fl::test
