// orvane-editor: the editor and remote control of the Orvane 7734.
#include <cstdio>

#include <QApplication>
#include <QFileInfo>

#include "app/BrelinApp.h"
#include "app/CommandLine.h"
#include "platform/gui/DialogUnits.h"
#include "platform/gui/SystemMessageBox.h"
#include "res/Resources.h"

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
    if (!g_theApp.InitInstance(QCoreApplication::arguments()))
        return g_theApp.ExitInstance(0);
    const int loopResult = QApplication::exec();
    return g_theApp.ExitInstance(loopResult);
}
