/*
 * Tests the static lookup of images by type name and numeric id and of text by id. Ids with
 * nothing behind them give null results. Flat images set by a test take precedence over what the
 * lookup would otherwise return, and they disappear on ClearOverrides. A registered image block
 * serves its images straight from its own bytes, and a malformed block is refused with none of its
 * entries taken. The block tests keep their buffers static and use ids that no other test touches.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "platform/gui/ImageBlock.h"
#include "platform/gui/ResourceStore.h"

namespace {

class ResourceStoreTest : public ::testing::Test {
protected:
    // Runs after every test, so a flat image set by one test never shows in another.
    void TearDown() override { CResourceStore::ClearOverrides(); }
};

TEST_F(ResourceStoreTest, MissingIdsGiveNullResults)
{
    // Id 1 misses both as an image and as text, and each miss gives a null QImage or QString
    // rather than an error.
    EXPECT_TRUE(CResourceStore::Image(QStringLiteral("BMP"), 1).isNull());
    EXPECT_TRUE(CResourceStore::Image(QStringLiteral("PNG"), 594).isNull());  // 594 is a bitmap
    EXPECT_TRUE(CResourceStore::Text(1).isNull());
}

TEST_F(ResourceStoreTest, CompiledResourcesByTypeAndId)
{
    EXPECT_FALSE(CResourceStore::Image(QStringLiteral("BMP"), 594).isNull());
    EXPECT_FALSE(CResourceStore::Image(QStringLiteral("png"), 654).isNull());  // type names ignore case
    EXPECT_EQ(CResourceStore::Text(57344), QStringLiteral("Orvane 7734"));
}

TEST_F(ResourceStoreTest, TestImagesStandInFrontAndGoAway)
{
    const QImage compiled = CResourceStore::Image(QStringLiteral("BMP"), 594);
    // The lower-case type still replaces the upper-case entry, as the next lookup shows. Id 9999
    // has nothing behind it except this override.
    CResourceStore::SetFlatImage(QStringLiteral("bmp"), 594, QSize(7, 5), QColor(1, 2, 3));
    CResourceStore::SetFlatImage(QStringLiteral("BMP"), 9999, QSize(3, 3), QColor(9, 9, 9));
    const QImage flat = CResourceStore::Image(QStringLiteral("BMP"), 594);
    EXPECT_EQ(flat.size(), QSize(7, 5));
    // (6, 4) is the last pixel of the 7x5 image, so the flat colour reaches the far corner.
    EXPECT_EQ(QColor(flat.pixel(6, 4)), QColor(1, 2, 3));
    EXPECT_FALSE(CResourceStore::Image(QStringLiteral("BMP"), 9999).isNull());

    CResourceStore::ClearOverrides();
    // Once cleared, the lookup gives back an image equal to the one from before the override, and
    // the id that existed only as an override is gone.
    EXPECT_EQ(CResourceStore::Image(QStringLiteral("BMP"), 594), compiled);
    EXPECT_TRUE(CResourceStore::Image(QStringLiteral("BMP"), 9999).isNull());
}

// A block of two images: an opaque 3x2 under ("BMP", 90001) whose pixel
// (x, y) is 0xFF0000xy, and a 2x1 with straight alpha under ("PNG", 90002).
struct TestBlock {
    // Lays out a 1024-byte block: the header, a two-entry table, the 3x2 RGB32 pixels at offset
    // 128 with 16-byte rows (12 bytes of pixels plus 4 of padding), and the 2x1 ARGB32 pixels at
    // 192.
    TestBlock()
    {
        // 1024 bytes plus kImageBlockAlign spare, so that Block() can move the start up to the
        // next aligned address and still have 1024 bytes. resize zero-fills, so every byte not
        // written below is zero.
        bytes.resize(1024 / sizeof(uint64_t) + kImageBlockAlign / sizeof(uint64_t));
        ImageBlockHeader header = {};
        std::memcpy(header.magic, kImageBlockMagic, sizeof header.magic);
        header.count = 2;
        header.size = 1024;
        // The fields run type, id, width, height, bytesPerLine, format, offset, matching the
        // fields the spoiling cases below rewrite by name.
        ImageBlockEntry entries[2] = {{{'B', 'M', 'P', 0}, 90001, 3, 2, 16, int32_t(QImage::Format_RGB32), 128},
                                      {{'P', 'N', 'G', 0}, 90002, 2, 1, 8, int32_t(QImage::Format_ARGB32), 192}};
        uchar* block = Block();
        std::memcpy(block, &header, sizeof header);
        std::memcpy(block + sizeof header, entries, sizeof entries);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                // x goes in the high nibble and y in the low nibble of the low byte. For example,
                // (2, 1) gives 0xFF000021, the value the block test reads back.
                const uint32_t pixel = 0xFF000000u | uint32_t(x << 4 | y);
                // Row y starts at 128 + y*16 with 4 bytes per pixel, so (2, 1) lands at 128 + 16 +
                // 8 = 152.
                std::memcpy(block + 128 + y * 16 + x * 4, &pixel, 4);
            }
        }
        // The second pixel has alpha 0x80 over colour FF8040 without premultiplying. The block
        // test expects this same value back.
        const uint32_t straight[2] = {0x00000000u, 0x80FF8040u};
        std::memcpy(block + 192, straight, sizeof straight);
    }
    uchar* Block()
    {
        auto* start = reinterpret_cast<uchar*>(bytes.data());
        // Rounds up to a multiple of kImageBlockAlign. The outer % keeps a start that is already
        // aligned in place: with an alignment of 64, a start at 128 gives (64 - 0) % 64 = 0.
        return start + (kImageBlockAlign - reinterpret_cast<uintptr_t>(start) % kImageBlockAlign) % kImageBlockAlign;
    }
    // Held as uint64_t rather than bytes so the storage starts at least 8-byte aligned.
    std::vector<uint64_t> bytes;
};

TEST_F(ResourceStoreTest, ABlocksImagesShowItsOwnBytes)
{
    // The block outlives the process's use of it, as a linked-in one does.
    static TestBlock block;
    ASSERT_TRUE(CResourceStore::AddImageBlock(block.Block()));
    const QImage opaque = CResourceStore::Image(QStringLiteral("bmp"), 90001);
    ASSERT_EQ(opaque.size(), QSize(3, 2));
    EXPECT_EQ(opaque.format(), QImage::Format_RGB32);
    // The image points into the block itself rather than a copy: its bits start at the entry's
    // offset and keep its 16-byte stride.
    EXPECT_EQ(opaque.constBits(), block.Block() + 128);
    EXPECT_EQ(opaque.bytesPerLine(), 16);
    EXPECT_EQ(opaque.pixel(2, 1), 0xFF000021u);
    const QImage alpha = CResourceStore::Image(QStringLiteral("PNG"), 90002);
    ASSERT_EQ(alpha.size(), QSize(2, 1));
    EXPECT_EQ(alpha.format(), QImage::Format_ARGB32);
    EXPECT_EQ(alpha.constBits(), block.Block() + 192);
    EXPECT_EQ(alpha.pixel(1, 0), 0x80FF8040u);
    // Type and id must match together, and 90001 exists only under BMP.
    EXPECT_TRUE(CResourceStore::Image(QStringLiteral("PNG"), 90001).isNull());
    // A test's own image still stands in front.
    CResourceStore::SetFlatImage(QStringLiteral("BMP"), 90001, QSize(1, 1), Qt::red);
    EXPECT_EQ(CResourceStore::Image(QStringLiteral("BMP"), 90001).size(), QSize(1, 1));
}

TEST_F(ResourceStoreTest, WhatIsNotABlockIsRefusedWhole)
{
    struct Case {
        const char* name;
        std::function<void(uchar*)> spoil;
    };
    // Rewrites one field of table entry i. The entry is copied out and back with memcpy because
    // the table sits at a raw byte offset. The member-pointer parameter lets one lambda take
    // fields of any type.
    auto entry = [](uchar* block, int i, auto ImageBlockEntry::*field, auto value) {
        ImageBlockEntry e;
        uchar* at = block + sizeof(ImageBlockHeader) + size_t(i) * sizeof e;
        std::memcpy(&e, at, sizeof e);
        e.*field = value;
        std::memcpy(at, &e, sizeof e);
    };
    // Each case spoils one thing in an otherwise valid block. Examples: count 1000 at byte 8,
    // offset 196 (4 past the aligned 192), rows of 8 bytes for 3 pixels needing 12.
    const Case cases[] = {
        {"another magic", [](uchar* b) { b[0] = 'X'; }},
        {"more entries than the block holds", [](uchar* b) { uint32_t n = 1000; std::memcpy(b + 8, &n, 4); }},
        {"pixels past the end", [&](uchar* b) { entry(b, 1, &ImageBlockEntry::offset, uint64_t(1024)); }},
        {"pixels inside the table", [&](uchar* b) { entry(b, 0, &ImageBlockEntry::offset, uint64_t(0)); }},
        {"an unaligned image", [&](uchar* b) { entry(b, 1, &ImageBlockEntry::offset, uint64_t(196)); }},
        {"a format of 8 bits", [&](uchar* b) { entry(b, 0, &ImageBlockEntry::format, int32_t(QImage::Format_Indexed8)); }},
        {"rows shorter than the width", [&](uchar* b) { entry(b, 0, &ImageBlockEntry::bytesPerLine, int32_t(8)); }},
        {"no width", [&](uchar* b) { entry(b, 1, &ImageBlockEntry::width, int32_t(0)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        static std::vector<TestBlock> kept;  // a refused block may not be freed either
        // Room for every case up front, so emplace_back does not reallocate the outer vector
        // during the loop.
        kept.reserve(16);
        kept.emplace_back();
        c.spoil(kept.back().Block());
        // Ids of their own: nothing of a refused block is taken.
        entry(kept.back().Block(), 0, &ImageBlockEntry::id, 90101u);
        entry(kept.back().Block(), 1, &ImageBlockEntry::id, 90102u);
        EXPECT_FALSE(CResourceStore::AddImageBlock(kept.back().Block()));
        EXPECT_TRUE(CResourceStore::Image(QStringLiteral("BMP"), 90101).isNull());
        EXPECT_TRUE(CResourceStore::Image(QStringLiteral("PNG"), 90102).isNull());
    }
    EXPECT_FALSE(CResourceStore::AddImageBlock(nullptr));
    static TestBlock misplaced;
    // Shifted four bytes, the pointer is off the alignment Block() gives, and the header no longer
    // starts where it is read.
    EXPECT_FALSE(CResourceStore::AddImageBlock(misplaced.Block() + 4));
}

}  // namespace
