#pragma once
// The program's icon, in the skins' look: a slate tile with a fine bevel,
// a dark screen holding an equaliser's response curve in the accent colour,
// and three fader thumbs below it. Drawn in a 256-unit square on any paint
// device (an image of any size, or an SVG generator for the scalable icon).
#include <QPaintDevice>

// Paints the icon into the square (0, 0, size, size) of the device.
void DrawAppIcon(QPaintDevice* device, int size);
