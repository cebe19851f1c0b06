#include "io/file_statements.h"

#include <algorithm>
#include <cstring>

#include "io/statement_target.h"
#include "io/user_files.h"
#include "shell/interpreter.h"
#include "vars/char_class.h"
#include "vars/text_ops.h"

namespace voq {

namespace {

// The DOS error codes that the failures of the file statements report:
// a seek that failed is an invalid seek ("Invalid seek"), a write that
// failed a write fault ("DOS error 29").
constexpr int kSeekFailed = 1;
constexpr int kWriteFault = 29;

constexpr const char* kEndOfFile = "End of file.";
constexpr const char* kReadError = "File read error.";

using LineBuffer = char[StringStore::kTextSize + 1];

// Evaluates the file number that begins every file statement but `killf`:
// the stream of the open file it names, or nullptr after the report.
FileStream* openFile(Interpreter& in, int& number) {
  std::int32_t value = 0;
  if (!in.evaluator.numexp(value, 0)) {
    in.reporter.reportBadArgument("file operation (filenum)", severity::kStop);
    return nullptr;
  }
  FileStream* stream = in.userFiles.streamOf(value);
  if (stream == nullptr) {
    in.reporter.report("Invalid or non-open file descriptor", severity::kStop);
    return nullptr;
  }
  number = static_cast<int>(value);
  return stream;
}

// The next line of the file as a variable keeps it: escaped, or one of the
// two texts that tell why there is none. `plain` tells whether it holds
// none of the characters escaping marks.
std::string_view nextLine(Interpreter& in, FileStream& stream, LineBuffer& line, bool& plain) {
  const char* why = kReadError;
  switch (UserFiles::readLine(stream, line)) {
    case UserFiles::LineRead::kLine:
      return {line, in.strings.strescape(line, StringStore::kTextSize, &plain)};
    case UserFiles::LineRead::kEndOfFile:
      why = kEndOfFile;
      break;
    case UserFiles::LineRead::kReadError:
      break;
  }
  strcopy(line, why, StringStore::kTextSize);
  plain = true;
  return line;
}

// Positions at the start of line `count` (1 or less: the start of the
// file), or at the end when the file has fewer lines.
bool seekLine(FileStream& stream, std::int32_t count) {
  if (!stream.seek(0, SeekFrom::kStart)) return false;
  LineBuffer line;
  for (std::int32_t skipped = 1; skipped < count; ++skipped) {
    if (UserFiles::readLine(stream, line) != UserFiles::LineRead::kLine &&
        (stream.atEnd() || stream.failed())) {
      break;
    }
  }
  return true;
}

// The tokens of a kept line that begins with a file number run as steps
// and a comma, read on from one another: the comma's index, with the file
// number in `value`. 0 when the line is anything else; nothing has been
// read or changed then, and the statement reads its tokens as usual.
std::size_t keptFileNumber(Interpreter& in, TokenCache*& cache, std::int32_t& value) {
  std::size_t comma = 0;
  cache = in.evaluator.keptLeadingValue(value, comma);
  // The steps end at a token that follows on from them.
  return cache != nullptr && cache->tokens[comma].code == token::kComma ? comma : 0;
}

// The open stream of file number `value`, or nullptr after the report.
FileStream* streamOf(Interpreter& in, std::int32_t value) {
  FileStream* stream = in.userFiles.streamOf(value);
  if (stream == nullptr) in.reporter.report("Invalid or non-open file descriptor", severity::kStop);
  return stream;
}

// A kept line `#f, $name`: the same line goes to the same variable without
// reading the tokens one by one. False when the line is anything else.
bool readKept(Interpreter& in) {
  TokenCache* cache = nullptr;
  std::int32_t value = 0;
  std::size_t comma = keptFileNumber(in, cache, value);
  if (comma == 0 || comma + 2 >= cache->count) return false;
  CachedToken& target = cache->tokens[comma + 1];
  const CachedToken& last = cache->tokens[comma + 2];
  if (target.code != token::kStrVariable || target.rescan || target.from != cache->tokens[comma].end ||
      last.code != token::kEndOfText || last.from != target.end) {
    return false;
  }
  FileStream* stream = streamOf(in, value);
  if (stream == nullptr) return true;
  LineBuffer line;
  bool plain = false;
  std::string_view text = nextLine(in, *stream, line, plain);
  in.vars.setstr(target.name, text, &target.symbol, plain);
  return true;
}

// Writes an expanded text (`length` characters in a buffer with room for
// one more) rendered, and its line end unless it ends in a lone
// backslash, in one write. `plain`: it holds no escaping marks.
void writeExpanded(Interpreter& in, FileStream& stream, char* text, std::size_t length, bool plain) {
  bool continued = false;
  // A text without escaping marks renders as itself.
  if (!plain) {
    continued = StringStore::strunescape(text);
    length = std::strlen(text);
  }
  if (!continued) text[length++] = '\n';
  if (!stream.write(std::string_view(text, length))) in.reporter.reportSystemError(kWriteFault);
}

// Writes the text (escaped form, to be expanded and rendered) as
// `writeExpanded` does.
void writeText(Interpreter& in, FileStream& stream, const char* rest) {
  // Room for the line end after the longest text.
  char text[StringStore::kTextSize + 2];
  strcopy(text, rest, StringStore::kTextSize);
  in.strings.strexpand(text, StringStore::kTextSize);
  writeExpanded(in, stream, text, std::strlen(text), false);
}

// A kept line `#f, text`: the text after the comma is written without
// reading the tokens one by one. False when the line is anything else.
// The text is split at its references once (see `StringStore::strsplit`);
// each run then appends the values between its stretches when that gives
// what the full expansion would.
bool writeKept(Interpreter& in) {
  TokenCache* cache = nullptr;
  std::int32_t value = 0;
  std::size_t comma = keptFileNumber(in, cache, value);
  if (comma == 0) return false;
  FileStream* stream = streamOf(in, value);
  if (stream == nullptr) return true;
  if (!in.userFiles.isWritable(value)) {
    in.reporter.report("File not open for writing", severity::kStop);
    return true;
  }
  const char* rest = in.scanner.top()->textStart + cache->tokens[comma].end;
  while (isWhite(*rest)) ++rest;
  auto textOf = [rest] { return std::string_view(rest, std::min(std::strlen(rest), StringStore::kTextSize)); };
  if (SplitText* split = in.strings.keptSplit(cache->splitLooked, cache->split, textOf)) {
    char text[StringStore::kTextSize + 2];
    std::size_t length = 0;
    bool plain = false;
    if (in.strings.strexpandSplit(rest, *split, text, StringStore::kTextSize, length, plain)) {
      writeExpanded(in, *stream, text, length, plain);
      return true;
    }
  }
  writeText(in, *stream, rest);
  return true;
}

}  // namespace

void readStatement(Interpreter& in, Opcode, std::uint16_t) {
  if (readKept(in)) return;
  int number = 0;
  FileStream* stream = openFile(in, number);
  if (stream == nullptr) return;
  Scanner& scanner = in.scanner;
  // The target is checked before the line is read, so a statement in
  // error takes no line from the file.
  TargetName name = "";
  // The kept target token's entry, while its bucket is unchanged.
  SymbolHint* hint = nullptr;
  if (scanner.lxaccept(token::kComma)) {
    if (scanner.gettok() != token::kStrVariable) {
      in.reporter.reportBadArgument("read (string var)", severity::kStop);
      return;
    }
    hint = scanner.pendingHint();
    scanner.takename(name, SymbolTable::kNameLimit + 1);
  }
  LineBuffer line;
  bool plain = false;
  std::string_view text = nextLine(in, *stream, line, plain);
  if (name[0] != '\0') in.vars.setstr(name, text, hint, plain);
  scanner.lxend();
}

void writeStatement(Interpreter& in, Opcode, std::uint16_t) {
  if (writeKept(in)) return;
  int number = 0;
  FileStream* stream = openFile(in, number);
  if (stream == nullptr) return;
  if (!in.userFiles.isWritable(number)) {
    in.reporter.report("File not open for writing", severity::kStop);
    return;
  }
  Scanner& scanner = in.scanner;
  LineBuffer rest = "";
  if (scanner.lxaccept(token::kComma)) {
    scanner.lxskip();
    takeRestText(in, rest, StringStore::kTextSize);
  } else if (scanner.gettok() != token::kEndOfText) {
    scanner.lxend();
    return;
  }
  writeText(in, *stream, rest);
}

void seekStatement(Interpreter& in, Opcode, std::uint16_t) {
  int number = 0;
  FileStream* stream = openFile(in, number);
  if (stream == nullptr) return;
  Scanner& scanner = in.scanner;
  std::int32_t count = 0;
  if (!scanner.lxaccept(token::kComma) || !in.evaluator.numexp(count, 0)) {
    in.reporter.reportBadArgument("seek", severity::kStop);
    return;
  }
  bool moved = false;
  if (scanner.gettok() == token::kEndOfText) {
    moved = seekLine(*stream, count);
  } else {
    char word[UserFiles::kNameLimit + 1] = "";
    if (scanner.lxaccept(token::kComma)) {
      scanner.lxskip();
      scanner.resttext(word, UserFiles::kNameLimit);
    }
    if (!prefixmatch(word, "bytes") && !prefixmatch(word, "relbytes")) {
      in.reporter.reportBadArgument("seek", severity::kStop);
      return;
    }
    SeekFrom from = foldLower(word[0]) == 'r' ? SeekFrom::kCurrent
                    : count < 0               ? SeekFrom::kEnd
                                              : SeekFrom::kStart;
    moved = stream->seek(count, from);
  }
  if (!moved) in.reporter.reportSystemError(kSeekFailed);
}

void rewindStatement(Interpreter& in, Opcode, std::uint16_t) {
  int number = 0;
  FileStream* stream = openFile(in, number);
  if (stream == nullptr) return;
  bool moved = stream->seek(0, SeekFrom::kStart);
  in.scanner.lxend();
  if (!moved) in.reporter.reportSystemError(kSeekFailed);
}

void closeStatement(Interpreter& in, Opcode, std::uint16_t) {
  int number = 0;
  if (openFile(in, number) == nullptr) return;
  in.userFiles.close(number);
  in.scanner.lxend();
}

void killfStatement(Interpreter& in, Opcode, std::uint16_t) {
  // The name is taken and rendered whole: a name over the limit is
  // refused, never cut, so that no other file is deleted in its place.
  LineBuffer name;
  in.scanner.resttext(name, StringStore::kTextSize);
  in.strings.strrender(name, StringStore::kTextSize);
  const char* start = name;
  while (isWhite(*start)) ++start;
  if (std::strlen(start) > UserFiles::kNameLimit || !in.host.files().remove(start)) {
    in.reporter.reportText("Unable to killf %s.", start, severity::kStop);
  }
}

}  // namespace voq
