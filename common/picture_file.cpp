/*
 * Turns a picture path into a QImage by trying the cheapest way first. readPicture obtains the
 * bytes, in place from an uncompressed resource or else through QFile, and hands them to
 * decodeBitmap24. A null image from there means the bytes are not in the form it handles, and
 * QImage's own loader then gets the same bytes. Failure at the end of either path is a null image,
 * not an exception.
 */
#include "picture_file.h"

#include <QFile>
#include <QResource>
#include <QtEndian>

#include <cstdlib>

namespace forms {

QImage decodeBitmap24(const QByteArray &bytes)
{
    constexpr qsizetype headersSize = 14 + 40;
    // The size test comes first because the fixed-offset reads below, the last ending at byte 34,
    // rely on it.
    if (bytes.size() < headersSize || !bytes.startsWith("BM"))
        return {};
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const quint32 pixelsOffset = qFromLittleEndian<quint32>(data + 10);
    const quint32 infoSize = qFromLittleEndian<quint32>(data + 14);
    const qint32 width = qFromLittleEndian<qint32>(data + 18);
    const qint32 signedHeight = qFromLittleEndian<qint32>(data + 22);
    const quint16 planes = qFromLittleEndian<quint16>(data + 26);
    const quint16 bitsPerPixel = qFromLittleEndian<quint16>(data + 28);
    const quint32 compression = qFromLittleEndian<quint32>(data + 30);
    if (infoSize < 40 || planes != 1 || bitsPerPixel != 24 || compression != 0)
        return {};
    // The height is checked before it is negated: the lowest 32-bit value has no positive.
    if (width <= 0 || width > 32768 || signedHeight == 0 || signedHeight < -32768 ||
        signedHeight > 32768)
        return {};

    const int height = std::abs(signedHeight);
    // Each row is padded to a multiple of 4 bytes: a width of 5 gives 15 bytes of pixels and a
    // stride of 16.
    const qsizetype stride = (qsizetype(width) * 3 + 3) & ~qsizetype(3);
    // The offset is checked against the size first, so the subtraction cannot go negative.
    if (pixelsOffset < headersSize || pixelsOffset > quint32(bytes.size()) ||
        stride * height > bytes.size() - qsizetype(pixelsOffset))
        return {};

    // Rows are stored bottom up unless the height is negative, blue first. One
    // pass: Qt's general conversions take several times as long for these.
    const uchar *pixels = data + pixelsOffset;
    const auto sourceRow = [&](int y) {
        return pixels + stride * (signedHeight > 0 ? height - 1 - y : y);
    };
    QImage grey(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y) {
        const uchar *source = sourceRow(y);
        uchar *target = grey.scanLine(y);
        for (int x = 0; x < width; ++x, source += 3) {
            // One coloured pixel leaves both loops, and the picture is read again from its first
            // row into the RGB image.
            if (source[0] != source[1] || source[1] != source[2])
                goto colour;
            target[x] = source[0];
        }
    }
    return grey;

colour:
    QImage rgb(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const uchar *source = sourceRow(y);
        auto *target = reinterpret_cast<QRgb *>(rgb.scanLine(y));
        for (int x = 0; x < width; ++x, source += 3)
            target[x] = qRgb(source[2], source[1], source[0]);
    }
    return rgb;
}

QImage readPicture(const QString &path)
{
    QByteArray bytes;
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression) {
        // No copy is made here; the decoders write pixels into images of their own, so none refers
        // to these bytes after the return.
        bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()),
                                        qsizetype(resource.size()));
    } else {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        bytes = file.readAll();
    }

    if (const QImage picture = decodeBitmap24(bytes); !picture.isNull())
        return picture;
    QImage picture;
    if (!picture.loadFromData(bytes))
        return {};
    return picture.convertToFormat(picture.allGray() ? QImage::Format_Grayscale8
                                                     : QImage::Format_RGB32);
}

} // namespace forms
