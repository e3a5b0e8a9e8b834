// Run at a screen scale other than 1, forced with QT_SCALE_FACTOR or the screen's
// own from its DPI: the option circles must still stand on their squares of the
// picture, and the picture must stay sharp, each of its pixels drawn as whole
// device pixels of its own colour.
#include "quiz.h"
#include "quiz_fixture.h"

#include <QApplication>
#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;

class tst_HighDpi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void circlesOnTheirSquares_data();
    void circlesOnTheirSquares();
    void pictureStaysSharp_data();
    void pictureStaysSharp();

private:
    forms::Window &shown(const QString &name) { return m_quiz->show(name); }
    std::unique_ptr<QuizFixture> m_quiz;
};

void tst_HighDpi::initTestCase()
{
    // A skip in initTestCase() skips all the tests of the class. At scale 1 they would show
    // nothing, as bitmap and device pixels coincide.
    if (QGuiApplication::primaryScreen()->devicePixelRatio() <= 1.0)
        QSKIP("needs a screen scale above 1: QT_SCALE_FACTOR or a screen above 96 dots per inch");
}

void tst_HighDpi::init()
{
    // Each data row gets new windows, so no selection or count carries over from the row before.
    m_quiz = std::make_unique<QuizFixture>();
}

void tst_HighDpi::cleanup()
{
    m_quiz.reset();
}

void tst_HighDpi::circlesOnTheirSquares_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QRect>("square"); // on the picture, in its pixels

    QTest::newRow("Form1 Option1") << u"Form1"_s << u"Option1"_s << QRect(40, 40, 17, 17);
    QTest::newRow("Form1 Option2") << u"Form1"_s << u"Option2"_s << QRect(40, 64, 17, 17);
    QTest::newRow("Form4 Option1") << u"Form4"_s << u"Option1"_s << QRect(40, 83, 17, 17);
    QTest::newRow("Form5 Option3") << u"Form5"_s << u"Option3"_s << QRect(40, 136, 17, 17);
    QTest::newRow("Form8 Option2") << u"Form8"_s << u"Option2"_s << QRect(48, 65, 17, 17);
    QTest::newRow("Form10 Option3") << u"Form10"_s << u"Option3"_s << QRect(40, 88, 17, 17);
}

void tst_HighDpi::circlesOnTheirSquares()
{
    QFETCH(QString, window);
    QFETCH(QString, option);
    QFETCH(QRect, square);

    forms::Window &form = shown(window);
    const forms::PictureBox &picture = form.pictureBox(u"Picture1"_s);
    // Both images get the same format, so that their pixel values can be compared directly.
    const QImage bitmap = picture.picture().convertToFormat(QImage::Format_RGB32);
    const QImage screen = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The grabbed image is measured in device pixels, the widgets in logical ones; this ratio
    // converts between them.
    const qreal scale = screen.devicePixelRatio();
    QVERIFY(scale > 1.0);

    // Where the square of the picture is on the screen, in device pixels.
    const QPointF pictureOrigin = QPointF(picture.mapTo(&form, QPoint(0, 0))) * scale;
    // At scale 1.5 with the picture at 0,0, the square at 40,40 of size 17 becomes 60,60 of size
    // 25.5.
    const QRectF squareOnScreen(pictureOrigin + QPointF(square.topLeft()) * scale,
                                QSizeF(square.size()) * scale);

    // The circle: the device pixels near the square that are not the picture's
    // background where the picture has nothing but background around them.
    const QRect pictureOnScreen(pictureOrigin.toPoint(), picture.size() * scale);
    // Six device pixels more on each side, so that a circle standing beside its square is seen
    // there and fails the test. Clipping to the image keeps screen.pixel() in range.
    const QRect near =
        squareOnScreen.toAlignedRect().adjusted(-6, -6, 6, 6) & screen.rect() & pictureOnScreen;
    const QRgb background = qRgb(221, 221, 221);
    // True only if the bitmap pixel and its eight neighbours are all background. The margin of one
    // pixel keeps the rounded edges of text or lines in the picture from being taken for the
    // circle.
    const auto backgroundAround = [&](QPoint source) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (!bitmap.valid(source.x() + dx, source.y() + dy) ||
                    bitmap.pixel(source.x() + dx, source.y() + dy) != background)
                    return false;
        return true;
    };
    // Grows to the bounding box of all the pixels found, since uniting with a null rectangle gives
    // the other one.
    QRect circle;
    for (int y = near.top(); y <= near.bottom(); ++y) {
        for (int x = near.left(); x <= near.right(); ++x) {
            // The centre of the device pixel is mapped back: at scale 1.5 and origin 0, x = 61
            // gives 61.5 / 1.5 = 41. The floor below keeps points left of or above the picture
            // negative, where a plain cast would turn -0.5 into 0.
            const QPointF onBitmap = (QPointF(x + 0.5, y + 0.5) - pictureOrigin) / scale;
            const QPoint source(int(std::floor(onBitmap.x())), int(std::floor(onBitmap.y())));
            if (backgroundAround(source) && screen.pixel(x, y) != background)
                circle |= QRect(x, y, 1, 1);
        }
    }
    QVERIFY2(!circle.isNull(), "no circle drawn");
    const QString where = u"circle %1,%2 %3x%4, square %5,%6 %7x%8"_s.arg(circle.x())
                              .arg(circle.y())
                              .arg(circle.width())
                              .arg(circle.height())
                              .arg(squareOnScreen.x())
                              .arg(squareOnScreen.y())
                              .arg(squareOnScreen.width())
                              .arg(squareOnScreen.height());
    // One device pixel of play on each side allows for rounding at fractional scales.
    QVERIFY2(squareOnScreen.adjusted(-1, -1, 1, 1).contains(QRectF(circle)), qPrintable(where));
    // Keeps a few stray pixels from passing as a circle: for a square 25.5 high at least 16 rows
    // are needed.
    QVERIFY2(circle.height() >= squareOnScreen.height() * 0.6, qPrintable(where));
}

void tst_HighDpi::pictureStaysSharp_data()
{
    QTest::addColumn<QString>("window");
    for (int number : {1, 3, 6, 9, 10})
        QTest::addRow("Form%d", number) << u"Form%1"_s.arg(number);
}

void tst_HighDpi::pictureStaysSharp()
{
    QFETCH(QString, window);

    forms::Window &form = shown(window);
    forms::PictureBox &picture = form.pictureBox(u"Picture1"_s);
    const QImage bitmap = picture.picture().convertToFormat(QImage::Format_RGB32);
    const QImage screen = picture.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal scale = screen.devicePixelRatio();
    QVERIFY(scale > 1.0);

    // The option buttons are drawn over the picture, so their areas, in device pixels, are left
    // out of the comparison.
    QList<QRect> options;
    for (const QWidget *option : picture.findChildren<forms::OptionButton *>())
        options << QRect(option->geometry().topLeft() * scale, option->size() * scale);

    // A smoothed picture has blended colours; a sharp one has only the colours of
    // the bitmap pixels under each device pixel.
    const QRect shownPart(QPoint(0, 0), (bitmap.size() * scale).boundedTo(screen.size()));
    int blended = 0;
    for (int y = shownPart.top(); y < shownPart.bottom(); ++y) {
        for (int x = shownPart.left(); x < shownPart.right(); ++x) {
            if (std::any_of(options.begin(), options.end(),
                            [&](const QRect &r) { return r.contains(x, y); }))
                continue;
            // Device pixel 100 at scale 1.5 lies over bitmap pixel 66. Its neighbours 65 and 67
            // are accepted too, as rounding may choose either; a blended colour normally equals
            // none of the nine.
            const int sx = int(x / scale), sy = int(y / scale);
            bool matches = false;
            for (int dy = -1; dy <= 1 && !matches; ++dy)
                for (int dx = -1; dx <= 1 && !matches; ++dx)
                    matches = bitmap.valid(sx + dx, sy + dy) &&
                              bitmap.pixel(sx + dx, sy + dy) == screen.pixel(x, y);
            if (!matches)
                ++blended;
        }
    }
    QCOMPARE(blended, 0);
}

// Written out instead of QTEST_MAIN because forms::prepareApplication() has to run on the
// application before the tests create windows.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    forms::prepareApplication(app);
    tst_HighDpi test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_high_dpi.moc"
