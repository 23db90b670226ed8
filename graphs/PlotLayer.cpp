#include "graphs/PlotLayer.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QPen>

namespace {
enum : int {
    STRIP_WIDTH = 128,
    // Points this far beyond a strip's edges start and end its part of a
    // line; a pen's outline reaches at most its width (mitred) past them.
    STRIP_MARGIN = 16,
};

// Lines whose x only rises can be cut into strips.
bool RisesInX(const CPlotLayer::Line& line)
{
    for (int i = 1; i < line.count; ++i)
        if (!(line.points[i].x() > line.points[i - 1].x()))
            return false;
    return true;
}
}  // namespace

QImage& CPlotLayer::Clear(const QSize& size)
{
    if (m_image.size() != size || m_image.format() != QImage::Format_ARGB32_Premultiplied) {
        m_views.clear();
        m_image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    }
    m_image.fill(Qt::transparent);
    return m_image;
}

QImage& CPlotLayer::StripView(size_t strip, int left, int width)
{
    if (m_views.size() <= strip)
        m_views.resize(strip + 1);
    // bits() keeps the image's own pixels: nothing else shares them.
    uchar* bits = m_image.bits() + left * (m_image.depth() / 8);
    QImage& view = m_views[strip];
    if (view.constBits() != bits || view.width() != width || view.height() != m_image.height() ||
        view.bytesPerLine() != m_image.bytesPerLine())
        view = QImage(bits, width, m_image.height(), m_image.bytesPerLine(), m_image.format());
    return view;
}

void CPlotLayer::StrokeLines(const QPoint& origin, const Line* lines, int count, const QPen& pen)
{
    const int width = m_image.width();
    const int height = m_image.height();
    const bool strips = pen.widthF() * 2 < STRIP_MARGIN / 2 &&
                        std::all_of(lines, lines + count, [](const Line& l) { return RisesInX(l); });
    if (!strips) {
        QPainter p(&m_image);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.translate(-origin.x(), -origin.y());
        p.setPen(pen);
        for (int i = 0; i < count; ++i)
            p.drawPolyline(lines[i].points, lines[i].count);
        return;
    }
    size_t strip = 0;
    for (int left = 0; left < width; left += STRIP_WIDTH, ++strip) {
        const int right = std::min(width, left + STRIP_WIDTH);
        // Each line's part: from the last point at least half a margin left
        // of the strip to the first point as far right of it.
        m_parts.clear();
        int lowest = left;
        for (int i = 0; i < count; ++i) {
            const Line& line = lines[i];
            int first = 0;
            while (first + 1 < line.count && line.points[first + 1].x() - origin.x() <= left - STRIP_MARGIN / 2)
                ++first;
            int last = line.count - 1;
            while (last > first && line.points[last - 1].x() - origin.x() >= right + STRIP_MARGIN / 2)
                --last;
            if (line.points[first].x() - origin.x() >= right + STRIP_MARGIN / 2 ||
                line.points[last].x() - origin.x() <= left - STRIP_MARGIN / 2)
                continue;
            m_parts.push_back(Line{line.points + first, last - first + 1});
            lowest = std::min(lowest, int(std::floor(line.points[first].x() - origin.x())) - STRIP_MARGIN / 2);
        }
        if (m_parts.empty())
            continue;
        // Left of column 0 the view starts where the layer does.
        const int viewLeft = std::max(0, std::min(left - STRIP_MARGIN, lowest));
        QPainter p(&StripView(strip, viewLeft, right - viewLeft));
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setClipRect(QRect(left - viewLeft, 0, right - left, height));
        p.translate(-origin.x() - viewLeft, -origin.y());
        p.setPen(pen);
        for (const Line& part : m_parts)
            p.drawPolyline(part.points, part.count);
    }
}
