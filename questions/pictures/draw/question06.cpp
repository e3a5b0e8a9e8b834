#include "canvas.h"
#include "pictures.h"

#include <QColor>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPointF>
#include <QRectF>
#include <QtMath>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Both electroscopes share every row, so that the only difference the pupil sees is the
// one that matters: spread leaves on the charged one, hanging leaves on the other.
constexpr qreal leftColumn = 245;
constexpr qreal rightColumn = 337;
constexpr qreal caseRadius = 36;
constexpr qreal caseRow = 162;
constexpr qreal caseStroke = 1.5;
constexpr qreal knobRow = 117.5;
constexpr qreal knobRadius = 4.5;
constexpr qreal pivotRow = 148;
constexpr qreal leafLength = 24;
constexpr qreal footBottom = 206;

// Charged leaves push each other well apart; uncharged ones hang straight down side by
// side, their hinges just far enough apart for the two strips to touch.
constexpr qreal spreadDegrees = 32;
constexpr qreal spreadHinge = 1;
constexpr qreal hangingDegrees = 0;
constexpr qreal hangingHinge = 2.25;

// The joining rod lies a few rows above the knobs rather than on them: the question is
// what happens once it is laid across, so it must not look as if it already touches.
constexpr QRectF barRect(219, 99, 144, 8);

QColor grey(int level)
{
    return QColor(level, level, level);
}

// A thin rod seen from the side: a rounded outline with the background showing inside,
// so that it reads as a solid bar and not as a thick line.
void bar(Canvas &canvas)
{
    constexpr qreal stroke = 1.2;
    constexpr qreal corner = 3;
    QPainterPath outline;
    outline.addRoundedRect(barRect, corner, corner);
    outline.addRoundedRect(barRect.adjusted(stroke, stroke, -stroke, -stroke), corner - stroke,
                           corner - stroke);
    canvas.fill(outline);
}

// One foil leaf hanging from the rod's lower end: a narrow strip, lightly shaded inside
// and outlined, so that two leaves that hang together still read as two. It is slanted
// by the given angle from the vertical (positive: its free end to the right) and set
// off sideways from the rod's axis by the given amount at its hinge.
void leaf(Canvas &canvas, qreal column, qreal degrees, qreal sideways)
{
    constexpr qreal hingeWidth = 3;
    constexpr qreal endWidth = 4.5;
    constexpr qreal outlineWidth = 1;
    const qreal radians = qDegreesToRadians(degrees);
    const QPointF along(std::sin(radians), std::cos(radians));
    const QPointF across(along.y(), -along.x());
    const QPointF hinge(column + sideways, pivotRow);
    const QPointF end = hinge + along * leafLength;

    QPainterPath strip;
    strip.moveTo(hinge - across * (hingeWidth / 2));
    strip.lineTo(hinge + across * (hingeWidth / 2));
    strip.lineTo(end + across * (endWidth / 2));
    strip.lineTo(end - across * (endWidth / 2));
    strip.closeSubpath();
    canvas.fill(strip, grey(185));

    QPainterPathStroker stroker;
    stroker.setWidth(outlineWidth);
    stroker.setJoinStyle(Qt::MiterJoin);
    canvas.fill(stroker.createStroke(strip));
}

// A foot under the round case, splayed outwards like the legs of the school instrument.
void foot(Canvas &canvas, qreal column, qreal outwards)
{
    constexpr qreal offset = 20;
    constexpr qreal topHalfWidth = 2.5;
    constexpr qreal bottomHalfWidth = 4;
    constexpr qreal splay = 1.5;
    // The top is tucked under the case's outline, so the foot grows out of it.
    const qreal top = caseRow + std::sqrt(caseRadius * caseRadius - offset * offset) - 2;
    const qreal x = column + outwards * offset;
    const qreal bottomX = x + outwards * splay;
    QPainterPath path;
    path.moveTo(x - topHalfWidth, top);
    path.lineTo(x + topHalfWidth, top);
    path.lineTo(bottomX + bottomHalfWidth, footBottom);
    path.lineTo(bottomX - bottomHalfWidth, footBottom);
    path.closeSubpath();
    canvas.fill(path);
}

// An electroscope: a knob on a rod that passes through an insulating plug into the round
// case and carries two leaves at its lower end.
void electroscope(Canvas &canvas, qreal column, qreal leafDegrees, qreal leafHinge)
{
    canvas.circle(QPointF(column, caseRow), caseRadius, caseStroke);
    foot(canvas, column, -1);
    foot(canvas, column, 1);

    // Mid-grey, to set the insulator apart from the black metal of the rod and the case.
    QPainterPath plug;
    plug.addRect(QRectF(column - 5, caseRow - caseRadius - 3, 10, 7));
    canvas.fill(plug, grey(120));

    canvas.disc(QPointF(column, knobRow), knobRadius, grey(185));
    canvas.circle(QPointF(column, knobRow), knobRadius, 1.5);
    canvas.line(QPointF(column, knobRow + knobRadius + 0.75), QPointF(column, pivotRow + 1), 2);

    leaf(canvas, column, -leafDegrees, -leafHinge);
    leaf(canvas, column, leafDegrees, leafHinge);
}

} // namespace

// Two electroscopes, one charged, and a rod to lay across their knobs: only a rod that
// conducts shares the charge, so the steel one is right. The answer lines stand level
// with the option buttons that the window lays over the picture.
void drawQuestion06(Canvas &canvas)
{
    canvas.setLine(u"Какой палочкой — из стекла, эбонита или стали — нужно"_s,
                   Band{.top = 20, .bottom = 36, .left = 21, .right = 468});
    canvas.setLine(u"соединить шарики электроскопов,"_s,
                   Band{.top = 46, .bottom = 58, .left = 21, .right = 294});
    canvas.setLine(u"чтобы оба прибора оказались заряженными (рис. 53)?"_s,
                   Band{.top = 64, .bottom = 80, .left = 21, .right = 428});

    canvas.setLine(u"Стеклянной"_s, Band{.top = 109, .bottom = 120, .left = 65, .right = 165});
    canvas.setLine(u"Эбонитовой"_s, Band{.top = 142, .bottom = 154, .left = 66, .right = 169});
    canvas.setLine(u"Стальной"_s, Band{.top = 180, .bottom = 191, .left = 65, .right = 145});

    bar(canvas);
    electroscope(canvas, leftColumn, spreadDegrees, spreadHinge);
    electroscope(canvas, rightColumn, hangingDegrees, hangingHinge);

    // Centred under the pair of electroscopes.
    canvas.setCaption(53, Band{.top = 214, .bottom = 224, .left = 271, .right = 310});
}
