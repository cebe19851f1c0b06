// The native stack of the running thread. On DOS a program's stack and its
// data shared one segment, so running out of either was running out of
// memory. Here the data area is a budget and the stack is the host's: the
// budget tells when the stack is nearly spent (measured against the real
// end of the stack, so the cost of a frame, larger under the sanitizers,
// does not matter), and the scanner then refuses to nest any deeper.
#pragma once

#include <cstddef>
#include <cstdint>

namespace voq::native_stack {

// Stack kept free below the point where allocations stop: room for the
// deepest nesting a single line can reach without allocating (about 250
// parentheses or built-in calls), and for reporting the error. The
// sanitizer builds need several times the stack of a plain build.
inline constexpr std::size_t kReserve = 1024 * 1024;

// Where the stack of the calling function is. The stack grows down.
[[gnu::always_inline]] inline std::uintptr_t position() {
  return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

// The lowest position at which allocations are still made, for the calling
// thread: the low end of its stack (at most the host's stack limit below
// the current position) plus the reserve, or half the stack when that is
// less.
std::uintptr_t floor();

}  // namespace voq::native_stack
