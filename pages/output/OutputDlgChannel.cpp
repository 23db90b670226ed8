// The output page's channel handlers and messages: level, polarity, delay in
// three units, EQ mode and reset, what the response graph and the faders
// report, the focus ring of the page's fields, and the small operations the
// view calls. Like the EQ handlers they write the model only (the change
// scan sends it), under one ParameterSetGuard per handler that spans no
// question, queue call or redraw; the EQ mode and reset go through the view,
// which queues whole blocks.
#include <algorithm>

#include <QApplication>
#include <QLineEdit>

#include "globals/LinkGroupTables.h"
#include "model/Filter.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/OutputLinkTable.h"
#include "model/ParameterSetLock.h"
#include "model/SharedTexts.h"
#include "model/SpeakerGroups.h"
#include "model/SpeakerPosition.h"
#include "model/Units.h"
#include "model/WindowMessages.h"
#include "pages/MainView.h"
#include "pages/output/OutputDlg.h"
#include "platform/core/MessageBoxHook.h"
#include "platform/core/SystemMessages.h"
#include "platform/gui/WindowAttributes.h"

namespace {
constexpr int kChannelHighPassItem = COutputDlg::BAND_COUNT;
constexpr int kChannelLowPassItem = COutputDlg::BAND_COUNT + 1;
// Upper bound for a linked output's delay word; StepLinkedDelay clamps every stepped result into 0
// to 960 before it compares and writes.
constexpr int kChannelDelayMax = 960;
constexpr int kChannelFreqEdit = COutputDlg::IDC_BAND_FREQ_EDIT;
constexpr int kChannelQEdit = COutputDlg::IDC_BAND_Q_EDIT;
constexpr int kChannelGainEdit = COutputDlg::IDC_BAND_GAIN_EDIT;
constexpr int kChannelBands = COutputDlg::BAND_COUNT;

// id is one of the band fields that start at first.
bool ChannelFieldIn(int id, int first)
{
    // The range is half-open: with first at F, ids F through F plus BAND_COUNT minus one match,
    // and F plus BAND_COUNT does not.
    return id >= first && id < first + kChannelBands;
}

// The speaker group of a position code with its pairing state and member
// list; null members for codes outside every group.
struct ChannelSpeakerGroup {
    int state = -1;
    const int* members = nullptr;
};

// Codes are matched by ranges, so a code in no range, such as 6, 12 or anything below 1, gets the
// default with null members, which OnSpinDelayStep treats as having no group.
ChannelSpeakerGroup ChannelGroupOfCode(int code)
{
    CSpeakerGroups& g = g_SpeakerGroups;
    if (code >= 1 && code <= 5)
        return {g.m_nFrontLeftState, g.m_anFrontLeftMembers};
    if (code >= 7 && code <= 11)
        return {g.m_nFrontRightState, g.m_anFrontRightMembers};
    if (code == 13 || code == 14)
        return {g.m_nRearLeftState, g.m_anRearLeftMembers};
    if (code == 16 || code == 17)
        return {g.m_nRearRightState, g.m_anRearRightMembers};
    if (code == 19 || code == 20)
        return {g.m_nCenterState, g.m_anCenterMembers};
    if (code == 22 || code == 23)
        return {g.m_nSubState, g.m_anSubMembers};
    return {};
}

bool ChannelIsBandField(int id)
{
    return ChannelFieldIn(id, kChannelFreqEdit) || ChannelFieldIn(id, kChannelQEdit) ||
           ChannelFieldIn(id, kChannelGainEdit);
}

// The index is counted from whichever of the three field families holds id, so a band's frequency,
// Q and gain fields all give the same band; any other id gives -1.
int ChannelBandOfField(int id)
{
    for (int first : {int(COutputDlg::IDC_BAND_FREQ_EDIT), int(COutputDlg::IDC_BAND_Q_EDIT),
                      int(COutputDlg::IDC_BAND_GAIN_EDIT)}) {
        if (id >= first && id < first + COutputDlg::BAND_COUNT)
            return id - first;
    }
    return -1;
}

// The ring of fields in order; gainOnly leaves the frequency and Q fields
// out.
int ChannelRing(bool gainOnly, int* ids)
{
    // The ring runs through the six fixed fields, then every band's frequency field, every band's
    // Q field, and last every band's gain field. The count is 6 plus 3 times BAND_COUNT, or 6 plus
    // BAND_COUNT when gainOnly is set, so the caller's array must hold kChannelRingMax.
    int n = 0;
    for (int id : {int(COutputDlg::IDC_LEVEL_EDIT), int(COutputDlg::IDC_HPF_FREQ_EDIT),
                   int(COutputDlg::IDC_LPF_FREQ_EDIT), int(COutputDlg::IDC_DELAY_MS_EDIT),
                   int(COutputDlg::IDC_DELAY_CM_EDIT), int(COutputDlg::IDC_DELAY_INCH_EDIT)})
        ids[n++] = id;
    if (!gainOnly) {
        for (int b = 0; b < COutputDlg::BAND_COUNT; ++b)
            ids[n++] = COutputDlg::IDC_BAND_FREQ_EDIT + b;
        for (int b = 0; b < COutputDlg::BAND_COUNT; ++b)
            ids[n++] = COutputDlg::IDC_BAND_Q_EDIT + b;
    }
    for (int b = 0; b < COutputDlg::BAND_COUNT; ++b)
        ids[n++] = COutputDlg::IDC_BAND_GAIN_EDIT + b;
    return n;
}
// The size of the full ring, which callers use for their arrays so that either ring fits.
constexpr int kChannelRingMax = 6 + 3 * COutputDlg::BAND_COUNT;
}  // namespace

// ---- Commands -----------------------------------------------------------------------------------

void COutputDlg::OnCommand(int id, int code)
{
    // True when id falls among the BAND_COUNT consecutive controls that start at first; the offset
    // from first is the band handed on.
    auto in = [id](UINT first) { return id >= int(first) && id < int(first) + BAND_COUNT; };
    if (code == CBN_SELCHANGE) {
        switch (id) {
        case IDC_HPF_FAMILY: OnHpfFamilyChanged(); break;
        case IDC_HPF_SLOPE: OnHpfSlopeChanged(); break;
        case IDC_LPF_FAMILY: OnLpfFamilyChanged(); break;
        case IDC_LPF_SLOPE: OnLpfSlopeChanged(); break;
        default: break;
        }
        return;
    }
    // Apart from the list selections above, ids are acted on only when they arrive with the click
    // code, edit and spin ids included.
    if (code != BN_CLICKED)
        return;
    if (in(IDC_BAND_FREQ_EDIT))
        OnBandFreqChanged(id - IDC_BAND_FREQ_EDIT);
    else if (in(IDC_BAND_FREQ_SPIN))
        OnBandFreqChanged(id - IDC_BAND_FREQ_SPIN);
    else if (in(IDC_BAND_Q_EDIT))
        OnBandQChanged(id - IDC_BAND_Q_EDIT);
    else if (in(IDC_BAND_Q_SPIN))
        OnBandQChanged(id - IDC_BAND_Q_SPIN);
    else if (in(IDC_BAND_GAIN_EDIT))
        OnBandGainChanged(id - IDC_BAND_GAIN_EDIT);
    else if (in(IDC_BAND_GAIN_SPIN))
        OnBandGainChanged(id - IDC_BAND_GAIN_SPIN);
    else if (in(IDC_BAND_BYPASS))
        OnBandBypass(id - IDC_BAND_BYPASS);
    else {
        switch (id) {
        case IDC_ALL_BYPASS: OnAllBypassButton(); break;
        case IDC_HPF_FREQ_EDIT:
        case IDC_HPF_FREQ_SPIN: OnHpfFreqChanged(); break;
        case IDC_LPF_FREQ_EDIT:
        case IDC_LPF_FREQ_SPIN: OnLpfFreqChanged(); break;
        case IDC_LEVEL_EDIT:
        case IDC_LEVEL_SPIN: OnLevelChanged(); break;
        case IDC_POLARITY: OnPolarityButton(); break;
        case IDC_DELAY_MS_EDIT:
        case IDC_DELAY_MS_SPIN: OnDelayMsChanged(); break;
        case IDC_DELAY_CM_EDIT:
        case IDC_DELAY_CM_SPIN: OnDelayCmChanged(); break;
        case IDC_DELAY_INCH_EDIT:
        case IDC_DELAY_INCH_SPIN: OnDelayInchChanged(); break;
        case IDC_EQ_MODE: OnEqModeButton(); break;
        case IDC_RESET_EQ: OnResetEqButton(); break;
        case IDC_UI_MODE2: OnUiModeButton(); break;
        // Any id not matched here goes on to OnMapCommand.
        default: OnMapCommand(id); break;
        }
    }
}

// ---- Level and polarity -----------------------------------------------------------------------

void COutputDlg::OnLevelChanged()
{
    if (m_pData == nullptr)
        return;
    // The spin's position is stored as the gain word as it stands. An unchanged gain returns
    // inside the lock's scope, before any field or strip is touched.
    const int word = m_spinLevel.GetPos();
    bool switchedOn = false;
    {
        ParameterSetGuard guard(g_ParameterSetLock);
        CKTV_OutData* output = CurrentOutputLocked();
        if (output->GetGain() == word)
            return;
        // The linked outputs take on, polarity, level, delay, EQ mode and
        // speaker position with it.
        output->SetGain(short(word));
        // Changing the level of a switched-off output switches it on in the model. m_bOn and the
        // strip follow only after the guard is released.
        if (output->GetOn() == 0) {
            output->SetOn(1);
            switchedOn = true;
        }
    }
    m_nLevel = word;
    if (switchedOn) {
        m_bOn = 1;
        m_strips[g_nCurOutput].SetOutputOn(1);
    }
    m_sldLevel.SetValue(word);
}

void COutputDlg::OnPolarityButton()
{
    if (m_pData == nullptr)
        return;
    // The press reads the check as it was: a checked button gives polarity 0 and an unchecked one
    // gives 1. The check is then set to match the new value.
    m_nPolarity = m_btnPolarity.GetCheck() ? 0 : 1;
    m_btnPolarity.SetCheck(m_nPolarity != 0);
    ParameterSetGuard guard(g_ParameterSetLock);
    CurrentOutputLocked()->SetPolarity(BYTE(m_nPolarity));
}

// ---- Delay -------------------------------------------------------------------------------------

void COutputDlg::OnDelayChanged(CNumSpin& spin)
{
    if (m_pData == nullptr)
        return;
    // All three delay spins hold one delay word and show it in their own units, so copying the
    // position into the other two keeps them in step. Only a changed word is written.
    m_nDelayValue = spin.GetPos();
    // The other two fields show the same word in their own units.
    for (CNumSpin* other : {&m_spinDelayMs, &m_spinDelayCm, &m_spinDelayInch}) {
        if (other != &spin)
            other->SetPos(m_nDelayValue);
    }
    ParameterSetGuard guard(g_ParameterSetLock);
    CKTV_OutData* output = CurrentOutputLocked();
    if (output->GetDelay() != m_nDelayValue)
        output->SetDelay(short(m_nDelayValue));
}

void COutputDlg::OnDelayMsChanged()
{
    OnDelayChanged(m_spinDelayMs);
}

void COutputDlg::OnDelayCmChanged()
{
    OnDelayChanged(m_spinDelayCm);
}

void COutputDlg::OnDelayInchChanged()
{
    OnDelayChanged(m_spinDelayInch);
}

void COutputDlg::OnSpinDelayStep(WPARAM spinId, LPARAM delta)
{
    // g_nCurOutput indexes g_byOutputPosition, so it is range-checked before the lookup.
    if (m_pData == nullptr || g_nCurOutput < 0 || g_nCurOutput >= OUTPUT_COUNT)
        return;
    // Only a group whose pairing is on steps with the current output; the
    // speaker groups' rebuild never sets it.
    const ChannelSpeakerGroup group = ChannelGroupOfCode(g_byOutputPosition[g_nCurOutput]);
    if (group.members == nullptr || group.state != 1)
        return;
    // Every member slot is walked. Negative or out-of-range entries and the current output are
    // skipped, so each other member is stepped once with the same delta and the same spin.
    for (int k = 0; k < CSpeakerGroups::OUTPUTS; ++k) {
        const int output = group.members[k];
        if (output >= 0 && output < OUTPUT_COUNT && output != g_nCurOutput)
            StepLinkedDelay(output, int(delta), int(spinId));
    }
}

// The spin that moved picks the unit: the ms spin adds delta to the word directly, while cm and
// inch go through their step helpers, and an unknown spin leaves the word unchanged. For example,
// old 958 with delta 5 on the ms spin gives 963, which is clamped to 960 and stored. Old 0 with
// delta -1 clamps to 0, so nothing is written.
void COutputDlg::StepLinkedDelay(int output, int delta, int spinId)
{
    if (m_pData == nullptr || output < 0 || output >= OUTPUT_COUNT)
        return;
    ParameterSetGuard guard(g_ParameterSetLock);
    CKTV_OutData* channel = m_pData->GetOutput(output);
    const int old = channel->GetDelay();
    int stepped = old;
    if (spinId == int(IDC_DELAY_MS_SPIN))
        stepped = old + delta;
    else if (spinId == int(IDC_DELAY_CM_SPIN))
        stepped = StepDelayByCentimetre(old, delta);
    else if (spinId == int(IDC_DELAY_INCH_SPIN))
        stepped = StepDelayByInch(old, delta);
    stepped = std::clamp(stepped, 0, kChannelDelayMax);
    if (stepped != old)
        channel->SetDelay(short(stepped));
}

// ---- EQ mode and reset ----------------------------------------------------------------------------

void COutputDlg::OnEqModeButton()
{
    if (m_pData == nullptr)
        return;
    // As with polarity, the asked-for mode is the opposite of the button's current check.
    const int mode = m_btnEqMode.GetCheck() ? 0 : 1;
    m_nEqMode = mode;
    const QString& text = g_bChinese ? (mode ? g_strPeqToGeqCn : g_strGeqToPeqCn)
                                     : (mode ? g_strPeqToGeqEn : g_strGeqToPeqEn);
    // A No answer returns before the button, the look or the model changes.
    if (AppMessageBox(text, MB_YESNO, g_bChinese ? -2 : -3) != IDYES)
        return;
    m_btnEqMode.SetCheck(mode != 0);
    ApplyEqModeLook(mode != 0);
    {
        // The guard covers only the model write. The crossover marking, the view's queue call and
        // the redraw all come after it is released.
        ParameterSetGuard guard(g_ParameterSetLock);
        CurrentOutputLocked()->SetEqMode(BYTE(mode));
    }
    MarkBandsOutsideCrossover();
    if (m_pView != nullptr)
        m_pView->SendOutputEqGroup();
    m_graph.RedrawByMode(-1);
}

void COutputDlg::OnResetEqButton()
{
    // Nothing in the model is written here. After a Yes the view sends the output's EQ group and
    // the graph redraws.
    if (AppMessageBox(g_bChinese ? g_strResetEqCn : g_strResetEqEn, MB_YESNO, g_bChinese ? -2 : -3) != IDYES)
        return;
    if (m_pView != nullptr)
        m_pView->SendOutputEqGroup();
    m_graph.RedrawByMode(-1);
}

void COutputDlg::OnUiModeButton()
{
    // The view is a message target as well as the page's view.
    PostMessage(dynamic_cast<CMsgTarget*>(m_pView), WM_SELECT_UI_MODE2, 0, 0);
}

// ---- Graph and faders -----------------------------------------------------------------------------

void COutputDlg::OnGraphChanged(WPARAM item, LPARAM)
{
    ShowBandFromGraph(int(item));
    // Handled: the graph's repeated notice of a release ends.
    if (m_pGraph != nullptr)
        m_pGraph->m_bReleased = false;
}

void COutputDlg::ShowBandFromGraph(int item)
{
    if (m_pData == nullptr || m_pGraph == nullptr)
        return;
    // The release flag is read once at entry, because both branches clear it before they use it.
    const bool released = m_pGraph->m_bReleased;
    if (item >= 0 && item < BAND_COUNT) {
        {
            ParameterSetGuard guard(g_ParameterSetLock);
            // The band's frequency, bandwidth index, gain index and flat state are copied into the
            // page's fields under one guard. The spins, fader and state display are set from those
            // fields after it is released.
            m_pCurBand = CurrentOutputLocked()->GetBand(item);
            m_nBandFreq = m_pCurBand->GetFrequency();
            m_nBandBw = m_pCurBand->GetBandwidthIndex();
            m_nBandGain = m_pCurBand->GetGainIndex();
            m_bBandFlat = m_pCurBand->IsBypassedOrFlat() ? 1 : 0;
        }
        m_spinBandFreq[item].SetPos(m_nBandFreq);
        m_spinBandQ[item].SetPos(m_nBandBw);
        m_spinBandGain[item].SetPos(m_nBandGain);
        m_sldBandGain[item].SetValue(m_nBandGain);
        ShowBandState(m_bBandFlat, item);
        // This copies the band to the linked outputs and takes its own guard, so it must run
        // outside the scope above.
        PropagateGraphBand(item);
        RefreshAllBypassButton();
        HighlightBandLabel(item, true);
        FocusBandField(item, 2, true);
        // Only when the graph flagged a release does the active field take the keyboard focus, and
        // the flag is cleared first.
        if (released) {
            m_pGraph->m_bReleased = false;
            if (m_pActiveEdit != nullptr)
                m_pActiveEdit->setFocus(Qt::OtherFocusReason);
        }
        g_abOutputEdited[g_nCurOutput] = 1;
        return;
    }
    // Anything that is neither a band nor one of the two crossover items is ignored.
    if (item != kChannelHighPassItem && item != kChannelLowPassItem)
        return;
    const bool high = item == kChannelHighPassItem;
    HighlightBandLabel(0, false);
    int hz = 0;
    {
        ParameterSetGuard guard(g_ParameterSetLock);
        CKTV_OutData* output = CurrentOutputLocked();
        // The crossover frequency is read and copied to the linked outputs within one lock span.
        // The spin is set after the span ends.
        hz = (high ? output->GetHighPass() : output->GetLowPass())->GetFrequency();
        if (high) {
            m_nHpfFreq = hz;
            PropagateHpfFreq();
        } else {
            m_nLpfFreq = hz;
            PropagateLpfFreq();
        }
    }
    (high ? m_spinHpfFreq : m_spinLpfFreq).SetPos(hz);
    MarkBandsOutsideCrossover();
    m_graph.RedrawByMode(item);
    // One field at a time has the being-edited look.
    if (m_pActiveEdit != nullptr)
        m_pActiveEdit->SetActiveLook(false);
    m_pActiveEdit = high ? &m_editHpfFreq : &m_editLpfFreq;
    m_pActiveEdit->SetActiveLook(true);
    if (released) {
        m_pGraph->m_bReleased = false;
        m_pActiveEdit->setFocus(Qt::OtherFocusReason);
    }
}

// All three values are taken from the page's band fields, which ShowBandFromGraph has just filled,
// and written to each linked output's band. The graph then redraws whole.
void COutputDlg::PropagateGraphBand(int band)
{
    {
        ParameterSetGuard guard(g_ParameterSetLock);
        ForEachLinkedOutput([&](CKTV_OutData* output) {
            CFilter* filter = output->GetBand(band);
            filter->SetFrequency(m_nBandFreq, true);
            filter->SetBandwidthIndex(m_nBandBw);
            filter->SetGainIndex(m_nBandGain);
        });
    }
    m_graph.RedrawByMode(-1);
}

void COutputDlg::OnGraphFocusBand(int item)
{
    // This only moves the highlight and the focus; the model is not read.
    if (item >= 0 && item < BAND_COUNT) {
        HighlightBandLabel(item, true);
        FocusBandField(item, 2, true);
        if (m_pActiveEdit != nullptr)
            m_pActiveEdit->setFocus(Qt::OtherFocusReason);
    } else if (item == kChannelHighPassItem || item == kChannelLowPassItem) {
        HighlightBandLabel(0, false);
        (item == kChannelHighPassItem ? m_editHpfFreq : m_editLpfFreq).setFocus(Qt::OtherFocusReason);
    }
}

void COutputDlg::OnBandFader(int band)
{
    if (m_pData == nullptr || band < 0 || band >= BAND_COUNT)
        return;
    // The fader's value becomes the gain and the spin follows. StoreBandGain writes the current
    // output and its links and refreshes the flat display.
    m_nBandGain = m_sldBandGain[band].GetValue();
    m_spinBandGain[band].SetPos(m_nBandGain);
    StoreBandGain(band);
}

LRESULT COutputDlg::OnSliderMoving(WPARAM id, LPARAM)
{
    if (m_pData == nullptr)
        return 1;
    // The level fader repeats OnLevelChanged's steps. An unchanged word touches neither the model
    // nor the level field.
    if (id == IDC_LEVEL_SLIDER) {
        const int word = m_sldLevel.GetValue();
        bool changed = false, switchedOn = false;
        {
            ParameterSetGuard guard(g_ParameterSetLock);
            CKTV_OutData* output = CurrentOutputLocked();
            if (output->GetGain() != word) {
                output->SetGain(short(word));
                changed = true;
                if (output->GetOn() == 0) {
                    output->SetOn(1);
                    switchedOn = true;
                }
            }
        }
        if (changed) {
            m_nLevel = word;
            m_spinLevel.SetPos(word);
        }
        if (switchedOn) {
            m_bOn = 1;
            m_strips[g_nCurOutput].SetOutputOn(1);
        }
    } else if (id >= IDC_BAND_FADER && id < IDC_BAND_FADER + BAND_COUNT) {
        OnBandFader(int(id) - IDC_BAND_FADER);
    }
    // The output is marked edited for any id, including an unchanged level or an id that matched
    // neither branch.
    g_abOutputEdited[g_nCurOutput] = 1;
    return 1;
}

LRESULT COutputDlg::OnSliderMoved(WPARAM id, LPARAM position)
{
    // The moved notice repeats the moving handling and then places the focus. For the level fader
    // that goes through the ring, so a hidden level field is held by the page.
    OnSliderMoving(id, position);
    if (id == IDC_LEVEL_SLIDER)
        FocusRingField(IDC_LEVEL_EDIT);
    else if (id >= IDC_BAND_FADER && id < IDC_BAND_FADER + BAND_COUNT && m_pActiveEdit != nullptr)
        m_pActiveEdit->setFocus(Qt::OtherFocusReason);
    return 1;
}

// ---- Focus ring ------------------------------------------------------------------------------------

int COutputDlg::RingFocusId() const
{
    // A held turn wins while the page itself has the focus. Otherwise the result is the focused
    // widget's control id if it is a direct child of the page, or 0.
    if (m_nRingHeldId != 0 && hasFocus())
        return m_nRingHeldId;
    const QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr || focused->parentWidget() != this)
        return 0;
    return GetDlgCtrlID(focused);
}

void COutputDlg::FocusRingField(int id)
{
    QWidget* field = GetDlgItem(this, id);
    if (field == nullptr)
        return;
    // A visible, enabled field takes the focus itself and any held turn is dropped.
    if (field->isVisible() && field->isEnabled()) {
        m_nRingHeldId = 0;
        field->setFocus(Qt::TabFocusReason);
        return;
    }
    // A hidden field cannot take the focus: the page takes it and holds the
    // field's turn, so that Tab and Enter move on from there.
    setFocus(Qt::TabFocusReason);
    m_nRingHeldId = id;
}

void COutputDlg::FocusNextField(int id)
{
    int ring[kChannelRingMax];
    // A checked EQ mode button selects the gain-only ring, so the frequency and Q fields are left
    // out of the walk.
    const int n = ChannelRing(m_btnEqMode.GetCheck(), ring);
    int at = -1;
    for (int k = 0; k < n; ++k) {
        if (ring[k] == id)
            at = k;
    }
    int next = 0;
    bool light = true;
    if (at >= 0) {
        // The modulo wraps the last field round to the first: at n minus one gives ring[0], the
        // level field.
        next = ring[(at + 1) % n];
    } else {
        // From just before a ring field (the view's first-field request):
        // the gain field lights its band, the frequency field does not.
        for (int k = 0; k < n; ++k) {
            if (ring[k] == id + 1)
                next = id + 1;
        }
        // For example, IDC_BAND_GAIN_EDIT minus 1 matches the first gain field, so next is that
        // field and light is true. IDC_BAND_FREQ_EDIT minus 1 finds the first frequency field with
        // light false.
        light = ChannelFieldIn(next, kChannelGainEdit);
    }
    // An id that is neither in the ring nor just before a ring field moves nothing.
    if (next == 0)
        return;
    // Moving forward out of the low-pass field clears the band focus before the next field is
    // focused.
    if (id == IDC_LPF_FREQ_EDIT)
        ClearBandFocus();
    FocusRingField(next);
    // A crossover field redraws the graph with its item. A band field highlights its band only
    // when light is set.
    if (next == IDC_HPF_FREQ_EDIT || next == IDC_LPF_FREQ_EDIT)
        m_graph.RedrawByMode(next == IDC_HPF_FREQ_EDIT ? kChannelHighPassItem : kChannelLowPassItem);
    else if (ChannelIsBandField(next) && light)
        HighlightBand(ChannelBandOfField(next));
}

void COutputDlg::FocusPreviousField(int id)
{
    int ring[kChannelRingMax];
    const int n = ChannelRing(m_btnEqMode.GetCheck(), ring);
    int at = -1;
    for (int k = 0; k < n; ++k) {
        if (ring[k] == id)
            at = k;
    }
    if (at < 0)
        return;
    // Adding n before the modulo keeps the index non-negative: at 0 gives n minus one, which is
    // the last field of the ring.
    const int previous = ring[(at + n - 1) % n];
    // Moving backward out of the high-pass field clears the band focus.
    if (id == IDC_HPF_FREQ_EDIT)
        ClearBandFocus();
    FocusRingField(previous);
    if (previous == IDC_HPF_FREQ_EDIT || previous == IDC_LPF_FREQ_EDIT)
        m_graph.RedrawByMode(previous == IDC_HPF_FREQ_EDIT ? kChannelHighPassItem : kChannelLowPassItem);
    else if (ChannelIsBandField(previous))
        HighlightBand(ChannelBandOfField(previous));
}

void COutputDlg::ParkPointer()
{
    m_graph.MovePointerOff(m_graph.GetPlotRect());
}

void COutputDlg::OnFocusNeighbour(WPARAM id, LPARAM key)
{
    // Only the left and right keys move. After a move the graph's pointer is parked off the plot
    // rectangle.
    if (key == VK_LEFT)
        FocusPreviousField(int(id));
    else if (key == VK_RIGHT)
        FocusNextField(int(id));
    else
        return;
    ParkPointer();
}

void COutputDlg::OnFocusNextInBand(WPARAM wParam)
{
    const int id = int(wParam);
    const int band = ChannelBandOfField(id);
    int next = 0;
    // Within a band the walk goes from frequency to Q to gain, and then from gain to the next
    // band's frequency field. For example, band 2's frequency field leads to band 2's Q field.
    if (ChannelFieldIn(id, kChannelFreqEdit))
        next = kChannelQEdit + band;
    else if (ChannelFieldIn(id, kChannelQEdit))
        next = kChannelGainEdit + band;
    else if (ChannelFieldIn(id, kChannelGainEdit) && band < kChannelBands - 1)
        next = kChannelFreqEdit + band + 1;
    // The last band's gain field, and any id outside the band fields, fall back to the ring's
    // rightward move.
    if (next == 0) {
        OnFocusNeighbour(wParam, VK_RIGHT);
        return;
    }
    FocusRingField(next);
    HighlightBand(ChannelBandOfField(next));
    ParkPointer();
}

void COutputDlg::FocusFirstBandField()
{
    // A field being typed in keeps the focus, and so does the page holding
    // a hidden field's turn.
    if (qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr || RingFocusId() != 0)
        return;
    // The id just before the first field of the band part of the ring depends on the EQ mode.
    // FocusNextField turns it into that first field.
    const int before = m_btnEqMode.GetCheck() ? IDC_BAND_GAIN_EDIT - 1 : IDC_BAND_FREQ_EDIT - 1;
    // The move is posted, so it runs from the message queue after FocusBandField below has already
    // been called.
    PostMessage(this, WM_FOCUS_NEIGHBOUR, WPARAM(before), VK_RIGHT);
    FocusBandField(0, 0, false);
}

// ---- Side panel, strips, UI mode ------------------------------------------------------------------

void COutputDlg::OnDropListSelected(WPARAM, LPARAM unit)
{
    if (m_pView != nullptr)
        m_pView->SetStripsDelayUnit(int(unit));
}

void COutputDlg::OnStripPaste(WPARAM source, LPARAM destination)
{
    if (m_pView != nullptr)
        m_pView->CopyOutputChannelLocked(int(source), int(destination));
    // The page reloads the current channel after the view's copy, whether or not a view was
    // present.
    RefreshChannel();
}

void COutputDlg::SetMixSource(int source, int output, bool on)
{
    // Sources 1 to 6 map to m_nMixLevel[source minus 1]. On writes the low byte of that stored
    // level and off writes 0; an argument out of range writes nothing.
    if (m_pData != nullptr && source >= 1 && source <= 6 && output >= 0 && output < OUTPUT_COUNT)
        m_pData->GetOutput(output)->SetMixLevel(source, on ? BYTE(m_nMixLevel[source - 1] & 0xFF) : 0);
}

void COutputDlg::SetMixSource1(int output, bool on) { SetMixSource(1, output, on); }
void COutputDlg::SetMixSource2(int output, bool on) { SetMixSource(2, output, on); }
void COutputDlg::SetMixSource3(int output, bool on) { SetMixSource(3, output, on); }
void COutputDlg::SetMixSource4(int output, bool on) { SetMixSource(4, output, on); }
void COutputDlg::SetMixSource5(int output, bool on) { SetMixSource(5, output, on); }
void COutputDlg::SetMixSource6(int output, bool on) { SetMixSource(6, output, on); }

// ---- Members nothing calls -------------------------------------------------------------------------

void COutputDlg::ToggleChannelOn(int output)
{
    if (m_pData == nullptr || output < 0 || output >= OUTPUT_COUNT)
        return;
    {
        ParameterSetGuard guard(g_ParameterSetLock);
        CKTV_OutData* channel = m_pData->GetOutput(output);
        // The on flag is flipped and read back into m_bOn inside the guard. The strip is updated
        // after the guard is released.
        channel->SetOn(channel->GetOn() ? 0 : 1);
        m_bOn = channel->GetOn();
    }
    m_strips[output].SetOutputOn(m_bOn);
}

void COutputDlg::PropagateChannelOn(int output)
{
    if (output < 0 || output >= OUTPUT_COUNT)
        return;
    // The page's m_bOn, not the output's own flag, is copied to every other output sharing the
    // output's link group. Each write takes its own guard, and the strip updates outside it.
    for (int i = 0; i < OUTPUT_COUNT; ++i) {
        if (i == output || g_nLinkGroup[i] != g_nLinkGroup[output] || g_pOutputData[i] == nullptr)
            continue;
        {
            ParameterSetGuard guard(g_ParameterSetLock);
            g_pOutputData[i]->SetOn(BYTE(m_bOn));
        }
        m_strips[i].SetOutputOn(m_bOn);
    }
}

void COutputDlg::ShowLinkMarks(bool show)
{
    // The link pictures 5080 to 5082; the loop over the link group always
    // finds the current output itself, so showing shows them all.
    for (int id = 5080; id <= 5082; ++id) {
        if (QWidget* mark = GetDlgItem(this, id))
            mark->setVisible(show);
    }
}

void COutputDlg::SetChannelGain(int output, int word)
{
    if (m_pData == nullptr || output < 0 || output >= OUTPUT_COUNT)
        return;
    // The gains of all outputs are captured under the lock so the strips can be set after it is
    // released. An unchanged gain returns early.
    int levels[OUTPUT_COUNT] = {};
    {
        ParameterSetGuard guard(g_ParameterSetLock);
        CKTV_OutData* channel = m_pData->GetOutput(output);
        if (channel->GetGain() == word)
            return;
        channel->SetGain(short(word));
        channel->SetOn(1);
        for (int i = 0; i < OUTPUT_COUNT; ++i)
            levels[i] = g_pOutputData[i] != nullptr ? g_pOutputData[i]->GetGain() : 0;
    }
    // Only the other outputs of the same link group have their strips set; the output's own strip
    // is not updated here.
    for (int i = 0; i < OUTPUT_COUNT; ++i) {
        if (i != output && g_nLinkGroup[i] == g_nLinkGroup[output])
            m_strips[i].SetLevel(levels[i]);
    }
}

void COutputDlg::ApplyEmbeddedMasterVolume()
{
    if (m_gainPanel == nullptr)
        return;
    // The panel's volume is compared with the word at offset 8 of the system bytes. When they are
    // equal nothing happens; otherwise the word is written and the master is switched on if it was
    // off.
    const int volume = m_gainPanel->GetVolume();
    {
        ParameterSetGuard guard(g_ParameterSetLock);
        if (GetWord(g_SystemBytes + 8) == volume)
            return;
        PutWord(g_SystemBytes + 8, volume);
        if (g_byMasterOn == 0)
            g_byMasterOn = 1;
    }
    // Flagged once the lock is free.
    if (m_pView != nullptr)
        m_pView->SetSendSysItem5(true);
}
