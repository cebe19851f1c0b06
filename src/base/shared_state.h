// The state that several subsystems read and write: the shell state word,
// the highest severity reported, whether the loaded program may run, the
// program counter, the call depth, the last function result and the
// paging line counter. The interpreter holds one; each subsystem that
// reads or writes a field is given a reference to it.
#pragma once

#include <cstdint>

namespace voq {

// The shell state word.
namespace state {
inline constexpr std::int16_t kPrompt = 152;
inline constexpr std::int16_t kLoad = 153;
inline constexpr std::int16_t kLoadAndRun = 154;
inline constexpr std::int16_t kRunning = 156;
inline constexpr std::int16_t kRun = 157;
inline constexpr std::int16_t kResolveAfterLoad = 158;
inline constexpr std::int16_t kResolveAfterLoadAndRun = 159;
inline constexpr std::int16_t kReturned = 161;
inline constexpr std::int16_t kAbort = 135;
}  // namespace state

struct SharedState {
  // What the shell loop does next; a severity of 135 sets it back to the
  // prompt, which ends every running procedure after its current line.
  std::int16_t shellState = state::kPrompt;
  // The highest severity reported since the shell last reset it.
  std::int16_t maxSeverity = 0;
  // Cleared by errors while loading: such a program does not run.
  bool canRun = true;
  // The index of the next code line to run.
  std::uint16_t pc = 0;
  // -1 while no program runs; 0 for `*init__` and `*main` and for a
  // procedure called from the prompt; one more per nested run.
  std::int16_t callDepth = -1;
  // Left by the last `return`; a procedure run hands it to its caller.
  std::int32_t functionResult = 0;
  // Lines typed since the page began; the console pages on it, and other
  // parts reset it at the points where a new page begins.
  std::int16_t linecount = 0;
};

}  // namespace voq
