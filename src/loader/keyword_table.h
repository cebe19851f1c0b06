// The keyword table: every statement keyword with its opcode, grouped by
// first letter, and the names of the internal opcodes. It answers two
// questions: which opcode a lowercase word names, and how an opcode is
// shown in traces, listings and messages.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "loader/opcodes.h"

namespace voq {

struct Keyword {
  std::string_view name;  // lowercase; the internal names begin with '_'
  Opcode opcode;
};

class KeywordTable {
 public:
  // Letters with a group of their own or borrowing the next one: a to x.
  static constexpr int kLetters = 24;

  // `entries` holds the groups for the letters in alphabetical order and,
  // last, the internal names. Within a group, entries of equal length are
  // in ascending byte order: the lookup stops early on that order.
  constexpr KeywordTable(std::span<const Keyword> entries, bool namesAssignment)
      : entries_(entries), namesAssignment_(namesAssignment) {
    internalStart_ = entries.size();
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].name.front() == '_') {
        internalStart_ = i;
        break;
      }
    }
    // A letter without a group of its own starts at the next letter's group.
    for (int letter = 0; letter < kLetters; ++letter) {
      std::size_t i = 0;
      while (i < internalStart_ && entries[i].name.front() < 'a' + letter) ++i;
      letterIndex_[static_cast<std::size_t>(letter)] = i;
    }
  }

  // The opcode of a lowercase word, or `_Unknown` when it is no keyword.
  // The match is exact and case-sensitive; words of letters y and z, and
  // words not beginning with a lowercase letter, are never keywords.
  Opcode lookup(std::string_view word) const;

  // The display name of an opcode: "c (assign)" for the assignment (large
  // build), "(unknown)" for `_Unknown`, else the first entry carrying the
  // opcode, internal names included, else "Unknown".
  const char* opcodeName(int op) const;

  std::span<const Keyword> entries() const { return entries_; }

  // Whether entries of equal length within each group are in ascending
  // byte order, which the early stop of the lookup relies on.
  constexpr bool groupsOrdered() const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      for (std::size_t j = i + 1;
           j < entries_.size() && entries_[j].name.front() == entries_[i].name.front(); ++j) {
        if (entries_[j].name.size() == entries_[i].name.size() &&
            !(entries_[i].name < entries_[j].name)) {
          return false;
        }
      }
    }
    return true;
  }

  // The tables of the two builds.
  static const KeywordTable& large();
  static const KeywordTable& small();

 private:
  std::span<const Keyword> entries_;
  bool namesAssignment_;
  std::size_t internalStart_ = 0;
  std::array<std::size_t, kLetters> letterIndex_{};
};

// The table of the build being compiled.
const KeywordTable& keywordTable();

// Shorthands on the build's table.
inline Opcode keywordLookup(std::string_view word) { return keywordTable().lookup(word); }
inline const char* opcodeName(int op) { return keywordTable().opcodeName(op); }

}  // namespace voq
