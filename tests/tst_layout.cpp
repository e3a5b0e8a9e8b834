// Where the controls of each question window stand: the option squares must lie
// on their answer lines of the picture, the front control must take the click,
// and the keyboard must move through the controls in their tab order.
#include "quiz.h"
#include "quiz_fixture.h"

#include <QApplication>
#include <QWindow>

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

private:
    forms::Window &shown(const QString &name);
    std::unique_ptr<QuizFixture> m_quiz;
};

void tst_Layout::init()
{
    m_quiz = std::make_unique<QuizFixture>();
    quiz::defineWindows(*m_quiz->registry);
}

void tst_Layout::cleanup()
{
    m_quiz.reset();
}

forms::Window &tst_Layout::shown(const QString &name)
{
    forms::Window &window = m_quiz->registry->instance(name);
    window.Show();
    if (!QTest::qWaitForWindowActive(&window))
        qWarning("%s did not become active", qPrintable(name));
    return window;
}

void tst_Layout::clientSize_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QSize>("size");

    QTest::newRow("Form1") << u"Form1"_s << QSize(351, 125);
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

    QTest::newRow("Form1 Option1") << u"Form1"_s << u"Option1"_s << QRect(QPoint(40, 40), QPoint(56, 56));
    QTest::newRow("Form1 Option2") << u"Form1"_s << u"Option2"_s << QRect(QPoint(40, 64), QPoint(56, 80));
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
}

void tst_Layout::clickGoesToFrontControl()
{
    QFETCH(QString, window);
    QFETCH(QPoint, point);
    QFETCH(QString, control);

    forms::Window &form = shown(window);
    QWidget *front = form.childAt(point);
    QVERIFY(front);
    QCOMPARE(front->objectName(), control);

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

int main(int argc, char *argv[])
{
    forms::prepareScaling();
    QApplication app(argc, argv);
    forms::prepareApplication(app);
    tst_Layout test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_layout.moc"
