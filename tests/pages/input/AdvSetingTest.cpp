// The advanced settings dialog over the real view: its controls as set up,
// the channel list's marks, the limiter, the noise threshold, the source
// menu, the WiFi defaults, the network settings and the keys; and the view's
// calls once the dialog is gone.
#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include "app/DisplayDlg.h"
#include "link/NetAddress.h"
#include "model/InputSourceTable.h"
#include "model/KTV_OutData.h"
#include "pages/input/Adv_Seting.h"
#include "platform/core/AppSettings.h"
#include "platform/core/Language.h"
#include "platform/core/SettingsNames.h"
#include "platform/core/SystemMessages.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/WindowAttributes.h"
#include "globals/LineSetting.h"
#include "tests/common/gui/WidgetProbe.h"
#include "tests/pages/input/DialogTestSupport.h"

namespace {

// Each test starts with the dialog already open over the fixture's view and data. The source table
// and the output link flag are copied before it opens, and TearDown puts them back, so tests may
// change both freely.
class AdvSetingTest : public DialogAppTest {
protected:
    void SetUp() override
    {
        DialogAppTest::SetUp();
        m_savedSource = g_InputSourceTable;
        m_savedLinkOn = g_bOutputLinkOn;
        OpenDialog();
    }
    void TearDown() override
    {
        // QPointer::data() is null once a test or the close button has deleted the dialog, and
        // deleting a null pointer does nothing, so this line is sound either way.
        delete m_pDialog.data();
        g_InputSourceTable = m_savedSource;
        g_bOutputLinkOn = m_savedLinkOn;
        // The source-menu test installs a handler that captures its local variables by reference;
        // it is replaced here before those locals go out of scope.
        SetPopupMenuHandler(nullptr);
        DialogAppTest::TearDown();
    }

    void OpenDialog()
    {
        // The view and data pointers are assigned before Create(). Because ASSERT_TRUE sits in a
        // void helper, a failed Create returns only from this helper, not from the calling test.
        m_pDialog = new CAdv_Seting(m_pView);
        m_pDialog->m_pView = m_pView;
        m_pDialog->m_pData = m_pData;
        ASSERT_TRUE(m_pDialog->Create());
        m_pDialog->show();
        // Lets the events queued by show() run before any test reads the controls.
        QCoreApplication::processEvents();
    }
    // The user's text in a numeric field, committed as the focus leaves.
    static void Commit(CNumEdit& edit, const QString& text)
    {
        // The text is set programmatically, so the modified flag is set by hand, and WM_KILLFOCUS
        // stands in for the focus leaving the field.
        edit.setText(text);
        edit.SetModified(true);
        SendMessage(&edit, WM_KILLFOCUS, 0, 0);
    }
    // The control id goes in the low word of wParam with notification code 0 in the high word and
    // lParam 0, as a plain button command.
    void Command(int id) { SendMessage(m_pDialog.data(), WM_COMMAND, MAKEWPARAM(UINT(id), 0), 0); }
    void ClickRow(int row)
    {
        CListCtrlCl& list = m_pDialog->m_listChannels;
        // A row of -1 keeps this point, 5 pixels in and 2 above the viewport's bottom edge, which
        // lies below the eight rows. Any other row is clicked 3 pixels inside its first cell's
        // bounds.
        QPoint at(5, list.viewport()->height() - 2);
        if (row >= 0) {
            CRect cell;
            ASSERT_TRUE(list.GetSubItemRect(row, 0, LVIR_BOUNDS, cell));
            at = QPoint(cell.left + 3, cell.top + 3);
        }
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    QWidget* Focused() const { return QApplication::focusWidget(); }
    // Typed key by key into whichever field holds the focus.
    static void TypeIntoFocus(const QString& text)
    {
        // One character at a time, so that each key goes to whichever field has the focus at that
        // moment, for example after a dot has moved it to the next address field.
        for (QChar c : text)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
    }
    // The output records among the scan's next frames.
    std::vector<BYTE> NextScannedOutputRecord()
    {
        // Reads at most 8 scanned frames. It returns the first frame whose byte at index 7 is
        // 0x04, or an empty frame as soon as the scan yields none, and an empty frame if none of
        // the 8 match.
        for (int i = 0; i < 8; ++i) {
            std::vector<BYTE> frame = NextScanned();
            if (frame.empty() || frame[7] == 0x04)
                return frame;
        }
        return {};
    }

    // A QPointer, so it turns null when the dialog is destroyed by any path; the close test and
    // TearDown rely on that.
    QPointer<CAdv_Seting> m_pDialog;
    CInputSourceTable m_savedSource;
    bool m_savedLinkOn = false;
};

TEST_F(AdvSetingTest, NumericControlsAreSetUpAsTheTemplateAsks)
{
    // One row per numeric field: its value type, range, whether it shows, and the text it opens
    // with.
    struct Row {
        CNumEdit* edit;
        int type, min, max;
        bool shown;
        const char* text;
    };
    CAdv_Seting& d = *m_pDialog;
    const Row rows[] = {
        {&d.m_editLevelA, 26, 0, 120, false, "-120dBu"},  {&d.m_editLevelB, 26, 0, 120, false, "-120dB"},
        {&d.m_editTime, 14, 0, 100, false, "0.00s"},      {&d.m_editLongTime, 20, 2, 30, false, "2s"},
        {&d.m_editNoise, 23, 0, 100, true, "-65dBu"},     {&d.m_editPort, 20, 1, 65535, true, "8899"},
        {&d.m_editThreshold, 30, 0, 420, true, "OFF"},    {&d.m_editVpp, 32, 0, 420, true, "OFF"},
        {&d.m_editAttack, 5, 0, 206, true, "14ms"},       {&d.m_editRelease, 6, 50, 5000, true, "70ms"},
    };
    for (const Row& row : rows) {
        // Labels each failure with the control id of the field under test.
        SCOPED_TRACE(GetDlgCtrlID(row.edit));
        EXPECT_EQ(row.edit->GetValueType(), row.type);
        EXPECT_EQ(row.edit->Value().Min(), row.min);
        EXPECT_EQ(row.edit->Value().Max(), row.max);
        EXPECT_EQ(row.edit->isVisible(), row.shown);
        EXPECT_EQ(row.edit->text(), QString::fromUtf8(row.text));
    }
    // Hidden controls stay hidden; the visible ones show.
    EXPECT_FALSE(d.m_btnSource.isVisible());
    EXPECT_FALSE(d.m_spinThreshold.isVisible());
    EXPECT_FALSE(d.m_stcDescription.isVisible());
    EXPECT_TRUE(d.m_ipAddress.isVisible());
    EXPECT_EQ(d.m_ipAddress.GetAddressText(), QStringLiteral("127.0.0.1"));
    EXPECT_FALSE(d.m_btnApply.isEnabled());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Advanced Setting"));
    EXPECT_EQ(d.size(), QSize(888, 311));
    EXPECT_EQ(d.m_listChannels.GetItemCount(), 8);
    EXPECT_EQ(d.m_listChannels.GetItemText(0, 1), QStringLiteral("FL-Full"));
    // The open dialog publishes itself through this global; deleting it must clear the global
    // again.
    EXPECT_EQ(g_pAdvSetingDlg, m_pDialog.data());

    // In Chinese: the title, the markers, the map and "关闭".
    delete m_pDialog.data();
    EXPECT_EQ(g_pAdvSetingDlg, nullptr);
    // The dialog is reopened after the language flag is set, so the Chinese texts below come from
    // a fresh Create().
    g_bChinese = true;
    OpenDialog();
    EXPECT_EQ(m_pDialog->windowTitle(), QStringLiteral("高级"));
    EXPECT_EQ(m_pDialog->m_listChannels.GetItemText(0, 2), QStringLiteral("编辑"));
    EXPECT_EQ(m_pDialog->m_listChannels.GetItemText(0, 1), QStringLiteral("前置左全频"));
    EXPECT_EQ(m_pDialog->m_editThreshold.text(), QStringLiteral("关闭"));
}

TEST_F(AdvSetingTest, TheListMarksTheCurrentRowAndItsLinkGroup)
{
    CListCtrlCl& list = m_pDialog->m_listChannels;
    // Linking off: one row marked.
    ClickRow(2);
    // A click makes the row current, puts the "Edit" marker in column 2 of that row only, and
    // points the curve at that channel.
    EXPECT_EQ(m_pDialog->m_nCurRow, 2);
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(list.GetItemText(row, 2), row == 2 ? QStringLiteral("Edit") : QString()) << row;
    EXPECT_EQ(m_pDialog->m_curve.GetChannel(), 2);

    // Linking on: outputs 2, 4 and 6 in one group get the markers on red.
    g_bOutputLinkOn = true;
    // Copying output 2's group number into outputs 4 and 6 places all three in one link group.
    g_nLinkGroup[4] = g_nLinkGroup[6] = g_nLinkGroup[2];
    ClickRow(4);
    COLORREF colour = 0;
    for (int row : {2, 6}) {
        EXPECT_EQ(list.GetItemText(row, 3), QStringLiteral("Link")) << row;
        EXPECT_EQ(list.GetItemText(row, 2), QStringLiteral("Edit")) << row;
    }
    // ASSERT, so the colour is never compared when the cell colour cannot be read.
    ASSERT_TRUE(list.GetCellBkColor(3, 6, &colour));
    EXPECT_EQ(colour, RGB(255, 0, 0));
    // Another row of no group: the marks go first.
    ClickRow(7);
    for (int row : {2, 4, 6})
        EXPECT_EQ(list.GetItemText(row, 3), QString()) << row;
    EXPECT_EQ(list.GetItemText(7, 2), QStringLiteral("Edit"));
    // Empty space and the current row change nothing.
    m_pDialog->m_editThreshold.SetActiveLook(true);
    ClickRow(-1);
    ClickRow(7);
    EXPECT_EQ(m_pDialog->m_nCurRow, 7);
    EXPECT_EQ(list.GetItemText(7, 2), QStringLiteral("Edit"));
    EXPECT_FALSE(m_pDialog->m_editThreshold.IsActiveLook());
}

TEST_F(AdvSetingTest, LimiterEditsReachTheOutputTheCurveAndTheScan)
{
    // A threshold of 10.0 arrives as position 400 in both the Vpp spin and the curve, and the
    // output's record is scanned out.
    Commit(m_pDialog->m_editThreshold, QStringLiteral("10.0"));
    EXPECT_EQ(m_pDialog->m_spinVpp.GetPos(), 400);
    EXPECT_EQ(m_pDialog->m_curve.GetThresholdCopy(), 400);
    EXPECT_EQ(NextScannedOutputRecord(), DialogFrame("04 00 23 00 00 08 00 90 01 14 00 14 00 00 00 1E AA"));
    Commit(m_pDialog->m_editThreshold, QStringLiteral("12.0"));
    Commit(m_pDialog->m_editRelease, QStringLiteral("100"));
    // The output stores 50 for the committed release text "100".
    EXPECT_EQ(m_pData->GetOutput(0)->GetRelease(), 50);
    EXPECT_EQ(NextScannedOutputRecord(), DialogFrame("04 00 23 00 00 08 00 A4 01 14 00 32 00 00 00 0C AA"));

    // A drag of the curve's point moves both threshold fields.
    CCOM_EXT_LIMStatic& curve = m_pDialog->m_curve;
    // The drag starts at the centre of the curve's point and moves 40 pixels down with the left
    // button held, then releases there.
    const QPoint point = curve.GetPointRect().ToQRect().center();
    SendMouse(&curve, QEvent::MouseMove, point);
    SendMouse(&curve, QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton);
    SendMouse(&curve, QEvent::MouseMove, point + QPoint(0, 40), Qt::NoButton, Qt::LeftButton);
    SendMouse(&curve, QEvent::MouseButtonRelease, point + QPoint(0, 40), Qt::LeftButton);
    const int dragged = m_pData->GetOutput(0)->GetLimitThreshold();
    // 420 is the top of the threshold's range, so a smaller value shows the drag took effect. Both
    // spins must show the same value.
    EXPECT_LT(dragged, 420);
    EXPECT_EQ(m_pDialog->m_spinThreshold.GetPos(), dragged);
    EXPECT_EQ(m_pDialog->m_spinVpp.GetPos(), dragged);
    // Editing the attack afterwards keeps the dragged threshold.
    Commit(m_pDialog->m_editAttack, QStringLiteral("20ms"));
    EXPECT_EQ(m_pData->GetOutput(0)->GetLimitThreshold(), dragged);
}

TEST_F(AdvSetingTest, TheNoiseThresholdGoesWithSystemItemFive)
{
    // The remaining steps run in the connected state.
    ConnectWithoutTransport();
    Commit(m_pDialog->m_editNoise, QStringLiteral("-80"));
    // Committing -80 writes 40 into both system bytes 11 and 15 and flags system item 5 for
    // sending.
    EXPECT_EQ(g_SystemBytes[11], 40);
    EXPECT_EQ(g_SystemBytes[15], 40);
    EXPECT_TRUE(g_bSendSysItem5);
    EXPECT_EQ(NextScanned(), DialogFrame("09 05 00 00 00 08 00 3C 00 00 28 00 00 01 28 99 AA"));
    // "OFF" at 20; the same value again flags nothing.
    Commit(m_pDialog->m_editNoise, QStringLiteral("-100"));
    EXPECT_EQ(m_pDialog->m_editNoise.text(), QStringLiteral("OFF"));
    // The flag is cleared by hand so that the next commit, which repeats the value already shown
    // as OFF, can be seen to set nothing.
    g_bSendSysItem5 = false;
    Commit(m_pDialog->m_editNoise, QStringLiteral("OFF"));
    EXPECT_FALSE(g_bSendSysItem5);
}

TEST_F(AdvSetingTest, TheSourceMenuFollowsItsFlagsAndQueuesItemTwo)
{
    ConnectWithoutTransport();
    g_InputSourceTable.m_nCurrentSource = 0;
    // Seven enable flags, one per source; the menu's actions must mirror them in order.
    const int flags[7] = {1, 0, 1, 1, 0, 0, 1};
    std::copy(std::begin(flags), std::end(flags), std::begin(g_InputSourceTable.m_anEnabled));
    UINT answer = 176;
    std::vector<bool> enabled;
    // The handler records each action's enabled state and returns answer as the user's choice.
    // With 176 the test expects source 2.
    SetPopupMenuHandler([&](QMenu& menu, const QPoint&, QWidget*) {
        enabled.clear();
        for (QAction* action : menu.actions())
            enabled.push_back(action->isEnabled());
        return answer;
    });
    // A press on the source box opens the menu.
    QTest::mouseClick(&m_pDialog->m_cbSource, Qt::LeftButton);
    EXPECT_EQ(enabled, (std::vector<bool>{true, false, true, true, false, false, true}));
    EXPECT_EQ(g_InputSourceTable.m_nCurrentSource, 2);
    EXPECT_EQ(g_byInputSource, 2);
    EXPECT_EQ(m_pDialog->m_btnSource.CurrentBitmapId(), 3222u);
    // Choosing a new source queues exactly one frame.
    const auto queued = TakeQueued();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0], DialogFrame("09 02 00 00 00 08 00 01 00 3C 3C 3C 3C 3C 3C A2 AA"));
    // The current source again: nothing; OFF stores 255.
    Command(CAdv_Seting::IDC_SOURCE);
    EXPECT_TRUE(TakeQueued().empty());
    // The answer 180 stores 255 as the source and again queues one frame.
    answer = 180;
    Command(CAdv_Seting::IDC_SOURCE);
    EXPECT_EQ(g_byInputSource, 255);
    EXPECT_EQ(TakeQueued().size(), 1u);

    // Line_Set toggles and is stored.
    const int before = g_nLineSet;
    Command(CAdv_Seting::IDC_LINE_SET);
    EXPECT_EQ(g_nLineSet, before ? 0 : 1);
    EXPECT_EQ(m_pDialog->m_btnLineSet.GetCheck(), g_nLineSet != 0);
    EXPECT_EQ(CAppSettings::GetString(SETTINGS_LINE_SET, SETTINGS_LINE_SET), QString::number(g_nLineSet));
    g_nLineSet = before;
}

TEST_F(AdvSetingTest, WifiDefaultsAreQueuedOnlyWhileConnected)
{
    // Unconnected, the command queues nothing and leaves the transfer flag clear.
    Command(CAdv_Seting::IDC_WIFI_DEFAULTS);
    EXPECT_TRUE(TakeQueued().empty());
    EXPECT_FALSE(g_bTransferBusy);
    ConnectWithoutTransport();
    EXPECT_TRUE(m_pDialog->m_btnWifiDefaults.isEnabled());
    Command(CAdv_Seting::IDC_WIFI_DEFAULTS);
    const auto queued = TakeQueued();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0], DialogFrame("09 41 00 00 00 08 00 00 00 00 00 00 00 00 00 E0 AA"));
    EXPECT_TRUE(g_bTransferBusy);
    // The worker's full stop disables the button.
    m_pView->DeviceLink().StopIoWorker(true);
    EXPECT_FALSE(m_pDialog->m_btnWifiDefaults.isEnabled());
}

TEST_F(AdvSetingTest, TheFactoryResetPopupDisablesTheDialogUntilItHides)
{
    ConnectWithoutTransport();
    ASSERT_NE(g_pDisplayDlg, nullptr);
    // The same command as in the previous test: connected, it queues one frame and shows the popup
    // in factory mode.
    Command(CAdv_Seting::IDC_WIFI_DEFAULTS);
    ASSERT_EQ(TakeQueued().size(), 1u);
    EXPECT_TRUE(g_pDisplayDlg->IsShown());
    EXPECT_TRUE(g_pDisplayDlg->IsFactoryMode());
    // Only the dialog that started the reset is disabled while the popup shows.
    EXPECT_FALSE(m_pDialog->isEnabled());
    // The view stays usable; only the dialog that started it waits.
    EXPECT_TRUE(m_pView->isEnabled());
    // The device answers; the bar fills and the popup closes 13 ticks on.
    g_bTransferBusy = false;
    int ticks = 0;
    // Each OnTimer call is one tick. The cap of 40 ends the loop even if the popup never hides,
    // and the dialog must stay disabled on every tick while the popup shows.
    while (g_pDisplayDlg->IsShown() && ticks < 40) {
        g_pDisplayDlg->OnTimer(CDisplayDlg::TIMER_BLINK);
        ++ticks;
        if (g_pDisplayDlg->IsShown()) {
            EXPECT_FALSE(m_pDialog->isEnabled()) << ticks;
        }
    }
    EXPECT_EQ(ticks, 13);
    EXPECT_TRUE(m_pDialog->isEnabled());

    // Closed while the popup shows: the hide enables nothing that is gone.
    Command(CAdv_Seting::IDC_WIFI_DEFAULTS);
    TakeQueued();
    EXPECT_FALSE(m_pDialog->isEnabled());
    delete m_pDialog.data();
    EXPECT_EQ(g_pAdvSetingDlg, nullptr);
    g_pDisplayDlg->HidePopup();
    EXPECT_TRUE(m_pView->isEnabled());
    // With no dialog open a factory reset disables nothing.
    g_pDisplayDlg->SetFactoryResetMode();
    g_pDisplayDlg->ShowPopup(true);
    EXPECT_TRUE(m_pView->isEnabled());
    g_pDisplayDlg->HidePopup();
}

TEST_F(AdvSetingTest, AReceivedPresetRefreshesTheDialog)
{
    // The -80 commit stores 40 in byte 11, as in the noise test. That is why writing 40 back below
    // must bring back the same text.
    Commit(m_pDialog->m_editNoise, QStringLiteral("-80"));
    const QString noiseText = m_pDialog->m_editNoise.text();
    // Changes the row, the address and the port, so the refresh below can be seen to overwrite
    // each of them.
    ClickRow(3);
    m_pDialog->m_ipAddress.SetAddressText(QString());
    m_pDialog->m_editPort.setText(QStringLiteral("1234"));
    {
        // The device's set: its own noise threshold.
        ParameterSetGuard guard(g_ParameterSetLock);
        g_SystemBytes[11] = 20;
    }
    // The refresh reads byte 11 back into the noise field, shows 20 as OFF, reloads the address
    // and port from the stored device settings, and selects row 0 again.
    m_pView->OnPresetReceived(0);
    EXPECT_EQ(m_pDialog->m_editNoise.text(), QStringLiteral("OFF"));
    EXPECT_EQ(m_pDialog->m_nNoise, 20);
    EXPECT_EQ(m_pDialog->m_ipAddress.GetAddressText(), g_strDeviceIp.Get());
    EXPECT_EQ(m_pDialog->m_editPort.text(), QString::number(g_nDevicePort));
    // The selection starts again at the first row.
    EXPECT_EQ(m_pDialog->m_nCurRow, 0);
    EXPECT_EQ(m_pDialog->m_listChannels.GetItemText(0, 2), QStringLiteral("Edit"));
    EXPECT_EQ(m_pDialog->m_listChannels.GetItemText(3, 2), QString());
    {
        ParameterSetGuard guard(g_ParameterSetLock);
        g_SystemBytes[11] = 40;
    }
    m_pView->OnPresetReceived(0);
    EXPECT_EQ(m_pDialog->m_editNoise.text(), noiseText);
}

TEST_F(AdvSetingTest, ThePortAndTheAddressAreCheckedBeforeApplyStoresThem)
{
    CNumEdit& port = m_pDialog->m_editPort;
    port.setFocus();
    port.selectAll();
    // The letter is dropped and 70000 is clamped to the port's maximum of 65535. The edit alone is
    // enough to enable Apply.
    QTest::keyClicks(&port, QStringLiteral("7a0000"));
    EXPECT_EQ(port.text(), QStringLiteral("65535"));
    EXPECT_TRUE(m_pDialog->m_btnApply.isEnabled());
    port.selectAll();
    // The field is emptied. Once the focus moves to the address, the empty text turns into "1",
    // the port's minimum.
    QTest::keyClick(&port, Qt::Key_Backspace);
    m_pDialog->m_ipAddress.SetFieldFocus(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(port.text(), QStringLiteral("1"));

    // An address equal to the device's leaves Apply as it was.
    m_pDialog->ShowNetworkSettings();
    QLineEdit* last = m_pDialog->m_ipAddress.Field(3);
    last->selectAll();
    QTest::keyClicks(last, QStringLiteral("1"));
    EXPECT_FALSE(m_pDialog->m_btnApply.isEnabled());

    // From the factory address to 127.0.0.1 with a port: stored.
    g_strDeviceIp.Set(QString::fromLatin1(DEFAULT_DEVICE_IP));
    m_pDialog->ShowNetworkSettings();
    for (int i = 0; i < 4; ++i)
        m_pDialog->m_ipAddress.Field(i)->clear();
    m_pDialog->m_ipAddress.SetFieldFocus(0);
    // Each dot moves the focus to the next field, which is why the text is typed through the
    // focus.
    TypeIntoFocus(QStringLiteral("127.0.0.1"));
    EXPECT_EQ(m_pDialog->m_ipAddress.GetAddressText(), QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(m_pDialog->m_btnApply.isEnabled());
    port.setText(QStringLiteral("9001"));
    // A valid address and port shows no message box and stores both, in memory and in the
    // settings. Apply stays enabled afterwards.
    Command(CAdv_Seting::IDC_APPLY);
    EXPECT_TRUE(m_boxes.shown.empty());
    EXPECT_EQ(g_strDeviceIp.Get(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(g_nDevicePort, 9001);
    EXPECT_EQ(CAppSettings::GetString(SETTINGS_NETWORK, SETTINGS_DEVICE_IP), QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(m_pDialog->m_btnApply.isEnabled());

    // Refused: nothing changes, a box says why.
    struct Bad {
        const char* address;
        const char* port;
        const char* words;
    };
    // One empty part, one part above 255, and a port of 0. Each case must show exactly one box
    // with the expected words, and the stored address, port and setting must not change.
    const Bad bad[] = {{"127.0..1", "9002", "IP address"}, {"256.0.0.1", "9002", "IP address"},
                       {"127.0.0.1", "0", "between 1 and 65535"}};
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.address);
        m_boxes.shown.clear();
        m_pDialog->m_ipAddress.SetAddressText(QString::fromLatin1(b.address));
        // For this case "256" is also written straight into the first field, so that the field
        // holds it when Apply reads the address.
        if (QString::fromLatin1(b.address) == QStringLiteral("256.0.0.1"))
            m_pDialog->m_ipAddress.Field(0)->setText(QStringLiteral("256"));
        port.setText(QString::fromLatin1(b.port));
        Command(CAdv_Seting::IDC_APPLY);
        ASSERT_EQ(m_boxes.shown.size(), 1u);
        EXPECT_TRUE(m_boxes.shown[0].text.contains(QString::fromLatin1(b.words)));
        EXPECT_EQ(g_strDeviceIp.Get(), QStringLiteral("127.0.0.1"));
        EXPECT_EQ(g_nDevicePort, 9001);
        EXPECT_EQ(CAppSettings::GetString(SETTINGS_NETWORK, SETTINGS_DEVICE_IP), QStringLiteral("127.0.0.1"));
    }
    // The field itself never holds more than 255.
    m_pDialog->m_ipAddress.Field(0)->clear();
    m_pDialog->m_ipAddress.SetFieldFocus(0);
    // Typing "999" into one address field leaves "255" in it.
    QTest::keyClicks(m_pDialog->m_ipAddress.Field(0), QStringLiteral("999"));
    EXPECT_EQ(m_pDialog->m_ipAddress.Field(0)->text(), QStringLiteral("255"));
}

TEST_F(AdvSetingTest, EnterAndTabWalkTheFieldOrderAndEscapeClosesNothing)
{
    m_pDialog->activateWindow();
    m_pDialog->m_editNoise.setFocus();
    // Return moves the focus to the first address field.
    QTest::keyClick(&m_pDialog->m_editNoise, Qt::Key_Return);
    EXPECT_EQ(m_pDialog->m_ipAddress.FocusedField(), 0);
    QTest::keyClick(m_pDialog->m_ipAddress.Field(0), Qt::Key_Tab);
    // The moves of the focus are posted, so they are delivered before each check.
    m_pDialog->DeliverPosted();
    EXPECT_EQ(Focused(), &m_pDialog->m_editPort);
    QTest::keyClick(&m_pDialog->m_editPort, Qt::Key_Tab);
    m_pDialog->DeliverPosted();
    EXPECT_EQ(Focused(), &m_pDialog->m_editAttack);
    // The last field goes on to the hidden 2731: the dialog holds the focus
    // and the next key goes on from there, through the hidden fields.
    m_pDialog->m_editVpp.setFocus();
    // The field after Vpp is the hidden IDC_LEVEL_A. The dialog itself keeps the focus and records
    // that id as pending.
    QTest::keyClick(&m_pDialog->m_editVpp, Qt::Key_Tab);
    m_pDialog->DeliverPosted();
    EXPECT_EQ(m_pDialog->PendingFocusId(), CAdv_Seting::IDC_LEVEL_A);
    EXPECT_EQ(Focused(), m_pDialog.data());
    // Four more Tabs pass through the hidden fields and come back to the noise field.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(m_pDialog.data(), Qt::Key_Tab);
        m_pDialog->DeliverPosted();
    }
    EXPECT_EQ(Focused(), &m_pDialog->m_editNoise);
    QTest::keyClick(&m_pDialog->m_editNoise, Qt::Key_Escape);
    QTest::keyClick(m_pDialog.data(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    // ASSERT before the dialog is dereferenced, since a close would have deleted it. Escape,
    // pressed in a field and in the dialog, must not close it.
    ASSERT_FALSE(m_pDialog.isNull());
    EXPECT_TRUE(m_pDialog->isVisible());
}

TEST_F(AdvSetingTest, TheViewNeverReachesADialogThatIsGone)
{
    // Open, the view reaches it.
    ConnectWithoutTransport();
    EXPECT_TRUE(m_pDialog->m_btnWifiDefaults.isEnabled());
    // While the dialog is open, restoring the network defaults refreshes its address and port, and
    // stores the default address in the settings.
    m_pView->DeviceLink().RestoreNetworkDefaults();
    EXPECT_EQ(m_pDialog->m_ipAddress.GetAddressText(), QString::fromLatin1(DEFAULT_DEVICE_IP));
    EXPECT_EQ(m_pDialog->m_editPort.text(), QStringLiteral("8899"));
    EXPECT_EQ(CAppSettings::GetString(SETTINGS_NETWORK, SETTINGS_DEVICE_IP), QString::fromLatin1(DEFAULT_DEVICE_IP));
    m_pView->DeviceLink().StopIoWorker(true);

    // Its close button closes and deletes it; the pointer goes with it.
    Command(CAdv_Seting::IDC_CLOSE);
    // The close is a deferred delete, so the posted deletion is run here before the pointer is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_pDialog.isNull());
    EXPECT_EQ(g_pAdvSetingDlg, nullptr);
    // The view's calls after that touch nothing freed.
    ConnectWithoutTransport();
    m_pView->OnPresetReceived(0);
    g_pDisplayDlg->SetFactoryResetMode();
    g_pDisplayDlg->ShowPopup(true);
    g_pDisplayDlg->HidePopup();
    m_pView->DeviceLink().StopIoWorker(true);
    m_pView->DeviceLink().RestoreNetworkDefaults();
    g_strDeviceIp.Set(QStringLiteral("127.0.0.1"));
}

}  // namespace
