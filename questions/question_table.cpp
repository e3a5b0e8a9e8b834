// The ten questions. Positions and sizes are in twips relative to the control's
// container; controls are listed front to back.
#include "question_definition.h"

using namespace Qt::StringLiterals;

namespace quiz {

namespace {

using forms::ControlKind;

// The name is a contract: QuestionWindow attaches its click handler to Command1, so renaming the
// button here alone would break that link. The caption is not set here either; windowControls
// gives it to every CommandButton.
QuestionControl button(int left, int top, int tabIndex)
{
    return {u"Command1"_s,
            ControlKind::CommandButton,
            Container::Window,
            {left, top, 1215, 495},
            tabIndex};
}

// The number counts from 1 and ties the button to its answer: Command1_Click looks up answers[i]
// under the name Option(i + 1), so Option3 is judged by answers[2]. windowControls also cuts the
// caption's number out of the name, from its seventh character on.
QuestionControl option(int number, Container container, int left, int top, int tabIndex)
{
    // At 96 dpi 15 twips make a pixel, so 255 gives a 17-pixel square, with the answer's text left
    // to the picture behind it.
    return {u"Option%1"_s.arg(number),
            ControlKind::OptionButton,
            container,
            {left, top, 255, 255},
            tabIndex};
}

// Controls marked inPicture are attached to their container by this very name, so a question that
// uses them needs this control too.
QuestionControl picture(int left, int top, int width, int height, int tabIndex)
{
    return {u"Picture1"_s,
            ControlKind::PictureBox,
            Container::Window,
            {left, top, width, height},
            tabIndex};
}

// One label serves two purposes: it shows the mark of a wrong answer and, after the right one, the
// count of wrong tries. Form4 alone passes a colour of its own.
QuestionControl feedback(int left, int top, int width, int tabIndex,
                         forms::Colour colour = forms::black)
{
    return {u"Label2"_s, ControlKind::Label, Container::Window, {left, top, width, 495}, tabIndex,
            colour};
}

constexpr auto onWindow = Container::Window;
// Positions inside the picture start from its corner: in Form5 the third option's left of 600 plus
// the picture's 120 gives 720, the column of the two options on the window.
constexpr auto inPicture = Container::Picture;

QString bitmap(int number)
{
    // The number is padded to two digits: 1 gives question01.bmp and 10 gives question10.bmp.
    return u":/pictures/question%1.bmp"_s.arg(number, 2, 10, QChar(u'0'));
}

// Options on the window come before the picture in each list because the picture overlaps them and
// front controls come first. Keyboard order is separate and follows tabIndex.
std::vector<QuestionDefinition> makeQuestions()
{
    const Answer right = rightAnswer();
    // Both wrong answers add one to the count of tries; they differ only in the mark shown.
    const Answer questionMark = wrongAnswer(u"?"_s);
    const Answer threeQuestionMarks = wrongAnswer(u"???"_s);
    // Each entry's last field must match the window name of the next entry, since the right answer
    // opens that window by name.
    return {
        {u"Form1"_s,
         u"1"_s,
         {5265, 1875},
         {button(2160, 1320, 3), option(2, onWindow, 600, 960, 2), option(1, onWindow, 600, 600, 1),
          picture(0, 0, 5295, 1215, 0), feedback(1080, 1320, 975, 4)},
         bitmap(1),
         {right, questionMark},
         u"Form2"_s},
        {u"Form2"_s,
         u"2"_s,
         {6375, 2550},
         {option(3, onWindow, 600, 1560, 5), option(2, onWindow, 600, 1260, 4),
          option(1, onWindow, 600, 960, 3), picture(0, 0, 7215, 1935, 2), button(2640, 2040, 0),
          feedback(1800, 2040, 735, 1)},
         bitmap(2),
         {questionMark, threeQuestionMarks, right},
         u"Form3"_s},
        {u"Form3"_s,
         u"3"_s,
         {6300, 3555},
         {option(2, onWindow, 840, 2360, 4), option(1, onWindow, 840, 1920, 3),
          picture(120, 120, 6255, 2775, 2), button(2640, 3000, 0), feedback(1800, 3000, 735, 1)},
         bitmap(3),
         {right, questionMark},
         u"Form4"_s},
        {u"Form4"_s,
         u"4"_s,
         {7125, 2955},
         {option(2, onWindow, 720, 1880, 4), option(1, onWindow, 720, 1360, 3),
          picture(120, 120, 6975, 2175, 2), button(3120, 2400, 0),
          feedback(2280, 2400, 735, 1, forms::windowTextColour)},
         bitmap(4),
         {threeQuestionMarks, right},
         u"Form5"_s},
        {u"Form5"_s,
         u"5"_s,
         {6150, 3420},
         {option(2, onWindow, 720, 1720, 4), option(1, onWindow, 720, 1320, 3),
          picture(120, 120, 8775, 2655, 2), option(3, inPicture, 600, 2040, 5),
          button(2640, 2880, 0), feedback(1800, 2880, 735, 1)},
         bitmap(5),
         {threeQuestionMarks, questionMark, right},
         u"Form6"_s},
        {u"Form6"_s,
         u"6"_s,
         {7830, 4170},
         {option(3, onWindow, 600, 2640, 5), option(2, onWindow, 600, 2090, 4),
          option(1, onWindow, 600, 1560, 3), picture(0, 0, 7815, 3495, 2), button(3480, 3600, 0),
          feedback(2640, 3600, 735, 1)},
         bitmap(6),
         {threeQuestionMarks, questionMark, right},
         u"Form7"_s},
        {u"Form7"_s,
         u"7"_s,
         {8250, 2970},
         {option(3, onWindow, 720, 2040, 5), option(2, onWindow, 720, 1680, 4),
          option(1, onWindow, 720, 1320, 3), picture(120, 120, 8055, 2175, 2),
          button(3240, 2400, 0), feedback(2520, 2400, 735, 1)},
         bitmap(7),
         {questionMark, right, threeQuestionMarks},
         u"Form8"_s},
        {u"Form8"_s,
         u"8"_s,
         {9495, 2475},
         {option(2, onWindow, 840, 1100, 4), option(1, onWindow, 840, 800, 3),
          picture(120, 120, 9375, 1695, 2), option(3, inPicture, 720, 1320, 5),
          button(3600, 1920, 0), feedback(2760, 1920, 735, 1)},
         bitmap(8),
         {right, threeQuestionMarks, threeQuestionMarks},
         u"Form9"_s},
        {u"Form9"_s,
         u"9"_s,
         {6270, 3060},
         {option(3, onWindow, 600, 1680, 5), option(2, onWindow, 600, 1370, 4),
          option(1, onWindow, 600, 1080, 3), picture(0, 120, 6255, 2295, 2), button(2640, 2520, 0),
          feedback(1800, 2520, 735, 1)},
         bitmap(9),
         {right, threeQuestionMarks, questionMark},
         u"Form10"_s},
        {u"Form10"_s,
         u"10"_s,
         {8655, 2805},
         {option(2, onWindow, 720, 1080, 4), option(1, onWindow, 720, 720, 3),
          picture(120, 120, 10335, 2055, 2), option(3, inPicture, 600, 1320, 5),
          button(3480, 2280, 0), feedback(2760, 2280, 735, 1)},
         bitmap(10),
         {right, questionMark, questionMark},
         resultWindow},
    };
}

} // namespace

const std::vector<QuestionDefinition> &questionDefinitions()
{
    // Built on the first call and kept until the program ends, so references to the table stay
    // valid between calls.
    static const std::vector<QuestionDefinition> questions = makeQuestions();
    return questions;
}

} // namespace quiz
