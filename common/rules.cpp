/*
 * Number formatting, lenient number parsing and checked integer arithmetic. The functions share no
 * state; the arithmetic works in a wider type, tests the range and only then narrows, throwing
 * instead of returning a wrapped result.
 */
#include "rules.h"

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace forms {

// Stored as UTF-8, which message() decodes again.
Error::Error(const QString &message) : std::runtime_error(message.toStdString()) {}

OverflowError::OverflowError() : Error(u"Переполнение"_s) {}

QString numberText(std::int64_t value)
{
    // Negating after the unsigned conversion also covers the lowest 64-bit value, whose magnitude
    // does not fit in int64_t.
    const QString digits = QString::number(value < 0 ? -static_cast<std::uint64_t>(value)
                                                     : static_cast<std::uint64_t>(value));
    return (value < 0 ? u"-"_s : u" "_s) + digits;
}

double readNumber(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;

    const qsizetype start = i;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    const qsizetype digitsStart = i;
    while (i < n && text[i] >= u'0' && text[i] <= u'9')
        ++i;
    bool anyDigit = i > digitsStart;
    if (i < n && text[i] == u'.') {
        const qsizetype fractionStart = ++i;
        while (i < n && text[i] >= u'0' && text[i] <= u'9')
            ++i;
        // Digits on either side of the point suffice: ".5" reads as 0.5, while "-." gives 0.
        anyDigit = anyDigit || i > fractionStart;
    }
    if (!anyDigit)
        return 0.0;

    bool ok = false;
    const double value = text.mid(start, i - start).toDouble(&ok);
    return ok ? value : 0.0;
}

std::int16_t addChecked(std::int16_t augend, std::int16_t addend)
{
    const int sum = int(augend) + int(addend);
    if (sum > std::numeric_limits<std::int16_t>::max() ||
        sum < std::numeric_limits<std::int16_t>::min())
        throw OverflowError();
    return static_cast<std::int16_t>(sum);
}

std::int32_t integerDivide(double dividend, std::int32_t divisor)
{
    if (divisor == 0)
        throw Error(u"Деление на ноль"_s);
    // Halves go to the even neighbour in the default rounding mode: 2.5 gives 2, 3.5 gives 4.
    const double whole = std::nearbyint(dividend);
    // The limit lies below 2^53, where a double still holds whole numbers exactly, and it keeps
    // the cast to int64_t defined.
    if (!std::isfinite(whole) || std::fabs(whole) > 9.0e15)
        throw OverflowError();
    const std::int64_t quotient = static_cast<std::int64_t>(whole) / divisor;
    if (quotient > std::numeric_limits<std::int32_t>::max() ||
        quotient < std::numeric_limits<std::int32_t>::min())
        throw OverflowError();
    return static_cast<std::int32_t>(quotient);
}

} // namespace forms
