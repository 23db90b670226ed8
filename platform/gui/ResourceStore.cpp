/*
 * Keeps one process-wide store of images and texts behind a single mutex. Images are keyed by
 * upper-cased type and id. Image looks first in the overrides that SetImage and SetFlatImage fill,
 * then in the loaded map. AddImageBlock fills the loaded map with images over a block's own bytes,
 * and it also caches each compiled resource read so far. A resource that fails to load is not
 * cached, so the next call tries the file again. The string table is read once, on the first Text
 * call, and ClearOverrides empties only the overrides.
 */
#include "platform/gui/ResourceStore.h"

#include <cstring>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include <QFile>

#include "platform/gui/ImageBlock.h"

namespace {
using Key = std::pair<QString, UINT>;

struct Store {
    std::mutex mutex;
    std::map<Key, QImage> overrides;
    std::map<Key, QImage> loaded;  // compiled images: the blocks' and those read so far
    // Set before the read is tried, so a missing or unreadable table is never read again; every
    // Text then answers a null string.
    bool bTextsRead = false;
    std::map<UINT, QString> texts;
};

Store& TheStore()
{
    // A function-local static, built on first use; C++11 makes that first initialisation
    // thread-safe.
    static Store store;
    return store;
}

QString NormalType(const QString& type)
{
    // Upper case is the key form, so "png" and "PNG" find one entry and one resource folder.
    return type.toUpper();
}

// The string table: one "id<TAB>text" a line; "\n" in a text is a line feed.
void ReadTexts(Store& store)
{
    store.bTextsRead = true;
    QFile file(QStringLiteral(":/res/strings.tsv"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString all = QString::fromUtf8(file.readAll());
    for (const QString& line : all.split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        // tab <= 0 skips a line with no tab (indexOf gives -1) and a line that starts with a tab
        // and so has no id.
        if (tab <= 0)
            continue;
        bool ok = false;
        // A line whose id is not an unsigned number is dropped; a later line with the same id
        // replaces the earlier text. For example, "7<TAB>One\nTwo" becomes id 7 with "One", a line
        // feed, then "Two".
        const UINT id = line.left(tab).toUInt(&ok);
        if (ok)
            store.texts[id] = line.mid(tab + 1).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    }
}
}  // namespace

QString CResourceStore::ResourcePath(const QString& type, UINT id)
{
    const QString t = NormalType(type);
    // For example, type "png" and id 12 give ":/res/PNG/12.png": the folder is upper case and the
    // extension lower case.
    return QStringLiteral(":/res/%1/%2.%3").arg(t).arg(id).arg(t.toLower());
}

QImage CResourceStore::Image(const QString& type, UINT id)
{
    Store& store = TheStore();
    const Key key(NormalType(type), id);
    std::lock_guard<std::mutex> lock(store.mutex);
    // Overrides win over both block images and compiled resources.
    if (auto it = store.overrides.find(key); it != store.overrides.end())
        return it->second;
    if (auto it = store.loaded.find(key); it != store.loaded.end())
        return it->second;
    // ResourcePath normalises the type itself; a null result (missing or undecodable) is not
    // stored.
    QImage image(ResourcePath(type, id));
    if (!image.isNull())
        store.loaded[key] = image;
    return image;
}

bool CResourceStore::AddImageBlock(const uchar* block)
{
    // A null or misaligned block is refused before any byte of it is read.
    if (block == nullptr || (reinterpret_cast<uintptr_t>(block) % kImageBlockAlign) != 0)
        return false;
    ImageBlockHeader header;
    // The header and the entries are copied out with memcpy rather than cast in place.
    std::memcpy(&header, block, sizeof header);
    if (std::memcmp(header.magic, kImageBlockMagic, sizeof header.magic) != 0)
        return false;
    // The sum is done in 64 bits so a large count cannot wrap; the whole entry table must fit
    // inside header.size.
    const uint64_t tableEnd = sizeof header + uint64_t(header.count) * sizeof(ImageBlockEntry);
    if (tableEnd > header.size)
        return false;
    // Images are gathered first and stored only after every entry has passed, so a block with one
    // bad entry leaves the store unchanged.
    std::vector<std::pair<Key, QImage>> images;
    images.reserve(header.count);
    for (uint32_t i = 0; i < header.count; ++i) {
        ImageBlockEntry e;
        std::memcpy(&e, block + sizeof header + i * sizeof e, sizeof e);
        const auto format = QImage::Format(e.format);
        const bool fourBytes = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                               format == QImage::Format_ARGB32_Premultiplied;
        // Only 32-bit formats are taken. Each image must be at least 1x1, with rows of at least
        // width*4 bytes (width 10 needs 40 or more). Its pixels must start on an aligned offset
        // past the table and end within header.size.
        if (!fourBytes || e.width < 1 || e.height < 1 || e.bytesPerLine < e.width * 4 ||
            e.offset % kImageBlockAlign != 0 || e.offset < tableEnd ||
            e.offset + uint64_t(e.bytesPerLine) * uint64_t(e.height) > header.size)
            return false;
        // The type field need not end in a NUL; qstrnlen stops at the field's size.
        const QString type = NormalType(QString::fromLatin1(e.type, int(qstrnlen(e.type, sizeof e.type))));
        // This QImage constructor wraps the const bytes without copying, so the block must outlive
        // every image made from it.
        images.emplace_back(Key(type, e.id), QImage(block + e.offset, e.width, e.height, e.bytesPerLine, format));
    }
    Store& store = TheStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    for (auto& [key, image] : images)
        store.loaded[key] = std::move(image);
    return true;
}

QString CResourceStore::Text(UINT id)
{
    Store& store = TheStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    // The table is read lazily, under the lock, by whichever call comes first.
    if (!store.bTextsRead)
        ReadTexts(store);
    auto it = store.texts.find(id);
    // An unknown id answers a null QString.
    return it == store.texts.end() ? QString() : it->second;
}

void CResourceStore::SetImage(const QString& type, UINT id, const QImage& image)
{
    Store& store = TheStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    // A second call for the same key replaces the earlier override.
    store.overrides[Key(NormalType(type), id)] = image;
}

void CResourceStore::SetFlatImage(const QString& type, UINT id, const QSize& size, const QColor& colour)
{
    // Only "PNG" gets a format with alpha; any other type is filled as opaque RGB32.
    QImage image(size, NormalType(type) == QLatin1String("PNG") ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.fill(colour);
    SetImage(type, id, image);
}

void CResourceStore::ClearOverrides()
{
    Store& store = TheStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    store.overrides.clear();
}
