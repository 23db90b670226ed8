// The user panel over the real view: its pages, the preset buttons with and
// without a link, the received-preset and lost-link messages, the language
// switch, the connect button, the close button and the advanced entry.
#include <QPointer>
#include <QTest>

#include "app/DisplayDlg.h"
#include "link/LinkDisplays.h"

#include "model/WorkingStrings.h"
#include "pages/input/AddSet_Dlg.h"
#include "pages/input/Add_PW_Dlg.h"
#include "platform/core/Language.h"
#include "platform/gui/ModalDialog.h"
#include "tests/pages/input/DialogTestSupport.h"

namespace {

class AddSetDlgTest : public DialogAppTest {
protected:
    // The panel gets the base fixture's view before Create, and pending events are processed after
    // show so the checks below see the panel on screen.
    void SetUp() override
    {
        DialogAppTest::SetUp();
        m_panel.m_pView = m_pView;
        m_panel.Create();
        m_panel.show();
        QCoreApplication::processEvents();
    }
    // The modal hook is cleared so a lambda set by one test cannot answer dialogs in the next.
    void TearDown() override
    {
        SetModalDialogHook(nullptr);
        DialogAppTest::TearDown();
    }
    // The command arrives the way a button click does, with the id in the low word and
    // notification 0 in the high word.
    void Command(int id) { SendMessage(&m_panel, WM_COMMAND, MAKEWPARAM(UINT(id), 0), 0); }
    // Checked buttons are counted over all PRESET_BUTTONS, hidden ones included, so the tests can
    // see that at most one is lit.
    int LitPresets()
    {
        int lit = 0;
        for (int n = 1; n <= CAddSet_Dlg::PRESET_BUTTONS; ++n)
            lit += m_panel.PresetButton(n).GetCheck() ? 1 : 0;
        return lit;
    }
    CAddSet_Dlg m_panel;
};

TEST_F(AddSetDlgTest, PagesShowTheirButtons)
{
    struct Page {
        int page;
        bool presets, back, advanced, presetsPage, language;
    };
    // Page 0 shows advanced, presets page and language; page 1 shows presets 1 to 6 and back.
    const Page pages[] = {{0, false, false, true, true, true}, {1, true, true, false, false, false}};
    EXPECT_EQ(m_panel.Page(), 0);
    EXPECT_EQ(m_panel.size(), QSize(421, 632));
    for (const Page& p : pages) {
        SCOPED_TRACE(p.page);
        // In the first round, back is sent while the panel is already on page 0, so it must leave
        // the page as it is; the presets page command then reaches page 1.
        Command(p.page == 0 ? CAddSet_Dlg::IDC_BACK : CAddSet_Dlg::IDC_PRESETS_PAGE);
        EXPECT_EQ(m_panel.Page(), p.page);
        for (int n = 1; n <= 6; ++n)
            EXPECT_EQ(m_panel.PresetButton(n).isVisible(), p.presets) << n;
        for (int n = 7; n <= 10; ++n)
            EXPECT_FALSE(m_panel.PresetButton(n).isVisible()) << n;
        EXPECT_EQ(m_panel.m_btnBack.isVisible(), p.back);
        EXPECT_EQ(m_panel.m_btnAdvanced.isVisible(), p.advanced);
        EXPECT_EQ(m_panel.m_btnPresetsPage.isVisible(), p.presetsPage);
        EXPECT_EQ(m_panel.m_btnLanguage.isVisible(), p.language);
    }
}

TEST_F(AddSetDlgTest, PresetsRecallTheirSlotWhileConnectedAndSayWhyNotOtherwise)
{
    Command(CAddSet_Dlg::IDC_PRESETS_PAGE);
    // IDC_PRESET_1 + 2 is the third button; without a connection it shows one message box, lights
    // nothing and queues no frame.
    Command(CAddSet_Dlg::IDC_PRESET_1 + 2);
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(m_boxes.shown[0].text, QStringLiteral("Connection failure!"));
    EXPECT_EQ(LitPresets(), 0);
    EXPECT_TRUE(TakeQueued().empty());

    ConnectWithoutTransport();
    Command(CAddSet_Dlg::IDC_PRESET_1 + 2);
    EXPECT_TRUE(m_panel.PresetButton(3).GetCheck());
    // The panel keeps the preset zero-based (2), while the global holds it one-based (3).
    EXPECT_EQ(m_panel.m_nCurPreset, 2);
    EXPECT_EQ(g_byCurrentPreset, 3);
    const auto queued = TakeQueued();
    ASSERT_FALSE(queued.empty());
    bool slotThree = false;
    // Some queued frame must carry 3 at byte 6; the size check keeps that index inside the frame.
    for (const auto& frame : queued)
        slotThree = slotThree || (frame.size() > 6 && frame[6] == 3);
    EXPECT_TRUE(slotThree);
    // Presets 7 to 10, which the device lacks, do nothing at all.
    g_bDeviceSynced = true;
    // IDC_PRESET_1 + n - 1 is button n; g_bDeviceSynced was set just before, so a handler that
    // cleared it would show below.
    for (int n = 7; n <= 10; ++n)
        Command(CAddSet_Dlg::IDC_PRESET_1 + n - 1);
    EXPECT_TRUE(g_bDeviceSynced);
    EXPECT_TRUE(TakeQueued().empty());
    EXPECT_EQ(LitPresets(), 1);

    // A received preset lights its button; 0 and 11 change nothing; a lost
    // link unlights it.
    for (WPARAM n : {WPARAM(5), WPARAM(0), WPARAM(11)}) {
        // Preset 5 moves the light from button 3 to button 5; 0 and 11 fall outside 1 to 10 and
        // leave it there; DeliverPosted handles each posted message at once.
        PostMessage(&m_panel, WM_PRESET_RECEIVED, n, 0);
        m_panel.DeliverPosted();
    }
    EXPECT_TRUE(m_panel.PresetButton(5).GetCheck());
    EXPECT_EQ(LitPresets(), 1);
    // The connect button is checked first so the test can see the failed link uncheck it.
    m_panel.m_btnConnect.SetCheck(true);
    PostMessage(&m_panel, WM_LINK_FAILED, 0, 0);
    m_panel.DeliverPosted();
    EXPECT_EQ(LitPresets(), 0);
    EXPECT_FALSE(m_panel.m_btnConnect.GetCheck());
}

TEST_F(AddSetDlgTest, TheLanguageButtonSwitchesTheWholeProgram)
{
    EXPECT_FALSE(m_panel.m_btnLanguage.GetCheck());
    // Button 5's image is stored to check that the switch leaves it unchanged while button 1's
    // image changes.
    const UINT preset5 = m_panel.PresetButton(5).CurrentBitmapId();
    Command(CAddSet_Dlg::IDC_LANGUAGE);
    EXPECT_TRUE(g_bChinese);
    EXPECT_TRUE(m_panel.m_btnLanguage.GetCheck());
    EXPECT_EQ(m_panel.m_btnConnect.CurrentBitmapId(), 884u);
    EXPECT_EQ(m_panel.m_btnAdvanced.CurrentBitmapId(), 924u);
    EXPECT_EQ(m_panel.PresetButton(1).CurrentBitmapId(), 896u);
    EXPECT_EQ(m_panel.PresetButton(5).CurrentBitmapId(), preset5);
    // The switch also reaches the view's master panel, not only this panel.
    EXPECT_EQ(m_pView->m_masterPanel.BackgroundBitmap(), 739u);
    Command(CAddSet_Dlg::IDC_LANGUAGE);
    EXPECT_FALSE(g_bChinese);
    EXPECT_EQ(m_panel.m_btnConnect.CurrentBitmapId(), 890u);
    EXPECT_EQ(m_panel.PresetButton(1).CurrentBitmapId(), 916u);
}

TEST_F(AddSetDlgTest, TheConnectButtonShowsWhatTheViewReports)
{
    // Connected: the view's own button action disconnects.
    ConnectWithoutTransport();
    // The state is set up as if connected, with preset 2 lit and kept zero-based as 1.
    m_panel.m_btnConnect.SetCheck(true);
    m_panel.PresetButton(2).SetCheck(true);
    m_panel.m_nCurPreset = 1;
    Command(CAddSet_Dlg::IDC_CONNECT);
    EXPECT_FALSE(m_pView->IsConnected());
    EXPECT_FALSE(m_panel.m_btnConnect.GetCheck());
    EXPECT_EQ(LitPresets(), 0);
}

TEST_F(AddSetDlgTest, CloseWaitsForATransferAndTheAdvancedEntryNeedsThePassword)
{
    // QPointer turns null once the popup is deleted, and the end of the test checks that.
    QPointer<CDisplayDlg> popup = g_pDisplayDlg;
    ASSERT_FALSE(popup.isNull());
    // While a transfer is busy, close is ignored: the panel stays visible and the popup stays the
    // same object.
    g_bTransferBusy = true;
    Command(CAddSet_Dlg::IDC_CLOSE);
    EXPECT_TRUE(m_panel.isVisible());
    EXPECT_EQ(g_pDisplayDlg, popup.data());
    g_bTransferBusy = false;

    // Refused: the panel stays as it was.
    SetModalDialogHook([](QDialog& dialog) {
        auto& prompt = dynamic_cast<CAdd_PW_Dlg&>(dialog);
        prompt.m_editPassword.setText(QStringLiteral("KQ3175"));
        prompt.OnOK();
        return prompt.result();
    });
    Command(CAddSet_Dlg::IDC_ADVANCED);
    EXPECT_TRUE(m_panel.isVisible());
    EXPECT_EQ(m_panel.m_bAdvancedRequested, 0);
    // Accepted: the panel ends with IDOK and the request.
    SetModalDialogHook([](QDialog& dialog) {
        auto& prompt = dynamic_cast<CAdd_PW_Dlg&>(dialog);
        prompt.m_editPassword.setText(g_strAdvPassword);
        prompt.OnOK();
        return prompt.result();
    });
    Command(CAddSet_Dlg::IDC_ADVANCED);
    EXPECT_EQ(m_panel.m_bAdvancedRequested, 1);
    EXPECT_EQ(m_panel.result(), int(IDOK));
    EXPECT_FALSE(m_panel.isVisible());

    // Escape and Enter close nothing; the close button ends it.
    m_panel.show();
    QTest::keyClick(&m_panel, Qt::Key_Escape);
    QTest::keyClick(&m_panel, Qt::Key_Return);
    EXPECT_TRUE(m_panel.isVisible());
    Command(CAddSet_Dlg::IDC_CLOSE);
    EXPECT_FALSE(m_panel.isVisible());
    EXPECT_EQ(m_panel.result(), int(IDCANCEL));

    // The popup was discarded for a new hidden one, which the bar's slot
    // and the link's hooks reach.
    EXPECT_TRUE(popup.isNull());
    ASSERT_NE(g_pDisplayDlg, nullptr);
    EXPECT_FALSE(g_pDisplayDlg->IsShown());
    // The transfer progress global points at the new popup's progress display.
    EXPECT_EQ(g_pTransferProgress.Get(), g_pDisplayDlg->Progress().Display());
    ConnectWithoutTransport();
    // Queuing command 65 while connected shows the hidden popup in factory mode.
    m_pView->QueueCommand(65, 0);
    EXPECT_TRUE(g_pDisplayDlg->IsShown());
    EXPECT_TRUE(g_pDisplayDlg->IsFactoryMode());
    // The popup is hidden again so it does not stay on screen after the test.
    g_pDisplayDlg->HidePopup();
}

}  // namespace
