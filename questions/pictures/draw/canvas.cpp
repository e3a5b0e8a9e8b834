#include "canvas.h"

#include <QDebug>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTransform>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Outlines are taken at a large size and scaled down: unhinted outlines scale exactly,
// and the layout keeps sub-pixel precision for any final size.
constexpr int outlinePixelSize = 1000;

// A line is widened or narrowed by scaling first, up to where the letters would start to
// look stretched, and by letter spacing beyond that, up to where words fall apart.
constexpr qreal maxStretch = 0.04;
constexpr qreal maxSpacingEm = 0.08;

// The outline's extremes enter the band's edge pixels by all but this much, so that the
// edge pixels get real coverage and the pixels beyond get none.
constexpr qreal edgeInset = 0.05;
constexpr int attempts = 8;

// How far a placed line may miss its band before the picture is refused.
constexpr int rowTolerance = 2;
constexpr int firstColumnTolerance = 1;
constexpr int lastColumnTolerance = 4;

QPainterPath outline(const QFont &font, const QString &text, qreal letterSpacing)
{
    QFont spaced = font;
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    QPainterPath path;
    path.addText(0, 0, spaced, text);
    return path;
}

QString describe(const QRect &box)
{
    if (box.isNull())
        return u"no ink"_s;
    return u"rows %1-%2, columns %3-%4"_s.arg(box.top())
        .arg(box.bottom())
        .arg(box.left())
        .arg(box.right());
}

QRect toRect(const Band &band)
{
    return QRect(QPoint(band.left, band.top), QPoint(band.right, band.bottom));
}

bool withinTolerance(const QRect &ink, const Band &band)
{
    return !ink.isNull() && std::abs(ink.top() - band.top) <= rowTolerance &&
           std::abs(ink.bottom() - band.bottom) <= rowTolerance &&
           std::abs(ink.left() - band.left) <= firstColumnTolerance &&
           std::abs(ink.right() - band.right) <= lastColumnTolerance;
}

// The smallest rectangle that holds every pixel of image that is not background; a null
// rectangle if there is none.
QRect inkBox(const QImage &image)
{
    const QRgb backgroundPixel = qRgb(Canvas::background, Canvas::background, Canvas::background);
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & RGB_MASK) != (backgroundPixel & RGB_MASK))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

} // namespace

Canvas::Canvas(const QString &name, QSize size, const QFont &font)
    : m_name(name), m_image(size, QImage::Format_RGB32), m_font(font)
{
    m_image.fill(QColor(background, background, background));
    // 96 dots per inch, the scale the quiz shows its bitmaps at; left to itself QImage
    // would take the screen's resolution, and the file would depend on the machine.
    m_image.setDotsPerMeterX(3780);
    m_image.setDotsPerMeterY(3780);

    m_font.setPixelSize(outlinePixelSize);
    m_font.setHintingPreference(QFont::PreferNoHinting);
    m_font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferOutline));
    m_font.setKerning(true);
}

bool Canvas::fitLine(const QString &text, const Band &band)
{
    const QString line = u"%1: line \"%2\""_s.arg(m_name, text);
    if (band.bottom < band.top || band.right < band.left) {
        fail(u"%1: the band is empty"_s.arg(line));
        return false;
    }
    const QRawFont rawFont = QRawFont::fromFont(m_font);
    for (const QChar c : text) {
        if (!c.isSpace() && !rawFont.supportsCharacter(c)) {
            fail(u"%1: the font has no glyph for U+%2"_s.arg(line).arg(c.unicode(), 4, 16,
                                                                       QLatin1Char('0')));
            return false;
        }
    }

    const QRectF natural = outline(m_font, text, 0).boundingRect();
    if (natural.isEmpty()) {
        fail(u"%1: the text has no ink"_s.arg(line));
        return false;
    }
    // Letter spacing widens a line by the same amount at every gap between characters.
    const qreal gaps = outline(m_font, text, 1).boundingRect().width() - natural.width();

    // Where the outline's edges go, in bitmap pixels; corrected below by what the
    // rendered ink shows.
    qreal top = band.top + edgeInset;
    qreal bottom = band.bottom + 1 - edgeInset;
    qreal left = band.left + edgeInset;
    qreal right = band.right + 1 - edgeInset;

    QPainterPath placed;
    QRect ink;
    qreal scale = 0;
    qreal stretch = 1;
    qreal spacing = 0;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        scale = (bottom - top) / natural.height();
        const qreal width = (right - left) / scale;
        stretch = std::clamp(width / natural.width(), 1 - maxStretch, 1 + maxStretch);
        spacing = gaps > 0 ? (width / stretch - natural.width()) / gaps : 0;
        spacing =
            std::clamp(spacing, -maxSpacingEm * outlinePixelSize, maxSpacingEm * outlinePixelSize);

        const QPainterPath path = outline(m_font, text, spacing);
        const QRectF bounds = path.boundingRect();
        const QTransform toBand(scale * stretch, 0, 0, scale,
                                left - bounds.left() * scale * stretch, top - bounds.top() * scale);
        placed = toBand.map(path);

        QImage scratch(m_image.size(), QImage::Format_RGB32);
        scratch.fill(QColor(background, background, background));
        {
            QPainter painter(&scratch);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillPath(placed, Qt::black);
        }
        ink = inkBox(scratch);
        if (ink == toRect(band) || ink.isNull())
            break;
        // Move each edge a quarter pixel per pixel of miss: ink that spills over an edge
        // pulls that edge inwards, an edge pixel left empty pushes it outwards.
        top += 0.25 * (band.top - ink.top());
        bottom += 0.25 * (band.bottom - ink.bottom());
        left += 0.25 * (band.left - ink.left());
        right += 0.25 * (band.right - ink.right());
    }

    const QString result =
        u"%1: %2 px, stretch %3, letter spacing %4 px: ink %5, band %6"_s.arg(line)
            .arg(scale * outlinePixelSize, 0, 'f', 2)
            .arg(stretch, 0, 'f', 3)
            .arg(spacing * scale, 0, 'f', 2)
            .arg(describe(ink), describe(toRect(band)));
    if (!withinTolerance(ink, band)) {
        fail(u"%1 misses its band"_s.arg(result));
        return false;
    }
    qInfo().noquote() << result;

    QPainter painter;
    beginPainter(painter);
    painter.fillPath(placed, Qt::black);
    return true;
}

void Canvas::line(QPointF from, QPointF to, qreal width, const QColor &colour)
{
    QPainter painter;
    beginPainter(painter);
    painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(from, to);
}

void Canvas::circle(QPointF centre, qreal radius, qreal width, const QColor &colour)
{
    QPainter painter;
    beginPainter(painter);
    painter.setPen(QPen(colour, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, radius, radius);
}

void Canvas::disc(QPointF centre, qreal radius, const QColor &colour)
{
    QPainter painter;
    beginPainter(painter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(centre, radius, radius);
}

void Canvas::fill(const QPainterPath &path, const QColor &colour)
{
    QPainter painter;
    beginPainter(painter);
    painter.fillPath(path, colour);
}

void Canvas::fail(const QString &message)
{
    m_failures.append(message);
}

void Canvas::beginPainter(QPainter &painter)
{
    painter.begin(&m_image);
    painter.setRenderHint(QPainter::Antialiasing);
}
