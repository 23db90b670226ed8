// The first run the README describes: the simulated processor started as a
// program of its own on 127.0.0.1 (a free port, its log in a file), the
// editor on settings of its own whose device address is 127.0.0.1, started
// as a user starts it (its own connect). It connects without a box, shows a
// factory-fresh device, and the master volume, the master mute and the input
// source set from the editor stay set and reach the device.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QRegularExpression>
#include <QTest>

#include "pages/input/GainDlg.h"
#include "pages/output/OutRoute_Dlg.h"
#include "pages/output/OutputDlg.h"
#include "model/KTV_OutData.h"
#include "tests/app/AppStartFixture.h"

namespace {

// Payload bytes of a frame: after the preamble, the start byte, eight header
// bytes and the 16-bit length.
constexpr int kStandalonePayloadAt = 14;
constexpr int kStandaloneMasterOn = 14;
constexpr int kStandaloneMasterGroup = 8;

class StandaloneSimulatorThreadsTest : public AppStartTest {
protected:
    void SetUp() override
    {
        AppStartTest::SetUp();
        ASSERT_TRUE(m_work.isValid());
        m_savedConfigHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_pSettings->path().toLocal8Bit());
        // What the simulator holds when it starts, made before the editor
        // starts (the model builds it with its own globals).
        m_factory = CSimState::FactoryFresh();

        m_logPath = m_work.filePath(QStringLiteral("simulator.log"));
        StartSimulatorProgram();
        if (HasFatalFailure())
            return;
        ASSERT_GT(g_nDevicePort, 0);
    }
    void TearDown() override
    {
        if (View() != nullptr)
            View()->DeviceLink().Disconnect();
        EndApp();
        StopSimulatorProgram();
        if (m_savedConfigHome.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_savedConfigHome);
        AppStartTest::TearDown();
    }

    // orvane-devsim on a free port, its log in m_logPath. Started with a
    // plain fork and exec (a sanitizer follows those), its standard output
    // read until it says where it listens.
    void StartSimulatorProgram()
    {
        const QByteArray program = QByteArrayLiteral(ORVANE_DEVSIM_PATH);
        const QByteArray log = m_logPath.toLocal8Bit();
        const char* const args[] = {program.constData(), "--port", "0",        "--lifetime",
                                    "600",               "--log",  log.constData(), "--hex", nullptr};
        int out[2] = {-1, -1};
        ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
        m_nSimulatorPid = fork();
        ASSERT_GE(m_nSimulatorPid, 0);
        if (m_nSimulatorPid == 0) {
            dup2(out[1], STDOUT_FILENO);
            execv(args[0], const_cast<char* const*>(args));
            _exit(127);
        }
        close(out[1]);
        const QRegularExpression listening(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)"));
        QByteArray text;
        QElapsedTimer waited;
        waited.start();
        while (!listening.match(QString::fromLatin1(text)).hasMatch() && waited.elapsed() < 60000) {
            pollfd p = {out[0], POLLIN, 0};
            if (poll(&p, 1, 200) <= 0)
                continue;
            char chunk[256];
            const ssize_t n = read(out[0], chunk, sizeof chunk);
            if (n <= 0)
                break;
            text.append(chunk, int(n));
        }
        close(out[0]);
        const QRegularExpressionMatch match = listening.match(QString::fromLatin1(text));
        ASSERT_TRUE(match.hasMatch()) << text.constData();
        g_nDevicePort = match.captured(1).toInt();
    }
    void StopSimulatorProgram()
    {
        if (m_nSimulatorPid <= 0)
            return;
        kill(m_nSimulatorPid, SIGTERM);
        int status = 0;
        QElapsedTimer waited;
        waited.start();
        while (waitpid(m_nSimulatorPid, &status, WNOHANG) == 0) {
            if (waited.elapsed() > 30000) {
                kill(m_nSimulatorPid, SIGKILL);
                waitpid(m_nSimulatorPid, &status, 0);
                break;
            }
            QThread::msleep(10);
        }
        m_nSimulatorPid = -1;
    }

    // The payload of the last system write of item in the simulator's log;
    // empty when there is none yet.
    QByteArray LastSystemWrite(int item) const
    {
        QFile file(m_logPath);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QList<QByteArray> lines = file.readAll().split('\n');
        const QByteArray header = QByteArray("A1 slot 0 type 9 item ") + QByteArray::number(item) + " ";
        QByteArray payload;
        for (int k = 0; k + 1 < lines.size(); ++k) {
            if (!lines[k].contains(header))
                continue;
            const QList<QByteArray> hex = lines[k + 1].simplified().split(' ');
            QByteArray bytes;
            for (const QByteArray& b : hex)
                bytes.append(char(b.toInt(nullptr, 16)));
            if (bytes.size() > kStandalonePayloadAt + 2)
                payload = bytes.mid(kStandalonePayloadAt, bytes.size() - kStandalonePayloadAt - 2);
        }
        return payload;
    }

    QTemporaryDir m_work;
    pid_t m_nSimulatorPid = -1;
    QString m_logPath;
    QByteArray m_savedConfigHome;
    CSimState m_factory;
};

}  // namespace

TEST_F(StandaloneSimulatorThreadsTest, TheEditorConnectsShowsAFreshDeviceAndKeepsWhatTheUserSets)
{
    // Started as a user starts it: its own connect reaches the simulator.
    ASSERT_TRUE(StartApp());
    CBrelinView* view = View();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(WaitFor([&] { return view->IsConnected() && g_bDeviceSynced.load(); }, 60000));
    ASSERT_TRUE(WaitFor([&] { return ReadBackEnded(); }, 60000));
    EXPECT_TRUE(m_boxes.shown.empty());
    for (const CMessageBoxSpy::Shown& box : m_boxes.shown)
        ADD_FAILURE() << box.text.toStdString();

    // The first screen is the factory state.
    for (int i = 0; i < OUTPUT_COUNT; ++i) {
        SCOPED_TRACE(i + 1);
        COutRouteDlg& strip = view->m_strips[i];
        const BYTE* basic = m_factory.live.bytes + OutputBlockOffset(i) + RECORD_SIZE * OUTPUT_BASIC_RECORD;
        EXPECT_EQ(strip.m_bOn, basic[0]);
        EXPECT_EQ(strip.m_nPolarity, basic[1]);
        EXPECT_EQ(strip.m_editLevel.GetValue(), GetShort(basic + 2));
        EXPECT_EQ(strip.m_editDelay.GetValue(), GetShort(basic + 4) / 2);
        EXPECT_EQ(strip.m_btnSpeakerType.text(),
                  COutRouteDlg::SpeakerTypeText(m_factory.system[16 + i], g_bChinese));
    }
    COutputDlg* page = view->OutputPage();
    for (int b = 0; b < OUTPUT_PEQ_BANDS; ++b) {
        const BYTE* band = m_factory.live.bytes + OutputBlockOffset(g_nCurOutput) + RECORD_SIZE * b;
        EXPECT_EQ(page->m_editBandFreq[b].GetValue(), GetWord(band)) << b;
    }
    const BYTE* crossover =
        m_factory.live.bytes + OutputBlockOffset(g_nCurOutput) + RECORD_SIZE * OUTPUT_CROSSOVER_RECORD;
    EXPECT_EQ(page->m_editHpfFreq.GetValue(), GetWord(crossover));
    EXPECT_EQ(page->m_editLpfFreq.GetValue(), GetWord(crossover + 4));
    const int factoryByte = CBrelinView::MasterVolumeByte(m_factory.system[0]);
    ASSERT_GE(factoryByte, 0);
    EXPECT_EQ(view->m_masterPanel.GetVolume(), m_factory.system[factoryByte]);
    EXPECT_EQ(view->m_masterPanel.m_btnMute.GetCheck(), m_factory.system[kStandaloneMasterOn] == 0);
    EXPECT_EQ(view->m_btnInputSource.GetCurSel(), CBrelinView::InputSourceItem(m_factory.system[0]));

    // The input source, the master volume and the mute, as a user sets them.
    const int source = m_factory.system[0] == 1 ? 0 : 1;
    view->m_btnInputSource.SetCurSel(CBrelinView::InputSourceItem(source));
    view->OnComboBtnSelChange(CBrelinView::IDC_INPUT_SOURCE);
    const int byte = CBrelinView::MasterVolumeByte(source);
    ASSERT_GE(byte, 0);
    const int volume = view->m_masterPanel.GetVolume() == 37 ? 38 : 37;
    view->m_masterPanel.SetVolume(volume);
    view->OnMasterVolumeChanged();
    ASSERT_FALSE(view->m_masterPanel.m_btnMute.GetCheck());
    QTest::mouseClick(&view->m_masterPanel.m_btnMute, Qt::LeftButton);
    ASSERT_TRUE(view->m_masterPanel.m_btnMute.GetCheck());

    // The frames reach the simulator and its log.
    EXPECT_TRUE(WaitFor(
        [&] {
            const QByteArray input = LastSystemWrite(2);
            const QByteArray master = LastSystemWrite(5);
            return input.size() == 8 && BYTE(input[0]) == source && BYTE(input[byte]) == volume &&
                   master.size() == 8 && BYTE(master[kStandaloneMasterOn - kStandaloneMasterGroup]) == 0;
        },
        60000))
        << LastSystemWrite(2).toHex().constData() << " " << LastSystemWrite(5).toHex().constData();

    // Three seconds of status replies later the screen still shows them.
    QElapsedTimer later;
    later.start();
    while (later.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(view->IsConnected());
    EXPECT_EQ(view->m_btnInputSource.GetCurSel(), CBrelinView::InputSourceItem(source));
    EXPECT_EQ(view->m_masterPanel.GetVolume(), volume);
    EXPECT_TRUE(view->m_masterPanel.m_btnMute.GetCheck());
    EXPECT_EQ(g_byInputMode, source);
    EXPECT_EQ(g_byMasterOn, 0);
    EXPECT_TRUE(m_boxes.shown.empty());
}
