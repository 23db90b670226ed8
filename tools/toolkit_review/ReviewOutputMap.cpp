// The "output-map" sheet: the output page after the map was reset to its
// default positions (buttons of outputs 1-4, 11 and 12, output 1's lit),
// English above Chinese; "delay-panel": the delay side panel in each unit,
// English above Chinese; "link-prompts": the L/R link's direction question,
// the channel-pair question and the join-group buttons in both languages.
#include <QApplication>
#include <QPushButton>

#include "globals/GlobalObjects.h"
#include "globals/ReMap_Dlg.h"
#include "globals/SpeakerTypeMenu.h"
#include "model/DataDefine.h"
#include "model/KTV_Data.h"
#include "model/SpeakerPosition.h"
#include "pages/output/All_Link_Dlg.h"
#include "pages/output/CH_Link_Dlg.h"
#include "pages/output/ChangeGroupNum.h"
#include "pages/output/DelayDlg.h"
#include "pages/output/OutputDlg.h"
#include "platform/core/Language.h"
#include "platform/gui/ModalDialog.h"
#include "tools/toolkit_review/ReviewSheet.h"
#include "tools/toolkit_review/ReviewWidgets.h"

namespace {

QImage RenderOutputMap()
{
    // The default data is loaded before the page is created and attached.
    InitDefaultDeviceData();
    CKTV_Data data;
    COutputDlg page;
    page.Create(nullptr);
    page.AttachData(&data);
    page.show();
    // The reset question answered "Default".
    const ModalDialogHook previous = SetModalDialogHook([](QDialog& dialog) {
        if (auto* remap = qobject_cast<CReMap_Dlg*>(&dialog))
            remap->Button(CReMap_Dlg::IDC_DEFAULT)->click();
        return dialog.result();
    });
    std::vector<QImage> rows;
    for (bool chinese : {false, true}) {
        g_bChinese = chinese;
        // In each language the page is relabelled, output 0 is made current and the page refreshed
        // before the reset. The reset's question is answered by the hook, and processEvents lets
        // queued work run before the top 1278 x 383 is grabbed.
        page.OnLanguageChanged();
        g_nCurOutput = 0;
        page.RefreshPage();
        page.ResetOutputMap();
        QCoreApplication::processEvents();
        rows.push_back(page.grab(QRect(0, 0, 1278, 383)).toImage());
    }
    SetModalDialogHook(previous);
    g_bChinese = false;
    // Along with g_bChinese, the speaker-type menu is reloaded as the English set.
    LoadSpeakerTypeMenu(MENU_SPEAKER_TYPE_EN);
    return StackReviewRows(rows, 8, QColor(0x20, 0x22, 0x28));
}

QImage RenderDelayPanel()
{
    std::vector<QImage> rows;
    for (bool chinese : {false, true}) {
        g_bChinese = chinese;
        std::vector<QImage> shots;
        // Units 1 to 3 each pass exactly one true flag to RefreshLanguage, and each unit gets a
        // fresh host and panel.
        for (int unit = 1; unit <= 3; ++unit) {
            QWidget host;
            host.resize(93, 111);
            CDelayDlg panel;
            panel.Create(&host);
            panel.setGeometry(0, 0, 93, 111);
            panel.RefreshLanguage(unit == 1, unit == 2, unit == 3);
            shots.push_back(ReviewShot(host));
        }
        rows.push_back(ReviewSideBySide(shots));
    }
    g_bChinese = false;
    return StackReviewRows(rows, 8, Qt::white);
}

QImage RenderLinkPrompts()
{
    std::vector<QImage> rows;
    for (bool chinese : {false, true}) {
        g_bChinese = chinese;
        CAll_Link_Dlg direction;
        // OnInitDialog is called directly, without running the dialog. Fields such as m_nPair and
        // m_bGroupEnabled are set before it.
        direction.OnInitDialog();
        CCH_Link_Dlg pair;
        pair.m_nPair = 1;
        pair.OnInitDialog();
        CChangeGroupNum group;
        group.m_bGroupEnabled[1] = 0;
        group.OnInitDialog();
        rows.push_back(ReviewSideBySide({ReviewShot(direction), ReviewShot(pair), ReviewShot(group)}));
    }
    g_bChinese = false;
    return StackReviewRows(rows, 8, Qt::white);
}

}  // namespace

// The three sheets are registered under their names, each with its render function.
ORVANE_REVIEW_SHEET("output-map", RenderOutputMap);
ORVANE_REVIEW_SHEET("delay-panel", RenderDelayPanel);
ORVANE_REVIEW_SHEET("link-prompts", RenderLinkPrompts);
