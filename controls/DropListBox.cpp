/*
 * A list widget that stores a record with each item (header flag, text colour, hot colour) in its
 * item data. It paints rows through its delegate and counts groups as headers are added.
 * m_curRecord is the record the next appended item gets, and it is reset by plain adds. Mouse
 * moves select the row under the pointer without signals; clicks and keys that move the selection
 * emit SelChange. Deleting a header removes its group's items, and ResetContent clears the items,
 * the groups and the remembered index.
 */
#include "controls/DropListBox.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "controls/DropListDelegate.h"
#include "platform/gui/DrawText.h"
#include "platform/gui/WindowAttributes.h"

namespace {
// Three item data roles, from Qt::UserRole up, hold the record's fields.
enum : int { ROLE_HEADER = Qt::UserRole, ROLE_TEXT, ROLE_HOT };
}  // namespace

CDropListBox::CDropListBox(QWidget* parent) : QListWidget(parent)
{
    SetDlgCtrlID(this, LIST_ID);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Every row has the same height, the one the delegate's sizeHint gives.
    setUniformItemSizes(true);
    setMouseTracking(true);
    setItemDelegate(new CDropListDelegate(this));
    ApplyBackground();
}

// ---- Items ------------------------------------------------------------------------

void CDropListBox::StoreRecord(QListWidgetItem* item, const DropItemRecord& record) const
{
    item->setData(ROLE_HEADER, int(record.header));
    item->setData(ROLE_TEXT, uint(record.text));
    item->setData(ROLE_HOT, uint(record.hot));
}

DropItemRecord CDropListBox::Record(int row) const
{
    const QListWidgetItem* it = item(row);
    // A row outside the list gives a default record.
    if (it == nullptr)
        return DropItemRecord();
    DropItemRecord record;
    record.header = BYTE(it->data(ROLE_HEADER).toInt());
    record.text = COLORREF(it->data(ROLE_TEXT).toUInt());
    record.hot = COLORREF(it->data(ROLE_HOT).toUInt());
    return record;
}

DropItemRecord CDropListBox::GetCurRecord() const
{
    return currentRow() >= 0 ? Record(currentRow()) : m_curRecord;
}

void CDropListBox::SelectRow(int row)
{
    // QSignalBlocker mutes the list's own signals until it goes out of scope; SelChange is emitted
    // only by the press and key handlers.
    const QSignalBlocker quiet(this);
    if (row >= 0 && row < count()) {
        setCurrentRow(row);
    } else {
        setCurrentRow(-1);
        clearSelection();
    }
}

int CDropListBox::AddString(const QString& text)
{
    m_curRecord = DropItemRecord();
    // The first item of an empty list opens group 1. Example: AddString on an empty list makes the
    // group count 1, so AddGroupString(text, 2, ...) then opens group 2.
    if (count() == 0)
        ++m_nGroupCount;
    // Just before the second item goes in, the remembered index is selected, without signals.
    if (count() == 1)
        SelectRow(m_nSelIndex);
    return AppendItem(1, text);
}

int CDropListBox::InsertString(int index, const QString& text)
{
    m_curRecord = DropItemRecord();
    if (count() == 0)
        ++m_nGroupCount;
    if (count() == 1)
        SelectRow(m_nSelIndex);
    // The group count and the selection are updated before the index is checked, so an index past
    // the end still changes them.
    if (index == -1)
        index = count();
    if (index < 0 || index > count())
        return LB_ERR;
    auto* it = new QListWidgetItem(text);
    StoreRecord(it, m_curRecord);
    insertItem(index, it);
    return index;
}

int CDropListBox::AddGroupString(const QString& text, int nGroup, COLORREF text_, COLORREF hot)
{
    // Example: with 2 groups, nGroup 3 opens group 3 with this item as header, nGroup 1 or 2
    // appends a plain item, and nGroup 4 gives LB_ERR.
    if (nGroup > m_nGroupCount + 1)
        return LB_ERR;
    m_curRecord = DropItemRecord{0, text_, hot};
    if (nGroup == m_nGroupCount + 1) {
        ++m_nGroupCount;
        m_curRecord.header = 1;
    }
    return AppendItem(nGroup, text);
}

int CDropListBox::AppendItem(int, const QString& text)
{
    // The list is never sorted: an item of an older group lands after the
    // later groups' items.
    auto* it = new QListWidgetItem(text);
    StoreRecord(it, m_curRecord);
    addItem(it);
    return count() - 1;
}

int CDropListBox::DeleteString(int n)
{
    if (n < 0 || n >= count())
        return LB_ERR;
    // A plain item goes alone, and the remaining count is returned.
    if (!Record(n).header) {
        delete takeItem(n);
        return count();
    }
    --m_nGroupCount;
    delete takeItem(n);
    // Every item after the header up to the next header is taken too.
    while (n < count() && !Record(n).header)
        delete takeItem(n);
    if (n >= count())
        return count();
    // The walk stopped at the next group's header; a header that is the
    // list's last item heads nothing and goes too.
    if (n == count() - 1)
        delete takeItem(n);
    // Example: [H1,a,b,H2,c] with n 0 leaves [H2,c] and returns 1. [H1,a,H2] leaves H2 last, so it
    // goes as well, and 1 is returned.
    return 1;
}

void CDropListBox::ResetContent()
{
    // Records are reset before the quiet clear, so no signal fires with stale groups.
    FreeItemRecords();
    const QSignalBlocker quiet(this);
    clear();
}

void CDropListBox::FreeItemRecords()
{
    m_curRecord = DropItemRecord();
    m_nGroupCount = 0;
    m_nSelIndex = 0;
}

// ---- Looks ----------------------------------------------------------------------------

void CDropListBox::SetItemFont(const LOGFONT& lf)
{
    if (m_bItemFont)
        return;
    m_bItemFont = true;
    m_fontItem = CreateFontIndirect(lf).value_or(font());
    LOGFONT bold = lf;
    // Headers use weight 700; when that font cannot be made, they use the item font.
    bold.lfWeight = 700;
    m_fontHeader = CreateFontIndirect(bold).value_or(m_fontItem);
    setFont(m_fontItem);
    // A positive lfHeight is the row height itself (14 for the button's Arial gives rows of 14).
    // Zero or negative uses the font's line height.
    m_nItemHeight = lf.lfHeight > 0 ? lf.lfHeight : QFontMetrics(m_fontItem).height();
    // The layout is redone so the delegate's new height takes effect.
    doItemsLayout();
    viewport()->update();
}

void CDropListBox::SetBkColor(COLORREF colour)
{
    m_clrBackground = ToQColor(colour);
    ApplyBackground();
    viewport()->repaint();
}

void CDropListBox::SetHotColor(COLORREF colour)
{
    m_clrHot = ToQColor(colour);
    viewport()->repaint();
}

void CDropListBox::ApplyBackground()
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, m_clrBackground);
    palette.setColor(QPalette::Window, m_clrBackground);
    setPalette(palette);
    viewport()->setAutoFillBackground(true);
}

void CDropListBox::DrawListItem(QPainter& painter, const QRect& itemRect, int row, bool hot) const
{
    const QListWidgetItem* it = item(row);
    if (it == nullptr)
        return;
    const DropItemRecord record = Record(row);
    // A flat block: its border has the ground's colour and reaches one pixel
    // into the neighbours.
    const QRect block = itemRect.adjusted(-1, -1, 1, 1);
    // A header is never lit, even when it is the selection.
    const bool lit = hot && !record.header;
    painter.save();
    // The whole block is filled with the ground, then its inside with the hot or ground colour,
    // leaving a one-pixel ground-coloured border.
    painter.fillRect(block, m_clrBackground);
    painter.fillRect(block.adjusted(1, 1, -1, -1), lit ? m_clrHot : m_clrBackground);
    const QColor textColour = ToQColor(lit ? record.hot : record.text);
    painter.setPen(textColour);
    CRect r = CRect::FromQRect(block);
    // Text always starts at x 4 and ends 5 pixels short of the block's right edge.
    r.left = 4;
    r.right -= 5;
    if (record.header) {
        // Bold at the left, then a rule in the text colour to the edge.
        painter.setFont(m_fontHeader);
        const QFontMetrics metrics(m_fontHeader);
        // The header's box is just as wide as its text, so centring keeps it at the left. Example:
        // text 40 wide spans 4..44, and the rule runs from x 46 to 3 pixels short of the
        // viewport's edge.
        r.right = r.left + metrics.horizontalAdvance(it->text());
        r.bottom = r.top + metrics.height();
        DrawText(painter, it->text(), r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        const int y = r.top + r.Height() / 2;
        painter.setPen(QPen(textColour, 1));
        painter.drawLine(r.right + 2, y, viewport()->width() - 2 - 1, y);
    } else {
        painter.setFont(m_fontItem);
        DrawText(painter, it->text(), r, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_END_ELLIPSIS);
    }
    painter.restore();
}

// ---- Mouse, keys, focus -------------------------------------------------------------------

void CDropListBox::mouseMoveEvent(QMouseEvent* event)
{
    // Hot tracking: the item under the mouse becomes the selection, quietly.
    const int row = indexAt(event->position().toPoint()).row();
    // Only a move onto another row changes the selection; a move off the items gives -1 and
    // nothing changes.
    if (row >= 0 && row != currentRow())
        SelectRow(row);
    QListWidget::mouseMoveEvent(event);
}

void CDropListBox::mousePressEvent(QMouseEvent* event)
{
    // The base handler runs first, so the clicked row is already current when SelChange is sent;
    // only left clicks on an item count.
    QListWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid())
        emit SelChange();
}

void CDropListBox::keyPressEvent(QKeyEvent* event)
{
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    // A key that leaves the row unchanged, such as Down on the last row, sends nothing.
    if (currentRow() != before && currentRow() >= 0)
        emit SelChange();
}

void CDropListBox::focusOutEvent(QFocusEvent* event)
{
    QListWidget::focusOutEvent(event);
    // Losing focus to a popup menu is not reported.
    if (event->reason() != Qt::PopupFocusReason)
        emit FocusLost();
}
