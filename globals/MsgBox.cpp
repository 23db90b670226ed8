/*
 * Answers a plain message box without the user: ShowMessage arms a timer and then blocks in the
 * program's message box. The timer fires inside that box's modal loop, and OnTimer posts an Enter
 * press and release to whatever modal or active window is up, then stops itself.
 */
#include "globals/MsgBox.h"

#include <QApplication>
#include <QKeyEvent>

#include "platform/core/MessageBoxHook.h"
#include "platform/gui/WindowAttributes.h"

CMsgBox::CMsgBox() : m_timers(this, [this](UINT id) { OnTimer(id); }) {}

CMsgBox::CMsgBox(QWidget* parent) : CMsgBox()
{
    CreateHidden(parent);
}

void CMsgBox::CreateHidden(QWidget* parent)
{
    if (m_bCreated)
        return;
    setParent(parent);
    setObjectName(QStringLiteral("{62BAB41D-B6BB-402C-89EF-5B86830DF68C}"));
    setGeometry(0, 0, 0, 0);
    SetDlgCtrlID(this, ID_HIDDEN_WINDOW);
    hide();
    m_bCreated = true;
}

void CMsgBox::ShowMessage(const QString& text)
{
    // Armed before the call because AppMessageBox does not return until the box is closed; armed
    // afterwards, it would only fire once the box had already been answered.
    m_timers.SetTimer(TIMER_ENTER, ENTER_DELAY_MS);
    AppMessageBox(text, MB_OK, 0);
}

void CMsgBox::OnTimer(UINT)
{
    // Whatever timer fired: answer the box that is up.
    PressEnter();
    m_timers.KillTimer(TIMER_ENTER);
}

void CMsgBox::PressEnter()
{
    QWidget* window = QApplication::activeModalWidget();
    if (window == nullptr)
        window = QApplication::activeWindow();
    if (window == nullptr)
        return;
    QWidget* receiver = window->focusWidget() ? window->focusWidget() : window;
    QCoreApplication::postEvent(receiver, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
    QCoreApplication::postEvent(receiver, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
}
