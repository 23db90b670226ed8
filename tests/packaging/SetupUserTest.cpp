// The set-up's choice of user (scripts/desktop-user.sh): the editor runs as
// the user who started the set-up, as the user who called sudo when run
// through sudo, and gets that user's environment, not root's.
#include <unistd.h>

#include "tests/packaging/PackagingFixture.h"

namespace {

// Sources the helper and runs `command` in bash with the extra variables.
ToolRun RunHelper(const QString& command, const QStringList& environment = {})
{
    return RunTool(QStringLiteral("bash"),
                   {QStringLiteral("-c"), QStringLiteral("source '" ORVANE_SOURCE_DIR "/scripts/desktop-user.sh' && ") + command},
                   environment);
}

TEST(SetupUserTest, TheEditorRunsAsTheInvokingUserOrTheOneWhoCalledSudo)
{
    // root (0) and nobody (65534) are on every Debian system.
    struct Case {
        const char* uid;
        const char* sudoUser;  // nullptr: not set
        const char* user;      // nullptr: refused
    };
    const Case cases[] = {
        {"0", nullptr, "root"},          // root logged in as root
        {"0", "nobody", "nobody"},       // sudo from a user
        {"0", "root", "root"},           // sudo from root
        {"0", "", "root"},               // an empty SUDO_USER is none
        {"65534", nullptr, "nobody"},    // a normal user
        {"65534", "root", "nobody"},     // sudo -u nobody: the user it became
        {"0", "orvane-no-such-user", nullptr},
    };
    for (const Case& c : cases) {
        QStringList env;
        QString command = QStringLiteral("desktop_user %1").arg(QLatin1String(c.uid));
        if (c.sudoUser != nullptr)
            env << QStringLiteral("SUDO_USER=") + QLatin1String(c.sudoUser);
        else
            command = QStringLiteral("unset SUDO_USER; ") + command;
        const ToolRun run = RunHelper(command, env);
        ASSERT_TRUE(run.finished);
        const std::string label = std::string(c.uid) + " " + (c.sudoUser ? c.sudoUser : "(unset)");
        if (c.user == nullptr) {
            EXPECT_NE(run.exitCode, 0) << label;
            EXPECT_TRUE(run.err.contains(QLatin1String("orvane-no-such-user"))) << label;
        } else {
            EXPECT_EQ(run.exitCode, 0) << label << run.err.toStdString();
            EXPECT_EQ(run.out.trimmed(), QLatin1String(c.user)) << label;
        }
    }
}

TEST(SetupUserTest, TheUsersEnvironmentIsTheirsWithTheCallersDisplayAndLanguage)
{
    const ToolRun run = RunHelper(QStringLiteral("desktop_user_env nobody"),
                                  {QStringLiteral("DISPLAY=:7"), QStringLiteral("LANG=zh_CN.UTF-8"),
                                   QStringLiteral("XDG_CONFIG_HOME=/root/.config"), QStringLiteral("HOME=/root"),
                                   QStringLiteral("ORVANE_SECRET=1")});
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const char* line : {"HOME=/nonexistent", "USER=nobody", "LOGNAME=nobody", "DISPLAY=:7", "LANG=zh_CN.UTF-8"})
        EXPECT_TRUE(lines.contains(QLatin1String(line))) << line << "\n" << run.out.toStdString();
    // Nothing else of the caller's: the user's settings are the user's.
    for (const QString& line : lines) {
        EXPECT_FALSE(line.startsWith(QLatin1String("XDG_CONFIG_HOME="))) << line.toStdString();
        EXPECT_FALSE(line.startsWith(QLatin1String("ORVANE_SECRET="))) << line.toStdString();
    }
}

TEST(SetupUserTest, RootRunsTheCommandAsTheUserWithTheUsersEnvironment)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root runs a command as another user";
    const QString show = QStringLiteral("sh -c 'id -un; echo $HOME; echo ${XDG_CONFIG_HOME-none} ${ORVANE_SECRET-none}'");
    const QStringList env{QStringLiteral("XDG_CONFIG_HOME=/root/.config"), QStringLiteral("ORVANE_SECRET=1")};
    const ToolRun other = RunHelper(QStringLiteral("run_as_desktop_user nobody ") + show, env);
    ASSERT_TRUE(other.finished);
    EXPECT_EQ(other.exitCode, 0) << other.err.toStdString();
    EXPECT_EQ(other.out, QStringLiteral("nobody\n/nonexistent\nnone none\n"));
    // For the invoking user it is run as it is.
    const ToolRun self = RunHelper(QStringLiteral("run_as_desktop_user root ") + show, env);
    ASSERT_TRUE(self.finished);
    EXPECT_EQ(self.exitCode, 0) << self.err.toStdString();
    EXPECT_TRUE(self.out.startsWith(QLatin1String("root\n"))) << self.out.toStdString();
    EXPECT_TRUE(self.out.endsWith(QLatin1String("/root/.config 1\n"))) << self.out.toStdString();
}

}  // namespace
