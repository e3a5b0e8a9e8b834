// Where the quiz shows its windows, and what it says when there is nowhere to
// show them.
#include "display.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using forms::DisplayChoice;
using System = forms::DisplayChoice::System;

Q_DECLARE_METATYPE(System)

namespace {

// An X11 display number with no server behind it on this machine.
QString displayWithoutServer()
{
    for (int number = 4000; number < 5000; ++number) {
        if (!QFileInfo::exists(u"/tmp/.X11-unix/X%1"_s.arg(number)) &&
            !QFileInfo::exists(u"/tmp/.X%1-lock"_s.arg(number)))
            return u":%1"_s.arg(number);
    }
    return {};
}

} // namespace

class tst_Display : public QObject
{
    Q_OBJECT

private slots:
    void choice_data();
    void choice();
    void withoutDisplayEndsWithMessage_data();
    void withoutDisplayEndsWithMessage();
};

void tst_Display::choice_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("x11");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<System>("system");
    QTest::addColumn<QByteArray>("platformSet");
    QTest::addColumn<QString>("display");

    QTest::newRow("X11 desktop") << QString() << u":0"_s << QString() << System::X11
                                 << QByteArray("xcb") << u":0"_s;
    QTest::newRow("Wayland desktop with XWayland")
        << QString() << u":1"_s << u"wayland-0"_s << System::X11 << QByteArray("xcb") << u":1"_s;
    QTest::newRow("Wayland alone") << QString() << QString() << u"wayland-1"_s << System::Wayland
                                   << QByteArray("wayland") << u"wayland-1"_s;
    QTest::newRow("no display") << QString() << QString() << QString() << System::None
                                << QByteArray() << QString();
    QTest::newRow("user chose wayland") << u"wayland"_s << u":0"_s << u"wayland-2"_s
                                        << System::Wayland << QByteArray() << u"wayland-2"_s;
    QTest::newRow("user chose wayland, default socket")
        << u"wayland-egl"_s << QString() << QString() << System::Wayland << QByteArray()
        << u"wayland-0"_s;
    QTest::newRow("user chose xcb")
        << u"xcb"_s << u":3"_s << u"wayland-0"_s << System::X11 << QByteArray() << u":3"_s;
    QTest::newRow("user chose xcb with options")
        << u"xcb:foo=1"_s << u":3"_s << QString() << System::X11 << QByteArray() << u":3"_s;
    QTest::newRow("user chose xcb, no DISPLAY")
        << u"xcb"_s << QString() << u"wayland-0"_s << System::None << QByteArray() << QString();
    QTest::newRow("user chose offscreen")
        << u"offscreen"_s << QString() << QString() << System::Other << QByteArray() << QString();
    QTest::newRow("user gave a list")
        << u"wayland;xcb"_s << u":0"_s << QString() << System::Other << QByteArray() << QString();
}

void tst_Display::choice()
{
    QFETCH(QString, platform);
    QFETCH(QString, x11);
    QFETCH(QString, wayland);
    QFETCH(System, system);
    QFETCH(QByteArray, platformSet);
    QFETCH(QString, display);

    const DisplayChoice choice = forms::chooseDisplay({platform, x11, wayland, u"/run/user/1"_s});
    QCOMPARE(choice.system, system);
    QCOMPARE(choice.platform, platformSet);
    QCOMPARE(choice.display, display);
}

void tst_Display::withoutDisplayEndsWithMessage_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("named"); // what the message must name

    QTest::newRow("no display variables") << QString() << QString() << u"DISPLAY"_s;
    const QString x11 = displayWithoutServer();
    QTest::newRow("X11 display without a server") << u"DISPLAY"_s << x11 << u"«%1»"_s.arg(x11);
    QTest::newRow("Wayland display without a compositor")
        << u"WAYLAND_DISPLAY"_s << u"wayland-quiz-none"_s << u"«wayland-quiz-none»"_s;
}

void tst_Display::withoutDisplayEndsWithMessage()
{
    QFETCH(QString, variable);
    QFETCH(QString, value);
    QFETCH(QString, named);
    if (variable == u"DISPLAY")
        QVERIFY2(!value.isEmpty(), "every X11 display number tried has a server");

    QTemporaryDir runtimeDir;
    QVERIFY(runtimeDir.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &name : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s})
        environment.remove(name);
    environment.insert(u"XDG_RUNTIME_DIR"_s, runtimeDir.path());
    if (!variable.isEmpty())
        environment.insert(variable, value);

    QProcess quiz;
    quiz.setProcessEnvironment(environment);
    quiz.start(QStringLiteral(QUIZ_PROGRAM), {});
    QVERIFY2(quiz.waitForFinished(10000), "the quiz did not end");

    const QString message = QString::fromUtf8(quiz.readAllStandardError()).trimmed();
    QCOMPARE(quiz.exitStatus(), QProcess::NormalExit); // no abort, no core
    QCOMPARE(quiz.exitCode(), 1);
    QVERIFY2(!message.contains(u'\n'), qPrintable(message));
    QVERIFY2(message.startsWith(u"Нет дисплея для показа окон"_s), qPrintable(message));
    QVERIFY2(message.contains(named), qPrintable(message));
}

QTEST_GUILESS_MAIN(tst_Display)
#include "tst_display.moc"
