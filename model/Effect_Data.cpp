/*
 * Keeps the effect block's name and eleven one-byte parameters, and moves them to and from the
 * effect region of the live image alongside the tone bands and filters the base class holds.
 * Loading from the image or from an archive takes values without marking anything, while the
 * setters mark the name, group 1 (bytes 128-134) or group 2 (bytes 136-143) flag. Each sender
 * first writes its part into the region under the parameter-set lock, then builds a frame for the
 * record number it holds. An archive load is read and checked in full before any field changes.
 */
#include "model/Effect_Data.h"

#include "model/ChannelColors.h"
#include "model/ChannelTexts.h"
#include "model/FrameBuilder.h"
#include "model/ParameterSetLock.h"
#include "platform/core/Archive.h"

// Slot k of m_anParams holds the region byte kParamBytes[k]; bytes 132, 133, 135, 141 and 142 hold
// no parameter.
const int CEffect_Data::kParamBytes[EFFECT_PARAM_COUNT] = {128, 129, 130, 131, 134, 136, 137, 138, 139, 140, 143};

namespace {
// Defaults by slot, so byte 128 starts at 20 and byte 136 at 18.
const int kParamDefaults[EFFECT_PARAM_COUNT] = {20, 84, 50, 68, 0, 18, 50, 0, 40, 50, 0};
// Slots 0 to 4 (bytes 128 to 134) form the first group, the rest the second.
const int kGroup2FirstSlot = 5;
// The archive leaves out parameter 140.
const int kUnarchivedByte = 140;
// The record numbers the senders name (the device's numbering of the effect
// items, which is not the region's record layout).
const int kFilterRecord = 8;
}  // namespace

CEffect_Data::CEffect_Data()
{
    for (int k = 0; k < EFFECT_PARAM_COUNT; ++k)
        m_anParams[k] = kParamDefaults[k];
    m_clrColor = kEffectColour.rgb;
    m_clrCurve = kEffectColour.curveArgb;
    ParameterSetGuard guard(g_ParameterSetLock);
    m_EQ.BuildToneBands(EFFECT_TONE_BANDS - 1, kFilterRecord, 20000);
}

CEffect_Data::~CEffect_Data() = default;

// Linear search over the eleven slots: 136 gives slot 5, while 132 gives -1.
int CEffect_Data::ParamSlot(int regionByte)
{
    for (int k = 0; k < EFFECT_PARAM_COUNT; ++k) {
        if (kParamBytes[k] == regionByte)
            return k;
    }
    return -1;
}

// ---- Image -------------------------------------------------------------------------

void CEffect_Data::LoadFromImage(const BYTE* region)
{
    // A null region leaves every field unchanged.
    if (region == nullptr)
        return;
    ParameterSetGuard guard(g_ParameterSetLock);
    const char* name = reinterpret_cast<const char*>(region + EFFECT_NAME_BYTE);
    // The name keeps its eight raw bytes, so an untouched name is written back byte for byte.
    m_strName = CDeviceText::FromField(name, RECORD_SIZE, FixedFieldToString(name, RECORD_SIZE));
    for (int k = 0; k < EFFECT_PARAM_COUNT; ++k)
        m_anParams[k] = region[kParamBytes[k]];
    LoadFilters(region + EFFECT_FILTER_BYTE);
    LoadBands(region, EFFECT_TONE_BANDS);
}

bool CEffect_Data::StoreName()
{
    return m_strName.StoreTo(Record(0) + EFFECT_NAME_BYTE, RECORD_SIZE);
}

void CEffect_Data::StoreParams(bool group1, bool group2)
{
    BYTE* region = Record(0);
    for (int k = 0; k < EFFECT_PARAM_COUNT; ++k) {
        // Slots 0 to 4 follow group1 and slots 5 to 10 follow group2; bytes of a group not chosen
        // keep what the region held.
        if (k < kGroup2FirstSlot ? group1 : group2)
            region[kParamBytes[k]] = BYTE(m_anParams[k]);
    }
}

void CEffect_Data::StoreToImage()
{
    ParameterSetGuard guard(g_ParameterSetLock);
    // The result is ignored: a name StoreTo refuses leaves the region's previous name bytes in
    // place.
    StoreName();
    StoreParams(true, true);
    StoreBands(Record(0), EFFECT_TONE_BANDS);
    // False builds no frame; only the filter record bytes are written.
    StoreFilters(false);
}

std::unique_ptr<CSendData> CEffect_Data::StoreFilters(bool bSend)
{
    ParameterSetGuard guard(g_ParameterSetLock);
    StoreCrossover(Record(0) + EFFECT_FILTER_BYTE);
    return RecordFrame(kFilterRecord, bSend);
}

void CEffect_Data::LoadFilters(const BYTE* record)
{
    if (record == nullptr)
        return;
    ParameterSetGuard guard(g_ParameterSetLock);
    LoadCrossover(record, false);
}

void CEffect_Data::SetAllChanged(bool v)
{
    ParameterSetGuard guard(g_ParameterSetLock);
    m_bNameChanged = v;
    m_bGroup1Changed = v;
    m_bGroup2Changed = v;
    AdvanceAllFilters(v);
}

// ---- Values --------------------------------------------------------------------------

void CEffect_Data::SetName(const QString& name)
{
    ParameterSetGuard guard(g_ParameterSetLock);
    // SetText makes the name an edit, so from now on it is written from its encoded bytes rather
    // than as read.
    m_strName.SetText(name);
    Mark(m_bNameChanged);
}

int CEffect_Data::GetParam(int regionByte) const
{
    const int slot = ParamSlot(regionByte);
    return slot < 0 ? -1 : m_anParams[slot];
}

void CEffect_Data::SetParam(int regionByte, int value)
{
    // A byte that holds no parameter is ignored, and no flag is marked.
    const int slot = ParamSlot(regionByte);
    if (slot < 0)
        return;
    ParameterSetGuard guard(g_ParameterSetLock);
    m_anParams[slot] = value;
    // Byte 134 (slot 4) marks group 1, while byte 136 (slot 5) marks group 2.
    Mark(slot < kGroup2FirstSlot ? m_bGroup1Changed : m_bGroup2Changed);
}

void CEffect_Data::SetNameChanged(bool changed)
{
    SetFlag(m_bNameChanged, changed);
}

void CEffect_Data::SetGroup1Changed(bool changed)
{
    SetFlag(m_bGroup1Changed, changed);
}

void CEffect_Data::SetGroup2Changed(bool changed)
{
    SetFlag(m_bGroup2Changed, changed);
}

void CEffect_Data::SetAllBandsBypass(bool on)
{
    ParameterSetGuard guard(g_ParameterSetLock);
    SetBandsBypass(GetBandCount(), on);
}

void CEffect_Data::UpdateAllBypass()
{
    ParameterSetGuard guard(g_ParameterSetLock);
    m_bAllBypass = BandsBypassedOrFlat(GetBandCount());
}

// ---- Curve -----------------------------------------------------------------------------

void CEffect_Data::SetGraphRect(const Rect& rc)
{
    ParameterSetGuard guard(g_ParameterSetLock);
    // The curve is recomputed after the layout, so it is drawn for the new rectangle.
    LayoutCurve(rc);
    UpdateCurve();
}

void CEffect_Data::UpdateCurve()
{
    ParameterSetGuard guard(g_ParameterSetLock);
    TakeSummedCurve(true);
}

// ---- Senders -----------------------------------------------------------------------------

std::unique_ptr<CSendData> CEffect_Data::SendName()
{
    ParameterSetGuard guard(g_ParameterSetLock);
    StoreName();
    return RecordFrame(m_nNameRecord, true);
}

std::unique_ptr<CSendData> CEffect_Data::SendParamGroup1()
{
    ParameterSetGuard guard(g_ParameterSetLock);
    // Only the group-1 bytes are written, so an unsent group-2 edit stays out of the region.
    StoreParams(true, false);
    return RecordFrame(m_nGroup1Record, true);
}

std::unique_ptr<CSendData> CEffect_Data::SendParamGroup2()
{
    ParameterSetGuard guard(g_ParameterSetLock);
    StoreParams(false, true);
    return RecordFrame(m_nGroup2Record, true);
}

std::unique_ptr<CSendData> CEffect_Data::SendBand(int band, int record)
{
    return StoreBandFrame(band, record, EFFECT_TONE_BANDS);
}

std::unique_ptr<CSendData> CEffect_Data::BuildBlock(int slot)
{
    // Stores everything first, then frames the live image; only the first 96 region bytes travel,
    // with m_nChannel copied into the frame.
    StoreToImage();
    return BuildBlockFrame(slot, BLOCK_EFFECT, m_nChannel, true, true);
}

// ---- Archive ---------------------------------------------------------------------------------

void CEffect_Data::Serialize(CArchive& ar)
{
    ParameterSetGuard guard(g_ParameterSetLock);
    if (ar.IsStoring()) {
        // Ten parameters are written because byte 140 is skipped, each as a 32-bit integer,
        // followed by the all-bypass flag as 0 or 1.
        ar.WriteString(m_strName.Text());
        for (int k = 0; k < EFFECT_PARAM_COUNT; ++k) {
            if (kParamBytes[k] != kUnarchivedByte)
                ar << std::int32_t(m_anParams[k]);
        }
        ar << std::int32_t(m_bAllBypass ? 1 : 0);
        m_EQ.Serialize(ar);
        return;
    }
    // Fields are read into a temporary, so a refused archive changes nothing.
    Archived fields;
    if (ReadArchive(ar, fields))
        ApplyArchive(fields);
}

bool CEffect_Data::ReadArchive(CArchive& ar, Archived& out) const
{
    std::int32_t allBypass = 0;
    bool valid = true;
    ar.ReadString(out.name, CHANNEL_NAME_ARCHIVE_MAX);
    for (int k = 0; k < EFFECT_PARAM_COUNT; ++k) {
        if (kParamBytes[k] == kUnarchivedByte)
            continue;
        std::int32_t value = 0;
        ar >> value;
        // Every value is still read after one fails, so the stream stays in step, and the check
        // happens once at the end; 256 or -1 fails.
        valid = valid && FitsRecordByte(value);
        out.params[k] = value;
    }
    ar >> allBypass;
    // A short read has already set the error, so it returns without calling SetError.
    if (ar.HasError())
        return false;
    if (!valid || (allBypass != 0 && allBypass != 1)) {
        ar.SetError();
        return false;
    }
    out.allBypass = allBypass != 0;
    // The bands are read only after the effect fields pass.
    return m_EQ.ReadArchive(ar, out.bands);
}

void CEffect_Data::ApplyArchive(const Archived& in)
{
    ParameterSetGuard guard(g_ParameterSetLock);
    m_strName.SetText(in.name);
    for (int k = 0; k < EFFECT_PARAM_COUNT; ++k) {
        // Parameter 140 keeps its current value, since the archive has none.
        if (kParamBytes[k] != kUnarchivedByte)
            m_anParams[k] = in.params[k];
    }
    m_bAllBypass = in.allBypass;
    m_EQ.ApplyArchive(in.bands);
}

// ---- Texts -------------------------------------------------------------------------------------

QString CEffect_Data::FormatByte128() const
{
    const int v = GetParam(128);
    // 0 to 99 reads as R_ with 100 - v (20 gives the percent text of 80), 100 reads OFF, and 101
    // to 195 reads as L_ with v - 100 (150 gives 50); above 195 gives an empty string.
    if (v <= 99)
        return QStringLiteral("R_") + PercentText(100 - v);
    if (v == 100)
        return QStringLiteral("OFF");
    if (v <= 195)
        return QStringLiteral("L_") + PercentText(v - 100);
    return QString();
}

QString CEffect_Data::FormatByte129() const
{
    // Two milliseconds per step: the default 84 reads as 168ms.
    return QString::asprintf("%dms", 2 * GetParam(129));
}

QString CEffect_Data::FormatByte130() const
{
    return PercentText(GetParam(130));
}

QString CEffect_Data::FormatByte131() const
{
    return PercentText(GetParam(131));
}

QString CEffect_Data::FormatByte134() const
{
    return QString::number(GetParam(134));
}

QString CEffect_Data::FormatByte136() const
{
    // Tenths of a second: the default 18 reads as 1.8s.
    return QString::asprintf("%0.1fs", 0.1 * GetParam(136));
}

QString CEffect_Data::FormatByte137() const
{
    return PercentText(GetParam(137));
}

QString CEffect_Data::FormatByte138() const
{
    return QString::number(GetParam(138));
}

QString CEffect_Data::FormatByte139() const
{
    return PercentText(GetParam(139));
}

QString CEffect_Data::FormatByte140() const
{
    return PercentText(GetParam(140));
}

QString CEffect_Data::FormatByte143() const
{
    // One millisecond per step, unlike byte 129.
    return QString::asprintf("%dms", GetParam(143));
}
