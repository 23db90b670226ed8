/*
 * Decides from the arguments whether to print help, print the version or run, and builds both
 * texts with the program name put in for %1.
 */
#include "app/CommandLine.h"

#include "ProgramInfo.h"
#include "model/SharedTexts.h"

CCommandLine::Action CCommandLine::Parse(const QStringList& arguments)
{
    // Scans in order and returns on the first match, so "x --version --help" gives PrintVersion.
    // Unknown arguments are skipped, and an empty list gives Run.
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            return Action::PrintHelp;
        if (argument == QLatin1String("--version"))
            return Action::PrintVersion;
    }
    return Action::Run;
}

QString CCommandLine::Usage(const QString& program)
{
    return QStringLiteral(
               "Usage: %1 [OPTION] [FILE]\n"
               "The editor and remote control of the Orvane 7734 audio signal processor.\n"
               "\n"
               "  -h, --help     print this help and exit\n"
               "      --version  print the version and exit\n"
               "\n"
               "The editor always starts with a new, empty document: a FILE given here is not\n"
               "opened (open preset files from the editor's menus). A last argument\n"
               "/RegServer or /UnregServer (or -RegServer, -UnregServer, in any letter case)\n"
               "ends the program at once without a window.\n"
               "\n"
               "Settings: $XDG_CONFIG_HOME/Orvane/Orvane7734.ini (~/.config when unset).\n")
        .arg(program);
}

QString CCommandLine::Version(const QString& program)
{
    // Three substitutions: the program name, the compiled version macro, then the software version
    // text. The result ends in a newline.
    return QStringLiteral("%1 %2\n%3\n").arg(program, QStringLiteral(ORVANE_VERSION), g_strSoftVersionEn);
}
