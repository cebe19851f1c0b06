#include "vars/string_store.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>

#include "platform/host.h"
#include "shell/reporter.h"
#include "vars/char_class.h"
#include "vars/symbol_table.h"
#include "vars/text_ops.h"
#include "vars/variables.h"

namespace voq {

namespace {

// The characters that escaping puts a backslash in front of: 1 for each.
constexpr auto kSpecial = [] {
  std::array<std::uint8_t, 256> special{};
  for (unsigned char ch : {'\\', '*', '#', '$'}) special[ch] = 1;
  return special;
}();

bool isSpecial(char ch) { return kSpecial[static_cast<unsigned char>(ch)] != 0; }

// The characters an expansion stops at: the three sigils and the end.
constexpr auto kSigilOrEnd = [] {
  std::array<bool, 256> stops{};
  for (unsigned char ch : {'$', '#', '*', '\0'}) stops[ch] = true;
  return stops;
}();

const char* nextSigilOrEnd(const char* at) {
  while (!kSigilOrEnd[static_cast<unsigned char>(*at)]) ++at;
  return at;
}

// Where the next reference begins from `at` on: a sigil followed by a
// letter and not escaped. The end of the text when none follows.
[[gnu::always_inline]] inline std::size_t nextReference(const char* text, std::size_t at) {
  for (;; ++at) {
    // Straight to the next sigil: most of a text is plain.
    at = static_cast<std::size_t>(nextSigilOrEnd(text + at) - text);
    if (text[at] == '\0') return at;
    // Most sigils follow no backslash: only those are counted back.
    if (isLetter(text[at + 1]) && !(at > 0 && text[at - 1] == '\\' && isEscaped(text, at))) return at;
  }
}

constexpr const char* kTooLong = "Expanded string too long... truncated.";

}  // namespace

// ---- saved strings

StringStore::~StringStore() {
  for (char*& head : freeBlocks_) {
    while (head) {
      char* block = head;
      std::memcpy(&head, block, sizeof head);
      delete[] block;
    }
  }
}

// The class of the smallest block of 8 << class bytes that holds `bytes`;
// -1 for a text too long to keep on a list.
int StringStore::blockSizeClass(std::size_t bytes) {
  for (int sizeClass = 0; sizeClass < kBlockSizes; ++sizeClass) {
    if (bytes <= (std::size_t{8} << sizeClass)) return sizeClass;
  }
  return -1;
}

char* StringStore::takeBlock(std::size_t bytes) {
  int sizeClass = blockSizeClass(bytes);
  if (sizeClass < 0) return new (std::nothrow) char[bytes];
  char*& head = freeBlocks_[sizeClass];
  if (!head) return new (std::nothrow) char[std::size_t{8} << sizeClass];
  char* block = head;
  std::memcpy(&head, block, sizeof head);  // the list's link is kept in the block
  return block;
}

void StringStore::giveBackBlock(char* block, std::size_t bytes) {
  int sizeClass = blockSizeClass(bytes);
  if (sizeClass < 0) {
    delete[] block;
    return;
  }
  std::memcpy(block, &freeBlocks_[sizeClass], sizeof(char*));
  freeBlocks_[sizeClass] = block;
}

char* StringStore::strsave(const char* text) { return saveCopy(text != nullptr ? text : ""); }

char* StringStore::saveCopy(std::string_view text) {
  std::size_t bytes = text.size() + 1;
  char* copy = nullptr;
  if (host_.budget().charge(bytes)) {
    copy = takeBlock(bytes);
    if (!copy) host_.budget().release(bytes);
  }
  if (!copy) {
    reporter_.reportOutOfMemory("strsave", text);
    return nullptr;
  }
  std::memmove(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  return copy;
}

void StringStore::strfree(char* saved) {
  if (!saved) return;
  std::size_t bytes = std::strlen(saved) + 1;
  host_.budget().release(bytes);
  giveBackBlock(saved, bytes);
}

char* StringStore::strresave(char* old, const char* text) {
  if (!text) text = "";
  return strresave(old, old ? std::strlen(old) : 0, text);
}

char* StringStore::strresave(char* old, std::size_t oldLength, std::string_view text) {
  if (!old) return saveCopy(text);
  // The old copy's memory stays until the new copy is made, since the text
  // may be part of it; its charge is given back first, as freeing would.
  std::size_t oldBytes = oldLength + 1;
  host_.budget().release(oldBytes);
  // A text that needs a block of the same size goes into the old block.
  std::size_t bytes = text.size() + 1;
  int sizeClass = blockSizeClass(bytes);
  if (sizeClass >= 0 && sizeClass == blockSizeClass(oldBytes) && host_.budget().charge(bytes)) {
    std::memmove(old, text.data(), text.size());
    old[text.size()] = '\0';
    return old;
  }
  char* copy = saveCopy(text);
  giveBackBlock(old, oldBytes);
  return copy;
}

// ---- escaped form

std::size_t StringStore::strescape(char* buffer, std::size_t size, bool* plain) {
  std::size_t length = 0;
  std::size_t specials = 0;
  for (; buffer[length]; ++length) specials += kSpecial[static_cast<unsigned char>(buffer[length])];
  if (plain != nullptr) *plain = specials == 0;
  // Most texts have nothing to escape.
  if (specials == 0 && length <= size) return length;

  std::size_t taken = length;  // characters of the text that stay
  std::size_t escaped = length + specials;
  if (escaped > size) {
    reporter_.reportText("String too long - truncated <%s>", buffer, severity::kWarning);
    // Keep the longest start of the text whose escaped form fits, so no
    // backslash is separated from its character.
    taken = 0;
    escaped = 0;
    while (taken < length) {
      std::size_t need = isSpecial(buffer[taken]) ? 2 : 1;
      if (escaped + need > size) break;
      escaped += need;
      ++taken;
    }
  }
  // From the end towards the front: the escaped text is never shorter.
  buffer[escaped] = '\0';
  std::size_t to = escaped;
  for (std::size_t from = taken; from > 0; --from) {
    char ch = buffer[from - 1];
    buffer[--to] = ch;
    if (isSpecial(ch)) buffer[--to] = '\\';
  }
  return escaped;
}

// ---- buffer operations

bool StringStore::strreplace(char* buffer, std::size_t size, std::size_t position,
                             std::size_t count, std::string_view text) {
  std::size_t length = std::strlen(buffer);
  return splice(buffer, size, length, position, count, text);
}

bool StringStore::splice(char* buffer, std::size_t size, std::size_t& length, std::size_t position,
                         std::size_t count, std::string_view text) {
  if (length > size) {  // a text already beyond its buffer's size is taken as cut there
    length = size;
    buffer[size] = '\0';
  }
  if (position > length) position = length;
  if (count > length - position) count = length - position;
  std::size_t restFrom = position + count;
  std::size_t restLength = length - restFrom;
  bool cut = false;

  if (text.size() < count) {
    std::memcpy(buffer + position, text.data(), text.size());
    std::memmove(buffer + position + text.size(), buffer + restFrom, restLength + 1);
    length = position + text.size() + restLength;
  } else if (text.size() > count && position + text.size() > size) {
    // Not even the inserted text fits: as much of it as fits, nothing after.
    std::size_t fits = position < size ? size - position : 0;
    std::memcpy(buffer + position, text.data(), fits);
    buffer[position + fits] = '\0';
    length = position + fits;
    cut = true;
  } else {
    std::size_t restTo = position + text.size();
    std::size_t kept = restLength;
    if (restTo + kept > size) {
      kept = size - restTo;
      cut = true;
    }
    std::memmove(buffer + restTo, buffer + restFrom, kept);
    buffer[restTo + kept] = '\0';
    std::memcpy(buffer + position, text.data(), text.size());
    length = restTo + kept;
  }

  if (cut) {
    // Cut before the report, whose context may show this very buffer.
    if (size > 0) {
      buffer[size - 1] = '\0';
      length = std::min(length, size - 1);
    }
    reporter_.report(kTooLong, severity::kWarning);
  }
  return cut;
}

void StringStore::strprefix(std::string_view prefix, char* buffer, std::size_t size) {
  std::size_t length = std::strlen(buffer);
  std::size_t front = prefix.size();
  std::size_t kept = length;
  if (front + length > size) {
    reporter_.report("Prefixed string too long... truncated.", severity::kWarning);
    if (front > size) front = size;
    kept = size - front;
  }
  std::memmove(buffer + front, buffer, kept);
  std::memcpy(buffer, prefix.data(), front);
  buffer[front + kept] = '\0';
}

// ---- expansion

bool StringStore::mayReplace(int& budget) {
  // Ctrl-C ends even an expansion that runs long.
  host_.breakPoll();
  // Past the limit: reported where it was passed.
  if (nesting_.replacements > kNestedReplacementLimit) return false;
  if (budget == 0 || ++nesting_.replacements > kNestedReplacementLimit) {
    reporter_.report("Runaway string recursion", severity::kStop);
    return false;
  }
  --budget;
  return true;
}

[[gnu::always_inline]] inline const Symbol* StringStore::lookupReference(const char* name,
                                                                          std::string_view written) {
  // Names differ most in their first and last characters and their length.
  auto mixed = static_cast<unsigned char>(name[0]) + 3u * static_cast<unsigned char>(written.front()) +
               5u * static_cast<unsigned char>(written.back()) + 7u * static_cast<unsigned>(written.size());
  RecentReference& recent = recent_[mixed % kRecentReferences];
  if (!SymbolTable::sameName(recent.name, name)) {
    std::strncpy(recent.name, name, sizeof recent.name);
    recent.hint = SymbolHint{};
  }
  return symbols_.sylookup(recent.name, &recent.hint);
}

bool StringStore::mayExpand(const char* text) { return *nextSigilOrEnd(text) != '\0'; }

bool StringStore::strexpand(char* buffer, std::size_t size) {
  // A text without a sigil gives itself: nothing to measure or replace.
  const char* first = nextSigilOrEnd(buffer);
  if (*first == '\0') return false;
  std::size_t length = static_cast<std::size_t>(first - buffer) + std::strlen(first);
  return strexpand(buffer, size, length);
}

bool StringStore::strexpand(char* buffer, std::size_t size, std::size_t& length) {
  struct InProgress {
    explicit InProgress(Nesting& nesting) : nesting_(nesting) {
      if (nesting_.depth++ == 0) nesting_.replacements = 0;
    }
    ~InProgress() { --nesting_.depth; }
    InProgress(const InProgress&) = delete;
    InProgress& operator=(const InProgress&) = delete;
    Nesting& nesting_;
  } inProgress(nesting_);
  int budget = kReplacementLimit;
  bool replaced = false;
  std::size_t at = 0;
  for (;;) {
    at = nextReference(buffer, at);
    if (buffer[at] == '\0') break;
    char sigil = buffer[at];
    char name[Symbol::kNameSize];
    name[0] = sigil;
    const char* start = buffer + at + 1;
    const char* end = symbols_.namescan(start, name + 1, SymbolTable::kNameLimit, true);
    // A subscript was evaluated, which may have run a function: the text
    // is measured again.
    if (*end == '[' || end[-1] == ']') length = std::strlen(buffer);
    std::size_t after = static_cast<std::size_t>(end - buffer);
    const Symbol* entry = lookupReference(name, std::string_view(start, static_cast<std::size_t>(end - start)));
    // Undefined names stay as written; so do function references while no
    // function can be called.
    if (!entry || (sigil == '*' && !callFunction_)) {
      at = after;
      continue;
    }
    if (!mayReplace(budget)) return false;

    if (sigil == '*') {
      std::size_t consumed = 0;
      std::string_view result;
      bool called = callFunction_(buffer + at, consumed, result);
      length = std::strlen(buffer);
      if (!called) {
        at = after;
        continue;
      }
      replaced = true;
      std::size_t inserted = std::min(result.size(), size - at);
      bool cut = insertCallResult(buffer, size, at, consumed, result);
      length = std::strlen(buffer);
      if (cut) return false;
      // The result is not scanned again, except its last character, which
      // may combine with the text after it.
      at = at + inserted > 0 ? at + inserted - 1 : 0;
      continue;
    }

    std::string_view value;
    char digits[kNumberDigits + 1];
    if (sigil == '$') {
      // At most a variable's size of the value, straight from the entry.
      value = entry->textView().substr(0, Variables::kValueSize);
    } else {
      value = std::string_view(digits, formatNumber(entry->value, digits));
    }
    bool cut = splice(buffer, size, length, at, after - at, value);
    replaced = true;
    if (cut) return false;
    // Scan the inserted value again, from the character before it, so that
    // nested and indirect references resolve.
    if (at > 0) --at;
  }
  return replaced;
}

bool StringStore::strsplit(std::string_view text, SplitText& split) {
  split.parts.clear();
  if (text.size() > kTextSize) return false;
  char copy[kTextSize + 1];
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  split.length = text.size();
  auto add = [&split, &copy](std::size_t from, std::size_t to, bool reference) -> SplitPart& {
    SplitPart& part = split.parts.emplace_back();
    part.from = static_cast<std::uint16_t>(from);
    part.length = static_cast<std::uint16_t>(to - from);
    part.reference = reference;
    part.plain = std::none_of(copy + from, copy + to, isSpecial);
    return part;
  };
  // The references `strexpand` meets, found the way it finds them.
  std::size_t written = 0;
  std::size_t at = 0;
  for (;;) {
    at = nextReference(copy, at);
    if (copy[at] == '\0') break;
    char sigil = copy[at];
    // A sigil in front would take the value's first letter as a name.
    if (sigil == '*' || (at > 0 && kSigilOrEnd[static_cast<unsigned char>(copy[at - 1])])) {
      split.parts.clear();
      return false;
    }
    char name[Symbol::kNameSize];
    name[0] = sigil;
    const char* end = symbols_.namescan(copy + at + 1, name + 1, SymbolTable::kNameLimit, false);
    if (*end == '[') {
      split.parts.clear();
      return false;
    }
    std::size_t after = static_cast<std::size_t>(end - copy);
    if (at > written) add(written, at, false);
    std::memcpy(add(at, after, true).name, name, sizeof name);
    at = written = after;
  }
  if (text.size() > written) add(written, text.size(), false);
  return true;
}

std::unique_ptr<SplitText> StringStore::makeSplit(std::string_view text) {
  auto split = std::make_unique<SplitText>();
  if (!strsplit(text, *split)) split.reset();
  return split;
}

bool StringStore::strexpandSplit(const char* text, SplitText& split, char* buffer, std::size_t size,
                                 std::size_t& length, bool& plain) {
  // Inside another expansion the replacements count towards its limits.
  if (nesting_.depth != 0) return false;
  std::size_t out = 0;
  int replacements = 0;
  bool allPlain = true;
  for (SplitPart& part : split.parts) {
    Symbol* entry = part.reference ? symbols_.sylookup(part.name, &part.hint) : nullptr;
    if (!entry) {  // a stretch as written, or a reference to nothing
      std::memcpy(buffer + out, text + part.from, part.length);
      out += part.length;
      allPlain = allPlain && part.plain;
      continue;
    }
    std::string_view value;
    char digits[kNumberDigits + 1];
    if (part.name[0] == '$') {
      value = entry->textView().substr(0, Variables::kValueSize);
    } else {
      value = std::string_view(digits, formatNumber(entry->value, digits));
    }
    // `strexpand` would cut here, with the rest of the text still as written.
    std::size_t rest = split.length - part.from - part.length;
    if (out + value.size() + rest > size) return false;
    // A value that holds a sigil or a backslash is scanned again there.
    bool knownPlain = part.name[0] == '$' && entry->plainText;
    if (!knownPlain && std::any_of(value.begin(), value.end(), isSpecial)) return false;
    std::memcpy(buffer + out, value.data(), value.size());
    if (!knownPlain && part.name[0] == '$' && value.size() == entry->textLength) entry->plainText = true;
    out += value.size();
    host_.breakPoll();
    ++replacements;
  }
  buffer[out] = '\0';
  length = out;
  plain = allPlain;
  // What an outermost expansion leaves behind.
  nesting_.replacements = replacements;
  return true;
}

// Replaces the text from `at` on by the call's result and the rest of the
// text after the call, each cut to the room left. True when cut.
bool StringStore::insertCallResult(char* buffer, std::size_t size, std::size_t at,
                                   std::size_t consumed, std::string_view result) {
  std::size_t length = std::strlen(buffer);
  std::size_t restFrom = std::min(at + consumed, length);
  std::size_t restLength = length - restFrom;
  std::size_t room = at < size ? size - at : 0;
  std::size_t resultKept = std::min(result.size(), room);
  std::size_t restKept = std::min(restLength, room - resultKept);
  std::memmove(buffer + at + resultKept, buffer + restFrom, restKept);
  std::memcpy(buffer + at, result.data(), resultKept);
  buffer[at + resultKept + restKept] = '\0';
  return resultKept < result.size() || restKept < restLength;
}

bool StringStore::strrender(char* buffer, std::size_t size) {
  strexpand(buffer, size);
  return strunescape(buffer);
}

bool StringStore::strunescape(char* buffer) {
  char* out = buffer;
  for (const char* in = buffer; *in; ++in) {
    if (*in == '\\') {
      if (in[1] == '\0') {
        *out = '\0';
        return true;
      }
      ++in;
    }
    *out++ = *in;
  }
  *out = '\0';
  return false;
}

}  // namespace voq
