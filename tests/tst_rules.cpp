/*
 * Tests the number rules that the quiz windows rest on: writing a number as text, reading one
 * back, dividing to a whole number, and adding within 16 bits. The functions take plain values and
 * are called directly, with no window or fixture. The first two tables belong together, since text
 * written with a leading blank must read back as the same number.
 */
#include "rules.h"

#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

class tst_Rules : public QObject
{
    Q_OBJECT

private slots:
    void numberText_data();
    void numberText();
    void readNumber_data();
    void readNumber();
    void integerDivide_data();
    void integerDivide();
    void integerDivideFailures();
    void addCheckedBelowTop_data();
    void addCheckedBelowTop();
    void addCheckedPastTopThrowsAndKeepsValue();
    void addCheckedPastBottomThrows();
};

void tst_Rules::numberText_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("text");

    // A number that is not negative gets a blank where a minus would stand, so zero is two
    // characters long.
    QTest::newRow("zero") << qint64(0) << u" 0"_s;
    QTest::newRow("three") << qint64(3) << u" 3"_s;
    QTest::newRow("twelve") << qint64(12) << u" 12"_s;
    QTest::newRow("minus one") << qint64(-1) << u"-1"_s;
    QTest::newRow("16-bit top") << qint64(32767) << u" 32767"_s;
    QTest::newRow("lowest grade") << qint64(-81912) << u"-81912"_s;
    // This value has no positive counterpart in 64 bits, so a conversion that negated it first
    // would overflow.
    QTest::newRow("64-bit bottom")
        << std::numeric_limits<qint64>::min() << u"-9223372036854775808"_s;
}

void tst_Rules::numberText()
{
    QFETCH(qint64, value);
    QFETCH(QString, text);
    QCOMPARE(forms::numberText(value), text);
}

void tst_Rules::readNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    QTest::newRow("empty") << QString() << 0.0;
    QTest::newRow("number text zero") << u" 0"_s << 0.0;
    QTest::newRow("number text twelve") << u" 12"_s << 12.0;
    QTest::newRow("no blank") << u"7"_s << 7.0;
    QTest::newRow("several blanks") << u"   45"_s << 45.0;
    QTest::newRow("tab before") << u"\t8"_s << 8.0;
    QTest::newRow("negative") << u"-1"_s << -1.0;
    QTest::newRow("16-bit top") << u" 32767"_s << 32767.0;
    QTest::newRow("mark ?") << u"?"_s << 0.0;
    QTest::newRow("mark ???") << u"???"_s << 0.0;
    QTest::newRow("blanks only") << u"   "_s << 0.0;
    // Reading takes the number at the start and ignores what follows; text that does not begin
    // with one gives 0, as the next row shows.
    QTest::newRow("digits then text") << u" 3 ошибки"_s << 3.0;
    QTest::newRow("text then digits") << u"x3"_s << 0.0;
    QTest::newRow("fraction") << u" 2.5"_s << 2.5;
    QTest::newRow("lone sign") << u"-"_s << 0.0;
    QTest::newRow("lone point") << u"."_s << 0.0;
    // Blanks are skipped before a sign but not after it, so no number is found here.
    QTest::newRow("sign then blank") << u"- 3"_s << 0.0;
}

void tst_Rules::readNumber()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(forms::readNumber(text), value);
}

void tst_Rules::integerDivide_data()
{
    QTest::addColumn<double>("dividend");
    QTest::addColumn<int>("divisor");
    QTest::addColumn<int>("quotient");

    QTest::newRow("20/4") << 20.0 << 4 << 5;
    QTest::newRow("19/4") << 19.0 << 4 << 4;
    QTest::newRow("3/4") << 3.0 << 4 << 0;
    QTest::newRow("0/4") << 0.0 << 4 << 0;
    // Rounding down would give -1 here.
    QTest::newRow("-3/4 truncates toward zero") << -3.0 << 4 << 0;
    QTest::newRow("-4/4") << -4.0 << 4 << -1;
    QTest::newRow("-7/4") << -7.0 << 4 << -1;
    QTest::newRow("-8/4") << -8.0 << 4 << -2;
    // -327650 / 4 is -81912.5, cut to -81912. The quotient does not fit in 16 bits, so the result
    // type has to be wider.
    QTest::newRow("lowest total") << (20.0 - 327670.0) << 4 << -81912;
    QTest::newRow("negative divisor") << 7.0 << -2 << -3;
}

void tst_Rules::integerDivide()
{
    QFETCH(double, dividend);
    QFETCH(int, divisor);
    QFETCH(int, quotient);
    QCOMPARE(forms::integerDivide(dividend, divisor), quotient);
}

void tst_Rules::integerDivideFailures()
{
    // The macro also accepts derived exceptions, so this row holds for any kind of forms::Error.
    // The next one asks for an overflow, as 1.0e12 is too large for a 32-bit int.
    QVERIFY_THROWS_EXCEPTION(forms::Error, forms::integerDivide(5.0, 0));
    QVERIFY_THROWS_EXCEPTION(forms::OverflowError, forms::integerDivide(1.0e12, 1));
}

void tst_Rules::addCheckedBelowTop_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("sum");

    QTest::newRow("from zero") << 0 << 1;
    QTest::newRow("ordinary") << 41 << 42;
    QTest::newRow("reaches top") << 32766 << 32767;
    QTest::newRow("from bottom") << -32768 << -32767;
}

void tst_Rules::addCheckedBelowTop()
{
    QFETCH(int, value);
    QFETCH(int, sum);
    // The sum is cast to int because QCOMPARE wants the same type on both sides.
    QCOMPARE(int(forms::addChecked(std::int16_t(value), 1)), sum);
}

void tst_Rules::addCheckedPastTopThrowsAndKeepsValue()
{
    std::int16_t wrongTries = 32767;
    try {
        // The exception leaves before the assignment takes place, so the variable keeps 32767.
        // Without an exception QFAIL ends the test at once.
        wrongTries = forms::addChecked(wrongTries, 1);
        QFAIL("no overflow error");
    } catch (const forms::OverflowError &error) {
        QVERIFY(error.message().contains(u"Переполнение"_s));
    }
    QCOMPARE(wrongTries, std::int16_t(32767));
}

void tst_Rules::addCheckedPastBottomThrows()
{
    QVERIFY_THROWS_EXCEPTION(forms::OverflowError, forms::addChecked(-32768, -1));
}

// Nothing here needs an event loop or a display, so this main creates no application object.
QTEST_APPLESS_MAIN(tst_Rules)
#include "tst_rules.moc"
