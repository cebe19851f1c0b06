// The physical line reader shared by program files, the "*" prompt and
// every other line the system reads.
#pragma once

#include "platform/host.h"

namespace voq {

// Reads one line of at most size - 1 bytes into `buffer` (always
// NUL-terminated). A line feed or NUL ends the line and is not stored;
// carriage returns are dropped; end of input or Ctrl-Z ends the line. A
// longer line is cut and its rest arrives as the next line. Returns false
// when not a single byte was read for the line: there is no line.
bool readLine(ByteSource& source, char* buffer, int size);

}  // namespace voq
