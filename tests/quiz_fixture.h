// A fresh set of the quiz's windows for one test, with the error message and
// the program's end caught instead of shown and performed.
#pragma once

#include "forms.h"
#include "question_window.h"
#include "quiz.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTest>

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

class QuizFixture
{
public:
    enum class Windows
    {
        Quiz,
        None
    };

    explicit QuizFixture(Windows windows = Windows::Quiz)
        : registry(std::make_unique<forms::Registry>())
    {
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
