#include "display.h"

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

// An open connection to the X11 display, or null when it does not answer.
xcb_connection_t *connectX11(const QString &display)
{
    xcb_connection_t *connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    if (!xcb_connection_has_error(connection))
        return connection;
    xcb_disconnect(connection);
    return nullptr;
}

bool waylandAnswers(const QString &display, const QString &runtimeDir)
{
    const bool absolute = display.startsWith(u'/');
    if (!absolute && runtimeDir.isEmpty())
        return false;
    const QString path = absolute ? display : runtimeDir + u'/' + display;
    const QByteArray socketPath = path.toLocal8Bit();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socketPath.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return false;
    const bool answers =
        ::connect(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(socket);
    return answers;
}

} // namespace

DisplayEnvironment DisplayEnvironment::current()
{
    return {qEnvironmentVariable("QT_QPA_PLATFORM"), qEnvironmentVariable("DISPLAY"),
            qEnvironmentVariable("WAYLAND_DISPLAY"), qEnvironmentVariable("XDG_RUNTIME_DIR")};
}

DisplayChoice chooseDisplay(const DisplayEnvironment &environment)
{
    using System = DisplayChoice::System;
    if (!environment.platform.isEmpty()) {
        const QString name = platformName(environment.platform);
        if (name == u"xcb")
            return {environment.x11Display.isEmpty() ? System::None : System::X11,
                    {},
                    environment.x11Display};
        if (name.startsWith(u"wayland") && !name.contains(u';'))
            return {System::Wayland, {}, waylandDisplayOrDefault(environment.waylandDisplay)};
        return {System::Other, {}, {}};
    }
    if (!environment.x11Display.isEmpty())
        return {System::X11, "xcb", environment.x11Display};
    if (!environment.waylandDisplay.isEmpty())
        return {System::Wayland, "wayland", environment.waylandDisplay};
    return {System::None, {}, {}};
}

QString noDisplayMessage(const DisplayChoice &choice)
{
    const QString problem = u"Нет дисплея для показа окон программы: %1."_s;
    switch (choice.system) {
    case DisplayChoice::System::X11:
        return problem.arg(u"не удаётся подключиться к дисплею X11 «%1»"_s.arg(choice.display));
    case DisplayChoice::System::Wayland:
        return problem.arg(u"не удаётся подключиться к дисплею Wayland «%1»"_s.arg(choice.display));
    case DisplayChoice::System::Other:
    case DisplayChoice::System::None:
        break;
    }
    return problem.arg(u"не задан ни DISPLAY, ни WAYLAND_DISPLAY"_s);
}

DisplayPreparation::~DisplayPreparation()
{
    release();
}

bool DisplayPreparation::prepare()
{
    const DisplayEnvironment environment = DisplayEnvironment::current();
    const DisplayChoice choice = chooseDisplay(environment);
    bool answers = false;
    switch (choice.system) {
    case DisplayChoice::System::X11:
        m_x11 = connectX11(choice.display);
        answers = m_x11 != nullptr;
        break;
    case DisplayChoice::System::Wayland:
        answers = waylandAnswers(choice.display, environment.runtimeDir);
        break;
    case DisplayChoice::System::Other:
        answers = true;
        break;
    case DisplayChoice::System::None:
        break;
    }
    if (!answers) {
        std::fprintf(stderr, "%s\n", noDisplayMessage(choice).toUtf8().constData());
        return false;
    }
    if (!choice.platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", choice.platform);
    return true;
}

void DisplayPreparation::release()
{
    if (m_x11)
        xcb_disconnect(m_x11);
    m_x11 = nullptr;
}

} // namespace forms
