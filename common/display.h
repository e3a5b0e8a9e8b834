// Where the quiz shows its windows, chosen from the environment before Qt
// starts: Qt gives up with an abort and an English hint about reinstalling when
// it finds no display, and on a Wayland desktop it would leave the placing of
// the windows to the compositor even where an X11 display is there.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct xcb_connection_t;

namespace forms {

struct DisplayEnvironment
{
    QString platform;       // QT_QPA_PLATFORM: Qt's platform, as the user chose it
    QString x11Display;     // DISPLAY
    QString waylandDisplay; // WAYLAND_DISPLAY
    QString runtimeDir;     // XDG_RUNTIME_DIR, where Wayland's sockets live

    static DisplayEnvironment current();
};

struct DisplayCandidate
{
    enum class System
    {
        X11,
        Wayland
    };
    System system = System::X11;
    QByteArray platform; // to set as Qt's platform; empty: leave it as it is
    QString display;     // the display the windows go to
    // Wayland: the socket the display's name stands for; empty when the name is
    // relative and XDG_RUNTIME_DIR is not set, so that there is none to try.
    QString socket;

    friend bool operator==(const DisplayCandidate &, const DisplayCandidate &) = default;
};

struct DisplayChoice
{
    // The user's platform, kept as it is; empty when the quiz chooses.
    QString userPlatform;
    // False for a platform of the user's own choice that needs no display of ours.
    bool needsDisplay = true;
    // Tried in order; the windows go to the first that answers.
    QList<DisplayCandidate> candidates;
};

// X11 wherever an X11 display is there, XWayland included, since the windows
// place themselves there; Wayland where it is the one display, or where the X11
// display does not answer.
DisplayChoice chooseDisplay(const DisplayEnvironment &environment);

// The one line the pupil or teacher reads when none of the choice's candidates
// answers.
QString noDisplayMessage(const DisplayChoice &choice);

// Chooses the platform for Qt and checks that the display answers, before the
// QApplication exists; once it does, release() lets go of the check. An X server
// that has no other client resets when the last one leaves and turns connections
// away meanwhile, so the check's connection stays open until Qt has its own.
class DisplayPreparation
{
public:
    DisplayPreparation() = default;
    ~DisplayPreparation();
    DisplayPreparation(const DisplayPreparation &) = delete;
    DisplayPreparation &operator=(const DisplayPreparation &) = delete;

    // False, with the message written to standard error, when there is no
    // display to show the windows on.
    bool prepare();
    void release();

private:
    bool answers(const DisplayCandidate &candidate);

    xcb_connection_t *m_x11 = nullptr;
};

} // namespace forms
