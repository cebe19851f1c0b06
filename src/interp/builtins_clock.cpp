// The clock: `*date` and `*time`, from the host's local time.
#include <cstdio>
#include <cstring>

#include "interp/builtin_functions.h"
#include "interp/time_layout.h"
#include "shell/interpreter.h"

namespace voq {

// Writes 'Www Mmm dd hh:mm:ss yyyy', with the day padded to two columns; a weekday or month out of
// range shows as Sun or Jan.
void formatTimeLayout(const LocalTime& time, char* out) {
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  int weekday = time.weekday >= 0 && time.weekday < 7 ? time.weekday : 0;
  int month = time.month >= 1 && time.month <= 12 ? time.month - 1 : 0;
  std::snprintf(out, kTextSize + 1, "%s %s %2d %02d:%02d:%02d %d", kDays[weekday], kMonths[month],
                time.day, time.hour, time.minute, time.second, time.year);
}

// 'Www Mmm dd yyyy'.
std::int32_t builtinDate(Interpreter& in, BuiltinCall& call) {
  TextBuffer layout;
  formatTimeLayout(in.host.now(), layout);
  // Offsets 0 to 10 hold 'Www Mmm dd ', and the year starts at offset 20, just after 'hh:mm:ss '.
  std::memcpy(call.text, layout, 11);
  std::snprintf(call.text + 11, sizeof call.text - 11, "%s", layout + 20);
  return 0;
}

// 'hh:mm:ss'.
std::int32_t builtinTime(Interpreter& in, BuiltinCall& call) {
  TextBuffer layout;
  formatTimeLayout(in.host.now(), layout);
  // The time takes offsets 11 to 18 of the layout, so eight characters are copied and then
  // terminated.
  std::memcpy(call.text, layout + 11, 8);
  call.text[8] = '\0';
  return 0;
}

}  // namespace voq
