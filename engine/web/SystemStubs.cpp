// What emscripten's C library declares and doesn't define. A page has one
// thread to offer, so the CPU count the renderer asks for is one.
#include <sched.h>

#include <cerrno>

extern "C" {

int sched_getaffinity(pid_t, size_t, cpu_set_t*) {
  errno = ENOSYS;
  return -1;
}

int __sched_cpucount(size_t, const cpu_set_t*) {
  return 1;
}

}  // extern "C"
