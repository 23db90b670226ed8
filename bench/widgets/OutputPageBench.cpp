// The output page on a shown host, every output's curve overlaid and
// outputs 0 to 3 linked: one mouse move of a drag of band 17 on the
// response graph, timed from the move through the graph's drag step and
// redraw and the page's handling of the notice the move causes (fields,
// fader, the three linked outputs, the graph redrawn) to the repaint. Each
// step is timed alone for its median and 99th percentile, in wall time and
// in this thread's CPU time. The page faults the steps take are counted
// too: a step that allocated a plot-sized image would fault its fresh
// pages in whenever the allocator had handed the last one back.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include <sys/resource.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include "graphs/FStatic.h"
#include "model/DataDefine.h"
#include "model/Filter.h"
#include "model/KTV_Data.h"
#include "model/ParameterSetLock.h"
#include "model/WindowMessages.h"
#include "pages/output/OutputDlg.h"
#include "platform/core/MsgTarget.h"

namespace {

void OutputPageMouse(QWidget* widget, QEvent::Type type, const QPoint& pos, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(pos), widget->mapToGlobal(QPointF(pos)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

double OutputPageThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

long OutputPageThreadMinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

struct COutputPageBench {
    COutputPageBench()
    {
        InitDefaultDeviceData();
        {
            ParameterSetGuard guard(g_ParameterSetLock);
            for (int n = 0; n < OUTPUT_COUNT; ++n) {
                data.GetOutput(n)->GetBand((n * 3) % 31)->SetGainIndex(n % 2 ? 290 : 120);
                data.GetOutput(n)->GetBand((n * 5 + 7) % 31)->SetGainIndex(n % 2 ? 130 : 280);
            }
        }
        for (int n = 0; n < OUTPUT_COUNT; ++n) {
            g_abShowCurve[n] = true;
            g_nLinkGroup[n] = n < 4 ? 0 : n;
        }
        g_nCurOutput = 0;
        host.resize(1300, 700);
        page.Create(&host);
        host.show();
        for (int k = 0; k < 1000 && !(host.windowHandle() && host.windowHandle()->isExposed()); ++k)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        page.AttachData(&data);
        page.OnLanguageChanged();
        page.RefreshPage();
        QCoreApplication::processEvents();
    }
    ~COutputPageBench()
    {
        for (int n = 0; n < OUTPUT_COUNT; ++n) {
            g_abShowCurve[n] = false;
            g_nLinkGroup[n] = n;
        }
    }
    QPoint HandleCentre(int band)
    {
        ParameterSetGuard guard(g_ParameterSetLock);
        const Point c = CenterOf(data.GetOutput(0)->GetBand(band)->GetHandleRect());
        return QPoint(c.x, c.y);
    }

    CKTV_Data data;
    QWidget host;
    COutputDlg page;
};

void BM_OutputPageDrag(benchmark::State& state)
{
    COutputPageBench bench;
    constexpr int kBand = 17;
    CFStatic& graph = bench.page.Graph();
    const QPoint c = bench.HandleCentre(kBand);
    OutputPageMouse(&graph, QEvent::MouseMove, c, Qt::NoButton);
    OutputPageMouse(&graph, QEvent::MouseMove, c, Qt::NoButton);
    OutputPageMouse(&graph, QEvent::MouseButtonPress, c, Qt::LeftButton);
    std::vector<double> steps, cpuSteps;
    long faults = 0;
    int step = 0;
    for (auto _ : state) {
        const QPoint to = c + QPoint(step % 2 ? 6 : 0, step % 2 ? -14 : -30);
        ++step;
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = OutputPageThreadCpuMs();
        const long faultsStart = OutputPageThreadMinorFaults();
        OutputPageMouse(&graph, QEvent::MouseMove, to, Qt::LeftButton);
        SendMessage(&bench.page, WM_GRAPH_CHANGED, kBand, CFStatic::CODE_OUTPUT);
        QCoreApplication::processEvents();
        faults += OutputPageThreadMinorFaults() - faultsStart;
        steps.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        cpuSteps.push_back(OutputPageThreadCpuMs() - cpuStart);
    }
    OutputPageMouse(&graph, QEvent::MouseButtonRelease, c, Qt::NoButton);
    {
        ParameterSetGuard guard(g_ParameterSetLock);
        if (bench.data.GetOutput(3)->GetBand(kBand)->GetGainIndex() !=
            bench.data.GetOutput(0)->GetBand(kBand)->GetGainIndex())
            state.SkipWithError("the linked outputs did not follow the drag");
    }
    const auto percentiles = [&state](std::vector<double>& times, const char* median, const char* p99) {
        if (times.empty())
            return;
        std::sort(times.begin(), times.end());
        state.counters[median] = times[times.size() / 2];
        state.counters[p99] = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    };
    percentiles(steps, "median_ms", "p99_ms");
    percentiles(cpuSteps, "cpu_median_ms", "cpu_p99_ms");
    state.counters["faults_per_step"] = steps.empty() ? 0.0 : double(faults) / double(steps.size());
    // Wall-time median and 99th percentile on this machine before the graph
    // kept the shown curve's stroke and stroked in strips (pinned to one core).
    constexpr double kBeforeMedianMs = 4.38;
    constexpr double kBeforeP99Ms = 7.57;
    state.counters["median_over_goal"] = state.counters["median_ms"] / 4.0;
    state.counters["p99_over_goal"] = state.counters["p99_ms"] / 8.0;
    state.counters["median_over_before"] = state.counters["median_ms"] / kBeforeMedianMs;
    state.counters["p99_over_before"] = state.counters["p99_ms"] / kBeforeP99Ms;
    state.counters["frame_ms"] = 16.7;
    state.SetLabel("goal: median <= 4 ms, p99 <= 8 ms (one frame 16.7 ms)");
}
BENCHMARK(BM_OutputPageDrag)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
