/*
 * Holds a loaded program's code lines in blocks of 256 that are addressed by index >> 8 and index
 * & 0xFF, and charges every code and text block to the memory budget until reset gives it back. An
 * emit takes a slot in nextSlot, copies any text into the pool through storeText, and only then
 * raises the count. Every change to an existing line goes through mutableAt, which bumps the edit
 * counter and retires the line's cached tokens. keepTokens stores tokens only while that counter
 * is unchanged.
 */
#include "loader/code_array.h"

#include <algorithm>

#include <cstring>

#include "expr/scanner.h"
#include "interp/builtins.h"
#include "platform/memory_budget.h"
#include "shell/reporter.h"
#include "vars/char_class.h"
#include "vars/symbol_table.h"
#include "vars/text_ops.h"

namespace voq {

CodeArray::CodeArray(MemoryBudget& budget, Reporter& reporter, SymbolTable& symbols,
                     Scanner& scanner)
    : budget_(budget), reporter_(reporter), symbols_(symbols), scanner_(scanner) { initialise(); }

CodeArray::~CodeArray() { reset(); }

void CodeArray::initialise() { reset(); }

void CodeArray::reset() {
  // Bumping edits_ makes keepTokens refuse any token set collected before the reset.
  ++edits_;
  retired_.clear();
  MemoryBudget& budget = budget_;
  // Each of blocks 0 to lastBlock_ was charged once in nextSlot, so this returns exactly what was
  // charged.
  for (int block = 0; block <= lastBlock_; ++block) {
    blocks_[block].reset();
    budget.release(kCodeBlockBytes);
  }
  for (std::size_t block = 0; block < textBlocks_.size(); ++block) {
    budget.release(kTextBlockBytes);
  }
  textBlocks_.clear();
  lastBlock_ = -1;
  count_ = 0;
  textPosition_ = 0;
  exhausted_ = false;
}

void CodeArray::exhaust(const char* what) {
  // Reported once: every later emit of the same load fails quietly.
  if (!exhausted_) reporter_.reportOutOfMemory("emit ", what);
  exhausted_ = true;
}

CodeLine* CodeArray::nextSlot(Opcode op) {
  if (exhausted_) return nullptr;
  // The last block is full when count_ reaches (lastBlock_ + 1) * 256: with no block yet, 0 == 0
  // allocates block 0; at count 256 with lastBlock_ 0, block 1 follows.
  if (count_ == (lastBlock_ + 1) * kBlockLines) {
    // The 41st block is refused like a block that memory cannot hold.
    if (lastBlock_ + 1 >= kMaxBlocks || !budget_.charge(kCodeBlockBytes)) {
      exhaust("code block");
      return nullptr;
    }
    blocks_[++lastBlock_] = std::make_unique<Block>();
  }
  // Only the emit that completes the line raises the count, so a slot whose text could not be
  // stored stays outside the array.
  CodeLine* slot = &(*blocks_[lastBlock_])[static_cast<std::size_t>(count_) & 0xFF];
  slot->opcode = op;
  slot->line = 0;
  slot->text = emptyText_;
  slot->tokens.reset();
  return slot;
}

bool CodeArray::emitLine(Opcode op, std::uint16_t index) {
  CodeLine* slot = nextSlot(op);
  if (!slot) return false;
  slot->line = index;
  ++count_;
  return true;
}

char* CodeArray::storeText(const char* text) {
  // A new text block starts when none exists or the position has reached 768; for example, a
  // 256-byte text that starts at 767 still ends at offset 1022.
  if (textBlocks_.empty() || textPosition_ >= kTextBlockFill) {
    if (!budget_.charge(kTextBlockBytes)) {
      exhaust("text block");
      return nullptr;
    }
    textBlocks_.push_back(std::make_unique<char[]>(kTextBlockBytes));
    // Texts start after the room of the block's link to the next one.
    textPosition_ = kTextLinkBytes;
  }
  char* copy = textBlocks_.back().get() + textPosition_;
  // The text is cut to kLongestText characters, and the position then moves past its NUL.
  strcopy(copy, text, kLongestText);
  textPosition_ += std::strlen(copy) + 1;
  return copy;
}

bool CodeArray::emitText(Opcode op, const char* text) {
  // The code line first, so that a full array does not take a text block.
  CodeLine* slot = nextSlot(op);
  if (!slot) return false;
  char* copy = storeText(text != nullptr ? text : "");
  if (!copy) return false;
  slot->text = copy;
  ++count_;
  return true;
}

void CodeArray::setLineOperand(int index, std::uint16_t value) {
  if (CodeLine* line = mutableAt(index)) line->line = value;
}

const char* CodeArray::textAt(int index) const {
  const CodeLine& line = at(index);
  if (hasLineOperand(line.opcode)) return "---";
  return line.text != nullptr ? line.text : "";
}

void CodeArray::copyTextAt(int index, char* buffer, std::size_t maximum) const {
  strcopy(buffer, textAt(index), maximum);
}

CodeLine* CodeArray::mutableAt(int index) {
  if (index < 0 || index >= count_) return nullptr;
  // Handing out a line counts as an edit whatever the caller changes, and its tokens leave the
  // line first.
  ++edits_;
  CodeLine* line = &(*blocks_[static_cast<std::size_t>(index) >> 8])[static_cast<std::size_t>(index) & 0xFF];
  if (line->tokens) retire(std::move(line->tokens));
  return line;
}

void CodeArray::retire(std::unique_ptr<TokenCache> tokens) {
  // Freed at once unless a statement still running reads them; those
  // that no statement reads any more go now too, so a line that `xi`
  // rebuilds on every pass holds no more than it did.
  const Scanner& scanner = scanner_;
  // Older retired sets are swept first; the new set is kept only while the scanner reads it, and
  // otherwise it is freed on return.
  std::erase_if(retired_, [&](const std::unique_ptr<TokenCache>& kept) { return !scanner.reads(kept.get()); });
  if (scanner.reads(tokens.get())) retired_.push_back(std::move(tokens));
}

void CodeArray::keepTokens(int index, std::uint32_t edits, const CachedToken* tokens, std::size_t count) {
  // A changed edits_ means the line may hold new text since its tokens were scanned, so they are
  // dropped.
  if (edits != edits_ || index < 0 || index >= count_) return;
  CodeLine& line = (*blocks_[static_cast<std::size_t>(index) >> 8])[static_cast<std::size_t>(index) & 0xFF];
  // An existing set is never replaced, and a rewritten line never gets one.
  if (line.tokens || line.rewritten) return;
  line.tokens = std::make_unique<TokenCache>(count);
  std::copy(tokens, tokens + count, line.tokens->tokens.get());
}

void CodeArray::overwrite(int index, Opcode op, char* text) {
  if (CodeLine* line = mutableAt(index)) {
    line->opcode = op;
    line->line = 0;
    // The pointer itself is stored; the text is not copied into the pool.
    line->text = text != nullptr ? text : emptyText_;
    line->rewritten = true;
  }
}

void CodeArray::registerProcedure(const char* name, int index, int kind) {
  while (isWhite(*name)) ++name;
  SymbolTable& symbols = symbols_;
  // A taken name is reported and not registered again, so the first definition keeps its label and
  // index.
  if (symbols.syexists(name)) {
    reporter_.report("Duplicate proc or function name", severity::kLoadError);
    return;
  }
  symbols.sylabel(name, kind, index);
}

void CodeArray::registerBuiltins() {
  SymbolTable& symbols = symbols_;
  symbols.sypop('*', level::kPrompt);
  for (const BuiltinRow& builtin : builtinRows()) {
    if (build::kSmall && !builtin.inSmallBuild) continue;
    symbols.sylabel(builtin.name, builtin.kind, builtin.identifier);
  }
}

}  // namespace voq
