#include "question_window.h"

using namespace Qt::StringLiterals;

namespace quiz {

namespace {

QString optionName(std::size_t index)
{
    return u"Option%1"_s.arg(index + 1);
}

std::vector<forms::ControlDefinition> windowControls(const QuestionDefinition &question)
{
    std::vector<forms::ControlDefinition> controls;
    for (const QuestionControl &control : question.controls) {
        forms::ControlDefinition definition;
        definition.name = control.name;
        definition.kind = control.kind;
        definition.container = control.container == Container::Picture ? u"Picture1"_s : QString();
        definition.rect = control.rect;
        definition.tabIndex = control.tabIndex;
        switch (control.kind) {
        case forms::ControlKind::CommandButton:
            definition.caption = u"Далее"_s;
            definition.font = forms::regularFont;
            break;
        case forms::ControlKind::OptionButton:
            definition.caption = u"Ответ %1"_s.arg(control.name.mid(6));
            break;
        case forms::ControlKind::Label:
            definition.font = forms::boldFont;
            definition.foreColour = control.labelColour;
            break;
        case forms::ControlKind::PictureBox:
            definition.picture = question.picture;
            break;
        }
        controls.push_back(definition);
    }
    return controls;
}

} // namespace

QuestionWindow::QuestionWindow(forms::Registry &registry, const QuestionDefinition &question)
    : forms::Window(registry, question.window, question.caption, question.clientTwips),
      m_question(question)
{
    addControls(windowControls(question));
    onClick(u"Command1"_s, &QuestionWindow::Command1_Click);
}

void QuestionWindow::Load()
{
    m_wrongTries = 0;
}

// Every option is tested, in order, whatever the ones before it found: with two
// option groups one press can count a wrong answer and pass on, and a wrong
// answer tested after the right one still writes its mark on this window once it
// is hidden.
void QuestionWindow::Command1_Click()
{
    for (std::size_t i = 0; i < m_question.answers.size(); ++i) {
        if (!option(optionName(i)).Value())
            continue;
        const Answer &answer = m_question.answers[i];
        if (answer.right) {
            label(u"Label2"_s).setCaption(forms::numberText(m_wrongTries));
            registry().instance(m_question.next).Show();
            registry().instance(name()).setVisible(false);
        } else {
            // The mark is written first, so it shows even when the count overflows.
            label(u"Label2"_s).setCaption(answer.mark);
            m_wrongTries = forms::addChecked(m_wrongTries, 1);
        }
    }
}

} // namespace quiz
