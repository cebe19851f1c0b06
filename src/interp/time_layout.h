// The time layout of the clock and file functions:
// 'Www Mmm dd hh:mm:ss yyyy', English names, the day padded with a blank.
#pragma once

#include "base/limits.h"
#include "platform/host.h"

namespace voq {

// Writes the layout of `time` into `out` (24 characters and the NUL).
void formatTimeLayout(const LocalTime& time, char* out);

}  // namespace voq
