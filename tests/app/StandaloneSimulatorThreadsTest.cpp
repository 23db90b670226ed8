// The first run the README describes: the simulated processor started as a
// program of its own on 127.0.0.1 (a free port, its log in a file), the
// editor on settings of its own whose device address is 127.0.0.1, started
// as a user starts it (its own connect). It connects without a box, shows a
// factory-fresh device, and the master volume, the master mute and the input
// source set from the editor stay set and reach the device.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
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
        m_simulator.setProgram(QStringLiteral(ORVANE_DEVSIM_PATH));
        m_simulator.setArguments({QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--lifetime"),
                                  QStringLiteral("600"), QStringLiteral("--log"), m_logPath, QStringLiteral("--hex")});
        m_simulator.setProcessChannelMode(QProcess::SeparateChannels);
        m_simulator.start();
        ASSERT_TRUE(m_simulator.waitForStarted(30000));
        const QRegularExpression listening(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)"));
        QByteArray out;
        QElapsedTimer waited;
        waited.start();
        while (!listening.match(QString::fromLatin1(out)).hasMatch() && waited.elapsed() < 60000 &&
               m_simulator.state() == QProcess::Running) {
            m_simulator.waitForReadyRead(200);
            out += m_simulator.readAllStandardOutput();
        }
        const QRegularExpressionMatch match = listening.match(QString::fromLatin1(out));
        ASSERT_TRUE(match.hasMatch()) << out.constData();
        g_nDevicePort = match.captured(1).toInt();
        ASSERT_GT(g_nDevicePort, 0);
    }
    void TearDown() override
    {
        if (View() != nullptr)
            View()->DeviceLink().Disconnect();
        EndApp();
        if (m_simulator.state() != QProcess::NotRunning) {
            m_simulator.terminate();
            if (!m_simulator.waitForFinished(30000)) {
                m_simulator.kill();
                m_simulator.waitForFinished(30000);
            }
        }
        if (m_savedConfigHome.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_savedConfigHome);
        AppStartTest::TearDown();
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
    QProcess m_simulator;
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
