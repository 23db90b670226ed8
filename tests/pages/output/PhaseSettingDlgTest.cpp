// The phase dialog of a strip's output: its set-up by polarity and
// language, the angle and frequency from field, spin and fader, the phase
// button, the heading and background, and what its edits share with the
// dynamics dialog (the limiter's attack and release words).
#include <gtest/gtest.h>

#include <memory>

#include <QTest>

#include "globals/GlobalObjects.h"
#include "graphs/NumEditValue.h"
#include "model/KTV_OutData.h"
#include "model/WindowMessages.h"
#include "pages/output/CurSYSDlg.h"
#include "pages/output/OutRoute_Dlg.h"
#include "pages/output/PhaseSettingDlg.h"
#include "platform/core/Language.h"
#include "platform/core/SystemMessages.h"
#include "platform/gui/DialogUnits.h"
#include "platform/gui/ResourceStore.h"
#include "platform/gui/WindowAttributes.h"
#include "tests/common/MessageBoxSpy.h"
#include "tests/common/gui/LineEditInput.h"
#include "tests/pages/output/DynamicsDialogTestSupport.h"

namespace {

class PhaseSettingDlgTest : public ::testing::Test {
protected:
    // The heading's bold font and the fields' font.
    static void SetUpTestSuite() { CreateGlobalObjects(); }
    // Each test starts from a fresh data model with a synced custom set and a strip bound to
    // output 0, so the polarity, limiter words and change flags a test leaves never reach the next
    // one.
    void SetUp() override
    {
        // The outputs take their start-up speaker positions when built.
        ResetParameterSetState();
        data = std::make_unique<CKTV_Data>();
        PrepareSyncedCustomSet(*data);
        // The strip is built after the data because it only points at the data's output; channel 0
        // matches that output.
        strip = std::make_unique<COutRouteDlg>();
        strip->m_nChannel = 0;
        strip->m_pOutput = data->GetOutput(0);
    }
    void TearDown() override
    {
        // The strip goes first because it holds a pointer into the data's output record.
        strip.reset();
        data.reset();
        // The language is global, so it is put back to English for the next test.
        g_bChinese = false;
        ResetParameterSetState();
    }

    // The host's part: the strip's output, channel and speaker name, then
    // the window.
    CPhaseSettingDlg& Open()
    {
        // The strip owns its phase dialog but never creates it, so each test plays the host and
        // fills in output, channel and name before calling Create.
        CPhaseSettingDlg& dialog = strip->m_dlgPhase;
        dialog.m_pOutput = strip->m_pOutput;
        dialog.m_nChannel = strip->m_nChannel;
        dialog.m_strName = COutRouteDlg::SpeakerTypeText(g_byOutputPosition[0], g_bChinese);
        dialog.Create(nullptr);
        return dialog;
    }

    // Tab gives the field focus the way a user would; Return commits the typed text, and the
    // dialog taking focus back shows the edit has been handled before the test reads the model.
    void TypeInto(CPhaseSettingDlg& dialog, CNumEdit& field, const QString& text)
    {
        FocusByTab(field);
        TypeText(field, text);
        QTest::keyClick(&field, Qt::Key_Return);
        ASSERT_TRUE(WaitFor([&] { return dialog.hasFocus(); }));
    }

    CKTV_OutData& Output() { return *data->GetOutput(0); }

    std::unique_ptr<CKTV_Data> data;
    std::unique_ptr<COutRouteDlg> strip;
};

// Construction only loads both background images; no child widget exists until Create lays the
// dialog out.
TEST_F(PhaseSettingDlgTest, TheStripsDialogIsNeverCreatedByTheStrip)
{
    EXPECT_FALSE(strip->m_dlgPhase.IsCreated());
    EXPECT_TRUE(strip->m_dlgPhase.findChildren<QWidget*>().isEmpty()) << "nothing laid out at construction";
    EXPECT_FALSE(strip->m_dlgPhase.m_bmpBackCN.isNull());
    EXPECT_FALSE(strip->m_dlgPhase.m_bmpBackEN.isNull());
}

TEST_F(PhaseSettingDlgTest, SetUpByPolarityAndLanguage)
{
    struct Case {
        bool chinese;
        int polarity;
        UINT face;
        UINT thumb;
        const char* title;
    };
    const Case cases[] = {
        {false, 0, 4370, 1177, "Sets of Phase"},
        {false, 1, 4373, 1176, "Sets of Phase"},
        {true, 0, 4380, 1177, "相位设置"},
        {true, 1, 4383, 1176, "相位设置"},
    };
    // Each case builds a new strip, so its dialog is laid out again under that polarity and
    // language.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "chinese " << c.chinese << ", polarity " << c.polarity);
        g_bChinese = c.chinese;
        {
            // Polarity is set under the parameter-set lock, as the model's setters are used
            // elsewhere.
            ParameterSetGuard guard(g_ParameterSetLock);
            Output().SetPolarity(BYTE(c.polarity));
        }
        strip = std::make_unique<COutRouteDlg>();
        strip->m_pOutput = data->GetOutput(0);
        CPhaseSettingDlg& dialog = Open();
        EXPECT_EQ(dialog.m_btnPhase.CurrentBitmapId(), c.face);
        EXPECT_EQ(dialog.m_sliderSwitch.ThumbBitmapId(), c.thumb);
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.title));
        // The static bitmap helper must agree with what the laid-out button shows, so a face
        // chosen outside the dialog matches its first face.
        UINT faces[3];
        CPhaseSettingDlg::PhaseButtonBitmaps(c.polarity, c.chinese, faces);
        EXPECT_EQ(faces[0], c.face);
    }
    // Only the last case's dialog is checked below (Chinese, polarity 1); the layout does not
    // depend on either setting.
    CPhaseSettingDlg& dialog = strip->m_dlgPhase;
    // The size comes from a dialog template of 542 by 239 units in 7-point Arial.
    EXPECT_EQ(dialog.size(), MapDialogRect(CRect(0, 0, 542, 239), DialogFont(QStringLiteral("Arial"), 7)).Size());
    EXPECT_TRUE(GetDlgItem(&dialog, 1)->isHidden());
    EXPECT_TRUE(GetDlgItem(&dialog, 2)->isHidden());
    // Both spins step plainly: their range came before the field's type.
    EXPECT_EQ(dialog.m_spinAngle.GetStepMode(), CNumSpin::MODE_PLAIN);
    EXPECT_EQ(dialog.m_spinFreq.GetStepMode(), CNumSpin::MODE_PLAIN);
    EXPECT_EQ(dialog.m_editAngle.GetValueType(), CNumEditValue::TYPE_ANGLE);
    EXPECT_EQ(dialog.m_editFreq.GetValueType(), CNumEditValue::TYPE_FREQUENCY);
    EXPECT_EQ(dialog.m_editAngle.GetLimitText(), 6);
    EXPECT_EQ(dialog.m_editFreq.GetLimitText(), 6);
    // Faders sized by their channel pictures, at their ids.
    const QSize angleChannel = CResourceStore::Image(QStringLiteral("BMP"), 1205).size();
    EXPECT_EQ(GetDlgItem(&dialog, 2850)->size(), angleChannel);
    EXPECT_EQ(GetDlgItem(&dialog, 2854)->size(), CResourceStore::Image(QStringLiteral("BMP"), 1175).size());
    // By the expectations in these tests, both faders sit 20 below the model: angle fader 0..180
    // is attack 20..200, and frequency fader 0..19980 is release 20..20000 Hz.
    EXPECT_EQ(dialog.m_sliderAngle.GetMax(), 180);
    EXPECT_EQ(dialog.m_sliderFreq.GetMax(), 19980);
    EXPECT_EQ(dialog.m_sliderAngle.ThumbBitmapId(), 1177u);
    EXPECT_EQ(dialog.m_sliderFreq.ThumbBitmapId(), 1206u);
    // The default limiter words: attack 20 (0°), release 20 Hz.
    EXPECT_EQ(dialog.m_editAngle.text(), QStringLiteral("0°"));
    EXPECT_EQ(dialog.m_editFreq.text(), QStringLiteral("20Hz"));
    // The fader reports its value in attack units, so attack 20 reads as 20 while the field shows
    // 0°.
    EXPECT_EQ(dialog.m_sliderAngle.GetValue(), 20);

    // The shown angle is twice the attack above 20: (200 - 20) * 2 = 360°, the top of the range.
    dialog.m_editAngle.SetValue(200);
    EXPECT_EQ(dialog.m_editAngle.text(), QStringLiteral("360°"));

    // Destroying the dialog drops every fader's thumb bitmap, including the phase switch's.
    dialog.OnDestroy();
    for (CBitmapSlider* fader : {&dialog.m_sliderAngle, &dialog.m_sliderFreq, &dialog.m_sliderSwitch})
        EXPECT_EQ(fader->ThumbBitmapId(), 0u);
}

TEST_F(PhaseSettingDlgTest, AngleAndFrequencyGoIntoTheLimiterRecord)
{
    CPhaseSettingDlg& dialog = Open();
    // The dialog must be shown and active for Tab focus and typed keys to reach its fields.
    ShowDialogActive(dialog);
    // 90° becomes attack 20 + 90 / 2 = 65, and 1000 Hz is stored as release 1000.
    TypeInto(dialog, dialog.m_editAngle, QStringLiteral("90"));
    TypeInto(dialog, dialog.m_editFreq, QStringLiteral("1000"));
    EXPECT_EQ(Output().GetAttack(), 65);
    EXPECT_EQ(Output().GetRelease(), 1000);
    EXPECT_EQ(dialog.m_sliderAngle.GetValue(), 65);
    EXPECT_EQ(dialog.m_sliderFreq.GetValue(), 1000);
    EXPECT_EQ(dialog.m_spinFreq.GetPos(), 1000);
    // Both edits leave the limiter dirty and go out together in a single write frame.
    EXPECT_EQ(ScanFrames(*data),
              std::vector<DynamicsFrame>{WriteFrame("04 00 23 00 00 08 00 A4 01 41 00 E8 03 00 00 80 AA")});

    // The stored value again writes nothing.
    TypeInto(dialog, dialog.m_editAngle, QStringLiteral("90"));
    TypeInto(dialog, dialog.m_editFreq, QStringLiteral("1000"));
    // Entering the value already stored leaves the limiter clean, so no frame follows.
    EXPECT_FALSE(Output().IsLimiterDirty());
    EXPECT_TRUE(ScanFrames(*data).empty());

    // The spins step by one count.
    QTest::keyClick(&dialog.m_editFreq, Qt::Key_Up);
    EXPECT_EQ(Output().GetRelease(), 1001);
    // One step down gives attack 64, shown as (64 - 20) * 2 = 88°.
    QTest::keyClick(&dialog.m_editAngle, Qt::Key_Down);
    EXPECT_EQ(Output().GetAttack(), 64);
    EXPECT_EQ(dialog.m_editAngle.text(), QStringLiteral("88°"));
}

TEST_F(PhaseSettingDlgTest, FaderMessagesCarryTheFadersValue)
{
    CPhaseSettingDlg& dialog = Open();
    for (const UINT message : {UINT(WM_SLIDER_MOVING), UINT(WM_SLIDER_MOVED)}) {
        SCOPED_TRACE(message);
        // Two positions keep the moving and moved messages apart in the checks.
        const int position = message == WM_SLIDER_MOVING ? 70 : 100;
        dialog.m_sliderAngle.SetPos(position);
        // lParam is the raw position; the dialog reads the fader's value.
        PostMessage(&dialog, message, 2850, position);
        // The posted message is only handled once the dialog delivers its queue.
        dialog.DeliverPosted();
        // Position 70 gives attack 90 and position 100 gives 120; the field and spin follow the
        // model.
        EXPECT_EQ(Output().GetAttack(), position + 20);
        EXPECT_EQ(dialog.m_spinAngle.GetPos(), position + 20);
        EXPECT_EQ(dialog.m_editAngle.GetValue(), position + 20);
    }
    // Frequency fader 4980 gives release 4980 + 20 = 5000 Hz.
    dialog.m_sliderFreq.SetPos(4980);
    EXPECT_EQ(SendMessage(&dialog, WM_SLIDER_MOVED, 2854, 4980), 1);
    EXPECT_EQ(Output().GetRelease(), 5000);
    EXPECT_EQ(dialog.m_editFreq.text(), QStringLiteral("5000Hz"));

    // Another fader's id: nothing, but the message is taken.
    data->ClearChangeFlags(false);
    dialog.m_sliderAngle.SetPos(10);
    // Ids 2853 and 2826 are neither the angle fader (2850) nor the frequency fader (2854), so
    // attack keeps the 120 from the moved message above.
    EXPECT_EQ(SendMessage(&dialog, WM_SLIDER_MOVING, 2853, 10), 1);
    EXPECT_EQ(SendMessage(&dialog, WM_SLIDER_MOVED, 2826, 10), 1);
    EXPECT_EQ(Output().GetAttack(), 120);
    EXPECT_FALSE(Output().IsLimiterDirty());
}

TEST_F(PhaseSettingDlgTest, ThePhaseButtonFlipsThePolarityAndBackAgain)
{
    g_bChinese = true;
    // Chinese is chosen so the flip is checked against the Chinese button faces.
    CPhaseSettingDlg& dialog = Open();
    ShowDialogActive(dialog);
    QTest::mouseClick(&dialog.m_btnPhase, Qt::LeftButton);
    // The first click takes the starting polarity 0 to 1 and sends one frame; the second click
    // brings back the starting faces.
    EXPECT_EQ(Output().GetPolarity(), 1);
    EXPECT_EQ(dialog.m_btnPhase.CurrentBitmapId(), 4383u);
    EXPECT_EQ(dialog.m_sliderSwitch.ThumbBitmapId(), 1176u);
    EXPECT_EQ(ScanFrames(*data),
              std::vector<DynamicsFrame>{WriteFrame("04 00 1F 00 00 08 00 01 01 58 02 00 00 00 06 EF AA")});
    QTest::mouseClick(&dialog.m_btnPhase, Qt::LeftButton);
    EXPECT_EQ(Output().GetPolarity(), 0);
    EXPECT_EQ(dialog.m_btnPhase.CurrentBitmapId(), 4380u);
    EXPECT_EQ(dialog.m_sliderSwitch.ThumbBitmapId(), 1177u);
}

TEST_F(PhaseSettingDlgTest, HeadingAndBackgroundByLanguage)
{
    for (const bool chinese : {false, true}) {
        SCOPED_TRACE(chinese ? "Chinese" : "English");
        g_bChinese = chinese;
        strip = std::make_unique<COutRouteDlg>();
        // Channel 4 is the fifth output, so its heading counts from one.
        strip->m_nChannel = 4;
        strip->m_pOutput = data->GetOutput(4);
        CPhaseSettingDlg& dialog = strip->m_dlgPhase;
        dialog.m_pOutput = strip->m_pOutput;
        dialog.m_nChannel = strip->m_nChannel;
        // A fixed name keeps the heading the same for both languages.
        dialog.m_strName = QStringLiteral("Sub");
        dialog.Create(nullptr);
        const QImage shown = Render(&dialog);
        const QImage& background = chinese ? dialog.m_bmpBackCN : dialog.m_bmpBackEN;
        const QImage& other = chinese ? dialog.m_bmpBackEN : dialog.m_bmpBackCN;
        // The title band of the background of the language, unchanged.
        const QRect band(0, 0, background.width(), 18);
        EXPECT_EQ(shown.copy(band).convertToFormat(QImage::Format_RGB32),
                  background.copy(band).convertToFormat(QImage::Format_RGB32));
        EXPECT_NE(shown.copy(band).convertToFormat(QImage::Format_RGB32),
                  other.copy(band).convertToFormat(QImage::Format_RGB32));
        // The heading "CH5  Sub" in grey from (280, 40).
        const QRect heading(280, 40, 120, 24);
        // More than 30 pixels near grey (tolerance 10) must fall in the heading box; none may fall
        // in the strip just left of it, so the text starts at x = 280.
        EXPECT_GT(CountPixels(shown, QColor(156, 156, 156), 10, heading), 30);
        EXPECT_EQ(CountPixels(shown, QColor(156, 156, 156), 10, QRect(200, 40, 78, 24)), 0);
    }
}

TEST_F(PhaseSettingDlgTest, AnAngleBelowTheRangeShowsOneBoxAndKeepsTheModel)
{
    {
        ParameterSetGuard guard(g_ParameterSetLock);
        // Attack 5 lies below the lowest attack of 20, and the cleared flags let the test see the
        // dialog write nothing back.
        Output().SetAttack(5);
        data->ClearChangeFlags(false);
    }
    // The spy is made before Open because the box appears while the dialog is created.
    CMessageBoxSpy boxes;
    CPhaseSettingDlg& dialog = Open();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Set Pos Error!"));
    EXPECT_EQ(Output().GetAttack(), 5);
    // The spin falls back to its minimum of 20 while the model keeps 5 and stays clean.
    EXPECT_EQ(dialog.m_spinAngle.GetPos(), 20);
    EXPECT_FALSE(Output().IsLimiterDirty());
}

TEST_F(PhaseSettingDlgTest, APhaseEditShowsInTheDynamicsDialog)
{
    CPhaseSettingDlg& dialog = Open();
    // The handlers are called directly with attack 65 and release 1000; no window needs to be
    // shown.
    dialog.OnAngleChanged(65);
    dialog.OnFreqChanged(1000);
    CCurSYSDlg dynamics;
    dynamics.m_pData = data.get();
    // The spy catches any out-of-range box the dynamics dialog raises while it initialises;
    // in-range values raise none.
    CMessageBoxSpy boxes;
    dynamics.OnInitDialog();
    // The dynamics dialog reads the same attack 65; release 1000 shows there as spin position
    // 1050.
    EXPECT_EQ(dynamics.m_spinAttack[0].GetPos(), 65);
    EXPECT_EQ(dynamics.m_editAttack[0].text(), QStringLiteral("59ms"));
    EXPECT_EQ(dynamics.m_spinRelease[0].GetPos(), 1050);
    EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
