#include "platform/native_stack.h"

#include <pthread.h>
#include <sys/resource.h>

#include <algorithm>

namespace voq::native_stack {

namespace {

// Assumed when the host sets no limit to the stack: its usual default.
constexpr std::size_t kUsualStack = 8 * 1024 * 1024;

// The stack limit of the process; the usual default when there is none.
std::size_t stackLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kUsualStack;
  return static_cast<std::size_t>(limit.rlim_cur);
}

}  // namespace

std::uintptr_t floor() {
  std::uintptr_t here = position();
  // The thread's own stack, where the C library can tell it; for the main
  // thread it reaches as far as the stack limit lets the stack grow.
  std::uintptr_t top = here;
  std::size_t size = 0;
#if defined(__GLIBC__)
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
    void* low = nullptr;
    std::size_t bytes = 0;
    if (pthread_attr_getstack(&attributes, &low, &bytes) == 0) {
      std::uintptr_t start = reinterpret_cast<std::uintptr_t>(low);
      if (here > start && here - start <= bytes) {
        top = start + bytes;
        size = bytes;
      }
    }
    pthread_attr_destroy(&attributes);
  }
#endif
  // Without a limit the library reports the room up to the next mapping,
  // part of which the system keeps as a guard: the usual default is safe.
  std::size_t limit = stackLimit();
  if (size == 0 || size > limit) size = limit;
  if (size > top) size = top;
  std::size_t reserve = std::min(kReserve, size / 2);
  return top - size + reserve;
}

}  // namespace voq::native_stack
