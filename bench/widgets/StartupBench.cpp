// Start-up as a user and CI feel it, each in a fresh process (what a
// process has decoded or mapped once does not carry over):
// - BM_EditorFirstPaint: from the editor's main to its first painted main
//   window, against the 0.40 s InitInstance took when the skins were
//   decoded at start-up (the low end of 0.40-0.67 s);
// - BM_GuiTestProcess: one window test process's fixed cost, from its
//   start to its exit with one start and end of the program and no test
//   body, against the 0.75 s such a process paid then.
// Each prints its median and the ratio to that figure (below 1: faster).
#include "bench/widgets/StartupBench.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include "app/BrelinApp.h"
#include "app/BrelinView.h"
#include "app/MainFrm.h"
#include "link/NetAddress.h"
#include "model/WindowMessages.h"
#include "platform/core/AppSettings.h"
#include "platform/core/MsgTarget.h"
#include "platform/core/SettingsNames.h"
#include "platform/gui/DialogUnits.h"
#include "res/Resources.h"
#include "tests/link/FakeHidBus.h"
#include "tests/link/FakeHotPlugSource.h"
#include "tests/link/FakeNetwork.h"
#include "tools/simulator/SimDevice.h"

namespace {

constexpr double kStartupBeforeS = 0.40;
constexpr double kGuiTestProcessBeforeS = 0.75;
constexpr int kStartupRuns = 7;

// Notes the first paint of any widget of the main window.
class CFirstPaint : public QObject {
public:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !painted) {
            auto* widget = qobject_cast<QWidget*>(object);
            QWidget* main = g_theApp.GetMainWnd();
            painted = widget != nullptr && main != nullptr && widget->window() == main;
        }
        return false;
    }
    bool painted = false;
};

struct ChildTimes {
    double firstPaintMs = -1;
    double initInstanceMs = -1;
    double processMs = -1;
};

ChildTimes RunChild()
{
    ChildTimes times;
    QProcess child;
    QElapsedTimer clock;
    clock.start();
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kStartupChildSwitch)});
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return times;
    times.processMs = double(clock.nsecsElapsed()) / 1e6;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        if (f.size() == 2 && f[0] == "first_paint_ms")
            times.firstPaintMs = f[1].toDouble();
        else if (f.size() == 2 && f[0] == "init_instance_ms")
            times.initInstanceMs = f[1].toDouble();
    }
    return times;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void RunStartups(benchmark::State& state, double ChildTimes::*measure, double beforeS)
{
    std::vector<double> ms, init;
    for (auto _ : state) {
        const ChildTimes t = RunChild();
        if (t.*measure < 0) {
            state.SkipWithError("the start-up child failed");
            return;
        }
        ms.push_back(t.*measure);
        init.push_back(t.initInstanceMs);
        state.SetIterationTime(t.*measure / 1000);
    }
    const double median = Median(ms);
    state.counters["median_ms"] = median;
    state.counters["init_instance_ms"] = Median(init);
    state.counters["before_ms"] = beforeS * 1000;
    state.counters["ratio_to_before"] = median / (beforeS * 1000);
}

void BM_EditorFirstPaint(benchmark::State& state)
{
    RunStartups(state, &ChildTimes::firstPaintMs, kStartupBeforeS);
}
BENCHMARK(BM_EditorFirstPaint)->Iterations(kStartupRuns)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_GuiTestProcess(benchmark::State& state)
{
    RunStartups(state, &ChildTimes::processMs, kGuiTestProcessBeforeS);
}
BENCHMARK(BM_GuiTestProcess)->Iterations(kStartupRuns)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int RunStartupChild(int argc, char** argv)
{
    QElapsedTimer clock;
    clock.start();
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    CAppSettings::SetFolder(config.path());
    CAppSettings::PutString(SETTINGS_NETWORK, SETTINGS_DEVICE_IP, QStringLiteral("127.0.0.1"));
    ApplyFixedDpiPolicy();
    QApplication app(argc, argv);
    InitResources();

    FakeNetwork net;
    net.SetAnswers(false);
    CSimDevice device;
    CFakeHidBus hid(device);
    g_theApp.m_bRouteMessageBoxes = false;
    g_theApp.m_fnSocketsAvailable = [] { return true; };
    g_theApp.m_adapterLister = net.Lister();
    g_theApp.m_reachabilityProbe = net.Probe();
    g_theApp.m_pHidBus = &hid;
    g_theApp.m_fnHotPlugSource = [] { return std::make_unique<CFakeHotPlugSource>(); };
    CFirstPaint paint;
    app.installEventFilter(&paint);
    QElapsedTimer init;
    init.start();
    if (!g_theApp.InitInstance(QStringList{QStringLiteral("orvane-editor")})) {
        g_theApp.ExitInstance(1);
        return 1;
    }
    const double initMs = double(init.nsecsElapsed()) / 1e6;
    // No connect: the start-up's own is dropped.
    if (CBrelinView* view = g_theApp.GetView())
        DropPostedMessages(view, WM_AUTO_CONNECT);
    QElapsedTimer wait;
    wait.start();
    while (!paint.painted && wait.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double firstPaintMs = double(clock.nsecsElapsed()) / 1e6;
    app.removeEventFilter(&paint);
    std::printf("first_paint_ms %.3f\ninit_instance_ms %.3f\n", firstPaintMs, initMs);
    std::fflush(stdout);
    g_theApp.GetMainWnd()->close();
    g_theApp.ExitInstance(0);
    return paint.painted ? 0 : 1;
}
