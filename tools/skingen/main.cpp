// Draws every skin of the table and writes them as one block of ready
// pixels (platform/gui/ImageBlock.h) to <out>/skins.pixels, which the
// program links in and shows without decoding anything, and
// <out>/SkinStamp.h, which names the block's contents (it changes whenever
// a pixel does, so that a compiler cache never keeps an old block).
// usage: orvane-skingen <skins.tsv> <out-dir>
#include <cstdio>
#include <cstring>
#include <vector>

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>

#include "platform/gui/ImageBlock.h"
#include "tools/skingen/SkinPainter.h"
#include "tools/skingen/SkinTable.h"

namespace {

// The skin as the program has always shown it: drawn, stored in its type's
// file format and read back, which gives the bitmaps their opaque pixels
// and the PNG images their straight (not premultiplied) alpha.
QImage ShownSkin(const SkinEntry& e)
{
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    if (!DrawSkin(e).save(&buffer, e.type.toLatin1().constData()))
        return QImage();
    QImage image = QImage::fromData(encoded, e.type.toLatin1().constData());
    if (image.depth() != 32)
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    return image;
}

uint64_t Aligned(uint64_t n)
{
    return (n + kImageBlockAlign - 1) / kImageBlockAlign * kImageBlockAlign;
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

}  // namespace

int main(int argc, char** argv)
{
    // Text needs a GUI application; the build has no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: orvane-skingen <skins.tsv> <out-dir>\n");
        return 2;
    }
    std::vector<SkinEntry> entries;
    QString error;
    if (!ReadSkinTable(QString::fromLocal8Bit(argv[1]), &entries, &error)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.toLocal8Bit().constData());
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[2]));
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", argv[2]);
        return 1;
    }

    std::vector<ImageBlockEntry> table;
    std::vector<QImage> images;
    uint64_t end = Aligned(sizeof(ImageBlockHeader) + entries.size() * sizeof(ImageBlockEntry));
    for (const SkinEntry& e : entries) {
        const QImage image = ShownSkin(e);
        if (image.isNull() || e.type.size() >= 4) {
            std::fprintf(stderr, "cannot draw %s %u\n", e.type.toLocal8Bit().constData(), e.id);
            return 1;
        }
        ImageBlockEntry entry = {};
        std::memcpy(entry.type, e.type.toLatin1().constData(), size_t(e.type.size()));
        entry.id = e.id;
        entry.width = image.width();
        entry.height = image.height();
        entry.bytesPerLine = int32_t(image.bytesPerLine());
        entry.format = int32_t(image.format());
        entry.offset = end;
        end = Aligned(end + uint64_t(image.sizeInBytes()));
        table.push_back(entry);
        images.push_back(image);
    }

    ImageBlockHeader header = {};
    std::memcpy(header.magic, kImageBlockMagic, sizeof header.magic);
    header.count = uint32_t(table.size());
    header.size = end;
    QByteArray block(qsizetype(end), '\0');
    std::memcpy(block.data(), &header, sizeof header);
    std::memcpy(block.data() + sizeof header, table.data(), table.size() * sizeof(ImageBlockEntry));
    for (size_t i = 0; i < images.size(); ++i)
        std::memcpy(block.data() + table[i].offset, images[i].constBits(), size_t(images[i].sizeInBytes()));

    const QByteArray stamp = "#pragma once\n// The contents of skins.pixels, written by orvane-skingen.\n"
                             "#define ORVANE_SKIN_PIXELS_SHA1 \"" +
                             QCryptographicHash::hash(block, QCryptographicHash::Sha1).toHex() + "\"\n";
    if (!WriteFile(out.filePath(QStringLiteral("skins.pixels")), block) ||
        !WriteFile(out.filePath(QStringLiteral("SkinStamp.h")), stamp)) {
        std::fprintf(stderr, "cannot write into %s\n", argv[2]);
        return 1;
    }
    return 0;
}
