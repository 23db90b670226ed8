// orvane-editor: the editor and remote control of the Orvane 7734.
#include <cstdio>

#include <QApplication>
#include <QFileInfo>

#include "app/BrelinApp.h"
#include "app/CommandLine.h"
#include "platform/core/ExitGuard.h"
#include "platform/gui/DialogUnits.h"
#include "platform/gui/SystemMessageBox.h"
#include "res/Resources.h"

namespace {
// The application's clean-up has stopped every thread: the return from main
// may destroy the static objects.
int EndOrderly(int status)
{
    CExitGuard::Disarm();
    return status;
}
}  // namespace

int main(int argc, char** argv)
{
    // --help and --version answer before anything needs a display.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QString program = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName();
    switch (CCommandLine::Parse(arguments)) {
    case CCommandLine::Action::PrintHelp:
        std::fputs(CCommandLine::Usage(program).toLocal8Bit().constData(), stdout);
        return 0;
    case CCommandLine::Action::PrintVersion:
        std::fputs(CCommandLine::Version(program).toLocal8Bit().constData(), stdout);
        return 0;
    case CCommandLine::Action::Run:
        break;
    }

    ApplyFixedDpiPolicy();
    QApplication app(argc, argv);
    InitResources();
    // The serial port's configuration errors show in the system's own box.
    InstallSystemMessageBoxHandler();
    // Start-up starts the program's threads; an exit() from here on (Qt's,
    // when the display connection breaks, or any thread's) ends the process
    // without destroying what they use.
    CExitGuard::Arm();
    if (!g_theApp.InitInstance(QCoreApplication::arguments()))
        return EndOrderly(g_theApp.ExitInstance(0));
    // Again, ahead of the static objects that start-up made.
    CExitGuard::Arm();
    const int loopResult = QApplication::exec();
    return EndOrderly(g_theApp.ExitInstance(loopResult));
}
