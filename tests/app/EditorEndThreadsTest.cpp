// The editor program as a user runs it, on an X server of the test's own
// (Xvfb on a free display) against orvane-devsim on 127.0.0.1:8899, the
// address the editor connects to: however the process ends while its I/O
// worker reads the device back or polls it, it ends with the status of that
// way and without a sanitizer report or a crash. The X server ending (a
// logout, a lost remote display) makes Qt end the process through exit(1)
// from inside the message loop; SIGTERM and SIGINT close the window.
//
// The simulator and the editor run in a network namespace of their own
// (unshare), whose loopback no other test shares: port 8899 there is theirs,
// and no other test's link finds a device on it.
#include <gtest/gtest.h>

#include <signal.h>

#include <ostream>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

namespace {

constexpr int kDevicePort = 8899;

struct EndCase {
    const char* name;
    // The signal goes to the X server, or to the editor itself.
    bool toXServer;
    int signal;
    // Ended once the first frames reached the device (the read-back under
    // way), or once the status polls run.
    bool whileSyncing;
    int status;
};

void PrintTo(const EndCase& c, std::ostream* out)
{
    *out << c.name;
}

// A child program whose output goes to a file, ended with SIGKILL at the
// end of the test if it still runs.
class CChild {
public:
    ~CChild()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }
    QProcess& Process() { return m_process; }
    const QProcess& Process() const { return m_process; }
    void Signal(int signal) const
    {
        if (m_process.state() != QProcess::NotRunning)
            ::kill(pid_t(m_process.processId()), signal);
    }

private:
    QProcess m_process;
};

void AddSanitizerOption(QProcessEnvironment& env, const char* variable, const char* option)
{
    const QString name = QString::fromLatin1(variable);
    QString options = env.value(name);
    if (!options.isEmpty())
        options += QLatin1Char(':');
    env.insert(name, options + QString::fromLatin1(option));
}

class EditorEndThreadsTest : public ::testing::TestWithParam<EndCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_work.isValid());
        m_simLog = m_work.filePath(QStringLiteral("simulator.log"));
        m_editorErr = m_work.filePath(QStringLiteral("editor.err"));
        m_simOut = m_work.filePath(QStringLiteral("simulator.out"));
        m_simPid = m_work.filePath(QStringLiteral("simulator.pid"));
    }

    // Xvfb on the first free display (it says which on its output), no TCP.
    void StartXServer()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        ASSERT_FALSE(xvfb.isEmpty()) << "Xvfb is missing: scripts/install-deps.sh installs it";
        QProcess& x = m_xServer.Process();
        x.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                       QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                       QStringLiteral("1920x1080x24")});
        ASSERT_TRUE(x.waitForStarted(30000));
        QByteArray number;
        QElapsedTimer waited;
        waited.start();
        while (!number.contains('\n') && waited.elapsed() < 30000) {
            x.waitForReadyRead(200);
            number += x.readAllStandardOutput();
            ASSERT_EQ(x.state(), QProcess::Running) << x.readAllStandardError().constData();
        }
        ASSERT_TRUE(number.contains('\n')) << "Xvfb named no display";
        m_display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    }

    // The simulator on 127.0.0.1:8899, logging every frame, then the editor
    // on settings of its own whose device address is 127.0.0.1, on the
    // test's X server: both in a network namespace of their own. The editor
    // takes the place of the shell that starts them (same process), so the
    // test's signals reach it.
    void StartSimulatorAndEditor()
    {
        const QString config = m_work.filePath(QStringLiteral("config"));
        ASSERT_TRUE(QDir().mkpath(config + QStringLiteral("/Orvane")));
        QFile settings(config + QStringLiteral("/Orvane/Orvane7734.ini"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("[Network]\nDevice_IP=127.0.0.1\n");
        settings.close();
        const QString runtime = m_work.filePath(QStringLiteral("runtime"));
        ASSERT_TRUE(QDir().mkpath(runtime));
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY"})
            env.remove(QLatin1String(name));
        env.insert(QStringLiteral("DISPLAY"), m_display);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        // The sanitizers judge the program, not the system's libraries: the
        // leaks of those are not the program's, and what Qt's threads (its
        // D-Bus connection among them) hand each other passes through Qt's
        // own locks, which ThreadSanitizer cannot see in the uninstrumented
        // library.
        AddSanitizerOption(env, "LSAN_OPTIONS", "suppressions=" ORVANE_EDITOR_LEAK_SUPPRESSIONS);
        AddSanitizerOption(env, "TSAN_OPTIONS", "ignore_noninstrumented_modules=1");

        static const char kStart[] =
            "ip link set lo up || exit 97\n"
            "\"$1\" --port \"$2\" --lifetime 600 --log \"$3\" >\"$4\" 2>&1 &\n"
            "echo $! >\"$5\"\n"
            "n=0\n"
            "until grep -q \"listening on 127.0.0.1:$2\" \"$4\"; do\n"
            "  n=$((n + 1)); [ $n -lt 600 ] || exit 98\n"
            "  sleep 0.1\n"
            "done\n"
            "exec \"$6\"\n";
        QProcess& editor = m_editor.Process();
        editor.setProcessEnvironment(env);
        editor.setWorkingDirectory(m_work.path());
        editor.setStandardOutputFile(m_work.filePath(QStringLiteral("editor.out")));
        editor.setStandardErrorFile(m_editorErr);
        editor.start(m_unshare, {QStringLiteral("-rn"), QStringLiteral("sh"), QStringLiteral("-c"),
                                 QString::fromLatin1(kStart), QStringLiteral("start"),
                                 QStringLiteral(ORVANE_DEVSIM_PATH), QString::number(kDevicePort), m_simLog,
                                 m_simOut, m_simPid, QStringLiteral(ORVANE_EDITOR_PATH)});
        ASSERT_TRUE(editor.waitForStarted(30000));
    }

    // A network namespace can be made here (the kernel lets this user).
    bool CanUnshare()
    {
        m_unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
        if (m_unshare.isEmpty())
            return false;
        QProcess probe;
        probe.start(m_unshare, {QStringLiteral("-rn"), QStringLiteral("true")});
        return probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
    }

    void TearDown() override
    {
        // The simulator ends with its lifetime anyway.
        QFile pid(m_simPid);
        if (pid.open(QIODevice::ReadOnly)) {
            const int simulator = pid.readAll().trimmed().toInt();
            if (simulator > 0)
                ::kill(pid_t(simulator), SIGTERM);
        }
    }

    // Frames the simulator has logged: the status polls, and all.
    int LoggedFrames(bool pollsOnly) const
    {
        QFile log(m_simLog);
        if (!log.open(QIODevice::ReadOnly))
            return 0;
        int count = 0;
        for (const QByteArray& line : log.readAll().split('\n')) {
            // "<number> [net#<connection>] <frame> -> <reply>"
            if (!line.contains(" [net#"))
                continue;
            if (!pollsOnly || line.contains("type 9 item 3 "))
                ++count;
        }
        return count;
    }

    bool WaitForFrames(bool pollsOnly, int count, int ms)
    {
        QElapsedTimer waited;
        waited.start();
        while (LoggedFrames(pollsOnly) < count) {
            if (waited.elapsed() > ms || m_editor.Process().state() != QProcess::Running)
                return false;
            QThread::msleep(20);
        }
        return true;
    }

    QString EditorErrors() const
    {
        QFile err(m_editorErr);
        return err.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(err.readAll()) : QString();
    }

    // What the start said: the shell's status, the simulator's and the
    // editor's output.
    QString Started() const
    {
        QFile simulator(m_simOut);
        QString said = QStringLiteral("start status %1\n").arg(m_editor.Process().exitCode());
        if (simulator.open(QIODevice::ReadOnly))
            said += QString::fromLocal8Bit(simulator.readAll());
        return said + EditorErrors();
    }

    QTemporaryDir m_work;
    QString m_simLog;
    QString m_editorErr;
    QString m_simOut;
    QString m_simPid;
    QString m_display;
    QString m_unshare;
    CChild m_xServer;
    CChild m_editor;
};

TEST_P(EditorEndThreadsTest, EndsWithItsStatusAndNoSanitizerReport)
{
    const EndCase& c = GetParam();
    if (!CanUnshare())
        GTEST_SKIP() << "no network namespace of the test's own can be made here (unshare -rn)";
    StartXServer();
    if (HasFatalFailure())
        return;
    StartSimulatorAndEditor();
    if (HasFatalFailure())
        return;

    // It connects to the simulator by itself; the worker then reads the
    // device back and polls its status.
    if (c.whileSyncing)
        ASSERT_TRUE(WaitForFrames(false, 3, 120000)) << Started().toStdString();
    else
        ASSERT_TRUE(WaitForFrames(true, 20, 120000)) << Started().toStdString();

    (c.toXServer ? m_xServer : m_editor).Signal(c.signal);
    QProcess& editor = m_editor.Process();
    ASSERT_TRUE(editor.waitForFinished(120000)) << "the editor did not end\n" << EditorErrors().toStdString();
    const QString errors = EditorErrors();
    EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit) << errors.toStdString();
    EXPECT_EQ(editor.exitCode(), c.status) << errors.toStdString();
    for (const char* report : {"Sanitizer", "runtime error", "Segmentation", "Aborted"})
        EXPECT_FALSE(errors.contains(QLatin1String(report))) << errors.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Ways, EditorEndThreadsTest,
    ::testing::Values(EndCase{"XServerKilledWhilePolling", true, SIGKILL, false, 1},
                      EndCase{"XServerKilledWhileSyncing", true, SIGKILL, true, 1},
                      EndCase{"XServerEndedWhilePolling", true, SIGTERM, false, 1},
                      EndCase{"TerminatedWhilePolling", false, SIGTERM, false, 0},
                      EndCase{"InterruptedWhileSyncing", false, SIGINT, true, 0}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

}  // namespace
