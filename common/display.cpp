/*
 * Picks an X11 or Wayland display for Qt's windows from the environment and proves that it answers
 * by connecting to it. prepare() takes the ordered candidates from chooseDisplay(), stops at the
 * first that answers and, where the choice was not the user's, exports its platform through
 * QT_QPA_PLATFORM, which has to happen before the QApplication reads it. If none answers, the
 * message is built from the same list. An X11 connection stays open in m_x11 until release(),
 * while the Wayland check closes its own at once.
 */
#include "display.h"

#include <QStringList>
#include <QtGlobal>

#include <xcb/xcb.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

using namespace Qt::StringLiterals;

namespace forms {

namespace {

// Qt's platform name without its options ("xcb:foo" is xcb).
QString platformName(const QString &platform)
{
    return platform.section(u':', 0, 0);
}

QString waylandDisplayOrDefault(const QString &display)
{
    // libwayland's own default when WAYLAND_DISPLAY is not set.
    return display.isEmpty() ? u"wayland-0"_s : display;
}

// The socket libwayland would connect to for the display.
QString waylandSocket(const QString &display, const QString &runtimeDir)
{
    if (display.startsWith(u'/'))
        return display;
    // "wayland-0" in "/run/user/1000" gives "/run/user/1000/wayland-0". An empty result makes
    // waylandAnswers() fail without opening a socket.
    return runtimeDir.isEmpty() ? QString() : runtimeDir + u'/' + display;
}

DisplayCandidate x11Candidate(const QString &display, const QByteArray &platform)
{
    return {DisplayCandidate::System::X11, platform, display, {}};
}

DisplayCandidate waylandCandidate(const DisplayEnvironment &environment, const QByteArray &platform)
{
    const QString display = waylandDisplayOrDefault(environment.waylandDisplay);
    return {DisplayCandidate::System::Wayland, platform, display,
            waylandSocket(display, environment.runtimeDir)};
}

DisplayChoice chooseForUserPlatform(const DisplayEnvironment &environment)
{
    // needsDisplay starts true, so "xcb" without DISPLAY keeps an empty list and prepare() fails.
    // The candidates below carry no platform, which leaves the user's value and its options
    // untouched.
    DisplayChoice choice{environment.platform, true, {}};
    const QString name = platformName(environment.platform);
    if (name == u"xcb") {
        if (!environment.x11Display.isEmpty())
            choice.candidates = {x11Candidate(environment.x11Display, {})};
    } else if (name.startsWith(u"wayland") && !name.contains(u';')) {
        choice.candidates = {waylandCandidate(environment, {})};
    } else {
        // "offscreen" ends here, and so does a list such as "wayland;xcb": prepare() then succeeds
        // without connecting to anything.
        choice.needsDisplay = false;
    }
    return choice;
}

// An open connection to the X11 display, or null when it does not answer.
xcb_connection_t *connectX11(const QString &display)
{
    // xcb_connect returns an object even on failure, so the error has to be asked for, and a
    // failed connection still needs xcb_disconnect to free it.
    xcb_connection_t *connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    if (!xcb_connection_has_error(connection))
        return connection;
    xcb_disconnect(connection);
    return nullptr;
}

bool waylandAnswers(const QString &socketPath)
{
    const QByteArray path = socketPath.toLocal8Bit();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path that fills sun_path exactly is refused too, which keeps a terminating zero from the
    // cleared address.
    if (path.isEmpty() || path.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return false;
    // A socket file left behind by a dead compositor refuses the connection, so the file's
    // existence alone would prove nothing.
    const bool answers =
        ::connect(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(socket);
    return answers;
}

// "к дисплею ...", as the object of "не удаётся подключиться".
QString triedDisplay(const DisplayCandidate &candidate)
{
    if (candidate.system == DisplayCandidate::System::X11)
        return u"к дисплею X11 «%1»"_s.arg(candidate.display);
    const QString display = u"к дисплею Wayland «%1»"_s.arg(candidate.display);
    if (candidate.socket.isEmpty())
        return display + u" (не задан XDG_RUNTIME_DIR, где лежит его сокет)"_s;
    // Equal only when the display is itself an absolute path; the message then names it once.
    if (candidate.socket == candidate.display)
        return display;
    return display + u" (сокет «%1»)"_s.arg(candidate.socket);
}

QString triedDisplays(const QList<DisplayCandidate> &candidates)
{
    QStringList tried;
    for (const DisplayCandidate &candidate : candidates)
        tried.append(triedDisplay(candidate));
    // The list must not be empty; noDisplayMessage() handles that case before calling.
    if (tried.size() == 1)
        return u"не удаётся подключиться "_s + tried.first();
    return u"не удаётся подключиться ни "_s + tried.join(u", ни "_s);
}

// Why there was no display to try at all.
QString missingDisplay(const DisplayChoice &choice)
{
    // Without a user platform, either variable would have produced a candidate, so both are unset
    // or empty.
    if (choice.userPlatform.isEmpty())
        return u"не задан ни DISPLAY, ни WAYLAND_DISPLAY"_s;
    // Only xcb goes without a candidate: Wayland has libwayland's default.
    return u"для платформы Qt «%1» из QT_QPA_PLATFORM нужен DISPLAY, а он не задан"_s.arg(
        platformName(choice.userPlatform));
}

} // namespace

DisplayEnvironment DisplayEnvironment::current()
{
    return {qEnvironmentVariable("QT_QPA_PLATFORM"), qEnvironmentVariable("DISPLAY"),
            qEnvironmentVariable("WAYLAND_DISPLAY"), qEnvironmentVariable("XDG_RUNTIME_DIR")};
}

DisplayChoice chooseDisplay(const DisplayEnvironment &environment)
{
    if (!environment.platform.isEmpty())
        return chooseForUserPlatform(environment);
    DisplayChoice choice;
    // The order of appending is the preference: with both variables set, Wayland is tried only
    // after X11 fails. No default Wayland display is assumed here.
    if (!environment.x11Display.isEmpty())
        choice.candidates.append(x11Candidate(environment.x11Display, "xcb"));
    if (!environment.waylandDisplay.isEmpty())
        choice.candidates.append(waylandCandidate(environment, "wayland"));
    return choice;
}

QString noDisplayMessage(const DisplayChoice &choice)
{
    const QString problem = u"Нет дисплея для показа окон программы: %1."_s;
    if (choice.candidates.isEmpty())
        return problem.arg(missingDisplay(choice));
    return problem.arg(triedDisplays(choice.candidates));
}

DisplayPreparation::~DisplayPreparation()
{
    release();
}

bool DisplayPreparation::prepare()
{
    // A connection kept from an earlier call would otherwise be overwritten in answers() and leak.
    release();
    const DisplayChoice choice = chooseDisplay(DisplayEnvironment::current());
    if (!choice.needsDisplay)
        return true;
    for (const DisplayCandidate &candidate : choice.candidates) {
        if (answers(candidate)) {
            if (!candidate.platform.isEmpty())
                qputenv("QT_QPA_PLATFORM", candidate.platform);
            return true;
        }
    }
    std::fprintf(stderr, "%s\n", noDisplayMessage(choice).toUtf8().constData());
    return false;
}

bool DisplayPreparation::answers(const DisplayCandidate &candidate)
{
    if (candidate.system == DisplayCandidate::System::Wayland)
        return waylandAnswers(candidate.socket);
    m_x11 = connectX11(candidate.display);
    return m_x11 != nullptr;
}

void DisplayPreparation::release()
{
    if (m_x11)
        xcb_disconnect(m_x11);
    // Cleared so that the destructor does not disconnect a second time after an explicit
    // release().
    m_x11 = nullptr;
}

} // namespace forms
