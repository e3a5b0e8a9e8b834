/*
 * Builds the quiz's closing window and works out its grade. Loading it goes through the question
 * definitions in order, reads a number from each window's feedback label by way of the registry,
 * adds these up and writes the grade for the sum into a label of its own. The button ends the
 * program through the registry with status 0.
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
    return {
        {.name = u"Command1"_s,
         .kind = ControlKind::CommandButton,
         .rect = {3360, 2198, 1215, 495},
         .tabIndex = 0,
         .caption = u"Выход"_s,
         .font = forms::regularFont},
        {.name = u"Label1"_s,
         .kind = ControlKind::Label,
         .rect = {3030, 878, 1815, 375},
         .tabIndex = 2,
         .caption = u"Результат:"_s,
         .font = forms::regularFont,
         .foreColour = forms::black},
        {.name = u"Label2"_s,
         .kind = ControlKind::Label,
         .rect = {3600, 1478, 735, 495},
         .tabIndex = 1,
         .font = forms::boldFont,
         .foreColour = forms::black},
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
    // Emptied first, so that loading again does not count the same windows twice.
    m_triesRead.clear();
    for (const QuestionDefinition &definition : questionDefinitions()) {
        const forms::Window &question = registry().instance(definition.window);
        m_triesRead.push_back(forms::readNumber(question.label(u"Label2"_s).Caption()));
    }
    m_totalWrong = 0;
    for (double tries : m_triesRead)
        m_totalWrong += tries;
    // Ten wrong tries in all give (20 - 10) / 4 = 2.5, which is truncated to 2.
    m_grade = gradeFor(m_totalWrong);
    label(u"Label2"_s).setCaption(forms::numberText(m_grade));
}

void ResultWindow::Command1_Click()
{
    registry().end(0);
}

} // namespace quiz
