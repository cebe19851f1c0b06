#include "loader/line_reader.h"

namespace voq {

namespace {
// Ctrl-Z: the end of a DOS text file, wherever it stands.
constexpr int kEndOfFileMark = 26;
}  // namespace

bool readLine(ByteSource& source, char* buffer, int size) {
  int stored = 0;
  bool readAny = false;
  while (stored < size - 1) {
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
