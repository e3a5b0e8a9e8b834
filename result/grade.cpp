/*
 * Turns the total of wrong tries into a grade with one division.
 */
#include "grade.h"

#include "rules.h"

namespace quiz {

std::int32_t gradeFor(double totalWrong)
{
    return forms::integerDivide(20.0 - totalWrong, 4);
}

} // namespace quiz
