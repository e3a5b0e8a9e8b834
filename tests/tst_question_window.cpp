/*
 * Runs a question window through selections, button presses, key presses and closing, and checks
 * what it shows, counts and opens. It uses two definitions: the quiz's first question as Form1,
 * and a three-answer copy of it as Form2. The fixture is rebuilt around every test function and
 * data row, so no count or error carries over. Scripts such as "2 N" select Option2 and press the
 * button; the tests then read the feedback label, the wrong-try count, visibility, the collected
 * errors and the end status.
 */
#include "quiz_fixture.h"

#include <QApplication>
#include <QWindow>

using namespace Qt::StringLiterals;
using quiz::QuestionDefinition;
using quiz::QuestionWindow;

namespace {

// The first question as the quiz has it, and a second window of three answers
// in one group made for these tests (the quiz's own second question may change).
const QuestionDefinition &firstQuestion()
{
    return quiz::questionDefinitions().front();
}

const QuestionDefinition &threeAnswerQuestion()
{
    // Built once, on first use, from a copy, so the quiz's own definition stays untouched and the
    // returned reference stays valid for later tests.
    static const QuestionDefinition question = [] {
        QuestionDefinition q = firstQuestion();
        q.window = u"Form2"_s;
        q.caption = u"2"_s;
        // Goes in as the second control, so the copied question must have at least one.
        q.controls.insert(q.controls.begin() + 1, {u"Option3"_s,
                                                   forms::ControlKind::OptionButton,
                                                   quiz::Container::Window,
                                                   {3000, 600, 255, 255},
                                                   5});
        q.answers = {quiz::wrongAnswer(u"?"_s), quiz::wrongAnswer(u"???"_s), quiz::rightAnswer()};
        // defineTestWindows() defines no Form3, and missingNextWindowIsReportedNotCrashed()
        // depends on that.
        q.next = u"Form3"_s;
        return q;
    }();
    return question;
}

void defineTestWindows(forms::Registry &registry)
{
    for (const QuestionDefinition *question : {&firstQuestion(), &threeAnswerQuestion()}) {
        // The lambda copies the pointer, not the definition, so it outlives the loop variable, but
        // the definition itself must outlive the registry.
        registry.define(question->window, [question](forms::Registry &owner) {
            return std::make_unique<QuestionWindow>(owner, *question);
        });
    }
}

} // namespace

class tst_QuestionWindow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each test function, and around each row of those
    // with a _data() partner.
    void init();
    void cleanup();

    void startShowsFirstWindowEmpty();
    void presses_data();
    void presses();
    void passingOnShowsNextWindowFreshAndHidesThisOne();
    void twoWrongAnswersOfOneGroup();
    void keyboardPresses_data();
    void keyboardPresses();
    void heldKeyPressesOnce_data();
    void heldKeyPressesOnce();
    void overflowShowsMarkKeepsCountAndEnds();
    void errorMessageIsShownThenProgramEnds();
    void missingNextWindowIsReportedNotCrashed();
    void closeBoxEndsProgram();

private:
    // Goes through m_quiz on each call, so it works only between init() and cleanup(), and never
    // reaches a window of another registry.
    QuestionWindow &form1() { return m_quiz->question(u"Form1"_s); }
    std::unique_ptr<QuizFixture> m_quiz;
};

void tst_QuestionWindow::init()
{
    m_quiz = std::make_unique<QuizFixture>(QuizFixture::Windows::None);
    // The windows must be defined before start() asks for Form1 by name. A failed check in init()
    // makes Qt Test skip the test body.
    defineTestWindows(*m_quiz->registry);
    QVERIFY(m_quiz->registry->start(u"Form1"_s));
    QVERIFY(QTest::qWaitForWindowExposed(&form1()));
}

void tst_QuestionWindow::cleanup()
{
    // Destroys the old fixture before the next init() constructs another; assigning there alone
    // would let the two overlap for a moment.
    m_quiz.reset();
}

void tst_QuestionWindow::startShowsFirstWindowEmpty()
{
    QuestionWindow &window = form1();
    QVERIFY(window.isVisible());
    QCOMPARE(window.Caption(), u"1"_s);
    QCOMPARE(QuizFixture::feedback(window), QString());
    QCOMPARE(window.wrongTries(), 0);
    QVERIFY(!window.option(u"Option1"_s).Value());
    QVERIFY(!window.option(u"Option2"_s).Value());
    // The next window is created only on passing on, not at start.
    QVERIFY(!m_quiz->registry->existing(u"Form2"_s));
}

void tst_QuestionWindow::presses_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("feedback");
    QTest::addColumn<int>("wrongTries");
    QTest::addColumn<bool>("passedOn");

    QTest::newRow("no selection, pressed often") << u"N N N N"_s << QString() << 0 << false;
    QTest::newRow("wrong once") << u"2 N"_s << u"?"_s << 1 << false;
    QTest::newRow("wrong pressed twice") << u"2 N N"_s << u"?"_s << 2 << false;
    QTest::newRow("right at first press") << u"1 N"_s << u" 0"_s << 0 << true;
    // Three presses on Option2 count 3; the press on Option1 then adds nothing, writes " 3" with
    // its leading space, and passes on.
    QTest::newRow("wrong three times then right") << u"2 N N N 1 N"_s << u" 3"_s << 3 << true;
    QTest::newRow("selections without a press count nothing") << u"2 1 N"_s << u" 0"_s << 0 << true;
    QTest::newRow("only the selection at the press counts") << u"1 2 N"_s << u"?"_s << 1 << false;
    QTest::newRow("clicking a selected option keeps it") << u"2 2 2 N"_s << u"?"_s << 1 << false;
}

void tst_QuestionWindow::presses()
{
    QFETCH(QString, script);
    QFETCH(QString, feedback);
    QFETCH(int, wrongTries);
    QFETCH(bool, passedOn);

    QuizFixture::play(form1(), script);

    QCOMPARE(QuizFixture::feedback(form1()), feedback);
    QCOMPARE(form1().wrongTries(), wrongTries);
    QCOMPARE(form1().isVisible(), !passedOn);
    forms::Window *next = m_quiz->registry->existing(u"Form2"_s);
    // Form2 must exist exactly when the row passes on, so a window created too early fails as
    // well.
    QCOMPARE(next != nullptr, passedOn);
    if (next)
        QVERIFY(next->isVisible());
    QVERIFY(m_quiz->errors.isEmpty());
    QVERIFY(!m_quiz->endStatus);
}

void tst_QuestionWindow::passingOnShowsNextWindowFreshAndHidesThisOne()
{
    // Kept to compare identity at the end: equal contents would not prove that it is still the
    // same window.
    forms::Window *const first = &form1();
    const QImage picture = form1().pictureBox(u"Picture1"_s).picture();
    QuizFixture::play(form1(), u"2 N N N"_s);
    QuizFixture::select(form1(), 1);
    QVERIFY(!form1().option(u"Option2"_s).Value()); // one group: selecting 1 cleared 2
    QuizFixture::pressNext(form1());

    QuestionWindow &next = m_quiz->question(u"Form2"_s);
    QVERIFY(QTest::qWaitForWindowExposed(&next));
    QCOMPARE(next.Caption(), u"2"_s);
    QCOMPARE(QuizFixture::feedback(next), QString());
    QCOMPARE(next.wrongTries(), 0);
    for (int option = 1; option <= 3; ++option)
        QVERIFY(!next.option(u"Option%1"_s.arg(option)).Value());

    // The passed window is hidden, gives back its on-screen window, and keeps what
    // it showed for the result.
    QVERIFY(!form1().isVisible());
    // The native window is released from the event loop some time after hiding, so this check has
    // to retry.
    QTRY_VERIFY(!form1().windowHandle());
    QVERIFY(form1().option(u"Option1"_s).Value());
    QCOMPARE(form1().pictureBox(u"Picture1"_s).picture(), picture);
    QCOMPARE(QuizFixture::feedback(form1()), u" 3"_s);
    QCOMPARE(form1().wrongTries(), 3);
    // A passed window stays the one instance: a later reference must not create it anew.
    QCOMPARE(&m_quiz->registry->instance(u"Form1"_s), first);
}

void tst_QuestionWindow::twoWrongAnswersOfOneGroup()
{
    QuizFixture::play(form1(), u"1 N"_s);
    QuestionWindow &window = m_quiz->question(u"Form2"_s);

    QuizFixture::play(window, u"1 N"_s);
    QCOMPARE(QuizFixture::feedback(window), u"?"_s);
    QuizFixture::play(window, u"2 N"_s);
    QCOMPARE(QuizFixture::feedback(window), u"???"_s);
    // One try from each wrong option: the count belongs to the window, not to the option.
    QCOMPARE(window.wrongTries(), 2);
    QVERIFY(!window.option(u"Option1"_s).Value());
    QVERIFY(window.isVisible());
}

void tst_QuestionWindow::keyboardPresses_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("space") << int(Qt::Key_Space);
    QTest::newRow("return") << int(Qt::Key_Return);
    QTest::newRow("enter") << int(Qt::Key_Enter);
}

void tst_QuestionWindow::keyboardPresses()
{
    QFETCH(int, key);
    QuizFixture::select(form1(), 2);
    forms::CommandButton &next = form1().button(u"Command1"_s);
    next.setFocus();
    QTest::keyClick(&next, Qt::Key(key));
    QCOMPARE(form1().wrongTries(), 1);
    // A second full press and release must count again, unlike the repeats in
    // heldKeyPressesOnce().
    QTest::keyClick(&next, Qt::Key(key));
    QCOMPARE(form1().wrongTries(), 2);
    QCOMPARE(QuizFixture::feedback(form1()), u"?"_s);
}

void tst_QuestionWindow::heldKeyPressesOnce_data()
{
    keyboardPresses_data();
}

// A held key, as the window system delivers it: the first press, then repeated
// releases and presses marked as repeats, then the last release.
void tst_QuestionWindow::heldKeyPressesOnce()
{
    QFETCH(int, key);
    QuizFixture::select(form1(), 2);
    forms::CommandButton &next = form1().button(u"Command1"_s);
    next.setFocus();
    // Events enter at the native window and reach the button through its focus, so the focus must
    // be set first.
    QWindow *window = form1().windowHandle();

    qt_handleKeyEvent(window, QEvent::KeyPress, key, Qt::NoModifier);
    for (int repeat = 0; repeat < 5; ++repeat) {
        // The empty braces are the key's text; the final true marks the event as an auto-repeat.
        qt_handleKeyEvent(window, QEvent::KeyRelease, key, Qt::NoModifier, {}, true);
        qt_handleKeyEvent(window, QEvent::KeyPress, key, Qt::NoModifier, {}, true);
    }
    qt_handleKeyEvent(window, QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::processEvents();

    QCOMPARE(form1().wrongTries(), 1);
    QCOMPARE(QuizFixture::feedback(form1()), u"?"_s);
}

void tst_QuestionWindow::overflowShowsMarkKeepsCountAndEnds()
{
    m_quiz->driveWrongTriesTo(form1(), 2, 32767);
    // A failed check inside the helper returns only from the helper, so the failure has to be
    // tested here.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(form1().wrongTries(), 32767);
    QVERIFY(m_quiz->errors.isEmpty());
    form1().label(u"Label2"_s).setCaption(QString()); // to see the mark written again

    QuizFixture::pressNext(form1());

    // The label was emptied before the press, so this mark is new: it is written even though the
    // count cannot go past 32767.
    QCOMPARE(QuizFixture::feedback(form1()), u"?"_s);
    QCOMPARE(form1().wrongTries(), 32767);
    QCOMPARE(m_quiz->errors.size(), 1);
    QVERIFY2(m_quiz->errors.front().contains(u"Переполнение"_s),
             qPrintable(m_quiz->errors.front()));
    QCOMPARE(m_quiz->endStatus, std::optional<int>(1));
    QVERIFY(!form1().isVisible());

    // Nothing runs once the program has ended.
    QuizFixture::select(form1(), 1);
    // Option1 is the right answer, so a handler that still ran would replace the "?" and create
    // Form2.
    QuizFixture::pressNext(form1());
    QCOMPARE(QuizFixture::feedback(form1()), u"?"_s);
    QVERIFY(!m_quiz->registry->existing(u"Form2"_s));
}

void tst_QuestionWindow::errorMessageIsShownThenProgramEnds()
{
    // The real message box, found and answered as a pupil would.
    auto registry = std::make_unique<forms::Registry>();
    std::optional<int> status;
    // Records the status instead of ending the process, so the checks below can run.
    registry->setProgramEnd([&status](int s) { status = s; });
    defineTestWindows(*registry);
    QVERIFY(registry->start(u"Form1"_s));
    auto &window = *qobject_cast<QuestionWindow *>(registry->existing(u"Form1"_s));
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    bool windowVisibleUnderMessage = false;
    // Must exist, with whenShown set, before the error is raised: runHandler() does not return
    // until the box is answered.
    MessageBoxAnswerer answerer;
    answerer.whenShown = [&] { windowVisibleUnderMessage = window.isVisible(); };

    // An error raised inside a handler, as any failing call would.
    registry->runHandler([] { throw forms::OverflowError(); });

    QCOMPARE(answerer.texts.size(), 1);
    QVERIFY2(answerer.texts.front().contains(u"Переполнение"_s),
             qPrintable(answerer.texts.front()));
    // Sampled while the box was up: the windows are hidden only after the message is answered.
    QVERIFY(windowVisibleUnderMessage);
    QCOMPARE(status, std::optional<int>(1));
    QVERIFY(!window.isVisible());
    QVERIFY(registry->hasEnded());
}

void tst_QuestionWindow::missingNextWindowIsReportedNotCrashed()
{
    QuizFixture::play(form1(), u"1 N"_s);
    QuestionWindow &window = m_quiz->question(u"Form2"_s);
    QuizFixture::play(window, u"3 N"_s); // its next window is not defined

    QCOMPARE(m_quiz->errors.size(), 1);
    QVERIFY(m_quiz->errors.front().contains(u"Form3"_s));
    QCOMPARE(m_quiz->endStatus, std::optional<int>(1));
    QCOMPARE(QuizFixture::feedback(window), u" 0"_s); // written before the failing call
}

void tst_QuestionWindow::closeBoxEndsProgram()
{
    QuizFixture::play(form1(), u"1 N"_s);
    QuestionWindow &second = m_quiz->question(u"Form2"_s);
    // Closing ends the program with status 0 and no message, where an error ends it with 1.
    QVERIFY(second.close());

    QCOMPARE(m_quiz->endStatus, std::optional<int>(0));
    QVERIFY(m_quiz->errors.isEmpty());
    QVERIFY(!form1().isVisible());
    QVERIFY(!second.isVisible());
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Runs after the application object exists and before init() creates the first window.
    forms::prepareApplication(app);
    tst_QuestionWindow test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_question_window.moc"
