/*
 * Gives the host's local date and time from the system clock, elapsed milliseconds from the steady
 * clock, and waits by really sleeping the thread.
 */
#include <chrono>
#include <ctime>
#include <thread>

#include "platform/clock.h"

namespace voq {

LocalTime PosixClock::now() const {
  auto clock = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(clock);
  // Hundredths come from the milliseconds within the second, e.g. 1234567 ms gives 567, then 56.
  auto centis = std::chrono::duration_cast<std::chrono::milliseconds>(
                    clock.time_since_epoch()).count() % 1000 / 10;
  std::tm parts{};
  localtime_r(&seconds, &parts);
  return LocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_wday,
                   parts.tm_hour, parts.tm_min, parts.tm_sec, static_cast<int>(centis)};
}

// The steady clock never goes back when the time of day is changed.
std::int64_t PosixClock::elapsedMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch()).count();
}

void PosixClock::sleep(std::int64_t ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace voq
