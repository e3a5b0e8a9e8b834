// Where a window of the quiz opens: centred, with the frame the window manager
// draws around it, in the free part of its monitor.
#pragma once

#include <QRect>

#include <optional>
#include <vector>

class QScreen;
class QWidget;

namespace forms {

// The part of a monitor that windows may take, in the display's own pixels:
// the monitor less the panels on it. A manager that publishes one free area per
// monitor says it exactly; the one free area of the whole desktop that every
// manager publishes is right for one monitor, and for several only where it
// lies on the monitor in question.
QRect freeArea(const QRect &monitor, const std::vector<QRect> &perMonitorAreas,
               const std::optional<QRect> &desktopArea);

// Shows a window that has its native window but was never shown, with its whole
// frame centred in the free part of the screen's monitor: the frame of the window
// it replaces, if any, or the one the window manager answers or draws. False, with
// the window left unshown, where the quiz does not place its windows itself: off
// X11.
bool showCentredWithFrame(QWidget &window, const QScreen &screen, const QWidget *replaced);

} // namespace forms
