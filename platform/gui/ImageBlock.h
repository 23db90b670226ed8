#pragma once
// A block of images kept as ready pixels, so that a program shows them
// without decoding anything: the skin generator writes one at build time,
// the program links it in, and CResourceStore wraps each image's pixels in
// a QImage without copying them.
//
// Layout (the byte order of the machine that builds and runs it): an
// ImageBlockHeader, `count` ImageBlockEntry records, then each image's
// rows, every image starting at a multiple of kImageBlockAlign from the
// start of the block. The block itself starts at such a boundary.
#include <cstdint>

constexpr char kImageBlockMagic[8] = {'O', 'R', 'V', 'P', 'I', 'X', '0', '1'};
constexpr uint32_t kImageBlockAlign = 64;

struct ImageBlockHeader {
    char magic[8];
    uint32_t count;
    uint32_t reserved;
    uint64_t size;  // of the whole block, in bytes
};

struct ImageBlockEntry {
    char type[4];  // "BMP" or "PNG", zero-padded
    uint32_t id;
    int32_t width;
    int32_t height;
    int32_t bytesPerLine;
    int32_t format;  // a QImage::Format with 32 bits a pixel
    uint64_t offset;  // of the first row, from the start of the block
};

static_assert(sizeof(ImageBlockHeader) == 24, "the block's header has no padding");
static_assert(sizeof(ImageBlockEntry) == 32, "the block's entries have no padding");
