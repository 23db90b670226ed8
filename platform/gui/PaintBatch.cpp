/*
 * Repaints a widget, or only the given rect, at once; while any CPaintBatch is open it calls
 * update instead, so Qt paints on its next pass.
 */
#include "platform/gui/PaintBatch.h"

#include <QWidget>

int CPaintBatch::s_nOpen = 0;

void CPaintBatch::Repaint(QWidget* widget, const QRect& rect)
{
    if (widget == nullptr)
        return;
    if (IsOpen())
        rect.isEmpty() ? widget->update() : widget->update(rect);
    else
        rect.isEmpty() ? widget->repaint() : widget->repaint(rect);
}
