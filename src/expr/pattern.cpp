#include "expr/pattern.h"

#include <cstdint>
#include <cstring>

#include "base/limits.h"
#include "vars/char_class.h"

namespace voq {

namespace {

// Item codes of the compiled program.
constexpr std::uint8_t kEndOfProgram = 0;
constexpr std::uint8_t kStart = '^';
constexpr std::uint8_t kEnd = '$';
constexpr std::uint8_t kAny = '.';
constexpr std::uint8_t kLiteral = '=';
constexpr std::uint8_t kClass = '[';
constexpr std::uint8_t kNotClass = '!';
constexpr std::uint8_t kRepeat = '*';
// Class members.
constexpr std::uint8_t kMember = '=';
constexpr std::uint8_t kRange = '-';

// A repetition marker: the code, the length of the repeated item, the
// marker's ordinal (for remembering failed attempts) and a spare byte.
constexpr std::size_t kRepeatBytes = 4;
// The shortest repeated item is one byte, so no program holds more markers.
constexpr std::size_t kMaxRepeats = kPatternProgramBytes / (kRepeatBytes + 1);
// Subject positions whose failed attempts are remembered: a rendered
// subject has at most 256 characters, so 257 positions.
constexpr std::size_t kRememberedPositions = kTextSize + 1;

using Program = std::uint8_t[kPatternProgramBytes];

std::uint8_t fold(std::uint8_t ch, bool foldCase) {
  return foldCase ? static_cast<std::uint8_t>(foldLower(static_cast<char>(ch))) : ch;
}

std::size_t itemLength(const std::uint8_t* item) {
  switch (item[0]) {
    case kLiteral: return 2;
    case kClass:
    case kNotClass: return item[1];
    case kRepeat: return kRepeatBytes;
    default: return 1;
  }
}

class Compiler {
 public:
  Compiler(std::string_view pattern, bool foldCase, Program& program)
      : pattern_(pattern), foldCase_(foldCase), program_(program) {}

  // False for a bad pattern.
  bool compile() {
    if (!pattern_.empty() && pattern_[0] == '^') {
      if (!emitSimple(kStart)) return false;
      ++at_;
    }
    while (at_ < pattern_.size()) {
      char ch = pattern_[at_];
      bool ok;
      if (ch == '.') {
        ++at_;
        ok = emitSimple(kAny);
      } else if (ch == '$' && at_ + 1 == pattern_.size()) {
        ++at_;
        ok = emitSimple(kEnd);
      } else if (ch == '[') {
        ++at_;
        ok = emitClass();
      } else if (ch == '*' && at_ > 0) {
        ++at_;
        ok = emitRepeat();
      } else {
        ok = emitLiteral(literal());
      }
      if (!ok) return false;
    }
    // The terminating zero must fit as well.
    if (size_ >= kPatternProgramBytes) return false;
    program_[size_] = kEndOfProgram;
    return true;
  }

  std::size_t repeats() const { return repeats_; }

 private:
  // One character of the pattern with its backslash escape resolved.
  std::uint8_t literal() {
    std::uint8_t ch = static_cast<std::uint8_t>(pattern_[at_++]);
    if (ch != '\\' || at_ == pattern_.size()) return ch;  // a final backslash is itself
    ch = static_cast<std::uint8_t>(pattern_[at_++]);
    switch (ch) {
      case 'n': return '\n';
      case 't': return '\t';
      case 'b': return '\\';
      default: return ch;
    }
  }

  bool room(std::size_t bytes) const { return size_ + bytes < kPatternProgramBytes; }

  bool emitSimple(std::uint8_t code) {
    if (!room(1)) return false;
    previous_ = size_;
    program_[size_++] = code;
    return true;
  }

  bool emitLiteral(std::uint8_t ch) {
    if (!room(2)) return false;
    previous_ = size_;
    program_[size_++] = kLiteral;
    program_[size_++] = fold(ch, foldCase_);
    return true;
  }

  // After the opening '['; reads to the closing ']'.
  bool emitClass() {
    std::size_t start = size_;
    if (!room(2)) return false;
    bool negated = at_ < pattern_.size() && pattern_[at_] == '^';
    if (negated) ++at_;
    size_ += 2;
    bool first = true;
    for (;;) {
      if (at_ >= pattern_.size()) return false;  // no closing ']'
      if (pattern_[at_] == ']' && !first) break;
      first = false;
      std::uint8_t low = fold(literal(), foldCase_);
      bool range = at_ + 1 < pattern_.size() && pattern_[at_] == '-' && pattern_[at_ + 1] != ']';
      if (range) {
        ++at_;
        std::uint8_t high = fold(literal(), foldCase_);
        if (!room(3)) return false;
        program_[size_++] = kRange;
        program_[size_++] = low;
        program_[size_++] = high;
      } else {
        if (!room(2)) return false;
        program_[size_++] = kMember;
        program_[size_++] = low;
      }
    }
    ++at_;  // the ']'
    // The length byte counts the whole item.
    if (size_ - start > 0xFF) return false;
    program_[start] = negated ? kNotClass : kClass;
    program_[start + 1] = static_cast<std::uint8_t>(size_ - start);
    previous_ = start;
    return true;
  }

  // Puts a repetition marker in front of the previous item.
  bool emitRepeat() {
    if (previous_ == kNone) return false;
    std::uint8_t code = program_[previous_];
    if (code == kStart || code == kEnd || code == kRepeat) return false;
    if (!room(kRepeatBytes) || repeats_ >= kMaxRepeats) return false;
    std::size_t length = size_ - previous_;
    std::memmove(program_ + previous_ + kRepeatBytes, program_ + previous_, length);
    program_[previous_] = kRepeat;
    program_[previous_ + 1] = static_cast<std::uint8_t>(length);
    program_[previous_ + 2] = static_cast<std::uint8_t>(repeats_++);
    program_[previous_ + 3] = 0;
    size_ += kRepeatBytes;
    return true;
  }

  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  std::string_view pattern_;
  bool foldCase_;
  Program& program_;
  std::size_t at_ = 0;
  std::size_t size_ = 0;
  std::size_t previous_ = kNone;
  std::size_t repeats_ = 0;
};

class Searcher {
 public:
  Searcher(const Program& program, std::size_t repeats, std::string_view subject, bool foldCase)
      : program_(program), subject_(subject), foldCase_(foldCase) {
    // Only the rows of the markers this program has are used.
    std::size_t bits = repeats * kRememberedPositions;
    std::memset(failed_, 0, (bits + 63) / 64 * sizeof failed_[0]);
  }

  bool search(PatternSpan& span) {
    std::size_t last = program_[0] == kStart ? 0 : subject_.size();
    for (std::size_t start = 0; start <= last; ++start) {
      std::size_t end;
      if (matchAt(0, start, end)) {
        span.start = start;
        span.end = end;
        return true;
      }
    }
    return false;
  }

 private:
  // Whether the one-character item at `item` accepts the character at `at`
  // (which exists).
  bool accepts(std::size_t item, std::size_t at) const {
    std::uint8_t ch = fold(static_cast<std::uint8_t>(subject_[at]), foldCase_);
    const std::uint8_t* code = program_ + item;
    switch (code[0]) {
      case kAny: return true;
      case kLiteral: return code[1] == ch;
      case kClass: return inClass(code, ch);
      case kNotClass: return !inClass(code, ch);
      default: return false;
    }
  }

  static bool inClass(const std::uint8_t* code, std::uint8_t ch) {
    std::size_t length = code[1];
    for (std::size_t i = 2; i < length;) {
      if (code[i] == kRange) {
        if (code[i + 1] <= ch && ch <= code[i + 2]) return true;
        i += 3;
      } else {
        if (code[i + 1] == ch) return true;
        i += 2;
      }
    }
    return false;
  }

  // Matches the program from `pc` at subject position `at`; on success
  // `end` is where the match ends.
  bool matchAt(std::size_t pc, std::size_t at, std::size_t& end) {
    for (;;) {
      std::uint8_t code = program_[pc];
      if (code == kEndOfProgram) {
        end = at;
        return true;
      }
      if (code == kRepeat) return matchRepeat(pc, at, end);
      if (code == kStart) {
        if (at != 0) return false;
      } else if (code == kEnd) {
        if (at != subject_.size()) return false;
      } else if (at >= subject_.size() || !accepts(pc, at)) {
        return false;
      } else {
        ++at;
      }
      pc += itemLength(program_ + pc);
    }
  }

  // As many repetitions as possible, then shorter ones. A marker that
  // failed from a position fails from there every time, so such attempts
  // are remembered: patterns with many repetitions stay fast.
  bool matchRepeat(std::size_t pc, std::size_t at, std::size_t& end) {
    std::size_t ordinal = program_[pc + 2];
    std::size_t key = ordinal * kRememberedPositions + at;
    bool remembered = at < kRememberedPositions;
    if (remembered && (failed_[key / 64] >> (key % 64) & 1) != 0) return false;
    std::size_t item = pc + kRepeatBytes;
    std::size_t rest = item + itemLength(program_ + item);
    std::size_t furthest = at;
    while (furthest < subject_.size() && accepts(item, furthest)) ++furthest;
    for (std::size_t to = furthest + 1; to-- > at;) {
      if (matchAt(rest, to, end)) return true;
    }
    if (remembered) failed_[key / 64] |= std::uint64_t{1} << (key % 64);
    return false;
  }

  const Program& program_;
  std::string_view subject_;
  bool foldCase_;
  // One bit per marker and position: that attempt is known to fail.
  std::uint64_t failed_[(kMaxRepeats * kRememberedPositions + 63) / 64];
};

}  // namespace

PatternResult findPattern(std::string_view subject, std::string_view pattern, bool foldCase,
                          PatternSpan& span) {
  if (pattern.empty()) {
    if (!subject.empty()) return PatternResult::kNoMatch;
    span = {};
    return PatternResult::kMatch;
  }
  Program program;
  Compiler compiler(pattern, foldCase, program);
  if (!compiler.compile()) return PatternResult::kBadPattern;
  Searcher searcher(program, compiler.repeats(), subject, foldCase);
  return searcher.search(span) ? PatternResult::kMatch : PatternResult::kNoMatch;
}

}  // namespace voq
