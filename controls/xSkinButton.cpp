/*
 * Implements a skinned button. SetSkin loads bitmaps from the resource store and turns the mask
 * into the widget's shape. The mouse, key and focus handlers keep the hover, pressed and check
 * flags, and on each paint DrawItem picks one bitmap from those flags and Qt's down state. Check
 * changes travel as messages: a release or Space sends BM_SETCHECK to the button itself, and a
 * checked radio button posts WM_SKINBTN_UNCHECK to the rest of its group. A repeat timer is
 * started by a left press when repeat is on, stopped by EndPress, and posts WM_OPERATION_DONE to
 * the parent.
 */
#include "controls/xSkinButton.h"

#include <algorithm>
#include <set>

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "model/WindowMessages.h"
#include "platform/core/SystemMessages.h"
#include "platform/gui/ButtonNotify.h"
#include "platform/gui/ControlStyles.h"
#include "platform/gui/DrawEdge.h"
#include "platform/gui/DrawText.h"
#include "platform/gui/Fonts.h"
#include "platform/gui/Lines.h"
#include "platform/gui/LogFont.h"
#include "platform/gui/ResourceStore.h"
#include "platform/gui/SysColors.h"
#include "platform/gui/WindowAttributes.h"

namespace {
const QString kSkinBitmapType = QStringLiteral("BMP");
constexpr QRgb kMaskWhite = 0xFFFFFF;  // white

// An id of 0 gives a null image without a lookup, so DrawItem falls back to another bitmap or to
// the button face for that slot.
QImage LoadSkinImage(UINT id)
{
    return id != 0 ? CResourceStore::Image(kSkinBitmapType, id) : QImage();
}

bool IsMaskColour(QRgb pixel, QRgb transparent)
{
    // The alpha byte is masked off on both sides, so for example 0x00FFFFFF and 0xFFFFFFFF both
    // count as white.
    return (pixel & 0xFFFFFF) == (transparent & 0xFFFFFF);
}
}  // namespace

CxSkinButton::CxSkinButton(QWidget* parent, DWORD style)
    : QAbstractButton(parent), m_timers(this, [this](UINT id) { OnTimer(id); })
{
    m_font = CreateFont(18, 500).value_or(font());
    // Tracking delivers move events with no mouse button held, and those moves are what turn on
    // the hover look.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    PreSubclassWindow(style);
    NotifyClicksToParent(this);
}

CxSkinButton::~CxSkinButton() = default;

void CxSkinButton::PreSubclassWindow(DWORD style)
{
    // The drawing rule's numbers name the kinds: (type & 3) == 3 a check
    // box, (type & 9) == 9 a radio button, anything else a push button.
    m_nKind = DrawKindOfButtonType(style & 0xFF);
    SetWindowStyle(this, style | BS_OWNERDRAW);
}

// ---- Skin ----------------------------------------------------------------------------

std::optional<QRegion> CxSkinButton::RegionFromBitmap(const QImage& bitmap, QRgb transparent)
{
    if (bitmap.isNull())
        return std::nullopt;
    // The RGB32 conversion gives 32-bit scan lines, so each row can be read as QRgb whatever the
    // source format.
    const QImage pixels = bitmap.convertToFormat(QImage::Format_RGB32);
    // Row by row from the top, so that each run joins the region below what
    // it holds already (the cheap case of a union).
    QRegion region;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        int x = 0;
        while (x < pixels.width()) {
            // Skips a run of mask pixels, then measures the button run after it: a row of white,
            // black, black, white, black adds (1,y,2,1) and (4,y,1,1).
            while (x < pixels.width() && IsMaskColour(row[x], transparent))
                ++x;
            const int start = x;
            while (x < pixels.width() && !IsMaskColour(row[x], transparent))
                ++x;
            if (x > start)
                region += QRect(start, y, x - start, 1);
        }
    }
    // An all-white bitmap returns an empty region rather than nullopt, and SetSkin treats the two
    // cases differently.
    return region;
}

void CxSkinButton::SetSkin(UINT normal, UINT pressed, UINT hover, UINT disabled, UINT focus, UINT mask,
                           short drawMode, short border, short focusMargin)
{
    m_bmpNormal = LoadSkinImage(normal);
    m_bmpPressed = LoadSkinImage(pressed);
    m_bmpHover = LoadSkinImage(hover);
    m_bmpFocus = LoadSkinImage(focus);
    m_bmpDisabled = LoadSkinImage(disabled != 0 ? disabled : normal);
    // Cleared first, because DrawBitmap uses any non-null mask image; without this, a skin without
    // a mask would keep drawing through the old one.
    m_bmpMask = QImage();
    // Out-of-range modes are pinned to the ends: 5 becomes DRAW_TILE and -1 becomes DRAW_COPY.
    m_nDrawMode = std::clamp<short>(drawMode, DRAW_COPY, DRAW_TILE);
    m_nBorder = border;
    m_nFocusMargin = std::max<short>(focusMargin, 0);

    // The shape: a new skin starts rectangular and visible.
    clearMask();
    m_bShapeHidden = false;
    // Undoes the pass-through that an earlier all-white mask may have set.
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    if (mask != 0) {
        m_bmpMask = LoadSkinImage(mask);
        // nullopt means the mask id did not load, so the button stays rectangular.
        if (const std::optional<QRegion> region = RegionFromBitmap(m_bmpMask, kMaskWhite)) {
            // Qt takes an empty mask for none: a mask without a single
            // button pixel hides the button instead.
            if (region->isEmpty()) {
                m_bShapeHidden = true;
                setAttribute(Qt::WA_TransparentForMouseEvents, true);
            } else {
                setMask(*region);
            }
        }
        // Resizes only when the mask loaded; stretch and tile keep the current size.
        if (m_nDrawMode == DRAW_COPY && !m_bmpMask.isNull())
            resize(m_bmpMask.size());
    }
    // The parent is repainted because cut-out pixels now show it.
    if (QWidget* parent = parentWidget())
        parent->update();
    update();
}

COLORREF CxSkinButton::SetTextColor(COLORREF colour)
{
    const COLORREF previous = m_clrText;
    m_clrText = colour;
    return previous;
}

void CxSkinButton::SetToolTipText(const QString& text)
{
    m_bToolTip = true;
    setToolTip(text);
}

void CxSkinButton::SetToolTipColor(COLORREF text, COLORREF background)
{
    // Colours are ignored until SetToolTipText has run, and event() uses them only while the
    // tooltip text is non-empty.
    if (!m_bToolTip)
        return;
    m_bToolTipColours = true;
    m_clrToolTipText = ToQColor(text);
    m_clrToolTipBack = ToQColor(background);
}

void CxSkinButton::EnableRepeat(int value)
{
    m_bRepeat = true;
    m_nRepeatValue = value;
}

// Unlike CancelPress, this leaves Qt's down state and the repeat timer alone.
void CxSkinButton::ResetState()
{
    m_bChecked = false;
    m_bPressed = false;
    update();
}

void CxSkinButton::CancelPress()
{
    EndPress();
    // The pushed look comes from isDown(), so clearing m_bPressed alone would leave the button
    // drawn pushed.
    setDown(false);
    update();
}

void CxSkinButton::EndPress()
{
    m_bPressed = false;
    m_timers.KillTimer(TIMER_REPEAT);
}

// ---- Messages ---------------------------------------------------------------------------

LRESULT CxSkinButton::WindowProc(UINT message, WPARAM wParam, LPARAM)
{
    // lParam is unused, and every unhandled message returns 0.
    switch (message) {
    case BM_GETCHECK:
        return OnGetCheck() ? 1 : 0;
    case BM_SETCHECK:
        return OnSetCheck(wParam);
    case BM_SETSTATE:
        // Changes only Qt's down state; m_bPressed, and with it the repeat timer and the hover
        // text colour, is left as it is.
        setDown(wParam != 0);
        update();
        return 0;
    case WM_SKINBTN_UNCHECK:
        return OnSkinUncheck();
    default:
        return 0;
    }
}

LRESULT CxSkinButton::OnSetCheck(WPARAM check)
{
    // A push button never keeps a check: BM_SETCHECK with 1 still leaves m_bChecked false.
    m_bChecked = check != 0 && m_nKind != KIND_PUSH;
    if (m_bChecked && m_nKind == KIND_RADIO) {
        // Every other button of the group unchecks. The walk ends back at
        // this button, or at the first repeat when this one is outside it
        // (hidden or disabled buttons are skipped).
        const QWidget* dialog = parentWidget();
        // Records each button already met, so a group walk that cycles without coming back to this
        // button still stops.
        std::set<const QWidget*> met;
        for (QWidget* w = GetNextDlgGroupItem(dialog, this); w != nullptr && w != this && met.insert(w).second;
             w = GetNextDlgGroupItem(dialog, w)) {
            // Posted, not sent, so the other buttons uncheck later from the event loop.
            PostMessage(dynamic_cast<CMsgTarget*>(w), WM_SKINBTN_UNCHECK, 0, 0);
        }
    }
    update();
    return 0;
}

LRESULT CxSkinButton::OnSkinUncheck()
{
    if (m_bChecked) {
        m_bChecked = false;
        update();
    }
    return 0;
}

void CxSkinButton::OnTimer(UINT id)
{
    // wParam carries the control id and lParam the value given to EnableRepeat.
    if (id == TIMER_REPEAT)
        PostMessage(GetParentTarget(this), WM_OPERATION_DONE, WPARAM(GetDlgCtrlID(this)), m_nRepeatValue);
}

// ---- Mouse, keys, focus -----------------------------------------------------------------

bool CxSkinButton::hitButton(const QPoint& pos) const
{
    // Over the button means over its shape, as for the window under the
    // pointer.
    return mask().isEmpty() ? rect().contains(pos) : mask().contains(pos);
}

bool CxSkinButton::event(QEvent* event)
{
    // Without custom colours or text, the base class shows the tooltip as usual.
    if (event->type() == QEvent::ToolTip && m_bToolTipColours && !toolTip().isEmpty()) {
        // Qt's tooltip takes the tooltip palette when it appears; this
        // button's colours are lent to it for that moment.
        const QPalette previous = QToolTip::palette();
        QPalette colours = previous;
        colours.setColor(QPalette::ToolTipText, m_clrToolTipText);
        colours.setColor(QPalette::ToolTipBase, m_clrToolTipBack);
        QToolTip::setPalette(colours);
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), toolTip(), this);
        // The global palette is restored at once so other tooltips keep their colours; returning
        // true keeps the base class from showing a second tooltip.
        QToolTip::setPalette(previous);
        return true;
    }
    return QAbstractButton::event(event);
}

void CxSkinButton::mousePressEvent(QMouseEvent* event)
{
    // Other buttons go straight to the base class with no change of hover, pressed or repeat
    // state.
    if (event->button() != Qt::LeftButton) {
        QAbstractButton::mousePressEvent(event);
        return;
    }
    m_bHover = false;
    m_bPressed = true;
    // The first repeat message comes one period (200 ms) after the press, not at once.
    if (m_bRepeat)
        m_timers.SetTimer(TIMER_REPEAT, REPEAT_PERIOD_MS);
    QAbstractButton::mousePressEvent(event);
    update();
}

void CxSkinButton::mouseMoveEvent(QMouseEvent* event)
{
    // Hover is never turned on during a press.
    if (m_bPressed) {
        // Qt's press tracking shows the button pushed exactly while the
        // pointer is over its shape.
        QAbstractButton::mouseMoveEvent(event);
        return;
    }
    if (!m_bHover) {
        m_bHover = true;
        update();
    }
    QAbstractButton::mouseMoveEvent(event);
}

void CxSkinButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractButton::mouseReleaseEvent(event);
        return;
    }
    // Sent before the base class handles the release, so the check flag has changed by the time
    // the base class acts on the click. A radio button always checks; a check box toggles.
    if (m_nKind != KIND_PUSH && hitButton(event->position().toPoint()))
        SendMessage(this, BM_SETCHECK, m_nKind == KIND_RADIO ? 1 : !m_bChecked, 0);
    EndPress();
    update();
    QAbstractButton::mouseReleaseEvent(event);
}

void CxSkinButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click is a second press.
    mousePressEvent(event);
}

void CxSkinButton::leaveEvent(QEvent* event)
{
    m_bHover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void CxSkinButton::focusOutEvent(QFocusEvent* event)
{
    // Stops the repeat when focus leaves mid-press; Qt's down state is left to the base class.
    if (m_bPressed)
        EndPress();
    QAbstractButton::focusOutEvent(event);
}

void CxSkinButton::keyPressEvent(QKeyEvent* event)
{
    // Space changes the check on the press itself; the base class then handles the key as well.
    if (event->key() == Qt::Key_Space) {
        if (m_nKind == KIND_CHECK)
            SendMessage(this, BM_SETCHECK, !m_bChecked, 0);
        else if (m_nKind == KIND_RADIO)
            SendMessage(this, BM_SETCHECK, 1, 0);
    }
    QAbstractButton::keyPressEvent(event);
}

// ---- Drawing ---------------------------------------------------------------------------

void CxSkinButton::paintEvent(QPaintEvent*)
{
    // With an all-white mask the button paints nothing at all.
    if (m_bShapeHidden)
        return;
    QPainter painter(this);
    DrawItem(painter);
}

void CxSkinButton::DrawItem(QPainter& painter)
{
    const CRect r(0, 0, width(), height());
    CRect t = r;
    // The caption rectangle is narrowed by margin + 2 on each side: width 80 with margin 3 gives 5
    // to 75.
    t.left += m_nFocusMargin + 2;
    t.right -= m_nFocusMargin + 2;
    const QString caption = text();
    const UINT centred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    const QColor face = GetSysColor(COLOR_BTNFACE);
    CRect edge = r;
    painter.setFont(font());

    // The disabled look returns early, so it has no focus frame, and its caption uses the widget
    // font rather than the skin font.
    if (!IsWindowEnabled(this)) {
        if (m_bmpDisabled.isNull())
            painter.fillRect(r.ToQRect(), face);
        else
            DrawBitmap(painter, m_bmpDisabled, r);
        if (m_nBorder)
            DrawEdge(painter, &edge, EDGE_RAISED, BF_RECT);
        // The etched caption: light, then grey one pixel up and left.
        if (m_bChecked)
            t.OffsetRect(1, 1);
        painter.setPen(GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawText(painter, caption, t, centred);
        t.OffsetRect(-1, -1);
        painter.setPen(GetSysColor(COLOR_GRAYTEXT));
        DrawText(painter, caption, t, centred);
        return;
    }

    // Pressed and checked share one bitmap, and the caption shifts one pixel down-right to look
    // pushed.
    if (isDown() || m_bChecked) {
        if (m_bmpPressed.isNull())
            painter.fillRect(r.ToQRect(), face);
        else
            DrawBitmap(painter, m_bmpPressed, r);
        t.OffsetRect(1, 1);
        if (m_nBorder)
            DrawEdge(painter, &edge, EDGE_SUNKEN, BF_RECT);
    } else {
        // Without a normal bitmap the face is filled even if a hover or focus bitmap exists; hover
        // wins over focus.
        if (m_bmpNormal.isNull())
            painter.fillRect(r.ToQRect(), face);
        else if (m_bHover && !m_bmpHover.isNull())
            DrawBitmap(painter, m_bmpHover, r);
        else if (hasFocus() && !m_bmpFocus.isNull())
            DrawBitmap(painter, m_bmpFocus, r);
        else
            DrawBitmap(painter, m_bmpNormal, r);
        if (m_nBorder)
            DrawEdge(painter, &edge, EDGE_RAISED, BF_RECT);
    }

    // A margin of 0 draws no focus frame.
    if (hasFocus() && m_nFocusMargin > 0) {
        CRect focusRect = r;
        focusRect.DeflateRect(m_nFocusMargin, m_nFocusMargin);
        DrawFocusRect(painter, focusRect);
    }
    painter.setFont(m_font);
    // The hover colour also shows during a press, when m_bHover is false.
    painter.setPen(ToQColor(m_bHover || m_bPressed ? m_clrHoverText : m_clrText));
    DrawText(painter, caption, t, centred);
}

void CxSkinButton::TileBitmap(QPainter& painter, const QImage& image, const QRect& target) const
{
    // 1:1 in rows and columns from the top-left corner, the last row and
    // column cut at the rectangle.
    painter.drawTiledPixmap(target, QPixmap::fromImage(image));
}

void CxSkinButton::DrawBitmap(QPainter& painter, const QImage& image, const CRect& r) const
{
    if (image.isNull() || r.IsRectEmpty())
        return;
    const QRect target = r.ToQRect();
    if (m_nDrawMode == DRAW_TILE) {
        TileBitmap(painter, image, target);
        return;
    }
    const bool stretch = m_nDrawMode == DRAW_STRETCH;
    const auto fit = [&](const QImage& source) {
        // In copy mode the bitmap keeps its own size from the top-left, and the painter clips it
        // to the widget.
        return stretch ? source.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation) : source;
    };
    if (m_bmpMask.isNull()) {
        painter.drawImage(target.topLeft(), fit(image));
        return;
    }
    // Two levels: where the mask is white the parent stays, anywhere else
    // the image shows (what the invert-and-mask blits give for a black and
    // white mask). Outside the mask the parent stays too.
    QImage shown(target.size(), QImage::Format_ARGB32);
    // Pixels left transparent let the parent show, including any part of the target that the image
    // or mask does not reach.
    shown.fill(Qt::transparent);
    const QImage pixels = fit(image).convertToFormat(QImage::Format_ARGB32);
    const QImage mask = fit(m_bmpMask).convertToFormat(QImage::Format_RGB32);
    // The smallest of the three sizes keeps every scan-line access in bounds when copy mode leaves
    // the image and mask sizes different from the target.
    const int w = std::min({shown.width(), pixels.width(), mask.width()});
    const int h = std::min({shown.height(), pixels.height(), mask.height()});
    for (int y = 0; y < h; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        const auto* cut = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(shown.scanLine(y));
        for (int x = 0; x < w; ++x) {
            if (!IsMaskColour(cut[x], kMaskWhite))
                out[x] = in[x] | 0xFF000000;
        }
    }
    painter.drawImage(target.topLeft(), shown);
}
