/*
 * Keeps every named entry in bucket lists ordered by level, with a generation per bucket so
 * remembered lookups stay valid until that bucket's content changes. Entries come from a pool
 * charged to the memory budget. Every link and unlink goes through the generation bookkeeping, and
 * each variable above global level leaves a mark in `locals_` so that popping variables can empty
 * only the buckets they went into. `syfirst` and `synext` share one cursor, which `syfree` clears
 * when it frees the entry under it.
 */
#include "vars/symbol_table.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/memory_budget.h"
#include "shell/reporter.h"
#include "vars/char_class.h"
#include "vars/string_store.h"

namespace voq {

namespace {

// The bucket ranges of the four sigils and of everything else.
struct Range {
  int first;
  int size;
};

// The number and string ranges must stay adjacent, because kind 'v' spans both as a single range
// starting at `kNumbers.first`.
constexpr Range kLabels = build::kSmall ? Range{0, 16} : Range{0, 32};
constexpr Range kNumbers = build::kSmall ? Range{16, 16} : Range{32, 32};
constexpr Range kStrings = build::kSmall ? Range{32, 16} : Range{64, 64};
constexpr Range kConstants = build::kSmall ? Range{48, 8} : Range{128, 16};
constexpr int kOther = SymbolTable::kBuckets - 1;

// Constants end right before the catch-all bucket, so no bucket is left outside every range (small
// build: 48 + 8 = 56 = 57 - 1).
static_assert(kConstants.first + kConstants.size == kOther);

}  // namespace

// `head` is a reference into `buckets_`, so each bucket is left empty as its entries are freed.
SymbolTable::~SymbolTable() {
  for (Symbol*& head : buckets_) {
    while (head) {
      Symbol* entry = head;
      head = entry->next;
      syfree(entry);
    }
  }
}

// The sum includes the sigil and wraps harmlessly as unsigned. Any name without one of the four
// sigils shares the last bucket.
int SymbolTable::syhash(const char* name) {
  unsigned sum = 0;
  for (const char* at = name; *at; ++at) sum += static_cast<unsigned char>(*at);
  Range range;
  switch (name[0]) {
    case '*': range = kLabels; break;
    case '#': range = kNumbers; break;
    case '$': range = kStrings; break;
    case '.': range = kConstants; break;
    default: return kOther;
  }
  // Example, large build: "$ab" sums to 36 + 97 + 98 = 231, and 231 % 64 = 39, so it goes to
  // bucket 64 + 39 = 103.
  return range.first + static_cast<int>(sum % static_cast<unsigned>(range.size));
}

bool SymbolTable::kindRange(char kind, int& first, int& last) {
  Range range;
  switch (kind) {
    case '*': range = kLabels; break;
    case '#': range = kNumbers; break;
    case '$': range = kStrings; break;
    case '.': range = kConstants; break;
    case 'v': range = {kNumbers.first, kNumbers.size + kStrings.size}; break;
    case 'a': range = {0, kBuckets}; break;
    default:
      // An unknown kind still gets a usable range (the last bucket), so callers such as `sypop`
      // may ignore the result.
      first = last = kOther;
      return false;
  }
  first = range.first;
  last = range.first + range.size - 1;
  return true;
}

// In line in the definitions here: a call's parameters and locals are
// made through them. `length` receives the length of the name as given,
// up to one past what an entry holds.
[[gnu::always_inline]] inline Symbol* SymbolTable::allocate(const char* name, int level,
                                                            std::size_t& length) {
  Symbol* entry = entries_.take(budget_);
  if (!entry) {
    reporter_.reportOutOfMemory("syalloc ", name);
    return nullptr;
  }
  // A longer name is cut to 21 characters, sigil included.
  length = 0;
  // This tracks whether the recycled entry held different bytes before, because only a changed
  // name invalidates its `linkedAs` shortcut.
  bool renamed = false;
  while (length < Symbol::kNameSize - 1 && name[length] != '\0') {
    renamed |= entry->name[length] != name[length];
    entry->name[length] = name[length];
    ++length;
  }
  // A previous name that was longer differs at the terminator even when every copied character
  // matched.
  renamed |= entry->name[length] != '\0';
  entry->name[length] = '\0';
  // A name cut short reports `kNameSize` here, which lets `push` tell it from one that fit.
  if (name[length] != '\0') ++length;
  entry->level = static_cast<std::int16_t>(level);
  entry->next = nullptr;
  entry->value = 0;
  entry->textLength = 0;
  entry->plainText = true;
  entry->text = nullptr;
  // What its last link was onto says nothing of another name.
  if (renamed) entry->linkedAs = 0;
  return entry;
}

Symbol* SymbolTable::noEntry(const char* name) {
  reporter_.reportOutOfMemory("syalloc ", name);
  return nullptr;
}

Symbol* SymbolTable::syalloc(const char* name, int level) {
  std::size_t length = 0;
  return allocate(name, level, length);
}

void SymbolTable::syfree(Symbol* entry) {
  if (!entry) return;
  // Nulling the shared cursor keeps `synext` from following a freed entry.
  if (iterationEntry_ == entry) iterationEntry_ = nullptr;
  if (entry->text) {
    strings_.strfree(entry->text);
    entry->text = nullptr;
    entry->textLength = 0;
  }
  entries_.give(entry, budget_);
}

[[gnu::always_inline]] inline Symbol* SymbolTable::push(const char* name, int level,
                                                        SymbolHint* hint) {
  std::size_t length = 0;
  Symbol* entry = allocate(name, level, length);
  if (!entry) return nullptr;
  // A hint serves the name as given, not one cut to length.
  if (length >= Symbol::kNameSize) hint = nullptr;
  int index = hint && hint->generation != 0 ? hint->bucket : syhash(entry->name);
  linkFirst(entry, index);
  // The new entry is what the name finds now.
  if (hint) *hint = SymbolHint{entry, generations_[index], static_cast<std::uint16_t>(index)};
  return entry;
}

Symbol* SymbolTable::sypush(const char* name, int level, SymbolHint* hint) {
  return push(name, level, hint);
}

Symbol* SymbolTable::syplace(const char* name, int level) {
  std::size_t length = 0;
  Symbol* entry = allocate(name, level, length);
  // Placing behind higher levels can put the entry mid-list, and then `link` leaves `linkedAs` at
  // 0.
  if (entry) link(entry, syhash(entry->name), false);
  return entry;
}

[[gnu::always_inline]] inline void SymbolTable::popBucket(int index, int level) {
  Symbol*& head = buckets_[index];
  // Lists are in non-increasing level order, so the first lower level ends the run to remove.
  while (head && head->level >= level) {
    Symbol* entry = head;
    head = entry->next;
    unlinkedFirst(index, *entry);
    syfree(entry);
  }
}

void SymbolTable::sypop(char kind, int level) {
  // Marks in level order let a return visit only the buckets its variables used.
  if (kind == 'v' && level > level::kGlobal && !localsUnordered_) {
    // Only the buckets that variables of these levels went into; a mark
    // whose entry has already gone finds nothing to remove.
    while (!locals_.empty() && locals_.back().level >= level) {
      popBucket(locals_.back().bucket, level);
      locals_.pop_back();
    }
    return;
  }
  int first = 0;
  int last = 0;
  // This is the full scan: every bucket of the kind's range, then the marks of those buckets at or
  // above `level` are dropped. Order is rechecked because the remaining marks may now be sorted.
  kindRange(kind, first, last);
  for (int index = first; index <= last; ++index) popBucket(index, level);
  std::erase_if(locals_, [&](const LocalMark& mark) {
    return mark.level >= level && mark.bucket >= first && mark.bucket <= last;
  });
  localsUnordered_ = !std::is_sorted(locals_.begin(), locals_.end(),
                                     [](const LocalMark& a, const LocalMark& b) { return a.level < b.level; });
}

void SymbolTable::sydelete(const char* name) {
  int index = syhash(name);
  // Only the first match is removed, wherever it sits, and the bucket always starts a new
  // generation.
  for (Symbol** slot = &buckets_[index]; *slot; slot = &(*slot)->next) {
    if (std::strcmp((*slot)->name, name) == 0) {
      Symbol* entry = *slot;
      *slot = entry->next;
      changed(index);
      syfree(entry);
      return;
    }
  }
}

Symbol* SymbolTable::syfirst(char kind) {
  int last = 0;
  kindRange(kind, iterationBucket_, last);
  // An empty first bucket falls through to `synext`, which walks forward to the first non-empty
  // bucket of the range.
  iterationEntry_ = buckets_[iterationBucket_];
  if (iterationEntry_) return iterationEntry_;
  return synext(kind);
}

Symbol* SymbolTable::synext(char kind) {
  int first = 0;
  int last = 0;
  kindRange(kind, first, last);
  if (iterationEntry_) iterationEntry_ = iterationEntry_->next;
  while (!iterationEntry_ && iterationBucket_ < last) {
    ++iterationBucket_;
    iterationEntry_ = buckets_[iterationBucket_];
  }
  return iterationEntry_;
}

Symbol* SymbolTable::sylabel(const char* name, int kind, int line) {
  Symbol* entry = sypush(name, kind);
  if (entry) entry->value = static_cast<std::int16_t>(line);
  return entry;
}

int SymbolTable::sylabelline(const char* name, int* kind) const {
  const Symbol* entry = sylookup(name);
  if (kind) *kind = entry ? entry->level : 0;
  // The value is read back as 16 bits to match what `sylabel` stored.
  return entry ? static_cast<std::int16_t>(entry->value) : 0;
}

const char* SymbolTable::subscriptDigits(const char* text, char* out) {
  std::int32_t value = 0;
  std::size_t consumed = 0;
  // `text` is at the '['; the evaluator starts after it. Only 0 to 999 fit the three digits: 7
  // becomes "007".
  if (subscript_ && subscript_(text + 1, value, consumed) && value >= 0 && value <= 999) {
    out[0] = static_cast<char>('0' + value / 100);
    out[1] = static_cast<char>('0' + value / 10 % 10);
    out[2] = static_cast<char>('0' + value % 10);
    out[3] = '\0';
    return text + 1 + consumed;
  }
  reporter_.report("Bad subscript", severity::kStop);
  // `out` is left as it was, so the name keeps the NUL that `namescan` wrote and stays
  // unsubscripted.
  return text;
}

Symbol* SymbolTable::sydefnum(const char* name, std::int32_t value, int level, SymbolHint* hint) {
  Symbol* entry = push(name, level, hint);
  if (entry) entry->value = value;
  return entry;
}

Symbol* SymbolTable::sydefstr(const char* name, const char* text, int level, SymbolHint* hint) {
  Symbol* entry = push(name, level, hint);
  if (entry) sysettext(*entry, text);
  return entry;
}

void SymbolTable::sysettext(Symbol& entry, const char* text) {
  sysettext(entry, std::string_view(text != nullptr ? text : ""));
}

void SymbolTable::sysettext(Symbol& entry, std::string_view text, bool plain) {
  entry.text = strings_.strresave(entry.text, entry.textLength, text);
  // When the copy fails, the entry reads as empty, so its length must be 0 as well.
  entry.textLength = entry.text != nullptr ? static_cast<std::uint32_t>(text.size()) : 0;
  // Empty text holds no escaping marks, so it counts as plain whatever the caller said.
  entry.plainText = plain || entry.text == nullptr;
}

const char* SymbolTable::sytext(const char* name) const {
  const Symbol* entry = sylookup(name);
  return entry ? entry->textOrEmpty() : nullptr;
}

}  // namespace voq
