// The data area: every allocation the interpreter makes on behalf of a
// program (code blocks, text-pool blocks, symbol entries, saved strings,
// scanner contexts, flow entries, argument lists, file buffers) is charged
// here at the size of its record as DOS held it, so running out of memory
// happens at the same point on every host.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/native_stack.h"

namespace voq {

class MemoryBudget {
 public:
  explicit MemoryBudget(std::size_t capacity)
      : capacity_(capacity), stackFloor_(native_stack::floor()) {}

  // Takes `bytes` from the budget; false (and nothing taken) when they do
  // not fit. The caller reports its own out-of-memory message.
  bool charge(std::size_t bytes) {
    if (bytes > capacity_ - used_) return false;
    used_ += bytes;
    return true;
  }

  void release(std::size_t bytes) { used_ = bytes > used_ ? 0 : used_ - bytes; }

  // The largest block that a charge could still take; never negative.
  std::size_t largestFree() const { return capacity_ - used_; }
  std::size_t used() const { return used_; }
  std::size_t capacity() const { return capacity_; }

  // Whether the native stack is nearly spent. Every way of nesting without
  // end (calls, subscripts, function references in texts, and built-in
  // arguments through them) pushes a scanner context at each level, and
  // the push is refused as out of memory from here on, so deep nesting
  // ends in that report instead of a crash, whatever a level costs.
  bool stackNearlySpent() const { return native_stack::position() < stackFloor_; }

 private:
  std::size_t capacity_;
  std::size_t used_ = 0;
  std::uintptr_t stackFloor_;
};

}  // namespace voq
