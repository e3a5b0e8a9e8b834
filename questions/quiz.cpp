/*
 * Registers a factory under each window's name, ten question windows sharing one class and the
 * result window, without building any of them here.
 */
#include "quiz.h"

#include "question_window.h"
#include "result_window.h"

namespace quiz {

void defineWindows(forms::Registry &registry)
{
    for (const QuestionDefinition &question : questionDefinitions()) {
        // Capturing by reference is sound because the element lives in the static table, which
        // outlasts this loop.
        registry.define(question.window, [&question](forms::Registry &owner) {
            return std::make_unique<QuestionWindow>(owner, question);
        });
    }
    registry.define(resultWindow,
                    [](forms::Registry &owner) { return std::make_unique<ResultWindow>(owner); });
}

} // namespace quiz
