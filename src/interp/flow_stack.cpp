/*
 * Out-of-line parts of the flow-control stack. fcunwind pops entries until it has popped one of a
 * procedure kind. It stops without popping at an empty stack or at the `_notyet` entry that
 * fcreset leaves at the bottom, reporting an internal error outside the small build. fcreport pops
 * every entry, reporting each as a possibly missing block.
 */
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

void FlowStack::reportNoRoom(int kind) { reporter_.reportOutOfMemory("fcpush ", opcodeName(kind)); }

void FlowStack::reportPopOnEmpty() {
  if constexpr (!build::kSmall) reporter_.reportInternal(kPopOnEmpty, severity::kStop);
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
  // With no such entry, kInit is given, which doReturn treats as a bad `return`.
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
