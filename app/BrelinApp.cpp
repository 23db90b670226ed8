/*
 * Brings the program up and takes it down again. InitInstance checks the command line and socket
 * support, resets the global tables and objects, then builds the document, main frame, child frame
 * and view in that order. ExitInstance undoes all of this and puts back the message-box handler
 * that was active before. The machine-facing hooks (socket test, locale, adapter lister, probe,
 * HID bus, hot-plug source) are public members that can be replaced before InitInstance;
 * ViewAccess bundles them for each new view. Documents closed at run time are parked in
 * m_retiredDocuments until ExitInstance.
 */
#include "app/BrelinApp.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QIcon>

#include "app/AboutDlg.h"
#include "document/BrelinDoc.h"
#include "app/BrelinView.h"
#include "app/CaptionView.h"
#include "app/ChildFrm.h"
#include "globals/GlobalObjects.h"
#include "globals/LinkGroupTables.h"
#include "app/MainFrm.h"
#include "globals/MessageBox.h"
#include "ProgramInfo.h"
#include "model/DataDefine.h"
#include "model/WorkingStrings.h"
#include "platform/core/Language.h"
#include "platform/core/TerminationSignals.h"
#include "platform/gui/ResourceStore.h"

CBrelinApp g_theApp;

namespace {
// Opens a TCP socket and closes it at once, so true only means the system can create one;
// SOCK_CLOEXEC keeps the descriptor out of any child process.
bool TcpSocketOpens()
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

const char* const kRegistrationSwitches[] = {"/RegServer", "-RegServer", "/UnregServer", "-UnregServer"};
}  // namespace

CBrelinApp::CBrelinApp()
    : m_fnSocketsAvailable(TcpSocketOpens), m_systemLocale(QLocale::system()), m_adapterLister(ReadLocalAdapters),
      m_reachabilityProbe(PingDevice)
{
}

CBrelinApp::~CBrelinApp() = default;

bool CBrelinApp::IsRegistrationSwitch(const QString& argument)
{
    for (const char* s : kRegistrationSwitches) {
        if (argument.compare(QLatin1String(s), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool CBrelinApp::InitComServer(const QStringList& arguments)
{
    // True on every normal start; a switch clears it again. With {"prog", "-regserver"}, size 2 >
    // 1 and the last argument matches case-insensitively, so the call returns false. With a lone
    // {"-RegServer"}, the only argument is the program itself, so it counts as no switch.
    m_bComStarted = true;
    // Only a whole last argument is a switch (the first is the program).
    if (arguments.size() > 1 && IsRegistrationSwitch(arguments.last())) {
        m_bComStarted = false;
        return false;
    }
    return true;
}

bool CBrelinApp::IsChineseSystemLocale() const
{
    // Both language and territory must match; Chinese in any territory other than China gives
    // false.
    return m_systemLocale.language() == QLocale::Chinese && m_systemLocale.territory() == QLocale::China;
}

int CBrelinApp::DoMessageBox(const QString& prompt, UINT type, int helpId)
{
#ifndef NDEBUG
    // A debug trace, as the debugging builds have always written it.
    if ((type & MB_ICONMASK) == 0)
        qDebug("Warning: no icon specified for message box.");
#endif
    return CMessageBox::RunForCall(prompt, type, helpId);
}

bool CBrelinApp::InitInstance(const QStringList& arguments)
{
    m_nExitCode = 0;
    // m_bBoxesRouted stops a second start from installing the handler twice. The saved handler is
    // what ExitInstance restores.
    if (m_bRouteMessageBoxes && !m_bBoxesRouted) {
        m_previousBoxHandler = SetMessageBoxHandler(
            [this](const QString& text, unsigned type, int helpId) { return DoMessageBox(text, type, helpId); });
        m_bBoxesRouted = true;
    }
    // The registration switches end the program before anything else is
    // made; no other argument changes anything.
    if (!InitComServer(arguments))
        return false;
    // A null test skips the check. Exit code 1 is kept here, and ExitInstance returns it in place
    // of the loop's result.
    if (m_fnSocketsAvailable && !m_fnSocketsAvailable()) {
        AppMessageBox(CResourceStore::Text(IDS_SOCKETS_FAILED), MB_OK, SOCKETS_FAILED_HELP_ID);
        m_nExitCode = 1;
        return false;
    }

    ClearLinkGroupTables();
    // The stored language is read afresh.
    g_strLanguage.clear();
    InitDefaultDeviceData();
    CreateGlobalObjects();
    // Only a first guess: the view's set-up replaces it with the stored language when one exists.
    g_bChinese = IsChineseSystemLocale();

    m_pDocument = std::make_unique<CBrelinDoc>();
    // The program's icon on every window, and the desktop entry the
    // desktop's task switcher finds the windows under.
    QApplication::setWindowIcon(ProgramIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral(ORVANE_APP_ID));
    m_pMainWnd = new CMainFrame();
    m_pMainWnd->setWindowIcon(ProgramIcon());
    auto* child = new CChildFrame(m_pMainWnd);
    // The document is initialised before the view binds to it and before its one-time set-up runs.
    m_pDocument->OnNewDocument();
    auto* view = new CBrelinView(m_pDocument.get(), child, ViewAccess());
    child->SetView(view);
    view->OnInitialUpdate();

    m_pMainWnd->show();
    child->ShowMaximized();
    if (m_bCloseOnSignals) {
        // The QPointer is null once the main frame is gone, so a late signal closes nothing.
        m_pSignals = std::make_unique<CTerminationSignals>([this](int) {
            if (m_pMainWnd)
                m_pMainWnd->close();
        });
    }
    return true;
}

int CBrelinApp::ExitInstance(int loopResult)
{
    // The signal handler goes first so that no close request reaches a frame that is being
    // deleted.
    m_pSignals.reset();
    // The view's clean-up has run when the frame closed; deleting the
    // frame deletes the child frame and the view with it.
    delete m_pMainWnd.data();
    // The view keeps a pointer to the document, so the document goes only after the frames.
    m_pDocument.reset();
    m_retiredDocuments.clear();
    ReleaseGlobalObjects();
    if (m_bBoxesRouted) {
        SetMessageBoxHandler(m_previousBoxHandler);
        m_previousBoxHandler = nullptr;
        m_bBoxesRouted = false;
    }
    m_bComStarted = false;
    // Example: a socket failure set 1, so 1 is returned whatever the loop gave; with 0, loopResult
    // is returned unchanged.
    return m_nExitCode != 0 ? m_nExitCode : loopResult;
}

QIcon CBrelinApp::ProgramIcon()
{
    QIcon icon;
    // Every PNG under the resource folder is added as one size of the same icon; with no such
    // files the icon stays null.
    const QDir sizes(QStringLiteral(":/icon"), QStringLiteral("*.png"));
    for (const QString& name : sizes.entryList())
        icon.addFile(sizes.filePath(name));
    return icon;
}

int CBrelinApp::FindFreeLinkGroup() const
{
    // The global scope operator calls the free function of the same name, not this member again.
    return ::FindFreeLinkGroup();
}

void CBrelinApp::OnAppAbout()
{
    CAboutDlg dlg;
    dlg.exec();
}

ViewMachineAccess CBrelinApp::ViewAccess() const
{
    ViewMachineAccess access;
    access.lister = m_adapterLister;
    access.probe = m_reachabilityProbe;
    access.hidBus = m_pHidBus;
    access.hotPlugSource = m_fnHotPlugSource;
    return access;
}

void CBrelinApp::CloseActiveDocument()
{
    CChildFrame* child = GetChildFrame();
    if (child != nullptr) {
        child->OnFrameClosing();
        // The frame's clean-up runs first; a link still connected after it is closed here.
        if (CBrelinView* view = child->GetView(); view != nullptr && view->DeviceLink().IsConnected())
            view->DeviceLink().Disconnect();
        m_pMainWnd->SetChildFrame(nullptr);
        child->hide();
        // A button of the start page may be asking for this close.
        child->deleteLater();
    }
    // The document is retired, not freed, because the child frame deleted later may still reach
    // it; m_pDocument is null afterwards.
    if (m_pDocument)
        m_retiredDocuments.push_back(std::move(m_pDocument));
}

CChildFrame* CBrelinApp::OpenChildFrame(bool mainView)
{
    if (!m_pMainWnd)
        return nullptr;
    // m_pDocument is replaced by the new document, which the new view is bound to.
    m_pDocument = std::make_unique<CBrelinDoc>();
    m_pDocument->OnNewDocument();
    auto* child = new CChildFrame(m_pMainWnd);
    if (mainView) {
        child->SetView(new CBrelinView(m_pDocument.get(), child, ViewAccess()));
    } else {
        child->SetStartPage(new CCaptionView(child));
    }
    return child;
}

CChildFrame* CBrelinApp::GetChildFrame() const
{
    // Null when the main frame was never made or has been deleted.
    return m_pMainWnd ? m_pMainWnd->GetActiveFrame() : nullptr;
}

CBrelinView* CBrelinApp::GetView() const
{
    CChildFrame* child = GetChildFrame();
    return child != nullptr ? child->GetView() : nullptr;
}
