#include "interp/flow_stack.h"

#include "loader/keyword_table.h"
#include "platform/memory_budget.h"
#include "shell/reporter.h"

namespace voq {

namespace {

// Internal consistency errors of the stack; the small build does not
// check them.
constexpr int kPopOnEmpty = 201;
constexpr int kUnwindWithoutProcedure = 202;

}  // namespace

FlowStack::~FlowStack() {
  while (top_ != nullptr) {
    FlowEntry* next = top_->next;
    delete top_;
    top_ = next;
  }
}

bool FlowStack::fcpush(int kind, std::uint16_t first, std::uint16_t second) {
  FlowEntry* entry = entries_.take(budget_);
  if (entry == nullptr) {
    reporter_.reportOutOfMemory("fcpush ", opcodeName(kind));
    return false;
  }
  *entry = FlowEntry{static_cast<Opcode>(kind), first, second, 0, 0, 0, top_};
  top_ = entry;
  return true;
}

void FlowStack::fcpop() {
  FlowEntry* entry = top_;
  if (entry == nullptr) {
    if constexpr (!build::kSmall) reporter_.reportInternal(kPopOnEmpty, severity::kStop);
    return;
  }
  top_ = entry->next;
  entries_.give(entry, budget_);
}

void FlowStack::fcsetkind(int kind) {
  if (top_) top_->kind = static_cast<Opcode>(kind);
}

void FlowStack::fcsetfirst(std::uint16_t first) {
  if (top_) top_->first = first;
}

void FlowStack::fcsetsecond(std::uint16_t second) {
  if (top_) top_->second = second;
}

void FlowStack::fcunwind() {
  for (;;) {
    if (top_ == nullptr || top_->kind == opcode::kNotyet) {
      if constexpr (!build::kSmall) {
        reporter_.reportInternal(kUnwindWithoutProcedure, severity::kStop);
      }
      return;
    }
    int kind = top_->kind;
    fcpop();
    if (isProcedureKind(kind)) return;
  }
}

int FlowStack::fcprockind() const {
  for (const FlowEntry* entry = top_; entry != nullptr; entry = entry->next) {
    if (entry->kind == opcode::kNumfunc || entry->kind == opcode::kStrfunc ||
        entry->kind == opcode::kProc) {
      return entry->kind;
    }
  }
  return opcode::kInit;
}

void FlowStack::fcreset() {
  fcclear();
  fcpush(opcode::kNotyet, 0, 0);
}

void FlowStack::fcclear() {
  while (top_ != nullptr) fcpop();
}

void FlowStack::fcreport() {
  while (top_ != nullptr) {
    reporter_.reportOpenBlock(top_->kind);
    fcpop();
  }
}

}  // namespace voq
