/*
 * Builds and tears down the whole editor against a simulated device for widget benchmarks. The
 * constructor redirects settings to a temporary folder, starts the simulator's server, swaps the
 * application's hooks for fakes and only then runs start-up; any early return leaves m_pView null,
 * which Started() reports. The destructor undoes these steps and restores the defaults. The
 * Connect methods start a link, then pump events until the device's data are synced.
 */
#include "bench/widgets/BenchEditorApp.h"

#include <chrono>
#include <memory>
#include <string>

#include <QCoreApplication>
#include <QStringList>
#include <QUrl>

#include "app/BrelinApp.h"
#include "app/BrelinView.h"
#include "link/NetAddress.h"
#include "model/DataDefine.h"
#include "model/KTV_Data.h"
#include "model/LinkState.h"
#include "model/WindowMessages.h"
#include "platform/core/AppSettings.h"
#include "platform/core/SettingsNames.h"
#include "platform/core/SystemMessages.h"
#include "platform/gui/FileDialog.h"
#include "tests/link/FakeHotPlugSource.h"
#include "tools/simulator/SimState.h"

bool BenchPump(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        // Handles pending events for at most 1 ms a pass, so done and the deadline are tested
        // again between slices; with nothing pending the loop spins without sleeping.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

CBenchEditorApp::CBenchEditorApp()
{
    CAppSettings::SetFolder(m_settings.path());
    CAppSettings::PutString(SETTINGS_NETWORK, SETTINGS_DEVICE_IP, QStringLiteral("127.0.0.1"));
    g_strDeviceIp.Set(QStringLiteral("127.0.0.1"));
    // Any box is answered IDOK at once; the old handler is kept for the destructor to put back.
    m_previousBox = SetMessageBoxHandler([](const QString&, unsigned, int) { return IDOK; });
    InitDefaultDeviceData();
    CKTV_Data().StoreToRaw();
    m_device.SetState(CSimState::FromModelGlobals());
    std::string error;
    // Port 0 lets the server take a free port, which is read back into g_nDevicePort; on failure
    // m_pView stays null.
    if (!m_server.Start(0, 3600000, &error))
        return;
    g_nDevicePort = m_server.Port();

    // The fakes go in before InitInstance so start-up already runs against them; the destructor
    // puts the program's own back.
    g_theApp.m_bRouteMessageBoxes = false;
    g_theApp.m_bCloseOnSignals = false;
    g_theApp.m_fnSocketsAvailable = [] { return true; };
    g_theApp.m_adapterLister = m_net.Lister();
    g_theApp.m_reachabilityProbe = m_net.Probe();
    g_theApp.m_pHidBus = &m_bus;
    g_theApp.m_fnHotPlugSource = [] { return std::make_unique<CFakeHotPlugSource>(); };
    if (!g_theApp.InitInstance(QStringList{QStringLiteral("orvane-editor")}))
        return;
    m_pView = g_theApp.GetView();
    if (m_pView == nullptr)
        return;
    DropPostedMessages(m_pView, WM_AUTO_CONNECT);
    // Captures this and reads m_strFile only when a dialog opens, so a later AnswerFile still
    // applies to the next dialog.
    SetFileDialogHook([this](const FileDialogRequest&) {
        FileDialogResult result;
        result.accepted = true;
        result.urls = {QUrl::fromLocalFile(m_strFile)};
        return result;
    });
}

CBenchEditorApp::~CBenchEditorApp()
{
    // Removed first, since the hook captures this.
    SetFileDialogHook(nullptr);
    if (m_pView != nullptr) {
        m_pView->DeviceLink().Disconnect();
        g_theApp.ExitInstance(0);
    }
    m_server.Stop();
    g_theApp.m_bRouteMessageBoxes = true;
    g_theApp.m_bCloseOnSignals = true;
    g_theApp.m_adapterLister = ReadLocalAdapters;
    g_theApp.m_reachabilityProbe = PingDevice;
    g_theApp.m_pHidBus = nullptr;
    g_theApp.m_fnHotPlugSource = nullptr;
    SetMessageBoxHandler(m_previousBox);
    CAppSettings::SetFolder(QString());
    g_strDeviceIp.Set(QString::fromLatin1(DEFAULT_DEVICE_IP));
    g_nDevicePort = DEFAULT_DEVICE_PORT;
}

bool CBenchEditorApp::ConnectNetwork()
{
    if (m_pView == nullptr)
        return false;
    m_pView->NetLink().SetReachable(true);
    // The && skips the wait when the connect call fails.
    return m_pView->DeviceLink().ConnectNetwork() && BenchPump([] { return g_bDeviceSynced.load(); });
}

bool CBenchEditorApp::ConnectUsb(int paceMs)
{
    if (m_pView == nullptr)
        return false;
    const QString path = m_bus.Plug();
    // The pace is set before the connect, so the whole read-back runs at it.
    m_bus.SetPaceMs(paceMs);
    return m_pView->DeviceLink().ConnectUsbPath(path) && BenchPump([] { return g_bDeviceSynced.load(); });
}
