// The emulated 1 MiB of real-mode memory that `*peek`, `poke` and the
// Sharp test address as segment:offset. It is private to the interpreter
// and all zero at start-up; its storage is made at the first `poke`, so a
// program that never pokes neither waits for nor holds the megabyte.
#pragma once

#include <cstdint>
#include <memory>

namespace voq {

class RealModeMemory {
 public:
  static constexpr std::uint32_t kSize = 1u << 20;
  // The segment that '*peek("ds")' reports for the emulated data segment.
  static constexpr std::uint16_t kDataSegment = 0x1A2B;

  RealModeMemory() = default;

  static std::uint32_t linear(std::uint16_t segment, std::uint16_t offset) {
    return (static_cast<std::uint32_t>(segment) * 16u + offset) % kSize;
  }
  std::uint8_t peek(std::uint16_t segment, std::uint16_t offset) const {
    return bytes_ ? bytes_[linear(segment, offset)] : 0;
  }
  void poke(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
    if (!bytes_) bytes_ = std::make_unique<std::uint8_t[]>(kSize);  // all zero
    bytes_[linear(segment, offset)] = value;
  }

 private:
  std::unique_ptr<std::uint8_t[]> bytes_;
};

}  // namespace voq
