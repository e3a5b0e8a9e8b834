#pragma once

#include "forms.h"
#include "question_definition.h"

#include <cstdint>

namespace quiz {

// One of the ten question windows; everything that differs between them comes
// from its definition.
class QuestionWindow : public forms::Window
{
    Q_OBJECT
public:
    QuestionWindow(forms::Registry &registry, const QuestionDefinition &question);

    void Load() override;
    std::int16_t wrongTries() const { return m_wrongTries; }

private:
    void Command1_Click();

    const QuestionDefinition &m_question;
    std::int16_t m_wrongTries = 0;
};

} // namespace quiz
