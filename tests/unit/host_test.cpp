#include <gtest/gtest.h>

#include "platform/host.h"

namespace voq {
namespace {

TEST(MemoryBudget, ChargesUntilFull) {
  MemoryBudget budget(100);
  EXPECT_TRUE(budget.charge(60));
  EXPECT_FALSE(budget.charge(41));
  EXPECT_EQ(budget.largestFree(), 40u);
  budget.release(60);
  EXPECT_EQ(budget.largestFree(), 100u);
}

}  // namespace
}  // namespace voq
