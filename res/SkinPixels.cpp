#include "res/SkinPixels.h"

// Names the block's contents: a compiler cache that keys on this file and
// its headers sees a new block whenever a pixel changed.
#include "SkinStamp.h"

// The block goes into read-only data as it stands: the pages of the
// images a process shows are mapped in from the file when first drawn,
// shared by every process, and nothing is decoded.
__asm__(".pushsection .rodata.orvane_skin_pixels, \"a\", @progbits\n"
        ".balign 64\n"
        ".globl orvane_skin_pixels\n"
        ".hidden orvane_skin_pixels\n"
        ".type orvane_skin_pixels, @object\n"
        "orvane_skin_pixels:\n"
        ".incbin \"" ORVANE_SKIN_PIXELS_FILE "\"\n"
        ".size orvane_skin_pixels, . - orvane_skin_pixels\n"
        ".popsection\n");

extern "C" __attribute__((visibility("hidden"))) const unsigned char orvane_skin_pixels[];

const unsigned char* SkinPixels()
{
    static_assert(sizeof(ORVANE_SKIN_PIXELS_SHA1) > 1, "the generator names the block");
    return orvane_skin_pixels;
}
