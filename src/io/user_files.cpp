#include "io/user_files.h"

#include <cstring>

#include "io/path_search.h"
#include "platform/host.h"
#include "shell/reporter.h"
#include "vars/string_store.h"
#include "vars/variables.h"

namespace voq {

namespace {

constexpr int kCtrlZ = 26;
// The bytes that end a span of a line: carriage returns are dropped, a line
// feed ends the line, and a NUL or a Ctrl-Z ends it too.
constexpr std::uint32_t kLineStops = (1u << '\r') | (1u << '\n') | (1u << 0) | (1u << kCtrlZ);

bool isReadOnlyMode(const char* mode) {
  return (mode[0] == 'r' || mode[0] == 'R') && mode[1] == '\0';
}

}  // namespace

UserFiles::~UserFiles() { closeAll(); }

int UserFiles::open(const char* name, const char* mode) {
  int number = 0;
  while (number < kSlots && slots_[number].modeLetter != 0) ++number;
  if (number == kSlots) {
    reporter_.report("Too many user files are open", severity::kStop);
    return -1;
  }
  // A name beyond the limit is refused, never cut: a cut name could open
  // (and for writing, empty) another file.
  std::unique_ptr<FileStream> stream;
  MemoryBudget& budget = host_.budget();
  if (std::strlen(name) <= kNameLimit && budget.charge(kStreamBytes)) {
    char found[kPathLimit + 1] = "";
    bool readOnly = isReadOnlyMode(mode);
    if (readOnly && pathsearch(vars_, strings_, name, 0, nullptr, nullptr, nullptr,
                               PathAccess::kReadable, found) != pathresult::kNotFound) {
      stream = host_.files().open(found, "r");
    } else {
      stream = host_.files().open(name, mode);
    }
    if (stream == nullptr) budget.release(kStreamBytes);
  }
  if (stream == nullptr) {
    reporter_.reportText("Unable to open file %s", name, severity::kStop);
    return -1;
  }
  Slot& slot = slots_[number];
  slot.stream = std::move(stream);
  slot.modeLetter = mode[0];
  slot.writable = !isReadOnlyMode(mode);
  return number;
}

void UserFiles::close(int number) {
  if (streamOf(number) == nullptr) return;
  Slot& slot = slots_[number];
  slot.stream.reset();
  slot.modeLetter = 0;
  slot.writable = false;
  host_.budget().release(kStreamBytes);
}

FileStream* UserFiles::streamOf(int number) const {
  if (number < 0 || number >= kSlots || slots_[number].modeLetter == 0) return nullptr;
  return slots_[number].stream.get();
}

bool UserFiles::isWritable(int number) const {
  return streamOf(number) != nullptr && slots_[number].writable;
}

long UserFiles::positionOf(int number) const {
  FileStream* stream = streamOf(number);
  return stream != nullptr ? stream->tell() : -1;
}

void UserFiles::flushAll() {
  for (int number = 0; number < kSlots; ++number) {
    if (isWritable(number)) slots_[number].stream->flush();
  }
}

void UserFiles::closeAll() {
  for (int number = 0; number < kSlots; ++number) close(number);
}

UserFiles::LineRead UserFiles::readLine(FileStream& stream, char* line) {
  std::size_t length = 0;
  bool ended = false;  // a line end was read
  while (length < kLineLimit) {
    int stop = FileStream::kSpanFull;
    length += stream.readSpan(line + length, kLineLimit - length, kLineStops, stop);
    if (stop == '\r') continue;
    ended = stop == '\n';
    // The limit, the end of the file, a line end, a NUL or a Ctrl-Z.
    break;
  }
  if (length == kLineLimit) {
    // A line of exactly 255 characters ends here, not in an empty piece.
    int byte = stream.readByte();
    if (byte == '\r') byte = stream.readByte();
    if (byte != '\n') stream.unreadByte(byte);
  }
  line[length] = '\0';
  if (length > 0 || ended) return LineRead::kLine;
  return stream.atEnd() && !stream.failed() ? LineRead::kEndOfFile : LineRead::kReadError;
}

}  // namespace voq
