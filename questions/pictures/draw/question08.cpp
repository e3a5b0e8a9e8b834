#include "canvas.h"
#include "pictures.h"

using namespace Qt::StringLiterals;

// Which particle carries the smallest negative charge: one question line, then the three
// particles, each level with its option button and starting a few pixels right of the
// buttons' squares, which end at column 64.
void drawQuestion08(Canvas &canvas)
{
    canvas.setLine(u"Какая из частиц имеет наименьший отрицательный электрический заряд?"_s,
                   Band{.top = 24, .bottom = 40, .left = 24, .right = 614});
    canvas.setLine(u"Электрон"_s, Band{.top = 47, .bottom = 62, .left = 69, .right = 143});
    canvas.setLine(u"Нейтрон"_s, Band{.top = 68, .bottom = 84, .left = 67, .right = 136});
    canvas.setLine(u"Протон"_s, Band{.top = 91, .bottom = 106, .left = 67, .right = 127});
}
