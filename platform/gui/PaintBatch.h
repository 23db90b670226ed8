#pragma once
// A refresh that sets many fields and buttons at once (a preset loaded, the
// language switched, the device's set read back) opens a batch for its
// length: the controls that otherwise repaint at once only mark what
// changed, and Qt paints all of it once when the event loop next runs.
// Batches nest; they belong to the UI thread.
#include <QRect>

class QWidget;

class CPaintBatch {
public:
    CPaintBatch() { ++s_nOpen; }
    ~CPaintBatch() { --s_nOpen; }
    CPaintBatch(const CPaintBatch&) = delete;
    CPaintBatch& operator=(const CPaintBatch&) = delete;

    static bool IsOpen() { return s_nOpen > 0; }
    // Repaints rect of widget (the whole widget when empty) now, or inside
    // a batch marks it for Qt's next paint.
    static void Repaint(QWidget* widget, const QRect& rect = QRect());

private:
    static int s_nOpen;
};
