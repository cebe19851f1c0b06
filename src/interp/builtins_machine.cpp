// The machine: `*keypress`, `*memfree`, `*peek` and `*envir`.
#include <limits>

#include "interp/builtin_functions.h"
#include "shell/interpreter.h"
#include "vars/char_class.h"
#include "vars/text_ops.h"

namespace voq {

// 255 while a key waits (never with scripted input); the key stays.
std::int32_t builtinKeypress(Interpreter& in, BuiltinCall&) {
  return in.host.keyWaiting() ? 255 : 0;
}

// The largest block the data area could still give.
std::int32_t builtinMemfree(Interpreter& in, BuiltinCall&) {
  std::size_t free = in.host.budget().largestFree();
  constexpr std::size_t kMost = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(free < kMost ? free : kMost);
}

// A byte of the emulated memory at segment:offset (the high and low 16
// bits of the number), or with "ds" the segment of the data area.
std::int32_t builtinPeek(Interpreter& in, BuiltinCall& call) {
  if (call.numeric) {
    auto address = static_cast<std::uint32_t>(call.number);
    return in.host.memory().peek(static_cast<std::uint16_t>(address >> 16),
                                 static_cast<std::uint16_t>(address & 0xFFFF));
  }
  if (prefixmatch(call.text, "ds")) return RealModeMemory::kDataSegment;
  in.reporter.reportBadArgument("Peek", severity::kStop);
  return 0;
}

// The environment variable named in upper case, escaped; empty when unset.
std::int32_t builtinEnvir(Interpreter& in, BuiltinCall& call) {
  for (char* at = call.text; *at != '\0'; ++at) {
    if (*at >= 'a' && *at <= 'z') *at = static_cast<char>(*at - 'a' + 'A');
  }
  const char* value = in.host.environment(call.text);
  strcopy(call.text, value != nullptr ? value : "", kTextSize);
  in.strings.strescape(call.text, kTextSize);
  return 0;
}

}  // namespace voq
