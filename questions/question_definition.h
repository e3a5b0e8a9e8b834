// What sets one question window apart from the others: its title, size,
// controls, picture, answer key and the window that follows it.
#pragma once

#include "forms.h"

#include <QSize>
#include <QString>

#include <vector>

namespace quiz {

enum class Container
{
    Window,
    Picture
};

struct QuestionControl
{
    QString name;
    forms::ControlKind kind;
    Container container;
    forms::Twips rect;
    int tabIndex;
    forms::Colour labelColour = forms::black; // the feedback label's text colour
};

struct Answer
{
    bool right = false;
    QString mark; // what a wrong answer writes into the feedback label
};

inline Answer rightAnswer()
{
    return {true, {}};
}
inline Answer wrongAnswer(const QString &mark)
{
    return {false, mark};
}

struct QuestionDefinition
{
    QString window;  // "Form1"
    QString caption; // "1"
    QSize clientTwips;
    std::vector<QuestionControl> controls; // stored order, front to back
    QString picture;                       // resource path of the bitmap
    std::vector<Answer> answers;           // for Option1, Option2, Option3 in turn
    QString next;
};

// The ten questions in the order the pupil meets them.
const std::vector<QuestionDefinition> &questionDefinitions();

// The window that follows the last question.
inline const QString resultWindow = QStringLiteral("Form11");

} // namespace quiz
