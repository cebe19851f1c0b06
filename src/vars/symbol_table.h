// The symbol table: every named thing of a running program (numeric and
// string variables, labels, constants) in one hash table of singly linked
// lists. Every entry carries a level, and each list is kept in
// non-increasing level order, so the parameters and locals of the innermost
// running procedure come first and shadow globals of the same name, and a
// procedure's variables can be removed as a block when it ends.
//
// The order of buckets and of entries within a bucket is visible to users:
// the debugger's listings and the variable save files follow it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <string_view>
#include <vector>

#include "base/limits.h"
#include "base/record_pool.h"
#include "shell/build_config.h"
#include "vars/char_class.h"

namespace voq {

class MemoryBudget;
class Reporter;
class StringStore;

// One name at one level. The name holds the sigil, which decides the kind:
// '#' number, '$' string, '*' label, '.' constant.
struct Symbol {
  static constexpr std::size_t kNameSize = voq::kNameSize;

  char name[kNameSize];
  // Variables and constants: the level. Labels: the label kind (the opcode
  // of the statement that defined it: 77, 82 or 79).
  std::int16_t level;
  Symbol* next;
  // A number's value, or a label's code line (low 16 bits, negative for
  // built-in functions).
  std::int32_t value;
  // The length of `text`, kept with it so that reading the value does not
  // measure it.
  std::uint32_t textLength;
  // Set while `text` is known to hold none of the characters escaping
  // marks ('\\', '$', '#', '*'): inserting it into a text then needs no
  // look at it. Cleared when the text changes, unless its maker knows.
  bool plainText;
  // The saved string of a '$' or '.' entry, in escaped form; owned by the
  // entry. nullptr reads as the empty text.
  char* text;
  // The generations of its bucket just before and just after this entry
  // was last linked at the front (0 when it was not): unlinking it while
  // the bucket is still at `linkedAs` returns the bucket to `linkedFrom`,
  // and linking it again under the same name onto a bucket at
  // `linkedFrom` returns it to `linkedAs`.
  std::uint32_t linkedFrom;
  std::uint32_t linkedAs;

  const char* textOrEmpty() const { return text ? text : ""; }
  std::string_view textView() const { return {textOrEmpty(), textLength}; }
};

// A remembered lookup: the entry a name found, valid while the name's
// bucket is at the generation recorded. A generation stands for one
// content of its bucket (which entries, in which order): any entry linked
// into or unlinked from a bucket starts a new generation of that bucket,
// so a name created, removed or shadowed in between is looked up afresh,
// while the entries a call makes and removes elsewhere leave the hint
// standing. Two changes return a bucket to a content it had before, and
// so to that content's generation: removing the first entry while
// nothing else changed since it was linked, and a call's parameter
// linked again as the same entry, under the same name, onto the content
// it was linked onto before (see `Symbol::linkedFrom`). So the reads of a
// parameter in a procedure's body keep finding it call after call. A
// hint serves one name only.
struct SymbolHint {
  Symbol* entry = nullptr;
  std::uint32_t generation = 0;  // 0: nothing remembered
  std::uint16_t bucket = 0;
};

// Label kinds, as the opcodes of the statements that define them.
namespace labelkind {
inline constexpr int kNumericFunction = 77;  // M
inline constexpr int kProcedure = 79;        // O
inline constexpr int kStringFunction = 82;   // R
}  // namespace labelkind

// Levels with a fixed meaning.
namespace level {
inline constexpr int kPredefined = -2;
inline constexpr int kPrompt = -1;  // removing from here keeps only the predefined
inline constexpr int kGlobal = 0;
inline constexpr int kBelowAll = -32768;  // removing from here removes everything
}  // namespace level

// Evaluates the subscript of a name: `text` is the text just after the
// '['. Evaluates a numeric expression (severity 135, in a nested scanner
// context) and requires the closing ']'. On success stores the value and
// the number of characters of `text` taken, the ']' included, and returns
// true. On failure returns false (having reported what the evaluator
// reports); the caller then reports "Bad subscript". The expression
// evaluator installs it.
using SubscriptEvaluator =
    std::function<bool(const char* text, std::int32_t& value, std::size_t& consumed)>;

class SymbolTable {
 public:
  static constexpr int kBuckets = build::kSmall ? 57 : 145;
  static constexpr int kNameLimit = voq::kNameLimit;
  // An entry as DOS held it: name, level, next pointer and value (near
  // pointers in the small build's single data segment).
  static constexpr std::size_t kEntryBytes = build::kSmall ? 30 : 32;

  SymbolTable(MemoryBudget& budget, Reporter& reporter, StringStore& strings)
      : budget_(budget), reporter_(reporter), strings_(strings) {
    std::fill(std::begin(generations_), std::end(generations_), 1u);
    std::fill(std::begin(issued_), std::end(issued_), 1u);
    locals_.reserve(64);
  }
  ~SymbolTable();
  SymbolTable(const SymbolTable&) = delete;
  SymbolTable& operator=(const SymbolTable&) = delete;

  // The bucket of a name: chosen by its sigil from a fixed range, by the
  // byte sum of the whole name.
  static int syhash(const char* name);
  // The buckets of a kind letter ('*', '#', '$', '.', 'v', 'a'); false for
  // any other letter, whose range is the last bucket alone.
  static bool kindRange(char kind, int& first, int& last);

  // The first entry of that exact name, or nullptr.
  Symbol* sylookup(const char* name) const { return lookupIn(syhash(name), name); }
  // The same, answered from `hint` while the name's bucket is unchanged
  // since the hint was filled (and filling it otherwise). A null hint
  // looks up.
  Symbol* sylookup(const char* name, SymbolHint* hint) const {
    if (hint == nullptr) return sylookup(name);
    if (hint->generation != generations_[hint->bucket]) {
      // A name's bucket never changes: once a hint has been filled, it is
      // not hashed again.
      int index = hint->generation != 0 ? hint->bucket : syhash(name);
      hint->entry = lookupIn(index, name);
      hint->bucket = static_cast<std::uint16_t>(index);
      hint->generation = generations_[index];
    }
    return hint->entry;
  }
  bool syexists(const char* name) const { return sylookup(name) != nullptr; }
  // Names are short: compared in line rather than through a library call.
  static bool sameName(const char* a, const char* b) {
    while (*a == *b) {
      if (*a == '\0') return true;
      ++a;
      ++b;
    }
    return false;
  }
  // Whether `hint` holds its name's lookup as the table is now.
  bool syremembers(const SymbolHint* hint) const {
    return hint != nullptr && hint->generation == generations_[hint->bucket];
  }

  // A new entry, charged to the memory budget, not yet linked; nullptr
  // (after "Out of memory in syalloc <name>.") when the budget is spent.
  Symbol* syalloc(const char* name, int level);
  // Unlinked entries only: releases the entry and its text.
  void syfree(Symbol* entry);
  // A new entry at the front of its bucket; the caller sets the value.
  // A hint of the name (see SymbolHint) gives the bucket without hashing
  // and is left remembering the new entry.
  Symbol* sypush(const char* name, int level, SymbolHint* hint = nullptr);
  // A new entry behind every entry of a higher level, never in front of a
  // first entry of the same level; the caller sets the value.
  Symbol* syplace(const char* name, int level);
  // Removes every entry of the kind's range with a level >= `level`.
  void sypop(char kind, int level);
  // `sypop('v', level)` for the variables of a returning call depth
  // (level 1 and up), in line: only the buckets they went into.
  void sypoplocals(int level) {
    if (localsUnordered_) [[unlikely]] {
      sypop('v', level);
      return;
    }
    while (!locals_.empty() && locals_.back().level >= level) {
      int index = locals_.back().bucket;
      Symbol*& head = buckets_[index];
      while (head != nullptr && head->level >= level) {
        Symbol* entry = head;
        head = entry->next;
        unlinkedFirst(index, *entry);
        if (iterationEntry_ == entry) iterationEntry_ = nullptr;
        if (entry->text != nullptr) [[unlikely]] {
          syfree(entry);
        } else {
          entries_.give(entry, budget_);
        }
      }
      locals_.pop_back();
    }
  }
  // Unlinks and frees the first entry of that name, if any.
  void sydelete(const char* name);

  // The one iteration over a kind's range: bucket order, then list order.
  Symbol* syfirst(char kind);
  Symbol* synext(char kind);

  // Labels: `sypush` with the label kind as level and the code line as value.
  Symbol* sylabel(const char* name, int kind, int line);
  // The code line of a label (0 when there is none); `kind` receives the
  // label kind (0 when there is none).
  int sylabelline(const char* name, int* kind = nullptr) const;

  // Copies a name (after its sigil) from `text` into `out`: at most `limit`
  // name characters, folded to lower case, with a subscript '[expr]' turned
  // into three digits when `subscripts` is set. `out` holds limit + 1
  // bytes. Returns the text position after the name.
  const char* namescan(const char* text, char* out, int limit, bool subscripts) {
    int count = 0;
    while (count < limit && isNameChar(*text)) out[count++] = foldLower(*text++);
    out[count] = '\0';
    // A subscript needs room for its three digits.
    if (!subscripts || count > limit - 3 || *text != '[') return text;
    return subscriptDigits(text, out + count);
  }

  // Convenience for other parts: a number or a string (saved copy of an
  // escaped text) defined at a level with `sypush`.
  Symbol* sydefnum(const char* name, std::int32_t value, int level, SymbolHint* hint = nullptr);
  Symbol* sydefstr(const char* name, const char* text, int level, SymbolHint* hint = nullptr);
  // `sydefnum` for the whole name of a kept token, which fits an entry as
  // it is, with the token's hint; in line for a call's parameters.
  Symbol* sydefkept(const char (&name)[Symbol::kNameSize], std::int32_t value, int level,
                    SymbolHint& hint) {
    Symbol* entry = entries_.take(budget_);
    if (entry == nullptr) [[unlikely]] return noEntry(name);
    // Renamed unless it holds the same bytes (a new entry's are zeros).
    if (std::memcmp(entry->name, name, sizeof entry->name) != 0) entry->linkedAs = 0;
    std::memcpy(entry->name, name, sizeof entry->name);
    entry->level = static_cast<std::int16_t>(level);
    entry->value = value;
    entry->textLength = 0;
    entry->text = nullptr;
    int index = hint.generation != 0 ? hint.bucket : syhash(entry->name);
    linkFirst(entry, index);
    hint = SymbolHint{entry, generations_[index], static_cast<std::uint16_t>(index)};
    return entry;
  }
  // Replaces an entry's text with a saved copy of `text`.
  void sysettext(Symbol& entry, const char* text);
  void sysettext(Symbol& entry, std::string_view text, bool plain = false);
  // The value text of a string or constant, or nullptr when undefined.
  const char* sytext(const char* name) const;

  // The head of a bucket, for listings and tests.
  Symbol* bucket(int index) const { return buckets_[index]; }

  void setSubscriptEvaluator(SubscriptEvaluator evaluate) { subscript_ = std::move(evaluate); }

 private:
  // The first entry of that name in bucket `index`.
  Symbol* lookupIn(int index, const char* name) const {
    for (Symbol* entry = buckets_[index]; entry; entry = entry->next) {
      if (sameName(entry->name, name)) return entry;
    }
    return nullptr;
  }
  // Evaluates the subscript at `text` (its '[') into three digits at
  // `out`; the text position after it, or `text` after "Bad subscript".
  const char* subscriptDigits(const char* text, char* out);

  MemoryBudget& budget_;
  Reporter& reporter_;
  StringStore& strings_;
  Symbol* buckets_[kBuckets] = {};
  int iterationBucket_ = 0;
  Symbol* iterationEntry_ = nullptr;
  SubscriptEvaluator subscript_;
  // Each bucket's generation, never 0: an empty hint never matches.
  std::uint32_t generations_[kBuckets] = {};
  // The last generation each bucket started: a new one is always above it,
  // never one a hint or an entry may still hold for another content.
  std::uint32_t issued_[kBuckets] = {};
  void changed(int index) {
    if (++issued_[index] == 0) issued_[index] = 1;
    generations_[index] = issued_[index];
  }
  // After the first entry of bucket `index` was unlinked: back to the
  // generation before it was linked when nothing changed since.
  void unlinkedFirst(int index, const Symbol& entry) {
    if (entry.linkedAs == generations_[index]) {
      generations_[index] = entry.linkedFrom;
    } else {
      changed(index);
    }
  }
  // Links an entry at the front of bucket `index`, its name's. An entry
  // still under the name it was last linked with, onto the content the
  // bucket has again, returns the bucket to the generation of that link.
  void linkFirst(Symbol* entry, int index) {
    if (entry->linkedAs == 0 || entry->linkedFrom != generations_[index]) {
      link(entry, index, true);
      return;
    }
    bool variable = entry->name[0] == '#' || entry->name[0] == '$';
    if (variable && entry->level > level::kGlobal) {
      if (!locals_.empty() && locals_.back().level > entry->level) localsUnordered_ = true;
      locals_.push_back({entry->level, static_cast<std::uint16_t>(index)});
    }
    entry->next = buckets_[index];
    buckets_[index] = entry;
    generations_[index] = entry->linkedAs;
  }
  // What `syalloc` does, in line.
  Symbol* allocate(const char* name, int level, std::size_t& length);
  // What `sypush` does, in line.
  Symbol* push(const char* name, int level, SymbolHint* hint);
  // Links an entry at the head or behind the higher levels of bucket
  // `index`, its name's.
  void link(Symbol* entry, int index, bool atFront) {
    entry->linkedFrom = generations_[index];
    changed(index);
    entry->linkedAs = 0;
    bool variable = entry->name[0] == '#' || entry->name[0] == '$';
    if (variable && entry->level > level::kGlobal) {
      if (!locals_.empty() && locals_.back().level > entry->level) localsUnordered_ = true;
      locals_.push_back({entry->level, static_cast<std::uint16_t>(index)});
    }
    Symbol*& head = buckets_[index];
    if (atFront || !head || head->level < entry->level) {
      entry->next = head;
      head = entry;
      entry->linkedAs = generations_[index];
      return;
    }
    Symbol* at = head;
    while (at->next && at->next->level > entry->level) at = at->next;
    entry->next = at->next;
    at->next = entry;
  }
  // "Out of memory in syalloc <name>." for an entry the budget refused.
  [[gnu::noinline]] Symbol* noEntry(const char* name);
  // Removes the entries of level >= `level` from the head of a bucket.
  void popBucket(int index, int level);

  // The buckets that variables of a call depth (level 1 and up) went
  // into, in the order they were made: a call's return empties only
  // those instead of looking at every variable bucket. Deeper calls'
  // variables are always made after those of the calls around them.
  struct LocalMark {
    std::int16_t level;
    std::uint16_t bucket;
  };
  std::vector<LocalMark> locals_;
  // Set when a mark came in below a deeper one: returns then look at
  // every variable bucket until the marks are in order again.
  bool localsUnordered_ = false;
  // Released entries, linked through `next`, for the next variable a call
  // creates: procedure calls allocate nothing once warmed up.
  RecordPool<Symbol, &Symbol::next> entries_{kEntryBytes};
};

}  // namespace voq
