/*
 * Tests the picture reader at two levels: forms::decodeBitmap24 on bytes held in memory, and
 * forms::readPicture on the questions' pictures and on a PNG in a temporary folder. The decoder's
 * cases start from one small bitmap that Qt writes and then damage or rearrange it. Qt's own
 * reading, or the pixels painted beforehand, serve as the reference, and a null image is the
 * expected answer to input that cannot be read.
 */
#include "picture_file.h"
#include "question_definition.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// A small colour bitmap as Qt writes it: 24 bits, rows bottom up, padded rows.
QByteArray colourBitmap(QImage *pixels)
{
    // Five pixels take 15 bytes, so every stored row needs a padding byte; a width divisible by 4
    // would leave the padding untested.
    QImage image(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(40 * x, 70 * y, 200 - 30 * x));
    *pixels = image;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// Overwrites a field in place, so the four bytes at the offset must already exist. Bitmap headers
// are little-endian on every machine.
void put32(QByteArray &bytes, int offset, qint32 value)
{
    qToLittleEndian(value, bytes.data() + offset);
}

void put16(QByteArray &bytes, int offset, quint16 value)
{
    qToLittleEndian(value, bytes.data() + offset);
}

} // namespace

class tst_PictureFile : public QObject
{
    Q_OBJECT

private slots:
    void builtInPicturesReadAsQtReadsThem_data();
    void builtInPicturesReadAsQtReadsThem();
    void bitmapRowOrder();
    void notABitmap24_data();
    void notABitmap24();
    void otherFilesGoThroughQt();
};

void tst_PictureFile::builtInPicturesReadAsQtReadsThem_data()
{
    QTest::addColumn<QString>("path");
    for (const quiz::QuestionDefinition &question : quiz::questionDefinitions())
        QTest::newRow(qPrintable(question.window)) << question.picture;
}

void tst_PictureFile::builtInPicturesReadAsQtReadsThem()
{
    QFETCH(QString, path);
    const QImage read = forms::readPicture(path);
    const QImage reference(path);
    QVERIFY(!reference.isNull());
    QCOMPARE(read.format(), QImage::Format_Grayscale8);
    // QImage counts images of different formats as unequal, so both sides are brought to RGB32
    // first.
    QCOMPARE(read.convertToFormat(QImage::Format_RGB32),
             reference.convertToFormat(QImage::Format_RGB32));
}

void tst_PictureFile::bitmapRowOrder()
{
    QImage pixels;
    const QByteArray bottomUp = colourBitmap(&pixels);
    const QImage decoded = forms::decodeBitmap24(bottomUp);
    QCOMPARE(decoded.convertToFormat(QImage::Format_RGB32), pixels);

    // The same pixels stored top down, as a negative height says.
    QByteArray topDown = bottomUp;
    const int offset = qFromLittleEndian<quint32>(bottomUp.constData() + 10);
    const int stride = (pixels.width() * 3 + 3) & ~3;
    // Row 0 takes stored row 2, row 1 stays and row 2 takes stored row 0. Copying from bottomUp,
    // not topDown, keeps a row already replaced from being copied back.
    for (int row = 0; row < pixels.height(); ++row)
        topDown.replace(offset + row * stride, stride,
                        bottomUp.mid(offset + (pixels.height() - 1 - row) * stride, stride));
    put32(topDown, 22, -pixels.height());
    QCOMPARE(forms::decodeBitmap24(topDown).convertToFormat(QImage::Format_RGB32), pixels);
}

void tst_PictureFile::notABitmap24_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QImage pixels;
    const QByteArray good = colourBitmap(&pixels);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("headers cut short") << good.left(40);
    // Each case starts again from the good bytes, so only one thing is wrong at a time.
    QByteArray bytes = good;
    bytes[0] = 'X';
    QTest::newRow("not BM") << bytes;
    bytes = good;
    put16(bytes, 28, 32);
    QTest::newRow("32 bits") << bytes;
    bytes = good;
    put32(bytes, 30, 1);
    QTest::newRow("compressed") << bytes;
    bytes = good;
    put32(bytes, 22, 0);
    QTest::newRow("no rows") << bytes;
    bytes = good;
    put32(bytes, 18, -5);
    QTest::newRow("negative width") << bytes;
    QTest::newRow("pixels cut short") << good.left(good.size() - 1);
    bytes = good;
    put32(bytes, 10, bytes.size() + 10);
    QTest::newRow("pixels beyond the file") << bytes;
    bytes = good;
    // At 16 bytes a row this comes to 2^34 bytes, more than a 32-bit size can hold.
    put32(bytes, 22, 1 << 30);
    QTest::newRow("height too large") << bytes;
    bytes = good;
    // This value has no positive counterpart in 32 bits, so negating it to get a row count would
    // overflow.
    put32(bytes, 22, std::numeric_limits<qint32>::min());
    QTest::newRow("height of the lowest 32-bit value") << bytes;
}

void tst_PictureFile::notABitmap24()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(forms::decodeBitmap24(bytes).isNull());
}

void tst_PictureFile::otherFilesGoThroughQt()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QImage pixels;
    colourBitmap(&pixels);
    const QString png = folder.filePath(u"colour.png"_s);
    QVERIFY(pixels.save(png));

    const QImage read = forms::readPicture(png);
    QCOMPARE(read.format(), QImage::Format_RGB32); // not grey, so kept in colour
    QCOMPARE(read, pixels);
    QVERIFY(forms::readPicture(folder.filePath(u"missing.bmp"_s)).isNull());
}

QTEST_GUILESS_MAIN(tst_PictureFile)
#include "tst_picture_file.moc"
