#pragma once

#include <cstdint>

namespace quiz {

// The grade for a total of wrong tries: (20 - total) divided by 4, truncated
// toward zero and not clamped, so 0 gives 5, 17 to 23 give 0, 24 gives -1.
std::int32_t gradeFor(double totalWrong);

} // namespace quiz
