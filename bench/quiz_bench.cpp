// How long the quiz takes to put its windows on screen, against what Qt itself
// needs for a window of the same make-up, side by side in one run on the
// offscreen platform. Each sample is one iteration; the samples of all the
// benchmarks are interleaved at random, so that the machine's drift hits the
// quiz and its floor alike, and the table shows their medians.
#include "forms.h"
#include "picture_file.h"
#include "question_definition.h"
#include "quiz.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The platform queues the expose event and its handler paints the window, so
// a window is on screen once it is exposed. QTest::qWaitForWindowExposed sleeps
// 10 ms whenever one pass of events is not enough, which would round the figures.
void waitExposed(QWidget &window)
{
    const QDeadlineTimer deadline(5000);
    while (!window.windowHandle() || !window.windowHandle()->isExposed()) {
        if (deadline.hasExpired())
            throw std::runtime_error(window.objectName().toStdString() + " was never exposed");
        QCoreApplication::processEvents();
    }
}

// Whatever one sample leaves queued is done before the next begins, as it is
// while the pupil reads the question.
void settle()
{
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// One press of "Далее" with the right answer selected, and the window it opens.
struct Step
{
    QString window;
    QString rightOption;
    QString next;
    QSize nextSize;
    QString nextPicture; // resource path; empty when the next window has no picture
    QRect nextPictureBox;
    QSize nextBitmap;
};

// A fresh set of the quiz's windows. As in the tests, an error is caught
// instead of shown in a message box, so nothing modal can stop the bench.
class Road
{
public:
    Road()
    {
        m_registry.setErrorReporter([this](const QString &message) { m_error = message; });
        m_registry.setProgramEnd([](int) {});
        quiz::defineWindows(m_registry);
    }

    forms::Window &start()
    {
        m_registry.start(quiz::startWindow);
        return window(quiz::startWindow);
    }

    forms::Window &window(const QString &name) const
    {
        if (!m_error.isEmpty())
            throw std::runtime_error(m_error.toStdString());
        forms::Window *window = m_registry.existing(name);
        if (!window)
            throw std::runtime_error(name.toStdString() + " does not exist");
        return *window;
    }

    // Selects the right answer by a click, as the pupil does.
    static void select(forms::Window &window, const Step &step)
    {
        forms::OptionButton &option = window.option(step.rightOption);
        QTest::mouseClick(&option, Qt::LeftButton);
        settle();
        if (!option.isChecked())
            throw std::runtime_error(step.rightOption.toStdString() + " was not selected");
    }

    // Presses "Далее" and waits until the next window is on screen; returns
    // the seconds this took.
    double press(forms::Window &window, const Step &step)
    {
        forms::CommandButton &next = window.button(u"Command1"_s);
        const auto start = Clock::now();
        QTest::mouseClick(&next, Qt::LeftButton);
        waitExposed(this->window(step.next));
        const double seconds = secondsSince(start);
        if (window.isVisible())
            throw std::runtime_error(step.window.toStdString() + " stayed on screen");
        return seconds;
    }

    // Answers every window before steps[count]; returns the window it stands at.
    forms::Window &walk(const std::vector<Step> &steps, std::size_t count)
    {
        forms::Window *current = &start();
        waitExposed(*current);
        for (std::size_t i = 0; i < count; ++i) {
            select(*current, steps[i]);
            press(*current, steps[i]);
            settle();
            current = &window(steps[i].next);
        }
        return *current;
    }

private:
    forms::Registry m_registry;
    QString m_error;
};

// The road's steps, with the sizes of every window and picture read from one
// trip through the quiz, which also warms up the fonts and the style.
std::vector<Step> roadSteps()
{
    const std::vector<quiz::QuestionDefinition> &questions = quiz::questionDefinitions();
    std::map<QString, QString> pictures;
    for (const quiz::QuestionDefinition &question : questions)
        pictures[question.window] = question.picture;

    std::vector<Step> steps;
    for (const quiz::QuestionDefinition &question : questions) {
        Step step{question.window, {}, question.next, {}, pictures[question.next], {}, {}};
        for (std::size_t i = 0; i < question.answers.size(); ++i) {
            if (question.answers[i].right)
                step.rightOption = u"Option%1"_s.arg(i + 1);
        }
        steps.push_back(step);
    }

    Road road;
    road.walk(steps, steps.size());
    for (Step &step : steps) {
        const forms::Window &next = road.window(step.next);
        step.nextSize = next.size();
        if (const auto *box = next.findChild<forms::PictureBox *>()) {
            step.nextPictureBox = box->geometry();
            step.nextBitmap = box->picture().size();
        }
    }
    return steps;
}

// The floor: a plain top-level window of the given size, with a label showing a
// pixmap of the picture's size, or, without a picture, a button and a label.
std::unique_ptr<QWidget> bareWindow(QSize size, QRect pictureBox, QSize bitmap)
{
    auto window = std::make_unique<QWidget>();
    window->setObjectName(u"bare"_s);
    window->resize(size);
    auto *label = new QLabel(window.get());
    if (bitmap.isValid()) {
        QPixmap picture(bitmap);
        picture.fill(Qt::white);
        label->setPixmap(picture);
        label->setGeometry(pictureBox);
    } else {
        label->setText(u"?"_s);
        label->setGeometry(72, 88, 65, 33);
        auto *button = new QPushButton(u"Далее"_s, window.get());
        button->setGeometry(144, 88, 81, 33);
    }
    window->show();
    return window;
}

// Runs one sample; an error ends the benchmark with its message.
template <typename Sample> void sampled(benchmark::State &state, Sample sample)
{
    for (auto _ : state) {
        try {
            state.SetIterationTime(sample());
        } catch (const std::exception &error) {
            state.SkipWithError(error.what());
            break;
        }
        settle();
    }
}

// Reads a bitmap as PictureBox does.
QImage decoded(const QString &path)
{
    const QImage picture = forms::readPicture(path);
    if (picture.isNull())
        throw std::runtime_error(path.toStdString() + " could not be decoded");
    return picture;
}

void startQuiz(benchmark::State &state)
{
    sampled(state, [] {
        const auto start = Clock::now();
        auto road = std::make_unique<Road>();
        waitExposed(road->start());
        const double seconds = secondsSince(start);
        road.reset();
        return seconds;
    });
}

void startFloor(benchmark::State &state, QSize size)
{
    sampled(state, [size] {
        const auto start = Clock::now();
        std::unique_ptr<QWidget> window = bareWindow(size, {}, {});
        waitExposed(*window);
        return secondsSince(start);
    });
}

void pressQuiz(benchmark::State &state, const std::vector<Step> &steps, std::size_t index)
{
    sampled(state, [&steps, index] {
        Road road;
        forms::Window &window = road.walk(steps, index);
        Road::select(window, steps[index]);
        settle();
        return road.press(window, steps[index]);
    });
}

void pressFloor(benchmark::State &state, const Step &step)
{
    sampled(state, [&step] {
        const auto start = Clock::now();
        std::unique_ptr<QWidget> window =
            bareWindow(step.nextSize, step.nextPictureBox, step.nextBitmap);
        waitExposed(*window);
        return secondsSince(start);
    });
}

// What PictureBox does with its bitmap: part of every quiz figure but not of the floor.
void decodePicture(benchmark::State &state, const QString &path)
{
    sampled(state, [&path] {
        const auto start = Clock::now();
        const QImage picture = decoded(path);
        return secondsSince(start);
    });
}

struct Comparison
{
    std::string what;
    std::string quiz; // benchmark names
    std::string floor;
    std::string picture; // reading the new window's bitmap alone
    double maxRatio = 0;
    double maxMilliseconds = 0; // 0: no goal in absolute time
};

// Keeps every sample and prints the comparisons as one table at the end; the
// full data is still there through --benchmark_out.
class TableReporter : public benchmark::BenchmarkReporter
{
public:
    explicit TableReporter(std::vector<Comparison> comparisons)
        : m_comparisons(std::move(comparisons))
    {
    }

    bool ReportContext(const Context &context) override
    {
        PrintBasicContext(&GetErrorStream(), context);
        return true;
    }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            const std::string &name = run.run_name.function_name;
            if (run.error_occurred)
                m_errors[name] = run.error_message;
            else if (run.run_type == Run::RT_Iteration)
                m_samples[name].push_back(run.GetAdjustedRealTime());
        }
    }

    void Finalize() override
    {
        std::printf("\n%-22s %8s %8s %6s  %-15s %-4s %8s\n", "what", "quiz ms", "floor ms", "ratio",
                    "goal", "met", "picture");
        for (const Comparison &row : m_comparisons)
            printRow(row);
        if (!m_samples.empty())
            std::printf("(medians of %zu samples each; \"picture\": reading the new window's "
                        "bitmap, part of \"quiz\")\n",
                        m_samples.begin()->second.size());
        for (const auto &[name, message] : m_errors)
            std::printf("error in %s: %s\n", name.c_str(), message.c_str());
    }

private:
    std::optional<double> median(const std::string &name)
    {
        const auto found = m_samples.find(name);
        if (found == m_samples.end() || found->second.empty())
            return std::nullopt;
        std::vector<double> samples = found->second;
        std::sort(samples.begin(), samples.end());
        const std::size_t middle = samples.size() / 2;
        return samples.size() % 2 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
    }

    void printRow(const Comparison &row)
    {
        char goal[32];
        if (row.maxMilliseconds > 0)
            std::snprintf(goal, sizeof goal, "<=%.2f, <%.0f ms", row.maxRatio, row.maxMilliseconds);
        else
            std::snprintf(goal, sizeof goal, "<=%.2f", row.maxRatio);

        const std::optional<double> quiz = median(row.quiz);
        const std::optional<double> floor = median(row.floor);
        if (!quiz || !floor) {
            std::printf("%-22s %8s %8s %6s  %-15s %s\n", row.what.c_str(), "-", "-", "-", goal,
                        "not measured");
            return;
        }
        const double ratio = *quiz / *floor;
        const bool met =
            ratio <= row.maxRatio && (row.maxMilliseconds <= 0 || *quiz < row.maxMilliseconds);
        std::printf("%-22s %8.3f %8.3f %6.2f  %-15s %-4s", row.what.c_str(), *quiz, *floor, ratio,
                    goal, met ? "yes" : "NO");
        if (const std::optional<double> picture = median(row.picture))
            std::printf(" %8.3f", *picture);
        std::printf("\n");
    }

    std::vector<Comparison> m_comparisons;
    std::map<std::string, std::vector<double>> m_samples;
    std::map<std::string, std::string> m_errors;
};

benchmark::internal::Benchmark *timedByHand(benchmark::internal::Benchmark *benchmark)
{
    return benchmark->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char *argv[])
{
    // In the program every window's backing store and picture get fresh pages,
    // and their first touch is a good part of what showing a window costs. After
    // the first samples glibc would raise its mmap threshold and recycle heap
    // pages instead, making later samples cheaper than the pupil's press; a fixed
    // threshold keeps the large buffers of every sample, quiz and floor alike,
    // as fresh as in the program.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // Our defaults come first, so the same flags on the command line win.
    std::vector<std::string> flags{argv[0], "--benchmark_repetitions=101",
                                   "--benchmark_enable_random_interleaving=true"};
    flags.insert(flags.end(), argv + 1, argv + argc);
    std::vector<char *> arguments;
    for (std::string &flag : flags)
        arguments.push_back(flag.data());
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());

    QApplication app(count, arguments.data());
    forms::prepareApplication(app);
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 2;

    std::vector<Step> steps;
    try {
        steps = roadSteps();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "the quiz could not be walked through: %s\n", error.what());
        return 1;
    }

    std::vector<Comparison> comparisons;
    const quiz::QuestionDefinition &first = quiz::questionDefinitions().front();
    const QSize firstSize(forms::pixels(first.clientTwips.width()),
                          forms::pixels(first.clientTwips.height()));
    timedByHand(benchmark::RegisterBenchmark("start/quiz", startQuiz));
    timedByHand(benchmark::RegisterBenchmark("start/floor", startFloor, firstSize));
    timedByHand(benchmark::RegisterBenchmark("start/picture", decodePicture, first.picture));
    comparisons.push_back({"start Form1", "start/quiz", "start/floor", "start/picture", 1.10, 0});

    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step &step = steps[i];
        const std::string name = "press/" + step.window.toStdString();
        timedByHand(
            benchmark::RegisterBenchmark((name + "/quiz").c_str(), pressQuiz, std::cref(steps), i));
        timedByHand(
            benchmark::RegisterBenchmark((name + "/floor").c_str(), pressFloor, std::cref(step)));
        if (!step.nextPicture.isEmpty())
            timedByHand(benchmark::RegisterBenchmark((name + "/picture").c_str(), decodePicture,
                                                     step.nextPicture));
        const std::string what = (u"press "_s + step.window + u" -> "_s + step.next).toStdString();
        comparisons.push_back(
            {what, name + "/quiz", name + "/floor", name + "/picture", 2.0, 16.0});
    }

    TableReporter table(std::move(comparisons));
    benchmark::RunSpecifiedBenchmarks(&table);
    benchmark::Shutdown();
    return 0;
}
