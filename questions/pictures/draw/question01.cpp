#include "canvas.h"
#include "pictures.h"

using namespace Qt::StringLiterals;

// Glass rubbed on silk: the pupil completes the sentence with one of two answer lines,
// which stand level with the option buttons that the window lays over the picture.
void drawQuestion01(Canvas &canvas)
{
    canvas.setLine(u"При трении о шёлк стекло заряжается …"_s,
                   Band{.top = 22, .bottom = 37, .left = 20, .right = 343});
    canvas.setLine(u"положительно"_s, Band{.top = 47, .bottom = 55, .left = 63, .right = 178});
    canvas.setLine(u"отрицательно"_s, Band{.top = 69, .bottom = 81, .left = 64, .right = 172});
}
