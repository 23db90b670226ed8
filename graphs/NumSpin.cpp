/*
 * Draws and drives the up-down arrows beside a CNumEdit. A mouse press, an Up or Down key caught
 * in the buddy by the event filter, or StepBy moves the spin's own position, clamps it to the
 * range and writes it into the buddy's count. A held press runs two timers from one timer map: the
 * repeat timer steps again while the pointer stays on the pressed arrow, and the notify timer
 * tells the parent of a pending change, which EndHold also tells at the release. m_bPending joins
 * the two: a step sets it only when the position really changed, and telling the parent clears it.
 * The step mode taken in SetRange picks ratio steps, a frequency-grid snap or a delay step in the
 * buddy's shown unit, which is also posted to the parent.
 */
#include "graphs/NumSpin.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "graphs/NumEdit.h"
#include "model/FrequencyTables.h"
#include "model/Units.h"
#include "model/WindowMessages.h"
#include "platform/core/MessageBoxHook.h"
#include "platform/core/MsgTarget.h"
#include "platform/gui/ButtonNotify.h"
#include "platform/gui/InputBlocked.h"
#include "platform/gui/WindowAttributes.h"

namespace {
// The arrows' look: the slate of the skinned buttons, the accent while held.
const QColor kFaceTop(0x46, 0x4E, 0x60);
const QColor kFaceBottom(0x36, 0x3D, 0x4C);
const QColor kPressedTop(0x2A, 0x30, 0x3C);
const QColor kPressedBottom(0x33, 0x3A, 0x48);
const QColor kBorder(0x23, 0x28, 0x33);
const QColor kArrow(0xDC, 0xDC, 0xDC);
const QColor kArrowPressed(0xFF, 0x66, 0x00);
const QColor kArrowDisabled(0x8A, 0x90, 0x9C);
}  // namespace

// Only the arrow-key bit of style is kept: SetBuddy reads it to decide whether the buddy's keys
// are filtered. The timer map calls OnTimer with the id of each timer that fires.
CNumSpin::CNumSpin(QWidget* parent, DWORD style)
    : QWidget(parent), m_bArrowKeys((style & UDS_ARROWKEYS) != 0), m_timers(this, [this](UINT id) { OnTimer(id); })
{
    // The buddy keeps the keyboard; the arrows are for the mouse.
    setFocusPolicy(Qt::NoFocus);
    resize(sizeHint());
}

QSize CNumSpin::sizeHint() const
{
    return {16, 22};
}

// ---- Buddy, range and position ------------------------------------------------------

void CNumSpin::SetBuddy(CNumEdit* buddy)
{
    // The old buddy stops feeding keys to this spin before the pointer moves on; a spin made
    // without the arrow-key style never filters its buddy.
    if (m_pBuddy)
        m_pBuddy->removeEventFilter(this);
    m_pBuddy = buddy;
    if (buddy && m_bArrowKeys)
        buddy->installEventFilter(this);
}

CNumEdit* CNumSpin::GetBuddy() const
{
    return m_pBuddy;
}

void CNumSpin::GetRange32(int& min, int& max) const
{
    min = m_nMin;
    max = m_nMax;
}

void CNumSpin::SetRange(int min, int max)
{
    m_nMin = min;
    m_nMax = max;
    if (CNumEdit* buddy = m_pBuddy) {
        buddy->SetRange(min, max);
        // The mode follows the type the field has now: a page that sets the
        // type after the range gets plain steps.
        m_nStepMode = buddy->GetValueType();
    }
}

int CNumSpin::GetPos()
{
    // Without a buddy the last stored position is returned unchanged.
    if (CNumEdit* buddy = m_pBuddy)
        m_nPos = buddy->GetValue();
    return m_nPos;
}

QString CNumSpin::OutOfRangeNoticeChinese()
{
    return QStringLiteral("设定Pos错误!");
}

QString CNumSpin::OutOfRangeNoticeEnglish()
{
    return QStringLiteral("Set Pos Error!");
}

void CNumSpin::SetPos(int value)
{
    // Example: with a range of 0 to 100, a value of 150 shows the notice and stores 100, and -5
    // stores 0.
    if (value < m_nMin || value > m_nMax) {
        AppNoticeBox(OutOfRangeNoticeChinese(), OutOfRangeNoticeEnglish());
        value = value < m_nMin ? m_nMin : m_nMax;
    }
    m_nPos = value;
    if (CNumEdit* buddy = m_pBuddy)
        buddy->SetValue(value);
}

bool CNumSpin::IsModified() const
{
    return m_pBuddy && m_pBuddy->IsModified();
}

int CNumSpin::GetBuddyValueType() const
{
    return m_pBuddy ? m_pBuddy->GetValueType() : 0;
}

int CNumSpin::GetDelayPos()
{
    if (CNumEdit* buddy = m_pBuddy)
        m_nPos = buddy->GetDelayValue();
    return m_nPos;
}

// Taking a long long lets old + delta be formed without int overflow before the limits apply; with
// min above max, min wins because it is applied last.
int CNumSpin::Clamp(long long value) const
{
    if (value > m_nMax)
        value = m_nMax;
    if (value < m_nMin)
        value = m_nMin;
    return int(value);
}

// ---- Stepping ------------------------------------------------------------------------

void CNumSpin::NotifyParent()
{
    SendCommandToParent(this);
}

void CNumSpin::PostDelayStep(int delta)
{
    // The message is queued, so the parent handles it after the WM_COMMAND that NotifyParent has
    // already sent.
    PostMessage(GetParentTarget(this), WM_SPIN_DELAY_STEP, WPARAM(GetDlgCtrlID(this)), LPARAM(delta));
}

void CNumSpin::StepDelay(int old, int delta)
{
    CNumEdit* buddy = m_pBuddy;
    // A missing buddy becomes -1 and falls to the default. Type 0 keeps m_nPos as the caller
    // clamped it and only shows it.
    switch (buddy ? buddy->GetValueType() : -1) {
    case CNumEditValue::TYPE_DELAY_MS:
        break;
    case CNumEditValue::TYPE_DELAY_CM:
        m_nPos = StepDelayByCentimetre(old, delta);
        break;
    case CNumEditValue::TYPE_DELAY_INCH:
        m_nPos = StepDelayByInch(old, delta);
        break;
    default:  // the field is not a delay shown in a unit: it stays
        return;
    }
    buddy->SetValue(m_nPos);
}

void CNumSpin::OnDeltaPos(int delta)
{
    CNumEdit* buddy = m_pBuddy;
    if (!buddy || !buddy->GetInputFlag())
        return;
    // When the user has typed, the buddy's count is read in first, so the step starts from the
    // typed value rather than the spin's stale copy.
    const int old = IsModified() ? GetPos() : m_nPos;
    long long next = (long long)old + delta;
    // Example: 10 up gives 11 and 12 up gives 17; 10 down gives 9 and 15 down gives 10; 0 down
    // gives -5, which Clamp pulls to the minimum. A delta of 0 keeps old.
    if (m_nStepMode == MODE_RATIO) {
        // Tenths up to 2.0:1, halves above.
        if (delta >= 1)
            next = old <= 10 ? (long long)old + 1 : (long long)old + 5;
        else if (delta < 0)
            next = old >= 1 && old <= 10 ? (long long)old - 1 : (long long)old - 5;
        else
            next = old;
    }
    const int clamped = Clamp(next);
    // A press at a limit leaves m_bPending as it was, so it adds nothing for the timer or the
    // release to tell.
    if (clamped != m_nPos) {
        m_nPos = clamped;
        m_bPending = true;
    }
    // The snap runs before the buddy is written, comparing the new position against the buddy's
    // still-old count to find the direction.
    if (m_nStepMode == MODE_FREQUENCY_4 || m_nStepMode == MODE_FREQUENCY || m_nStepMode == MODE_FREQUENCY_9)
        SnapToFrequencyGrid();
    // Delay fields also step one count here, with no unit step and no posted delay step.
    if (m_bHeld) {
        // A held press steps one count at a time in every unit; the parent
        // hears of it from the timer or the release.
        buddy->SetValue(m_nPos);
        return;
    }
    if (m_nStepMode != MODE_DELAY) {
        buddy->SetValue(m_nPos);
        NotifyParent();  // also at a limit, with the value unchanged
        return;
    }
    StepDelay(old, delta);
    NotifyParent();
    PostDelayStep(delta);
}

void CNumSpin::SnapToFrequencyGrid()
{
    CNumEdit* buddy = m_pBuddy;
    if (!buddy)
        return;
    const int count = buddy->GetValue();
    // Nothing moved (for example, a step at a limit), so there is nothing to snap.
    if (m_nPos == count)
        return;
    // Moving up takes the grid point after index i (the last point at the top end), moving down
    // the point before it (never below index 1). The result is then clamped to the range and
    // written through SetPos.
    const int i = FrequencyToGridIndex(m_nPos);
    int next = 0;
    if (m_nPos > count) {
        next = TruncateToInt(g_FrequencyGrid[i >= GRID_POINTS - 1 ? GRID_POINTS - 1 : i + 1]);
        if (next > m_nMax)
            next = m_nMax;
    } else {
        next = TruncateToInt(g_FrequencyGrid[i <= 1 ? 1 : i - 1]);
        if (next < m_nMin)
            next = m_nMin;
    }
    SetPos(next);
}

void CNumSpin::StepBy(int delta)
{
    CNumEdit* buddy = m_pBuddy;
    if (!buddy)
        return;
    // The start is always read through GetPos, so typed text counts even when the typed-text flag
    // is clear.
    const int old = GetPos();
    const int next = Clamp((long long)old + delta);
    if (next != old) {
        m_nPos = next;
        m_bPending = true;
    }
    // During a hold, only the spin's copy moves; the next held step writes it to the buddy, and
    // the timer or the release tells the parent.
    if (m_bHeld)
        return;
    if (m_nStepMode == MODE_DELAY) {
        StepDelay(old, delta);
        NotifyParent();
        PostDelayStep(delta);
        return;
    }
    buddy->SetValue(m_nPos);
    NotifyParent();
}

// ---- Timers, mouse and keys ----------------------------------------------------------

void CNumSpin::OnTimer(UINT id)
{
    if (m_bHeld && IsInputTakenFrom(this)) {
        // The release will not come here: the hold ends now.
        EndHold();
        return;
    }
    if (id == TIMER_NOTIFY) {
        if (m_bPending && GetParentTarget(this)) {
            m_bPending = false;
            NotifyParent();
        }
    } else if (id == TIMER_REPEAT) {
        // The first repeat fires REPEAT_DELAY_MS after the press and re-arms the timer at
        // REPEAT_PERIOD_MS, so held steps come at 500 ms and then every 100 ms.
        if (m_timers.Interval(TIMER_REPEAT) != REPEAT_PERIOD_MS)
            m_timers.SetTimer(TIMER_REPEAT, REPEAT_PERIOD_MS);
        // A pointer dragged off the pressed arrow pauses the repeat without ending the hold;
        // moving back onto it resumes the steps.
        if (m_bHeld && m_bOverPressed)
            OnDeltaPos(m_nPressedArrow);
    }
}

int CNumSpin::ArrowAt(const QPoint& point) const
{
    if (!rect().contains(point))
        return 0;
    // In a 22-pixel spin, y from 0 to 10 is the upper arrow (+1) and y from 11 to 21 is the lower
    // arrow (-1).
    return point.y() < height() / 2 ? +1 : -1;
}

void CNumSpin::mousePressEvent(QMouseEvent* event)
{
    const int arrow = ArrowAt(event->position().toPoint());
    // A second press during a hold is ignored, so the running timers are not restarted.
    if (event->button() != Qt::LeftButton || arrow == 0 || m_bHeld)
        return;
    m_timers.SetTimer(TIMER_NOTIFY, NOTIFY_PERIOD_MS);
    // m_bHeld is set before the first step, so that step takes the held path: the buddy shows it,
    // and the parent hears of it later.
    m_bHeld = true;
    m_nPressedArrow = arrow;
    m_bOverPressed = true;
    update();
    OnDeltaPos(arrow);
    m_timers.SetTimer(TIMER_REPEAT, REPEAT_DELAY_MS);
}

void CNumSpin::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_bHeld)
        return;
    const bool over = ArrowAt(event->position().toPoint()) == m_nPressedArrow;
    if (over != m_bOverPressed) {
        m_bOverPressed = over;
        update();
    }
}

void CNumSpin::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_bHeld)
        EndHold();
}

void CNumSpin::EndHold()
{
    m_bHeld = false;
    m_nPressedArrow = 0;
    // Both timers stop before the final telling, so no timer can tell the parent a second time
    // after the release.
    m_timers.KillTimer(TIMER_NOTIFY);
    m_timers.KillTimer(TIMER_REPEAT);
    update();
    if (m_bPending) {
        m_bPending = false;
        NotifyParent();
    }
}

bool CNumSpin::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: the buddy's pointer is not read while the buddy is
    // being destroyed (and sends its last events).
    if (event->type() != QEvent::KeyPress || watched != m_pBuddy)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    OnDeltaPos(key == Qt::Key_Up ? +1 : -1);
    return true;
}

// ---- Drawing ---------------------------------------------------------------------------

void CNumSpin::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width(), h = height();
    // An odd height gives the extra row to the lower arrow: 22 splits 11 and 11, and 23 splits 11
    // and 12.
    const int half = h / 2;
    for (int arrow : {+1, -1}) {
        const QRect area = arrow > 0 ? QRect(0, 0, w, half) : QRect(0, half, w, h - half);
        const bool pressed = m_bHeld && m_nPressedArrow == arrow && m_bOverPressed;
        QLinearGradient face(0, area.top(), 0, area.bottom());
        face.setColorAt(0, pressed ? kPressedTop : kFaceTop);
        face.setColorAt(1, pressed ? kPressedBottom : kFaceBottom);
        painter.fillRect(area, face);
        painter.setPen(kBorder);
        // The outline is shrunk by one pixel so its right and bottom edges fall inside this half
        // and are not overdrawn by the other half.
        painter.drawRect(area.adjusted(0, 0, -1, -1));
        // The arrow: a small triangle in the middle of its half.
        const QPointF c(area.center().x() + 0.5, area.center().y() + 0.5);
        const double s = std::min(w, area.height()) / 4.0;
        QPainterPath triangle;
        // The base lies s/2 below the centre for the up arrow (arrow +1) and the tip s/2 above it.
        // For a 16 by 11 half, s is 2.75, giving a triangle 5.5 pixels wide and 2.75 tall.
        triangle.moveTo(c.x() - s, c.y() + arrow * s / 2);
        triangle.lineTo(c.x() + s, c.y() + arrow * s / 2);
        triangle.lineTo(c.x(), c.y() - arrow * s / 2);
        triangle.closeSubpath();
        // Antialiasing covers the triangle only; it is turned off again so the next half's face
        // and border are drawn the same way the first half's were.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(triangle, !isEnabled() ? kArrowDisabled : pressed ? kArrowPressed : kArrow);
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
}
