/*
 * Builds the start page widget, places its two mode buttons from dialog-unit rectangles, and turns
 * a click into a command for the top-level window. A click is first sent back to this widget as
 * WM_COMMAND carrying the button's id. WindowProc routes that id to OnCommand1781 or
 * OnCommand1837, and each forwards a fixed command id through SendToMainWindow. Each repaint fills
 * the widget with the global background brush and then draws the picture given to SetBackground.
 */
#include "app/CaptionView.h"

#include <QPainter>

#include "globals/GlobalObjects.h"
#include "platform/core/Language.h"
#include "platform/core/SystemMessages.h"
#include "platform/gui/DialogUnits.h"
#include "platform/gui/WindowAttributes.h"

namespace {
// One button's id, its place in dialog units and its caption in each language. The constructor
// picks the caption from g_bChinese once, so a later language change does not relabel the buttons.
struct CaptionButton {
    UINT id;
    CRect rect;  // dialog units
    const char* english;
    const char* chinese;
};
// Nothing skins the two buttons: they are framed buttons with a caption.
const CaptionButton kModeButtons[] = {
    {CCaptionView::IDC_MODE2, CRect(170, 133, 220, 150), "Mode 2", "模式2"},
    {CCaptionView::IDC_MODE1, CRect(346, 133, 392, 150), "Mode 1", "模式1"},
};
}  // namespace

CCaptionView::CCaptionView(QWidget* parent) : QWidget(parent), m_btnMode2(this), m_btnMode1(this)
{
    // paintEvent fills the whole rectangle itself, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    const QFont font = DialogFont(QStringLiteral("Arial"), 10);
    setFont(font);
    resize(MapDialogRect(CRect(0, 0, FORM_WIDTH_DU, FORM_HEIGHT_DU), font).Size());
    const bool chinese = g_bChinese;
    for (const CaptionButton& b : kModeButtons) {
        // The id decides the member: 1781 gets m_btnMode1, and every other id gets m_btnMode2.
        CxSkinButton& button = b.id == IDC_MODE1 ? m_btnMode1 : m_btnMode2;
        SetDlgCtrlID(&button, int(b.id));
        button.setGeometry(MapDialogRect(b.rect, font).ToQRect());
        button.setText(QString::fromUtf8(chinese ? b.chinese : b.english));
        connect(&button, &QAbstractButton::clicked, this,
                [this, id = b.id] { SendMessage(this, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); });
    }
}

CCaptionView::~CCaptionView() = default;

void CCaptionView::SetBackground(const QImage& picture)
{
    m_bmpBack = picture;
    update();
}

void CCaptionView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), g_brBackground);
    if (!m_bmpBack.isNull())
        painter.drawImage(0, 0, m_bmpBack);
}

LRESULT CCaptionView::WindowProc(UINT message, WPARAM wParam, LPARAM)
{
    if (message != WM_COMMAND)
        return 0;
    switch (LOWORD(wParam)) {
    case IDC_MODE1:
        OnCommand1781();
        break;
    case IDC_MODE2:
        OnCommand1837();
        break;
    default:
        break;
    }
    return 0;
}

void CCaptionView::OnCommand1781()
{
    SendToMainWindow(ID_OPEN_MODE1);
}

void CCaptionView::OnCommand1837()
{
    SendToMainWindow(ID_OPEN_MODE2);
}

void CCaptionView::SendToMainWindow(UINT command)
{
    // window() returns this widget itself when it has no parent; the check keeps the command from
    // being sent back to the start page.
    if (auto* frame = dynamic_cast<CMsgTarget*>(window()); frame != nullptr && frame != this)
        SendMessage(frame, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}
