#include "loader/line_reader.h"

#include <string_view>

namespace voq {

namespace {
// Ctrl-Z: the end of a DOS text file, wherever it stands.
constexpr int kEndOfFileMark = 26;

// A byte that is stored as it is: no line end, NUL or carriage return.
bool isPlain(char byte) { return byte != '\n' && byte != '\0' && byte != '\r'; }
}  // namespace

bool readLine(ByteSource& source, char* buffer, int size) {
  int stored = 0;
  bool readAny = false;
  while (stored < size - 1) {
    // The plain bytes that a source reading in blocks holds, at once.
    std::string_view block = source.buffered();
    std::size_t taken = 0;
    while (taken < block.size() && stored < size - 1 && isPlain(block[taken])) {
      buffer[stored++] = block[taken++];
    }
    if (taken > 0) {
      source.consume(taken);
      readAny = true;
      continue;
    }
    int byte = source.nextByte();
    if (byte == ByteSource::kEnd || byte == kEndOfFileMark) break;
    readAny = true;
    if (byte == '\n' || byte == 0) break;
    if (byte == '\r') continue;
    buffer[stored++] = static_cast<char>(byte);
  }
  if (size > 0) buffer[stored] = '\0';
  return readAny;
}

}  // namespace voq
