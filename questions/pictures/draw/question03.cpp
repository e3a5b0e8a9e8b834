#include "canvas.h"
#include "pictures.h"

#include <QPointF>

using namespace Qt::StringLiterals;

namespace {

// Where the two suspensions hang: the bar spans its columns at rows 119-120, the balls
// fill rows 145-153.
constexpr qreal barTop = 119;
constexpr qreal barBottom = 121;
constexpr qreal ballCentreY = 149.5;
constexpr qreal ballRadius = 4.5;
// Thin enough to read as a thread next to the bar, thick enough not to fade to a pale
// grey where it runs at a slant.
constexpr qreal threadWidth = 1.2;

// One drawing of the figure: a bar from firstColumn to lastColumn (inclusive), two threads
// that leave it topGap pixels apart and two balls that end ballGap pixels apart, both
// pairs centred under the bar. A ballGap larger than topGap spreads the threads downwards
// (the balls push each other apart), a smaller one draws them together.
void drawSuspension(Canvas &canvas, int firstColumn, int lastColumn, qreal topGap, qreal ballGap)
{
    const qreal centreX = (firstColumn + lastColumn + 1) / 2.0;
    const qreal barMiddle = (barTop + barBottom) / 2;
    canvas.line(QPointF(firstColumn, barMiddle), QPointF(lastColumn + 1, barMiddle),
                barBottom - barTop);
    for (const int side : {-1, 1}) {
        // The thread starts inside the bar and ends at the ball's centre, so that the disc
        // covers its end and neither joint shows a seam.
        const QPointF top(centreX + side * topGap / 2, barMiddle);
        const QPointF ball(centreX + side * ballGap / 2, ballCentreY);
        canvas.line(top, ball, threadWidth);
        canvas.disc(ball, ballRadius);
    }
}

} // namespace

// Two pairs of light balls on silk threads: the pupil names the drawing in which the balls
// carry charges of one sign. The answer lines are just the drawings' numbers, right of the
// option buttons' squares (which end at column 64); the figure stands right of them.
// Line 2 has a low band: no letter of it reaches above the small letters but the dots of
// "ё", and none below the baseline. At the body size those dots stand one row above it.
void drawQuestion03(Canvas &canvas)
{
    canvas.setLine(u"На рис. 50 изображены лёгкие шарики, висящие"_s,
                   Band{.top = 19, .bottom = 35, .left = 24, .right = 397});
    canvas.setLine(u"на шёлковых нитях."_s,
                   Band{.top = 45, .bottom = 55, .left = 24, .right = 165});
    canvas.setLine(u"Какой из рисунков соответствует случаю,"_s,
                   Band{.top = 63, .bottom = 79, .left = 24, .right = 354});
    canvas.setLine(u"когда шарики имеют заряды одного знака?"_s,
                   Band{.top = 86, .bottom = 101, .left = 24, .right = 352});

    canvas.setLine(u"1"_s, Band{.top = 124, .bottom = 135, .left = 68, .right = 73});
    canvas.setLine(u"2"_s, Band{.top = 152, .bottom = 163, .left = 67, .right = 74});

    // Drawing 1: like charges, the threads spread apart downwards.
    drawSuspension(canvas, 148, 190, 14, 26);
    // Drawing 2: unlike charges, the threads come together downwards.
    drawSuspension(canvas, 197, 236, 26, 13);
    canvas.fitLine(u"1"_s, Band{.top = 158, .bottom = 166, .left = 167, .right = 171});
    canvas.fitLine(u"2"_s, Band{.top = 158, .bottom = 166, .left = 214, .right = 219});
    canvas.setCaption(50, Band{.top = 171, .bottom = 182, .left = 175, .right = 211});
}
