// Arithmetic and text rules of the quiz that need no window: the number text the
// windows write, the reading of a number back from a label, the 16-bit count and
// integer division. Both the program and the tests link these.
#pragma once

#include <QString>

#include <cstdint>
#include <stdexcept>

namespace forms {

// A failure of the toolkit or of the arithmetic. It ends the running handler; the
// forms layer reports it to the pupil and ends the program.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

class OverflowError : public Error
{
public:
    OverflowError();
};

// A whole number as the windows show it: a blank before a non-negative number,
// a minus before a negative one (" 0", " 3", "-1").
QString numberText(std::int64_t value);

// The leading decimal number of a label's text after any blanks; a text that does
// not begin with a number reads as 0 (so the marks "?" and "???" read as 0).
double readNumber(const QString &text);

// 16-bit signed addition. Past the range it throws OverflowError and the caller's
// variable keeps its value, since the assignment never happens.
std::int16_t addChecked(std::int16_t augend, std::int16_t addend);

// Integer division of a whole number by a whole number, truncated toward zero
// (-3 / 4 gives 0). The dividend is rounded to a whole number first; a quotient
// outside the 32-bit signed range throws OverflowError, a zero divisor Error.
std::int32_t integerDivide(double dividend, std::int32_t divisor);

} // namespace forms
