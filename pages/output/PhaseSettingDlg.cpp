/*
 * Edits one output's phase settings: a polarity button with its switch picture, and an angle and a
 * frequency that are each shown in an edit, a spin and a fader. The angle is stored in the
 * output's attack value and the frequency in its release value. Create lays out the controls and
 * then calls OnInitDialog, which sets up the controls and reads the output. After that, changes
 * from the spins, edits and faders arrive through WindowProc and go through ApplyValue, which
 * keeps the three controls in step and writes the value back. Each read or write of the output
 * takes g_ParameterSetLock, and every path does nothing while m_pOutput is null.
 */
#include "pages/output/PhaseSettingDlg.h"

#include <QKeyEvent>
#include <QPainter>

#include "globals/GlobalObjects.h"
#include "graphs/NumEditValue.h"
#include "model/KTV_OutData.h"
#include "model/ParameterSetLock.h"
#include "model/WindowMessages.h"
#include "platform/core/Language.h"
#include "platform/core/SystemMessages.h"
#include "platform/gui/DialogKeys.h"
#include "platform/gui/DialogUnits.h"
#include "platform/gui/ListFonts.h"
#include "platform/gui/ResourceStore.h"
#include "platform/gui/WindowAttributes.h"

namespace {
// Dialog 1137 in dialog units of its font, Arial 7.
const CRect kPhaseDialog(0, 0, 542, 239);

CRect PhaseDu(int x, int y, int cx, int cy)
{
    // The arguments are a position and a size, and the result holds the far corner: PhaseDu(90,
    // 65, 34, 12) gives the rectangle from (90, 65) to (124, 77).
    return CRect(x, y, x + cx, y + cy);
}

const QColor kPhaseHeadingColour(156, 156, 156);
}  // namespace

CPhaseSettingDlg::CPhaseSettingDlg(QWidget* parent) : QDialog(parent)
{
    // Both backgrounds are loaded at construction, so the paint only has to pick one by language.
    m_bmpBackCN = CResourceStore::Image(QStringLiteral("BMP"), IDB_BACK_CN);
    m_bmpBackEN = CResourceStore::Image(QStringLiteral("BMP"), IDB_BACK_EN);
}

CPhaseSettingDlg::~CPhaseSettingDlg()
{
    // The thumb pictures are released only if Create ran, because before that they were never set.
    if (m_bCreated)
        OnDestroy();
}

void CPhaseSettingDlg::OnDestroy()
{
    for (CBitmapSlider* fader : {&m_sliderFreq, &m_sliderSwitch, &m_sliderAngle})
        fader->SetThumbBitmaps(0, 0, false, CLR_DEFAULT, 0, 0);
}

bool CPhaseSettingDlg::Create(QWidget* parent)
{
    // A second Create does nothing and returns false.
    if (m_bCreated)
        return false;
    setParent(parent, windowFlags() | Qt::Dialog);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    LayOutControls();
    // The flag is set before OnInitDialog, so the destructor cleans up even if set-up returns
    // early.
    m_bCreated = true;
    return OnInitDialog();
}

void CPhaseSettingDlg::Place(QWidget* control, int id, const CRect& dialogUnits)
{
    PlaceDialogControl(control, this, dialogUnits, font(), id);
}

void CPhaseSettingDlg::LayOutControls()
{
    // The font is set first, because MapDialogRect and every Place call convert dialog units
    // through font().
    setFont(DialogFont(QStringLiteral("Arial"), 7));
    setFixedSize(MapDialogRect(kPhaseDialog, font()).Size());

    Place(&m_btnPhase, IDC_PHASE, PhaseDu(90, 65, 34, 12));
    Place(&m_editAngle, IDC_ANGLE_EDIT, PhaseDu(253, 65, 40, 9));
    Place(&m_spinAngle, IDC_ANGLE_SPIN, PhaseDu(293, 65, 8, 9));
    Place(&m_editFreq, IDC_FREQ_EDIT, PhaseDu(465, 65, 40, 9));
    Place(&m_spinFreq, IDC_FREQ_SPIN, PhaseDu(505, 65, 8, 9));
    // The faders take their channel pictures' size at set-up.
    Place(&m_sliderAngle, IDC_ANGLE_SLIDER, PhaseDu(187, 88, 1, 1));
    Place(&m_sliderSwitch, IDC_SWITCH_SLIDER, PhaseDu(9, 88, 1, 1));
    Place(&m_sliderFreq, IDC_FREQ_SLIDER, PhaseDu(381, 89, 1, 1));
    for (QPushButton* button : {&m_btnOk, &m_btnCancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    m_btnOk.setText(QStringLiteral("OK"));
    m_btnCancel.setText(QStringLiteral("Cancel"));
    Place(&m_btnOk, IDC_OK, PhaseDu(430, 210, 50, 14));
    Place(&m_btnCancel, IDC_CANCEL, PhaseDu(485, 210, 50, 14));
    // OK and Cancel are placed but kept hidden.
    m_btnOk.hide();
    m_btnCancel.hide();
    for (QWidget* field : {static_cast<QWidget*>(&m_editAngle), static_cast<QWidget*>(&m_editFreq)})
        field->setFont(g_fontArial14);
}

bool CPhaseSettingDlg::OnInitDialog()
{
    // Angle: the range before the type, so the spin steps plainly.
    m_spinAngle.SetBuddy(&m_editAngle);
    m_spinAngle.SetRange(ANGLE_MIN, ANGLE_MAX);
    m_editAngle.SetStep(1.0);
    m_editAngle.SetOffset(20.0);
    m_editAngle.SetValueType(CNumEditValue::TYPE_ANGLE);
    m_editAngle.LimitText(6);
    m_sliderAngle.SetChannelBitmaps(IDB_ANGLE_CHANNEL, IDB_ANGLE_CHANNEL, false, CLR_DEFAULT, 0, 0);
    m_sliderAngle.SetThumbBitmaps(IDB_THUMB, IDB_THUMB, true, CLR_DEFAULT, 0, 0);
    // The faders run from 0 to the span of their range, and the +20 scale shifts them to their
    // values, so a fader at 0 shows 20.
    m_sliderAngle.SetRange(0, ANGLE_MAX - ANGLE_MIN, false);
    m_sliderAngle.SetScaleType(CBitmapSlider::SCALE_PLUS_20);
    m_sliderAngle.SetMargin(27, 62, 25, 0);
    m_sliderAngle.SetBuddyEdit(&m_editAngle);
    m_sliderAngle.SetVertical(false);
    m_sliderAngle.EnableMoveNotify(true);

    // Frequency: the same order, whole hertz.
    m_spinFreq.SetBuddy(&m_editFreq);
    m_spinFreq.SetRange(FREQ_MIN, FREQ_MAX);
    m_editFreq.SetStep(20.0);
    m_editFreq.SetOffset(20.0);
    m_editFreq.SetValueType(CNumEditValue::TYPE_FREQUENCY);
    m_editFreq.LimitText(6);
    m_sliderFreq.SetChannelBitmaps(IDB_CHANNEL, IDB_CHANNEL, false, CLR_DEFAULT, 0, 0);
    m_sliderFreq.SetThumbBitmaps(IDB_FREQ_THUMB, IDB_FREQ_THUMB, false, CLR_DEFAULT, 0, 0);
    m_sliderFreq.SetRange(0, FREQ_MAX - FREQ_MIN, false);
    m_sliderFreq.SetScaleType(CBitmapSlider::SCALE_PLUS_20);
    m_sliderFreq.SetMargin(27, 63, 28, 0);
    m_sliderFreq.SetBuddyEdit(&m_editFreq);
    m_sliderFreq.SetVertical(false);
    m_sliderFreq.EnableMoveNotify(true);

    // The switch picture.
    m_sliderSwitch.SetChannelBitmaps(IDB_CHANNEL, IDB_CHANNEL, false, CLR_DEFAULT, 0, 0);
    m_sliderSwitch.SetThumbBitmaps(IDB_THUMB, IDB_THUMB_ACTIVE, true, CLR_DEFAULT, 0, 0);
    m_sliderSwitch.SetVertical(false);
    m_sliderSwitch.SetMargin(27, 62, 15, 0);

    // Set-up ends by showing the output's current polarity, angle and frequency.
    setWindowTitle(g_bChinese ? QStringLiteral("相位设置") : QStringLiteral("Sets of Phase"));
    int polarity = 0;
    if (m_pOutput != nullptr) {
        ParameterSetGuard guard(g_ParameterSetLock);
        polarity = m_pOutput->GetPolarity();
    }
    ShowPolarity(polarity);
    ShowAngleAndFrequency();
    return true;
}

void CPhaseSettingDlg::PhaseButtonBitmaps(int polarity, bool chinese, UINT faces[3])
{
    static const UINT kFaces[2][2][3] = {
        {{4370, 4371, 4373}, {4373, 4374, 4370}},  // English: polarity 0, 1
        {{4380, 4381, 4383}, {4383, 4384, 4380}},  // Chinese
    };
    // Any nonzero polarity picks the same row as 1, and the language picks the table half.
    const UINT* row = kFaces[chinese ? 1 : 0][polarity != 0 ? 1 : 0];
    for (int k = 0; k < 3; ++k)
        faces[k] = row[k];
}

void CPhaseSettingDlg::ShowPolarity(int polarity)
{
    UINT faces[3];
    PhaseButtonBitmaps(polarity, g_bChinese, faces);
    m_btnPhase.SetBitmaps(faces[0], faces[1], faces[2], 0, 0, 0);
    // The switch fader's thumb changes with the polarity so that the switch matches the button.
    const UINT thumb = SwitchThumb(polarity);
    m_sliderSwitch.SetThumbBitmaps(thumb, thumb, true, CLR_DEFAULT, 0, 0);
}

void CPhaseSettingDlg::ShowAngleAndFrequency()
{
    if (m_pOutput == nullptr)
        return;
    int angle = 0, frequency = 0;
    {
        // Both values are read under one hold of the lock, so they come from the same state of the
        // output.
        ParameterSetGuard guard(g_ParameterSetLock);
        angle = m_pOutput->GetAttack();
        frequency = m_pOutput->GetRelease();
    }
    m_editAngle.SetValue(angle);
    m_spinAngle.SetPos(angle);
    m_sliderAngle.SetValue(angle);
    m_editFreq.SetValue(frequency);
    m_spinFreq.SetPos(frequency);
    m_sliderFreq.SetValue(frequency);
}

void CPhaseSettingDlg::RefreshFromOutput()
{
    ShowAngleAndFrequency();
}

void CPhaseSettingDlg::OnPhaseButton()
{
    if (m_pOutput == nullptr)
        return;
    int polarity = 0;
    {
        ParameterSetGuard guard(g_ParameterSetLock);
        polarity = m_pOutput->GetPolarity();
    }
    // The flip maps 0 to 1 and any nonzero polarity to 0.
    const int inverted = polarity == 0 ? 1 : 0;
    // The thumb goes first, so the new one is taken even when it is the
    // picture already shown.
    m_sliderSwitch.SetThumbBitmaps(0, 0, false, CLR_DEFAULT, 0, 0);
    ShowPolarity(inverted);
    // This guard holds the lock until the method returns.
    ParameterSetGuard guard(g_ParameterSetLock);
    m_pOutput->SetPolarity(BYTE(inverted));
}

void CPhaseSettingDlg::ApplyValue(int v, CNumEdit& edit, CNumSpin& spin, CBitmapSlider& fader,
                                  short (CKTV_OutData::*get)() const, void (CKTV_OutData::*set)(short))
{
    if (m_pOutput == nullptr)
        return;
    {
        ParameterSetGuard guard(g_ParameterSetLock);
        // An unchanged value returns here, so repeated fader or spin messages with the same value
        // neither touch the controls nor write to the output.
        if ((m_pOutput->*get)() == v)
            return;
    }
    // With the angle at 45 and the fader moved to 50, the edit, spin and fader all show 50 and
    // SetAttack(50) stores it.
    edit.SetValue(v);
    spin.SetPos(v);
    fader.SetValue(v);
    ParameterSetGuard guard(g_ParameterSetLock);
    (m_pOutput->*set)(short(v));
}

void CPhaseSettingDlg::OnAngleChanged(int v)
{
    ApplyValue(v, m_editAngle, m_spinAngle, m_sliderAngle, &CKTV_OutData::GetAttack, &CKTV_OutData::SetAttack);
}

void CPhaseSettingDlg::OnFreqChanged(int v)
{
    ApplyValue(v, m_editFreq, m_spinFreq, m_sliderFreq, &CKTV_OutData::GetRelease, &CKTV_OutData::SetRelease);
}

LRESULT CPhaseSettingDlg::OnSliderMessage(WPARAM id)
{
    // The fader's value (its position + 20), not the raw position.
    if (id == IDC_ANGLE_SLIDER)
        OnAngleChanged(m_sliderAngle.GetValue());
    else if (id == IDC_FREQ_SLIDER)
        OnFreqChanged(m_sliderFreq.GetValue());
    // Always reports the message handled, whether or not the id matched a fader.
    return 1;
}

LRESULT CPhaseSettingDlg::WindowProc(UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_SLIDER_MOVED:
    case WM_SLIDER_MOVING:
        return OnSliderMessage(wParam);
    case WM_COMMAND:
        // Only commands with a zero high word are acted on; any other notification is ignored.
        if (HIWORD(wParam) != 0)
            return 0;
        switch (LOWORD(wParam)) {
        case IDC_PHASE:
            OnPhaseButton();
            break;
        case IDC_ANGLE_EDIT:
        case IDC_ANGLE_SPIN:
            // The edit and the spin are both read through the spin's position, the spin having the
            // edit as its buddy.
            OnAngleChanged(m_spinAngle.GetPos());
            break;
        case IDC_FREQ_EDIT:
        case IDC_FREQ_SPIN:
            OnFreqChanged(m_spinFreq.GetPos());
            break;
        default:
            break;
        }
        return 0;
    default:
        return 0;
    }
}

void CPhaseSettingDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QImage& background = g_bChinese ? m_bmpBackCN : m_bmpBackEN;
    painter.drawImage(0, 0, background);
    painter.setFont(g_fontArial16Bold);
    painter.setPen(kPhaseHeadingColour);
    // For m_nChannel 0 and name "Sub" the heading reads "CH1  Sub"; the channel is shown counting
    // from 1.
    const QString heading = QString::asprintf("CH%d  ", m_nChannel + 1) + m_strName;
    // (x, y) is the top-left corner of the text's cell.
    painter.drawText(HEADING_X, HEADING_Y + QFontMetrics(g_fontArial16Bold).ascent(), heading);
}

void CPhaseSettingDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter and Escape are handled by the helper, and every other key goes to the default dialog
    // handling.
    if (!TakeFocusOnEnterOrEscape(this, event))
        QDialog::keyPressEvent(event);
}
