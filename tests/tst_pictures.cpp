#include <QFile>
#include <QImage>
#include <QRect>
#include <QTest>
#include <QtEndian>

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

constexpr int background = 221;

// How far a line's ink may lie from its band. The last column has the widest margin:
// there the line simply ends, while the first column stands next to an option button.
constexpr int rowTolerance = 2;
constexpr int firstColumnTolerance = 1;
constexpr int lastColumnTolerance = 4;

QString picturePath(const QString &fileName)
{
    return QStringLiteral(PICTURES_DIR "/") + fileName;
}

// A rectangle of pixels given as in the pictures' descriptions, all edges inclusive.
QRect rowsColumns(int top, int bottom, int left, int right)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Where a line's ink is looked for: its band widened one pixel past the tolerances, so a
// line that strays further is measured as a miss instead of being cut off unseen.
QRect around(const QRect &band)
{
    return band.adjusted(-(firstColumnTolerance + 1), -(rowTolerance + 1), lastColumnTolerance + 1,
                         rowTolerance + 1);
}

bool isBackground(QRgb pixel)
{
    return qRed(pixel) == background && qGreen(pixel) == background && qBlue(pixel) == background;
}

QString describe(const QRect &box)
{
    return u"rows %1-%2, columns %3-%4"_s.arg(box.top())
        .arg(box.bottom())
        .arg(box.left())
        .arg(box.right());
}

QString describe(QRgb pixel)
{
    return u"(%1, %2, %3)"_s.arg(qRed(pixel)).arg(qGreen(pixel)).arg(qBlue(pixel));
}

} // namespace

class tst_Pictures : public QObject
{
    Q_OBJECT

private slots:
    void header_data();
    void header();
    void textBands_data();
    void textBands();
    void backgroundAreas_data();
    void backgroundAreas();
    void greyInk_data();
    void greyInk();

private:
    static QImage load(const QString &fileName);
};

QImage tst_Pictures::load(const QString &fileName)
{
    return QImage(picturePath(fileName), "BMP");
}

void tst_Pictures::header_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");

    QTest::newRow("question01") << u"question01.bmp"_s << 360 << 91;
}

void tst_Pictures::header()
{
    QFETCH(QString, fileName);
    QFETCH(int, width);
    QFETCH(int, height);

    QFile file(picturePath(fileName));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
    const QByteArray bytes = file.readAll();
    QVERIFY2(bytes.size() >= 54, "shorter than a bitmap's headers");
    QCOMPARE(bytes.left(2), QByteArray("BM"));
    const char *data = bytes.constData();
    QCOMPARE(qFromLittleEndian<qint32>(data + 18), width);
    QCOMPARE(std::abs(qFromLittleEndian<qint32>(data + 22)), height);
    QCOMPARE(qFromLittleEndian<quint16>(data + 28), quint16(24)); // biBitCount
    QCOMPARE(qFromLittleEndian<quint32>(data + 30), quint32(0));  // uncompressed

    QImage image;
    QVERIFY(image.loadFromData(bytes, "BMP"));
    QCOMPARE(image.size(), QSize(width, height));
}

void tst_Pictures::textBands_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QRect>("band");
    QTest::addColumn<QRect>("search");

    const QRect q1Question = rowsColumns(22, 37, 20, 343);
    const QRect q1Answer1 = rowsColumns(47, 55, 63, 178);
    const QRect q1Answer2 = rowsColumns(69, 81, 64, 172);
    QTest::newRow("question01 question") << u"question01.bmp"_s << q1Question << around(q1Question);
    QTest::newRow("question01 answer 1") << u"question01.bmp"_s << q1Answer1 << around(q1Answer1);
    QTest::newRow("question01 answer 2") << u"question01.bmp"_s << q1Answer2 << around(q1Answer2);
}

void tst_Pictures::textBands()
{
    QFETCH(QString, fileName);
    QFETCH(QRect, band);
    QFETCH(QRect, search);

    const QImage image = load(fileName);
    QVERIFY2(!image.isNull(), qPrintable(picturePath(fileName)));
    QVERIFY2(search.contains(band), "the search rectangle must hold the band");
    QVERIFY2(image.rect().contains(band), "the band lies outside the picture");

    const QRect area = search & image.rect();
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!isBackground(image.pixel(x, y)))
                ink |= QRect(x, y, 1, 1);
        }
    }
    QVERIFY2(!ink.isNull(), "no ink around the band");

    const QString result = u"ink %1, band %2"_s.arg(describe(ink), describe(band));
    QVERIFY2(std::abs(ink.top() - band.top()) <= rowTolerance, qPrintable(result));
    QVERIFY2(std::abs(ink.bottom() - band.bottom()) <= rowTolerance, qPrintable(result));
    QVERIFY2(std::abs(ink.left() - band.left()) <= firstColumnTolerance, qPrintable(result));
    QVERIFY2(std::abs(ink.right() - band.right()) <= lastColumnTolerance, qPrintable(result));
}

void tst_Pictures::backgroundAreas_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QRect>("area");

    const QString q1 = u"question01.bmp"_s;
    QTest::newRow("question01 option 1 square") << q1 << rowsColumns(40, 56, 40, 56);
    QTest::newRow("question01 option 2 square") << q1 << rowsColumns(64, 80, 40, 56);
    QTest::newRow("question01 right of the window") << q1 << rowsColumns(0, 90, 351, 359);
    QTest::newRow("question01 below the panel") << q1 << rowsColumns(82, 90, 0, 359);
    // Row 81 is cut off too; only the descenders of answer line 2 reach into it.
    QTest::newRow("question01 row 81 before answer 2") << q1 << rowsColumns(81, 81, 0, 63);
    QTest::newRow("question01 row 81 after answer 2") << q1 << rowsColumns(81, 81, 173, 350);
}

void tst_Pictures::backgroundAreas()
{
    QFETCH(QString, fileName);
    QFETCH(QRect, area);

    const QImage image = load(fileName);
    QVERIFY2(!image.isNull(), qPrintable(picturePath(fileName)));
    QVERIFY2(image.rect().contains(area), "the area lies outside the picture");

    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (!isBackground(pixel))
                QFAIL(qPrintable(
                    u"pixel at row %1, column %2 is %3"_s.arg(y).arg(x).arg(describe(pixel))));
        }
    }
}

void tst_Pictures::greyInk_data()
{
    QTest::addColumn<QString>("fileName");

    QTest::newRow("question01") << u"question01.bmp"_s;
}

void tst_Pictures::greyInk()
{
    QFETCH(QString, fileName);

    const QImage image = load(fileName);
    QVERIFY2(!image.isNull(), qPrintable(picturePath(fileName)));

    int darkest = 255;
    int edgePixels = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qRed(pixel) != qGreen(pixel) || qGreen(pixel) != qBlue(pixel))
                QFAIL(qPrintable(u"coloured pixel at row %1, column %2: %3"_s.arg(y).arg(x).arg(
                    describe(pixel))));
            if (isBackground(pixel))
                continue;
            darkest = std::min(darkest, qRed(pixel));
            if (qRed(pixel) > 0 && qRed(pixel) < background)
                ++edgePixels;
        }
    }
    // Black type, smoothed at its edges: a picture without either is not text.
    QVERIFY2(darkest == 0, qPrintable(u"the darkest ink is %1, not black"_s.arg(darkest)));
    QVERIFY2(edgePixels > 0, "the ink has no grey edge pixels");
}

QTEST_GUILESS_MAIN(tst_Pictures)

#include "tst_pictures.moc"
