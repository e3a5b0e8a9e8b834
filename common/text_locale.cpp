#include "text_locale.h"

#include <clocale>
#include <langinfo.h>

namespace forms {

namespace {

bool isUtf8(const QByteArray &codeset)
{
    return codeset.toLower().replace('-', QByteArray()) == "utf8";
}

// The language and territory, without the codeset and the modifier.
QByteArray localeBase(const QByteArray &locale)
{
    qsizetype end = locale.size();
    for (char separator : {'.', '@'}) {
        if (const qsizetype at = locale.indexOf(separator); at != -1 && at < end)
            end = at;
    }
    return locale.left(end);
}

} // namespace

QList<QByteArray> utf8CtypeLocales(const QByteArray &codeset, const QByteArray &ctypeLocale)
{
    if (isUtf8(codeset))
        return {};
    const QByteArray base = localeBase(ctypeLocale);
    // The portable locale has no language to keep, and "POSIX.UTF-8" does not exist.
    if (base.isEmpty() || base == "C" || base == "POSIX")
        return {"C.UTF-8"};
    return {base + ".UTF-8", "C.UTF-8"};
}

void useUtf8Ctype()
{
    const QByteArray current = std::setlocale(LC_CTYPE, nullptr);
    for (const QByteArray &locale : utf8CtypeLocales(nl_langinfo(CODESET), current)) {
        if (std::setlocale(LC_CTYPE, locale.constData()))
            return;
    }
}

} // namespace forms
