// A pupil who clicks and types everywhere: a long, seeded run of random real
// input across every window as it comes, checking after each event what must
// always hold. QUIZ_STORM_SEED picks the run; a failure names its seed and event
// so that it can be replayed.
#include "grade.h"
#include "quiz.h"
#include "quiz_fixture.h"
#include "result_window.h"

#include <QApplication>
#include <QRegularExpression>
#include <QWindow>

#include <map>
#include <random>

using namespace Qt::StringLiterals;

namespace {

constexpr int questionCount = 10;

QString formName(int number)
{
    return u"Form%1"_s.arg(number);
}

// The texts a question's label may hold: nothing, one or three question marks, or a number with a
// leading blank or a minus sign. " 12" and "-3" pass, "12" without its blank does not.
bool isFeedback(const QString &text)
{
    static const QRegularExpression numberText(u"^( [0-9]+|-[0-9]+)$"_s);
    return text.isEmpty() || text == u"?" || text == u"???" || numberText.match(text).hasMatch();
}

} // namespace

// Keeps one quiz running at a time and replaces it whenever it ends. The random generator and the
// two totals live through the whole run, while the other members belong to the current quiz and
// are renewed in restart().
class tst_Storm : public QObject
{
    Q_OBJECT

private slots:
    void randomInput();

private:
    void restart();
    forms::Window *visibleWindow(int *visibleCount) const;
    void sendRandomEvent(forms::Window &window);
    QString checkInvariants();

    std::mt19937 m_random;
    std::unique_ptr<QuizFixture> m_quiz;
    std::unique_ptr<ResultShowWatcher> m_watcher;
    // The last count seen for each question window, by name, so that a count which goes down is
    // noticed.
    std::map<QString, int> m_lastWrongTries;
    // The grade is checked once per quiz, at the first check that finds the result window.
    bool m_resultChecked = false;
    int m_roads = 0;
    int m_results = 0;
};

void tst_Storm::restart()
{
    // The watcher was built on the old quiz's registry, so it goes before that quiz does. The new
    // one is in place before start(), so it cannot miss a show.
    m_watcher.reset();
    m_quiz = std::make_unique<QuizFixture>();
    m_watcher = std::make_unique<ResultShowWatcher>(*m_quiz->registry);
    // New windows count from 0 again; an old value of 3 left here would make the first check
    // report a count going down.
    m_lastWrongTries.clear();
    m_resultChecked = false;
    ++m_roads;
    m_quiz->registry->start(quiz::startWindow);
}

// Returns null with a count of 0 when nothing shows. With several windows visible it returns the
// highest numbered one, and the count tells the caller.
forms::Window *tst_Storm::visibleWindow(int *visibleCount) const
{
    forms::Window *visible = nullptr;
    *visibleCount = 0;
    // Goes one number past the questions to take in the result window.
    for (int number = 1; number <= questionCount + 1; ++number) {
        forms::Window *window = m_quiz->registry->existing(formName(number));
        if (window && window->isVisible()) {
            visible = window;
            ++*visibleCount;
        }
    }
    return visible;
}

// Every draw from m_random moves the sequence on, so adding, removing or reordering a draw changes
// all later events of a seed. Input goes to the native window handle rather than to a chosen
// widget, so Qt itself decides which control gets it.
void tst_Storm::sendRandomEvent(forms::Window &window)
{
    QWindow *handle = window.windowHandle();
    const auto chance = [this](int percent) {
        return std::uniform_int_distribution<int>(0, 99)(m_random) < percent;
    };
    // Gives 0 to count - 1, so count must be at least 1; that is why an empty option list is
    // tested before it is used below.
    const auto pick = [this](int count) {
        return std::uniform_int_distribution<int>(0, count - 1)(m_random);
    };
    const auto centreOf = [&window](const QWidget &control) {
        return control.mapTo(&window, control.rect().center());
    };

    // Out of 100: 30 for an option, 15 for the button, 20 for a click anywhere, 30 for a key, 3
    // for a resize, 1 for maximizing or restoring, and 1 that closes the window one time in five.
    // That is about 40 closes in 20000 events, rare enough for many quizzes to get through to the
    // result.
    const int kind = pick(100);
    if (kind < 30) {
        // An option circle, or the result window's button, where there is no option.
        const auto options = window.findChildren<forms::OptionButton *>();
        const QWidget &target = options.isEmpty()
                                    ? static_cast<QWidget &>(window.button(u"Command1"_s))
                                    : *options[pick(int(options.size()))];
        QTest::mouseClick(handle, Qt::LeftButton, {}, centreOf(target));
    } else if (kind < 45) {
        QTest::mouseClick(handle, Qt::LeftButton, {}, centreOf(window.button(u"Command1"_s)));
    } else if (kind < 65) {
        const QPoint anywhere(pick(window.width()), pick(window.height()));
        QTest::mouseClick(handle, chance(90) ? Qt::LeftButton : Qt::RightButton, {}, anywhere);
    } else if (kind < 95) {
        static const Qt::Key keys[] = {Qt::Key_Tab,    Qt::Key_Backtab, Qt::Key_Space,
                                       Qt::Key_Return, Qt::Key_Enter,   Qt::Key_Left,
                                       Qt::Key_Right,  Qt::Key_Up,      Qt::Key_Down};
        const Qt::Key key = keys[pick(int(std::size(keys)))];
        QTest::keyClick(handle, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    } else if (kind < 98) {
        // Widths from 100 to 999 and heights from 60 to 759.
        window.resize(100 + pick(900), 60 + pick(700));
    } else if (kind < 99) {
        if (window.isMaximized())
            window.showNormal();
        else
            window.showMaximized();
    } else if (chance(20)) {
        window.close(); // the close box
    }
}

// Returns an empty string when everything holds, otherwise a description of the first broken rule.
// Call it only while the quiz is running: after the end no window is visible and the first rule
// would fail.
QString tst_Storm::checkInvariants()
{
    int visibleCount = 0;
    visibleWindow(&visibleCount);
    if (visibleCount != 1)
        return u"%1 windows shown"_s.arg(visibleCount);
    if (!m_quiz->errors.isEmpty())
        return u"error message: "_s + m_quiz->errors.join(u"; "_s);

    for (int number = 1; number <= questionCount; ++number) {
        auto *window =
            qobject_cast<quiz::QuestionWindow *>(m_quiz->registry->existing(formName(number)));
        if (!window)
            continue;
        const QString feedback = QuizFixture::feedback(*window);
        if (!isFeedback(feedback))
            return u"%1 shows \"%2\""_s.arg(window->name(), feedback);
        const int tries = window->wrongTries();
        // A window seen for the first time gets a 0 entry here, so its first count is compared
        // with 0.
        int &last = m_lastWrongTries[window->name()];
        if (tries < last || tries < 0 || tries > 32767)
            return u"%1 counts %2 after %3"_s.arg(window->name()).arg(tries).arg(last);
        last = tries;
    }

    auto *result =
        qobject_cast<quiz::ResultWindow *>(m_quiz->registry->existing(quiz::resultWindow));
    if (result && !m_resultChecked) {
        m_resultChecked = true;
        ++m_results;
        if (!m_watcher->seen)
            return u"the result window appeared without showing"_s;
        // Adds up the labels the watcher kept from the moment of showing, not the present ones,
        // because a question may still rewrite its label after the result has read it.
        double total = 0;
        for (const QString &label : m_watcher->labels)
            total += forms::readNumber(label);
        const QString expected = forms::numberText(quiz::gradeFor(total));
        if (result->label(u"Label2"_s).Caption() != expected)
            return u"grade \"%1\" for the labels %2"_s.arg(result->label(u"Label2"_s).Caption(),
                                                           m_watcher->labels.join(u'|'));
    }
    return {};
}

void tst_Storm::randomInput()
{
    // Text that is not a number reads as 0 for both variables. As an event count that means no
    // events, and the test then fails at its last check.
    const unsigned seed = qEnvironmentVariableIsSet("QUIZ_STORM_SEED")
                              ? qEnvironmentVariable("QUIZ_STORM_SEED").toUInt()
                              : 1u;
    const int events = qEnvironmentVariableIsSet("QUIZ_STORM_EVENTS")
                           ? qEnvironmentVariableIntValue("QUIZ_STORM_EVENTS")
                           : 20000;
    m_random.seed(seed);
    restart();

    for (int event = 0; event < events; ++event) {
        // A close box or the result window's button ends the quiz with status 0, which is expected
        // and leads to a new quiz. The generator is not seeded again, so replaying a failure means
        // running from the first event with the same seed.
        if (m_quiz->registry->hasEnded()) {
            QVERIFY2(m_quiz->endStatus == std::optional<int>(0),
                     qPrintable(u"seed %1 event %2: ended with an error"_s.arg(seed).arg(event)));
            restart();
        }
        int visibleCount = 0;
        forms::Window *window = visibleWindow(&visibleCount);
        QVERIFY(window);
        sendRandomEvent(*window);
        // The windows are gone now, so the rules no longer apply; the end status is judged at the
        // top of the next round.
        if (m_quiz->registry->hasEnded())
            continue;
        const QString broken = checkInvariants();
        QVERIFY2(
            broken.isEmpty(),
            qPrintable(u"QUIZ_STORM_SEED=%1, event %2: %3"_s.arg(seed).arg(event).arg(broken)));
    }
    qInfo("seed %u: %d events, %d starts, %d results", seed, events, m_roads, m_results);
    // Without a result window no grade was compared, so such a run must not count as a pass.
    QVERIFY2(m_results > 0, "the storm never reached the result window");
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    forms::prepareApplication(app);
    tst_Storm test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_storm.moc"
