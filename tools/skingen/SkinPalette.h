#pragma once
// The colours of the skins' look, shared by everything the generator draws:
// flat slate faces with a fine bevel on light lavender panels, light grey
// labels, and one accent colour, orange, for hover, pressed and lit states.
#include <QColor>

inline const QColor kSkinAccent(0xFF, 0x66, 0x00);
inline const QColor kSkinSlateTop(0x46, 0x4E, 0x60);
inline const QColor kSkinSlateBottom(0x36, 0x3D, 0x4C);
inline const QColor kSkinFaceBorder(0x23, 0x28, 0x33);
inline const QColor kSkinPanelTop(0xEE, 0xEF, 0xF5);
inline const QColor kSkinPanelBottom(0xE3, 0xE4, 0xEE);  // the dialogs' background brush
inline const QColor kSkinPanelBorder(0xB4, 0xB8, 0xCB);
inline const QColor kSkinLabel(0xDC, 0xDC, 0xDC);
inline const QColor kSkinGroove(0x12, 0x15, 0x1C);
