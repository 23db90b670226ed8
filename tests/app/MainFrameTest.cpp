// The borderless main frame and its child frame: place and size, the
// outline, the title, a change of the screens, and the system commands the
// view's buttons send.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include "document/BrelinDoc.h"
#include "app/BrelinView.h"
#include "app/CaptionView.h"
#include "app/ChildFrm.h"
#include "app/MainFrm.h"
#include "globals/PopupMenus.h"
#include "model/SharedTexts.h"
#include "platform/core/AppMode.h"
#include "platform/core/Language.h"
#include "platform/core/SystemMessages.h"
#include "platform/gui/DialogUnits.h"
#include "platform/gui/WindowAttributes.h"
#include "tests/app/AppStartFixture.h"

namespace {

TEST(MainFrameTest, BorderlessCentredAndTheOutlineIsInsetByTwoPixels)
{
    CMainFrame frame;
    EXPECT_TRUE(frame.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(frame.size(), QSize(1282, 732));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_LE(std::abs(frame.geometry().center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(frame.geometry().center().y() - screen.center().y()), 1);

    frame.show();
    frame.resize(1000, 600);
    EXPECT_EQ(frame.mask(), QRegion(2, 2, 996, 596));
    frame.resize(1282, 732);
    EXPECT_EQ(frame.mask(), QRegion(2, 2, 1278, 728));
}

TEST(MainFrameTest, ASizeEventSetsTheTitleOnlyInApplicationModesOneAndTwo)
{
    struct Case {
        int mode;
        bool titled;
    };
    for (const Case c : {Case{1, true}, Case{2, true}, Case{0, false}, Case{3, false}}) {
        CMainFrame frame;
        frame.setWindowTitle(QStringLiteral("other"));
        g_nAppMode = c.mode;
        frame.OnSize(CMainFrame::SIZE_RESTORED, 800, 600);
        EXPECT_EQ(frame.windowTitle() == g_strMainTitle, c.titled) << c.mode;
        frame.setWindowTitle(QStringLiteral("other"));
        frame.OnSize(CMainFrame::SIZE_MAXIMIZED, 800, 600);
        EXPECT_EQ(frame.windowTitle() == g_strMainTitle, c.titled) << c.mode;
        frame.setWindowTitle(QStringLiteral("other"));
        frame.OnSize(CMainFrame::SIZE_MINIMIZED, 0, 0);
        EXPECT_EQ(frame.windowTitle(), QStringLiteral("other")) << c.mode;
    }
    g_nAppMode = APP_MODE_DEFAULT;
}

TEST(MainFrameTest, AChangeOfTheScreensPutsItTopLeftInItsSmallerSize)
{
    CMainFrame frame;
    frame.hide();
    QScreen* screen = QGuiApplication::primaryScreen();
    emit screen->geometryChanged(screen->geometry());
    EXPECT_EQ(frame.DisplayChangeCount(), 1);
    EXPECT_EQ(frame.pos(), QPoint(0, 0));
    EXPECT_EQ(frame.size(), QSize(1254, 706));
    EXPECT_TRUE(frame.isVisible());
}

TEST(MainFrameTest, SystemCommandsMinimiseAndClose)
{
    CMainFrame frame;
    frame.show();
    SendMessage(&frame, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(frame.windowState() & Qt::WindowMinimized);
    SendMessage(&frame, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(frame.isVisible());
}

using ChildFrameTest = AppStartTest;

TEST_F(ChildFrameTest, TheChildFrameAndTheViewFillTheMainFrame)
{
    ASSERT_TRUE(StartApp());
    CChildFrame* child = g_theApp.GetChildFrame();
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(child->IsMaximized());
    EXPECT_EQ(child->geometry(), Frame()->rect());
    EXPECT_EQ(View()->geometry(), child->rect());
    EXPECT_EQ(View()->size(), QSize(1282, 732));
    // No menu bar, tool bar or status bar: the view is the whole client.
    EXPECT_EQ(Frame()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
    Frame()->resize(1100, 700);
    EXPECT_EQ(View()->size(), QSize(1100, 700));
}

class FrameCommandsTest : public AppStartTest {
protected:
    void TearDown() override
    {
        g_nAppMode = APP_MODE_DEFAULT;
        AppStartTest::TearDown();
    }
    void Command(UINT id) { SendMessage(Frame(), WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    // The child frames closed so far are gone once deferred deletes run.
    static void RunDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // The new child frame fills the main frame and its form fills it.
    void ExpectFilled(QWidget* form)
    {
        CChildFrame* child = g_theApp.GetChildFrame();
        ASSERT_NE(child, nullptr);
        EXPECT_TRUE(child->IsMaximized());
        EXPECT_TRUE(child->isVisible());
        EXPECT_EQ(child->geometry(), Frame()->rect());
        EXPECT_EQ(form->geometry(), child->rect());
        EXPECT_EQ(Frame()->windowTitle(), g_strMainTitle);
    }
};

TEST_F(FrameCommandsTest, TheStartPageOpensAndItsButtonsOpenTheMainViewInEitherMode)
{
    ASSERT_NE(StartAppWithoutAutoConnect(), nullptr);
    QPointer<CChildFrame> first = g_theApp.GetChildFrame();
    const CBrelinDoc* firstDocument = g_theApp.GetDocument();

    // 32774: the start page in a new child frame and document; the mode and
    // the language stay.
    g_bChinese = true;
    Frame()->setWindowTitle(QStringLiteral("other"));
    Command(CMainFrame::ID_OPEN_SECOND_VIEW);
    CChildFrame* pageFrame = g_theApp.GetChildFrame();
    ASSERT_NE(pageFrame, first.data());
    CCaptionView* page = pageFrame->GetStartPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(View(), nullptr);
    EXPECT_NE(g_theApp.GetDocument(), firstDocument);
    EXPECT_EQ(g_pView, nullptr);
    EXPECT_EQ(g_nAppMode, 1);
    EXPECT_TRUE(g_bChinese);
    ExpectFilled(page);
    ASSERT_FALSE(first.isNull());
    EXPECT_FALSE(first->isVisible());
    RunDeferredDeletes();
    EXPECT_TRUE(first.isNull());

    // Its buttons where dialog 227 puts them (Arial 10): 1837 left, 1781
    // right, both framed with a caption.
    const QFont font = DialogFont(QStringLiteral("Arial"), 10);
    EXPECT_EQ(page->m_btnMode2.geometry(), MapDialogRect(CRect(170, 133, 220, 150), font).ToQRect());
    EXPECT_EQ(page->m_btnMode1.geometry(), MapDialogRect(CRect(346, 133, 392, 150), font).ToQRect());
    EXPECT_EQ(GetDlgCtrlID(&page->m_btnMode2), 1837);
    EXPECT_EQ(GetDlgCtrlID(&page->m_btnMode1), 1781);
    const QImage shown = Render(page);
    EXPECT_EQ(QColor(shown.pixel(5, 5)), QColor(227, 228, 238));
    EXPECT_NE(shown.copy(page->m_btnMode1.geometry()), shown.copy(page->m_btnMode1.geometry().translated(-80, 0)));

    // 1781: the main view in mode 1, in English, set up.
    struct Case {
        const char* button;
        int mode;
    };
    for (const Case c : {Case{"1781", 1}, Case{"1837", 2}}) {
        SCOPED_TRACE(c.button);
        if (g_theApp.GetChildFrame()->GetStartPage() == nullptr)
            Command(CMainFrame::ID_OPEN_SECOND_VIEW);
        page = g_theApp.GetChildFrame()->GetStartPage();
        ASSERT_NE(page, nullptr);
        QPointer<CChildFrame> pageChild = g_theApp.GetChildFrame();
        g_bChinese = true;
        g_nAppMode = 5;
        Frame()->setWindowTitle(QStringLiteral("other"));
        (c.mode == 1 ? page->m_btnMode1 : page->m_btnMode2).click();
        CBrelinView* view = View();
        ASSERT_NE(view, nullptr);
        DropPostedMessages(view, WM_AUTO_CONNECT);
        EXPECT_EQ(g_nAppMode, c.mode);
        EXPECT_FALSE(g_bChinese);
        EXPECT_EQ(g_pView, view);
        ExpectFilled(view);
        // The page asked from inside its own button: it goes afterwards.
        ASSERT_FALSE(pageChild.isNull());
        RunDeferredDeletes();
        EXPECT_TRUE(pageChild.isNull());
    }

    // ID_FILE_CLOSE alone: no child frame, no view, no document.
    Command(CMainFrame::ID_FILE_CLOSE);
    EXPECT_EQ(g_theApp.GetChildFrame(), nullptr);
    EXPECT_EQ(View(), nullptr);
    EXPECT_EQ(g_theApp.GetDocument(), nullptr);
    EXPECT_EQ(g_pView, nullptr);
}

TEST_F(FrameCommandsTest, TheStripsCommand32774StaysWithTheStrips)
{
    // The frame's start page and the strips' "dissolve the link group" share
    // the number; each goes to its own receiver.
    ASSERT_EQ(UINT(CMainFrame::ID_OPEN_SECOND_VIEW), UINT(ID_LINK_DISSOLVE_GROUP));
    CBrelinView* view = StartAppWithoutAutoConnect();
    ASSERT_NE(view, nullptr);
    CChildFrame* child = g_theApp.GetChildFrame();
    for (int i : {0, 5})
        SendMessage(&view->m_strips[i], WM_COMMAND, MAKEWPARAM(ID_LINK_DISSOLVE_GROUP, 0), 0);
    view->DeliverPosted();
    EXPECT_EQ(g_theApp.GetChildFrame(), child);
    EXPECT_EQ(View(), view);
    EXPECT_EQ(child->GetStartPage(), nullptr);
    EXPECT_EQ(g_nAppMode, 1);
}

}  // namespace
