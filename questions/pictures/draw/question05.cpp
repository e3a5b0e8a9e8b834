#include "canvas.h"
#include "pictures.h"

#include <QLineF>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace {

// One height for all three balls: the threads' slant alone then tells how hard the
// sphere pushes each ball, and the pupil need not weigh a difference in height too.
constexpr qreal ballRow = 112.5;
constexpr qreal ballRadius = 7;
constexpr qreal ceilingRow = 71;
constexpr qreal ceilingLeft = 176;
constexpr qreal ceilingRight = 250;

// A ceiling seen edge-on: its underside and short slanting strokes above it, the usual
// sign for a fixed support.
void hatchedCeiling(Canvas &canvas)
{
    constexpr qreal hatchRise = 6;
    constexpr qreal hatchStep = 6;
    canvas.line(QPointF(ceilingLeft, ceilingRow), QPointF(ceilingRight, ceilingRow), 1.5);
    // Each stroke leans left from the underside, so none sticks out past the right end.
    for (qreal x = ceilingLeft + hatchRise; x <= ceilingRight - 1; x += hatchStep)
        canvas.line(QPointF(x, ceilingRow - 0.75),
                    QPointF(x - hatchRise, ceilingRow - 0.75 - hatchRise));
}

void plusSign(Canvas &canvas, QPointF centre, qreal arm, qreal width)
{
    canvas.line(centre - QPointF(arm, 0), centre + QPointF(arm, 0), width);
    canvas.line(centre - QPointF(0, arm), centre + QPointF(0, arm), width);
}

// A ball on its thread; the thread stops at the ball's outline so that the plus sign
// inside stays clear.
void hangingBall(Canvas &canvas, qreal hookColumn, qreal ballColumn)
{
    const QPointF hook(hookColumn, ceilingRow + 0.75);
    const QPointF centre(ballColumn, ballRow);
    QLineF thread(hook, centre);
    thread.setLength(thread.length() - ballRadius);
    canvas.line(thread.p1(), thread.p2());
    canvas.circle(centre, ballRadius, 1.2);
    plusSign(canvas, centre, 3, 1);
}

// The large charged sphere on an insulating stand: it stands on the floor instead of
// hanging, so that it stays where it is while it pushes the balls away.
void sphereOnStand(Canvas &canvas)
{
    constexpr QPointF centre(152.5, ballRow);
    constexpr qreal radius = 15;
    canvas.circle(centre, radius, 1.5);
    plusSign(canvas, centre, 5, 1.5);

    constexpr qreal postHalfWidth = 2;
    constexpr qreal postTop = ballRow + radius + 0.75;
    constexpr qreal footTop = 147;
    constexpr qreal footBottom = 152;
    canvas.line(QPointF(centre.x() - postHalfWidth, postTop),
                QPointF(centre.x() - postHalfWidth, footTop));
    canvas.line(QPointF(centre.x() + postHalfWidth, postTop),
                QPointF(centre.x() + postHalfWidth, footTop));

    QPainterPath foot;
    foot.moveTo(centre.x() - 10, footTop);
    foot.lineTo(centre.x() + 10, footTop);
    foot.lineTo(centre.x() + 18, footBottom);
    foot.lineTo(centre.x() - 18, footBottom);
    foot.closeSubpath();
    canvas.fill(foot);
}

} // namespace

// Charged balls on threads beside a charged sphere: the nearest ball is pushed away the
// most, the farthest hangs straight, so the sphere acts least on ball 3. The digits of
// the answer lines stand level with the option buttons that the window lays over the
// picture, and name the balls by the numbers written beneath them.
void drawQuestion05(Canvas &canvas)
{
    canvas.setLine(u"На какое из заряженных тел заряженный шар"_s,
                   Band{.top = 17, .bottom = 33, .left = 23, .right = 388});
    canvas.setLine(u"действует с наименьшей силой (рис. 52)?"_s,
                   Band{.top = 39, .bottom = 55, .left = 23, .right = 341});

    canvas.setLine(u"1"_s, Band{.top = 84, .bottom = 95, .left = 67, .right = 72});
    canvas.setLine(u"2"_s, Band{.top = 110, .bottom = 121, .left = 66, .right = 73});
    canvas.setLine(u"3"_s, Band{.top = 140, .bottom = 151, .left = 66, .right = 73});

    hatchedCeiling(canvas);
    sphereOnStand(canvas);
    // Hook and ball columns: ball 1 is pushed aside the most, ball 2 less, ball 3 not at
    // all, each to a clearly different slant.
    hangingBall(canvas, 184, 197.5);
    hangingBall(canvas, 213, 219.5);
    hangingBall(canvas, 240.5, 240.5);

    canvas.fitLine(u"1"_s, Band{.top = 126, .bottom = 135, .left = 195, .right = 200});
    canvas.fitLine(u"2"_s, Band{.top = 126, .bottom = 135, .left = 216, .right = 221});
    canvas.fitLine(u"3"_s, Band{.top = 126, .bottom = 135, .left = 237, .right = 242});

    canvas.setCaption(52, Band{.top = 158, .bottom = 168, .left = 171, .right = 211});
}
