/*
 * Measures the ten question bitmaps pixel by pixel against fixed coordinates, so a redrawn picture
 * passes only while its lines, figures and empty strips stay where the tables put them. The text
 * and figure tests find the box around the ink in a search rectangle and compare its edges with
 * the expected ones, within a tolerance. The background test allows no ink at all in its areas and
 * so covers what the tolerances let through. Each test loads its picture afresh and the tests
 * share no state, so they can run in any order.
 */
#include <QFile>
#include <QImage>
#include <QRect>
#include <QTest>
#include <QtEndian>

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

// The grey level that all three channels of an empty pixel must have. The comparison is exact: a
// pixel of level 220 already counts as ink, so the faintest smoothed edge of a letter widens the
// box that is measured.
constexpr int background = 221;

// How far a line's ink may lie from its band. The last column has the widest margin:
// there the line simply ends, while the first column stands next to an option button.
constexpr int rowTolerance = 2;
constexpr int firstColumnTolerance = 1;
// For a line given as columns 20 to 343, the ink may start at columns 19 to 21 and end at columns
// 339 to 347.
constexpr int lastColumnTolerance = 4;
// How far a figure's drawing may lie from the box it is given.
constexpr int figureTolerance = 3;

// PICTURES_DIR is joined to the slash while compiling, so the build has to define it as a quoted
// string; a bare path or a variable would not compile.
QString picturePath(const QString &fileName)
{
    return QStringLiteral(PICTURES_DIR "/") + fileName;
}

// A rectangle of pixels given as in the pictures' descriptions, all edges inclusive.
QRect rowsColumns(int top, int bottom, int left, int right)
{
    // The arguments come rows first, while QPoint takes the column first, hence the crossing over.
    // A QRect made from two corner points includes both of them: rowsColumns(40, 56, 40, 56) is 17
    // rows by 17 columns.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Where a line's ink is looked for: its band widened one pixel past the tolerances, so a
// line that strays further is measured as a miss instead of being cut off unseen.
QRect around(const QRect &band)
{
    // Rows 22 to 37, columns 20 to 343 become rows 19 to 40, columns 18 to 348. Ink that reaches
    // one of these outer edges is already one pixel past its tolerance, so the comparison fails
    // even when the rest of the ink is cut off. Changing a tolerance moves the search with it,
    // which may bring a neighbouring line into view.
    return band.adjusted(-(firstColumnTolerance + 1), -(rowTolerance + 1), lastColumnTolerance + 1,
                         rowTolerance + 1);
}

// Looks at the three colour channels only; alpha plays no part.
bool isBackground(QRgb pixel)
{
    return qRed(pixel) == background && qGreen(pixel) == background && qBlue(pixel) == background;
}

// The smallest rectangle that holds every pixel of the area that is not background.
QRect inkBox(const QImage &image, const QRect &search)
{
    // Keeps pixel() inside the image. If the search misses the image altogether, the intersection
    // is a null rectangle whose bottom lies above its top, the loops do not run, and the result is
    // null as well.
    const QRect area = search & image.rect();
    // Starts as a null rectangle, which a union ignores, so the first ink pixel becomes the box by
    // itself. If it is still null at the end, the area held no ink; callers must test for that
    // before they read its edges.
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!isBackground(image.pixel(x, y)))
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

QString describe(const QRect &box)
{
    return u"rows %1-%2, columns %3-%4"_s.arg(box.top())
        .arg(box.bottom())
        .arg(box.left())
        .arg(box.right());
}

// QRgb is a plain unsigned int, so a number of another meaning would compile here too and be
// printed as a colour.
QString describe(QRgb pixel)
{
    return u"(%1, %2, %3)"_s.arg(qRed(pixel)).arg(qGreen(pixel)).arg(qBlue(pixel));
}

} // namespace

// Qt Test pairs each test function with the function of the same name ending in _data and runs the
// test once for each row of that table. The pair must be renamed together, and QFETCH must use the
// column's exact name and type.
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
    void figureBox_data();
    void figureBox();

private:
    static QImage load(const QString &fileName);
};

// A file that is missing or cannot be decoded yields a null image and no error, so every caller
// tests isNull() first and puts the path into its message.
QImage tst_Pictures::load(const QString &fileName)
{
    return QImage(picturePath(fileName), "BMP");
}

// These sizes set the coordinates for the other tables, where rows and columns count from 0:
// question01, 360 by 91, ends at column 359 and row 90. A picture of another size needs its bands,
// areas and boxes measured anew.
void tst_Pictures::header_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");

    QTest::newRow("question01") << u"question01.bmp"_s << 360 << 91;
    QTest::newRow("question02") << u"question02.bmp"_s << 429 << 134;
    QTest::newRow("question03 size") << u"question03.bmp"_s << 412 << 191;
    QTest::newRow("question04") << u"question04.bmp"_s << 470 << 170;
    QTest::newRow("question05") << u"question05.bmp"_s << 404 << 179;
    QTest::newRow("question06") << u"question06.bmp"_s << 524 << 234;
    QTest::newRow("question07") << u"question07.bmp"_s << 545 << 156;
    QTest::newRow("question08") << u"question08.bmp"_s << 626 << 121;
    QTest::newRow("question09") << u"question09.bmp"_s << 424 << 152;
    QTest::newRow("question10") << u"question10.bmp"_s << 570 << 138;
}

void tst_Pictures::header()
{
    // The fields are read from the raw bytes because QImage would also load bitmaps of other
    // depths, and the loaded image no longer tells how the file stored its pixels.
    QFETCH(QString, fileName);
    QFETCH(int, width);
    QFETCH(int, height);

    QFile file(picturePath(fileName));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
    const QByteArray bytes = file.readAll();
    // File header and info header take 14 and 40 bytes. The furthest field read below ends at byte
    // 34, so this check, which leaves the function when it fails, must come before the reads.
    QVERIFY2(bytes.size() >= 54, "shorter than a bitmap's headers");
    QCOMPARE(bytes.left(2), QByteArray("BM"));
    const char *data = bytes.constData();
    QCOMPARE(qFromLittleEndian<qint32>(data + 18), width);
    // A negative height marks rows stored from the top down; either order is accepted here.
    QCOMPARE(std::abs(qFromLittleEndian<qint32>(data + 22)), height);
    QCOMPARE(qFromLittleEndian<quint16>(data + 28), quint16(24)); // biBitCount
    QCOMPARE(qFromLittleEndian<quint32>(data + 30), quint32(0));  // uncompressed

    QImage image;
    QVERIFY(image.loadFromData(bytes, "BMP"));
    QCOMPARE(image.size(), QSize(width, height));
}

// The band is where a line's ink should lie, the search is where it is looked for. A search must
// not touch the ink of a neighbour, which would be counted as part of the line and stretch its
// box. In question01 the question is searched down to row 40 and answer 1 from row 44, so the two
// stay apart. Check this for every line that is added or moved.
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

    QTest::newRow("question02 question 1") << u"question02.bmp"_s << rowsColumns(21, 36, 19, 380)
                                           << around(rowsColumns(21, 36, 19, 380));
    // Five rows, 37 to 41, part the two question lines, and each search reaches three of them, so
    // both include row 39. That does no harm while the row is empty; ink there would lie three
    // rows off either band and fail both lines.
    QTest::newRow("question02 question 2") << u"question02.bmp"_s << rowsColumns(42, 58, 20, 416)
                                           << around(rowsColumns(42, 58, 20, 416));
    QTest::newRow("question02 answer 1") << u"question02.bmp"_s << rowsColumns(68, 80, 62, 189)
                                         << around(rowsColumns(68, 80, 62, 189));
    QTest::newRow("question02 answer 2") << u"question02.bmp"_s << rowsColumns(90, 102, 62, 258)
                                         << around(rowsColumns(90, 102, 62, 258));
    QTest::newRow("question02 answer 3") << u"question02.bmp"_s << rowsColumns(112, 124, 62, 252)
                                         << around(rowsColumns(112, 124, 62, 252));

    const QString q3 = u"question03.bmp"_s;
    const QRect q3Question1 = rowsColumns(19, 35, 24, 397);
    const QRect q3Question2 = rowsColumns(45, 55, 24, 165);
    const QRect q3Question3 = rowsColumns(63, 79, 24, 354);
    const QRect q3Question4 = rowsColumns(86, 101, 24, 352);
    const QRect q3Answer1 = rowsColumns(124, 135, 68, 73);
    const QRect q3Answer2 = rowsColumns(152, 163, 67, 74);
    // The numbers and the caption stand close together: rows 167 to 170 part them. The numbers are
    // searched down to row 169 and the caption from row 168, so neither search reaches the other's
    // ink. Upwards the numbers are searched from row 155, just below the drawings, whose boxes end
    // at row 153.
    const QRect q3Drawing1Number = rowsColumns(158, 166, 167, 171);
    const QRect q3Drawing2Number = rowsColumns(158, 166, 214, 219);
    const QRect q3Caption = rowsColumns(171, 182, 175, 211);
    QTest::newRow("question03 question line 1") << q3 << q3Question1 << around(q3Question1);
    QTest::newRow("question03 question line 2") << q3 << q3Question2 << around(q3Question2);
    QTest::newRow("question03 question line 3") << q3 << q3Question3 << around(q3Question3);
    QTest::newRow("question03 question line 4") << q3 << q3Question4 << around(q3Question4);
    QTest::newRow("question03 answer 1") << q3 << q3Answer1 << around(q3Answer1);
    QTest::newRow("question03 answer 2") << q3 << q3Answer2 << around(q3Answer2);
    QTest::newRow("question03 number under drawing 1")
        << q3 << q3Drawing1Number << around(q3Drawing1Number);
    QTest::newRow("question03 number under drawing 2")
        << q3 << q3Drawing2Number << around(q3Drawing2Number);
    QTest::newRow("question03 figure caption") << q3 << q3Caption << around(q3Caption);

    QTest::newRow("question04 question 1") << u"question04.bmp"_s << rowsColumns(19, 35, 16, 453)
                                           << around(rowsColumns(19, 35, 16, 453));
    QTest::newRow("question04 question 2") << u"question04.bmp"_s << rowsColumns(41, 57, 16, 306)
                                           << around(rowsColumns(41, 57, 16, 306));
    QTest::newRow("question04 answer 1") << u"question04.bmp"_s << rowsColumns(85, 97, 59, 192)
                                         << around(rowsColumns(85, 97, 59, 192));
    // The answers share their rows with the figure and are kept apart from it by columns alone:
    // this one is searched to column 191, while the figure's box begins at column 333.
    QTest::newRow("question04 answer 2") << u"question04.bmp"_s << rowsColumns(119, 135, 60, 186)
                                         << around(rowsColumns(119, 135, 60, 186));
    // The panel cuts the caption off, but the bitmap holds it all the same.
    QTest::newRow("question04 caption") << u"question04.bmp"_s << rowsColumns(145, 156, 357, 389)
                                        << around(rowsColumns(145, 156, 357, 389));

    QTest::newRow("question05 question 1") << u"question05.bmp"_s << rowsColumns(17, 33, 23, 388)
                                           << around(rowsColumns(17, 33, 23, 388));
    QTest::newRow("question05 question 2") << u"question05.bmp"_s << rowsColumns(39, 55, 23, 341)
                                           << around(rowsColumns(39, 55, 23, 341));
    QTest::newRow("question05 answer 1") << u"question05.bmp"_s << rowsColumns(84, 95, 67, 72)
                                         << around(rowsColumns(84, 95, 67, 72));
    QTest::newRow("question05 answer 2") << u"question05.bmp"_s << rowsColumns(110, 121, 66, 73)
                                         << around(rowsColumns(110, 121, 66, 73));
    QTest::newRow("question05 answer 3") << u"question05.bmp"_s << rowsColumns(140, 151, 66, 73)
                                         << around(rowsColumns(140, 151, 66, 73));
    // The three numbers share their rows and stand 21 columns apart. Their searches cover columns
    // 193 to 205, 214 to 226 and 235 to 247, so none of them sees another number.
    QTest::newRow("question05 ball number 1")
        << u"question05.bmp"_s << rowsColumns(126, 135, 195, 200)
        << around(rowsColumns(126, 135, 195, 200));
    QTest::newRow("question05 ball number 2")
        << u"question05.bmp"_s << rowsColumns(126, 135, 216, 221)
        << around(rowsColumns(126, 135, 216, 221));
    QTest::newRow("question05 ball number 3")
        << u"question05.bmp"_s << rowsColumns(126, 135, 237, 242)
        << around(rowsColumns(126, 135, 237, 242));
    QTest::newRow("question05 caption") << u"question05.bmp"_s << rowsColumns(158, 168, 171, 211)
                                        << around(rowsColumns(158, 168, 171, 211));

    const QString q6 = u"question06.bmp"_s;
    const QRect q6Question1 = rowsColumns(20, 36, 21, 468);
    const QRect q6Question2 = rowsColumns(46, 58, 21, 294);
    const QRect q6Question3 = rowsColumns(64, 80, 21, 428);
    const QRect q6Answer1 = rowsColumns(109, 120, 65, 165);
    // The longest of the three answers, searched to column 174. The figure beside them begins at
    // column 208, so its ink stays out of these searches.
    const QRect q6Answer2 = rowsColumns(142, 154, 66, 169);
    const QRect q6Answer3 = rowsColumns(180, 191, 65, 145);
    const QRect q6Caption = rowsColumns(214, 224, 271, 310);
    QTest::newRow("question06 question 1") << q6 << q6Question1 << around(q6Question1);
    QTest::newRow("question06 question 2") << q6 << q6Question2 << around(q6Question2);
    QTest::newRow("question06 question 3") << q6 << q6Question3 << around(q6Question3);
    QTest::newRow("question06 answer 1") << q6 << q6Answer1 << around(q6Answer1);
    QTest::newRow("question06 answer 2") << q6 << q6Answer2 << around(q6Answer2);
    QTest::newRow("question06 answer 3") << q6 << q6Answer3 << around(q6Answer3);
    QTest::newRow("question06 caption") << q6 << q6Caption << around(q6Caption);

    QTest::newRow("question07 question 1") << u"question07.bmp"_s << rowsColumns(15, 31, 19, 523)
                                           << around(rowsColumns(15, 31, 19, 523));
    QTest::newRow("question07 question 2") << u"question07.bmp"_s << rowsColumns(37, 53, 19, 320)
                                           << around(rowsColumns(37, 53, 19, 320));
    QTest::newRow("question07 question 3") << u"question07.bmp"_s << rowsColumns(60, 75, 19, 331)
                                           << around(rowsColumns(60, 75, 19, 331));
    QTest::newRow("question07 answer 1") << u"question07.bmp"_s << rowsColumns(82, 93, 62, 173)
                                         << around(rowsColumns(82, 93, 62, 173));
    QTest::newRow("question07 answer 2") << u"question07.bmp"_s << rowsColumns(104, 115, 62, 157)
                                         << around(rowsColumns(104, 115, 62, 157));
    QTest::newRow("question07 answer 3") << u"question07.bmp"_s << rowsColumns(127, 138, 62, 165)
                                         << around(rowsColumns(127, 138, 62, 165));

    QTest::newRow("question08 question") << u"question08.bmp"_s << rowsColumns(24, 40, 24, 614)
                                         << around(rowsColumns(24, 40, 24, 614));
    // Six rows part this line from the question above it, and each search takes three: the
    // question is searched down to row 43, this line from row 44.
    QTest::newRow("question08 answer 1") << u"question08.bmp"_s << rowsColumns(47, 62, 69, 143)
                                         << around(rowsColumns(47, 62, 69, 143));
    QTest::newRow("question08 answer 2") << u"question08.bmp"_s << rowsColumns(68, 84, 67, 136)
                                         << around(rowsColumns(68, 84, 67, 136));
    QTest::newRow("question08 answer 3") << u"question08.bmp"_s << rowsColumns(91, 106, 67, 127)
                                         << around(rowsColumns(91, 106, 67, 127));

    const QString q9 = u"question09.bmp"_s;
    const QRect q9Question1 = rowsColumns(18, 34, 19, 394);
    const QRect q9Question2 = rowsColumns(41, 56, 21, 201);
    const QRect q9Answer1 = rowsColumns(63, 78, 62, 291);
    const QRect q9Answer2 = rowsColumns(85, 100, 62, 297);
    const QRect q9Answer3 = rowsColumns(106, 122, 62, 307);
    const QRect q9Caption = rowsColumns(133, 144, 344, 375);
    // The atom begins in the column after answer line 3 ends, so that line is searched
    // no further than its own last column.
    QRect q9Answer3Search = around(q9Answer3);
    // The shortened search still notices a line that ends too early: with its last ink in column
    // 303 it is 4 columns short and passes, in column 302 it fails.
    q9Answer3Search.setRight(q9Answer3.right());
    QTest::newRow("question09 question 1") << q9 << q9Question1 << around(q9Question1);
    QTest::newRow("question09 question 2") << q9 << q9Question2 << around(q9Question2);
    QTest::newRow("question09 answer 1") << q9 << q9Answer1 << around(q9Answer1);
    QTest::newRow("question09 answer 2") << q9 << q9Answer2 << around(q9Answer2);
    QTest::newRow("question09 answer 3") << q9 << q9Answer3 << q9Answer3Search;
    QTest::newRow("question09 caption") << q9 << q9Caption << around(q9Caption);

    QTest::newRow("question10 question") << u"question10.bmp"_s << rowsColumns(22, 38, 21, 562)
                                         << around(rowsColumns(22, 38, 21, 562));
    // The answers stand beside the atom, which covers rows 52 to 101. Columns keep them apart:
    // answer 1, the widest, is searched to column 139 and the atom only from column 170.
    QTest::newRow("question10 answer 1") << u"question10.bmp"_s << rowsColumns(45, 60, 64, 134)
                                         << around(rowsColumns(45, 60, 64, 134));
    QTest::newRow("question10 answer 2") << u"question10.bmp"_s << rowsColumns(66, 78, 64, 114)
                                         << around(rowsColumns(66, 78, 64, 114));
    QTest::newRow("question10 answer 3") << u"question10.bmp"_s << rowsColumns(88, 100, 64, 112)
                                         << around(rowsColumns(88, 100, 64, 112));
}

void tst_Pictures::textBands()
{
    QFETCH(QString, fileName);
    QFETCH(QRect, band);
    QFETCH(QRect, search);

    const QImage image = load(fileName);
    QVERIFY2(!image.isNull(), qPrintable(picturePath(fileName)));
    // These two checks guard the table, not the picture. Ink can never fill a band that sticks out
    // of its search or of the image, and without them such a slip in the table would be reported
    // as a misplaced line.
    QVERIFY2(search.contains(band), "the search rectangle must hold the band");
    QVERIFY2(image.rect().contains(band), "the band lies outside the picture");

    const QRect ink = inkBox(image, search);
    QVERIFY2(!ink.isNull(), "no ink around the band");

    const QString result = u"ink %1, band %2"_s.arg(describe(ink), describe(band));
    // Take the question of question01, rows 22 to 37, drawn three rows too low: its ink covers
    // rows 25 to 40, the search reaches row 40, and the top edge is off by 3 where 2 are allowed.
    // The four edges are checked one by one, so a line that has shrunk or grown fails as well as
    // one that has moved. The message gives both rectangles, whichever edge fails.
    QVERIFY2(std::abs(ink.top() - band.top()) <= rowTolerance, qPrintable(result));
    QVERIFY2(std::abs(ink.bottom() - band.bottom()) <= rowTolerance, qPrintable(result));
    QVERIFY2(std::abs(ink.left() - band.left()) <= firstColumnTolerance, qPrintable(result));
    QVERIFY2(std::abs(ink.right() - band.right()) <= lastColumnTolerance, qPrintable(result));
}

// Areas that must be pure background, with no tolerance. The option squares are the places where
// the option buttons stand on the picture; the rest are gaps between text and buttons, margins,
// and parts that the panel or window cuts off. If a button moves, its square here has to move with
// it.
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
    // Stricter than the text check of the same line: ink in column 173 would be within the
    // tolerance for answer 2, which allows an end as far as column 176, but it fails here. The
    // area stops at column 350 because the strip from column 351 on has its own row.
    QTest::newRow("question01 row 81 after answer 2") << q1 << rowsColumns(81, 81, 173, 350);

    QTest::newRow("question02 option 1 square")
        << u"question02.bmp"_s << rowsColumns(64, 80, 40, 56);
    QTest::newRow("question02 option 2 square")
        << u"question02.bmp"_s << rowsColumns(84, 100, 40, 56);
    QTest::newRow("question02 option 3 square")
        << u"question02.bmp"_s << rowsColumns(104, 120, 40, 56);
    // The strip runs from the column after the option squares, which end at column 56, to the one
    // before the answers, which begin at column 62. The text check alone would let an answer start
    // at column 61; this one does not.
    QTest::newRow("question02 gap before the answers")
        << u"question02.bmp"_s << rowsColumns(64, 124, 57, 61);
    QTest::newRow("question02 below the panel")
        << u"question02.bmp"_s << rowsColumns(129, 133, 0, 428);
    QTest::newRow("question02 right of the window")
        << u"question02.bmp"_s << rowsColumns(0, 133, 425, 428);

    const QString q3 = u"question03.bmp"_s;
    QTest::newRow("question03 option 1 square") << q3 << rowsColumns(120, 136, 48, 64);
    // The second button starts a third of a pixel into row 149 and so reaches into row 166.
    QTest::newRow("question03 option 2 square") << q3 << rowsColumns(149, 166, 48, 64);
    QTest::newRow("question03 gap before the answers") << q3 << rowsColumns(120, 166, 65, 66);
    QTest::newRow("question03 below the panel") << q3 << rowsColumns(185, 190, 0, 411);
    // Begins right after the caption's last row, 182, and joins the area below the panel, so that
    // rows 183 to 190 are covered without a break.
    QTest::newRow("question03 under the caption") << q3 << rowsColumns(183, 184, 0, 411);
    QTest::newRow("question03 right margin") << q3 << rowsColumns(0, 190, 404, 411);

    // Rows 82 to 99 are 18 rows, one more than the 17 columns; the second square of this picture
    // and the first two of question08 are taller by a row in the same way.
    QTest::newRow("question04 option 1 square")
        << u"question04.bmp"_s << rowsColumns(82, 99, 40, 56);
    QTest::newRow("question04 option 2 square")
        << u"question04.bmp"_s << rowsColumns(117, 134, 40, 56);
    QTest::newRow("question04 right of the panel")
        << u"question04.bmp"_s << rowsColumns(0, 169, 465, 469);
    // Of the rows the panel cuts off, only the caption's hold ink.
    QTest::newRow("question04 below the panel, left of the caption")
        << u"question04.bmp"_s << rowsColumns(145, 158, 0, 355);
    // Together with the area left of the caption and the one below it, this covers rows 145 to 169
    // across the whole width, except columns 356 to 393 beside and within the caption. Those
    // belong to the caption's own text check, which searches columns 355 to 394.
    QTest::newRow("question04 below the panel, right of the caption")
        << u"question04.bmp"_s << rowsColumns(145, 158, 394, 469);
    QTest::newRow("question04 below the caption")
        << u"question04.bmp"_s << rowsColumns(159, 169, 0, 469);
    // The strip ends at column 393 because the stick's box begins at column 397 and its tolerance
    // lets it start as early as column 394.
    QTest::newRow("question04 between ball and stick")
        << u"question04.bmp"_s << rowsColumns(115, 140, 350, 393);

    QTest::newRow("question05 option 1 square")
        << u"question05.bmp"_s << rowsColumns(80, 96, 40, 56);
    QTest::newRow("question05 option 2 square")
        << u"question05.bmp"_s << rowsColumns(107, 123, 40, 56);
    QTest::newRow("question05 option 3 square")
        << u"question05.bmp"_s << rowsColumns(136, 152, 40, 56);
    // The gap is one column wider than the two that follow because answer 1 begins at column 67
    // and the other two at column 66.
    QTest::newRow("question05 gap before answer 1")
        << u"question05.bmp"_s << rowsColumns(80, 96, 57, 66);
    QTest::newRow("question05 gap before answer 2")
        << u"question05.bmp"_s << rowsColumns(107, 123, 57, 65);
    QTest::newRow("question05 gap before answer 3")
        << u"question05.bmp"_s << rowsColumns(136, 152, 57, 65);
    QTest::newRow("question05 right of the window")
        << u"question05.bmp"_s << rowsColumns(0, 178, 402, 403);
    QTest::newRow("question05 below the panel")
        << u"question05.bmp"_s << rowsColumns(177, 178, 0, 403);

    const QString q6 = u"question06.bmp"_s;
    QTest::newRow("question06 option 1 square") << q6 << rowsColumns(104, 120, 40, 56);
    QTest::newRow("question06 option 2 square") << q6 << rowsColumns(139, 155, 40, 56);
    QTest::newRow("question06 option 3 square") << q6 << rowsColumns(176, 192, 40, 56);
    QTest::newRow("question06 gap before answer 1") << q6 << rowsColumns(104, 120, 57, 64);
    // Each gap ends one column before its own answer line: answer 2 begins at column 66, answers 1
    // and 3 at column 65.
    QTest::newRow("question06 gap before answer 2") << q6 << rowsColumns(139, 155, 57, 65);
    QTest::newRow("question06 gap before answer 3") << q6 << rowsColumns(176, 192, 57, 64);
    QTest::newRow("question06 right of the panel") << q6 << rowsColumns(0, 233, 521, 523);
    QTest::newRow("question06 below the panel") << q6 << rowsColumns(233, 233, 0, 523);

    QTest::newRow("question07 option 1 square")
        << u"question07.bmp"_s << rowsColumns(80, 96, 40, 56);
    QTest::newRow("question07 option 2 square")
        << u"question07.bmp"_s << rowsColumns(104, 120, 40, 56);
    QTest::newRow("question07 option 3 square")
        << u"question07.bmp"_s << rowsColumns(128, 144, 40, 56);
    QTest::newRow("question07 gap before the answers")
        << u"question07.bmp"_s << rowsColumns(80, 144, 57, 61);
    QTest::newRow("question07 right of the panel")
        << u"question07.bmp"_s << rowsColumns(0, 155, 537, 544);
    QTest::newRow("question07 below the panel")
        << u"question07.bmp"_s << rowsColumns(145, 155, 0, 544);

    QTest::newRow("question08 option 1 square")
        << u"question08.bmp"_s << rowsColumns(45, 62, 48, 64);
    QTest::newRow("question08 option 2 square")
        << u"question08.bmp"_s << rowsColumns(65, 82, 48, 64);
    QTest::newRow("question08 option 3 square")
        << u"question08.bmp"_s << rowsColumns(88, 104, 48, 64);
    // Answer 1 begins at column 69, two columns further right than the other answers, so it has a
    // gap of its own.
    QTest::newRow("question08 gap before answer 1")
        << u"question08.bmp"_s << rowsColumns(45, 62, 65, 68);
    QTest::newRow("question08 gap before answers 2 and 3")
        << u"question08.bmp"_s << rowsColumns(65, 104, 65, 66);
    QTest::newRow("question08 last column") << u"question08.bmp"_s << rowsColumns(0, 120, 625, 625);
    QTest::newRow("question08 below the panel")
        << u"question08.bmp"_s << rowsColumns(113, 120, 0, 625);

    const QString q9 = u"question09.bmp"_s;
    QTest::newRow("question09 option 1 square") << q9 << rowsColumns(64, 80, 40, 56);
    QTest::newRow("question09 option 2 square") << q9 << rowsColumns(83, 99, 40, 56);
    QTest::newRow("question09 option 3 square") << q9 << rowsColumns(104, 120, 40, 56);
    QTest::newRow("question09 right of the panel") << q9 << rowsColumns(0, 151, 417, 423);
    // Answer lines 1 and 2 end at columns 291 and 297, the atom begins at column 308: the
    // gap keeps the atom from creeping up to the answers, which its own check, cut short
    // on the left by answer line 3, cannot see.
    QTest::newRow("question09 between answers and atom") << q9 << rowsColumns(37, 103, 302, 307);
    // The atom's round outline leaves the corner of its rectangle beside answer line 3
    // empty; that line's own check stops at its last column, so a line that runs on into
    // the atom's columns shows here.
    QTest::newRow("question09 after answer 3") << q9 << rowsColumns(104, 124, 308, 312);

    QTest::newRow("question10 option 1 square")
        << u"question10.bmp"_s << rowsColumns(40, 56, 40, 56);
    QTest::newRow("question10 option 2 square")
        << u"question10.bmp"_s << rowsColumns(64, 80, 40, 56);
    QTest::newRow("question10 option 3 square")
        << u"question10.bmp"_s << rowsColumns(88, 104, 40, 56);
    // The five areas from here on form a frame without holes or overlaps: the last row, the last
    // column above it, the rows below the figure, and the strips to the left and right of the
    // text. Ink can then lie only in rows 0 to 101 and columns 21 to 562. The last of these is the
    // final column of the question's band, so that line may not use its tolerance on the right.
    QTest::newRow("question10 row cut off by the panel")
        << u"question10.bmp"_s << rowsColumns(137, 137, 0, 569);
    QTest::newRow("question10 column cut off by the window")
        << u"question10.bmp"_s << rowsColumns(0, 136, 569, 569);
    QTest::newRow("question10 below the figure")
        << u"question10.bmp"_s << rowsColumns(102, 136, 0, 568);
    QTest::newRow("question10 left of the text")
        << u"question10.bmp"_s << rowsColumns(0, 101, 0, 20);
    QTest::newRow("question10 right of the text")
        << u"question10.bmp"_s << rowsColumns(0, 101, 563, 568);
}

void tst_Pictures::backgroundAreas()
{
    QFETCH(QString, fileName);
    QFETCH(QRect, area);

    const QImage image = load(fileName);
    QVERIFY2(!image.isNull(), qPrintable(picturePath(fileName)));
    QVERIFY2(image.rect().contains(area), "the area lies outside the picture");

    // Goes row by row and stops at the first wrong pixel, since QFAIL leaves the function. The
    // message therefore names the topmost stray pixel, and the leftmost one in that row, not the
    // extent of the ink.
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
    QTest::newRow("question02") << u"question02.bmp"_s;
    QTest::newRow("question03 grey ink") << u"question03.bmp"_s;
    QTest::newRow("question04") << u"question04.bmp"_s;
    QTest::newRow("question05") << u"question05.bmp"_s;
    QTest::newRow("question06") << u"question06.bmp"_s;
    QTest::newRow("question07") << u"question07.bmp"_s;
    QTest::newRow("question08") << u"question08.bmp"_s;
    QTest::newRow("question09") << u"question09.bmp"_s;
    QTest::newRow("question10") << u"question10.bmp"_s;
}

// One pass over the whole picture checks that no pixel is coloured and gathers what the two checks
// after the loop need: the darkest ink and the number of pixels between black and background.
void tst_Pictures::greyInk()
{
    QFETCH(QString, fileName);

    const QImage image = load(fileName);
    QVERIFY2(!image.isNull(), qPrintable(picturePath(fileName)));

    // Starts at the lightest level, so a picture that is nothing but background keeps 255 and
    // fails the check for black ink.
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
            // Black pixels and pixels lighter than the background are ink too, but not edge
            // pixels. Reading the red channel is enough, as the check above has shown the three
            // channels to be equal.
            if (qRed(pixel) > 0 && qRed(pixel) < background)
                ++edgePixels;
        }
    }
    // Black type, smoothed at its edges: a picture without either is not text.
    QVERIFY2(darkest == 0, qPrintable(u"the darkest ink is %1, not black"_s.arg(darkest)));
    QVERIFY2(edgePixels > 0, "the ink has no grey edge pixels");
}

// The searches are written out by hand because the free space around each figure differs. A search
// must reach at least one pixel past figureTolerance wherever there is room, or a figure that
// strays further would be cut off and pass, and it must leave out any text that is not part of the
// box.
void tst_Pictures::figureBox_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QRect>("box");    // where the figure's ink must lie, edges inclusive
    QTest::addColumn<QRect>("search"); // where it is measured: the box and a margin, no text

    // The two drawings stand 6 columns apart, so each is measured on its own with a
    // margin of 4 that stops short of the other; below them, row 158 starts the numbers.
    QTest::newRow("question03 drawing 1") << u"question03.bmp"_s << rowsColumns(119, 153, 148, 190)
                                          << rowsColumns(115, 157, 144, 194);
    // Columns 193 and 194 lie in both searches. Drawing 1 may reach column 193 by its own
    // tolerance, but ink there is also found by this search and puts the left edge 4 columns off
    // its box, which fails.
    QTest::newRow("question03 drawing 2") << u"question03.bmp"_s << rowsColumns(119, 153, 197, 236)
                                          << rowsColumns(115, 157, 193, 240);

    // The search is fitted between its neighbours: it starts at column 315, beyond the second
    // question line, whose own search ends at column 311, and stops at row 144, just above the
    // caption in row 145.
    QTest::newRow("question04 figure")
        << u"question04.bmp"_s << rowsColumns(46, 135, 333, 453) << rowsColumns(40, 144, 315, 464);
    // The stick also sets the right and bottom edges of the whole figure, column 453 and row 135.
    // If it is redrawn elsewhere, both rows change.
    QTest::newRow("question04 stick") << u"question04.bmp"_s << rowsColumns(122, 135, 397, 453)
                                      << rowsColumns(112, 144, 390, 464);

    // The box takes in the ball numbers and the caption, whose last row, 168, is its bottom edge;
    // a caption that moves down moves the figure's edge too.
    QTest::newRow("question05 figure")
        << u"question05.bmp"_s << rowsColumns(64, 168, 134, 249) << rowsColumns(60, 172, 130, 253);

    // The caption belongs to the figure's box; the joining rod, measured on its own, must
    // stay clear of the knobs below it.
    QTest::newRow("question06 figure")
        << u"question06.bmp"_s << rowsColumns(99, 224, 208, 373) << rowsColumns(95, 228, 204, 377);
    // The rod's top edge is also that of the whole figure, row 99.
    QTest::newRow("question06 joining rod")
        << u"question06.bmp"_s << rowsColumns(99, 106, 219, 362) << rowsColumns(95, 110, 215, 366);

    // Answer line 3 ends in the column before the atom, so the search has no margin on the
    // left; the background strip left of the atom stands in for it.
    QTest::newRow("question09 atom")
        << u"question09.bmp"_s << rowsColumns(39, 126, 308, 407) << rowsColumns(35, 130, 308, 411);

    // The margin is 8 pixels on every side instead of 4. Upwards it ends at row 44, short of the
    // question line, which ends at row 38.
    QTest::newRow("question10 atom")
        << u"question10.bmp"_s << rowsColumns(52, 101, 178, 229) << rowsColumns(44, 109, 170, 237);
}

// A figure's ink fills its given box to within a few pixels on every side.
void tst_Pictures::figureBox()
{
    // Works as the text check does, but with the same tolerance on all four sides: a figure has no
    // loose end as a line of text has. Only the outermost ink is compared, so a change inside the
    // figure goes unnoticed here.
    QFETCH(QString, fileName);
    QFETCH(QRect, box);
    QFETCH(QRect, search);

    const QImage image = load(fileName);
    QVERIFY2(!image.isNull(), qPrintable(picturePath(fileName)));
    QVERIFY2(search.contains(box), "the search rectangle must hold the box");

    const QRect ink = inkBox(image, search);
    QVERIFY2(!ink.isNull(), "no figure");
    const QString result = u"ink %1, box %2"_s.arg(describe(ink), describe(box));
    QVERIFY2(std::abs(ink.top() - box.top()) <= figureTolerance, qPrintable(result));
    QVERIFY2(std::abs(ink.bottom() - box.bottom()) <= figureTolerance, qPrintable(result));
    QVERIFY2(std::abs(ink.left() - box.left()) <= figureTolerance, qPrintable(result));
    QVERIFY2(std::abs(ink.right() - box.right()) <= figureTolerance, qPrintable(result));
}

// QImage reads and compares pixels without a window system, so a main function without a GUI
// application is enough and the test runs on machines without a display.
QTEST_GUILESS_MAIN(tst_Pictures)

#include "tst_pictures.moc"
