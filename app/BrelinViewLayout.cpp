// The main view: its form, the user-interface build, the UI modes, the
// strips and the master volume, the input source and the preset name.
#include <algorithm>
#include <string>

#include <QMenu>

#include "app/BrelinView.h"
#include "globals/PopupMenus.h"
#include "model/ChangeScanFlags.h"
#include "model/KTV_Data.h"
#include "model/ParameterSetLock.h"
#include "model/SharedTexts.h"
#include "model/SpeakerGroups.h"
#include "model/SpeakerPosition.h"
#include "model/WindowMessages.h"
#include "platform/core/AppMode.h"
#include "platform/core/Language.h"
#include "platform/core/NoticeBatch.h"
#include "platform/gui/ControlStyles.h"
#include "platform/gui/DialogUnits.h"
#include "platform/gui/DrawText.h"
#include "platform/gui/Fonts.h"
#include "platform/gui/LogFont.h"
#include "platform/gui/PaintBatch.h"
#include "platform/gui/WindowAttributes.h"

namespace {
// Dialog 101: 853 x 400 dialog units of Arial 8 points.
struct FormControl {
    int id;
    CRect du;  // dialog units
    bool hidden;
    bool disabled;
};
// Turns x, y, width and height into a rect whose right and bottom edges are x + w and y + h. For
// example, Du(796, 20, 38, 12) gives left 796, top 20, right 834 and bottom 32.
constexpr CRect Du(int x, int y, int w, int h)
{
    return CRect(x, y, x + w, y + h);
}
// Each id appears once in this table. BindFormControls converts each rect from dialog units to
// pixels with FormFont, so the whole layout follows that font's metrics. Entries marked hidden
// start invisible until other code shows them.
const FormControl kForm[] = {
    {CBrelinView::IDC_CONNECT, Du(796, 20, 38, 12), false, false},
    {CBrelinView::IDC_TAB, Du(0, 37, 852, 255), false, false},
    {CBrelinView::IDC_PRESET_MENU, Du(107, 3, 38, 12), false, false},
    {CBrelinView::IDC_DYNAMICS, Du(663, 71, 38, 12), true, false},
    {CBrelinView::IDC_REPORT, Du(590, 72, 48, 17), true, false},
    {CBrelinView::IDC_PROGRESS, Du(761, 20, 9, 13), true, false},
    {CBrelinView::IDC_PRESET_NAME_EDIT, Du(765, 19, 6, 12), true, false},
    {CBrelinView::IDC_SETTINGS_MENU, Du(151, 3, 38, 12), false, false},
    {CBrelinView::IDC_MODE_GAIN_1, Du(753, 56, 8, 8), true, false},
    {CBrelinView::IDC_MODE_GAIN_2, Du(763, 56, 8, 8), true, false},
    {CBrelinView::IDC_MODE_GAIN_3, Du(748, 58, 8, 8), true, false},
    {CBrelinView::IDC_MODE_GAIN_4, Du(760, 57, 8, 8), true, false},
    {CBrelinView::IDC_SWITCH31, Du(259, 19, 55, 12), false, false},
    {CBrelinView::IDC_MODE0, Du(369, 0, 80, 14), false, false},
    {CBrelinView::IDC_MODE2, Du(449, 0, 80, 14), false, false},
    {CBrelinView::IDC_PRESET_NAME, Du(46, 2, 50, 11), true, true},
    {CBrelinView::IDC_MINIMIZE, Du(810, 3, 13, 10), false, false},
    {CBrelinView::IDC_EXIT, Du(830, 3, 13, 10), false, false},
    {CBrelinView::IDC_LINK_LAMP, Du(526, 7, 130, 14), false, true},
    {CBrelinView::IDC_PAGE_SWAP, Du(311, 0, 28, 10), true, true},
    {CBrelinView::IDC_INPUT_SOURCE, Du(401, 21, 53, 12), false, false},
    {CBrelinView::IDC_LOCK, Du(56, 20, 38, 12), false, false},
    {CBrelinView::IDC_MIXER, Du(9, 20, 38, 12), false, false},
    {CBrelinView::IDC_LR_LINK, Du(103, 20, 38, 12), false, false},
    {CBrelinView::IDC_RESET_MAP, Du(150, 20, 39, 12), false, false},
};

// The font is built on first use and then shared by every dialog-unit conversion, so all controls
// are mapped with the same metrics.
const QFont& FormFont()
{
    static const QFont font = DialogFont(QStringLiteral("Arial"), 8);
    return font;
}


// System byte 12: system item 5 waits to be sent.
constexpr int SYSTEM_BYTE_ITEM5_PENDING = 12;
// System byte 31: the switch of button 2561.
constexpr int SYSTEM_BYTE_SWITCH31 = 31;
// System bytes 8-9: a level word that never exceeds 66.
constexpr int SYSTEM_BYTE_LEVEL_WORD = 8;
// RefreshOutputStrips rewrites the level word to LEVEL_WORD_RESET whenever it reads above this
// value. A stored 70 becomes 60, while 66 stays as it is.
constexpr int LEVEL_WORD_MAX = 66;
constexpr int LEVEL_WORD_RESET = 60;
// The input-source list: items high level, low level, digital, Bluetooth.
constexpr int kItemOfType[4] = {2, 0, 3, 1};
// This table is the inverse of kItemOfType: type 0 shows as item 2, and item 2 maps back to type
// 0. The two tables must stay inverses, or a selection would come back as a different type.
constexpr int kTypeOfItem[4] = {1, 3, 0, 2};
// A preset name taken from a file title: at most this many characters.
constexpr int PRESET_TITLE_MAX = 13;
}  // namespace

// ---- The form ---------------------------------------------------------------

CRect CBrelinView::FormControlRect(int id)
{
    // This is a linear search of kForm. An id not in the table returns a default-constructed CRect
    // instead of a mapped one.
    for (const FormControl& c : kForm) {
        if (c.id == id)
            return MapDialogRect(c.du, FormFont());
    }
    return CRect();
}

void CBrelinView::BindFormControls()
{
    // Each id is paired with its member widget. The mode-gain buttons are bound in reverse:
    // IDC_MODE_GAIN_4 goes to index 0 and IDC_MODE_GAIN_1 to index 3, matching ModeGainButton's 3
    // - row lookup.
    const std::pair<int, QWidget*> controls[] = {
        {IDC_RESET_MAP, &m_btnResetMap}, {IDC_MIXER, &m_btnMixer},     {IDC_LR_LINK, &m_btnLRLink},
        {IDC_LOCK, &m_btnLock},          {IDC_PAGE_SWAP, &m_btnPageSwap}, {IDC_LINK_LAMP, &m_lampLink},
        {IDC_MINIMIZE, &m_btnMinimize},
        {IDC_EXIT, &m_btnExit},          {IDC_PRESET_NAME, &m_btnPresetName}, {IDC_SWITCH31, &m_btnSwitch31},
        {IDC_MODE0, &m_btnMode0},        {IDC_MODE2, &m_btnMode2},     {IDC_MODE_GAIN_4, &m_btnModeGain[0]},
        {IDC_MODE_GAIN_3, &m_btnModeGain[1]}, {IDC_MODE_GAIN_2, &m_btnModeGain[2]},
        {IDC_MODE_GAIN_1, &m_btnModeGain[3]}, {IDC_PRESET_NAME_EDIT, &m_editPresetName},
        {IDC_PRESET_MENU, &m_btnPresetMenu}, {IDC_DYNAMICS, &m_btnDynamics}, {IDC_REPORT, &m_btnReport},
        {IDC_SETTINGS_MENU, &m_btnSettingsMenu}, {IDC_CONNECT, &m_btnConnect}, {IDC_PROGRESS, &m_progress},
        {IDC_TAB, &m_tab}, {IDC_INPUT_SOURCE, &m_btnInputSource},
    };
    // The mode-gain buttons are parented to the view here, before setGeometry below places them.
    for (CXPButton& button : m_btnModeGain)
        button.setParent(this);
    // Every control takes its geometry, visibility, enablement and control id from its matching
    // kForm entry. A control whose id is missing from kForm would be left untouched.
    for (const auto& [id, control] : controls) {
        for (const FormControl& c : kForm) {
            if (c.id != id)
                continue;
            control->setGeometry(MapDialogRect(c.du, FormFont()).ToQRect());
            control->setVisible(!c.hidden);
            control->setEnabled(!c.disabled);
            // This stores the id that GetDlgItem later searches for.
            SetDlgCtrlID(control, id);
        }
    }
    // The edit is read-only, so its text changes only through the setText calls in the preset-name
    // methods below.
    m_editPresetName.setReadOnly(true);
    m_editPresetName.setAlignment(Qt::AlignCenter);
}

QWidget* CBrelinView::GetDlgItem(int id) const
{
    // Only direct children are searched, so a widget that was re-parented under the tab or a page
    // is not found. The first child with a matching id wins.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (GetDlgCtrlID(child) == id)
            return child;
    }
    return nullptr;
}

// ---- The user-interface build ---------------------------------------------------

void CBrelinView::BuildUserInterface()
{
    m_progress.SetBkColor(0x808080);
    // These settings style the preset-name button's disabled look. kForm creates the button
    // disabled, so this is the look it shows.
    m_btnPresetName.SetDisabledBitmaps(718, 716);
    m_btnPresetName.SetDisabledTextColor(ToQColor(0x8B0E0E));
    m_btnPresetName.SetDisabledTextFormat(DT_LEFT);
    m_btnPresetName.SetDisabledTextIndent(50);
    m_btnPresetName.setText(QString());

    m_btnInputSource.SetBitmaps(701, 702);
    // The drop list has to exist before FillInputSourceList adds strings to it. The list is always
    // filled with the Chinese texts here, whatever g_bChinese holds.
    m_btnInputSource.CreateDropList(this, IDC_INPUT_SOURCE);
    FillInputSourceList(true);
    m_btnInputSource.EnableMoveNotify(true);

    m_btnMixer.SetBitmaps(1011, 1010, 1012, 1012, 1016, 1011);
    m_btnLRLink.SetBitmaps(1138, 1139, 1140, 1140, 1141, 1138);
    if (g_bChinese)
        m_btnLock.SetBitmaps(1125, 1126, 1126, 1127, 1128, 1128);
    else
        m_btnLock.SetBitmaps(1129, 1130, 1130, 1131, 1210, 1210);

    // Blinking starts now, which is the not-connected look; ShowLinkState later stops or restarts
    // it.
    m_lampLink.StartBlink();
    m_btnMinimize.SetBitmaps(4946, 4947, 4947, 0, 0, 0);
    m_btnExit.SetBitmaps(4948, 4949, 4949, 0, 0, 0);

    // The page area: painted whole by itself, no tab ever shows.
    m_tab.SetBkgndColor(RGB(227, 228, 238));
    m_tab.EnableDraw(2);
    CEnTabCtrl::SetLookFlags(true, 0x1F);
    m_tab.PreSubclassWindow();
    m_tab.update();
    m_tab.SetItemHeight(-20);

    // The pages share the page area.
    m_outputPage.Create(&m_tab);
    m_outputPage.AttachData(m_pData);
    m_lockCover.Create(&m_tab);
    m_mixPage.Create(&m_tab);
    // The tab's rect is read after the tab has been set up, and all three pages are sized to it,
    // so they overlap exactly.
    const QRect pageArea = m_tab.rect();
    m_outputPage.Show(SW_HIDE);
    m_lockCover.hide();
    m_mixPage.hide();
    for (QWidget* page : {static_cast<QWidget*>(&m_outputPage), static_cast<QWidget*>(&m_lockCover),
                          static_cast<QWidget*>(&m_mixPage)})
        page->setGeometry(pageArea);

    // value_or falls back to a default QFont if creation fails, so the setFont calls always
    // receive a font.
    m_fontName = CreateFont(20, FW_NORMAL).value_or(QFont());
    m_fontName500 = CreateFont(20, 500).value_or(QFont());
    m_editPresetName.setFont(m_fontName);
    m_btnPresetName.SetDisabledFont(&m_fontName);

    m_outputPage.m_pView = this;
    m_outputPage.Show(SW_HIDE);
    // The output page gets its view pointer before it refreshes, and it stays hidden until
    // SetUiMode shows it.
    m_outputPage.RefreshPage();

    m_mixPage.m_pView = this;
    m_mixPage.hide();
    m_mixPage.m_pData = m_pData;
    m_mixPage.SetUpColumns();

    m_masterPanel.SetBackgroundBitmap(CGainDlg::IDB_BACK_CN);
    m_masterPanel.Create(this);
    m_masterPanel.m_pView = this;
    // The output page reaches the master panel through this pointer.
    m_outputPage.m_gainPanel = &m_masterPanel;
    m_masterPanel.m_pData = m_pData;
    m_masterPanel.SetDropListBitmaps(1148, 1147);
    // The drop-list units are added in this order: milliseconds, centimetres, inches. Item 0 is
    // then selected.
    for (const char* unit : {"毫秒", "厘米", "英寸"})
        m_masterPanel.AddDropListItem(QString::fromUtf8(unit));
    m_masterPanel.SelectDropListItem(0);
    m_masterPanel.SetSliderChannelBitmaps(357, 357, false, CLR_DEFAULT, 0, 0);
    m_masterPanel.SetSliderThumbBitmaps(358, 282, false, CLR_DEFAULT, 0, 0);
    m_masterPanel.SetSliderRange(CGainDlg::VOLUME_MIN, CGainDlg::VOLUME_MAX, false);
    m_masterPanel.setGeometry(PANEL_X, PANEL_Y, PANEL_WIDTH, PANEL_HEIGHT);
    m_masterPanel.show();

    for (int i = 0; i < OUTPUT_COUNT; ++i) {
        COutRouteDlg& strip = m_strips[i];
        strip.Create(this);
        strip.SetBackgroundBitmap(1151);
        // Each strip's three select bitmaps are spaced three ids apart per strip. For example,
        // strip 2 uses 824, 823 and 825.
        strip.SetSelectButtonBitmaps(818 + 3 * i, 817 + 3 * i, 819 + 3 * i);
        strip.SetLevelSliderChannelBitmaps(281, 281, false, CLR_DEFAULT, 0, 0);
        strip.SetLevelSliderThumbBitmaps(358, 280, false, CLR_DEFAULT, 0, 0);
        strip.setGeometry(STRIP_X + STRIP_PITCH * i, STRIP_Y, STRIP_WIDTH, STRIP_HEIGHT);
        strip.show();
        strip.m_nChannel = i;
        // Without data, m_pOutput stays null and FillStrip skips that strip.
        strip.m_pOutput = m_pData != nullptr ? m_pData->GetOutput(i) : nullptr;
        strip.m_pOwner = this;
        strip.m_pView = this;
        // The link mask is bit i: strip 0 has 1 and strip 3 has 8.
        strip.m_nLinkMask = 1 << i;
        strip.SetSelected(false);
        strip.ShowSpeakerType();
    }
    // The loop above deselects every strip; only an in-range g_nCurOutput then lights one.
    if (g_nCurOutput >= 0 && g_nCurOutput < OUTPUT_COUNT)
        m_strips[g_nCurOutput].SetSelected(true);
    RefreshMasterVolume();
    // Values are loaded only after every strip exists and has its m_pOutput set.
    for (int i = 0; i < OUTPUT_COUNT; ++i)
        FillStrip(i);
    // A map locked before the window was built keeps the strips' speaker
    // types fixed.
    if (g_bOutputMapLocked) {
        m_outputPage.ShowMapLockToggles(true);
        m_outputPage.ApplyOutputMapLock();
    }

    // The transfer popup, hidden until a transfer runs; the link moves its bar.
    RenewTransferPopup();

    // The menus are kept as members. TrackConnectMenu uses m_menuLink only when it is non-null.
    m_menuPresets = LoadPopupMenu(IDR_MENU_PRESETS);
    m_menuSettings = LoadPopupMenu(IDR_MENU_SETTINGS);
    m_menuLink = LoadPopupMenu(IDR_MENU_LINK);
}

void CBrelinView::FillStrip(int i)
{
    COutRouteDlg& strip = m_strips[i];
    const CKTV_OutData* output = strip.m_pOutput;
    // A strip without output data keeps whatever it showed before.
    if (output == nullptr)
        return;
    strip.SetLevel(output->GetGain());
    m_nDelayTemp = output->GetDelay();
    // The unhalved delay stays in m_nDelayTemp, and the strip is given half of it with integer
    // division, so 41 shows as 20.
    strip.SetDelay(m_nDelayTemp / 2);
    // m_bOn is forced to 1 before SetOutputOn applies the output's real on state.
    strip.m_bOn = 1;
    strip.SetOutputOn(output->GetOn());
    // The 180-degree button shows the output's polarity too: a button left
    // lit from before a read-back would make the next click change only the
    // screen.
    strip.SetPolarity(output->GetPolarity());
    // Sources are numbered from 1 to SOURCE_COUNT. Only the low byte of each mix level is passed
    // on, so 0x1234 becomes 0x34.
    for (int source = 1; source <= COutRouteDlg::SOURCE_COUNT; ++source)
        strip.SetSource(source, output->GetMixLevel(source) & 0xFF);
}

// ---- UI modes ----------------------------------------------------------------

void CBrelinView::SetUiMode(int mode, bool leave)
{
    // With leave set, the old mode's look is undone and g_nUiMode switches to mode. Without leave,
    // the current mode is only applied again, and mode is not read.
    if (leave) {
        switch (g_nUiMode) {
        case UI_MODE_0: m_btnMode0.SetCheck(false); break;
        case UI_MODE_OUTPUT_PAGE: m_outputPage.Show(SW_HIDE); break;
        case UI_MODE_2: m_btnMode2.SetCheck(false); break;
        default: break;
        }
        g_nUiMode = mode;
    }
    switch (g_nUiMode) {
    case UI_MODE_0: m_btnMode0.SetCheck(true); break;
    // Entering the output page both shows it and refreshes its channel.
    case UI_MODE_OUTPUT_PAGE:
        m_outputPage.Show(SW_SHOW);
        m_outputPage.RefreshChannel();
        break;
    case UI_MODE_2: m_btnMode2.SetCheck(true); break;
    default: break;
    }
}

void CBrelinView::OnUiMode0Button()
{
    // The guard prevents the same button from being unchecked and checked again when this mode is
    // already current.
    if (g_nUiMode != UI_MODE_0)
        SetUiMode(UI_MODE_0, true);
}

void CBrelinView::OnUiMode2Button()
{
    if (g_nUiMode != UI_MODE_2)
        SetUiMode(UI_MODE_2, true);
}

void CBrelinView::OnSelectUiMode2()
{
    // There is no guard here. If mode 2 is already current, its button is unchecked and then
    // checked again.
    SetUiMode(UI_MODE_2, true);
}

// ---- Strips and master volume ---------------------------------------------------

int CBrelinView::MasterVolumeByte(int mode)
{
    // This maps the input mode to its volume byte in g_SystemBytes: modes 0 to 3 use bytes 2 to 5,
    // and mode 5 uses byte 7. Mode 4 and any other value return -1, meaning no volume byte.
    switch (mode) {
    case 0: return 2;
    case 1: return 3;
    case 2: return 4;
    case 3: return 5;
    case 5: return 7;
    default: return -1;
    }
}

void CBrelinView::RefreshMasterVolume()
{
    int volume = -1;
    bool muted = false;
    {
        // Values are read under the parameter lock, and the panel is updated only after the lock
        // is released.
        ParameterSetGuard guard(g_ParameterSetLock);
        const int byte = MasterVolumeByte(g_byInputMode);
        if (byte >= 0)
            volume = g_SystemBytes[byte];
        // The mute button shows as checked when g_byMasterOn is 0.
        muted = g_byMasterOn == 0;
    }
    // A mode without a volume byte leaves the panel as it is.
    if (volume >= 0)
        m_masterPanel.SetVolume(volume);
    m_masterPanel.m_btnMute.SetCheck(muted);
}

void CBrelinView::RefreshOutputStrips()
{
    // Values beyond their fields' ranges are told once for the whole screen,
    // after the batch below has let it paint.
    CNoticeBatch notices;
    // Every field, fader and button of the page and the strips changes: Qt
    // paints them once afterwards.
    CPaintBatch batch;
    // Speaker groups are updated before the strips show their speaker types below.
    g_SpeakerGroups.Update();
    bool switch31 = false;
    {
        ParameterSetGuard guard(g_ParameterSetLock);
        switch31 = g_SystemBytes[SYSTEM_BYTE_SWITCH31] != 0;
        // GetShort reads bytes 8 and 9 together, and PutWord writes the reset value back across
        // both, all inside the lock.
        if (GetShort(g_SystemBytes + SYSTEM_BYTE_LEVEL_WORD) > LEVEL_WORD_MAX)
            PutWord(g_SystemBytes + SYSTEM_BYTE_LEVEL_WORD, LEVEL_WORD_RESET);
    }
    // Widgets change only after the lock has been released.
    m_btnSwitch31.SetCheck(switch31);
    m_outputPage.RefreshPage();
    m_mixPage.ReloadColumns();
    RefreshMasterVolume();
    for (int i = 0; i < OUTPUT_COUNT; ++i) {
        m_strips[i].ShowSpeakerType();
        FillStrip(i);
    }
}

// ---- Input source ----------------------------------------------------------------

int CBrelinView::InputSourceItem(int type)
{
    // Types outside 0 to 3 return -1. For example, type 1 (low level) is item 0.
    return type >= 0 && type < 4 ? kItemOfType[type] : -1;
}

int CBrelinView::InputSourceType(int item)
{
    // Items outside 0 to 3 return -1, which OnComboBtnSelChange then ignores.
    return item >= 0 && item < 4 ? kTypeOfItem[item] : -1;
}

void CBrelinView::FillInputSourceList(bool chinese)
{
    static const char* const kChinese[4] = {"高电平", "低电平", "数字", "蓝牙"};
    static const char* const kEnglish[4] = {"Hi.level", "AUX", "SPDIF", "Phone"};
    // The list is cleared first, so a refill replaces the items instead of appending. Both
    // languages list the items in the same order.
    m_btnInputSource.ResetContent();
    for (const char* item : chinese ? kChinese : kEnglish)
        m_btnInputSource.AddString(QString::fromUtf8(item));
}

void CBrelinView::SetInputSource(int type, bool send)
{
    // Selected without a notice.
    m_btnInputSource.SetCurSel(InputSourceItem(type));
    // With send set, the input mode is stored, and the item-5 pending byte is read and cleared in
    // one locked step so that it is used only once. When it was set, command 5 is queued before
    // command 2.
    if (send) {
        bool item5Pending = false;
        {
            ParameterSetGuard guard(g_ParameterSetLock);
            g_byInputMode = BYTE(type);
            item5Pending = g_SystemBytes[SYSTEM_BYTE_ITEM5_PENDING] != 0;
            if (item5Pending)
                g_SystemBytes[SYSTEM_BYTE_ITEM5_PENDING] = 0;
        }
        if (item5Pending)
            QueueCommand(5, 0);
        QueueCommand(2, 0);
    }
    // The volume is refreshed whether or not anything is sent, because the input mode selects
    // which byte holds the volume.
    RefreshMasterVolume();
}

void CBrelinView::OnComboBtnSelChange(WPARAM id)
{
    if (id != IDC_INPUT_SOURCE)
        return;
    // The type is read before taking the lock. An unmapped item (-1) or the current type sends
    // nothing, so picking the current source again has no effect.
    const int type = InputSourceType(m_btnInputSource.GetCurSel());
    bool changed = false;
    {
        ParameterSetGuard guard(g_ParameterSetLock);
        changed = type >= 0 && type != g_byInputMode;
    }
    if (changed) {
        // This sets m_bHoldStatus and starts the timer whose expiry clears it again.
        HoldStatusUpdates();
        SetInputSource(type, true);
    }
}

// ---- Preset name -----------------------------------------------------------------

namespace {
char* LivePresetNameField()
{
    // The preset name takes the first PRESET_NAME_SIZE bytes of the live image. Callers take the
    // parameter lock around any use.
    return reinterpret_cast<char*>(g_CurrentImage.bytes);
}

QString LivePresetName()
{
    ParameterSetGuard guard(g_ParameterSetLock);
    return FixedFieldToString(LivePresetNameField(), PRESET_NAME_SIZE);
}
}  // namespace

void CBrelinView::SetPresetNameFromFile(const QString& title)
{
    // Cut in characters, never in bytes: a character is never split.
    const std::u32string characters = title.toStdU32String();
    // At most 13 characters are used, counted as characters rather than bytes.
    const int n = std::min<int>(int(characters.size()), PRESET_TITLE_MAX);
    std::u32string ascii;
    std::u32string display;
    for (int i = 0; i < n; ++i) {
        const char32_t c = characters[size_t(i)];
        // Only ASCII characters go into the stored name; non-ASCII ones appear only on screen.
        if (c < 0x80)
            ascii.push_back(c);
        // When the title reaches 13 characters and its 12th character is ASCII, the 13th is left
        // off the screen but is still stored. For example, ABCDEFGHIJKLMNOP shows as ABCDEFGHIJKL
        // and is stored as ABCDEFGHIJKLM.
        if (n == PRESET_TITLE_MAX && i == PRESET_TITLE_MAX - 1 && characters[PRESET_TITLE_MAX - 2] < 0x80)
            continue;
        display.push_back(c);
    }
    const QString shown = QString::fromStdU32String(display);
    const QString stored = QString::fromStdU32String(ascii);
    m_editPresetName.setText(shown);
    m_btnPresetName.setText(shown);
    // The button is checked exactly when some text is shown.
    m_btnPresetName.SetCheck(!shown.isEmpty());
    {
        ParameterSetGuard guard(g_ParameterSetLock);
        // A title with no ASCII characters stores g_strCustomName instead of an empty name.
        StringToFixedField(LivePresetNameField(), PRESET_NAME_SIZE, stored.isEmpty() ? g_strCustomName : stored);
        g_strEmptyName = shown;
    }
    // The flag is set after the lock is released, which marks the name to be sent.
    g_bSendPresetName = true;
}

void CBrelinView::ShowPresetName(bool send)
{
    // The stored name is shown as it is, with no custom label. send both raises and clears the
    // flag, because it is assigned directly.
    const QString name = LivePresetName();
    m_editPresetName.setText(name);
    m_btnPresetName.setText(name);
    m_btnPresetName.SetCheck(!name.isEmpty());
    g_bSendPresetName = send;
}

void CBrelinView::ShowLivePresetName()
{
    const QString name = LivePresetName();
    // An empty name clears both widgets and unchecks the button. g_bSendPresetName is not touched.
    if (name.isEmpty()) {
        m_btnPresetName.SetCheck(false);
        m_editPresetName.setText(QString());
        m_btnPresetName.setText(QString());
        return;
    }
    m_btnPresetName.SetCheck(true);
    // The Chinese custom label replaces the name only for preset 0 whose name equals
    // g_strCustomName.
    const bool custom = g_bChinese && g_byCurrentPreset == 0 && name == g_strCustomName;
    const QString shown = custom ? QStringLiteral("自定义") : name;
    m_editPresetName.setText(shown);
    m_btnPresetName.setText(shown);
}

void CBrelinView::ShowPresetNameAndSend()
{
    const QString name = LivePresetName();
    m_btnPresetName.SetCheck(!name.isEmpty());
    // Unlike ShowLivePresetName, this swaps the custom name for any preset. In English it shows
    // g_strCustomName itself.
    const QString shown = name == g_strCustomName ? (g_bChinese ? QStringLiteral("自定义") : g_strCustomName) : name;
    m_editPresetName.setText(shown);
    m_btnPresetName.setText(shown);
    g_bSendPresetName = true;
}

void CBrelinView::OnPresetNameChanged()
{
    // The notice of an edit that a preset load or transfer has overtaken
    // (they stop the tracking) would make the loaded preset "Custom" again.
    if (!g_bTrackPresetName.load())
        return;
    // Any tracked edit marks the preset as custom and flags its name to be sent.
    m_btnPresetName.SetCheck(true);
    const QString shown = g_bChinese ? QStringLiteral("自定义") : g_strCustomName;
    m_editPresetName.setText(shown);
    m_btnPresetName.setText(shown);
    g_bSendPresetName = true;
}

void CBrelinView::UpdateWindowTitle()
{
    // The window title is set only in app modes 1 and 2; in other modes it is left as it is.
    if (g_nAppMode == 1 || g_nAppMode == 2)
        window()->setWindowTitle(g_strMainTitle);
}

void CBrelinView::SetMixColumnRect(int column, const CRect& rect)
{
    // Columns outside 0 to OUTPUT_COUNT - 1 are ignored.
    if (column >= 0 && column < OUTPUT_COUNT)
        m_rcMixColumns[column] = rect;
}
