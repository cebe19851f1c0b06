// The code array: a loaded program as a sequence of code lines, each one
// statement reduced to an opcode and one operand, addressed by a 16-bit
// index. Code lines live in blocks of 256 that never move; their argument
// texts live in a text pool of 1024-byte blocks. The array also registers
// the program's procedure names and the built-in function names as labels.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/limits.h"
#include "expr/token_cache.h"
#include "loader/opcodes.h"
#include "shell/build_config.h"

namespace voq {

class MemoryBudget;
class Reporter;
class SymbolTable;
class Scanner;

// One code line. Opcodes 85 to 98 use `line`, every other opcode `text`
// (a NUL-terminated text in the pool, or a text that `xi` saved).
struct CodeLine {
  Opcode opcode = opcode::kR;
  std::uint16_t line = 0;
  char* text = nullptr;
  // The scanner's tokens of the text, once the line has run to its end.
  std::unique_ptr<TokenCache> tokens;
  // Set once a statement built at run time has replaced the line: its text
  // changes from run to run, so its tokens are never kept (each kept set
  // would have to wait for the next load to be freed).
  bool rewritten = false;
};

class CodeArray {
 public:
  static constexpr int kBlockLines = 256;
  static constexpr int kMaxBlocks = 40;
  static constexpr int kMaxLines = kBlockLines * kMaxBlocks;  // 10,240
  static constexpr std::size_t kTextBlockBytes = 1024;
  // A text that starts below this offset always fits in its block: no
  // argument text is longer than 256 bytes with its terminator.
  static constexpr std::size_t kTextBlockFill = 768;
  static constexpr std::size_t kLongestText = kTextSize - 1;
  // As DOS held them: an opcode byte and a far (large) or near (small)
  // text pointer per code line; a text block begins with its link.
  static constexpr std::size_t kCodeLineBytes = build::kSmall ? 3 : 5;
  static constexpr std::size_t kCodeBlockBytes = kCodeLineBytes * kBlockLines;
  static constexpr std::size_t kTextLinkBytes = build::kSmall ? 2 : 4;

  CodeArray(MemoryBudget& budget, Reporter& reporter, SymbolTable& symbols, Scanner& scanner);
  ~CodeArray();
  CodeArray(const CodeArray&) = delete;
  CodeArray& operator=(const CodeArray&) = delete;

  // Start-up: an empty array without any block.
  void initialise();
  // Frees every code block and text block; the count goes back to 0.
  void reset();

  // Append a code line; the new line's index is the count before the
  // call. False when the line could not be stored: the array is full or
  // the memory budget is spent (reported once, as an out-of-memory error).
  bool emitLine(Opcode op, std::uint16_t index);
  bool emitText(Opcode op, const char* text);

  // The number of code lines emitted; also the index of the next one.
  int count() const { return count_; }
  // Set once an emit has failed; the load stops.
  bool exhausted() const { return exhausted_; }

  // The code line at an index: one table lookup and one multiplication.
  // An index at or beyond the count gives an empty `r` line.
  const CodeLine& at(int index) const {
    if (index < 0 || index >= count_) return noLine_;
    return (*blocks_[static_cast<std::size_t>(index) >> 8])[static_cast<std::size_t>(index) & 0xFF];
  }
  Opcode opcodeAt(int index) const { return at(index).opcode; }
  std::uint16_t lineOperandAt(int index) const { return at(index).line; }
  // Patches the line operand of an existing code line.
  void setLineOperand(int index, std::uint16_t value);
  // The argument text, or "---" for a line with a line operand.
  const char* textAt(int index) const;
  // Copies textAt into `buffer`: at most `maximum` characters and a NUL.
  void copyTextAt(int index, char* buffer, std::size_t maximum) const;
  // A code line that may be changed in place (the resolving pass turns an
  // unknown line into a call); nullptr beyond the count.
  CodeLine* mutableAt(int index);
  // Replaces a code line with a statement built at run time.
  void overwrite(int index, Opcode op, char* text);
  // Token sets of changed lines still waiting for the next load.
  std::size_t retiredTokenSets() const { return retired_.size(); }

  // Changes whenever a code line may have changed: a reset, an overwrite
  // or a line handed out for change.
  std::uint32_t edits() const { return edits_; }
  // Keeps the tokens the scanner found in line `index`, unless the array
  // has been edited since the line began to run.
  void keepTokens(int index, std::uint32_t edits, const CachedToken* tokens, std::size_t count);
  // Whether collecting line `index`'s tokens is over: they are kept
  // already, or the array has been edited since.
  bool tokensSettled(int index, std::uint32_t edits) const {
    return edits != edits_ || at(index).tokens != nullptr;
  }

  // Declares a procedure or user function named `name` (white space before
  // it is skipped) whose code starts at `index`; "Duplicate proc or
  // function name" when the name is taken.
  void registerProcedure(const char* name, int index, int kind);
  // Removes every label and defines the built-in function names again.
  void registerBuiltins();

 private:
  using Block = std::array<CodeLine, kBlockLines>;

  CodeLine* nextSlot(Opcode op);
  char* storeText(const char* text);
  void exhaust(const char* what);

  MemoryBudget& budget_;
  Reporter& reporter_;
  SymbolTable& symbols_;
  Scanner& scanner_;
  std::unique_ptr<Block> blocks_[kMaxBlocks];
  int lastBlock_ = -1;
  int count_ = 0;
  std::vector<std::unique_ptr<char[]>> textBlocks_;
  std::size_t textPosition_ = 0;  // in the last text block
  bool exhausted_ = false;
  std::uint32_t edits_ = 0;
  // Tokens of overwritten lines that a statement still running reads.
  std::vector<std::unique_ptr<TokenCache>> retired_;
  void retire(std::unique_ptr<TokenCache> tokens);
  // What an index beyond the code reads: an `r` line with an empty text.
  char emptyText_[1] = {};
  CodeLine noLine_{opcode::kR, 0, emptyText_, nullptr};
};

}  // namespace voq
