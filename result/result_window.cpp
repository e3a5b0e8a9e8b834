/*
 * Builds the result window and works out the grade it shows. The constructor places a fixed set of
 * controls and ties the button to ending the program. Load reads the feedback label of each
 * question window through the registry, sums the numbers and hands the sum to gradeFor, so the
 * grade reflects the labels as they stand when Load runs.
 */
#include "result_window.h"

#include "grade.h"
#include "question_definition.h"

using namespace Qt::StringLiterals;

namespace quiz {

namespace {

std::vector<forms::ControlDefinition> resultControls()
{
    using forms::ControlKind;
    const forms::Font regular{u"Times New Roman"_s, 14.25, 400};
    const forms::Font bold{u"Times New Roman"_s, 20.25, 700};
    return {
        {u"Command1"_s,
         ControlKind::CommandButton,
         {},
         {3360, 2198, 1215, 495},
         0,
         u"Выход"_s,
         regular,
         forms::windowTextColour,
         {}},
        {u"Label1"_s,
         ControlKind::Label,
         {},
         {3030, 878, 1815, 375},
         2,
         u"Результат:"_s,
         regular,
         forms::black,
         {}},
        {u"Label2"_s,
         ControlKind::Label,
         {},
         {3600, 1478, 735, 495},
         1,
         {},
         bold,
         forms::black,
         {}},
    };
}

} // namespace

ResultWindow::ResultWindow(forms::Registry &registry)
    : forms::Window(registry, resultWindow, u"Результат"_s, {7875, 3570})
{
    addControls(resultControls());
    onClick(u"Command1"_s, &ResultWindow::Command1_Click);
}

// Each question window has left its count of wrong tries in its feedback label;
// a mark there reads as 0. A window not created yet is created, not shown.
void ResultWindow::Load()
{
    // Starting from an empty list and a zero total makes a repeated Load count afresh instead of
    // adding to the last result.
    m_triesRead.clear();
    for (const QuestionDefinition &definition : questionDefinitions()) {
        const forms::Window &question = registry().instance(definition.window);
        m_triesRead.push_back(forms::readNumber(question.label(u"Label2"_s).Caption()));
    }
    m_totalWrong = 0;
    for (double tries : m_triesRead)
        m_totalWrong += tries;
    // Counts of 1 and 3 with zeros elsewhere total 4, and (20 - 4) / 4 gives grade 4.
    m_grade = gradeFor(m_totalWrong);
    label(u"Label2"_s).setCaption(forms::numberText(m_grade));
}

void ResultWindow::Command1_Click()
{
    registry().end(0);
}

} // namespace quiz
