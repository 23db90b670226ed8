#include "tools/skingen/AppIcon.h"

#include <cmath>

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "tools/skingen/SkinPalette.h"

namespace {
// The screen inside the tile, in the 256-unit square.
const QRectF kScreen(36, 38, 184, 118);

// An equaliser's response in the screen: a low shelf up, a dip in the
// middle, a peak in the highs; 0 is the flat line, 1 the screen's top.
double Response(double t)
{
    const auto bell = [](double t, double centre, double width) {
        const double d = (t - centre) / width;
        return std::exp(-d * d);
    };
    return 0.55 * bell(t, 0.08, 0.16) - 0.45 * bell(t, 0.45, 0.12) + 0.7 * bell(t, 0.78, 0.1);
}

void DrawTile(QPainter& p)
{
    QPainterPath tile;
    tile.addRoundedRect(QRectF(8, 8, 240, 240), 44, 44);
    QLinearGradient face(0, 8, 0, 248);
    face.setColorAt(0, kSkinSlateTop.lighter(112));
    face.setColorAt(1, kSkinSlateBottom);
    p.fillPath(tile, face);
    // The fine bevel: a light line just inside the top edge.
    QPainterPath bevel;
    bevel.addRoundedRect(QRectF(13, 13, 230, 230), 39, 39);
    QLinearGradient light(0, 13, 0, 128);
    light.setColorAt(0, QColor(255, 255, 255, 70));
    light.setColorAt(1, QColor(255, 255, 255, 0));
    p.strokePath(bevel, QPen(QBrush(light), 3));
    p.strokePath(tile, QPen(kSkinFaceBorder, 5));
}

void DrawScreen(QPainter& p)
{
    QPainterPath screen;
    screen.addRoundedRect(kScreen, 12, 12);
    QLinearGradient dark(0, kScreen.top(), 0, kScreen.bottom());
    dark.setColorAt(0, QColor(0x22, 0x27, 0x31));
    dark.setColorAt(1, kSkinGroove);
    p.fillPath(screen, dark);
    // The graph's grid: the flat line brighter than the others.
    const double mid = kScreen.center().y();
    p.setPen(QPen(QColor(0x8A, 0x92, 0xA4, 70), 2));
    for (double x = kScreen.left() + 36.8; x < kScreen.right() - 1; x += 36.8)
        p.drawLine(QPointF(x, kScreen.top() + 8), QPointF(x, kScreen.bottom() - 8));
    for (double dy : {-36.0, 36.0})
        p.drawLine(QPointF(kScreen.left() + 8, mid + dy), QPointF(kScreen.right() - 8, mid + dy));
    p.setPen(QPen(QColor(0x8A, 0x92, 0xA4, 140), 2));
    p.drawLine(QPointF(kScreen.left() + 8, mid), QPointF(kScreen.right() - 8, mid));

    // The response curve, with the area between it and the flat line tinted.
    QPainterPath curve;
    const double left = kScreen.left() + 10, width = kScreen.width() - 20, height = kScreen.height() / 2 - 10;
    for (int i = 0; i <= 64; ++i) {
        const double t = i / 64.0;
        const QPointF point(left + t * width, mid - Response(t) * height);
        if (i == 0)
            curve.moveTo(point);
        else
            curve.lineTo(point);
    }
    QPainterPath area = curve;
    area.lineTo(left + width, mid);
    area.lineTo(left, mid);
    area.closeSubpath();
    p.fillPath(area, QColor(kSkinAccent.red(), kSkinAccent.green(), kSkinAccent.blue(), 70));
    p.strokePath(curve, QPen(kSkinAccent, 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.strokePath(screen, QPen(QColor(0x55, 0x5E, 0x72), 3));
}

// Three faders below the screen: dark grooves with metal thumbs, the
// middle one lit.
void DrawFaders(QPainter& p)
{
    const double top = 172, bottom = 228;
    const double xs[] = {80, 128, 176};
    const double thumbs[] = {206, 186, 198};
    for (int i = 0; i < 3; ++i) {
        const double x = xs[i];
        const bool lit = i == 1;
        p.fillRect(QRectF(x - 4, top, 8, bottom - top), lit ? kSkinAccent : kSkinGroove);
        const QRectF thumb(x - 18, thumbs[i] - 9, 36, 18);
        QLinearGradient metal(0, thumb.top(), 0, thumb.bottom());
        metal.setColorAt(0, QColor(0xE4, 0xE7, 0xEE));
        metal.setColorAt(0.5, QColor(0xA9, 0xB0, 0xBE));
        metal.setColorAt(1, QColor(0xCF, 0xD2, 0xD9));
        QPainterPath cap;
        cap.addRoundedRect(thumb, 4, 4);
        p.fillPath(cap, metal);
        p.strokePath(cap, QPen(QColor(0x4A, 0x51, 0x61), 2));
        p.fillRect(QRectF(thumb.left() + 3, thumbs[i] - 2, thumb.width() - 6, 4),
                   lit ? kSkinAccent : QColor(0x1E, 0x22, 0x2B));
    }
}
}  // namespace

void DrawAppIcon(QPaintDevice* device, int size)
{
    QPainter p(device);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 256.0, size / 256.0);
    DrawTile(p);
    DrawScreen(p);
    DrawFaders(p);
}
