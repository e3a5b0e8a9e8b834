// Where the controls of each question window stand: the option squares must lie
// on their answer lines of the picture, the front control must take the click,
// and the keyboard must move through the controls in their tab order.
#include "quiz.h"
#include "quiz_fixture.h"

#include <QApplication>
#include <QWindow>

#include <array>
#include <tuple>

using namespace Qt::StringLiterals;

class tst_Layout : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void clientSize_data();
    void clientSize();
    void optionSquareOnPicture_data();
    void optionSquareOnPicture();
    void clickGoesToFrontControl_data();
    void clickGoesToFrontControl();
    void tabOrderAndFirstFocus_data();
    void tabOrderAndFirstFocus();
    void resizingMovesNothing();
    void feedbackColourFollowsScheme();

private:
    forms::Window &shown(const QString &name) { return m_quiz->show(name); }
    std::unique_ptr<QuizFixture> m_quiz;
};

void tst_Layout::init()
{
    m_quiz = std::make_unique<QuizFixture>();
}

void tst_Layout::cleanup()
{
    m_quiz.reset();
}

void tst_Layout::clientSize_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QSize>("size");

    const std::vector<std::pair<QString, QSize>> sizes{
        {u"Form1"_s, {351, 125}},  {u"Form2"_s, {425, 170}},  {u"Form3"_s, {420, 237}},
        {u"Form4"_s, {475, 197}},  {u"Form5"_s, {410, 228}},  {u"Form6"_s, {522, 278}},
        {u"Form7"_s, {550, 198}},  {u"Form8"_s, {633, 165}},  {u"Form9"_s, {418, 204}},
        {u"Form10"_s, {577, 187}}, {u"Form11"_s, {525, 238}},
    };
    for (const auto &[window, size] : sizes)
        QTest::newRow(qPrintable(window)) << window << size;
}

void tst_Layout::clientSize()
{
    QFETCH(QString, window);
    QFETCH(QSize, size);
    QCOMPARE(shown(window).size(), size);
}

void tst_Layout::optionSquareOnPicture_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("option");
    // The square in bitmap pixels of the picture, first and last row and column.
    QTest::addColumn<QRect>("square");

    // window, first column, and the first row of Option1, Option2, Option3 (-1: none)
    const std::vector<std::tuple<QString, int, std::array<int, 3>>> squares{
        {u"Form1"_s, 40, {40, 64, -1}},   {u"Form2"_s, 40, {64, 84, 104}},
        {u"Form3"_s, 48, {120, 149, -1}}, {u"Form4"_s, 40, {83, 117, -1}},
        {u"Form5"_s, 40, {80, 107, 136}}, {u"Form6"_s, 40, {104, 139, 176}},
        {u"Form7"_s, 40, {80, 104, 128}}, {u"Form8"_s, 48, {45, 65, 88}},
        {u"Form9"_s, 40, {64, 83, 104}},  {u"Form10"_s, 40, {40, 64, 88}},
    };
    for (const auto &[window, left, tops] : squares) {
        for (int i = 0; i < 3; ++i) {
            if (tops[i] < 0)
                continue;
            const QString option = u"Option%1"_s.arg(i + 1);
            QTest::newRow(qPrintable(window + u' ' + option))
                << window << option << QRect(left, tops[i], 17, 17);
        }
    }
}

void tst_Layout::optionSquareOnPicture()
{
    QFETCH(QString, window);
    QFETCH(QString, option);
    QFETCH(QRect, square);

    forms::Window &form = shown(window);
    const QWidget &button = form.option(option);
    const forms::PictureBox &picture = form.pictureBox(u"Picture1"_s);
    const QPoint topLeft = button.mapTo(&form, QPoint(0, 0)) - picture.mapTo(&form, QPoint(0, 0));
    QCOMPARE(QRect(topLeft, button.size()), square);

    // Beside a line of the picture and inside what the window shows of it.
    QVERIFY(square.bottom() < picture.picture().height());
    QVERIFY(form.rect().contains(QRect(button.mapTo(&form, QPoint(0, 0)), button.size())));
}

void tst_Layout::clickGoesToFrontControl_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QPoint>("point"); // in the client area
    QTest::addColumn<QString>("control");

    QTest::newRow("Form1 Option1 centre") << u"Form1"_s << QPoint(48, 48) << u"Option1"_s;
    QTest::newRow("Form1 Option1 corner") << u"Form1"_s << QPoint(40, 40) << u"Option1"_s;
    QTest::newRow("Form1 Option2 centre") << u"Form1"_s << QPoint(48, 72) << u"Option2"_s;
    QTest::newRow("Form1 Option2 corner") << u"Form1"_s << QPoint(56, 80) << u"Option2"_s;
    QTest::newRow("Form1 answer line 1") << u"Form1"_s << QPoint(100, 51) << u"Picture1"_s;
    QTest::newRow("Form1 beside Option1") << u"Form1"_s << QPoint(57, 48) << u"Picture1"_s;
    QTest::newRow("Form1 feedback label") << u"Form1"_s << QPoint(100, 100) << u"Label2"_s;
    QTest::newRow("Form1 next button") << u"Form1"_s << QPoint(184, 104) << u"Command1"_s;
    // Form5 and Form10 keep their third option inside the picture panel.
    QTest::newRow("Form5 Option3 in the panel") << u"Form5"_s << QPoint(56, 152) << u"Option3"_s;
    QTest::newRow("Form10 Option3 in the panel") << u"Form10"_s << QPoint(48, 96) << u"Option3"_s;
    QTest::newRow("Form8 Option1 corner") << u"Form8"_s << QPoint(56, 53) << u"Option1"_s;
    QTest::newRow("Form9 above the panel") << u"Form9"_s << QPoint(48, 4) << u"Form9"_s;
    // Where the feedback label and the button overlap, the button is in front.
    QTest::newRow("Form7 overlap column") << u"Form7"_s << QPoint(216, 180) << u"Command1"_s;
    QTest::newRow("Form7 label left of it") << u"Form7"_s << QPoint(215, 180) << u"Label2"_s;
    QTest::newRow("Form10 overlap column") << u"Form10"_s << QPoint(232, 170) << u"Command1"_s;
    QTest::newRow("Form10 label left of it") << u"Form10"_s << QPoint(231, 170) << u"Label2"_s;
}

void tst_Layout::clickGoesToFrontControl()
{
    QFETCH(QString, window);
    QFETCH(QPoint, point);
    QFETCH(QString, control);

    forms::Window &form = shown(window);
    QWidget *front = form.childAt(point);
    QCOMPARE(front ? front->objectName() : form.objectName(), control);

    // A click through the window, as the pupil's mouse delivers it, selects an
    // option only on its own square.
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, point);
    for (int number = 1; number <= 3; ++number) {
        const QString name = u"Option%1"_s.arg(number);
        if (auto *option = form.findChild<forms::OptionButton *>(name))
            QCOMPARE(option->Value(), name == control);
    }
}

void tst_Layout::tabOrderAndFirstFocus_data()
{
    QTest::addColumn<QString>("window");
    // Every control that takes the focus, in tab order from the first focus on.
    QTest::addColumn<QStringList>("chain");
    // What the Tab key visits with nothing selected: one option per group, the
    // arrow keys move within a group.
    QTest::addColumn<QStringList>("tabStops");

    QTest::newRow("Form1") << u"Form1"_s
                           << QStringList{u"Picture1"_s, u"Option1"_s, u"Option2"_s, u"Command1"_s}
                           << QStringList{u"Picture1"_s, u"Option1"_s, u"Command1"_s};
    const QStringList threeOptions{u"Command1"_s, u"Picture1"_s, u"Option1"_s, u"Option2"_s,
                                   u"Option3"_s};
    const QStringList twoOptions = threeOptions.first(4);
    for (int number : {2, 3, 4, 6, 7, 9}) {
        const bool three = number != 3 && number != 4;
        QTest::addRow("Form%d", number)
            << u"Form%1"_s.arg(number) << (three ? threeOptions : twoOptions)
            << QStringList{u"Command1"_s, u"Picture1"_s, u"Option1"_s};
    }
    // The panel's lone option is a group of its own, so Tab stops on it too.
    for (int number : {5, 8, 10}) {
        QTest::addRow("Form%d", number)
            << u"Form%1"_s.arg(number) << threeOptions
            << QStringList{u"Command1"_s, u"Picture1"_s, u"Option1"_s, u"Option3"_s};
    }
    QTest::newRow("Form11") << u"Form11"_s << QStringList{u"Command1"_s}
                            << QStringList{u"Command1"_s};
}

void tst_Layout::tabOrderAndFirstFocus()
{
    QFETCH(QString, window);
    QFETCH(QStringList, chain);
    QFETCH(QStringList, tabStops);

    forms::Window &form = shown(window);
    QWidget *first = QApplication::focusWidget();
    QVERIFY(first);
    QCOMPARE(first->objectName(), chain.front());

    QStringList linked;
    QWidget *widget = first;
    do {
        if (widget->focusPolicy() & Qt::TabFocus)
            linked << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != first && linked.size() <= chain.size());
    QCOMPARE(linked, chain);

    QStringList visited;
    for (qsizetype i = 0; i <= tabStops.size(); ++i) {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        visited << focus->objectName();
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    QCOMPARE(visited, tabStops + QStringList{tabStops.front()});
    for (int number = 1; number <= 3; ++number) {
        if (auto *option = form.findChild<forms::OptionButton *>(u"Option%1"_s.arg(number)))
            QVERIFY(!option->Value());
    }
}

void tst_Layout::resizingMovesNothing()
{
    forms::Window &form = shown(u"Form1"_s);
    QMap<QString, QRect> before;
    for (QWidget *child : form.findChildren<QWidget *>())
        before[child->objectName()] = child->geometry();
    form.resize(800, 600);
    QTRY_COMPARE(form.size(), QSize(800, 600));
    for (QWidget *child : form.findChildren<QWidget *>())
        QCOMPARE(child->geometry(), before[child->objectName()]);
}

// Question 4's feedback label takes the desktop's text colour; the others are black.
void tst_Layout::feedbackColourFollowsScheme()
{
    const QPalette original = QApplication::palette();
    QPalette scheme = original;
    scheme.setColor(QPalette::WindowText, QColor(0, 0, 160));
    QApplication::setPalette(scheme);

    const QColor fourth =
        shown(u"Form4"_s).label(u"Label2"_s).palette().color(QPalette::WindowText);
    const QColor third = shown(u"Form3"_s).label(u"Label2"_s).palette().color(QPalette::WindowText);
    QApplication::setPalette(original);

    QCOMPARE(fourth, QColor(0, 0, 160));
    QCOMPARE(third, QColor(Qt::black));
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    forms::prepareApplication(app);
    tst_Layout test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_layout.moc"
