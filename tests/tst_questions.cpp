// The ten question windows of the quiz, each answered as a pupil would.
#include "grade.h"
#include "quiz.h"
#include "quiz_fixture.h"
#include "result_window.h"

#include <QApplication>

#include <map>

using namespace Qt::StringLiterals;

namespace {

// One window's answers. `right` counts options from 1, and an option absent from `marks` is either
// the right one or not in that window: Form4 has right 2 and a mark for option 1 alone, because it
// has only two options.
struct Key
{
    int right;
    std::map<int, QString> marks; // wrong option -> its mark
};

// Which answer is right in each window and what each wrong one writes.
const std::map<int, Key> &answerKeys()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid
    // for the loop in presses_data().
    static const std::map<int, Key> keys{
        {1, {1, {{2, u"?"_s}}}},
        {2, {3, {{1, u"?"_s}, {2, u"???"_s}}}},
        {3, {1, {{2, u"?"_s}}}},
        {4, {2, {{1, u"???"_s}}}},
        {5, {3, {{1, u"???"_s}, {2, u"?"_s}}}},
        {6, {3, {{1, u"???"_s}, {2, u"?"_s}}}},
        {7, {2, {{1, u"?"_s}, {3, u"???"_s}}}},
        {8, {1, {{2, u"???"_s}, {3, u"???"_s}}}},
        {9, {1, {{2, u"???"_s}, {3, u"?"_s}}}},
        {10, {1, {{2, u"?"_s}, {3, u"?"_s}}}},
    };
    return keys;
}

QString formName(int number)
{
    return u"Form%1"_s.arg(number);
}

} // namespace

class tst_Questions : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void captionAndFreshState_data();
    void captionAndFreshState();
    void presses_data();
    void presses();
    void overflowWithBothGroupsWrong_data();
    void overflowWithBothGroupsWrong();
    void overflowAfterPassingOn_data();
    void overflowAfterPassingOn();

private:
    quiz::QuestionWindow &open(int number);
    std::unique_ptr<QuizFixture> m_quiz;
};

void tst_Questions::init()
{
    m_quiz = std::make_unique<QuizFixture>();
}

void tst_Questions::cleanup()
{
    m_quiz.reset();
}

// Shows the window directly, without answering the ones before it. The reference must not be used
// after cleanup(), which discards the quiz it came from.
quiz::QuestionWindow &tst_Questions::open(int number)
{
    m_quiz->show(formName(number));
    return m_quiz->question(formName(number));
}

void tst_Questions::captionAndFreshState_data()
{
    QTest::addColumn<int>("number");
    for (int number = 1; number <= 10; ++number)
        QTest::addRow("Form%d", number) << number;
}

void tst_Questions::captionAndFreshState()
{
    QFETCH(int, number);
    quiz::QuestionWindow &window = open(number);
    QCOMPARE(window.Caption(), QString::number(number));
    QCOMPARE(QuizFixture::feedback(window), QString());
    QCOMPARE(window.wrongTries(), 0);
    // Windows 1, 3 and 4 have two options, the others three. The last check looks for one more
    // than that, such as Option3 in Form1, so an extra option fails the test.
    const int options = number == 1 || number == 3 || number == 4 ? 2 : 3;
    for (int option = 1; option <= options; ++option)
        QVERIFY(!window.option(u"Option%1"_s.arg(option)).Value());
    QVERIFY(!window.findChild<forms::OptionButton *>(u"Option%1"_s.arg(options + 1)));
}

void tst_Questions::presses_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("script"); // "2" selects Option2, "N" presses "Далее"
    QTest::addColumn<QString>("feedback");
    QTest::addColumn<int>("wrongTries");
    QTest::addColumn<bool>("passedOn");
    QTest::addColumn<int>("resultReads"); // what the result window read for question 10

    for (const auto &[number, key] : answerKeys()) {
        // Minus one marks rows that do not reach the result window. In Form10 the right answer
        // leads there, and without wrong tries it reads 0.
        const int reads = number == 10 ? 0 : -1;
        // Pressing with nothing selected must leave the label, the count and the window as they
        // were.
        QTest::addRow("Form%d no selection", number)
            << number << u"N N N"_s << QString() << 0 << false << -1;
        QTest::addRow("Form%d right at first press", number)
            << number << u"%1 N"_s.arg(key.right) << u" 0"_s << 0 << true << reads;
        for (const auto &[option, mark] : key.marks)
            QTest::addRow("Form%d Option%d wrong twice", number, option)
                << number << u"%1 N N"_s.arg(option) << mark << 2 << false << -1;
    }

    // Wrong, then right, in the windows of one option group.
    QTest::newRow("Form1 wrong then right") << 1 << u"2 N 1 N"_s << u" 1"_s << 1 << true << -1;
    QTest::newRow("Form2 both wrong then right")
        << 2 << u"1 N N 2 N 3 N"_s << u" 3"_s << 3 << true << -1;
    QTest::newRow("Form3 ten wrong then right")
        << 3 << u"2 N N N N N N N N N N 1 N"_s << u" 10"_s << 10 << true << -1;
    QTest::newRow("Form4 wrong then right") << 4 << u"1 N N N 2 N"_s << u" 3"_s << 3 << true << -1;
    QTest::newRow("Form6 wrong in turn") << 6 << u"1 N 2 N 1 N"_s << u"???"_s << 3 << false << -1;
    QTest::newRow("Form6 wrong then right") << 6 << u"2 N 3 N"_s << u" 1"_s << 1 << true << -1;
    QTest::newRow("Form7 wrong then right")
        << 7 << u"1 N N 3 N 2 N"_s << u" 3"_s << 3 << true << -1;
    // Option 1 replaces the right option 2 before the press, so one wrong try is counted and the
    // window stays.
    QTest::newRow("Form7 only the selection at the press")
        << 7 << u"2 1 N"_s << u"?"_s << 1 << false << -1;
    QTest::newRow("Form9 wrong then right")
        << 9 << u"2 N N 3 N 1 N"_s << u" 3"_s << 3 << true << -1;

    // Form5: the right answer is alone in the panel's group, so a wrong answer of
    // the window's group stays selected beside it and counts at the passing press.
    QTest::newRow("Form5 wrong and right together")
        << 5 << u"1 3 N"_s << u" 1"_s << 1 << true << -1;
    QTest::newRow("Form5 right and wrong together")
        << 5 << u"3 1 N"_s << u" 1"_s << 1 << true << -1;
    QTest::newRow("Form5 wrong pressed, then right")
        << 5 << u"2 N 3 N"_s << u" 2"_s << 2 << true << -1;
    // Option 2 replaces option 1 within the window's group, which leaves one wrong answer to count
    // beside the right one.
    QTest::newRow("Form5 three selections, one press")
        << 5 << u"1 2 3 N"_s << u" 1"_s << 1 << true << -1;
    // Three presses on 1 and one on 2 make 4. Option 2 is still selected beside 3 at the last
    // press and adds the fifth.
    QTest::newRow("Form5 four wrong presses then right")
        << 5 << u"1 N N N 2 N 3 N"_s << u" 5"_s << 5 << true << -1;

    // Form8: the panel's answer is wrong and tested last, even on the hidden window.
    QTest::newRow("Form8 panel wrong stays selected")
        << 8 << u"3 N 3 N"_s << u"???"_s << 2 << false << -1;
    QTest::newRow("Form8 both groups wrong") << 8 << u"2 3 N"_s << u"???"_s << 2 << false << -1;
    QTest::newRow("Form8 both groups wrong, other order")
        << 8 << u"3 2 N"_s << u"???"_s << 2 << false << -1;
    // The first press adds 1 for the panel, the second adds 2 because both groups are wrong.
    QTest::newRow("Form8 panel, then both") << 8 << u"3 N 2 N"_s << u"???"_s << 3 << false << -1;
    QTest::newRow("Form8 right with panel wrong") << 8 << u"1 3 N"_s << u"???"_s << 1 << true << -1;
    QTest::newRow("Form8 panel wrong with right") << 8 << u"3 1 N"_s << u"???"_s << 1 << true << -1;
    QTest::newRow("Form8 panel pressed, then right")
        << 8 << u"3 N 1 N"_s << u"???"_s << 2 << true << -1;
    // Option 1 replaces 2 in the window's group while 3 stays in the panel, so each of the two
    // presses adds one.
    QTest::newRow("Form8 window wrong, panel, right")
        << 8 << u"2 N 3 1 N"_s << u"???"_s << 2 << true << -1;
    QTest::newRow("Form8 window wrong then right")
        << 8 << u"2 N 1 N"_s << u" 1"_s << 1 << true << -1;

    // Form10: the result window reads the count before the panel's mark is written.
    QTest::newRow("Form10 both groups wrong, three presses")
        << 10 << u"2 3 N N N"_s << u"?"_s << 6 << false << -1;
    QTest::newRow("Form10 wrong then right") << 10 << u"2 N 1 N"_s << u" 1"_s << 1 << true << 1;
    // The count goes to 1, then to 3 with both groups wrong. The result window reads 3, and only
    // then does the panel add the fourth try and write "?".
    QTest::newRow("Form10 count read before the mark")
        << 10 << u"3 N 2 N 1 N"_s << u"?"_s << 4 << true << 3;
    QTest::newRow("Form10 panel wrong never pressed")
        << 10 << u"3 1 N"_s << u"?"_s << 1 << true << 0;
    QTest::newRow("Form10 right, then panel wrong") << 10 << u"1 3 N"_s << u"?"_s << 1 << true << 0;
}

void tst_Questions::presses()
{
    QFETCH(int, number);
    QFETCH(QString, script);
    QFETCH(QString, feedback);
    QFETCH(int, wrongTries);
    QFETCH(bool, passedOn);
    QFETCH(int, resultReads);

    quiz::QuestionWindow &window = open(number);
    QuizFixture::play(window, script);

    QCOMPARE(QuizFixture::feedback(window), feedback);
    QCOMPARE(window.wrongTries(), wrongTries);
    QCOMPARE(window.isVisible(), !passedOn);
    QVERIFY(m_quiz->errors.isEmpty());

    const QString nextName = number == 10 ? quiz::resultWindow : formName(number + 1);
    // existing() gives null for a window that has not been created, so the pointer itself tells
    // whether the quiz moved on.
    forms::Window *next = m_quiz->registry->existing(nextName);
    QCOMPARE(next != nullptr, passedOn);
    if (!next)
        return;
    QVERIFY(next->isVisible());
    if (auto *result = qobject_cast<quiz::ResultWindow *>(next)) {
        // The other nine were created by the reading, with nothing in their labels.
        QCOMPARE(result->totalWrong(), double(resultReads));
        QCOMPARE(result->label(u"Label2"_s).Caption(),
                 forms::numberText(quiz::gradeFor(resultReads)));
        // The result window must have created these nine to read them, since the pointers are used
        // here directly.
        for (int other = 1; other <= 9; ++other)
            QVERIFY(!m_quiz->registry->existing(formName(other))->isVisible());
    } else {
        // After questions 1 to 9 the next name is again that of a question window, which is what
        // makes the static cast valid.
        auto &question = static_cast<quiz::QuestionWindow &>(*next);
        QCOMPARE(QuizFixture::feedback(question), QString());
        QCOMPARE(question.wrongTries(), 0);
    }
}

void tst_Questions::overflowWithBothGroupsWrong_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("mark");
    QTest::newRow("Form8") << 8 << u"???"_s;
    QTest::newRow("Form10") << 10 << u"?"_s;
}

// One below the top: the window's wrong answer reaches the top, the panel's one overflows.
void tst_Questions::overflowWithBothGroupsWrong()
{
    QFETCH(int, number);
    QFETCH(QString, mark);

    quiz::QuestionWindow &window = open(number);
    m_quiz->driveWrongTriesTo(window, 2, 32766);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(window.wrongTries(), 32766);
    QuizFixture::select(window, 3);
    window.label(u"Label2"_s).setCaption(QString());
    QuizFixture::pressNext(window);

    QCOMPARE(QuizFixture::feedback(window), mark);
    QCOMPARE(window.wrongTries(), 32767);
    QCOMPARE(m_quiz->errors.size(), 1);
    QVERIFY(m_quiz->errors.front().contains(u"Переполнение"_s));
    QCOMPARE(m_quiz->endStatus, std::optional<int>(1));
}

void tst_Questions::overflowAfterPassingOn_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("next");
    // The real message box runs its own event loop while the press that raised the
    // error is still being delivered, and the passed window gives back its native
    // window inside that loop.
    QTest::addColumn<bool>("realMessage");
    QTest::newRow("Form8") << 8 << u"???"_s << u"Form9"_s << false;
    QTest::newRow("Form10") << 10 << u"?"_s << quiz::resultWindow << false;
    QTest::newRow("Form10 real message") << 10 << u"?"_s << quiz::resultWindow << true;
}

// At the top with the right answer and the panel's wrong one: the window passes
// on first, then the panel's answer overflows on the hidden window.
void tst_Questions::overflowAfterPassingOn()
{
    QFETCH(int, number);
    QFETCH(QString, mark);
    QFETCH(QString, next);
    QFETCH(bool, realMessage);

    if (realMessage)
        m_quiz =
            std::make_unique<QuizFixture>(QuizFixture::Windows::Quiz, QuizFixture::Messages::Real);
    quiz::QuestionWindow &window = open(number);
    m_quiz->driveWrongTriesTo(window, 2, 32767);
    if (QTest::currentTestFailed())
        return;
    QuizFixture::select(window, 1);
    QuizFixture::select(window, 3);

    QStringList errors;
    if (realMessage) {
        // Answered only once the hidden window has let go of its native window, so
        // that this happens under the message.
        MessageBoxAnswerer answerer([&window] { return !window.windowHandle(); });
        const QWidget &button = window.button(u"Command1"_s);
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                          button.mapTo(&window, button.rect().center()));
        errors = answerer.texts;
    } else {
        QuizFixture::pressNext(window);
        errors = m_quiz->errors;
    }

    QCOMPARE(QuizFixture::feedback(window), mark);
    QCOMPARE(window.wrongTries(), 32767);
    forms::Window *shownNext = m_quiz->registry->existing(next);
    QVERIFY(shownNext);
    if (number == 10)
        QCOMPARE(shownNext->label(u"Label2"_s).Caption(), u"-8186"_s);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.front().contains(u"Переполнение"_s), qPrintable(errors.front()));
    QCOMPARE(m_quiz->endStatus, std::optional<int>(1));
    QVERIFY(!shownNext->isVisible());
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    forms::prepareApplication(app);
    tst_Questions test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_questions.moc"
