#include "canvas.h"
#include "pictures.h"

using namespace Qt::StringLiterals;

// A body repelled by ebonite rubbed on fur: the question breaks off with an ellipsis and
// each of the three answer lines completes it, level with its option button. The answer
// lines start at column 62 so that the buttons' squares, which end at column 56, keep
// clear of the first letter.
void drawQuestion02(Canvas &canvas)
{
    canvas.setLine(u"Если наэлектризованное тело отталкивается от"_s,
                   Band{.top = 21, .bottom = 36, .left = 19, .right = 380});
    canvas.setLine(u"эбонитовой палочки, потёртой о мех, то это тело …"_s,
                   Band{.top = 42, .bottom = 58, .left = 20, .right = 416});
    canvas.setLine(u"не имеет заряда"_s, Band{.top = 68, .bottom = 80, .left = 62, .right = 189});
    canvas.setLine(u"заряжено положительно"_s,
                   Band{.top = 90, .bottom = 102, .left = 62, .right = 258});
    canvas.setLine(u"заряжено отрицательно"_s,
                   Band{.top = 112, .bottom = 124, .left = 62, .right = 252});
}
