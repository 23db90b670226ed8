// The program against a simulated device on 127.0.0.1 as a first run meets
// it: a box held open after the read-back never silences the link, a refresh
// that meets values beyond their fields' ranges says so once, and after a
// read-back every control shows what the device holds and the program's
// image is the device's, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>

#include <QElapsedTimer>
#include <QTest>

#include "globals/MessageBox.h"
#include "globals/PopupMenus.h"
#include "app/UnEncryption.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/ParameterSetLock.h"
#include "pages/input/GainDlg.h"
#include "pages/output/OutRoute_Dlg.h"
#include "pages/output/OutputDlg.h"
#include "platform/core/MessageBoxHook.h"
#include "platform/gui/ModalDialog.h"
#include "tests/app/TransferViewFixture.h"

namespace {

// The only box text that Notices counts.
const QString kFirstRunSetPosError = QStringLiteral("Set Pos Error!");
// Status bytes and system bytes the view reads them into.
constexpr int kFirstRunMasterOn = 14;
// The first of OUTPUT_COUNT system bytes holding the outputs' speaker types, one per output.
constexpr int kFirstRunMapFirst = 16;
// Together with the class byte the log sink checks, this type and item mark a logged frame as a
// status poll.
constexpr int kFirstRunSystemItem = 9;
constexpr int kFirstRunStatusItem = 3;
// How many characters of each machine preset's name the read-back test compares.
constexpr int kFirstRunNameCharacters = 13;

// The fixture starts the application against the simulator itself, with the device already set up
// before the program starts, and keeps a count of the status polls the device receives.
class FirstRunSimThreadsTest : public TransferViewTest {
protected:
    void SetUp() override
    {
        AppStartTest::SetUp();
        ASSERT_TRUE(m_files.isValid());
        m_net.SetLoopbackAdapter();
        // Both device states are made before the program starts, since the
        // model makes them with its own globals.
        InitDefaultDeviceData();
        // m_raw copies the model's defaults made just above, and m_fresh is the factory state. The
        // device starts fresh; tests that want raw values set m_raw before they connect.
        m_raw = CSimState::FromModelGlobals();
        m_fresh = CSimState::FactoryFresh();
        StartSimulator();
        m_device.SetState(m_fresh);
        // Counts each status poll the device logs. The counter is atomic because the tests read it
        // while the simulator keeps logging.
        m_device.SetLogSink([this](const CSimLogEntry& e) {
            if (e.frame.cls == 0xA2 && e.frame.type == kFirstRunSystemItem && e.frame.item == kFirstRunStatusItem)
                ++m_nStatusPolls;
        });
        ASSERT_TRUE(StartApp());
        // The queued auto-connect is dropped, so a link comes up only when a test calls Connect.
        DropPostedMessages(View(), WM_AUTO_CONNECT);
    }
    void TearDown() override
    {
        // The sink is removed first, so no logged frame calls back into a fixture that is being
        // torn down.
        m_device.SetLogSink(nullptr);
        SetModalDialogHook(nullptr);
        if (m_bOwnBoxHandler)
            SetMessageBoxHandler(m_previousBoxHandler);
        if (View() != nullptr)
            View()->DeviceLink().Disconnect();
        // The lock globals outlive the test, so they are reset here for the next one.
        g_bDataLocked = false;
        g_bClearLockMarker = false;
        g_strLockPassword.Clear();
        TransferViewTest::TearDown();
    }

    // Calls the window procedure directly, so the command has been handled by the time this
    // returns.
    void Command(int id) { View()->WindowProc(WM_COMMAND, WPARAM(id), 0); }
    bool Connect()
    {
        View()->NetLink().SetReachable(true);
        // Three waits in order, up to 60 s each: the network connect, the device sync, then the
        // end of the read-back. It returns false at the first one that fails.
        return View()->DeviceLink().ConnectNetwork() && WaitFor([] { return g_bDeviceSynced.load(); }, 60000) &&
               WaitFor([&] { return ReadBackEnded(); }, 60000);
    }
    bool Reconnect()
    {
        View()->DeviceLink().Disconnect();
        if (!WaitFor([&] { return !View()->IsConnected(); }, 30000))
            return false;
        // The sync flag is global and stays set from the last link, so it is cleared before
        // Connect waits for a fresh sync.
        g_bDeviceSynced = false;
        return Connect();
    }
    // The transfer counts as ended only once the read-back is over and the command queue is empty.
    bool TransferEnds() { return WaitFor([&] { return ReadBackEnded() && View()->Command().GetCount() == 0; }, 60000); }
    int Notices() const
    {
        int n = 0;
        for (const CMessageBoxSpy::Shown& box : m_boxes.shown)
            n += box.text == kFirstRunSetPosError ? 1 : 0;
        return n;
    }
    // Boxes from here on go to handler instead of the spy.
    void UseBoxHandler(MessageBoxHandler handler)
    {
        m_previousBoxHandler = SetMessageBoxHandler(std::move(handler));
        m_bOwnBoxHandler = true;
    }
    // The unlock dialog answers with password.
    void AnswerUnlock(const QString& password)
    {
        // Only the unlock dialog is answered; any other modal dialog is rejected. The password is
        // typed in and OnOK runs as the OK button would, and its result becomes the exec result.
        SetModalDialogHook([password](QDialog& dialog) {
            auto* unlock = qobject_cast<CUnEncryption*>(&dialog);
            if (unlock == nullptr)
                return int(QDialog::Rejected);
            unlock->m_editPassword->setText(password);
            unlock->OnOK();
            return unlock->result();
        });
    }
    // "effect+98" for image byte 130: the block a byte lies in and its place there.
    static std::string ImagePlace(int at)
    {
        struct Block {
            const char* name;
            int offset;
            int size;
            int count;
        };
        const Block blocks[] = {{"name", PRESET_NAME_OFFSET, EFFECT_OFFSET, 1},
                                {"effect", EFFECT_OFFSET, EFFECT_SIZE, 1},
                                {"mic", MIC_OFFSET, MIC_BLOCK_SIZE, 1},
                                {"music", MUSIC_OFFSET, MUSIC_BLOCK_SIZE, MUSIC_COUNT},
                                {"output", OUTPUT_OFFSET, OUTPUT_BLOCK_SIZE, OUTPUT_COUNT}};
        // The first block whose range holds at wins. For a block with count over 1, channel = (at
        // - offset) / size. For example, at = MUSIC_OFFSET + MUSIC_BLOCK_SIZE + 5 gives "music
        // 2+5". A byte in no block gives "?".
        for (const Block& b : blocks) {
            if (at >= b.offset && at < b.offset + b.size * b.count) {
                const int channel = (at - b.offset) / b.size;
                std::string place = b.name;
                if (b.count > 1)
                    place += " " + std::to_string(channel + 1);
                return place + "+" + std::to_string(at - b.offset - channel * b.size);
            }
        }
        return "?";
    }
    // One line per byte where editor and device differ, after what.
    static std::string Differences(const char* what, const BYTE* editor, const BYTE* device, int size,
                                   const std::function<std::string(int)>& place)
    {
        // An empty result means both sides are equal. Comparing against "" prints every differing
        // byte in one failure.
        std::string lines;
        for (int k = 0; k < size; ++k) {
            if (editor[k] != device[k])
                lines += std::string(what) + " " + place(k) + ": editor " + std::to_string(editor[k]) + ", device "
                         + std::to_string(device[k]) + "\n";
        }
        return lines;
    }
    static const BYTE* OutputBlock(const DeviceImage& image, int i) { return image.bytes + OutputBlockOffset(i); }
    static BYTE* OutputRecord(DeviceImage& image, int i, int record)
    {
        // Records are RECORD_SIZE apart within an output's block; the tests use records 0 to
        // OUTPUT_PEQ_BANDS - 1 as the band records.
        return image.bytes + OutputBlockOffset(i) + RECORD_SIZE * record;
    }

    CSimState m_raw;
    CSimState m_fresh;
    std::atomic<int> m_nStatusPolls{0};
    MessageBoxHandler m_previousBoxHandler;
    bool m_bOwnBoxHandler = false;
};

}  // namespace

TEST_F(FirstRunSimThreadsTest, ABoxHeldOpenAfterTheReadBackLeavesTheLinkTalking)
{
    // Raw values lie beyond their fields' ranges, so the connect raises a box during the transfer
    // and the handler below runs.
    m_device.SetState(m_raw);
    int boxes = 0;
    int pollsWhileOpen = 0;
    bool editArrived = false;
    UseBoxHandler([&](const QString&, unsigned, int) {
        // Only the first box is held open; later ones are answered at once.
        if (++boxes > 1)
            return int(IDOK);
        // An edit made as the box comes up (the master volume; the window
        // under the transfer popup takes no clicks), then the box stays open
        // for three seconds, and longer until the link showed it kept
        // talking (a loaded machine is slow, never silent).
        const int byte = CBrelinView::MasterVolumeByte(g_byInputMode);
        EXPECT_GE(byte, 0);
        // Picks 31 when the panel shows 30 and 30 otherwise, so the edit always changes the
        // device's byte.
        const int volume = View()->m_masterPanel.GetVolume() == 30 ? 31 : 30;
        View()->m_masterPanel.SetVolume(volume);
        View()->OnMasterVolumeChanged();
        const int pollsBefore = m_nStatusPolls;
        // The byte >= 0 check keeps a negative index away from the system array when the
        // expectation above has already failed.
        const auto arrived = [&] { return byte >= 0 && m_device.State().system[byte] == volume; };
        QElapsedTimer open;
        open.start();
        // Events are processed in 20 ms slices for at least 3 s, until five polls and the edit
        // have both arrived, with 60 s as the outer bound.
        while ((open.elapsed() < 3000 || m_nStatusPolls - pollsBefore < 5 || !arrived()) && open.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        pollsWhileOpen = m_nStatusPolls - pollsBefore;
        editArrived = arrived();
        return int(IDOK);
    });
    ASSERT_TRUE(Connect());
    ASSERT_EQ(boxes, 1);
    EXPECT_GE(pollsWhileOpen, 5);
    EXPECT_TRUE(editArrived);
    // Still talking after the box.
    const int after = m_nStatusPolls;
    // The polls go on after the box has closed.
    EXPECT_TRUE(WaitFor([&] { return m_nStatusPolls - after >= 5; }, 60000));
}

TEST_F(FirstRunSimThreadsTest, EveryRefreshTellsOfValuesBeyondTheirRangesOnce)
{
    m_device.SetState(m_raw);
    ASSERT_TRUE(Connect());
    // The raw state makes the connect raise the range notice exactly once.
    EXPECT_EQ(Notices(), 1) << "connect";
    // Each field shows its clamped value, the model keeps its own.
    COutputDlg* page = View()->OutputPage();
    int band = -1;
    int frequency = 0;
    {
        // The model is read under the parameter lock; the loop takes the first band whose
        // frequency is below 20.
        ParameterSetGuard guard(g_ParameterSetLock);
        CKTV_OutData* output = View()->AttachDataSet()->GetOutput(g_nCurOutput);
        for (int b = 0; b < OUTPUT_PEQ_BANDS && band < 0; ++b) {
            if (output->GetBand(b)->GetFrequency() < 20) {
                band = b;
                frequency = output->GetBand(b)->GetFrequency();
            }
        }
    }
    ASSERT_GE(band, 0);
    int min = 0, max = 0;
    page->m_spinBandFreq[band].GetRange32(min, max);
    // The model keeps the raw frequency below the spin's minimum, while the edit shows the minimum
    // itself.
    EXPECT_LT(frequency, min);
    EXPECT_EQ(page->m_editBandFreq[band].GetValue(), min);

    // Each action below must add exactly one range notice.
    const auto once = [&](const char* what, const std::function<void()>& act) {
        const int before = Notices();
        act();
        EXPECT_EQ(Notices() - before, 1) << what;
    };
    once("output switch", [&] { View()->OnStripSelect(5); });
    once("reconnect", [&] { ASSERT_TRUE(Reconnect()); });
    once("machine-preset load", [&] {
        View()->RecallPreset(3, 0);
        ASSERT_TRUE(TransferEnds());
    });
    const QString preset = FilePath(QStringLiteral("raw.kvas"));
    ASSERT_EQ(g_theApp.GetDocument()->SaveFile(PresetFileKind::Preset, preset), 1);
    once("preset-file load", [&] {
        AnswerFileDialog(preset);
        Command(ID_LOAD_PRESET_FILE);
        ASSERT_TRUE(TransferEnds());
    });
    const QString all = FilePath(QStringLiteral("raw.kvaa"));
    ASSERT_EQ(g_theApp.GetDocument()->SaveFile(PresetFileKind::AllPresets, all), 1);
    once("Load All Presets", [&] {
        AnswerFileDialog(all);
        Command(ID_LOAD_ALL_PRESETS);
        ASSERT_TRUE(TransferEnds());
    });
    once("unlock", [&] {
        // The data is locked under a known password, and the hook answers the unlock dialog with
        // that password, so ToggleDataLock unlocks and refreshes.
        g_strLockPassword.SetText(QStringLiteral("135790"));
        g_bDataLocked = true;
        View()->ShowLockState(true);
        AnswerUnlock(QStringLiteral("135790"));
        View()->ToggleDataLock(false);
        EXPECT_FALSE(g_bDataLocked);
    });
    // Apart from the counted notices, no other box may have appeared.
    for (const CMessageBoxSpy::Shown& box : m_boxes.shown)
        EXPECT_EQ(box.text, kFirstRunSetPosError);
}

TEST_F(FirstRunSimThreadsTest, AfterTheReadBackTheEditorHoldsEveryByteOfAFreshDevice)
{
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(TransferEnds());
    // What the read-back set off has gone out: the worker's scan finds
    // nothing more and only polls.
    const int polls = m_nStatusPolls;
    // After the transfer, at least three more polls with an empty queue mean that nothing the
    // read-back queued is still waiting to go out.
    ASSERT_TRUE(WaitFor([&] { return m_nStatusPolls - polls >= 3 && View()->Command().GetCount() == 0; }, 60000));

    DeviceImage live;
    BYTE system[CSimState::kSystemItemBytes];
    BYTE modeGains[MODE_GAINS_SIZE];
    BYTE names[MACHINE_PRESET_COUNT][PRESET_NAME_SIZE];
    {
        // All the program's globals are copied under the lock, so the comparison uses one
        // consistent snapshot.
        ParameterSetGuard guard(g_ParameterSetLock);
        live = g_CurrentImage;
        std::memcpy(system, g_SystemBytes, sizeof system);
        std::memcpy(modeGains, g_ModeGains, sizeof modeGains);
        for (int k = 0; k < MACHINE_PRESET_COUNT; ++k)
            std::memcpy(names[k], g_MachinePresets[k].bytes + PRESET_NAME_OFFSET, PRESET_NAME_SIZE);
    }
    const CSimState device = m_device.State();
    const auto index = [](int k) { return std::to_string(k); };
    EXPECT_EQ(Differences("image", live.bytes, device.live.bytes, IMAGE_SIZE, ImagePlace), "");
    EXPECT_EQ(Differences("system byte", system, device.system, CSimState::kSystemItemBytes, index), "");
    EXPECT_EQ(Differences("mode gain byte", modeGains, device.modeGains, MODE_GAINS_SIZE, index), "");
    // Of a machine preset's name the program keeps the 13 characters the
    // name reply carries (it zeroes the two after them).
    for (int k = 0; k < MACHINE_PRESET_COUNT; ++k) {
        SCOPED_TRACE(k + 1);
        EXPECT_EQ(Differences("preset name byte", names[k], device.presets[k].bytes + PRESET_NAME_OFFSET,
                              kFirstRunNameCharacters, index),
                  "");
    }
    // A fresh device has nothing out of range, so any box here fails the test.
    for (const CMessageBoxSpy::Shown& box : m_boxes.shown)
        ADD_FAILURE() << box.text.toStdString();
}

TEST_F(FirstRunSimThreadsTest, ABoxRaisedUnderTheTransferPopupStandsAboveIt)
{
    ASSERT_NE(g_pDisplayDlg, nullptr);
    std::vector<bool> onTop;
    SetModalDialogHook([&](QDialog& dialog) {
        onTop.push_back(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        return int(QDialog::Accepted);
    });
    // Without the transfer popup the box comes up without the stay-on-top flag.
    CMessageBox::RunForCall(kFirstRunSetPosError, MB_OK, -3);
    g_pDisplayDlg->ShowPopup(false);
    // With the popup shown, the same box carries the flag, so it stands above the popup.
    CMessageBox::RunForCall(kFirstRunSetPosError, MB_OK, -3);
    g_pDisplayDlg->HidePopup();
    EXPECT_EQ(onTop, (std::vector<bool>{false, true}));
}

TEST_F(FirstRunSimThreadsTest, AReconnectShowsWhatTheDeviceHoldsOnEveryControl)
{
    ASSERT_TRUE(Connect());
    // Output 3's 180-degree button lit, as the device holds it.
    QTest::mouseClick(&View()->m_strips[2].m_btnPolarity, Qt::LeftButton);
    ASSERT_EQ(View()->m_strips[2].m_nPolarity, 1);
    ASSERT_TRUE(WaitFor(
        [&] {
            CSimState s = m_device.State();
            return OutputRecord(s.live, 2, OUTPUT_BASIC_RECORD)[1] == 1;
        },
        60000));
    View()->DeviceLink().Disconnect();
    ASSERT_TRUE(WaitFor([&] { return !View()->IsConnected(); }, 30000));

    // The device changes while the program is away.
    CSimState s = m_device.State();
    for (int i = 0; i < OUTPUT_COUNT; ++i) {
        BYTE* basic = OutputRecord(s.live, i, OUTPUT_BASIC_RECORD);
        // Per output: off when i % 3 == 0; polarity i % 2, except 0 for output 3; level 150 + 37 *
        // i. The delay is stored doubled: for i = 1 the device holds 182 and the strip must show
        // 91.
        basic[0] = BYTE(i % 3 != 0);                   // on
        basic[1] = BYTE(i == 2 ? 0 : i % 2);           // polarity
        PutWord(basic + 2, 150 + 37 * i);              // level
        PutWord(basic + 4, 2 * (30 + 61 * i));         // delay
        BYTE* low = OutputRecord(s.live, i, OUTPUT_MIX_LOW_RECORD);
        BYTE* high = OutputRecord(s.live, i, OUTPUT_MIX_HIGH_RECORD);
        for (int k = 0; k < RECORD_SIZE; ++k) {
            low[k] = BYTE((i + k) % 3 == 0 ? 0 : 20 + k);
            high[k] = BYTE((i + k) % 4 == 0 ? 0 : 50 + k);
        }
    }
    // The page's output: its bands and crossovers.
    for (int b = 0; b < OUTPUT_PEQ_BANDS; ++b) {
        BYTE* band = OutputRecord(s.live, 0, b);
        // Band b gets frequency 40 + 300 * b, a gain code GAIN_CODE_OFFSET + 100 + 5 * b shown as
        // 100 + 5 * b, and Q 3 + b % 20. Its last two bytes are kept.
        WriteBandRecord(band, 40 + 300 * b, GAIN_CODE_OFFSET + 100 + 5 * b, 3 + b % 20, band[6], band[7]);
    }
    BYTE* crossover = OutputRecord(s.live, 0, OUTPUT_CROSSOVER_RECORD);
    // High-pass at 63 with family 1 and slope 2, low-pass at 12000 with family 2 and slope 3, as
    // the combo-box checks below expect.
    PutWord(crossover, 63);
    crossover[2] = 1;
    crossover[3] = 2;
    PutWord(crossover + 4, 12000);
    crossover[6] = 2;
    crossover[7] = 3;
    // The speaker types the other way round; the master louder and muted;
    // the input on AUX.
    std::reverse(s.system + kFirstRunMapFirst, s.system + kFirstRunMapFirst + OUTPUT_COUNT);
    // Per the comment above: input on AUX, master volume 41, and the master-on byte cleared, which
    // the mute button must show as checked.
    s.system[0] = 1;
    s.system[3] = 41;
    s.system[kFirstRunMasterOn] = 0;
    m_device.SetState(s);

    ASSERT_TRUE(Connect());
    const CSimState device = m_device.State();
    for (int i = 0; i < OUTPUT_COUNT; ++i) {
        SCOPED_TRACE(i + 1);
        COutRouteDlg& strip = View()->m_strips[i];
        const BYTE* basic = OutputBlock(device.live, i) + RECORD_SIZE * OUTPUT_BASIC_RECORD;
        EXPECT_EQ(strip.m_bOn, basic[0]);
        EXPECT_EQ(strip.m_nPolarity, basic[1]);
        EXPECT_EQ(strip.m_editLevel.GetValue(), GetShort(basic + 2));
        EXPECT_EQ(strip.m_sliderLevel.GetValue(), GetShort(basic + 2));
        // The strip shows half the stored delay.
        EXPECT_EQ(strip.m_editDelay.GetValue(), GetShort(basic + 4) / 2);
        EXPECT_EQ(strip.m_btnSpeakerType.text(),
                  COutRouteDlg::SpeakerTypeText(device.system[kFirstRunMapFirst + i], g_bChinese));
        const BYTE* low = OutputBlock(device.live, i) + RECORD_SIZE * OUTPUT_MIX_LOW_RECORD;
        for (int source = 1; source <= COutRouteDlg::SOURCE_COUNT; ++source)
            EXPECT_EQ(strip.m_abSource[source - 1], low[source - 1]) << "source " << source;
    }
    COutputDlg* page = View()->OutputPage();
    ASSERT_EQ(g_nCurOutput, 0);
    for (int b = 0; b < OUTPUT_PEQ_BANDS; ++b) {
        SCOPED_TRACE(b);
        const BYTE* band = OutputBlock(device.live, 0) + RECORD_SIZE * b;
        EXPECT_EQ(page->m_editBandFreq[b].GetValue(), GetWord(band));
        // The gain edit and slider show the code minus GAIN_CODE_OFFSET.
        EXPECT_EQ(page->m_editBandGain[b].GetValue(), GetWord(band + 2) - GAIN_CODE_OFFSET);
        EXPECT_EQ(page->m_editBandQ[b].GetValue(), GetWord(band + 4));
        EXPECT_EQ(page->m_sldBandGain[b].GetValue(), GetWord(band + 2) - GAIN_CODE_OFFSET);
    }
    EXPECT_EQ(page->m_editHpfFreq.GetValue(), 63);
    EXPECT_EQ(page->m_cbHpfFamily.GetCurSel(), 1);
    EXPECT_EQ(page->m_cbHpfSlope.GetCurSel(), 2);
    EXPECT_EQ(page->m_editLpfFreq.GetValue(), 12000);
    EXPECT_EQ(page->m_cbLpfFamily.GetCurSel(), 2);
    EXPECT_EQ(page->m_cbLpfSlope.GetCurSel(), 3);
    EXPECT_FALSE(page->m_btnPolarity.GetCheck());
    {
        // The curve is drawn from the output the page shows.
        ParameterSetGuard guard(g_ParameterSetLock);
        const CKTV_OutData* output = View()->AttachDataSet()->GetOutput(0);
        for (int b = 0; b < OUTPUT_PEQ_BANDS; ++b)
            EXPECT_EQ(output->GetBand(b)->GetFrequency(), 40 + 300 * b);
    }
    EXPECT_EQ(View()->m_masterPanel.GetVolume(), 41);
    EXPECT_TRUE(View()->m_masterPanel.m_btnMute.GetCheck());
    EXPECT_EQ(View()->m_btnInputSource.GetCurSel(), CBrelinView::InputSourceItem(1));

    // The 180-degree button of output 3 now sends at the first click.
    const long long frames = m_device.FrameCount();
    // After the reconnect the button shows the device's 0, so one click must send 1. On failure
    // the count of frames sent since the click is printed.
    QTest::mouseClick(&View()->m_strips[2].m_btnPolarity, Qt::LeftButton);
    EXPECT_TRUE(WaitFor(
        [&] {
            CSimState now = m_device.State();
            return OutputRecord(now.live, 2, OUTPUT_BASIC_RECORD)[1] == 1;
        },
        60000))
        << m_device.FrameCount() - frames;
    for (const CMessageBoxSpy::Shown& box : m_boxes.shown)
        ADD_FAILURE() << box.text.toStdString();
}
