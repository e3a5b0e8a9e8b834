#include "canvas.h"
#include "pictures.h"

#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRectF>

using namespace Qt::StringLiterals;

namespace {

// The support the thread hangs from: a ceiling strip hatched in grey, with a solid black
// edge underneath so that the point of suspension reads clearly.
void drawSupport(Canvas &canvas, const QRectF &strip, qreal edgeHeight)
{
    const QRectF hatched(strip.left(), strip.top(), strip.width(), strip.height() - edgeHeight);
    QPainterPath clip;
    clip.addRect(hatched);

    // Parallelograms slanting up to the right, one every few pixels, cut to the strip.
    constexpr qreal pitch = 4;
    constexpr qreal stroke = 1.3;
    QPainterPath hatches;
    for (qreal x = hatched.left() - hatched.height(); x < hatched.right(); x += pitch) {
        QPainterPath stripe;
        stripe.moveTo(x, hatched.bottom());
        stripe.lineTo(x + stroke, hatched.bottom());
        stripe.lineTo(x + stroke + hatched.height(), hatched.top());
        stripe.lineTo(x + hatched.height(), hatched.top());
        stripe.closeSubpath();
        hatches.addPath(stripe);
    }
    canvas.fill(hatches.intersected(clip), QColor(120, 120, 120));

    QPainterPath edge;
    edge.addRect(QRectF(strip.left(), hatched.bottom(), strip.width(), edgeHeight));
    canvas.fill(edge);
}

// The rubbed stick: a long rounded outline, its charge shown by minus signs spread evenly
// along it.
void drawStick(Canvas &canvas, const QRectF &outline, int minusSigns)
{
    // The stroke straddles its path: the path runs half a stroke inside the outline, so
    // that the ink ends on the outline's edges and does not bleed into the pixels beyond.
    constexpr qreal stroke = 1.2;
    const QRectF path = outline.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    QPainterPath body;
    const qreal radius = path.height() / 2;
    body.addRoundedRect(path, radius, radius);
    QPainterPathStroker stroker;
    stroker.setWidth(stroke);
    canvas.fill(stroker.createStroke(body));

    // Equal gaps between the signs and the ends, and bars on whole pixels, so that the
    // signs come out crisp and evenly spaced at this small size.
    constexpr qreal signLength = 9;
    constexpr qreal signThickness = 2;
    const QRectF inside = outline.adjusted(stroke, stroke, -stroke, -stroke);
    const qreal gap = (inside.width() - minusSigns * signLength) / (minusSigns + 1);
    const qreal centreY = inside.center().y();
    for (int i = 0; i < minusSigns; ++i) {
        const qreal left = inside.left() + gap + i * (signLength + gap);
        QPainterPath sign;
        sign.addRect(QRectF(qRound(left), centreY - signThickness / 2, signLength, signThickness));
        canvas.fill(sign);
    }
}

} // namespace

// A charged ball on a thread, pushed away by a stick rubbed on fur: the pupil names the
// sign of the ball's charge. The answer lines stand level with the option buttons that
// the window lays over the picture. The figure's caption lies in the rows the panel cuts
// off, so the pupil never sees it; it is drawn all the same, so that the bitmap holds the
// whole figure like the others do.
void drawQuestion04(Canvas &canvas)
{
    canvas.setLine(u"К шарику поднесли палочку, потёртую о мех (рис. 51)."_s,
                   Band{.top = 19, .bottom = 35, .left = 16, .right = 453});
    canvas.setLine(u"Какой по знаку заряд имеет шарик?"_s,
                   Band{.top = 41, .bottom = 57, .left = 16, .right = 306});
    canvas.setLine(u"Положительный"_s, Band{.top = 85, .bottom = 97, .left = 59, .right = 192});
    canvas.setLine(u"Отрицательный"_s, Band{.top = 119, .bottom = 135, .left = 60, .right = 186});

    drawSupport(canvas, QRectF(334, 46, 53, 9), 1);

    // The thread is drawn to the ball's centre and the ball over it, so the two meet
    // without a seam. The ball hangs left of the point of suspension, away from the stick.
    const QPointF suspension(357.5, 55);
    const QPointF ballCentre(340, 129);
    canvas.line(suspension, ballCentre);
    canvas.disc(ballCentre, 7);

    drawStick(canvas, QRectF(397, 122, 57, 14), 3);
    canvas.setCaption(51, Band{.top = 145, .bottom = 156, .left = 357, .right = 389});
}
