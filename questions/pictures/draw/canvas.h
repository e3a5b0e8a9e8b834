#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <optional>

QT_BEGIN_NAMESPACE
class QPainter;
class QPainterPath;
QT_END_NAMESPACE

// The ink box a text line must have in the bitmap, in pixels, all four edges inclusive.
// Ink is every pixel that is not background, so antialiased edge pixels count.
struct Band
{
    int top;
    int bottom;
    int left;
    int right;
};

// A question bitmap being drawn: light grey background, black antialiased text and
// figures. Failures to place a line are collected, so that a picture reports all of
// them at once and is not written.
class Canvas
{
public:
    static constexpr int background = 221;
    // The type sizes of all ten pictures, in pixels, so that they read as one set. With
    // the letters at most 3 % wider or narrower and at most 0.6 pixels apart, the body
    // size is the one at which the ink of the question and answer lines misses their
    // bands by the fewest pixels in all; the caption size is one at which the captions
    // under the two largest figures meet their bands.
    static constexpr qreal bodySize = 18.1;
    static constexpr qreal captionSize = 14;

    Canvas(const QString &name, QSize size, const QFont &font);

    QString name() const { return m_name; }
    const QImage &image() const { return m_image; }
    QStringList failures() const { return m_failures; }

    // Sets one line of text so that its ink box is the band: the size follows from the
    // band's height, the width from a slight horizontal stretch and, if that is not
    // enough, letter spacing. Returns false, and records why, if the result misses. For
    // the numbers inside a figure, which belong to its drawing rather than to the text.
    bool fitLine(const QString &text, const Band &band);

    // Sets one line of question or answer text at the body size, on the baseline that
    // brings its ink rows nearest to the band's, and from the band's first column to its
    // last by a slight stretch and letter spacing. Returns false, and records why, if the
    // result misses.
    bool setLine(const QString &text, const Band &band);

    // Sets the caption of the figure with the given number like setLine, at the caption
    // size or, where the band is too narrow for that even with the letters narrowed as
    // far as setLine narrows them, at the largest size that fits.
    bool setCaption(int figure, const Band &band);

    void line(QPointF from, QPointF to, qreal width = 1, const QColor &colour = Qt::black);
    void circle(QPointF centre, qreal radius, qreal width = 1, const QColor &colour = Qt::black);
    void disc(QPointF centre, qreal radius, const QColor &colour = Qt::black);
    void fill(const QPainterPath &path, const QColor &colour = Qt::black);

private:
    struct Outline;

    std::optional<Outline> outline(const QString &text, const Band &band, const QString &line);
    bool setText(const QString &line, const QString &text, const Band &band, qreal pixelSize,
                 const Outline &shape);
    QRect render(const QPainterPath &path) const;
    bool place(const QString &line, const QPainterPath &placed, const QRect &ink, const Band &band,
               qreal pixelSize, qreal stretch, qreal spacing);
    void fail(const QString &message);
    void beginPainter(QPainter &painter);

    QString m_name;
    QImage m_image;
    QFont m_font;
    QStringList m_failures;
};
