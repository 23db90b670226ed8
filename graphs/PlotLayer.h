#pragma once
// A see-through image laid over a graph's plot, holding one drawing (a
// curve's stroke, a set of grey curves) so that a redraw that leaves it
// alone only lays it over again. Its pixels are kept while the plot keeps
// its size: a drawing clears them instead of allocating new ones, and the
// views it strokes through, each with the painting engine Qt keeps for it,
// are kept with them. So a drag that redraws at every mouse move allocates
// no image.
//
// Lines are stroked in strips of columns. The rasteriser keeps a row's
// cells in a list it walks for every cell it adds, so one stroke across
// the whole plot costs about the square of the plot's width; a strip
// costs the square of its own. Each strip draws on a view of the layer's
// rows with only the points whose stroke can reach it, clipped to its
// columns. A pixel's coverage depends only on the outline around it, and
// the view's origin keeps every coordinate the rasteriser sees at the
// same fraction of a pixel (a whole number of pixels away, never below
// zero), so the pixels are those of one stroke over the whole layer.
#include <vector>

#include <QImage>
#include <QPointF>
#include <QSize>

class QPen;
class QPoint;

class CPlotLayer {
public:
    struct Line {
        const QPointF* points;
        int count;
    };

    // The image at size, every pixel transparent, in premultiplied 8 bits
    // a channel: the kept pixels when they have that size.
    QImage& Clear(const QSize& size);
    const QImage& Image() const { return m_image; }
    QSize Size() const { return m_image.size(); }

    // Strokes the lines with pen over what the image holds, in the order
    // given; the image's pixel (0, 0) lies at origin in the lines'
    // coordinates. Lines whose x only rises, with a narrow pen, go in
    // strips; others in one stroke each.
    void StrokeLines(const QPoint& origin, const Line* lines, int count, const QPen& pen);

private:
    // The view of columns [left, left + width) of the image, made anew only
    // when the image or the columns changed.
    QImage& StripView(size_t strip, int left, int width);

    QImage m_image;
    std::vector<QImage> m_views;
    std::vector<Line> m_parts;
};
