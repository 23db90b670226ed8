// The main of bench_widgets: a QApplication on the offscreen platform with
// the compiled skins and the global drawing objects, then every registered
// benchmark.
#include <benchmark/benchmark.h>

#include <cstring>

#include <QApplication>

#include "globals/GlobalObjects.h"
#include "bench/widgets/StartupBench.h"
#include "platform/gui/DialogUnits.h"
#include "res/Resources.h"

int main(int argc, char** argv)
{
    // A start-up benchmark's fresh process.
    if (argc == 2 && std::strcmp(argv[1], kStartupChildSwitch) == 0)
        return RunStartupChild(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ApplyFixedDpiPolicy();
    QApplication app(argc, argv);
    InitResources();
    CreateGlobalObjects();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ReleaseGlobalObjects();
    return 0;
}
