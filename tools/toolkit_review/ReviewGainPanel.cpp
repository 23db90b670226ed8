// The "master-panel" sheet: the master-volume panel in English and Chinese,
// at -10 dB, muted at OFF, and while the data are locked.
#include "globals/GlobalObjects.h"
#include "model/DataLockState.h"
#include "pages/input/GainDlg.h"
#include "platform/core/Language.h"
#include "tools/toolkit_review/ReviewSheet.h"
#include "tools/toolkit_review/ReviewWidgets.h"

namespace {

// Sets the language and lock globals before the panel is built, then puts both back to false after
// the shot, whatever was passed in. That way the next sheet starts in English and unlocked.
QImage RenderGainPanel(bool chinese, int steps, bool muted, bool locked)
{
    g_bChinese = chinese;
    g_bDataLocked = locked;
    QWidget sheet;
    CGainDlg panel;
    panel.SetBackgroundBitmap(chinese ? CGainDlg::IDB_BACK_CN : CGainDlg::IDB_BACK_EN);
    panel.Create(&sheet);
    panel.SetSliderChannelBitmaps(357, 357, false, CLR_DEFAULT, 0, 0);
    panel.SetSliderThumbBitmaps(358, 282, false, CLR_DEFAULT, 0, 0);
    // The bitmaps, the 0-66 range and the geometry are all set before SetVolume, so the step count
    // lands on a slider that already has its range.
    panel.SetSliderRange(0, 66, false);
    panel.setGeometry(0, 0, 94, 203);
    panel.m_editVolume.RefreshLanguage();
    panel.SetVolume(steps);
    panel.m_btnMute.SetCheck(muted);
    sheet.resize(94, 203);
    const QImage image = ReviewShot(sheet);
    g_bChinese = false;
    g_bDataLocked = false;
    return image;
}

QImage RenderGainPanels()
{
    std::vector<QImage> shots;
    // Each language gets three looks: 50 steps unmuted, 0 steps with mute checked, and the full 66
    // steps while locked. The three English shots come first, then the three Chinese ones.
    for (bool chinese : {false, true}) {
        shots.push_back(RenderGainPanel(chinese, 50, false, false));
        shots.push_back(RenderGainPanel(chinese, 0, true, false));
        shots.push_back(RenderGainPanel(chinese, 66, false, true));
    }
    return ReviewSideBySide(shots);
}
}  // namespace

ORVANE_REVIEW_SHEET("master-panel", RenderGainPanels);
