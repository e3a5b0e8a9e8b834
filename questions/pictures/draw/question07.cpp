#include "canvas.h"
#include "pictures.h"

using namespace Qt::StringLiterals;

// A charged copper rod brought to neutral: the question ends on a line of its own, so
// that the pupil reads what is asked apart from what was done. The answers stand alone,
// each level with its option button and starting at column 62, clear of the buttons'
// squares.
void drawQuestion07(Canvas &canvas)
{
    canvas.setLine(u"Медный стержень, имевший положительный заряд, разрядили,"_s,
                   Band{.top = 15, .bottom = 31, .left = 19, .right = 523});
    canvas.setLine(u"и он стал электрически нейтральным."_s,
                   Band{.top = 37, .bottom = 53, .left = 19, .right = 320});
    canvas.setLine(u"Изменилась ли при этом масса стержня?"_s,
                   Band{.top = 60, .bottom = 75, .left = 19, .right = 331});
    canvas.setLine(u"Не изменилась"_s, Band{.top = 82, .bottom = 93, .left = 62, .right = 173});
    canvas.setLine(u"Увеличилась"_s, Band{.top = 104, .bottom = 115, .left = 62, .right = 157});
    canvas.setLine(u"Уменьшилась"_s, Band{.top = 127, .bottom = 138, .left = 62, .right = 165});
}
