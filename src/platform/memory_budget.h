// The data area: every allocation the interpreter makes on behalf of a
// program (code blocks, text-pool blocks, symbol entries, saved strings,
// scanner contexts, flow entries, argument lists, file buffers) is charged
// here at the size of its record as DOS held it, so running out of memory
// happens at the same point on every host.
#pragma once

#include <cstddef>
#include <cstdint>

namespace voq {

class MemoryBudget {
 public:
  explicit MemoryBudget(std::size_t capacity) : capacity_(capacity) {}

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

 private:
  std::size_t capacity_;
  std::size_t used_ = 0;
};

}  // namespace voq
