// Typed answers to questions (`a`, `ah` and menus): read from standard
// input as one line and kept in escaped form, so that a '$', '#' or '*'
// the user typed is never taken as a reference.
#pragma once

#include <cstddef>

#include "base/limits.h"

namespace voq {

class Host;
class Reporter;
class StringStore;

// A typed line holds 255 characters; its escaped form is cut to this size.
inline constexpr std::size_t kAnswerSize = kTextSize;
using AnswerBuffer = TextBuffer;

// Reads one answer. False when the input has ended and not a single
// character came; the answer is then empty.
bool readAnswer(Host& host, StringStore& strings, AnswerBuffer& answer);

// Stops the statement that would ask again after the input has ended, so a
// script never waits for ever: "End of input" (135). `onOwnLine` starts the
// message on a new line, after a prompt that is still waiting.
void reportEndOfInput(Host& host, Reporter& reporter, bool onOwnLine);

}  // namespace voq
