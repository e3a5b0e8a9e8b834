#ifndef CANVAS_H
#define CANVAS_H

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QString>
#include <QStringList>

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

    Canvas(const QString &name, QSize size, const QFont &font);

    QString name() const { return m_name; }
    const QImage &image() const { return m_image; }
    QStringList failures() const { return m_failures; }

    // Sets one line of text so that its ink box is the band: the size follows from the
    // band's height, the width from a slight horizontal stretch and, if that is not
    // enough, letter spacing. Returns false, and records why, if the result misses.
    bool fitLine(const QString &text, const Band &band);

    void line(QPointF from, QPointF to, qreal width = 1, const QColor &colour = Qt::black);
    void circle(QPointF centre, qreal radius, qreal width = 1, const QColor &colour = Qt::black);
    void disc(QPointF centre, qreal radius, const QColor &colour = Qt::black);
    void fill(const QPainterPath &path, const QColor &colour = Qt::black);

private:
    void fail(const QString &message);
    void beginPainter(QPainter &painter);

    QString m_name;
    QImage m_image;
    QFont m_font;
    QStringList m_failures;
};

#endif // CANVAS_H
