/*
 * Checks CMsgBox. CreateHidden makes a hidden child of the given view only once, with control ID
 * 1000 and a fixed object name. ShowMessage goes out through the process-wide message-box handler,
 * which the test replaces with a CMessageBox run so the answer can be read.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include "globals/MessageBox.h"
#include "globals/MsgBox.h"
#include "platform/core/MessageBoxHook.h"
#include "platform/gui/WindowAttributes.h"

namespace {

TEST(MsgBoxTest, HiddenWindowIsCreatedOnce)
{
    QWidget view;
    CMsgBox box;
    EXPECT_FALSE(box.IsCreated());
    box.CreateHidden(&view);
    EXPECT_TRUE(box.IsCreated());
    EXPECT_EQ(box.parentWidget(), &view);
    EXPECT_EQ(GetDlgCtrlID(&box), 1000);
    EXPECT_TRUE(box.isHidden());
    EXPECT_EQ(box.objectName(), QStringLiteral("{62BAB41D-B6BB-402C-89EF-5B86830DF68C}"));
    QWidget other;
    // A second call is ignored: the parent stays the first view.
    box.CreateHidden(&other);
    EXPECT_EQ(box.parentWidget(), &view);
}

// The plain box it shows answers itself with Enter after a second.
TEST(MsgBoxTest, ShowMessageClosesTheBoxAfterASecond)
{
    // Clearing first returns the handler in place, which is restored at the end.
    const MessageBoxHandler previous = SetMessageBoxHandler(nullptr);
    int answer = 0;
    SetMessageBoxHandler([&](const QString& text, unsigned type, int helpId) {
        CMessageBox box(text, type, QStringLiteral("Orvane 7734"), helpId);
        QTimer::singleShot(15000, &box, [&box] { box.done(0); });  // watchdog
        box.DoModal();
        answer = box.m_nResult;
        return answer;
    });
    QWidget view;
    CMsgBox msg(&view);
    QElapsedTimer clock;
    clock.start();
    msg.ShowMessage(QStringLiteral("hello"));
    EXPECT_EQ(answer, IDOK);
    // The upper bound keeps the 15 s watchdog out, so IDOK comes from the Enter sent after a
    // second.
    EXPECT_GE(clock.elapsed(), 1000);
    EXPECT_LT(clock.elapsed(), 10000);
    SetMessageBoxHandler(previous);
}

TEST(MsgBoxTest, EnterWithoutAWindowDoesNothing)
{
    // No hidden window exists, so this only has to return.
    CMsgBox::PressEnter();
    SUCCEED();
}

}  // namespace
