// Whole firmware updates through the update dialog against the simulated
// device, over the network (127.0.0.1) and over simulated HID devices; the
// failures, Quit and its question, the reconnect poll, and the outcome
// handlers. A 20 ms heartbeat on the UI thread checks that the window never
// freezes meanwhile (a wide bound, not a speed test).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "globals/PopupMenus.h"
#include "link/Net_Socket.h"
#include "model/SharedTexts.h"
#include "model/WindowMessages.h"
#include "platform/core/SystemMessages.h"
#include "platform/gui/ModalDialog.h"
#include "tests/app/UpdateDialogFixture.h"
#include "tools/simulator/SimFault.h"

namespace {

// The success, failure and abort texts are counted separately. kFailed and kAborted differ only in
// the trailing "!", and the tests expect each on its own paths: an unanswered chunk or a network
// poll that gives up ends in kFailed; Quit answered Yes or a USB poll that gives up ends in
// kAborted.
const QString kSucceeded = QStringLiteral("Update successfully");
const QString kFailed = QStringLiteral("The firmware update failed");
const QString kAborted = QStringLiteral("The firmware update failed!");
// This is the only box whose answer the handlers below vary; every other box they see gets IDOK.
const QString kQuitQuestion =
    QStringLiteral("Update is not completed, will be forced to exit the damaged equipment, whether to exit?");

// The order in which the step texts appear on the status line.
const std::vector<QString> kStepTexts = {
    QStringLiteral("Connected NetWork"),
    QStringLiteral("Connected Usb"),
    QStringLiteral("Firmware update begins Do not interrupt"),
    QStringLiteral("Erasing......"),
    QStringLiteral("Programming Do not interrupt"),
    QStringLiteral("Update successfully"),
};

// Adds to UpdateDialogTest the sampling of what the dialog shows, a one-character-per-command
// reading of the device's log, and the checks of a whole successful update.
class FirmwareUpdateSim : public UpdateDialogTest {
protected:
    void SetUp() override
    {
        UpdateDialogTest::SetUp();
        // The combined-file tests compare 5966 logged commands ("S6:" plus 5958 DSP chunks plus
        // "7", three MCU chunks and "9"). Data chunks are never collapsed, so the device's log
        // limit is set well above that count.
        m_device.SetLogLimit(40000);
    }

    // What the dialog shows while the update runs, read on the UI thread.
    struct Watch {
        std::vector<QString> texts;  // each new status text
        std::vector<int> bar;        // each new bar position
    };
    // Sample records only changes, so watch.texts is the run of distinct consecutive non-empty
    // status texts. watch.bar always starts with the first position seen, even 0, and then gains a
    // value only when the position moves.
    void Sample(CUpgradeDlg& dialog, Watch& watch)
    {
        const QString text = dialog.StatusLine()->text();
        if (!text.isEmpty() && (watch.texts.empty() || watch.texts.back() != text))
            watch.texts.push_back(text);
        const int pos = dialog.ProgressBar()->GetPos();
        if (watch.bar.empty() || watch.bar.back() != pos)
            watch.bar.push_back(pos);
    }
    // Runs the UI thread until the success box (or a failure) has come.
    bool RunUpdate(CUpgradeDlg& dialog, Watch& watch, int ms = 180000)
    {
        // Sample runs on every pump, so no visible step is missed. The wait ends at the first
        // outcome box of any kind, so true only means the update ended; whether it succeeded is
        // for the caller to check.
        return PumpUntil(
            [&] {
                Sample(dialog, watch);
                return CountBoxes(kSucceeded) > 0 || CountBoxes(kFailed) > 0 || CountBoxes(kAborted) > 0;
            },
            ms);
    }

    // The device's log as one character a command: 'S' the sync, else the
    // command code; consecutive repeats other than data chunks collapsed.
    std::string UpdateItems() const
    {
        // Traced on a combined update: the sync gives 'S', and a command resent after a retry
        // collapses into one character. Each of the 5958 DSP chunks stays its own character, so
        // the string's length shows how many chunks were sent.
        std::string items;
        for (const CSimLogEntry& entry : m_device.Log()) {
            const char item = entry.sync ? 'S' : char(entry.frame.item);
            // Only the two chunk commands are exempt from collapsing, because consecutive chunks
            // are the normal case and their number is what the tests compare.
            const bool chunk = item == IAP_DSP_DATA || item == HEXData;
            if (!items.empty() && items.back() == item && !chunk)
                continue;
            items += item;
        }
        return items;
    }

    // A whole update ended well: one success box, the link closed, the bar
    // at its top showing "100 %", the texts in their order.
    void ExpectSucceeded(CUpgradeDlg& dialog, const Watch& watch)
    {
        // Exactly one success box and no failure or abort box, so an outcome reported twice, or
        // both ways, fails here.
        EXPECT_EQ(CountBoxes(kSucceeded), 1);
        EXPECT_EQ(CountBoxes(kFailed) + CountBoxes(kAborted), 0);
        EXPECT_FALSE(Link().IsConnected());
        EXPECT_EQ(g_nLinkType, LINK_NONE);
        EXPECT_FALSE(g_bUpdating);
        // The bar's upper bound and its position must both equal the global total, so the range
        // was set from the file and the bar reached the top.
        EXPECT_EQ(dialog.ProgressBar()->GetRangeUpper(), g_nUpdateProgressTotal.load());
        EXPECT_EQ(dialog.ProgressBar()->GetPos(), g_nUpdateProgressTotal.load());
        EXPECT_EQ(dialog.ProgressBar()->PercentText(), QStringLiteral("100 %"));
        // The bar must never go backwards during the update.
        EXPECT_TRUE(std::is_sorted(watch.bar.begin(), watch.bar.end()));
        ASSERT_FALSE(watch.texts.empty());
        EXPECT_EQ(watch.texts.back(), kSucceeded);
        // at only moves forward: each sampled text must sit at or after the previous text's place
        // in kStepTexts. For example, "Connected Usb", "Erasing......", "Update successfully"
        // match at 1, 3 and 5. A text that is unknown, or that comes earlier in the list, pushes
        // at to the end and fails.
        size_t at = 0;
        for (const QString& text : watch.texts) {
            while (at < kStepTexts.size() && kStepTexts[at] != text)
                ++at;
            EXPECT_LT(at, kStepTexts.size()) << "out of order: " << text.toStdString();
        }
    }

    // Expected commands of a file with a whole DSP image and MCU data.
    static std::string CombinedItems(int mcuChunks)
    {
        // For McuFirmware(100) or CombinedFirmware(100) the tests expect 3 MCU chunks. The DSP
        // part always gives 5958 chunks here, between the command codes that open and close each
        // part.
        return "S6:" + std::string(5958, IAP_DSP_DATA) + "7" + std::string(size_t(mcuChunks), HEXData) + "9";
    }
};

// Goes through the view's menu command, as a user would. The dialog is modal, so the whole update
// runs inside the hook while SendMessage blocks, and the hook is put back only after it returns.
TEST_F(FirmwareUpdateSim, ACombinedFileOverTheNetworkThroughTheViewsCommand)
{
    StartSimulator();
    // The simulated device restarts after the apply step, so the update also runs through the
    // device going away at its end.
    m_device.SetRestartAfterApply(true);
    MakeNetworkReachable();
    const QString path = UseFirmware(CombinedFirmware(100));
    // A different saved path proves that the path typed into the edit field wins and is written
    // back to the global.
    g_strUpdateFilePath = QStringLiteral("not-this-one.bin");
    CHeartbeat heartbeat;
    Watch watch;

    const ModalDialogHook previous = SetModalDialogHook([&](QDialog& shown) {
        auto& dialog = static_cast<CUpgradeDlg&>(shown);
        dialog.show();
        // A typed path is the one used.
        dialog.PathEdit()->setText(path);
        QTest::mouseClick(dialog.UpdateButton(), Qt::LeftButton);
        EXPECT_TRUE(RunUpdate(dialog, watch));
        ExpectSucceeded(dialog, watch);
        EXPECT_EQ(g_strUpdateFilePath, path);
        // Success leaves the dialog open; Quit closes it without a question.
        EXPECT_TRUE(dialog.isVisible());
        QTest::mouseClick(dialog.QuitButton(), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
        // The hook's return value stands in for the dialog's exec result.
        return dialog.result();
    });
    SendMessage(m_pView, WM_COMMAND, ID_FIRMWARE_UPDATE, 0);
    SetModalDialogHook(previous);

    // These checks run after the modal call has returned: one box in all, and the tip and progress
    // pointers are cleared once the dialog has gone.
    EXPECT_EQ(UpdateItems(), CombinedItems(3));
    EXPECT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(m_pCurHexUpTip.Get(), nullptr);
    EXPECT_EQ(g_pUpdateProgress.Get(), nullptr);
    EXPECT_LT(heartbeat.MaxGapMs(), CHeartbeat::kLongestGapMs);
}

// With the restart flags set, the simulated HID device comes back under a new path after applying.
// The final path check shows the update followed the device there.
TEST_F(FirmwareUpdateSim, ACombinedFileOverUsbComesBackUnderANewPath)
{
    const QString first = m_hidBus.Plug();
    m_hidBus.SetRestartAfterApply(true, true);
    CUpgradeDlg& dialog = OpenDialog();
    UseFirmware(CombinedFirmware(100));
    CHeartbeat heartbeat;
    Watch watch;
    QTest::mouseClick(dialog.UpdateButton(), Qt::LeftButton);
    // A USB link opens during the button click itself, before any pumping.
    EXPECT_TRUE(dialog.IsLinkOpened());
    ASSERT_TRUE(RunUpdate(dialog, watch));
    ExpectSucceeded(dialog, watch);
    EXPECT_NE(m_hidBus.CurrentPath(), first);
    EXPECT_EQ(UpdateItems(), CombinedItems(3));
    EXPECT_LT(heartbeat.MaxGapMs(), CHeartbeat::kLongestGapMs);
}

TEST_F(FirmwareUpdateSim, AnMcuFileOverUsb)
{
    m_hidBus.Plug();
    CUpgradeDlg& dialog = OpenDialog();
    UseFirmware(McuFirmware(100));
    Watch watch;
    QTest::mouseClick(dialog.UpdateButton(), Qt::LeftButton);
    ASSERT_TRUE(RunUpdate(dialog, watch));
    ExpectSucceeded(dialog, watch);
    // An MCU-only file sends no DSP chunks: just the sync, the MCU start, three chunks and the
    // end.
    EXPECT_EQ(UpdateItems(), "S67" + std::string(3, HEXData) + "9");
}

TEST_F(FirmwareUpdateSim, UnansweredDataFailsTheUpdateOnce)
{
    m_hidBus.Plug();
    // HEXApply, HEXStart, then both sends of the first chunk go unanswered.
    m_device.SetFaults({{CSimFault::Kind::NoReply, 3}, {CSimFault::Kind::NoReply, 4}});
    CUpgradeDlg& dialog = OpenDialog();
    UseFirmware(McuFirmware(100));
    Watch watch;
    QTest::mouseClick(dialog.UpdateButton(), Qt::LeftButton);
    ASSERT_TRUE(RunUpdate(dialog, watch, 60000));
    // The extra pumping gives a duplicate failure report time to show before the boxes are
    // counted.
    PumpFor(200);
    // The failure is reported once as kFailed, followed by the USB failure text, in that order and
    // nothing else.
    EXPECT_EQ(BoxTexts(), (std::vector<QString>{kFailed, g_strUsbFailEn}));
    EXPECT_EQ(dialog.StatusLine()->text(), kFailed);
    EXPECT_FALSE(Link().IsConnected());
    EXPECT_EQ(g_nLinkType, LINK_NONE);
    EXPECT_FALSE(g_bUpdating);
}

TEST_F(FirmwareUpdateSim, UnpluggingDuringTheDataFailsTheUpdateOnce)
{
    const QString path = m_hidBus.Plug();
    // A 1 ms pace slows the bus, so the 48 * 500 data phase lasts long enough for the device to be
    // unplugged in the middle.
    m_hidBus.SetPaceMs(1);
    CUpgradeDlg& dialog = OpenDialog();
    UseFirmware(McuFirmware(48 * 500));
    QTest::mouseClick(dialog.UpdateButton(), Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([] { return g_nLastUpdateCommand == HEXData; }));
    m_hidBus.Unplug(path);
    DeviceInterfaceNotice notice;
    // The removal notice carries the link's own device path, so the view treats it as the device
    // it is updating and not some other device.
    notice.path = Link().Usb()->DevicePath();
    SendMessage(m_pView, WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, LPARAM(&notice));
    ASSERT_TRUE(PumpUntil([&] { return CountBoxes(kFailed) > 0; }));
    // Waits a while after the first failure box, so a second report of the same failure would be
    // counted.
    PumpFor(300);
    EXPECT_EQ(CountBoxes(kFailed), 1);
    EXPECT_EQ(CountBoxes(kSucceeded), 0);
    EXPECT_FALSE(Link().IsConnected());
    EXPECT_EQ(g_nLinkType, LINK_NONE);
    EXPECT_FALSE(g_bUpdating);
}

TEST_F(FirmwareUpdateSim, QuitAsksNoGoesOnYesStopsTheDevicesTraffic)
{
    m_hidBus.Plug();
    m_hidBus.SetPaceMs(1);
    CUpgradeDlg& dialog = OpenDialog();
    UseFirmware(McuFirmware(48 * 2000));
    CHeartbeat heartbeat;
    int answer = IDNO;
    // This handler records every box like the spy does, answers the Quit question with whatever
    // answer holds at that moment, and answers every other box OK.
    const MessageBoxHandler previous = SetMessageBoxHandler([&](const QString& text, unsigned type, int helpId) {
        m_boxes.shown.push_back({text, type, helpId});
        return text == kQuitQuestion ? answer : IDOK;
    });
    QTest::mouseClick(dialog.UpdateButton(), Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([] { return g_nLastUpdateCommand == HEXData; }));

    QTest::mouseClick(dialog.QuitButton(), Qt::LeftButton);
    ASSERT_EQ(BoxTexts(), std::vector<QString>{kQuitQuestion});
    // The question is a Yes/No box shown with help id -4.
    EXPECT_EQ(m_boxes.shown[0].type & MB_TYPEMASK, unsigned(MB_YESNO));
    EXPECT_EQ(m_boxes.shown[0].helpId, -4);
    const long long before = m_device.FrameCount();
    // After No, the device keeps receiving frames (more than 20 new ones), so the update really
    // goes on.
    ASSERT_TRUE(PumpUntil([&] { return m_device.FrameCount() > before + 20; }));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(g_bUpdating);

    answer = IDYES;
    const auto start = std::chrono::steady_clock::now();
    QTest::mouseClick(dialog.QuitButton(), Qt::LeftButton);
    // Yes must return within a second, so stopping the update never blocks the UI thread for long.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_FALSE(dialog.isVisible());
    // Each Quit asks again; after Yes the only further box is the abort, with no failure or
    // success box.
    EXPECT_EQ(BoxTexts(), (std::vector<QString>{kQuitQuestion, kQuitQuestion, kAborted}));
    EXPECT_FALSE(Link().IsConnected());
    EXPECT_EQ(g_nLinkType, LINK_NONE);
    EXPECT_FALSE(g_bUpdating);
    const long long after = m_device.FrameCount();
    PumpFor(300);
    // No frame reaches the device in the 300 ms after Yes, so the traffic has stopped and not just
    // been hidden.
    EXPECT_EQ(m_device.FrameCount(), after);
    EXPECT_LT(heartbeat.MaxGapMs(), CHeartbeat::kLongestGapMs);
    SetMessageBoxHandler(previous);
}

TEST_F(FirmwareUpdateSim, AnOutcomeDuringOrAfterTheQuestionIsReportedOnce)
{
    // Runs twice. The boxes, the device log and the plugged device are reset in each pass, so both
    // passes start from the same state.
    for (const bool duringQuestion : {true, false}) {
        SCOPED_TRACE(duringQuestion ? "success while the question is open" : "success after Yes");
        m_boxes.shown.clear();
        m_device.ClearLog();
        m_hidBus.Plug();
        CUpgradeDlg& dialog = OpenDialog();
        UseFirmware(McuFirmware(100));
        const MessageBoxHandler previous = SetMessageBoxHandler([&](const QString& text, unsigned type, int helpId) {
            m_boxes.shown.push_back({text, type, helpId});
            // The update ends while the question waits for its answer.
            if (text == kQuitQuestion && duringQuestion) {
                // While the question is open, the handler pumps events until the update's own
                // success box has come, and only then answers Yes.
                EXPECT_TRUE(PumpUntil([&] { return CountBoxes(kSucceeded) > 0; }));
            }
            return IDYES;
        });
        QTest::mouseClick(dialog.UpdateButton(), Qt::LeftButton);
        // The USB update is already running when the click returns, so Quit below meets a running
        // update.
        ASSERT_TRUE(g_bUpdating);
        QTest::mouseClick(dialog.QuitButton(), Qt::LeftButton);
        // A success that comes after the cancel is not reported.
        PostMessage(m_pView, WM_UPDATE_SUCCEEDED, 0, HEXEnd);
        PumpFor(300);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(CountBoxes(kSucceeded) + CountBoxes(kAborted), 1);
        EXPECT_EQ(CountBoxes(duringQuestion ? kSucceeded : kAborted), 1);
        EXPECT_EQ(g_nLinkType, LINK_NONE);
        SetMessageBoxHandler(previous);
        // Release the dialog, the USB path and the device, so the next pass plugs in and opens a
        // new one.
        m_pDialog.reset();
        Link().Usb()->ReleaseUsbPath();
        m_hidBus.Unplug(m_hidBus.CurrentPath());
    }
}

TEST_F(FirmwareUpdateSim, ARemovalRightAfterTheLastAnswerIsTheSuccessOnly)
{
    m_hidBus.Plug();
    CUpgradeDlg& dialog = OpenDialog();
    UseFirmware(McuFirmware(100));
    // The device restarts at once: its removal reaches the view before the
    // success does.
    m_pView->SetMessageObserver([&](UINT message) {
        if (message != WM_UPDATE_SUCCEEDED)
            return;
        DeviceInterfaceNotice notice;
        notice.path = Link().Usb()->DevicePath();
        Link().OnDeviceChange(DBT_DEVICEREMOVECOMPLETE, LPARAM(&notice));
    });
    Watch watch;
    QTest::mouseClick(dialog.UpdateButton(), Qt::LeftButton);
    ASSERT_TRUE(RunUpdate(dialog, watch));
    PumpFor(200);
    m_pView->SetMessageObserver(nullptr);
    // Only the success box appears; the removal adds no USB failure box.
    EXPECT_EQ(BoxTexts(), std::vector<QString>{kSucceeded});
    EXPECT_FALSE(Link().IsConnected());
    EXPECT_EQ(g_nLinkType, LINK_NONE);
}

// ---- The reconnect poll --------------------------------------------------------------

using UpdatePoll = FirmwareUpdateSim;

TEST_F(UpdatePoll, AUsbDeviceThatNeverOpensIsTried21TimesThenReported)
{
    m_hidBus.Plug();
    // Every open of the plugged device fails, so the update can only poll for it.
    m_hidBus.SetOpenFails(true);
    CUpgradeDlg& dialog = OpenDialog();
    UseFirmware(McuFirmware(100));
    CHeartbeat heartbeat;
    QTest::mouseClick(dialog.UpdateButton(), Qt::LeftButton);
    // The failed open is known during the click, and the retry flag is already set when the click
    // returns.
    EXPECT_FALSE(dialog.IsLinkOpened());
    ASSERT_TRUE(g_bUpdateRetrying);
    ASSERT_TRUE(PumpUntil([&] { return dialog.StatusLine()->text() == QStringLiteral("Connected Usb"); }));
    // Nothing is reported while the poll runs; the boxes come only after it gives up.
    EXPECT_TRUE(m_boxes.shown.empty());
    ASSERT_TRUE(PumpUntil([] { return !g_bUpdateRetrying; }, 60000));
    PumpFor(100);
    EXPECT_EQ(dialog.PollThread()->Ticks(), 21);
    // After 21 ticks the USB failure text comes first, then the abort box. The status line shows
    // the failure text, not the abort text.
    EXPECT_EQ(BoxTexts(), (std::vector<QString>{g_strUsbFailEn, kAborted}));
    EXPECT_EQ(dialog.StatusLine()->text(), kFailed);
    // Arrivals and network connects work again.
    EXPECT_EQ(g_nLinkType, LINK_NONE);
    EXPECT_FALSE(g_bUpdating);
    EXPECT_LT(heartbeat.MaxGapMs(), CHeartbeat::kLongestGapMs);
}

TEST_F(UpdatePoll, ANetworkThatNeverConnectsIsTried21TimesThenReported)
{
    // A port nobody listens on any more.
    StartSimulator();
    // The simulator is started and then its server stopped, so the network link has an address to
    // try but nothing answers there.
    m_pServer->Stop();
    MakeNetworkReachable();
    CUpgradeDlg& dialog = OpenDialog();
    UseFirmware(McuFirmware(100));
    CHeartbeat heartbeat;
    QTest::mouseClick(dialog.UpdateButton(), Qt::LeftButton);
    // The network retry flag is set asynchronously, unlike the USB one, so the test has to wait
    // for it.
    ASSERT_TRUE(PumpUntil([] { return g_bUpdateRetrying.load(); }));
    ASSERT_TRUE(PumpUntil([&] { return dialog.StatusLine()->text() == QStringLiteral("Connected NetWork"); }));
    ASSERT_TRUE(PumpUntil([] { return !g_bUpdateRetrying; }, 60000));
    PumpFor(200);
    EXPECT_EQ(dialog.PollThread()->Ticks(), 21);
    // The network poll gives up with the Wi-Fi failure text followed by kFailed, where the USB
    // poll ends with kAborted.
    EXPECT_EQ(BoxTexts(), (std::vector<QString>{g_strWifiFailEn, kFailed}));
    EXPECT_EQ(dialog.StatusLine()->text(), kFailed);
    EXPECT_EQ(g_nLinkType, LINK_NONE);
    EXPECT_FALSE(m_pView->NetLink().IsOpen());
    EXPECT_LT(heartbeat.MaxGapMs(), CHeartbeat::kLongestGapMs);
}

TEST_F(UpdatePoll, ALateConnectResetsTheBarAndTheUpdateRuns)
{
    m_hidBus.Plug();
    m_hidBus.SetOpenFails(true);
    CUpgradeDlg& dialog = OpenDialog();
    UseFirmware(McuFirmware(100));
    // A stale range and position, so the test can see that a late connect resets the bar.
    dialog.ProgressBar()->SetRange(0, 10);
    dialog.ProgressBar()->SetPos(7);
    QTest::mouseClick(dialog.UpdateButton(), Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([&] { return dialog.PollThread()->Ticks() >= 3; }));
    // After three failed ticks the device is let open, so the next tick connects.
    m_hidBus.SetOpenFails(false);
    ASSERT_TRUE(PumpUntil([] { return g_bUpdating && !g_bUpdateRetrying; }));
    Watch watch;
    ASSERT_TRUE(RunUpdate(dialog, watch));
    EXPECT_EQ(dialog.ProgressBar()->GetRangeUpper(), g_nUpdateProgressTotal.load());
    ASSERT_FALSE(watch.bar.empty());
    // The first sampled position is below the stale 7, so the bar was reset before the data ran.
    EXPECT_LT(watch.bar.front(), 7);
    ExpectSucceeded(dialog, watch);
    // The poll stopped at the connect and never ran out its 21 ticks.
    EXPECT_LT(dialog.PollThread()->Ticks(), 21);
}

TEST_F(UpdatePoll, QuitWhilePollingOrConnectingLeavesNoLinkKind)
{
    // Polling.
    m_hidBus.Plug();
    m_hidBus.SetOpenFails(true);
    {
        CUpgradeDlg& dialog = OpenDialog();
        UseFirmware(McuFirmware(100));
        QTest::mouseClick(dialog.UpdateButton(), Qt::LeftButton);
        ASSERT_TRUE(g_bUpdateRetrying);
        // Quit while polling closes the dialog without the question and clears both the retry flag
        // and the link kind.
        QTest::mouseClick(dialog.QuitButton(), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_FALSE(g_bUpdateRetrying);
        EXPECT_EQ(g_nLinkType, LINK_NONE);
        m_pDialog.reset();
    }
    // Connecting: the device's ping hangs.
    m_hidBus.Unplug(m_hidBus.CurrentPath());
    StartSimulator();
    MakeNetworkReachable();
    // The network is held, so the connect cannot finish and the dialog stays connecting.
    m_net.Hold(true);
    CHeartbeat heartbeat;
    CUpgradeDlg& dialog = OpenDialog();
    UseFirmware(McuFirmware(100));
    QTest::mouseClick(dialog.UpdateButton(), Qt::LeftButton);
    ASSERT_TRUE(dialog.IsConnecting());
    PumpFor(300);
    // A second Update click while connecting leaves the first attempt as it is.
    QTest::mouseClick(dialog.UpdateButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.IsConnecting());
    QTest::mouseClick(dialog.QuitButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(Link().IsConnecting());
    EXPECT_EQ(g_nLinkType, LINK_NONE);
    // Releasing the hold after Quit must not revive the connect: the link stays down and the
    // server accepts no connection.
    m_net.Hold(false);
    PumpFor(200);
    EXPECT_FALSE(Link().IsConnected());
    // m_boxes is never cleared in this test, so this covers both phases: neither Quit asked or
    // reported anything.
    EXPECT_TRUE(m_boxes.shown.empty());
    EXPECT_EQ(m_pServer->AcceptedCount(), 0);
    EXPECT_LT(heartbeat.MaxGapMs(), CHeartbeat::kLongestGapMs);
}

// ---- Outcome handlers -----------------------------------------------------------------

using UpdateOutcome = FirmwareUpdateSim;

TEST_F(UpdateOutcome, OnlyTheLastCommandsCodeWhileUpdatingIsASuccess)
{
    m_hidBus.Plug();
    ASSERT_TRUE(Link().ConnectUsbPath(m_hidBus.CurrentPath()));
    g_bUpdating = true;
    // HEXData is not the last command's code, so its success message leaves the link and the
    // update flag as they were.
    SendMessage(m_pView, WM_UPDATE_SUCCEEDED, 0, HEXData);
    EXPECT_TRUE(Link().IsConnected());
    EXPECT_TRUE(g_bUpdating);
    g_bUpdating = false;
    // HEXEnd outside an update is ignored without a box.
    SendMessage(m_pView, WM_UPDATE_SUCCEEDED, 0, HEXEnd);
    EXPECT_TRUE(Link().IsConnected());
    EXPECT_TRUE(m_boxes.shown.empty());
    g_bUpdating = true;
    // Only HEXEnd while updating closes the link, clears the update state and shows the success
    // box once.
    SendMessage(m_pView, WM_UPDATE_SUCCEEDED, 0, HEXEnd);
    EXPECT_FALSE(Link().IsConnected());
    EXPECT_FALSE(g_bUpdating);
    EXPECT_EQ(g_nLinkType, LINK_NONE);
    EXPECT_EQ(BoxTexts(), std::vector<QString>{kSucceeded});
}

TEST_F(UpdateOutcome, ASerialReconnectWithNoPortFailsQuietlyThenOnceWithNoLinkKindLeft)
{
    // The serial reconnect opens the remembered port, "NULL" here: none.
    g_nLinkType = LINK_SERIAL;
    g_bUpdating = true;
    // With true the failed reconnect is silent and keeps the serial link kind and the update flag.
    EXPECT_FALSE(Link().ReconnectForUpdate(true));
    EXPECT_TRUE(m_boxes.shown.empty());
    EXPECT_EQ(g_nLinkType, LINK_SERIAL);
    // With false the same failure shows the USB failure text once, ends the update and clears the
    // link kind.
    EXPECT_FALSE(Link().ReconnectForUpdate(false));
    EXPECT_EQ(BoxTexts(), std::vector<QString>{g_strUsbFailEn});
    EXPECT_FALSE(g_bUpdating);
    EXPECT_FALSE(Link().IsConnected());
    EXPECT_EQ(g_nLinkType, LINK_NONE);
}

TEST_F(UpdateOutcome, FirmwareRequiredOverTheNetworkClosesTheNetworkLinkOnly)
{
    StartSimulator();
    MakeNetworkReachable();
    m_hidBus.Plug();
    // USB is plugged but the network is connected, so the message applies to a network link.
    ASSERT_TRUE(Link().ConnectNetwork());
    ASSERT_TRUE(PumpUntil([&] { return Link().IsConnected(); }));
    SendMessage(m_pView, WM_FIRMWARE_REQUIRED, 0, 0);
    EXPECT_FALSE(Link().IsConnected());
    EXPECT_FALSE(m_pView->NetLink().IsOpen());
    EXPECT_EQ(g_nLinkType, LINK_NONE);
    // The USB device was never the link: nothing of it was opened.
    EXPECT_FALSE(Link().Usb()->IsOpen());
    // The only box is the firmware request.
    EXPECT_EQ(BoxTexts(), std::vector<QString>{QStringLiteral("Please Update the Firmware!")});
}

}  // namespace
