// The data area every unit test's host gets unless it tests the budget
// itself: the large build's.
#pragma once

#include <cstddef>

namespace voq {

inline constexpr std::size_t kTestBudget = 560 * 1024;

}  // namespace voq
