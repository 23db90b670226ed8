/*
 * Provides the frameless top-level window that hosts the child frame. It is centred on the primary
 * screen at creation. It goes back to a fixed place whenever any screen is added, removed or
 * changes geometry. Qt resize events are turned into a SizeType for OnSize, which resizes a
 * maximised child, restores the title and masks the outline. WindowProc maps WM_COMMAND and
 * WM_SYSCOMMAND to actions. The mode-opening commands first close the active document through that
 * same command path, then open and set up a new child frame.
 */
#include "app/MainFrm.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QRegion>
#include <QResizeEvent>
#include <QScreen>
#include <QThread>
#include <QWindow>

#include "app/BrelinApp.h"
#include "app/BrelinView.h"
#include "app/CaptionView.h"
#include "app/ChildFrm.h"
#include "model/SharedTexts.h"
#include "platform/core/AppMode.h"
#include "platform/core/Language.h"
#include "platform/core/SystemMessages.h"

CMainFrame::CMainFrame() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    // The window's place and size before it is centred.
    setGeometry(0, 0, FRAME_WIDTH, FRAME_HEIGHT);
    setWindowTitle(g_strMainTitle);
    // The geometry must be set first, because OnCreate centres the window by its current size().
    OnCreate();
    // Screens present at start are watched here. A screen added later is watched in the lambda
    // before the frame reacts to it.
    for (QScreen* screen : QGuiApplication::screens())
        WatchScreen(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        WatchScreen(screen);
        OnDisplayChange();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, [this](QScreen*) { OnDisplayChange(); });
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::WatchScreen(QScreen* screen)
{
    connect(screen, &QScreen::geometryChanged, this, [this](const QRect&) { OnDisplayChange(); });
}

void CMainFrame::SetChildFrame(CChildFrame* child)
{
    m_pChild = child;
}

void CMainFrame::OnCreate()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect centred(QPoint(), size());
        // With a 1920x1080 primary screen at (0, 0), the centre is (959, 539), so the 1282x732
        // frame moves to (319, 174).
        centred.moveCenter(screen->geometry().center());
        move(centred.topLeft());
    }
}

void CMainFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const Qt::WindowStates state = windowState();
    // Minimised is tested first, so a window that is both minimised and maximised reports
    // SIZE_MINIMIZED.
    const SizeType type = (state & Qt::WindowMinimized)   ? SIZE_MINIMIZED
                          : (state & Qt::WindowMaximized) ? SIZE_MAXIMIZED
                                                          : SIZE_RESTORED;
    OnSize(type, event->size().width(), event->size().height());
}

void CMainFrame::OnSize(SizeType type, int cx, int cy)
{
    // Only a maximised child follows the frame's new size; a restored child keeps its own
    // geometry.
    if (m_pChild != nullptr && m_pChild->IsMaximized())
        m_pChild->setGeometry(0, 0, cx, cy);
    if ((type == SIZE_MAXIMIZED || type == SIZE_RESTORED) && (g_nAppMode == 1 || g_nAppMode == 2))
        setWindowTitle(g_strMainTitle);
    // For 1282x732 the region is (2, 2) sized 1278x724, so a 2-pixel strip on each side is neither
    // drawn nor clickable.
    setMask(QRegion(REGION_INSET, REGION_INSET, cx - 2 * REGION_INSET, cy - 2 * REGION_INSET));
}

void CMainFrame::OnDisplayChange()
{
    ++m_nDisplayChanges;
    // The geometry is the same fixed one whatever the new screen layout; the counter lets tests
    // see each call.
    setGeometry(0, 0, DISPLAY_CHANGE_WIDTH, DISPLAY_CHANGE_HEIGHT);
    show();
    raise();
}

bool CMainFrame::CanPlaceWindows()
{
    // A prefix test, so "wayland" and any platform name starting with it count as Wayland.
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool CMainFrame::StartSystemMove()
{
    QWindow* handle = windowHandle();
    // False before the native window exists, for example before the first show, or when the
    // platform declines the move.
    return handle != nullptr && handle->startSystemMove();
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_COMMAND) {
        // The command id is in LOWORD(wParam); unknown ids are ignored and every message returns
        // 0.
        switch (LOWORD(wParam)) {
        case ID_OPEN_MODE1:
            OnOpenMode1();
            break;
        case ID_OPEN_MODE2:
            OnOpenMode2();
            break;
        case ID_OPEN_SECOND_VIEW:
            OpenSecondView();
            break;
        case ID_FILE_CLOSE:
            OnFileClose();
            break;
        default:
            break;
        }
        return 0;
    }
    if (message != WM_SYSCOMMAND)
        return 0;
    // The low four bits of a system command are reserved, so they are masked off before comparing.
    switch (wParam & 0xFFF0) {
    case SC_MINIMIZE:
        showMinimized();
        break;
    case SC_CLOSE:
        close();
        break;
    default:
        break;
    }
    return 0;
}

void CMainFrame::OnFileClose()
{
    g_theApp.CloseActiveDocument();
}

void CMainFrame::OpenMode(int mode)
{
    // The active document is closed through the ID_FILE_CLOSE command before the mode and language
    // change.
    SendMessage(this, WM_COMMAND, MAKEWPARAM(ID_FILE_CLOSE, 0), 0);
    g_nAppMode = mode;
    // Every mode opening resets the language to English, whatever it was before.
    g_bChinese = false;
    CChildFrame* child = g_theApp.OpenChildFrame(true);
    // When no child frame opens, g_nAppMode and g_bChinese have already changed and the title
    // stays as it was.
    if (child == nullptr)
        return;
    child->raise();
    // A view without its one-time set-up would show an empty form: both
    // modes run it.
    if (CBrelinView* view = child->GetView())
        view->OnInitialUpdate();
    child->ShowMaximized();
    setWindowTitle(g_strMainTitle);
}

void CMainFrame::OnOpenMode1()
{
    OpenMode(1);
}

void CMainFrame::OnOpenMode2()
{
    OpenMode(2);
}

void CMainFrame::OpenSecondView()
{
    SendMessage(this, WM_COMMAND, MAKEWPARAM(ID_FILE_CLOSE, 0), 0);
    // Unlike OpenMode, neither g_nAppMode nor g_bChinese is touched here.
    CChildFrame* child = g_theApp.OpenChildFrame(false);
    if (child == nullptr)
        return;
    child->ShowMaximized();
    child->raise();
    if (CCaptionView* page = child->GetStartPage())
        page->OnInitialUpdate();
    setWindowTitle(g_strMainTitle);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // The view's clean-up first (the link threads end), then the loop. The
    // windows themselves go when the application ends, once no handler of
    // theirs runs any more.
    if (m_pChild != nullptr)
        m_pChild->OnFrameClosing();
    event->accept();
    // Only a running loop is ended: an exit asked for outside one would end
    // every later loop (a message box's) at once.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}
