#include <gtest/gtest.h>

#include <memory>

#include "platform/clock.h"
#include "statement_prompt.h"

namespace voq {
namespace {

using testing::StatementPrompt;

// *date and *time cut their fields from one layout: a one-digit day is
// padded with a blank, the time fields with zeros, and out-of-range fields
// from a broken clock still give a name.
TEST(ClockBuiltins, DateAndTimeFromTheHostClock) {
  struct Case {
    LocalTime time;
    const char* shown;
  };
  const Case cases[] = {
      {{2026, 3, 5, 4, 7, 8, 9, 50}, "[Thu Mar  5 2026] [07:08:09]\n"},
      {{1999, 12, 31, 5, 23, 59, 59, 99}, "[Fri Dec 31 1999] [23:59:59]\n"},
      {{2000, 13, 1, 9, 0, 0, 0, 0}, "[Sun Jan  1 2000] [00:00:00]\n"},
  };
  for (const Case& c : cases) {
    StatementPrompt p;
    p.host.setClock(std::make_unique<ScriptedClock>(c.time));
    p.run("t [*date] [*time]");
    EXPECT_EQ(p.output(), c.shown);
  }
}

}  // namespace
}  // namespace voq
