// Where the controls of each window stand and what they say: the option squares
// must lie on their answer lines of the picture, the front control must take the
// click, the keyboard must move through the controls in their tab order, and the
// texts must show in the quiz's fonts whatever the desktop asks for.
#include "quiz.h"
#include "quiz_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleFactory>
#include <QWindow>

#include <array>
#include <tuple>

using namespace Qt::StringLiterals;

class tst_Layout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void whatThePupilReads_data();
    void whatThePupilReads();
    void styleIsFusionWhateverTheDesktopAsks();
    void clientSize_data();
    void clientSize();
    void optionSquareOnPicture_data();
    void optionSquareOnPicture();
    void optionReadAsRadioButton_data() { optionSquareOnPicture_data(); }
    void optionReadAsRadioButton();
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

void tst_Layout::initTestCase()
{
    // Run with QT_FONT_DPI, the texts must keep their sizes; that proves something
    // only if this DPI changes a size given in points.
    if (qEnvironmentVariableIsSet("QT_FONT_DPI")) {
        QFont points(u"Times New Roman"_s);
        points.setPointSizeF(14.25);
        QVERIFY2(QFontInfo(points).pixelSize() != 19,
                 "QT_FONT_DPI leaves a size in points as it is at 96 dots per inch");
    }
}

void tst_Layout::init()
{
    m_quiz = std::make_unique<QuizFixture>();
}

void tst_Layout::cleanup()
{
    m_quiz.reset();
}

void tst_Layout::whatThePupilReads_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixelSize"); // 14.25 or 20.25 points at 96 dots per inch
    QTest::addColumn<int>("weight");
    QTest::addColumn<QRect>("geometry"); // in the client area

    const int regular = 19, large = 27;
    // window, top left of "Далее", top left and width of the feedback label
    const std::vector<std::tuple<QString, QPoint, QPoint, int>> questions{
        {u"Form1"_s, {144, 88}, {72, 88}, 65},    {u"Form2"_s, {176, 136}, {120, 136}, 49},
        {u"Form3"_s, {176, 200}, {120, 200}, 49}, {u"Form4"_s, {208, 160}, {152, 160}, 49},
        {u"Form5"_s, {176, 192}, {120, 192}, 49}, {u"Form6"_s, {232, 240}, {176, 240}, 49},
        {u"Form7"_s, {216, 160}, {168, 160}, 49}, {u"Form8"_s, {240, 128}, {184, 128}, 49},
        {u"Form9"_s, {176, 168}, {120, 168}, 49}, {u"Form10"_s, {232, 152}, {184, 152}, 49},
    };
    for (const auto &[window, button, label, labelWidth] : questions) {
        QTest::newRow(qPrintable(window + u" Command1"_s))
            << window << u"Command1"_s << u"Далее"_s << regular << 400
            << QRect(button, QSize(81, 33));
        QTest::newRow(qPrintable(window + u" Label2"_s))
            << window << u"Label2"_s << QString() << large << 700
            << QRect(label, QSize(labelWidth, 33));
    }
    // Shown on its own, the result window reads ten empty labels: grade 5.
    QTest::newRow("Form11 Command1")
        << u"Form11"_s << u"Command1"_s << u"Выход"_s << regular << 400 << QRect(224, 147, 81, 33);
    QTest::newRow("Form11 Label1") << u"Form11"_s << u"Label1"_s << u"Результат:"_s << regular
                                   << 400 << QRect(202, 59, 121, 25);
    QTest::newRow("Form11 Label2")
        << u"Form11"_s << u"Label2"_s << u" 5"_s << large << 700 << QRect(240, 99, 49, 33);
}

void tst_Layout::whatThePupilReads()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(int, pixelSize);
    QFETCH(int, weight);
    QFETCH(QRect, geometry);

    forms::Window &form = shown(window);
    const QWidget *widget = form.findChild<QWidget *>(control);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
    if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        QCOMPARE(label->text(), text);
        QCOMPARE(label->alignment(), Qt::AlignHCenter | Qt::AlignTop);
    } else {
        QCOMPARE(qobject_cast<const QAbstractButton *>(widget)->text(), text);
    }

    // Times New Roman where it is installed, else its metric twin.
    const QFontInfo font = widget->fontInfo();
    QVERIFY2(font.family() == u"Times New Roman" || font.family() == u"Liberation Serif",
             qPrintable(font.family()));
    QCOMPARE(font.pixelSize(), pixelSize);
    QCOMPARE(font.weight(), weight);
    const QFontMetrics metrics = widget->fontMetrics();
    QVERIFY(metrics.horizontalAdvance(text) <= widget->width());
    QVERIFY(metrics.height() <= widget->height());
}

// A desktop may ask for another style (QT_STYLE_OVERRIDE, its theme); the option
// squares were placed on the pictures for the circles as Fusion draws them.
void tst_Layout::styleIsFusionWhateverTheDesktopAsks()
{
    const QString asked = qEnvironmentVariable("QT_STYLE_OVERRIDE");
    if (asked.isEmpty() || asked.compare(u"fusion", Qt::CaseInsensitive) == 0 ||
        !QStyleFactory::keys().contains(asked, Qt::CaseInsensitive))
        QSKIP("needs QT_STYLE_OVERRIDE set to an installed style other than Fusion");
    QCOMPARE(QApplication::style()->name(), u"fusion"_s);
    QCOMPARE(shown(u"Form1"_s).option(u"Option1"_s).style()->name(), u"fusion"_s);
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

// A screen reader announces each option as one of a set of radio buttons, by
// the name that stands for its invisible caption.
void tst_Layout::optionReadAsRadioButton()
{
    QFETCH(QString, window);
    QFETCH(QString, option);

    forms::OptionButton &button = shown(window).option(option);
    QAccessibleInterface *announced = QAccessible::queryAccessibleInterface(&button);
    QVERIFY(announced);
    QCOMPARE(announced->role(), QAccessible::RadioButton);
    QCOMPARE(announced->text(QAccessible::Name), u"Ответ %1"_s.arg(option.back()));
    QVERIFY(announced->state().checkable);
    QVERIFY(!announced->state().checked);
    QTest::mouseClick(&button, Qt::LeftButton);
    QVERIFY(announced->state().checked);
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
