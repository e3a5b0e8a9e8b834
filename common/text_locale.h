// The C library's character type in UTF-8, whatever codeset the environment
// asks for: Qt 6.4's xcb plugin writes a window's WM_NAME through Xlib in the C
// library's LC_CTYPE, so in the POSIX locale, as in a fresh minimal Debian or a
// container, a Russian title reaches the window manager as mis-encoded Latin-1.
#pragma once

#include <QByteArray>
#include <QList>

namespace forms {

// The LC_CTYPE locales to try, best first, for one with a UTF-8 codeset that
// keeps the language and territory of ctypeLocale; none when codeset already is
// UTF-8.
QList<QByteArray> utf8CtypeLocales(const QByteArray &codeset, const QByteArray &ctypeLocale);

// Switches LC_CTYPE alone to UTF-8 when it is not, as later Qt versions do
// themselves; messages, numbers and the rest of the locale stay as they are.
// Qt 6.4's QCoreApplication constructor sets the whole locale from the
// environment, which would undo this, so it is called after the QApplication is
// constructed and before any window exists. Setting the environment before Qt
// starts instead would have to take LC_ALL apart, which overrides LC_CTYPE.
void useUtf8Ctype();

} // namespace forms
