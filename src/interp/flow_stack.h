// The flow-control stack: one entry per open block, loop, menu or running
// procedure. The compiler uses it to match blocks while a program loads;
// the running program uses it to remember where its blocks jump. The two
// never overlap: every run begins by resetting the stack.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/record_pool.h"
#include "loader/opcodes.h"
#include "shell/build_config.h"

namespace voq {

class Reporter;
class MemoryBudget;

struct FlowEntry {
  Opcode kind = 0;            // the opcode that names the block
  std::uint16_t first = 0;    // a code line, or a condition's truth
  std::uint16_t second = 0;   // a code line
  std::int32_t count = 0;     // counted loops: passes left
  std::int32_t value = 0;     // counted loops: the loop variable's value
  std::int32_t step = 0;      // counted loops: the increment
  FlowEntry* next = nullptr;  // the entry below
};

class FlowStack {
 public:
  // An entry as DOS held it: the six fields and a far (large) or near
  // (small) link.
  static constexpr std::size_t kEntryBytes = 1 + 2 + 2 + 4 + 4 + 4 + (build::kSmall ? 2 : 4);

  FlowStack(Reporter& reporter, MemoryBudget& budget)
      : reporter_(reporter), budget_(budget) {}
  ~FlowStack();
  FlowStack(const FlowStack&) = delete;
  FlowStack& operator=(const FlowStack&) = delete;

  // Links a new entry on top. False, after "Out of memory in fcpush
  // <kind>.", when the memory budget is spent; nothing is pushed then.
  // Every block a program runs pushes and pops: inline, with only the
  // reports out of line.
  bool fcpush(int kind, std::uint16_t first, std::uint16_t second) {
    FlowEntry* entry = entries_.take(budget_);
    if (entry == nullptr) [[unlikely]] {
      reportNoRoom(kind);
      return false;
    }
    *entry = FlowEntry{static_cast<Opcode>(kind), first, second, 0, 0, 0, top_};
    top_ = entry;
    return true;
  }
  // Unlinks and frees the top entry.
  void fcpop() {
    FlowEntry* entry = top_;
    if (entry == nullptr) [[unlikely]] {
      reportPopOnEmpty();
      return;
    }
    top_ = entry->next;
    entries_.give(entry, budget_);
  }

  // The top entry's fields; an empty stack reads as kind 0 and targets 0,
  // and changes to it are dropped.
  int fckind() const { return top_ ? top_->kind : 0; }
  void fcsetkind(int kind) {
    if (top_) top_->kind = static_cast<Opcode>(kind);
  }
  std::uint16_t fcfirst() const { return top_ ? top_->first : 0; }
  void fcsetfirst(std::uint16_t first) {
    if (top_) top_->first = first;
  }
  std::uint16_t fcsecond() const { return top_ ? top_->second : 0; }
  void fcsetsecond(std::uint16_t second) {
    if (top_) top_->second = second;
  }
  std::int32_t fcvalue() const { return top_ ? top_->value : 0; }

  // Pops entries up to and including the nearest procedure entry (kinds
  // 79, 77, 82 and 106).
  void fcunwind();
  // The kind of the nearest entry of kind 77, 82 or 79; 106 when none.
  int fcprockind() const;
  // Pops every entry and pushes the bottom entry `_notyet`.
  void fcreset();
  // Empties the stack.
  void fcclear();
  // Reports "Possible missing %s" for each entry, popping it, down to and
  // including the bottom entry.
  void fcreport();

  // The top entry, for the statements that keep loop counts in it.
  FlowEntry* top() const { return top_; }
  bool empty() const { return top_ == nullptr; }
  // Whether the top entry is the only one.
  bool atBottom() const { return top_ != nullptr && top_->next == nullptr; }

 private:
  // "Out of memory in fcpush <kind>."
  void reportNoRoom(int kind);
  void reportPopOnEmpty();

  Reporter& reporter_;
  MemoryBudget& budget_;
  FlowEntry* top_ = nullptr;
  RecordPool<FlowEntry, &FlowEntry::next> entries_{kEntryBytes};
};

// Kinds that mark a procedure run (and, while compiling, `*init__`).
constexpr bool isProcedureKind(int kind) {
  return kind == opcode::kProc || kind == opcode::kNumfunc || kind == opcode::kStrfunc ||
         kind == opcode::kInit;
}

}  // namespace voq
