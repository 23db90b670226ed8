// The whole editor, linked over the network to the simulated device on
// 127.0.0.1, its main window shown offscreen:
// - BM_EditorGraphDrag: one step of a drag of band 15 on the output page's
//   response graph, from the mouse move through the graph's drag step and
//   redraw, and whatever the move posts, to the repainted window (editor:1);
//   beside it the graph alone on a bare window of the same size (editor:0).
//   The moves come 8 ms apart, so that the graph's notice to its page (every
//   200 ms) falls into the steps as often as in a real drag.
//   Goal: median <= 2 ms, p90 <= 4 ms in the editor.
// - BM_EditorPresetFileLoad: one preset file read in the editor (two files
//   taken in turn, so that every field changes), from the command to the
//   painted window: the load, the refresh it posts and the paint, in this
//   thread's CPU time; the sending to the device runs on the link's worker
//   and is waited for outside the timing.
// Each prints its median beside the figures measured before the drawing
// and the refresh were made to do only what changed (same machine, pinned
// to one core): *_over_before below 1 is faster.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include "app/BrelinApp.h"
#include "bench/widgets/BenchEditorApp.h"
#include "document/BrelinDoc.h"
#include "app/BrelinView.h"
#include "globals/PopupMenus.h"
#include "graphs/FStatic.h"
#include "link/NetAddress.h"
#include "model/DataDefine.h"
#include "model/Filter.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/LinkState.h"
#include "model/ParameterSetLock.h"
#include "model/WindowMessages.h"
#include "pages/output/OutputDlg.h"
#include "platform/core/AppSettings.h"
#include "platform/core/MessageBoxHook.h"
#include "platform/core/SettingsNames.h"
#include "platform/core/SystemMessages.h"
#include "platform/gui/DialogUnits.h"
#include "platform/gui/FileDialog.h"
#include "tests/link/FakeHidBus.h"
#include "tests/link/FakeHotPlugSource.h"
#include "tests/link/FakeNetwork.h"
#include "tools/simulator/SimDevice.h"
#include "tools/simulator/SimState.h"
#include "tools/simulator/SimTcpServer.h"

namespace {

using EditorClock = std::chrono::steady_clock;
// A mouse reporting at 125 Hz.
constexpr int kEditorMovePeriodMs = 8;

// Medians on this machine before the change, in ms (see the file's head):
// the step's wall time, the load's CPU time and the part of it after the
// load (the posted refresh and the paint).
constexpr double kEditorDragBeforeMedianMs = 0.80;
constexpr double kGraphDragBeforeMedianMs = 0.83;
constexpr double kPresetLoadBeforeMedianMs = 14.7;
constexpr double kPresetRefreshBeforeMedianMs = 11.1;

double EditorThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double EditorMs(EditorClock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double EditorPercentile(std::vector<double> values, int percent)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, values.size() * size_t(percent) / 100)];
}

void EditorMouse(QWidget* widget, QEvent::Type type, const QPoint& pos, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(pos), widget->mapToGlobal(QPointF(pos)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

bool EditorExposed(QWidget* widget)
{
    QWidget* top = widget->window();
    return BenchPump([top] { return top->windowHandle() != nullptr && top->windowHandle()->isExposed(); });
}

// The whole program, linked over the network to the simulated device, its
// window shown.
class CEditorBenchApp {
public:
    CEditorBenchApp() { m_bUp = m_app.ConnectNetwork() && Quiet() && EditorExposed(&m_app.View()); }

    bool Up() const { return m_bUp; }
    CBrelinView& View() { return m_app.View(); }
    // No transfer runs, nothing waits to be sent and the transfer's popup
    // has given the window back.
    bool Quiet()
    {
        return BenchPump([this] {
            return !g_bTransferBusy && View().Command().GetCount() == 0 && View().isEnabled();
        });
    }
    QString FilePath(int k) const { return QDir(m_app.FilesFolder()).filePath(QStringLiteral("bench%1.kvaa").arg(k)); }
    void AnswerFile(const QString& path) { m_app.AnswerFile(path); }

private:
    CBenchEditorApp m_app;
    bool m_bUp = false;
};

// Shapes output 0 the way the graph benchmarks do, so that the drag moves
// a band among others.
void EditorShapeOutputs(CKTV_Data& data)
{
    ParameterSetGuard guard(g_ParameterSetLock);
    data.GetOutput(0)->GetBand(6)->SetGainIndex(260);
    data.GetOutput(0)->GetBand(24)->SetGainIndex(150);
}

QPoint EditorHandleCentre(CKTV_Data& data, int band)
{
    ParameterSetGuard guard(g_ParameterSetLock);
    const Point c = CenterOf(data.GetOutput(0)->GetBand(band)->GetHandleRect());
    return QPoint(c.x, c.y);
}

// One drag of band 15 on graph, each step timed alone from the move to the
// repainted window.
void EditorDrag(benchmark::State& state, CFStatic& graph, CKTV_Data& data, double beforeMs)
{
    constexpr int kBand = 15;
    const QPoint c = EditorHandleCentre(data, kBand);
    EditorMouse(&graph, QEvent::MouseMove, c, Qt::NoButton);
    EditorMouse(&graph, QEvent::MouseMove, c, Qt::NoButton);
    EditorMouse(&graph, QEvent::MouseButtonPress, c, Qt::LeftButton);
    QCoreApplication::processEvents();
    std::vector<double> wall, cpu;
    int step = 0;
    for (auto _ : state) {
        const QPoint to = c + QPoint(step % 2 ? 6 : 0, step % 2 ? -14 : -30);
        ++step;
        // Moves come at a mouse's pace; the graph's notice timer runs in
        // between and its notice is handled with the next move, as in the
        // event loop of the editor.
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(kEditorMovePeriodMs));
        state.ResumeTiming();
        const EditorClock::time_point start = EditorClock::now();
        const double cpuStart = EditorThreadCpuMs();
        EditorMouse(&graph, QEvent::MouseMove, to, Qt::LeftButton);
        QCoreApplication::processEvents();
        wall.push_back(EditorMs(EditorClock::now() - start));
        cpu.push_back(EditorThreadCpuMs() - cpuStart);
    }
    EditorMouse(&graph, QEvent::MouseButtonRelease, c, Qt::NoButton);
    QCoreApplication::processEvents();
    if (!graph.GetLastDragResult())
        state.SkipWithError("the drag steps changed nothing");
    const double median = EditorPercentile(wall, 50);
    state.counters["median_ms"] = median;
    state.counters["p90_ms"] = EditorPercentile(wall, 90);
    state.counters["p99_ms"] = EditorPercentile(wall, 99);
    state.counters["cpu_median_ms"] = EditorPercentile(cpu, 50);
    state.counters["cpu_p90_ms"] = EditorPercentile(cpu, 90);
    state.counters["median_over_goal"] = median / 2.0;
    state.counters["p90_over_goal"] = EditorPercentile(wall, 90) / 4.0;
    state.counters["median_over_before"] = median / beforeMs;
    state.SetLabel("goal: median <= 2 ms, p90 <= 4 ms");
}

void BM_EditorGraphDrag(benchmark::State& state)
{
    if (state.range(0) == 0) {
        // The graph alone at the output page's graph size, on a bare window.
        InitDefaultDeviceData();
        CKTV_Data data;
        EditorShapeOutputs(data);
        QWidget window;
        window.resize(1300, 300);
        CFStatic graph(&window);
        graph.setGeometry(QRect(QPoint(0, 0), MapDialogRect(CRect(90, 21, 976, 160),
                                                            DialogFont(QStringLiteral("Arial"), 7)).Size()));
        window.show();
        if (!EditorExposed(&window)) {
            state.SkipWithError("the window is not on screen");
            return;
        }
        graph.BindData(&data, CFStatic::BIND_OUTPUT);
        graph.ShowOutputChannel(0);
        graph.SetDrawMode(CFStatic::DRAW_OUTPUT);
        EditorDrag(state, graph, data, kGraphDragBeforeMedianMs);
        return;
    }
    CEditorBenchApp app;
    if (!app.Up()) {
        state.SkipWithError("the editor did not start and link");
        return;
    }
    CKTV_Data& data = app.View().GetDocument()->m_KTVData;
    EditorShapeOutputs(data);
    COutputDlg& page = *app.View().OutputPage();
    page.RefreshPage();
    QCoreApplication::processEvents();
    if (!page.isVisible()) {
        state.SkipWithError("the output page is not shown");
        return;
    }
    EditorDrag(state, page.Graph(), data, kEditorDragBeforeMedianMs);
}
BENCHMARK(BM_EditorGraphDrag)->ArgName("editor")->Arg(0)->Arg(1)->Iterations(300)->Unit(benchmark::kMillisecond);

void BM_EditorPresetFileLoad(benchmark::State& state)
{
    CEditorBenchApp app;
    if (!app.Up()) {
        state.SkipWithError("the editor did not start and link");
        return;
    }
    // Two presets that differ in every output's bands, levels and delays.
    CBrelinDoc* document = app.View().GetDocument();
    CKTV_Data& data = document->m_KTVData;
    for (int k = 0; k < 2; ++k) {
        {
            ParameterSetGuard guard(g_ParameterSetLock);
            for (int n = 0; n < OUTPUT_COUNT; ++n) {
                CKTV_OutData* output = data.GetOutput(n);
                for (int b = 0; b < OUTPUT_PEQ_BANDS - 1; ++b)
                    output->GetBand(b)->SetGainIndex(k == 0 ? 120 + (b * 7 + n) % 160 : 200 - (b * 5 + n) % 150);
            }
            data.StoreToRaw();
        }
        if (document->SaveFile(PresetFileKind::Preset, app.FilePath(k)) != 1) {
            state.SkipWithError("the preset files were not written");
            return;
        }
    }
    std::vector<double> cpu, refresh;
    int k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        app.AnswerFile(app.FilePath(k++ % 2));
        if (!app.Quiet()) {
            state.SkipWithError("the link did not go quiet");
            return;
        }
        state.ResumeTiming();
        const double start = EditorThreadCpuMs();
        app.View().WindowProc(WM_COMMAND, ID_LOAD_PRESET_FILE, 0);
        const double loaded = EditorThreadCpuMs();
        // The refresh the load posted, then the paint it asked for.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        const double end = EditorThreadCpuMs();
        cpu.push_back(end - start);
        refresh.push_back(end - loaded);
    }
    const double median = EditorPercentile(cpu, 50);
    state.counters["cpu_median_ms"] = median;
    state.counters["cpu_p90_ms"] = EditorPercentile(cpu, 90);
    state.counters["refresh_cpu_median_ms"] = EditorPercentile(refresh, 50);
    state.counters["median_over_before"] = median / kPresetLoadBeforeMedianMs;
    state.counters["refresh_over_before"] = EditorPercentile(refresh, 50) / kPresetRefreshBeforeMedianMs;
}
BENCHMARK(BM_EditorPresetFileLoad)->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace
