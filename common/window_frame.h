#pragma once

#include <QMargins>

class QWindow;

namespace forms {

// The frame that the X11 window manager will draw around a native window that
// is not mapped yet, as the manager itself answers (its best guess before
// mapping). Empty without an answering window manager, and off X11, where the
// quiz does not place its windows itself.
QMargins expectedFrame(const QWindow &window);

} // namespace forms
