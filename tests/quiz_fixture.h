// A fresh set of the quiz's windows for one test, with the error message and
// the program's end caught instead of shown and performed.
#pragma once

#include "forms.h"
#include "question_window.h"
#include "quiz.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

// What could be seen at the moment the result window first showed: the ten
// feedback labels it read, its grade, and whether question 10 was still shown.
// Watches the whole application while it exists.
class ResultShowWatcher : public QObject
{
public:
    explicit ResultShowWatcher(forms::Registry &registry) : m_registry(registry)
    {
        qApp->installEventFilter(this);
    }
    ~ResultShowWatcher() override { qApp->removeEventFilter(this); }

    bool seen = false;
    QStringList labels;
    QString grade;
    bool lastQuestionVisible = false;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (seen || event->type() != QEvent::Show ||
            object->objectName() != QStringLiteral("Form11"))
            return false;
        seen = true;
        for (int number = 1; number <= 10; ++number) {
            forms::Window *window = m_registry.existing(QStringLiteral("Form%1").arg(number));
            labels << (window ? window->label(QStringLiteral("Label2")).Caption() : QString());
        }
        grade = static_cast<forms::Window *>(object)->label(QStringLiteral("Label2")).Caption();
        forms::Window *last = m_registry.existing(QStringLiteral("Form10"));
        lastQuestionVisible = last && last->isVisible();
        return false;
    }

private:
    forms::Registry &m_registry;
};

// Answers a real error message as the pupil does, with Return, once readyToAnswer
// holds, and notes what each message said. The message runs its own event loop,
// so a message that never goes would hold the test for ever: past the deadline
// the run ends with a message instead.
class MessageBoxAnswerer : public QObject
{
public:
    explicit MessageBoxAnswerer(std::function<bool()> readyToAnswer = [] { return true; })
        : m_readyToAnswer(std::move(readyToAnswer)), m_deadline(deadlineSeconds * 1000)
    {
        connect(&m_poll, &QTimer::timeout, this, &MessageBoxAnswerer::poll);
        m_poll.start(10);
    }

    QStringList texts;               // one per message shown, in order
    std::function<void()> whenShown; // runs once per message, when it is first seen

private:
    static constexpr int deadlineSeconds = 5;

    void poll()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (box != m_lastBox) {
            m_lastBox = box;
            texts << box->text();
            if (whenShown)
                whenShown();
        }
        if (m_deadline.hasExpired())
            qFatal("the message \"%s\" was still open after %d s", qPrintable(box->text()),
                   deadlineSeconds);
        if (m_readyToAnswer())
            QTest::keyClick(box, Qt::Key_Return);
    }

    std::function<bool()> m_readyToAnswer;
    QDeadlineTimer m_deadline;
    QTimer m_poll;
    QMessageBox *m_lastBox = nullptr;
};

class QuizFixture
{
public:
    enum class Windows
    {
        Quiz,
        None
    };
    enum class Messages
    {
        Recorded, // the error message is noted in errors, never shown
        Real      // the real message box shows; answer it with a MessageBoxAnswerer
    };

    explicit QuizFixture(Windows windows = Windows::Quiz, Messages messages = Messages::Recorded)
        : registry(std::make_unique<forms::Registry>())
    {
        if (messages == Messages::Recorded)
            registry->setErrorReporter([this](const QString &message) { errors << message; });
        registry->setProgramEnd([this](int status) { endStatus = status; });
        if (windows == Windows::Quiz)
            quiz::defineWindows(*registry);
    }

    // Creates a window if need be and shows it, as a handler of the quiz would,
    // then waits until it is active on the screen.
    forms::Window &show(const QString &name)
    {
        registry->runHandler([&] { registry->instance(name).Show(); });
        forms::Window *window = registry->existing(name);
        if (!window)
            qFatal("window %s was not created", qPrintable(name));
        if (!QTest::qWaitForWindowActive(window))
            qWarning("%s did not become active", qPrintable(name));
        return *window;
    }

    quiz::QuestionWindow &question(const QString &name)
    {
        auto *window = qobject_cast<quiz::QuestionWindow *>(registry->existing(name));
        if (!window)
            qFatal("window %s does not exist", qPrintable(name));
        return *window;
    }

    // A real click in the middle of an option's square, as the pupil makes it.
    static void select(forms::Window &window, int option)
    {
        QTest::mouseClick(&window.option(QStringLiteral("Option%1").arg(option)), Qt::LeftButton);
    }

    static void pressNext(forms::Window &window)
    {
        QTest::mouseClick(&window.button(QStringLiteral("Command1")), Qt::LeftButton);
    }

    // Presses "Далее" with a wrong answer selected until the window has counted
    // `count` wrong tries. Every such press counts, so one that counts nothing
    // fails the test at once instead of pressing for ever.
    void driveWrongTriesTo(quiz::QuestionWindow &window, int option, int count)
    {
        select(window, option);
        for (int presses = 1; window.wrongTries() < count; ++presses) {
            const int before = window.wrongTries();
            pressNext(window);
            if (window.wrongTries() <= before || !errors.isEmpty() || registry->hasEnded())
                QFAIL(qPrintable(QStringLiteral("%1: press %2 with Option%3 selected left the "
                                                "count at %4 (errors: %5)")
                                     .arg(window.name())
                                     .arg(presses)
                                     .arg(option)
                                     .arg(window.wrongTries())
                                     .arg(errors.join(u"; "))));
        }
    }

    static QString feedback(const forms::Window &window)
    {
        return window.label(QStringLiteral("Label2")).Caption();
    }

    // Runs a script on a window: "3" selects Option3, "N" presses "Далее".
    static void play(forms::Window &window, const QString &script)
    {
        for (const QString &step : script.split(u' ', Qt::SkipEmptyParts)) {
            if (step == u"N")
                pressNext(window);
            else
                select(window, step.toInt());
        }
    }

    std::unique_ptr<forms::Registry> registry;
    QStringList errors;
    std::optional<int> endStatus;
};
