/*
 * Holds either the main view or the start page and keeps whichever was set last sized to its own
 * rectangle, both when it is set and on each resize. m_pForm tracks that last one. Setting the
 * start page leaves m_pView unchanged, so OnFrameClosing can still reach the older view.
 */
#include "app/ChildFrm.h"

#include <QResizeEvent>

#include "app/BrelinView.h"
#include "app/CaptionView.h"
#include "app/MainFrm.h"

CChildFrame::CChildFrame(CMainFrame* parent) : QWidget(parent)
{
    setGeometry(0, 0, INITIAL_WIDTH, INITIAL_HEIGHT);
    // The frame registers itself with the main frame as soon as it is constructed.
    if (parent != nullptr)
        parent->SetChildFrame(this);
}

CChildFrame::~CChildFrame() = default;

void CChildFrame::SetView(CBrelinView* view)
{
    m_pView = view;
    m_pForm = view;
    if (m_pView != nullptr)
        m_pView->setGeometry(rect());
}

void CChildFrame::SetStartPage(CCaptionView* page)
{
    m_pStartPage = page;
    m_pForm = page;
    if (m_pStartPage != nullptr)
        m_pStartPage->setGeometry(rect());
}

void CChildFrame::ShowMaximized()
{
    m_bMaximized = true;
    // Without a parent the frame keeps its current size, but it still shows.
    if (QWidget* frame = parentWidget())
        setGeometry(frame->rect());
    show();
}

void CChildFrame::OnFrameClosing()
{
    if (m_pView != nullptr)
        m_pView->OnDestroy();
}

void CChildFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_pForm != nullptr)
        m_pForm->setGeometry(rect());
}
