#pragma once

#include "forms.h"

namespace quiz {

// Makes every window of the quiz known to the registry, so that each is created
// on its first reference.
void defineWindows(forms::Registry &registry);

inline const QString startWindow = QStringLiteral("Form1");

} // namespace quiz
