// The main view's handlers of what the output strips, the mix page and the
// master-volume panel post, its own buttons of the page area, and the
// output links and mix defaults the pages ask for. Each handler writes the
// model through the channel setters (the change scan sends the change) and
// keeps the other windows that show the value in step; only where stated
// does it queue a command.
#include <algorithm>
#include <mutex>

#include "app/BrelinView.h"
#include "model/KTV_Data.h"
#include "model/ParameterSetLock.h"
#include "model/SpeakerPosition.h"
#include "model/WindowMessages.h"
#include "platform/core/SendLock.h"
#include "platform/core/SystemMessages.h"

namespace {
// Every handler checks an output index here before it indexes m_strips, the mix columns or the
// model arrays; valid indexes run from 0 to OUTPUT_COUNT - 1.
bool StripsIsOutput(int output)
{
    return output >= 0 && output < OUTPUT_COUNT;
}
// A source switched on whose remembered level is 0 comes on at this level.
constexpr int STRIPS_SOURCE_ON_LEVEL = 100;
// System byte 31, the switch of button 2561, travels in system item 7.
constexpr int STRIPS_SYSTEM_BYTE_SWITCH31 = 31;
constexpr int STRIPS_COMMAND_SWITCH31 = 7;
// The master volume goes with system items 5 (flagged) and 2 (queued).
constexpr int STRIPS_COMMAND_MASTER = 2;
// The output page's setters of mix sources 1 to 6.
constexpr int STRIPS_PAGE_SOURCES = 6;
}  // namespace

// ---- Routing ------------------------------------------------------------------------

bool CBrelinView::StripWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // For every message but WM_MIX_LEVEL_NOTIFY, wParam carries the output index; for that one it
    // carries a MixCellRef pointer instead.
    const int output = int(wParam);
    // The source messages form one numeric range, so the offset gives the source number counted
    // from 1: WM_STRIP_SOURCE1 + 4 gives source 5. A nonzero lParam means on.
    if (message >= WM_STRIP_SOURCE1 && message <= WM_STRIP_SOURCE16) {
        OnStripSource(int(message - WM_STRIP_SOURCE1) + 1, output, lParam != 0);
        return true;
    }
    switch (message) {
    case WM_STRIP_MUTE:
        OnStripMute(output, int(lParam));
        return true;
    case WM_STRIP_SELECT:
        OnStripSelect(output);
        return true;
    case WM_MIX_SELECT_OUTPUT:
        OnMixSelectOutput(output);
        return true;
    case WM_STRIP_LEVEL:
        OnStripLevel(output, int(lParam));
        return true;
    case WM_STRIP_POLARITY:
        OnStripPolarity(output, int(lParam));
        return true;
    case WM_STRIP_DELAY:
        OnStripDelay(output, int(lParam));
        return true;
    case WM_STRIP_SPEAKER_TYPE:
        OnStripSpeakerType(output, int(lParam));
        return true;
    case WM_MIX_APPLY_SPEAKER_DEFAULTS:
        ApplyMixSpeakerDefaults(output, int(lParam));
        return true;
    case WM_MASTER_VOLUME_CHANGED:
        OnMasterVolumeChanged();
        return true;
    case WM_MIXER_TOGGLED:
        OnMixerToggled(int(lParam));
        return true;
    case WM_MIX_LEVEL_NOTIFY:
        OnMixLevelNotify(reinterpret_cast<const MixCellRef*>(wParam), int(lParam));
        return true;
    case WM_APPLY_LOCK_STATE:
        OnShowLockState();
        return true;
    // Messages not listed return false, so they are not handled here.
    default:
        return false;
    }
}

// Returns true only for the four page-area button ids it dispatches, and false for any other id.
bool CBrelinView::OnStripAreaCommand(UINT id)
{
    switch (id) {
    case IDC_MIXER:
        OnMixerButton();
        return true;
    case IDC_PAGE_SWAP:
        OnPageSwapButton();
        return true;
    case IDC_SWITCH31:
        OnSwitch31Button();
        return true;
    case IDC_LOCK:
        OnLockButton();
        return true;
    default:
        return false;
    }
}

// ---- The strips' messages -----------------------------------------------------------

void CBrelinView::OnStripMute(int output, int on)
{
    if (StripsIsOutput(output))
        m_outputPage.SetChannelOn(output, on);
}

void CBrelinView::OnStripPolarity(int output, int polarity)
{
    if (StripsIsOutput(output))
        m_outputPage.SetChannelPolarity(output, polarity);
}

void CBrelinView::OnStripDelay(int output, int steps)
{
    if (StripsIsOutput(output))
        m_outputPage.SetChannelDelay(output, steps);
}

// Choosing the output that is already current does nothing. Otherwise every strip is deselected
// and every column's slider skins are cleared before the new output is stored.
void CBrelinView::OnStripSelect(int output)
{
    if (!StripsIsOutput(output) || output == g_nCurOutput)
        return;
    for (int i = 0; i < OUTPUT_COUNT; ++i) {
        m_strips[i].SetSelected(false);
        m_mixPage.m_Column[i].ClearSliderSkins();
    }
    // The old output's mix column and linked curves are repainted while g_nCurOutput still names
    // it.
    const int old = g_nCurOutput;
    if (StripsIsOutput(old)) {
        m_mixPage.update(m_rcMixColumns[old].ToQRect());
        m_outputPage.RedrawLinkedCurves(old);
    }
    // The link groups are copied under the lock, so the loop below reads one consistent snapshot
    // without holding the lock during redraws.
    int groups[OUTPUT_COUNT] = {};
    {
        ParameterSetGuard guard(g_ParameterSetLock);
        g_nCurOutput = output;
        std::copy(g_nLinkGroup, g_nLinkGroup + OUTPUT_COUNT, groups);
    }
    for (int i = 0; i < OUTPUT_COUNT; ++i) {
        // Every strip in the new output's group is selected. If outputs 2 and 5 share a group,
        // choosing 5 lights both.
        if (groups[i] == groups[output])
            m_strips[i].SetSelected(true);
        m_mixPage.m_Column[i].ApplySliderSkins();
    }
    m_outputPage.RefreshChannel();
    m_mixPage.update(m_rcMixColumns[output].ToQRect());
}

void CBrelinView::OnStripLevel(int output, int gain)
{
    // A null channel covers both a bad index and a missing model.
    CKTV_OutData* channel = StripsIsOutput(output) && m_pData != nullptr ? m_pData->GetOutput(output) : nullptr;
    if (channel == nullptr)
        return;
    // An unchanged gain skips the model write, but the linked strips below are still refreshed.
    if (channel->GetGain() != gain) {
        // Moving the level of a muted output sounds it again.
        channel->SetGain(short(gain));
        channel->SetOn(1);
        if (m_strips[output].m_bOn == 0)
            m_strips[output].SetOutputOn(1);
    }
    int groups[OUTPUT_COUNT] = {};
    {
        ParameterSetGuard guard(g_ParameterSetLock);
        std::copy(g_nLinkGroup, g_nLinkGroup + OUTPUT_COUNT, groups);
    }
    for (int i = 0; i < OUTPUT_COUNT; ++i) {
        // Each other member of the group shows its own model gain. This handler writes none of
        // those gains.
        if (i != output && groups[i] == groups[output])
            m_strips[i].SetLevel(m_pData->GetOutput(i)->GetGain());
    }
}

void CBrelinView::OnStripSource(int source, int output, bool on)
{
    if (!StripsIsOutput(output) || source < 1 || source > CRouteMixCom::ROW_COUNT)
        return;
    CRouteMixCom& column = m_mixPage.m_Column[output];
    // A reference into the column's stored level, so the 100 set below for a zero level stays as
    // that row's remembered level.
    int& remembered = column.m_nLevel[source - 1];
    if (on) {
        // Off and on again restores the level it had.
        if (remembered == 0)
            remembered = STRIPS_SOURCE_ON_LEVEL;
        column.SetRowLevel(source, remembered);
    } else {
        column.SetRowLevel(source, 0);
    }
    // The output page gets the remembered level even when the source is switched off.
    m_outputPage.m_nMixLevel[source - 1] = remembered;
    // Sources 1 to 6 go through the output page's setter. Higher sources write the channel's mix
    // level directly: the low byte of the remembered level, or 0 when off. For example, source 9
    // switched on with a stored 0 gets 100.
    if (source <= STRIPS_PAGE_SOURCES) {
        m_outputPage.SetMixSource(source, output, on);
    } else if (CKTV_OutData* channel = m_pData != nullptr ? m_pData->GetOutput(output) : nullptr) {
        channel->SetMixLevel(source, on ? BYTE(remembered & 0xFF) : 0);
    }
}

void CBrelinView::OnStripSpeakerType(int output, int code)
{
    if (!StripsIsOutput(output) || code < 0 || code >= POSITION_CODE_COUNT)
        return;
    {
        // Under one lock the old position is released, the new code is stored and taken, and
        // g_OutputMap is made to match.
        ParameterSetGuard guard(g_ParameterSetLock);
        ReleaseSpeakerPosition(g_byOutputPosition[output], output);
        g_byOutputPosition[output] = BYTE(code);
        TakeSpeakerPosition(code, 0);
        g_OutputMap[output] = BYTE(code);
    }
    m_strips[output].ShowSpeakerType();
    // The crossover defaults of the position, and to the device when
    // connected.
    m_deviceLink.SendSpeakerAssignment(output, false);
    // The crossover view is refreshed only when it shows this output. The graph redraw with -1 is
    // done in every case.
    if (output == g_nCurOutput)
        m_outputPage.RefreshCrossover();
    m_outputPage.Graph().RedrawByMode(-1);
    ApplyMixSpeakerDefaults(output, code);
}

// ---- The mix page and the master-volume panel ------------------------------------------

void CBrelinView::OnMixLevelNotify(const MixCellRef* cell, int level)
{
    // A null cell is ignored. The row counts from 0 while strip sources count from 1, so row 0
    // sets source 1, on when the level is nonzero.
    if (cell == nullptr)
        return;
    const int output = cell->nOutput;
    const int row = cell->nRow;
    if (!StripsIsOutput(output) || row < 0 || row >= CRouteMixCom::ROW_COUNT)
        return;
    m_strips[output].SetSource(row + 1, level != 0 ? 1 : 0);
}

void CBrelinView::OnMasterVolumeChanged()
{
    // The next status replies would move the fader back.
    HoldStatusUpdates();
    const int volume = m_masterPanel.GetVolume();
    {
        ParameterSetGuard guard(g_ParameterSetLock);
        // The byte index depends on the input mode. A negative index means no stored byte, so the
        // stored value is compared as 0 and nothing is written.
        const int byte = MasterVolumeByte(g_byInputMode);
        const int stored = byte >= 0 ? g_SystemBytes[byte] : 0;
        // Returning here releases the lock through the guard's destructor, so nothing is flagged
        // or queued for an unchanged volume.
        if (volume == stored)
            return;
        if (byte >= 0)
            g_SystemBytes[byte] = BYTE(volume);
        if (g_byMasterOn == 0)
            g_byMasterOn = 1;
    }
    // A volume move clears the panel's mute check, and the master switch is turned on above.
    if (m_masterPanel.m_btnMute.GetCheck())
        m_masterPanel.m_btnMute.SetCheck(false);
    SetSendSysItem5(true);
    QueueCommand(STRIPS_COMMAND_MASTER, 0);
}

void CBrelinView::OnMixerToggled(int state)
{
    // State 1 shows the mix page with row 0 highlighted, and state 0 shows the output page. Any
    // other value only repaints.
    if (state == 1) {
        m_outputPage.Show(SW_HIDE);
        m_mixPage.show();
        m_mixPage.m_nHighlightRow = 0;
    } else if (state == 0) {
        m_outputPage.Show(SW_SHOW);
        m_mixPage.hide();
    }
    update();
}

// ---- The page-area buttons --------------------------------------------------------------

void CBrelinView::OnMixerButton()
{
    // The new state is the opposite of the current check, and the check is set only after the
    // pages have been swapped.
    const bool mixer = !m_btnMixer.GetCheck();
    OnMixerToggled(mixer ? 1 : 0);
    m_btnMixer.SetCheck(mixer);
}

void CBrelinView::OnPageSwapButton()
{
    // Unlike OnMixerButton, this swap leaves the highlight row alone and repaints no more than the
    // visibility change does.
    const bool mixer = !m_btnPageSwap.GetCheck();
    m_outputPage.Show(mixer ? SW_HIDE : SW_SHOW);
    m_mixPage.setVisible(mixer);
    m_btnPageSwap.SetCheck(mixer);
}

void CBrelinView::OnSwitch31Button()
{
    const bool on = !m_btnSwitch31.GetCheck();
    {
        ParameterSetGuard guard(g_ParameterSetLock);
        // The byte is written under the lock before system item 7 is queued, so the queued command
        // carries the new value.
        g_SystemBytes[STRIPS_SYSTEM_BYTE_SWITCH31] = on ? 1 : 0;
    }
    m_btnSwitch31.SetCheck(on);
    QueueCommand(STRIPS_COMMAND_SWITCH31, 0);
}

// ---- Methods the pages call ---------------------------------------------------------

void CBrelinView::SetStripsDelayUnit(int unit)
{
    for (COutRouteDlg& strip : m_strips)
        strip.SetDelayUnit(unit);
}

// Direction 0 copies each used pair's first output onto its second; any other value copies the
// second onto the first. The send lock is held across the whole loop, so the blocks
// CopyOutputChannel queues stay together. Returns true if at least one pair was copied.
bool CBrelinView::SyncLinkedOutputPairs(int direction)
{
    std::lock_guard<CCriticalSection> lock(g_csSendLock);
    m_deviceLink.SetTransferMute(false);
    bool copied = false;
    for (int k = 0; k < SPEAKER_PAIR_COUNT; ++k) {
        SpeakerPair pair{};
        {
            ParameterSetGuard guard(g_ParameterSetLock);
            // Each pair is read under its own short lock, because CopyOutputChannel is called
            // outside that lock.
            pair = g_LeftRightPairs[k];
        }
        if (pair.bUsed == 0)
            continue;
        const int source = direction == 0 ? pair.nFirst : pair.nSecond;
        const int destination = direction == 0 ? pair.nSecond : pair.nFirst;
        if (!StripsIsOutput(source) || !StripsIsOutput(destination))
            continue;
        {
            ParameterSetGuard guard(g_ParameterSetLock);
            // The destination joins a group whose id is the source's index.
            g_nLinkGroup[destination] = source;
        }
        CopyOutputChannel(source, destination);
        copied = true;
    }
    m_deviceLink.SetTransferMute(true);
    return copied;
}

void CBrelinView::SyncLinkGroupStrips(int output, int group)
{
    if (!StripsIsOutput(output))
        return;
    bool members[OUTPUT_COUNT] = {};
    {
        ParameterSetGuard guard(g_ParameterSetLock);
        for (int i = 0; i < OUTPUT_COUNT; ++i)
            members[i] = g_nLinkGroup[i] == group;
    }
    bool anyChecked = false;
    // If any member's link button is checked, all members are checked; otherwise all are
    // unchecked. With outputs 0 and 3 in one group and only strip 3 checked, strip 0 becomes
    // checked too.
    for (int i = 0; i < OUTPUT_COUNT; ++i)
        anyChecked = anyChecked || (members[i] && m_strips[i].m_btnLink.GetCheck());
    for (int i = 0; i < OUTPUT_COUNT; ++i) {
        if (members[i])
            m_strips[i].m_btnLink.SetCheck(anyChecked);
    }
    const CKTV_OutData* source = m_pData != nullptr ? m_pData->GetOutput(output) : nullptr;
    if (source == nullptr)
        return;
    const int gain = source->GetGain();
    // The other members' strips show the given output's gain; their model gains are not written
    // here.
    for (int i = 0; i < OUTPUT_COUNT; ++i) {
        if (members[i] && i != output)
            m_strips[i].SetLevel(gain);
    }
}

void CBrelinView::RepaintView()
{
    update();
    for (COutRouteDlg& strip : m_strips)
        strip.update();
}

void CBrelinView::ApplyDefaultMixForSpeakerType(int output, int code)
{
    if (StripsIsOutput(output))
        m_mixPage.m_Column[output].ApplySpeakerTypeMix(code);
}

void CBrelinView::ApplyMixSpeakerDefaults(int output, int code)
{
    // Forwards to ApplyDefaultMixForSpeakerType, so both names apply the same column defaults.
    ApplyDefaultMixForSpeakerType(output, code);
}
