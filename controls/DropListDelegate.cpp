/*
 * Hands each row's painting and size to the owning CDropListBox.
 */
#include "controls/DropListDelegate.h"

#include "controls/DropListBox.h"

CDropListDelegate::CDropListDelegate(CDropListBox* list) : QStyledItemDelegate(list), m_pList(list) {}

void CDropListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // A row is drawn hot when it is selected or has focus.
    const bool hot = option.state & (QStyle::State_HasFocus | QStyle::State_Selected);
    m_pList->DrawListItem(*painter, option.rect, index.row(), hot);
}

QSize CDropListDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // Each row spans the viewport's width.
    return QSize(m_pList->viewport()->width(), m_pList->GetItemHeight());
}
