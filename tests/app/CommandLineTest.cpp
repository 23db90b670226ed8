// The editor's own options: which argument asks for what, and the texts.
#include <gtest/gtest.h>

#include "ProgramInfo.h"
#include "app/CommandLine.h"
#include "model/SharedTexts.h"

namespace {

// Each case pairs an argument list with the action Parse must answer; a failure prints the
// arguments joined by spaces.
TEST(CommandLineTest, OnlyHelpAndVersionAreAnsweredTheFirstOfThemWins)
{
    using Action = CCommandLine::Action;
    struct Case {
        QStringList arguments;
        Action action;
    };
    // The mixed cases show that the first of --help, -h and --version wins. The last four show
    // that only the exact, case-sensitive word counts.
    const Case cases[] = {
        {{}, Action::Run},
        {{QStringLiteral("room.kvas")}, Action::Run},
        // The registration switches are the start-up's.
        {{QStringLiteral("/RegServer")}, Action::Run},
        {{QStringLiteral("--help")}, Action::PrintHelp},
        {{QStringLiteral("-h")}, Action::PrintHelp},
        {{QStringLiteral("--version")}, Action::PrintVersion},
        {{QStringLiteral("room.kvas"), QStringLiteral("--version")}, Action::PrintVersion},
        {{QStringLiteral("--version"), QStringLiteral("--help")}, Action::PrintVersion},
        {{QStringLiteral("-h"), QStringLiteral("--version")}, Action::PrintHelp},
        // Only the whole word.
        {{QStringLiteral("--helpme")}, Action::Run},
        {{QStringLiteral("-help")}, Action::Run},
        {{QStringLiteral("--Version")}, Action::Run},
        {{QStringLiteral("-v")}, Action::Run},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CCommandLine::Parse(c.arguments), c.action) << c.arguments.join(QLatin1Char(' ')).toStdString();
}

TEST(CommandLineTest, TheVersionIsTheOneTheAboutBoxShows)
{
    // The version text is the program name and version on one line, then the English
    // software-version string, each ending in a line feed.
    EXPECT_EQ(CCommandLine::Version(QStringLiteral("orvane-editor")),
              QStringLiteral("orvane-editor " ORVANE_VERSION "\n") + g_strSoftVersionEn + QLatin1Char('\n'));
    // Both language strings must end with the same build version, so the about box and --version
    // agree.
    EXPECT_TRUE(g_strSoftVersionEn.endsWith(QStringLiteral("SRVA-BV" ORVANE_VERSION)));
    EXPECT_TRUE(g_strSoftVersionCn.endsWith(QStringLiteral("SRVA-BV" ORVANE_VERSION)));
    const QString usage = CCommandLine::Usage(QStringLiteral("orvane-editor"));
    EXPECT_TRUE(usage.startsWith(QLatin1String("Usage: orvane-editor [OPTION] [FILE]\n")));
    // The usage must mention both options, the registration switch and the settings file name.
    for (const char* option : {"--help", "--version", "/RegServer", "Orvane7734.ini"})
        EXPECT_TRUE(usage.contains(QLatin1String(option))) << option;
}

}  // namespace
