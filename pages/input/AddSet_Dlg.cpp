/*
 * A frameless, skinned panel for connecting, recalling machine presets and opening the advanced
 * settings. Create places each template button by index from a table, hides presets 7 to 10, runs
 * OnInitDialog and then filters every child's keys. Button clicks reach WindowProc as WM_COMMAND
 * ids and go to handlers that call m_pView for the link, recall, language and transfer popup; the
 * panel itself keeps only the lit preset index, which UncheckLitPreset must read before it
 * changes, and the page number that paintEvent and ShowPage share. Keys never reach QDialog's own
 * handling, and reject does not close the panel.
 */
#include "pages/input/AddSet_Dlg.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "model/SharedTexts.h"
#include "model/WindowMessages.h"
#include "pages/MainView.h"
#include "pages/input/Add_PW_Dlg.h"
#include "platform/core/Language.h"
#include "platform/core/MessageBoxHook.h"
#include "platform/core/SystemMessages.h"
#include "platform/gui/DialogUnits.h"
#include "platform/gui/LogFont.h"
#include "platform/gui/ModalDialog.h"
#include "platform/gui/ResourceStore.h"
#include "platform/gui/WindowAttributes.h"

namespace {
// Template 874 in dialog units of the system font: where each control's
// top-left corner stands (the buttons take their bitmaps' sizes).
struct PanelPlace {
    int id;
    int x, y;
};
// Entry i is applied to byId[i] in Create by position, not by id, so this table and that array
// must keep the same order: entry 0 (2819) goes to the connect button, entries 3 to 12 (2822 to
// 2831) to presets 1 to 10, and entry 16 (2835) to the language button.
const PanelPlace kPanelPlaces[] = {
    {2819, 11, 7},   {2820, 139, 12}, {2821, 150, 9},  {2822, 22, 62},  {2823, 96, 62},  {2824, 22, 104},
    {2825, 96, 104}, {2826, 22, 160}, {2827, 96, 160}, {2828, 22, 202}, {2829, 96, 202}, {2830, 22, 244},
    {2831, 96, 244}, {2832, 36, 224}, {2833, 36, 248}, {2834, 55, 286}, {2835, 59, 295},
};
// The template's size in dialog units; it sets the window size only when the presets background
// bitmap fails to load.
const CRect kPanelDialog(0, 0, 187, 316);

QFont PanelTemplateFont()
{
    // If the system font's description cannot be turned into a font, Qt's default font is used
    // instead.
    return CreateFontIndirect(SystemFontLogFont()).value_or(QFont());
}
}  // namespace

CAddSet_Dlg::CAddSet_Dlg(QWidget* parent)
    : QDialog(parent),
      m_btnPreset9(this),
      m_btnPreset8(this),
      m_btnPreset7(this),
      m_btnPreset6(this),
      m_btnPreset5(this),
      m_btnPreset4(this),
      m_btnPreset3(this),
      m_btnPreset1(this),
      m_btnPreset2(this),
      m_btnPreset10(this),
      m_btnPresetsPage(this),
      m_btnBack(this),
      m_btnAdvanced(this),
      m_btnMinimize(this),
      m_btnLanguage(this),
      m_btnConnect(this),
      m_btnClose(this)
{
    // The children take this font; click focus lets the panel itself hold the focus, which
    // PreTranslateMessage and reject move there.
    setFont(PanelTemplateFont());
    setFocusPolicy(Qt::ClickFocus);
}

CBitButton& CAddSet_Dlg::PresetButton(int n)
{
    CBitButton* const buttons[PRESET_BUTTONS] = {&m_btnPreset1, &m_btnPreset2, &m_btnPreset3, &m_btnPreset4,
                                                 &m_btnPreset5, &m_btnPreset6, &m_btnPreset7, &m_btnPreset8,
                                                 &m_btnPreset9, &m_btnPreset10};
    // Out-of-range numbers are clamped rather than rejected: 0 gives preset 1 and 11 gives preset
    // 10, so the index into the array is always 0 to 9.
    return *buttons[std::clamp(n, 1, int(PRESET_BUTTONS)) - 1];
}

bool CAddSet_Dlg::Create()
{
    const QFont font = PanelTemplateFont();
    CBitButton* const byId[] = {&m_btnConnect,  &m_btnMinimize, &m_btnClose,      &m_btnPreset1, &m_btnPreset2,
                                &m_btnPreset3,  &m_btnPreset4,  &m_btnPreset5,    &m_btnPreset6, &m_btnPreset7,
                                &m_btnPreset8,  &m_btnPreset9,  &m_btnPreset10,   &m_btnAdvanced, &m_btnPresetsPage,
                                &m_btnBack,     &m_btnLanguage};
    for (std::size_t i = 0; i < std::size(kPanelPlaces); ++i) {
        const PanelPlace& place = kPanelPlaces[i];
        // A zero-size rectangle maps only the corner to pixels; each button's size comes from its
        // bitmaps.
        byId[i]->move(MapDialogRect(CRect(place.x, place.y, place.x, place.y), font).TopLeft());
        // The id set here is what WindowProc receives as the WM_COMMAND id.
        SetDlgCtrlID(byId[i], place.id);
    }
    // Presets 7 to 10 have no skins and no page shows them.
    for (int n = PRESETS_SHOWN + 1; n <= PRESET_BUTTONS; ++n)
        PresetButton(n).hide();
    // The filter goes on only after set-up, and only on the children that exist at that moment; a
    // widget created later gets no key filtering.
    const bool done = OnInitDialog();
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    return done;
}

bool CAddSet_Dlg::OnInitDialog()
{
    // 1.
    m_bmpPresetsCn = CResourceStore::Image(QStringLiteral("BMP"), IDB_PRESETS_CN);
    m_bmpPresetsEn = CResourceStore::Image(QStringLiteral("BMP"), IDB_PRESETS_EN);
    m_bmpMain = CResourceStore::Image(QStringLiteral("BMP"), IDB_MAIN);
    // Both are reset on every set-up, so an earlier accepted password or lit preset does not carry
    // over.
    m_bAdvancedRequested = 0;
    m_nCurPreset = 0;
    // 2.
    setFixedSize(!m_bmpPresetsCn.isNull() ? m_bmpPresetsCn.size()
                                          : MapDialogRect(kPanelDialog, PanelTemplateFont()).Size());
    // 3.
    m_btnLanguage.SetBitmaps(878, 879, 880, 881, 882, 883);
    ApplyLanguageSkins();
    // Presets 5 and 6 use the same skin series in both languages, normal 896 + n - 1 and lit 906 +
    // n - 1 (preset 5: 900 and 910), so ApplyLanguageSkins leaves them alone.
    for (int n = 5; n <= PRESETS_SHOWN; ++n)
        PresetButton(n).SetBitmaps(896 + UINT(n) - 1, 906 + UINT(n) - 1, 906 + UINT(n) - 1, 906 + UINT(n) - 1,
                                   906 + UINT(n) - 1, 906 + UINT(n) - 1);
    m_btnMinimize.SetBitmaps(934, 935, 935, 0, 0, 0);
    m_btnClose.SetBitmaps(936, 937, 937, 0, 0, 0);
    for (int n = 1; n <= PRESETS_SHOWN; ++n)
        PresetButton(n).SetCheck(false);
    for (CBitButton* button : {&m_btnAdvanced, &m_btnPresetsPage, &m_btnMinimize, &m_btnClose})
        button->SetCheck(false);
    // 4. A top-level window with its own taskbar button.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinMaxButtonsHint);
    setWindowTitle(g_strPanelTitle);
    // 5.
    ShowPage(m_nPage);
    return true;
}

void CAddSet_Dlg::ApplyLanguageSkins()
{
    // The flag is read once, so the buttons cannot get skins from different languages.
    const bool chinese = g_bChinese;
    if (chinese) {
        m_btnConnect.SetBitmaps(884, 885, 885, 886, 887, 887);
        m_btnBack.SetBitmaps(888, 889, 889, 0, 0, 0);
        m_btnAdvanced.SetBitmaps(924, 925, 926, 0, 0, 0);
        m_btnPresetsPage.SetBitmaps(930, 931, 931, 0, 0, 0);
    } else {
        m_btnConnect.SetBitmaps(890, 891, 891, 892, 893, 893);
        m_btnBack.SetBitmaps(894, 895, 895, 0, 0, 0);
        m_btnAdvanced.SetBitmaps(927, 928, 929, 0, 0, 0);
        m_btnPresetsPage.SetBitmaps(932, 933, 933, 0, 0, 0);
    }
    // Presets 1 to 4: Chinese uses 896 + i and 906 + i, English uses 916 + i and 920 + i. For
    // preset 3 (i = 2) that is 898 and 908, or 918 and 922.
    for (int i = 0; i < 4; ++i) {
        const UINT normal = (chinese ? 896 : 916) + UINT(i);
        const UINT lit = (chinese ? 906 : 920) + UINT(i);
        PresetButton(i + 1).SetBitmaps(normal, lit, lit, lit, lit, lit);
    }
}

void CAddSet_Dlg::ShowPage(int page)
{
    m_nPage = page;
    // Any non-zero page is the presets page; the main page shows the advanced, presets and
    // language buttons instead.
    const bool presets = page != 0;
    for (int n = 1; n <= PRESETS_SHOWN; ++n)
        PresetButton(n).setVisible(presets);
    m_btnBack.setVisible(presets);
    m_btnAdvanced.setVisible(!presets);
    m_btnPresetsPage.setVisible(!presets);
    m_btnLanguage.setVisible(!presets);
    m_btnLanguage.SetCheck(g_bChinese);
    // The background depends on m_nPage, so the page change is repainted.
    update();
}

void CAddSet_Dlg::OnPresetButton(int n)
{
    // The device holds presets 1 to 6 only.
    if (n < 1 || n > PRESETS_SHOWN)
        return;
    // A null view counts as not connected and gets the failure box; the second argument 1 is
    // passed but not read by the view.
    if (m_pView != nullptr && m_pView->IsConnected()) {
        m_pView->RecallPreset(n, 1);
        // The old button is unlit before m_nCurPreset changes, because UncheckLitPreset reads that
        // index.
        UncheckLitPreset();
        m_nCurPreset = n - 1;
        PresetButton(n).SetCheck(true);
        return;
    }
    AppMessageBox(g_bChinese ? QStringLiteral("连接失败  请检查USB线缆是否插好或重启计算机和设备后再尝试连接!")
                             : QStringLiteral("Connection failure!"),
                  MB_OK, 0);
}

void CAddSet_Dlg::UncheckLitPreset()
{
    // m_nCurPreset 0 to 9 gives buttons 1 to 10 through PresetButton's clamp.
    PresetButton(m_nCurPreset + 1).SetCheck(false);
}

void CAddSet_Dlg::OnConnectButton()
{
    // With no view the result is "not connected"; ToggleConnection either disconnects or connects,
    // and returns 1 only when a link is up afterwards.
    const bool connected = m_pView != nullptr && m_pView->ToggleConnection() != 0;
    if (connected) {
        m_btnConnect.SetCheck(true);
        return;
    }
    // A disconnect or a failed connect unlights both the connect button and the lit preset.
    // m_nCurPreset keeps its value, so a later recall unlights the same button again.
    m_btnConnect.SetCheck(false);
    UncheckLitPreset();
}

void CAddSet_Dlg::OnAdvancedButton()
{
    // The password prompt has no parent and runs modally; the panel continues only after it
    // closes.
    CAdd_PW_Dlg prompt(nullptr);
    prompt.Create();
    RunModalDialog(prompt);
    if (prompt.m_bPasswordAccepted == 1) {
        m_bAdvancedRequested = 1;
        // Ending with IDOK lets the creator read m_bAdvancedRequested and open the advanced
        // dialog.
        done(IDOK);
    }
}

void CAddSet_Dlg::OnLanguageButton()
{
    // The shared flag changes first, so the panel's skins and the view's ApplyLanguage both read
    // the new language.
    g_bChinese = g_bChinese ? 0 : 1;
    m_btnLanguage.SetCheck(g_bChinese);
    ApplyLanguageSkins();
    if (m_pView != nullptr)
        m_pView->ApplyLanguage();
}

void CAddSet_Dlg::OnCloseButton()
{
    // A transfer shows its popup: the panel stays.
    if (m_pView != nullptr) {
        // While a transfer runs, closing is refused; otherwise the popup is replaced before the
        // panel ends. With no view the panel closes at once.
        if (m_pView->IsTransferPopupShown())
            return;
        m_pView->RenewTransferPopup();
    }
    done(IDCANCEL);
}

void CAddSet_Dlg::OnPresetReceived(WPARAM n)
{
    // WPARAM is unsigned, so n < 1 means n == 0. This only relights a button from a posted number
    // and recalls nothing.
    if (n < 1 || n > WPARAM(PRESETS_SHOWN))
        return;
    UncheckLitPreset();
    m_nCurPreset = int(n) - 1;
    PresetButton(int(n)).SetCheck(true);
}

void CAddSet_Dlg::OnLinkFailed()
{
    m_btnConnect.SetCheck(false);
    UncheckLitPreset();
}

LRESULT CAddSet_Dlg::WindowProc(UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_COMMAND: {
        const int id = int(LOWORD(wParam));
        // Ids 2822 to 2831 give presets 1 to 10; OnPresetButton ignores 7 to 10.
        if (id >= IDC_PRESET_1 && id <= IDC_PRESET_10)
            OnPresetButton(id - IDC_PRESET_1 + 1);
        else if (id == IDC_PRESETS_PAGE)
            ShowPage(1);
        else if (id == IDC_BACK)
            ShowPage(0);
        else if (id == IDC_ADVANCED)
            OnAdvancedButton();
        else if (id == IDC_MINIMIZE)
            SendMessage(this, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        else if (id == IDC_LANGUAGE)
            OnLanguageButton();
        else if (id == IDC_CONNECT)
            OnConnectButton();
        else if (id == IDC_CLOSE)
            OnCloseButton();
        // Every message returns 0, handled or not.
        return 0;
    }
    case WM_SYSCOMMAND:
        if (wParam == SC_MINIMIZE)
            showMinimized();
        return 0;
    case WM_PRESET_RECEIVED:
        OnPresetReceived(wParam);
        return 0;
    case WM_LINK_FAILED:
        OnLinkFailed();
        return 0;
    default:
        return 0;
    }
}

bool CAddSet_Dlg::PreTranslateMessage(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // Enter and Escape are used up here, so no default button or reject runs; the focus moves
        // off any control.
        setFocus(Qt::OtherFocusReason);
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // No dialog navigation.
        return true;
    default:
        return false;
    }
}

bool CAddSet_Dlg::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        // Every key press aimed at the panel itself stops here, even one PreTranslateMessage does
        // not use, so QDialog never sees a key.
        PreTranslateMessage(static_cast<QKeyEvent*>(event));
        // The panel's own keys go nowhere else.
        return true;
    }
    return QDialog::event(event);
}

bool CAddSet_Dlg::eventFilter(QObject* watched, QEvent* event)
{
    // Keys on children are stopped only when PreTranslateMessage uses them; other keys go on to
    // the child.
    if (event->type() == QEvent::KeyPress && PreTranslateMessage(static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void CAddSet_Dlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Page 0 always draws the main bitmap; the presets page draws the bitmap for the current
    // language. A bitmap that failed to load leaves the area unpainted.
    const QImage& back = m_nPage == 0 ? m_bmpMain : (g_bChinese ? m_bmpPresetsCn : m_bmpPresetsEn);
    if (!back.isNull())
        painter.drawImage(0, 0, back);
}

void CAddSet_Dlg::mousePressEvent(QMouseEvent* event)
{
    // A press on the background drags the window.
    if (event->button() == Qt::LeftButton && windowHandle() != nullptr)
        windowHandle()->startSystemMove();
    QDialog::mousePressEvent(event);
}

void CAddSet_Dlg::reject()
{
    // Only the close button ends the panel without the advanced request.
    setFocus(Qt::OtherFocusReason);
}
