/*
 * Implements one of the music input channels on CInputChannel, with a layout whose basic record
 * follows the 31 parametric band records. Setters and loaders take g_ParameterSetLock through
 * ParameterSetGuard. The EQ mode links the basic record to the bands: setting or loading it also
 * switches every parametric band's gain-only flag. A raw block is loaded bands first, then the
 * basic, crossover, noise-gate and item records, then the name, with no change flag set. Archives
 * hold the name as text and the shared numbers as 32-bit values, and ReadArchive checks them all
 * before ApplyArchive changes the channel.
 */
#include "model/Music_InData.h"

#include "model/ParameterSetLock.h"
#include "platform/core/Archive.h"

namespace {
// Band count and basic record index are both 31 because the basic record comes right after bands 0
// to 30.
const CInputChannel::Layout kMusicLayout = {MUSIC_PEQ_BANDS,         MUSIC_BASIC_RECORD,  MUSIC_CROSSOVER_RECORD,
                                            MUSIC_NOISE_GATE_RECORD, MUSIC_ITEM34_RECORD, MUSIC_NAME_RECORD};
}  // namespace

CMusic_InData::CMusic_InData() : CInputChannel(kMusicLayout, 600) {}

CMusic_InData::~CMusic_InData() = default;

void CMusic_InData::BuildEQ(int count, int filterRecord)
{
    ParameterSetGuard guard(g_ParameterSetLock);
    // Uses BuildBands rather than the mic's BuildShelvedBands; with count 30 this gives the 31
    // parametric bands plus the two filters.
    m_EQ.BuildBands(count, filterRecord, 20000);
}

void CMusic_InData::SetIndex(int index)
{
    // Values outside 0 to MUSIC_COUNT - 1 are dropped without a change, so BlockOffset and
    // FrameChannel keep the last valid index.
    if (index < 0 || index >= MUSIC_COUNT)
        return;
    ParameterSetGuard guard(g_ParameterSetLock);
    m_nIndex = index;
}

void CMusic_InData::SetName(const QString& name)
{
    ParameterSetGuard guard(g_ParameterSetLock);
    m_strName.SetText(name);
    Mark(m_bNameDirty);
}

void CMusic_InData::SetEqMode(int mode)
{
    ParameterSetGuard guard(g_ParameterSetLock);
    m_nMode = mode;
    // Any non-zero mode, such as 1 for GEQ, makes bands 0 to 30 gain-only, and 0 clears the flag;
    // the basic record is marked because it carries the mode byte.
    SetBandsGainOnly(MUSIC_PEQ_BANDS, mode != 0);
    Mark(m_bBasicDirty);
}

void CMusic_InData::SetAllBandsBypass(bool on)
{
    ParameterSetGuard guard(g_ParameterSetLock);
    // Only the 31 parametric bands change; the filters at indexes 31 and 32 keep their bypass
    // state.
    SetBandsBypass(MUSIC_PEQ_BANDS, on);
}

// ---- Curve --------------------------------------------------------------------------

void CMusic_InData::RecomputeCurveForBand(int band)
{
    ParameterSetGuard guard(g_ParameterSetLock);
    TakeBandCurve(band, false);
}

// ---- Loading ------------------------------------------------------------------------

void CMusic_InData::LoadFromRaw(const BYTE* block)
{
    if (block == nullptr)
        return;
    ParameterSetGuard guard(g_ParameterSetLock);
    LoadBands(block, MUSIC_PEQ_BANDS);
    LoadBasicRecord(block + RECORD_SIZE * MUSIC_BASIC_RECORD);
    LoadCrossoverRecord(block + RECORD_SIZE * MUSIC_CROSSOVER_RECORD);
    LoadNoiseGateRecord(block + RECORD_SIZE * MUSIC_NOISE_GATE_RECORD);
    LoadItemRecord(block + RECORD_SIZE * MUSIC_ITEM34_RECORD);
    const char* name = reinterpret_cast<const char*>(block + RECORD_SIZE * MUSIC_NAME_RECORD);
    // The field is decoded with FixedFieldToStringN, where the mic goes through FixedFieldBytes
    // and FromDeviceBytes.
    m_strName = CDeviceText::FromField(name, RECORD_SIZE, FixedFieldToStringN(name, RECORD_SIZE));
}

void CMusic_InData::LoadBasicRecord(const BYTE* record)
{
    if (record == nullptr)
        return;
    ParameterSetGuard guard(g_ParameterSetLock);
    CInputChannel::LoadBasicRecord(record);
    // Derives the gain-only flag from the freshly loaded mode, as SetEqMode does, but without
    // marking the basic record.
    SetBandsGainOnly(MUSIC_PEQ_BANDS, m_nMode != 0);
}

// ---- Writers ------------------------------------------------------------------------

std::unique_ptr<CSendData> CMusic_InData::StoreNameRecord(bool bSend)
{
    ParameterSetGuard guard(g_ParameterSetLock);
    m_strName.StoreTo(Record(MUSIC_NAME_RECORD), RECORD_SIZE);
    return RecordFrame(m_nNameRecord, bSend);
}

// ---- Archive --------------------------------------------------------------------------

void CMusic_InData::Serialize(CArchive& ar)
{
    ParameterSetGuard guard(g_ParameterSetLock);
    if (ar.IsStoring()) {
        // Only the decoded name text is archived, with no level, mode or all-bypass entry, and the
        // item word takes 32 bits here rather than the mic's 16.
        ar.WriteString(m_strName.Text());
        for (int value : {m_nOn, m_nPolarity, m_nGain, m_nDelay, m_nNoiseGate, m_nItemWord, m_nItemByteA, m_nItemByteB})
            ar << std::int32_t(value);
        m_EQ.Serialize(ar);
        return;
    }
    // A rejected archive leaves every member as it was, because nothing is applied until
    // ReadArchive succeeds.
    Archived fields;
    if (ReadArchive(ar, fields))
        ApplyArchive(fields);
}

bool CMusic_InData::ReadArchive(CArchive& ar, Archived& out) const
{
    std::int32_t on = 0, polarity = 0, gain = 0, delay = 0, noiseGate = 0, itemWord = 0, byteA = 0, byteB = 0;
    ar.ReadString(out.name, CHANNEL_NAME_ARCHIVE_MAX);
    ar >> on >> polarity >> gain >> delay >> noiseGate >> itemWord >> byteA >> byteB;
    if (ar.HasError())
        return false;
    out.shared = {on, polarity, gain, delay, noiseGate, itemWord, byteA, byteB};
    // A value that does not fit its record sets the archive's error flag, so callers see the same
    // state as after a short read.
    if (!SharedFitsRecords(out.shared)) {
        ar.SetError();
        return false;
    }
    return m_EQ.ReadArchive(ar, out.bands);
}

void CMusic_InData::ApplyArchive(const Archived& in)
{
    ParameterSetGuard guard(g_ParameterSetLock);
    m_strName.SetText(in.name);
    ApplyShared(in.shared);
    m_EQ.ApplyArchive(in.bands);
}
