// The master-volume panel against a recording parent and view: what a
// typed value, the fader, Enter and Escape post, the mute button, the
// language and the locked skin.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "globals/GlobalObjects.h"
#include "model/DataDefine.h"
#include "model/DataLockState.h"
#include "model/WindowMessages.h"
#include "pages/input/GainDlg.h"
#include "platform/core/Language.h"
#include "platform/core/SystemMessages.h"
#include "platform/gui/ResourceStore.h"
#include "tests/common/RecordingTarget.h"
#include "tests/pages/RecordingMainView.h"

namespace {

// The view as the panel's parent sees it: records what is posted.
class CGainHost : public QWidget, public CRecordingTarget {};

// The panel lives inside a host that records what is posted to it. SetUp ends by draining whatever
// setup posted, so each test sees only its own messages.
class GainDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_byMasterOn = g_byMasterOn;
        g_bChinese = false;
        g_bDataLocked = false;
        host.resize(200, 260);
        panel.SetBackgroundBitmap(CGainDlg::IDB_BACK_CN);
        panel.Create(&host);
        panel.m_pView = &view;
        // The fader runs over 0 to 66 steps and starts at step 60.
        panel.SetSliderChannelBitmaps(357, 357, false, CLR_DEFAULT, 0, 0);
        panel.SetSliderThumbBitmaps(358, 282, false, CLR_DEFAULT, 0, 0);
        panel.SetSliderRange(0, 66, false);
        panel.setGeometry(6, 10, 94, 203);
        panel.SetVolume(60);
        host.show();
        // The host must be the active window, or the focus checks in the tests would fail.
        QApplication::setActiveWindow(&host);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
        Volumes();
    }
    void TearDown() override
    {
        g_byMasterOn = m_byMasterOn;
        g_bChinese = false;
        g_bDataLocked = false;
    }
    // The volumes posted since the last call.
    std::vector<int> Volumes()
    {
        // Posted messages are delivered first. Each volume message must carry the panel's control
        // id in wParam and the volume in lParam, and the record is cleared so the next call starts
        // empty.
        host.DeliverPosted();
        std::vector<int> volumes;
        for (const auto& m : host.Messages(WM_MASTER_VOLUME_CHANGED)) {
            EXPECT_EQ(m.wParam, WPARAM(GetDlgCtrlID(&panel)));
            volumes.push_back(int(m.lParam));
        }
        host.Clear();
        return volumes;
    }
    void Type(const QString& text, Qt::Key key)
    {
        // Anything posted by the click is drained, and Ctrl+A selects the old text so the typed
        // text replaces it.
        QTest::mouseClick(&panel.m_editVolume, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        panel.m_editVolume.setFocus();
        Volumes();
        QTest::keyClick(&panel.m_editVolume, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&panel.m_editVolume, text);
        QTest::keyClick(&panel.m_editVolume, key);
    }

    BYTE m_byMasterOn = 1;
    CGainHost host;
    CGainDlg panel;
    CRecordingMainView view;
};

TEST_F(GainDlgTest, ATypedVolumeIsClampedShownAndPostedByEnterOrEscape)
{
    struct Case {
        const char* typed;
        Qt::Key key;
        int steps;
        const char* shown;
    };
    // The steps are the dB value plus 60: -10 gives 50 and -20 gives 40. -70 clamps to 0, shown as
    // OFF, and 10 clamps to 66, shown as 6dB. Escape posts as well, and the panel keeps the focus.
    const Case cases[] = {
        {"-10", Qt::Key_Return, 50, "-10dB"}, {"-70", Qt::Key_Return, 0, "OFF"},
        {"10", Qt::Key_Return, 66, "6dB"},    {"-20", Qt::Key_Escape, 40, "-20dB"},
    };
    for (const Case& c : cases) {
        Type(QString::fromLatin1(c.typed), c.key);
        EXPECT_EQ(Volumes(), std::vector<int>{c.steps}) << c.typed;
        EXPECT_EQ(panel.m_editVolume.text(), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(panel.GetVolume(), c.steps) << c.typed;
        EXPECT_TRUE(panel.hasFocus()) << c.typed;
        EXPECT_TRUE(host.isVisible());
    }
}

TEST_F(GainDlgTest, TheFaderPostsWhileMovingAndOnReleaseFocusesTheField)
{
    panel.m_sliderVolume.SetValue(30);
    // Moving posts 30 and the final move posts 33. A move from the unrelated id 4242 posts
    // nothing, and the field shows 33 - 60 = -27 dB.
    SendMessage(&panel, WM_SLIDER_MOVING, CGainDlg::IDC_VOLUME_SLIDER, 0);
    panel.m_sliderVolume.SetValue(33);
    SendMessage(&panel, WM_SLIDER_MOVED, CGainDlg::IDC_VOLUME_SLIDER, 0);
    SendMessage(&panel, WM_SLIDER_MOVED, 4242, 0);
    EXPECT_EQ(Volumes(), (std::vector<int>{30, 33}));
    EXPECT_TRUE(panel.m_editVolume.hasFocus());
    EXPECT_EQ(panel.m_editVolume.text(), QStringLiteral("-27dB"));
    // Set from the view: nothing posted; outside the range only the fader.
    panel.SetVolume(12);
    // 70 lies above the 0 to 66 range: the fader takes it, while the field keeps 12.
    panel.SetVolume(70);
    EXPECT_TRUE(Volumes().empty());
    EXPECT_EQ(panel.GetVolume(), 70);
    EXPECT_EQ(panel.m_editVolume.GetValue(), 12);
}

TEST_F(GainDlgTest, MuteWritesTheMasterByteAndFlagsItem5OnlyWhileConnected)
{
    g_byMasterOn = 1;
    g_bSendSysItem5 = false;
    view.m_bConnected = true;
    QTest::mouseClick(&panel.m_btnMute, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    EXPECT_EQ(g_byMasterOn, 0);
    EXPECT_TRUE(panel.m_btnMute.GetCheck());
    // exchange both reads the flag and clears it, so the disconnected click below starts with a
    // clear flag.
    EXPECT_TRUE(g_bSendSysItem5.exchange(false));
    view.m_bConnected = false;
    // The second click toggles the mute back, but without a connection it flags nothing.
    QTest::mouseClick(&panel.m_btnMute, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    EXPECT_EQ(g_byMasterOn, 1);
    EXPECT_FALSE(panel.m_btnMute.GetCheck());
    EXPECT_FALSE(g_bSendSysItem5.load());
    EXPECT_TRUE(Volumes().empty());
}

TEST_F(GainDlgTest, TheHiddenControlsStayHiddenYetTheirHandlersPost)
{
    EXPECT_FALSE(panel.m_spinVolume.isVisible());
    EXPECT_FALSE(panel.m_btnDropList.isVisible());
    EXPECT_FALSE(panel.m_btnDropList.isEnabled());
    EXPECT_FALSE(panel.m_btnMixer.isVisible());
    panel.AddDropListItem(QStringLiteral("毫秒"));
    panel.AddDropListItem(QStringLiteral("厘米"));
    panel.SelectDropListItem(1);
    // Selecting item 1 is posted with lParam 2. The mixer command posts 1 and checks the hidden
    // button.
    SendMessage(&panel, WM_COMBOBTN_SELCHANGE, 0, 1);
    SendMessage(&panel, WM_COMMAND, CGainDlg::IDC_MIXER, 0);
    host.DeliverPosted();
    const auto picked = host.Messages(WM_DROPLIST_SELECTED);
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0].lParam, LPARAM(2));
    const auto mixer = host.Messages(WM_MIXER_TOGGLED);
    ASSERT_EQ(mixer.size(), 1u);
    EXPECT_EQ(mixer[0].lParam, LPARAM(1));
    EXPECT_TRUE(panel.m_btnMixer.GetCheck());
}

TEST_F(GainDlgTest, TheSkinFollowsLanguageAndLockAndOffReadsInChinese)
{
    panel.SetVolume(0);
    const QPoint probe(47, 4);
    struct Case {
        bool chinese, locked;
        UINT skin;
    };
    // One skin per language and lock state, compared with the panel at a single probe pixel. The
    // OFF text follows the language alone.
    for (const Case& c : {Case{false, false, 1153}, Case{true, false, 739}, Case{false, true, 1212},
                          Case{true, true, 1211}}) {
        g_bChinese = c.chinese;
        g_bDataLocked = c.locked;
        panel.m_editVolume.RefreshLanguage();
        const QImage shown = panel.grab().toImage();
        const QImage skin = CResourceStore::Image(QStringLiteral("BMP"), c.skin);
        EXPECT_EQ(shown.pixelColor(probe), skin.pixelColor(probe)) << c.skin;
        EXPECT_EQ(panel.m_editVolume.text(), c.chinese ? QStringLiteral("关闭") : QStringLiteral("OFF"));
    }
}

}  // namespace

TEST_F(GainDlgTest, TheThumbMaskReachesTheFader)
{
    // A mask picture all of one colour keys the whole thumb away: the fader
    // then shows as without a thumb.
    enum : UINT { ALL_KEY_MASK = 9106 };
    const QRect faderArea = panel.m_sliderVolume.geometry();
    // Thumb bitmaps 0 and 0 give the fader with no thumb, the reference image that the masked
    // fader must match.
    panel.SetSliderThumbBitmaps(0, 0, false, CLR_DEFAULT, 0, 0);
    const QImage noThumb = panel.grab(faderArea).toImage();
    panel.SetSliderThumbBitmaps(358, 282, true, CLR_DEFAULT, 0, 0);
    const QImage withThumb = panel.grab(faderArea).toImage();
    ASSERT_NE(withThumb, noThumb);

    // An all-white mask the size of the thumb is registered as a picture. ClearOverrides removes
    // it afterwards, so later tests use the stored images.
    QImage mask(panel.m_sliderVolume.ThumbRect().size(), QImage::Format_RGB32);
    mask.fill(Qt::white);
    CResourceStore::SetImage(QStringLiteral("BMP"), ALL_KEY_MASK, mask);
    panel.SetSliderThumbMask(ALL_KEY_MASK);
    EXPECT_EQ(panel.grab(faderArea).toImage(), noThumb);
    CResourceStore::ClearOverrides();
}
