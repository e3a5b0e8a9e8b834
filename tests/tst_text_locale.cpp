// The character type that window titles are converted in on X11: UTF-8 whatever
// the environment asks for, with the rest of the locale left alone.
#include "saved_environment.h"
#include "text_locale.h"

#include <QTest>

#include <clocale>
#include <iterator>
#include <langinfo.h>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Every variable the C library reads the locale from.
const char *const localeVariables[] = {"LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LC_NUMERIC", "LANG"};

} // namespace

// Tests two steps apart: which UTF-8 locales are proposed for a given character type, as a plain
// function of two strings, and what switching does to the locale of the running process.
class tst_TextLocale : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void utf8CtypeLocales_data();
    void utf8CtypeLocales();
    void utf8Ctype_data();
    void utf8Ctype();

private:
    std::optional<SavedEnvironment> m_saved;
    // The full locale string as it was before the test, kept so that cleanup() can hand it back to
    // setlocale().
    QByteArray m_savedLocale;
};

// Some tests change this process's environment and locale.
void tst_TextLocale::init()
{
    m_saved.emplace(QList<const char *>(std::begin(localeVariables), std::end(localeVariables)));
    // A null locale only asks for the current one. The answer is copied into the QByteArray
    // because a later setlocale() call may overwrite the C library's string.
    m_savedLocale = std::setlocale(LC_ALL, nullptr);
}

void tst_TextLocale::cleanup()
{
    m_saved.reset();
    // Passes the saved name and not "", so the result does not depend on what the environment
    // holds at this point.
    std::setlocale(LC_ALL, m_savedLocale.constData());
}

// The expected lists are in order of preference: the same language and territory in UTF-8 first,
// then C.UTF-8. For C and POSIX only the second is left.
void tst_TextLocale::utf8CtypeLocales_data()
{
    QTest::addColumn<QByteArray>("codeset");
    QTest::addColumn<QByteArray>("ctype");
    QTest::addColumn<QList<QByteArray>>("locales");

    // An empty list means the character type is already UTF-8 and there is nothing to try.
    const QList<QByteArray> unchanged;
    QTest::newRow("C") << QByteArray("ANSI_X3.4-1968") << QByteArray("C")
                       << QList<QByteArray>{"C.UTF-8"};
    QTest::newRow("POSIX") << QByteArray("ANSI_X3.4-1968") << QByteArray("POSIX")
                           << QList<QByteArray>{"C.UTF-8"};
    QTest::newRow("ru_RU.KOI8-R") << QByteArray("KOI8-R") << QByteArray("ru_RU.KOI8-R")
                                  << QList<QByteArray>{"ru_RU.UTF-8", "C.UTF-8"};
    QTest::newRow("ru_RU, no codeset") << QByteArray("ISO-8859-5") << QByteArray("ru_RU")
                                       << QList<QByteArray>{"ru_RU.UTF-8", "C.UTF-8"};
    // The modifier is dropped together with the codeset: both de_DE@euro and, below,
    // sr_RS.ISO-8859-2@latin keep only the part before the dot or the at sign.
    QTest::newRow("de_DE@euro") << QByteArray("ISO-8859-15") << QByteArray("de_DE@euro")
                                << QList<QByteArray>{"de_DE.UTF-8", "C.UTF-8"};
    QTest::newRow("sr_RS.ISO-8859-2@latin")
        << QByteArray("ISO-8859-2") << QByteArray("sr_RS.ISO-8859-2@latin")
        << QList<QByteArray>{"sr_RS.UTF-8", "C.UTF-8"};
    QTest::newRow("ru_RU.UTF-8") << QByteArray("UTF-8") << QByteArray("ru_RU.UTF-8") << unchanged;
    QTest::newRow("C.UTF-8") << QByteArray("UTF-8") << QByteArray("C.UTF-8") << unchanged;
    // The codeset is also recognised when spelled utf8, without the hyphen and in lower case.
    QTest::newRow("en_US.utf8") << QByteArray("utf8") << QByteArray("en_US.utf8") << unchanged;
}

void tst_TextLocale::utf8CtypeLocales()
{
    QFETCH(QByteArray, codeset);
    QFETCH(QByteArray, ctype);
    QFETCH(QList<QByteArray>, locales);

    QCOMPARE(forms::utf8CtypeLocales(codeset, ctype), locales);
}

// Only the locales every Debian system has: C, POSIX and C.UTF-8.
void tst_TextLocale::utf8Ctype_data()
{
    QTest::addColumn<QString>("lcAll");
    QTest::addColumn<QString>("lcCtype");
    QTest::addColumn<QString>("lcMessages");
    QTest::addColumn<QByteArray>("ctypeAfter");

    QTest::newRow("unset") << QString() << QString() << QString() << QByteArray("C.UTF-8");
    // LC_ALL outranks LC_CTYPE, so the process starts in POSIX although LC_CTYPE already names a
    // UTF-8 locale.
    QTest::newRow("LC_ALL=POSIX over LC_CTYPE=C.UTF-8")
        << u"POSIX"_s << u"C.UTF-8"_s << QString() << QByteArray("C.UTF-8");
    // Messages and character type start in different locales here and in the next row, so a switch
    // that touched the messages as well could be noticed.
    QTest::newRow("LC_CTYPE=C, messages in C.UTF-8")
        << QString() << u"C"_s << u"C.UTF-8"_s << QByteArray("C.UTF-8");
    QTest::newRow("LC_CTYPE=C.UTF-8 unchanged")
        << QString() << u"C.UTF-8"_s << u"POSIX"_s << QByteArray("C.UTF-8");
}

void tst_TextLocale::utf8Ctype()
{
    QFETCH(QString, lcAll);
    QFETCH(QString, lcCtype);
    QFETCH(QString, lcMessages);
    QFETCH(QByteArray, ctypeAfter);

    // Clears what the person running the tests has set. LC_NUMERIC and LANG are not set again, so
    // only the row's three values decide the locale.
    for (const char *name : localeVariables)
        qunsetenv(name);
    setVariable("LC_ALL", lcAll);
    setVariable("LC_CTYPE", lcCtype);
    setVariable("LC_MESSAGES", lcMessages);
    // As Qt 6.4's QCoreApplication constructor does.
    QVERIFY(std::setlocale(LC_ALL, ""));
    // Taken after the environment is applied and before the switch, as copies, since the
    // setlocale() calls below may reuse the string.
    const QByteArray messages = std::setlocale(LC_MESSAGES, nullptr);
    const QByteArray numeric = std::setlocale(LC_NUMERIC, nullptr);

    forms::useUtf8Ctype();
    QCOMPARE(QByteArray(std::setlocale(LC_CTYPE, nullptr)), ctypeAfter);
    // Asks the C library for the encoding really in force, so that the check does not rest on the
    // locale's name alone.
    QCOMPARE(QByteArray(nl_langinfo(CODESET)), QByteArray("UTF-8"));
    QCOMPARE(QByteArray(std::setlocale(LC_MESSAGES, nullptr)), messages);
    QCOMPARE(QByteArray(std::setlocale(LC_NUMERIC, nullptr)), numeric);
}

// Runs with a QCoreApplication only, so no display is needed.
QTEST_GUILESS_MAIN(tst_TextLocale)
#include "tst_text_locale.moc"
