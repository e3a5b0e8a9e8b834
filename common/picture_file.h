#pragma once

#include <QImage>
#include <QString>

namespace forms {

// A picture as a picture box shows it: grey pictures as 8-bit grey (a quarter
// of the memory), anything else as 32-bit RGB. Uncompressed 24-bit bitmaps, which is what the
// quiz's built-in pictures are, are read straight from the resource without Qt's image plugins
// (whose first use costs more than the reading itself); every other file goes through QImage. A
// null image when the file cannot be read.
QImage readPicture(const QString &path);

// The pixels of an uncompressed 24-bit bitmap held in bytes, grey or RGB as
// readPicture gives them; a null image when the bytes are not such a bitmap.
QImage decodeBitmap24(const QByteArray &bytes);

} // namespace forms
