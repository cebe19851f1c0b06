// Records of one kind (scanner contexts, flow entries, symbol entries,
// argument lists and nodes) kept for reuse once released, so that the hot
// paths allocate nothing after the program has once been this deep. Every
// record in use is charged to the memory budget at its DOS size.
#pragma once

#include <cstddef>
#include <new>

#include "platform/memory_budget.h"

namespace voq {

// `Link` is the record's own pointer to the next record, which the pool
// uses to chain the released ones.
template <typename Record, Record* Record::*Link>
class RecordPool {
 public:
  explicit RecordPool(std::size_t chargedBytes) : bytes_(chargedBytes) {}
  ~RecordPool() {
    while (free_ != nullptr) {
      Record* next = free_->*Link;
      delete free_;
      free_ = next;
    }
  }
  RecordPool(const RecordPool&) = delete;
  RecordPool& operator=(const RecordPool&) = delete;

  // A released record, or a new one, charged to `budget`; nullptr when the
  // budget or the heap is spent. A reused record holds what its last use
  // left: the caller sets every field it reads.
  Record* take(MemoryBudget& budget) {
    if (!budget.charge(bytes_)) return nullptr;
    Record* record = free_;
    if (record != nullptr) {
      free_ = record->*Link;
      return record;
    }
    record = new (std::nothrow) Record{};
    if (record == nullptr) budget.release(bytes_);
    return record;
  }

  // Keeps `record` for the next take and gives its charge back.
  void give(Record* record, MemoryBudget& budget) {
    record->*Link = free_;
    free_ = record;
    budget.release(bytes_);
  }

 private:
  std::size_t bytes_;
  Record* free_ = nullptr;
};

}  // namespace voq
