/*
 * Plays the quiz through a fresh QuizFixture for each test and checks the result window that
 * follows the tenth question: its grade, when the grade is written, and how the program ends. Some
 * tests answer by real clicks through walk(), others write the question labels directly, and both
 * then read the result window back through the fixture's registry. The wrong-answer counts travel
 * as label text, so what stands in each Label2 when the result window is shown decides the grade.
 * A failed check inside a helper only leaves that helper, so callers ask currentTestFailed()
 * before going on.
 */
#include "quiz.h"
#include "quiz_fixture.h"
#include "result_window.h"

#include <QApplication>

using namespace Qt::StringLiterals;

class tst_ResultWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void gradeFromLabels_data();
    void gradeFromLabels();
    void countsLeftByRealPresses();
    void gradeWrittenBeforeFirstShow();
    void exitEndsProgram();
    void closeBoxOfAnyWindowEnds_data();
    void closeBoxOfAnyWindowEnds();
    void overflowAfterResultShownStillEnds();

private:
    quiz::ResultWindow &result();
    // Walks every question window by real clicks; scripts[i] is played on Form(i+1).
    void walk(const QStringList &scripts);
    std::unique_ptr<QuizFixture> m_quiz;
};

// Qt Test calls this before every test function and every data row, so no row sees labels, counts
// or an end status left by another.
void tst_ResultWindow::init()
{
    m_quiz = std::make_unique<QuizFixture>();
}

void tst_ResultWindow::cleanup()
{
    m_quiz.reset();
}

// Ends the whole test run if the window is not there: a function that returns a reference cannot
// use QVERIFY, which returns without a value.
quiz::ResultWindow &tst_ResultWindow::result()
{
    auto *window =
        qobject_cast<quiz::ResultWindow *>(m_quiz->registry->existing(quiz::resultWindow));
    if (!window)
        qFatal("no result window");
    return *window;
}

// Each script has to end on an answer that passes the question, because the window must be hidden
// after its script. An empty list only starts the quiz and leaves Form1 showing.
void tst_ResultWindow::walk(const QStringList &scripts)
{
    QVERIFY(m_quiz->registry->start(quiz::startWindow));
    for (qsizetype i = 0; i < scripts.size(); ++i) {
        forms::Window &window = m_quiz->question(u"Form%1"_s.arg(i + 1));
        QVERIFY2(window.isVisible(), qPrintable(window.name()));
        QuizFixture::play(window, scripts[i]);
        QVERIFY2(!window.isVisible(), qPrintable(window.name()));
    }
}

void tst_ResultWindow::gradeFromLabels_data()
{
    QTest::addColumn<QStringList>("labels"); // Form1 to Form10
    QTest::addColumn<QString>("grade");

    // Spreads a total over the ten windows as they would write it.
    auto counts = [](int total) {
        QStringList labels;
        for (int i = 0; i < 10; ++i) {
            // One label holds at most 32767, so the rest moves to the next window. 4 becomes one
            // label of 4 and nine of 0, while 327670 is exactly 10 * 32767 and fills all ten.
            const int count = std::min(total, 32767);
            labels << forms::numberText(count);
            total -= count;
        }
        return labels;
    };
    QTest::newRow("total 0") << counts(0) << u" 5"_s;
    QTest::newRow("total 4") << counts(4) << u" 4"_s;
    QTest::newRow("total 5") << counts(5) << u" 3"_s;
    QTest::newRow("total 16") << counts(16) << u" 1"_s;
    QTest::newRow("total 17") << counts(17) << u" 0"_s;
    QTest::newRow("total 23") << counts(23) << u" 0"_s;
    QTest::newRow("total 24") << counts(24) << u"-1"_s;
    QTest::newRow("total 27") << counts(27) << u"-1"_s;
    QTest::newRow("total 28") << counts(28) << u"-2"_s;
    QTest::newRow("largest total") << counts(327670) << u"-81912"_s;

    // 12 + 3 = 15, and 5 - 3.75 = 1.25 is cut to 1.
    QStringList spread = counts(0);
    spread[0] = u" 12"_s;
    spread[4] = u" 3"_s;
    QTest::newRow("number text with its blank") << spread << u" 1"_s;
    QStringList marks = counts(0);
    marks[7] = u"???"_s;
    marks[9] = u"?"_s;
    QTest::newRow("marks read as 0") << marks << u" 5"_s;
    QStringList empty = counts(0);
    empty[2] = QString();
    QTest::newRow("empty label reads as 0") << empty << u" 5"_s;
}

void tst_ResultWindow::gradeFromLabels()
{
    QFETCH(QStringList, labels);
    QFETCH(QString, grade);

    // No question is played here: the captions go straight into the labels, which lets a row use
    // totals that would take far too many clicks. All ten must be in place before Show(), since
    // the grade is made from them.
    for (qsizetype i = 0; i < labels.size(); ++i) {
        forms::Window &question = m_quiz->registry->instance(u"Form%1"_s.arg(i + 1));
        question.label(u"Label2"_s).setCaption(labels[i]);
    }
    m_quiz->registry->runHandler([&] { m_quiz->registry->instance(quiz::resultWindow).Show(); });

    QCOMPARE(result().label(u"Label2"_s).Caption(), grade);
    QVERIFY(m_quiz->errors.isEmpty());
}

// The labels read as 2 + 0 + 1 + 0 + 2 + 2 + 0 + 0 + 1 + 3 = 11, and 5 - 11 / 4 = 2.25 is cut to
// 2.
void tst_ResultWindow::countsLeftByRealPresses()
{
    walk({
        u"2 N N 1 N"_s,   // 2
        u"3 N"_s,         // 0
        u"2 N 1 N"_s,     // 1
        u"2 N"_s,         // 0
        u"1 N 3 N"_s,     // 2: the wrong answer stays selected at the last press
        u"1 N 2 N 3 N"_s, // 2
        u"2 N"_s,         // 0
        u"2 N 3 N 1 N"_s, // "???": the panel's wrong answer writes after passing on
        u"3 N 1 N"_s,     // 1
        u"3 N 2 N 1 N"_s, // 3 read, then "?" written after the result read it
    });
    if (QTest::currentTestFailed())
        return;
    // Both windows count a fourth wrong try during the press that passes them. Form8 then holds
    // marks that read as 0 when the total is made, while Form10 still showed 3 at that moment and
    // changed afterwards.
    QCOMPARE(QuizFixture::feedback(m_quiz->question(u"Form8"_s)), u"???"_s);
    QCOMPARE(m_quiz->question(u"Form8"_s).wrongTries(), 4);
    QCOMPARE(QuizFixture::feedback(m_quiz->question(u"Form10"_s)), u"?"_s);
    QCOMPARE(m_quiz->question(u"Form10"_s).wrongTries(), 4);

    QVERIFY(result().isVisible());
    QCOMPARE(result().totalWrong(), 11.0);
    QCOMPARE(result().label(u"Label2"_s).Caption(), u" 2"_s);
    QVERIFY(m_quiz->errors.isEmpty());
}

// The watcher has to exist before walk(), because the first show happens during the last press.
// Only Form10 has a wrong try, so the total is 1 and 4.75 is cut to 4.
void tst_ResultWindow::gradeWrittenBeforeFirstShow()
{
    // What the pupil could see at the moment the result window first shows.
    ResultShowWatcher watcher(*m_quiz->registry);
    walk({u"1 N"_s, u"3 N"_s, u"1 N"_s, u"2 N"_s, u"3 N"_s, u"3 N"_s, u"2 N"_s, u"1 N"_s, u"1 N"_s,
          u"2 N 1 N"_s});
    if (QTest::currentTestFailed())
        return;

    QVERIFY(watcher.seen);
    QCOMPARE(watcher.grade, u" 4"_s);
    // The order is fixed: the result window shows while Form10 is still visible, and Form10 is
    // hidden by the time the press is over.
    QVERIFY(watcher.lastQuestionVisible);
    QVERIFY(!m_quiz->question(u"Form10"_s).isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(&result()));
    QCOMPARE(QApplication::focusWidget(), &result().button(u"Command1"_s));
}

void tst_ResultWindow::exitEndsProgram()
{
    walk({u"1 N"_s, u"3 N"_s, u"1 N"_s, u"2 N"_s, u"3 N"_s, u"3 N"_s, u"2 N"_s, u"1 N"_s, u"1 N"_s,
          u"1 N"_s});
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(result().label(u"Label2"_s).Caption(), u" 5"_s);
    QuizFixture::pressNext(result());

    // An optional keeps "ended with status 0" apart from "not ended yet", which a plain int of 0
    // could not do.
    QCOMPARE(m_quiz->endStatus, std::optional<int>(0));
    QVERIFY(!result().isVisible());
    for (int i = 1; i <= 10; ++i)
        QVERIFY(!m_quiz->question(u"Form%1"_s.arg(i)).isVisible());
    QVERIFY(m_quiz->errors.isEmpty());
}

void tst_ResultWindow::closeBoxOfAnyWindowEnds_data()
{
    QTest::addColumn<int>("answered"); // question windows passed before the close
    // The first question, one in the middle, the last question, and with 10 the result window
    // itself.
    for (int answered : {0, 4, 9, 10})
        QTest::addRow("after %d answers", answered) << answered;
}

void tst_ResultWindow::closeBoxOfAnyWindowEnds()
{
    QFETCH(int, answered);
    const QStringList rightAnswers{u"1 N"_s, u"3 N"_s, u"1 N"_s, u"2 N"_s, u"3 N"_s,
                                   u"3 N"_s, u"2 N"_s, u"1 N"_s, u"1 N"_s, u"1 N"_s};
    walk(rightAnswers.first(answered));
    if (QTest::currentTestFailed())
        return;
    forms::Window &current =
        answered < 10
            ? static_cast<forms::Window &>(m_quiz->question(u"Form%1"_s.arg(answered + 1)))
            : result();
    QVERIFY(current.isVisible());
    QVERIFY(current.close());

    QCOMPARE(m_quiz->endStatus, std::optional<int>(0));
    QVERIFY(m_quiz->registry->hasEnded());
    QVERIFY(!current.isVisible());
}

// Form10 is brought to 32767 wrong tries and then passed with a wrong answer also selected. The
// result reads 32767 first, 5 - 8191.75 = -8186.75 cut to -8186, and the count that follows
// overflows and ends the program with status 1.
void tst_ResultWindow::overflowAfterResultShownStillEnds()
{
    QVERIFY(m_quiz->registry->start(quiz::startWindow));
    // Stands in for nine answered questions, so that the run can begin at Form10 with a total made
    // up of its count alone.
    m_quiz->registry->runHandler([&] {
        for (int i = 1; i <= 9; ++i)
            m_quiz->registry->instance(u"Form%1"_s.arg(i)).label(u"Label2"_s).setCaption(u" 0"_s);
        m_quiz->registry->instance(u"Form10"_s).Show();
    });
    quiz::QuestionWindow &last = m_quiz->question(u"Form10"_s);
    // One below the overflow: 32767 is the highest count a window can hold, so the next wrong try
    // is the one that fails.
    m_quiz->driveWrongTriesTo(last, 2, 32767);
    if (QTest::currentTestFailed())
        return;
    // Option 1 passes the question and option 3 is wrong; both stay selected, so a single press
    // does both.
    QuizFixture::select(last, 1);
    QuizFixture::select(last, 3);
    QuizFixture::pressNext(last);

    QCOMPARE(result().label(u"Label2"_s).Caption(), u"-8186"_s);
    QCOMPARE(QuizFixture::feedback(last), u"?"_s);
    QCOMPARE(m_quiz->errors.size(), 1);
    QVERIFY(m_quiz->errors.front().contains(u"Переполнение"_s));
    QCOMPARE(m_quiz->endStatus, std::optional<int>(1));
    QVERIFY(!result().isVisible());
}

// Written out instead of using QTEST_MAIN because prepareApplication() must run after the
// QApplication exists and before any test creates a window.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    forms::prepareApplication(app);
    tst_ResultWindow test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_result_window.moc"
