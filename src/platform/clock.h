// The clock service: the local date and time, and time passing. The host
// implementation reads the system clock and really waits; the scripted one
// gives a time set by the test and moves on at once when asked to wait.
#pragma once

#include <cstdint>

namespace voq {

struct LocalTime {
  int year, month, day, weekday;  // weekday 0 = Sunday
  int hour, minute, second, hundredths;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalTime now() const = 0;
  // Milliseconds from some fixed start, never going back: for measuring
  // waits, whatever happens to the time of day.
  virtual std::int64_t elapsedMs() const = 0;
  // Waits `ms` milliseconds.
  virtual void sleep(std::int64_t ms) = 0;
};

// The system clock in the local time zone.
class PosixClock : public Clock {
 public:
  LocalTime now() const override;
  std::int64_t elapsedMs() const override;
  void sleep(std::int64_t ms) override;
};

// A clock whose time of day stands still at the time it was given (by
// default Monday 1 January 1990, 00:00:00.00) until it is set again; a
// wait returns at once, its milliseconds added to elapsedMs().
class ScriptedClock : public Clock {
 public:
  static constexpr LocalTime kStart{1990, 1, 1, 1, 0, 0, 0, 0};

  explicit ScriptedClock(LocalTime time = kStart) : time_(time) {}
  LocalTime now() const override { return time_; }
  std::int64_t elapsedMs() const override { return elapsed_; }
  void sleep(std::int64_t ms) override { elapsed_ += ms > 0 ? ms : 0; }
  void set(LocalTime time) { time_ = time; }

 private:
  LocalTime time_;
  std::int64_t elapsed_ = 0;
};

}  // namespace voq
