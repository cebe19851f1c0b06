// The emulated 1 MiB of real-mode memory that `*peek`, `poke` and the
// Sharp test address as segment:offset. It is private to the interpreter
// and all zero at start-up.
#pragma once

#include <cstdint>
#include <vector>

namespace voq {

class RealModeMemory {
 public:
  static constexpr std::uint32_t kSize = 1u << 20;
  // The segment that '*peek("ds")' reports for the emulated data segment.
  static constexpr std::uint16_t kDataSegment = 0x1A2B;

  RealModeMemory() : bytes_(kSize, 0) {}

  static std::uint32_t linear(std::uint16_t segment, std::uint16_t offset) {
    return (static_cast<std::uint32_t>(segment) * 16u + offset) % kSize;
  }
  std::uint8_t peek(std::uint16_t segment, std::uint16_t offset) const {
    return bytes_[linear(segment, offset)];
  }
  void poke(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
    bytes_[linear(segment, offset)] = value;
  }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace voq
