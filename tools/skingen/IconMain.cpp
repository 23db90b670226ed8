// Draws the program's icon for the desktop's icon theme: <out>/<size>.png
// for each size and <out>/scalable.svg, then <out>/icon.qrc listing the
// PNGs under the prefix /icon, for rcc (the windows carry the icon).
// usage: orvane-icongen <out-dir> <size>...
#include <cstdio>
#include <cstdlib>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QSvgGenerator>

#include "tools/skingen/AppIcon.h"

int main(int argc, char** argv)
{
    // Set before the application is made, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: orvane-icongen <out-dir> <size>...\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    QByteArray qrc = "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/icon\">\n";
    // Each size gives one PNG and one qrc entry; a bad size ends the run with status 2, leaving
    // the PNGs of earlier sizes written.
    for (int i = 2; i < argc; ++i) {
        char* end = nullptr;
        const long number = std::strtol(argv[i], &end, 10);
        // Rejects arguments with no digits, with trailing characters such as "64px", and sizes
        // outside 16 to 1024.
        if (end == argv[i] || *end != '\0' || number < 16 || number > 1024) {
            std::fprintf(stderr, "not a size from 16 to 1024: %s\n", argv[i]);
            return 2;
        }
        const int size = int(number);
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // Cleared to transparent so the corners outside the rounded tile stay clear.
        image.fill(Qt::transparent);
        DrawAppIcon(&image, size);
        const QString name = QStringLiteral("%1.png").arg(size);
        if (!image.save(out.filePath(name), "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", name.toLocal8Bit().constData());
            return 1;
        }
        // Names are relative, as icon.qrc is written into the same directory as the PNGs.
        qrc += "  <file>" + name.toUtf8() + "</file>\n";
    }
    qrc += "</qresource>\n</RCC>\n";

    QSvgGenerator svg;
    svg.setFileName(out.filePath(QStringLiteral("scalable.svg")));
    svg.setSize(QSize(256, 256));
    // The view box matches DrawAppIcon's 256-unit square, so the drawing is not scaled.
    svg.setViewBox(QRect(0, 0, 256, 256));
    svg.setTitle(QStringLiteral("Orvane 7734"));
    DrawAppIcon(&svg, 256);

    QFile file(out.filePath(QStringLiteral("icon.qrc")));
    // A short write counts as a failure.
    if (!file.open(QIODevice::WriteOnly) || file.write(qrc) != qrc.size()) {
        std::fprintf(stderr, "cannot write icon.qrc\n");
        return 1;
    }
    return 0;
}
