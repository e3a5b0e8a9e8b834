// The ten questions. Positions and sizes are in twips relative to the control's
// container; controls are listed front to back.
#include "question_definition.h"

using namespace Qt::StringLiterals;

namespace quiz {

namespace {

using forms::ControlKind;

QuestionControl button(int left, int top, int tabIndex)
{
    return {u"Command1"_s, ControlKind::CommandButton, Container::Window, {left, top, 1215, 495},
            tabIndex};
}

QuestionControl option(int number, Container container, int left, int top, int tabIndex)
{
    return {u"Option%1"_s.arg(number), ControlKind::OptionButton, container,
            {left, top, 255, 255}, tabIndex};
}

QuestionControl picture(int left, int top, int width, int height, int tabIndex)
{
    return {u"Picture1"_s, ControlKind::PictureBox, Container::Window, {left, top, width, height},
            tabIndex};
}

QuestionControl feedback(int left, int top, int width, int tabIndex,
                         forms::Colour colour = forms::black)
{
    return {u"Label2"_s, ControlKind::Label, Container::Window, {left, top, width, 495}, tabIndex,
            colour};
}

constexpr auto onWindow = Container::Window;

std::vector<QuestionDefinition> makeQuestions()
{
    return {
        {u"Form1"_s,
         u"1"_s,
         {5265, 1875},
         {button(2160, 1320, 3), option(2, onWindow, 600, 960, 2), option(1, onWindow, 600, 600, 1),
          picture(0, 0, 5295, 1215, 0), feedback(1080, 1320, 975, 4)},
         u":/pictures/question01.bmp"_s,
         {rightAnswer(), wrongAnswer(u"?"_s)},
         u"Form2"_s},
    };
}

} // namespace

const std::vector<QuestionDefinition> &questionDefinitions()
{
    static const std::vector<QuestionDefinition> questions = makeQuestions();
    return questions;
}

} // namespace quiz
