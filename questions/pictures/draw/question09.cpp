#include "canvas.h"
#include "pictures.h"

#include <QColor>
#include <QPointF>

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace {

const QColor backgroundColour(Canvas::background, Canvas::background, Canvas::background);

// The atom's centre, between pixels, so that the rings come out symmetric.
constexpr QPointF atomCentre(358, 83);
constexpr qreal nucleusRadius = 24.5;
constexpr qreal innerOrbitRadius = 36.5;
constexpr qreal outerOrbitRadius = 42.5;
// Particles' outlines, centred on whole pixel coordinates: the 2 px strokes of their signs
// then cover whole pixels and stay black instead of blurring into grey.
constexpr qreal nucleonRadius = 6;
constexpr qreal electronRadius = 6.5;
// How far the nucleons' centres lie from the nucleus's centre; far enough apart that
// neighbours keep a gap, near enough that they keep clear of the nucleus's outline.
constexpr qreal nucleonRing = 16;
constexpr qreal signStroke = 2;

enum class Sign
{
    None,
    Plus,
    Minus
};

// A particle hides what it is drawn over, so that an orbit passes behind its electron.
void particle(Canvas &canvas, QPointF centre, qreal radius, Sign sign, qreal armLength)
{
    canvas.disc(centre, radius + 0.5, backgroundColour);
    canvas.circle(centre, radius);
    if (sign == Sign::None)
        return;
    canvas.line(centre - QPointF(armLength, 0), centre + QPointF(armLength, 0), signStroke);
    if (sign == Sign::Plus)
        canvas.line(centre - QPointF(0, armLength), centre + QPointF(0, armLength), signStroke);
}

// Angle 0 points right and angles grow anticlockwise, as in a geometry lesson.
QPointF onCircle(qreal radius, qreal degrees)
{
    const qreal radians = degrees * std::numbers::pi / 180;
    // Rounded to whole pixels for the reason given at nucleonRadius.
    return atomCentre +
           QPointF(std::round(radius * std::cos(radians)), std::round(-radius * std::sin(radians)));
}

// Three protons and four electrons: the pupil counts the charges and finds one electron
// too many. Protons and neutrons alternate round the nucleus, the protons at the right,
// upper left and lower left.
void drawLithiumAtom(Canvas &canvas)
{
    canvas.circle(atomCentre, innerOrbitRadius);
    canvas.circle(atomCentre, outerOrbitRadius);
    canvas.circle(atomCentre, nucleusRadius);
    for (int i = 0; i < 6; ++i) {
        const Sign sign = i % 2 == 0 ? Sign::Plus : Sign::None;
        particle(canvas, onCircle(nucleonRing, 60 * i), nucleonRadius, sign, 3);
    }
    for (const qreal degrees : {90, 270})
        particle(canvas, onCircle(innerOrbitRadius, degrees), electronRadius, Sign::Minus, 4);
    for (const qreal degrees : {0, 180})
        particle(canvas, onCircle(outerOrbitRadius, degrees), electronRadius, Sign::Minus, 4);
}

} // namespace

// A lithium atom with one electron more than it has protons: is it charged? The answer
// lines start at column 62, five clear columns after the option buttons' squares.
void drawQuestion09(Canvas &canvas)
{
    canvas.setLine(u"На рисунке 54 изображена модель атома лития."_s,
                   Band{.top = 18, .bottom = 34, .left = 19, .right = 394});
    canvas.setLine(u"Заряжен ли этот атом?"_s,
                   Band{.top = 41, .bottom = 56, .left = 21, .right = 201});
    canvas.setLine(u"Атом заряжен отрицательно."_s,
                   Band{.top = 63, .bottom = 78, .left = 62, .right = 291});
    canvas.setLine(u"Атом заряжен положительно."_s,
                   Band{.top = 85, .bottom = 100, .left = 62, .right = 297});
    canvas.setLine(u"Атом электрически нейтрален."_s,
                   Band{.top = 106, .bottom = 122, .left = 62, .right = 307});

    drawLithiumAtom(canvas);

    canvas.setCaption(54, Band{.top = 133, .bottom = 144, .left = 344, .right = 375});
}
