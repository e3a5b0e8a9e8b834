#include "canvas.h"
#include "pictures.h"

#include <QColor>
#include <QPointF>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The particles are small circles with their charge sign inside. Centres sit on pixel
// centres, so that the one-pixel strokes of the signs fall on whole rows and columns
// and stay sharp instead of smearing into two grey rows.
constexpr qreal particleRadius = 7;
constexpr qreal signHalfLength = 3.5;

void particle(Canvas &canvas, QPointF centre, bool positive)
{
    // Clear the inside first: an orbit passing through the particle must not show
    // through it, or the sign would read as crossed out.
    canvas.disc(centre, particleRadius,
                QColor(Canvas::background, Canvas::background, Canvas::background));
    canvas.circle(centre, particleRadius);
    canvas.line(centre - QPointF(signHalfLength, 0), centre + QPointF(signHalfLength, 0));
    if (positive)
        canvas.line(centre - QPointF(0, signHalfLength), centre + QPointF(0, signHalfLength));
}

// The simplest atom: one electron on one orbit around a nucleus of one positive charge.
void hydrogenAtom(Canvas &canvas)
{
    // The orbit's outer edge ends exactly on row 101: the rows below must stay empty.
    const QPointF nucleus(204.5, 76.5);
    constexpr qreal orbitRadius = 25;
    canvas.circle(nucleus, orbitRadius);
    particle(canvas, nucleus, true);

    // Upper left, on the orbit; rounded to a pixel centre (less than half a pixel off
    // the orbit, which the eye does not see).
    const qreal offset = std::round(orbitRadius / std::sqrt(2.0));
    particle(canvas, nucleus - QPointF(offset, offset), false);
}

} // namespace

// Which element the drawing of an atom shows: the three answer lines stand level with
// the option buttons, two of them on the window and the third on the picture panel, at
// the same columns.
void drawQuestion10(Canvas &canvas)
{
    canvas.setLine(u"Какой химический элемент схематически изображён на рисунке 55?"_s,
                   Band{.top = 22, .bottom = 38, .left = 21, .right = 562});
    canvas.setLine(u"Водород"_s, Band{.top = 45, .bottom = 60, .left = 64, .right = 134});
    canvas.setLine(u"Литий"_s, Band{.top = 66, .bottom = 78, .left = 64, .right = 114});
    canvas.setLine(u"Гелий"_s, Band{.top = 88, .bottom = 100, .left = 64, .right = 112});
    hydrogenAtom(canvas);
}
