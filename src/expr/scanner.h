// The expression scanner. Statement texts are scanned afresh every time
// they run, one token at a time with one token of look-ahead. The scanner
// state lives in a stack of contexts: every operation works on the top
// one, and a procedure run pushes its own, so an expression that calls a
// function carries on exactly where it stopped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/limits.h"
#include "base/record_pool.h"
#include "expr/token_cache.h"
#include "expr/tokens.h"
#include "shell/build_config.h"

namespace voq {

class MemoryBudget;
class Reporter;
class StringStore;
class SymbolTable;
class CodeArray;
struct TokenBuilder;

struct ScanContext {
  static constexpr std::size_t kNameSize = voq::kNameSize;
  static constexpr std::size_t kStringSize = kTextSize;  // characters of a quoted string

  // The pending token and what it carries; all cleared when it is consumed.
  token::Code pending = token::kNone;
  std::int32_t value = 0;
  char name[kNameSize] = {};
  const char* textStart = "";
  const char* position = "";
  char string[kStringSize + 1] = {};
  ScanContext* next = nullptr;

  // The copy that a context pushed by `lxpushcopy` scans and owns. Its
  // storage is kept when the context goes back to the free list.
  std::string copy;
  bool ownsCopy = false;

  // The tokens kept for the code line being scanned (nullptr: none yet),
  // the next one expected, and the kept token now pending, whose symbol
  // hint variable access may use (nullptr when the pending token was
  // scanned from the text).
  TokenCache* cache = nullptr;
  std::size_t cursor = 0;
  CachedToken* cached = nullptr;
  // Collects the tokens of a code line on its first run (nullptr: not).
  TokenBuilder* builder = nullptr;

  // Drops the pending token and what it carries.
  void clear() {
    pending = token::kNone;
    value = 0;
    name[0] = '\0';
    string[0] = '\0';
    cached = nullptr;
  }
};

// Where a code line's tokens are kept once the line has been scanned to
// its end: the code array's line `index`, while the array is as it was at
// `edits` (see CodeArray::edits).
struct TokenHome {
  int index = -1;
  std::uint32_t edits = 0;
};

// The tokens of one code line as its first run scans them.
struct TokenBuilder {
  static constexpr std::size_t kMostKept = 64;  // tokens of a line that can be kept
  ScanContext* owner = nullptr;                 // nullptr: free
  TokenHome home;
  std::size_t built = 0;
  bool overflowed = false;
  std::uint64_t started = 0;  // when its line began: the oldest gives way
  CachedToken tokens[kMostKept];
};

class Scanner {
 public:
  // A context as DOS held it: token, value, name, two far pointers, the
  // string and the link (a near pointer in the small build).
  static constexpr std::size_t kContextBytes =
      1 + 4 + kNameSize + 4 + 4 + (kTextSize + 1) + (build::kSmall ? 2 : 4);

  Scanner(MemoryBudget& budget, Reporter& reporter, StringStore& strings, SymbolTable& symbols,
          CodeArray& code);
  ~Scanner();
  Scanner(const Scanner&) = delete;
  Scanner& operator=(const Scanner&) = delete;

  // Set while `*isnumexp` scans: quoted strings end without their messages.
  bool quietQuotes = false;

  // ---- the context stack
  // Pushes a context started on `text` (nullptr: to be started by
  // `lxbegin`). False, after "Out of memory in lxpush <text>.", when the
  // memory budget is spent; then nothing was pushed.
  bool lxpush(const char* text = nullptr);
  // Pushes a context over a copy of `text` that the context owns.
  bool lxpushcopy(const char* text);
  // Unlinks and frees the top context, with the copy it owns.
  void lxpop();
  void lxpopfree() { lxpop(); }
  // Pops every context and pushes one without a text.
  void lxclear();
  // Restarts the top context on `text`. Every code line starts here: only
  // a missing context or a line still collecting its tokens leaves the
  // inline path.
  void lxbegin(const char* text) {
    ScanContext* context = top_;
    if (context == nullptr || context->builder != nullptr) [[unlikely]] {
      restartSlowly(text);
      return;
    }
    restart(*context, text);
  }
  // Restarts the top context on the text of a code line: its kept tokens
  // are read from `cache`, or, without any, kept at `home` once the line
  // has been scanned to its end.
  void lxbegin(const char* text, TokenCache* cache, TokenHome home) {
    ScanContext* context = top_;
    if (context == nullptr || context->builder != nullptr || (cache == nullptr && home.index >= 0))
        [[unlikely]] {
      restartSlowly(text, cache, home);
      return;
    }
    restart(*context, text);
    context->cache = cache;
  }

  // ---- scanning, on the top context
  // The pending token, scanning the next one when none is pending.
  token::Code gettok() {
    ScanContext* context = top_;
    if (context == nullptr) return token::kEndOfText;
    if (context->pending == token::kNone) context->pending = next(*context);
    return context->pending;
  }
  // The symbol hint of the pending token when it was kept (nullptr
  // otherwise): a variable's entry while the symbol table is unchanged.
  SymbolHint* pendingHint() const {
    return top_ != nullptr && top_->cached != nullptr ? &top_->cached->symbol : nullptr;
  }
  // Consumes the pending token.
  void eattok() {
    if (top_ == nullptr) {
      eatMissing();
      return;
    }
    top_->clear();
  }
  // Consumes the next token when it is `code`.
  bool lxaccept(token::Code code) {
    if (gettok() != code) return false;
    eattok();
    return true;
  }
  // The tokens kept for the line being scanned while none of it has been
  // read (nothing pending, still at the start of its text); nullptr
  // otherwise.
  TokenCache* keptUnread() const {
    const ScanContext* context = top_;
    if (context == nullptr || context->pending != token::kNone || context->position != context->textStart) {
      return nullptr;
    }
    return context->cache;
  }
  // The kept tokens that the next token will be read from, with its index
  // there in `index`; nullptr when it will be scanned or looked for.
  TokenCache* keptAhead(std::size_t& index) const {
    const ScanContext* context = top_;
    if (context == nullptr || context->cache == nullptr) return nullptr;
    TokenCache* cache = context->cache;
    if (context->pending != token::kNone) {
      if (context->cached == nullptr) return nullptr;
      index = static_cast<std::size_t>(context->cached - cache->tokens.get());
      return cache;
    }
    index = context->cursor;
    if (index >= cache->count) return nullptr;
    const CachedToken& kept = cache->tokens[index];
    if (kept.rescan || context->position != context->textStart + kept.from) return nullptr;
    return cache;
  }
  // Goes on as if the kept tokens before `index` (at least one) had just
  // been read and consumed: the next one is made pending.
  void resumeAt(std::size_t index) {
    skipTo(index);
    gettok();
  }
  // The same, leaving the next one to be read when it is asked for.
  void skipTo(std::size_t index) {
    ScanContext& context = *top_;
    context.clear();
    context.cursor = index;
    context.position = context.textStart + context.cache->tokens[index - 1].end;
  }
  // Goes back or on to kept token `index` of the line being read (one
  // that follows on from the token before it), as if every token before
  // it had just been read and consumed.
  void seekKept(std::size_t index) {
    ScanContext& context = *top_;
    context.clear();
    context.cursor = index;
    context.position = context.textStart + context.cache->tokens[index].from;
  }
  // Whether `context` is on top, reading `cache`, with nothing pending
  // and kept token `index` the next to read.
  bool atKept(const ScanContext* context, const TokenCache* cache, std::size_t index) const {
    return top_ == context && context->cache == cache && context->pending == token::kNone &&
           context->cursor == index && context->position == context->textStart + cache->tokens[index].from;
  }
  // "Extra text in line" unless the next token is the end of the text.
  void lxend() {
    // A kept end of text next in line is read in line, as `next` reads it.
    ScanContext* context = top_;
    if (context != nullptr && context->pending == token::kNone && context->cache != nullptr) {
      TokenCache* cache = context->cache;
      std::size_t index = context->cursor;
      if (index < cache->count) {
        CachedToken& kept = cache->tokens[index];
        if (kept.code == token::kEndOfText && !kept.rescan && !kept.named && !kept.function &&
            context->position == context->textStart + kept.from) {
          context->cursor = index + 1;
          context->value = kept.value;
          context->position = context->textStart + kept.end;
          context->cached = &kept;
          context->pending = token::kEndOfText;
          return;
        }
      }
    }
    if (gettok() != token::kEndOfText) [[unlikely]] reportExtraText();
  }
  // For a statement that never reads its line to the end: the tokens read
  // so far are kept as a whole line's are, and later runs read them.
  void lxsettle() {
    ScanContext* context = top_;
    if (context != nullptr && context->builder != nullptr) [[unlikely]] settle(*context);
  }
  // Moves over blanks and returns the next character, unconsumed.
  char lxskip();
  // Copies the pending token's name (at most `size` characters and a NUL)
  // and consumes the token.
  void takename(char* buffer, std::size_t size);
  // Copies the unscanned rest of the text (at most `size` characters and a
  // NUL); nothing moves.
  void resttext(char* buffer, std::size_t size) const;
  // Characters between the start of the text and the position.
  std::size_t lxoffset() const;

  // The top context (nullptr when the stack is empty).
  ScanContext* top() const { return top_; }
  // Contexts on the stack.
  int depth() const;
  // Whether a context on the stack reads `cache`.
  bool reads(const TokenCache* cache) const {
    for (const ScanContext* context = top_; context != nullptr; context = context->next) {
      if (context->cache == cache) return true;
    }
    return false;
  }

 private:
  // Drops the pending token and the kept tokens, and starts on `text`.
  static void restart(ScanContext& context, const char* text) {
    context.clear();
    context.cache = nullptr;
    context.cursor = 0;
    context.textStart = text;
    context.position = text;
  }
  void restartSlowly(const char* text);
  void restartSlowly(const char* text, TokenCache* cache, TokenHome home);
  token::Code next(ScanContext& context);
  // Scanning or finding a token away from the kept sequence, and
  // collecting a line's tokens.
  [[gnu::noinline]] token::Code nextSlowly(ScanContext& context);
  token::Code fromCache(ScanContext& context, CachedToken& kept);
  void record(ScanContext& context, const char* from, const char* at, token::Code code);
  void eatMissing();
  void stopBuilding(ScanContext& context);
  void settle(ScanContext& context);
  void reportExtraText();
  token::Code scan(ScanContext& context);
  const char* scanVariable(ScanContext& context, const char* at, token::Code& code);
  const char* scanFunctionName(ScanContext& context, const char* at, token::Code& code);
  const char* scanNumber(ScanContext& context, const char* at, token::Code& code);
  const char* scanQuoted(ScanContext& context, const char* at);
  const char* scanWord(ScanContext& context, const char* at, token::Code& code);
  void checkNameLength(const ScanContext& context, const char* after);
  void internalError(int number, int severity);

  MemoryBudget& budget_;
  Reporter& reporter_;
  StringStore& strings_;
  SymbolTable& symbols_;
  CodeArray& code_;
  ScanContext* top_ = nullptr;
  RecordPool<ScanContext, &ScanContext::next> contexts_{kContextBytes};  // popped ones kept for reuse

  // Lines collect their tokens here on their first run, a few at a time:
  // a line running while its caller's line collects (a function calling
  // itself, say) gets one of its own. Reaching the end of text hands the
  // tokens to the code array.
  static constexpr int kBuilders = 8;
  TokenBuilder builders_[kBuilders];
  std::uint64_t builds_ = 0;
  // Set while scanning a token that must be scanned anew at each use.
  bool impure_ = false;
};

}  // namespace voq
