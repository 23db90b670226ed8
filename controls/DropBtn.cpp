/*
 * A flat drop-down button that paints a framed block, elided text and a down triangle sized from
 * the font's "M". Setup sets the colours and font and makes the popup from the base class, and
 * this object then filters the popup's events. Showing the popup starts an app-wide filter on
 * mouse moves that hides the popup once the pointer is outside both the button and the popup.
 * Hiding it stops that filter. The hot look is frozen while the list is dropped and is settled
 * when the popup hides.
 */
#include "controls/DropBtn.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include "controls/DropListBox.h"
#include "controls/DropListWnd.h"
#include "platform/gui/ButtonNotify.h"
#include "platform/gui/CursorPos.h"
#include "platform/gui/DrawText.h"
#include "platform/gui/Fonts.h"
#include "platform/gui/Lines.h"
#include "platform/gui/LogFont.h"
#include "platform/gui/WindowAttributes.h"

namespace {
// An all-ones COLORREF is the marker meaning "use the default".
constexpr COLORREF kDropDefaultColour = COLORREF(-1);

QColor DropColourOr(COLORREF colour, COLORREF fallback)
{
    return ToQColor(colour == kDropDefaultColour ? fallback : colour);
}
}  // namespace

// The list opens under the button always, even at the foot of the screen.
CDropBtn::CDropBtn(QWidget* parent) : CDropListButton(parent, DROP_HEIGHT, false)
{
    setMouseTracking(true);
    NotifyClicksToParent(this);
}

CDropBtn::~CDropBtn()
{
    // The app-wide filter is removed first. The popup then drops this filter and is deleted here.
    WatchPointer(false);
    if (m_pPopup) {
        m_pPopup->removeEventFilter(this);
        delete m_pPopup;
    }
}

bool CDropBtn::Setup(UINT nNotifyId, COLORREF crBack, COLORREF crHot, COLORREF crArrow, COLORREF crText,
                     const QFont* pFont)
{
    // A default face takes the default hot colour as well, and crHot is ignored then.
    if (crBack == kDropDefaultColour) {
        m_clrBack = ToQColor(kDefaultBack);
        m_clrHot = ToQColor(kDefaultHot);
    } else {
        m_clrBack = ToQColor(crBack);
        m_clrHot = ToQColor(crHot);
    }
    if (pFont != nullptr) {
        m_pFont = pFont;
    } else {
        // The own font is Arial of cell height 15; when it cannot be made, the widget's font is
        // used.
        m_fontOwn = CreateFont(15, 400).value_or(font());
        m_pFont = &m_fontOwn;
    }
    m_clrArrow = DropColourOr(crArrow, kDefaultArrow);
    m_clrText = DropColourOr(crText, kDefaultText);
    // The list's font is described from the text font, so the items match the button.
    if (!MakeDropList(nNotifyId, LogFontFromFont(TextFont())))
        return false;
    m_pPopup->installEventFilter(this);  // Qt keeps one however often it is installed
    update();
    return true;
}

const QFont& CDropBtn::TextFont() const
{
    return m_pFont ? *m_pFont : font();
}

// ---- Drawing ------------------------------------------------------------------------------

void CDropBtn::ArrowPoints(int x, int y, int w, QPoint out[3])
{
    // Example: x 10, y 20, w 9 gives (10,20), (18,20) and (14,24), a downward triangle whose top
    // edge is w pixels wide.
    out[0] = QPoint(x, y);
    out[1] = QPoint(x + w - 1, y);
    out[2] = QPoint(x + w / 2, y + w / 2);
}

void CDropBtn::DrawArrow(QPainter& painter, int x, int y, int w) const
{
    QPoint arrow[3];
    ArrowPoints(x, y, w, arrow);
    // Filled, then outlined with one-pixel lines that each leave their end
    // to the next: every corner, the point below included, is drawn.
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_clrArrow);
    painter.drawPolygon(arrow, 3);
    for (int k = 0; k < 3; ++k)
        DrawLine(painter, arrow[k], arrow[(k + 1) % 3], m_clrArrow);
}

void CDropBtn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const CRect r(0, 0, width(), height());
    DrawRectangle(painter, r, Qt::black, m_bHover ? m_clrHot : m_clrBack);

    painter.setFont(TextFont());
    const QFontMetrics metrics(painter.font());
    // The arrow is as wide as an "M", and y puts one text line in the middle of the button.
    const int mWidth = metrics.horizontalAdvance(QLatin1Char('M'));
    const int cellHeight = metrics.height();
    const int y = (r.Height() - cellHeight) / 2;

    // Example: a button 120 wide with "M" 11 wide puts the arrow at x 104..114. The text then ends
    // at 99, leaving a gap before the arrow.
    DrawArrow(painter, r.right - mWidth - 5, y + cellHeight / 3, mWidth);

    painter.setPen(m_clrText);
    DrawText(painter, text(), CRect(5, 0, r.right - mWidth - 10, r.bottom),
             DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
}

// ---- Hover, mouse, focus ------------------------------------------------------------------------

void CDropBtn::SetHover(bool hover)
{
    if (hover == m_bHover)
        return;
    m_bHover = hover;
    // The hot look is painted at once.
    repaint();
}

void CDropBtn::EnterHover()
{
    // While the list is dropped, entering does not touch the hover state.
    if (!IsDropped())
        SetHover(true);
}

void CDropBtn::enterEvent(QEnterEvent* event)
{
    EnterHover();
    QAbstractButton::enterEvent(event);
}

void CDropBtn::mouseMoveEvent(QMouseEvent* event)
{
    if (rect().contains(event->position().toPoint()))
        EnterHover();
    QAbstractButton::mouseMoveEvent(event);
}

void CDropBtn::leaveEvent(QEvent* event)
{
    // While the list is dropped the hot look stays; the popup's Hide event settles it.
    if (!IsDropped())
        SetHover(false);
    QAbstractButton::leaveEvent(event);
}

void CDropBtn::WatchPointer(bool on)
{
    if (on == m_bWatching)
        return;
    m_bWatching = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool CDropBtn::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pPopup && m_pPopup != nullptr) {
        if (event->type() == QEvent::Show) {
            WatchPointer(true);
        } else if (event->type() == QEvent::Hide) {
            WatchPointer(false);
            // At hide the hot look is cleared only when the cursor is off the button, so closing
            // with the pointer over the button keeps it hot.
            if (!QRect(mapToGlobal(QPoint(0, 0)), size()).contains(GetCursorPos()))
                SetHover(false);
        }
    } else if (m_bWatching && event->type() == QEvent::MouseMove) {
        // App-wide mouse moves, checked in global coordinates against the button and the popup.
        const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        const QRect button(mapToGlobal(QPoint(0, 0)), size());
        if (!button.contains(global) && !m_pPopup->geometry().contains(global))
            m_pPopup->hide();
    }
    // Events are never consumed here: each one goes on to the base filter.
    return QAbstractButton::eventFilter(watched, event);
}

void CDropBtn::ShowPressed()
{
    repaint();
}

void CDropBtn::ShowPicked()
{
    repaint();
}

void CDropBtn::focusInEvent(QFocusEvent* event)
{
    QAbstractButton::focusInEvent(event);
    // Focus that reaches the button while dropped is passed to the list, so keys go to the list.
    if (IsDropped())
        List()->setFocus(Qt::OtherFocusReason);
}
