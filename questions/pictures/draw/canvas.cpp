#include "canvas.h"

#include <QDebug>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

// Outlines are taken at a large size and scaled down: unhinted outlines scale exactly,
// and the layout keeps sub-pixel precision for any final size.
constexpr int outlinePixelSize = 1000;

// A line is widened or narrowed by scaling first, up to where the letters would start to
// look stretched, and by letter spacing beyond that, up to where words fall apart.
constexpr qreal maxStretch = 0.04;
constexpr qreal maxSpacingEm = 0.08;
// Text set at a given size reads as one typeface only while its letters stay close to
// their drawn shapes: a stretch the eye takes for a wider face, or spacing it takes for
// emphasis, would set a line apart from the others.
constexpr qreal maxSetStretch = 0.03;
constexpr qreal maxSetSpacing = 0.6; // pixels between two characters
// How far above or below its first guess a line of a given size may move, in rows.
constexpr int baselineSearch = 3;

// The outline's extremes enter the band's edge pixels by all but this much, so that the
// edge pixels get real coverage and the pixels beyond get none.
constexpr qreal edgeInset = 0.05;
constexpr int attempts = 8;

// How far a placed line may miss its band before the picture is refused.
constexpr int rowTolerance = 2;
constexpr int firstColumnTolerance = 1;
constexpr int lastColumnTolerance = 4;

QPainterPath textPath(const QFont &font, const QString &text, qreal letterSpacing)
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

struct Canvas::Outline
{
    QRectF natural; // at outlinePixelSize, without letter spacing
    qreal gaps;     // how much one unit of letter spacing widens it
};

// The text's outline at the large size, or nothing (with the reason recorded) if the
// band is empty or the font cannot set the text.
std::optional<Canvas::Outline> Canvas::outline(const QString &text, const Band &band,
                                               const QString &line)
{
    if (band.bottom < band.top || band.right < band.left) {
        fail(u"%1: the band is empty"_s.arg(line));
        return {};
    }
    const QRawFont rawFont = QRawFont::fromFont(m_font);
    for (const QChar c : text) {
        if (!c.isSpace() && !rawFont.supportsCharacter(c)) {
            fail(u"%1: the font has no glyph for U+%2"_s.arg(line).arg(c.unicode(), 4, 16,
                                                                       QLatin1Char('0')));
            return {};
        }
    }
    const QRectF natural = textPath(m_font, text, 0).boundingRect();
    if (natural.isEmpty()) {
        fail(u"%1: the text has no ink"_s.arg(line));
        return {};
    }
    // Letter spacing widens a line by the same amount at every gap between characters.
    const qreal gaps = textPath(m_font, text, 1).boundingRect().width() - natural.width();
    return Outline{natural, gaps};
}

// The ink box that the path would leave on the picture's background.
QRect Canvas::render(const QPainterPath &path) const
{
    QImage scratch(m_image.size(), QImage::Format_RGB32);
    scratch.fill(QColor(background, background, background));
    {
        QPainter painter(&scratch);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(path, Qt::black);
    }
    return inkBox(scratch);
}

// Draws a placed line if its ink meets the band within the tolerances, and reports it
// either way.
bool Canvas::place(const QString &line, const QPainterPath &placed, const QRect &ink,
                   const Band &band, qreal pixelSize, qreal stretch, qreal spacing)
{
    const QString result =
        u"%1: %2 px, stretch %3, letter spacing %4 px: ink %5, band %6"_s.arg(line)
            .arg(pixelSize, 0, 'f', 2)
            .arg(stretch, 0, 'f', 3)
            .arg(spacing, 0, 'f', 2)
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

bool Canvas::fitLine(const QString &text, const Band &band)
{
    const QString line = u"%1: line \"%2\""_s.arg(m_name, text);
    const std::optional<Outline> shape = outline(text, band, line);
    if (!shape)
        return false;
    const QRectF natural = shape->natural;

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
        spacing = shape->gaps > 0 ? (width / stretch - natural.width()) / shape->gaps : 0;
        spacing =
            std::clamp(spacing, -maxSpacingEm * outlinePixelSize, maxSpacingEm * outlinePixelSize);

        const QPainterPath path = textPath(m_font, text, spacing);
        const QRectF bounds = path.boundingRect();
        const QTransform toBand(scale * stretch, 0, 0, scale,
                                left - bounds.left() * scale * stretch, top - bounds.top() * scale);
        placed = toBand.map(path);
        ink = render(placed);
        if (ink == toRect(band) || ink.isNull())
            break;
        // Move each edge a quarter pixel per pixel of miss: ink that spills over an edge
        // pulls that edge inwards, an edge pixel left empty pushes it outwards.
        top += 0.25 * (band.top - ink.top());
        bottom += 0.25 * (band.bottom - ink.bottom());
        left += 0.25 * (band.left - ink.left());
        right += 0.25 * (band.right - ink.right());
    }
    return place(line, placed, ink, band, scale * outlinePixelSize, stretch, spacing * scale);
}

bool Canvas::setLine(const QString &text, const Band &band)
{
    const QString line = u"%1: line \"%2\""_s.arg(m_name, text);
    const std::optional<Outline> shape = outline(text, band, line);
    return shape && setText(line, text, band, bodySize, *shape);
}

bool Canvas::setCaption(int figure, const Band &band)
{
    // The abbreviation and the number, as a textbook prints them, joined by a narrow
    // no-break space that keeps them together in little width.
    const QString text = u"Рис.\u202F%1"_s.arg(figure);
    const QString line = u"%1: caption \"%2\""_s.arg(m_name, text);
    const std::optional<Outline> shape = outline(text, band, line);
    if (!shape)
        return false;
    const qreal room = band.right + 1 - band.left - 2 * edgeInset;
    const qreal fitting = room / ((1 - maxSetStretch) * shape->natural.width()) * outlinePixelSize;
    return setText(line, text, band, std::min(captionSize, fitting), *shape);
}

bool Canvas::setText(const QString &line, const QString &text, const Band &band, qreal pixelSize,
                     const Outline &shape)
{
    const QRectF natural = shape.natural;
    const qreal scale = pixelSize / outlinePixelSize;

    // The width is found as in fitLine, edge by edge from the rendered ink. The first
    // baseline centres the outline on the band; a baseline on a pixel edge keeps the
    // flat feet of the letters sharp.
    qreal left = band.left + edgeInset;
    qreal right = band.right + 1 - edgeInset;
    const qreal baseline =
        std::round((band.top + band.bottom + 1) / 2.0 - natural.center().y() * scale);

    QPainterPath placed;
    QRect ink;
    qreal stretch = 1;
    qreal spacing = 0;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const qreal width = (right - left) / scale;
        stretch = std::clamp(width / natural.width(), 1 - maxSetStretch, 1 + maxSetStretch);
        const qreal spacingLimit = maxSetSpacing / (scale * stretch);
        spacing = shape.gaps > 0 ? (width / stretch - natural.width()) / shape.gaps : 0;
        spacing = std::clamp(spacing, -spacingLimit, spacingLimit);

        const QPainterPath path = textPath(m_font, text, spacing);
        const QTransform toBand(scale * stretch, 0, 0, scale,
                                left - path.boundingRect().left() * scale * stretch, baseline);
        placed = toBand.map(path);
        ink = render(placed);
        if (ink.isNull() || (ink.left() == band.left && ink.right() == band.right))
            break;
        left += 0.25 * (band.left - ink.left());
        right += 0.25 * (band.right - ink.right());
    }

    // Up or down by whole rows, then by eighths of a row: the position whose ink misses
    // the band's rows least, and of equal misses the one that keeps the line's foot on
    // the band's. A whole-row shift keeps the baseline on a pixel edge, so it is taken
    // unless an eighth does strictly better.
    const auto miss = [&band](const QRect &box) {
        const int top = std::abs(box.top() - band.top);
        const int bottom = std::abs(box.bottom() - band.bottom);
        return std::tuple(std::max(top, bottom), top + bottom, bottom);
    };
    QList<qreal> shifts;
    for (int rows = 1; rows <= baselineSearch; ++rows)
        shifts << rows << -rows;
    for (int eighths = 1; eighths <= 8 * baselineSearch; ++eighths) {
        if (eighths % 8 != 0)
            shifts << eighths / 8.0 << -eighths / 8.0;
    }
    if (!ink.isNull()) {
        QPainterPath best = placed;
        QRect bestInk = ink;
        for (const qreal shift : std::as_const(shifts)) {
            const QPainterPath moved = placed.translated(0, shift);
            const QRect movedInk = render(moved);
            if (!movedInk.isNull() && miss(movedInk) < miss(bestInk)) {
                best = moved;
                bestInk = movedInk;
            }
        }
        placed = best;
        ink = bestInk;
    }
    return place(line, placed, ink, band, pixelSize, stretch, spacing * scale * stretch);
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
