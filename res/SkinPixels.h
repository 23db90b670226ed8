#pragma once
// The skins as one block of ready pixels (platform/gui/ImageBlock.h),
// drawn by tools/skingen at build time and linked in as read-only data.
const unsigned char* SkinPixels();
