// Where the quiz shows its windows, and what it says when there is nowhere to
// show them.
#include "display.h"
#include "saved_environment.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <iterator>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;
using forms::DisplayCandidate;
using forms::DisplayChoice;
using System = forms::DisplayCandidate::System;

namespace forms {

// Lets Qt Test print a candidate when a QCOMPARE fails. It is found by argument-dependent lookup,
// so it has to stand in the namespace of DisplayCandidate.
char *toString(const DisplayCandidate &candidate)
{
    const QString text = u"%1 «%2» socket «%3» platform «%4»"_s.arg(
        candidate.system == System::X11 ? u"X11"_s : u"Wayland"_s, candidate.display,
        candidate.socket, QString::fromLatin1(candidate.platform));
    // Qt Test frees the text with delete[], which is what memory from qstrdup needs.
    return qstrdup(text.toUtf8().constData());
}

} // namespace forms

namespace {

// Used only as text in the tables of choice and message; the tests that open sockets make a
// temporary directory. Some expected messages spell this path out, so a change here must be made
// there too.
const QString runtime = u"/run/user/1"_s;

// The platform stays empty in the rows where the user has named one in QT_QPA_PLATFORM; in the
// others the candidate carries the Qt platform that goes with it.
DisplayCandidate x11(const QString &display, const QByteArray &platform = {})
{
    return {System::X11, platform, display, {}};
}

DisplayCandidate wayland(const QString &display, const QString &socket,
                         const QByteArray &platform = {})
{
    return {System::Wayland, platform, display, socket};
}

// An X11 display number with no server behind it on this machine.
QString displayWithoutServer()
{
    // The first number with neither a socket nor a lock file is taken, so ":4000" on most
    // machines.
    for (int number = 4000; number < 5000; ++number) {
        if (!QFileInfo::exists(u"/tmp/.X11-unix/X%1"_s.arg(number)) &&
            !QFileInfo::exists(u"/tmp/.X%1-lock"_s.arg(number)))
            return u":%1"_s.arg(number);
    }
    // Empty when every number is in use. The tests check for this, because an empty DISPLAY means
    // an unset one to them and the rows would test something else.
    return {};
}

// A Unix socket listening where a compositor's would be, that never answers a
// request: enough for the display check, and it sees whether a client spoke.
class SilentCompositor
{
public:
    // Does not report failure itself: if the path is too long or a socket call fails, m_listener
    // stays -1 and isListening() is false.
    explicit SilentCompositor(const QString &path);
    ~SilentCompositor();
    // The object owns its descriptors; a copy would close them a second time.
    SilentCompositor(const SilentCompositor &) = delete;
    SilentCompositor &operator=(const SilentCompositor &) = delete;

    bool isListening() const { return m_listener >= 0; }
    // Takes the clients waiting and what they sent; true once one sent anything.
    bool clientSpoke();

private:
    int m_listener = -1;
    // Accepted connections, kept open until the destructor so that a client goes on waiting
    // instead of seeing its connection closed.
    std::vector<int> m_clients;
    // Stays true once set, so clientSpoke() can be asked again after the data has been read.
    bool m_spoke = false;
};

SilentCompositor::SilentCompositor(const QString &path)
{
    const QByteArray socketPath = path.toLocal8Bit();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must leave room for a closing zero byte, hence >= and not >. The zero itself comes
    // from the initialisation of address, since memcpy copies only the path.
    if (socketPath.size() >= qsizetype(sizeof address.sun_path))
        return;
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    // Non-blocking, so that accept4 returns at once when no client waits; close-on-exec, so that a
    // quiz started by the test does not inherit the listener.
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener < 0)
        return;
    // Once listen() has succeeded, a client's connect() succeeds from the backlog before anything
    // accepts it. That is why preparation() can use a compositor on which clientSpoke() is never
    // called.
    if (::bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(listener, 8) != 0) {
        ::close(listener);
        return;
    }
    m_listener = listener;
}

// Closes the descriptors only. The socket file goes with the temporary directory, which the tests
// declare before the compositor so that it is destroyed after it.
SilentCompositor::~SilentCompositor()
{
    for (int client : m_clients)
        ::close(client);
    if (m_listener >= 0)
        ::close(m_listener);
}

// Never blocks, so it can be polled until a client has spoken.
bool SilentCompositor::clientSpoke()
{
    // Takes all waiting clients; with none left accept4 returns -1 and the loop ends.
    for (int client;
         (client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0;)
        m_clients.push_back(client);
    char buffer[256];
    // Only received bytes count: recv gives 0 for a client that connected and closed without
    // sending, and -1 for one that has sent nothing yet. After the first success the short circuit
    // skips further reads.
    for (int client : m_clients)
        m_spoke = m_spoke || ::recv(client, buffer, sizeof buffer, 0) > 0;
    return m_spoke;
}

// The order matters: quizEnvironment() pairs these names by index with its parameters. init()
// saves the same four.
const char *const displayVariables[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY",
                                        "XDG_RUNTIME_DIR"};

// The environment for a quiz run as a child process: this process's own, with the four display
// variables replaced. An empty argument leaves its variable unset, not set to an empty text.
QProcessEnvironment quizEnvironment(const QString &platform, const QString &x11Display,
                                    const QString &waylandDisplay, const QString &runtimeDir)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString values[] = {platform, x11Display, waylandDisplay, runtimeDir};
    for (int i = 0; i < 4; ++i) {
        const QString name = QString::fromLatin1(displayVariables[i]);
        // Removed first, so that a value from the desktop running the tests cannot reach the quiz
        // where a row wants none.
        environment.remove(name);
        if (!values[i].isEmpty())
            environment.insert(name, values[i]);
    }
    return environment;
}

} // namespace

// Tests on three levels: choice and message pass values directly to the functions, preparation
// changes this process's environment around a real socket, and the last two start the quiz itself
// with an environment of its own.
class tst_Display : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void choice_data();
    void choice();
    void message_data();
    void message();
    void preparation_data();
    void preparation();
    void withoutDisplayEndsWithMessage_data();
    void withoutDisplayEndsWithMessage();
    void deadX11GoesOnToWayland();

private:
    // Holds a value only between init() and cleanup(); destroying it is what restores the
    // variables.
    std::optional<SavedEnvironment> m_saved;
};

// Some tests change this process's environment.
void tst_Display::init()
{
    // Qt Test calls init() before each data row, so every row starts from the same environment.
    m_saved.emplace(QList<const char *>(std::begin(displayVariables), std::end(displayVariables)));
}

void tst_Display::cleanup()
{
    // Runs after a failed row as well, so its variables do not leak into the next.
    m_saved.reset();
}

// The first four columns are the inputs, in the order chooseDisplay() takes them. The candidates
// are compared as a list, so their order is tested too.
void tst_Display::choice_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("x11Display");
    QTest::addColumn<QString>("waylandDisplay");
    QTest::addColumn<QString>("runtimeDir");
    QTest::addColumn<bool>("needsDisplay");
    QTest::addColumn<QList<DisplayCandidate>>("candidates");

    const QList<DisplayCandidate> none;
    QTest::newRow("X11 desktop") << QString() << u":0"_s << QString() << runtime << true
                                 << QList{x11(u":0"_s, "xcb")};
    // With both displays set, X11 comes before Wayland.
    QTest::newRow("Wayland desktop with XWayland")
        << QString() << u":1"_s << u"wayland-0"_s << runtime << true
        << QList{x11(u":1"_s, "xcb"),
                 wayland(u"wayland-0"_s, runtime + u"/wayland-0"_s, "wayland")};
    QTest::newRow("Wayland alone")
        << QString() << QString() << u"wayland-1"_s << runtime << true
        << QList{wayland(u"wayland-1"_s, runtime + u"/wayland-1"_s, "wayland")};
    // An absolute WAYLAND_DISPLAY is the socket's path itself, so no runtime directory is needed.
    QTest::newRow("Wayland alone, socket by path")
        << QString() << QString() << u"/tmp/w"_s << QString() << true
        << QList{wayland(u"/tmp/w"_s, u"/tmp/w"_s, "wayland")};
    QTest::newRow("no display") << QString() << QString() << QString() << runtime << true << none;
    // The user's choice rules out X11 although DISPLAY is set.
    QTest::newRow("user chose wayland")
        << u"wayland"_s << u":0"_s << u"wayland-2"_s << runtime << true
        << QList{wayland(u"wayland-2"_s, runtime + u"/wayland-2"_s)};
    // An unset WAYLAND_DISPLAY means wayland-0 here, because the user asked for Wayland. In the
    // row "no display" the same empty variables give no candidate.
    QTest::newRow("user chose wayland, default socket")
        << u"wayland-egl"_s << QString() << QString() << runtime << true
        << QList{wayland(u"wayland-0"_s, runtime + u"/wayland-0"_s)};
    // The candidate remains, but without a directory its socket path is empty.
    QTest::newRow("user chose wayland, no XDG_RUNTIME_DIR")
        << u"wayland"_s << QString() << u"wayland-2"_s << QString() << true
        << QList{wayland(u"wayland-2"_s, QString())};
    QTest::newRow("user chose xcb")
        << u"xcb"_s << u":3"_s << u"wayland-0"_s << runtime << true << QList{x11(u":3"_s)};
    // The options after the colon do not hide that this is xcb, while userPlatform must keep the
    // whole text.
    QTest::newRow("user chose xcb with options")
        << u"xcb:foo=1"_s << u":3"_s << QString() << runtime << true << QList{x11(u":3"_s)};
    // The Wayland display is no substitute once the user has named xcb.
    QTest::newRow("user chose xcb, no DISPLAY")
        << u"xcb"_s << QString() << u"wayland-0"_s << runtime << true << none;
    QTest::newRow("user chose offscreen")
        << u"offscreen"_s << QString() << QString() << runtime << false << none;
    // A list of platforms gives no candidates and needs no display, even with DISPLAY set.
    QTest::newRow("user gave a list")
        << u"wayland;xcb"_s << u":0"_s << QString() << runtime << false << none;
}

void tst_Display::choice()
{
    QFETCH(QString, platform);
    QFETCH(QString, x11Display);
    QFETCH(QString, waylandDisplay);
    QFETCH(QString, runtimeDir);
    QFETCH(bool, needsDisplay);
    QFETCH(QList<DisplayCandidate>, candidates);

    const DisplayChoice choice =
        forms::chooseDisplay({platform, x11Display, waylandDisplay, runtimeDir});
    QCOMPARE(choice.userPlatform, platform);
    QCOMPARE(choice.needsDisplay, needsDisplay);
    QCOMPARE(choice.candidates, candidates);
}

void tst_Display::message_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("x11Display");
    QTest::addColumn<QString>("waylandDisplay");
    QTest::addColumn<QString>("runtimeDir");
    QTest::addColumn<QString>("message");

    // The beginning shared by all the messages; withoutDisplayEndsWithMessage() looks for its
    // first words in the quiz's output.
    const QString problem = u"Нет дисплея для показа окон программы: "_s;
    QTest::newRow("no display variables")
        << QString() << QString() << QString() << runtime
        << problem + u"не задан ни DISPLAY, ни WAYLAND_DISPLAY."_s;
    QTest::newRow("user chose xcb, no DISPLAY, Wayland there")
        << u"xcb"_s << QString() << u"wayland-0"_s << runtime
        << problem + u"для платформы Qt «xcb» из QT_QPA_PLATFORM нужен DISPLAY, а он не задан."_s;
    QTest::newRow("user chose xcb with options, no DISPLAY")
        << u"xcb:foo=1"_s << QString() << QString() << runtime
        << problem + u"для платформы Qt «xcb» из QT_QPA_PLATFORM нужен DISPLAY, а он не задан."_s;
    QTest::newRow("X11") << QString() << u":5"_s << QString() << runtime
                         << problem + u"не удаётся подключиться к дисплею X11 «:5»."_s;
    QTest::newRow("user chose xcb, Wayland there")
        << u"xcb"_s << u":5"_s << u"wayland-0"_s << runtime
        << problem + u"не удаётся подключиться к дисплею X11 «:5»."_s;
    QTest::newRow("X11 and Wayland")
        << QString() << u":5"_s << u"wayland-1"_s << runtime
        << problem + u"не удаётся подключиться ни к дисплею X11 «:5», ни к дисплею Wayland "
                     u"«wayland-1» (сокет «/run/user/1/wayland-1»)."_s;
    QTest::newRow("Wayland alone")
        << QString() << QString() << u"wayland-1"_s << runtime
        << problem + u"не удаётся подключиться к дисплею Wayland «wayland-1» "
                     u"(сокет «/run/user/1/wayland-1»)."_s;
    QTest::newRow("user chose wayland, default socket")
        << u"wayland"_s << QString() << QString() << runtime
        << problem + u"не удаётся подключиться к дисплею Wayland «wayland-0» "
                     u"(сокет «/run/user/1/wayland-0»)."_s;
    // Here display and socket are the same path, so the message gives it once, without the part
    // about the socket.
    QTest::newRow("user chose wayland, socket by path")
        << u"wayland"_s << QString() << u"/tmp/w"_s << QString()
        << problem + u"не удаётся подключиться к дисплею Wayland «/tmp/w»."_s;
    QTest::newRow("user chose wayland, no XDG_RUNTIME_DIR")
        << u"wayland"_s << QString() << u"wayland-2"_s << QString()
        << problem + u"не удаётся подключиться к дисплею Wayland «wayland-2» "
                     u"(не задан XDG_RUNTIME_DIR, где лежит его сокет)."_s;
}

void tst_Display::message()
{
    QFETCH(QString, platform);
    QFETCH(QString, x11Display);
    QFETCH(QString, waylandDisplay);
    QFETCH(QString, runtimeDir);
    QFETCH(QString, message);

    const DisplayChoice choice =
        forms::chooseDisplay({platform, x11Display, waylandDisplay, runtimeDir});
    QCOMPARE(forms::noDisplayMessage(choice), message);
}

// The rows expect prepare() to fill in QT_QPA_PLATFORM when it was unset and a display answers,
// and to leave a user's value as it was. An empty platformAfter stands for a variable still unset.
void tst_Display::preparation_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("x11Display");
    QTest::addColumn<QString>("waylandDisplay"); // wayland-quiz answers, others do not
    QTest::addColumn<bool>("prepared");
    QTest::addColumn<QString>("platformAfter");

    const QString deadX11 = displayWithoutServer();
    QTest::newRow("dead X11, Wayland answers")
        << QString() << deadX11 << u"wayland-quiz"_s << true << u"wayland"_s;
    QTest::newRow("dead X11, Wayland silent")
        << QString() << deadX11 << u"wayland-quiz-none"_s << false << QString();
    QTest::newRow("dead X11 alone") << QString() << deadX11 << QString() << false << QString();
    QTest::newRow("Wayland alone answers")
        << QString() << QString() << u"wayland-quiz"_s << true << u"wayland"_s;
    // The answering compositor must not help: a user's xcb is neither replaced nor passed over.
    QTest::newRow("user chose xcb, dead X11, Wayland answers")
        << u"xcb"_s << deadX11 << u"wayland-quiz"_s << false << u"xcb"_s;
    QTest::newRow("user chose wayland-egl, Wayland answers")
        << u"wayland-egl"_s << deadX11 << u"wayland-quiz"_s << true << u"wayland-egl"_s;
    QTest::newRow("user chose offscreen, no display")
        << u"offscreen"_s << QString() << QString() << true << u"offscreen"_s;
}

void tst_Display::preparation()
{
    QFETCH(QString, platform);
    QFETCH(QString, x11Display);
    QFETCH(QString, waylandDisplay);
    QFETCH(bool, prepared);
    QFETCH(QString, platformAfter);
    QVERIFY2(displayWithoutServer().size() > 0, "every X11 display number tried has a server");

    QTemporaryDir runtimeDir;
    QVERIFY(runtimeDir.isValid());
    // Listens in every row. The rows with a silent Wayland display name another socket,
    // wayland-quiz-none, which does not exist in this directory.
    const SilentCompositor compositor(runtimeDir.filePath(u"wayland-quiz"_s));
    QVERIFY(compositor.isListening());
    setVariable("QT_QPA_PLATFORM", platform);
    setVariable("DISPLAY", x11Display);
    setVariable("WAYLAND_DISPLAY", waylandDisplay);
    setVariable("XDG_RUNTIME_DIR", runtimeDir.path());

    forms::DisplayPreparation preparation;
    QCOMPARE(preparation.prepare(), prepared);
    QCOMPARE(qEnvironmentVariable("QT_QPA_PLATFORM"), platformAfter);
}

void tst_Display::withoutDisplayEndsWithMessage_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("x11Display");
    QTest::addColumn<QString>("waylandDisplay");
    QTest::addColumn<QStringList>("named"); // what the message must name

    const QString deadX11 = displayWithoutServer();
    QTest::newRow("no display variables")
        << QString() << QString() << QString() << QStringList{u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s};
    // The quotation marks are part of what is looked for, so the display must be named exactly and
    // not merely as the start of a longer one.
    QTest::newRow("X11 display without a server")
        << QString() << deadX11 << QString() << QStringList{u"«%1»"_s.arg(deadX11)};
    QTest::newRow("Wayland display without a compositor")
        << QString() << QString() << u"wayland-quiz-none"_s
        << QStringList{u"«wayland-quiz-none»"_s};
    QTest::newRow("neither display answers")
        << QString() << deadX11 << u"wayland-quiz-none"_s
        << QStringList{u"«%1»"_s.arg(deadX11), u"«wayland-quiz-none»"_s};
    QTest::newRow("user chose xcb, no DISPLAY")
        << u"xcb"_s << QString() << u"wayland-quiz-none"_s << QStringList{u"«xcb»"_s};
}

// Runs the real program with no usable display and expects one line on standard error and exit
// code 1.
void tst_Display::withoutDisplayEndsWithMessage()
{
    QFETCH(QString, platform);
    QFETCH(QString, x11Display);
    QFETCH(QString, waylandDisplay);
    QFETCH(QStringList, named);
    QVERIFY2(displayWithoutServer().size() > 0, "every X11 display number tried has a server");

    QTemporaryDir runtimeDir;
    QVERIFY(runtimeDir.isValid());
    QProcess quiz;
    quiz.setProcessEnvironment(
        quizEnvironment(platform, x11Display, waylandDisplay, runtimeDir.path()));
    quiz.start(QStringLiteral(QUIZ_PROGRAM), {});
    // Also fails if the program could not be started, or if it found a display and stayed open.
    QVERIFY2(quiz.waitForFinished(5000), "the quiz did not end");

    // Trimming drops the final line end, so any line end still found below means more than one
    // line.
    const QString message = QString::fromUtf8(quiz.readAllStandardError()).trimmed();
    QCOMPARE(quiz.exitStatus(), QProcess::NormalExit); // no abort, no core
    QCOMPARE(quiz.exitCode(), 1);
    QVERIFY2(!message.contains(u'\n'), qPrintable(message));
    QVERIFY2(message.startsWith(u"Нет дисплея для показа окон"_s), qPrintable(message));
    for (const QString &name : named)
        QVERIFY2(message.contains(name), qPrintable(message));
}

// Qt's Wayland plugin waits for the silent compositor's answer for ever, so the
// quiz is ended once it has spoken: that it spoke on the socket shows that Qt,
// not only the display check, went to Wayland.
void tst_Display::deadX11GoesOnToWayland()
{
    const QString deadX11 = displayWithoutServer();
    QVERIFY2(!deadX11.isEmpty(), "every X11 display number tried has a server");
    QTemporaryDir runtimeDir;
    QVERIFY(runtimeDir.isValid());
    SilentCompositor compositor(runtimeDir.filePath(u"wayland-quiz"_s));
    QVERIFY(compositor.isListening());

    QProcess quiz;
    quiz.setProcessEnvironment(
        quizEnvironment(QString(), deadX11, u"wayland-quiz"_s, runtimeDir.path()));
    quiz.start(QStringLiteral(QUIZ_PROGRAM), {});
    // The second condition ends the wait early if the quiz exits by itself; the checks at the end
    // then tell whether it had spoken.
    QTRY_VERIFY_WITH_TIMEOUT(compositor.clientSpoke() || quiz.state() == QProcess::NotRunning,
                             5000);
    if (quiz.state() != QProcess::NotRunning) {
        quiz.kill();
        QVERIFY2(quiz.waitForFinished(5000), "the quiz did not end once killed");
    }

    const QString output = QString::fromUtf8(quiz.readAllStandardError());
    QVERIFY2(!output.contains(u"Нет дисплея"_s), qPrintable(output));
    // Asked once more after the quiz has ended: bytes it sent before its end can still be read,
    // and an earlier success is remembered.
    QVERIFY2(compositor.clientSpoke(), qPrintable(output));
}

// Needs no display, unlike QTEST_MAIN with widgets, so these tests also run where there is none.
QTEST_GUILESS_MAIN(tst_Display)
#include "tst_display.moc"
