#pragma once

#include "forms.h"

#include <cstdint>
#include <vector>

namespace quiz {

// The last window: the grade from the counts the question windows left in their
// feedback labels, and the way out of the program.
class ResultWindow : public forms::Window
{
    Q_OBJECT
public:
    explicit ResultWindow(forms::Registry &registry);

    void Load() override;

    double totalWrong() const { return m_totalWrong; }
    std::int32_t grade() const { return m_grade; }

private:
    void Command1_Click();

    double m_totalWrong = 0;
    std::int32_t m_grade = 0;
    std::vector<double> m_triesRead; // one per question window, in order
};

} // namespace quiz
