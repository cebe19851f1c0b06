// The clock service: the local date and time. The host implementation reads
// the system clock; the scripted one gives a time set by the test.
#pragma once

namespace voq {

struct LocalTime {
  int year, month, day, weekday;  // weekday 0 = Sunday
  int hour, minute, second, hundredths;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalTime now() const = 0;
};

// The system clock in the local time zone.
class PosixClock : public Clock {
 public:
  LocalTime now() const override;
};

// A clock that stands still at the time it was given (by default
// Monday 1 January 1990, 00:00:00.00) until it is set again.
class ScriptedClock : public Clock {
 public:
  static constexpr LocalTime kStart{1990, 1, 1, 1, 0, 0, 0, 0};

  explicit ScriptedClock(LocalTime time = kStart) : time_(time) {}
  LocalTime now() const override { return time_; }
  void set(LocalTime time) { time_ = time; }

 private:
  LocalTime time_;
};

}  // namespace voq
