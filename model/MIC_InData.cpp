/*
 * Implements the microphone input channel on top of CInputChannel. The layout table tells the
 * shared code which records of the 112-byte block hold the bands, basic, crossover, noise-gate,
 * item and name data. Every setter, loader and writer here takes g_ParameterSetLock through a
 * ParameterSetGuard before touching members. Loading fills fields without marking them changed,
 * setters mark their record's flag, and the Store methods write fields back into the current image
 * and can return a send frame. Archive loading reads and checks everything into an Archived struct
 * before ApplyArchive changes any member.
 */
#include "model/MIC_InData.h"

#include "model/ParameterSetLock.h"
#include "platform/core/Archive.h"
#include "platform/core/Language.h"
#include "platform/core/TextCodec.h"

namespace {
// Entries follow the member order of CInputChannel::Layout. The basic record sits right after
// bands 0 to 8, so the band count and the basic record index are both 9.
const CInputChannel::Layout kMicLayout = {MIC_EQ_BANDS,          MIC_BASIC_RECORD,  MIC_CROSSOVER_RECORD,
                                          MIC_NOISE_GATE_RECORD, MIC_ITEM12_RECORD, MIC_NAME_RECORD};
}  // namespace

CMIC_InData::CMIC_InData() : CInputChannel(kMicLayout, 400) {}

CMIC_InData::~CMIC_InData() = default;

void CMIC_InData::BuildEQ(int count, int filterRecord)
{
    ParameterSetGuard guard(g_ParameterSetLock);
    // With count 8 this gives nine shelved bands, matching MIC_EQ_BANDS in the layout, plus the
    // high-pass and low-pass filters, so GetBandCount reports 11.
    m_EQ.BuildShelvedBands(count, filterRecord, 20000);
}

// ---- Setters -------------------------------------------------------------------

void CMIC_InData::SetName(const QString& name)
{
    // The 8-byte cut is applied after ToDeviceBytes, so it counts encoded device bytes, not
    // characters.
    ParameterSetGuard guard(g_ParameterSetLock);
    // The name field holds 8 bytes; the rest of a longer name is lost.
    m_strName.SetBytes(ToDeviceBytes(name).left(RECORD_SIZE));
    Mark(m_bNameDirty);
}

void CMIC_InData::SetLevel(int level)
{
    // Level, the gain-zero flag and mode all live in basic record 9, so each of these three
    // setters marks m_bBasicDirty.
    SetMarked(m_nLevel, level, m_bBasicDirty);
}

void CMIC_InData::SetGainZero(bool zero)
{
    SetMarked(m_bGainZero, zero, m_bBasicDirty);
}

void CMIC_InData::SetMode(int mode)
{
    SetMarked(m_nMode, mode, m_bBasicDirty);
}

void CMIC_InData::SetAllBandsBypass(bool on)
{
    ParameterSetGuard guard(g_ParameterSetLock);
    // GetBandCount() covers all 11 entries, filters included, unlike the music channel, which
    // stops at its 31 parametric bands.
    SetBandsBypass(GetBandCount(), on);
}

// ---- Curve --------------------------------------------------------------------------

void CMIC_InData::RecomputeCurveForBand(int band)
{
    ParameterSetGuard guard(g_ParameterSetLock);
    // Passing true also updates the float curve; the music channel passes false and leaves its
    // float curve as it was.
    TakeBandCurve(band, true);
}

// ---- Loading ------------------------------------------------------------------------

void CMIC_InData::LoadFromDevice(const BYTE* block)
{
    // A null block returns before the lock is taken, leaving every field as it was.
    if (block == nullptr)
        return;
    ParameterSetGuard guard(g_ParameterSetLock);
    LoadBands(block, MIC_EQ_BANDS);
    // Record n starts at RECORD_SIZE * n, so the name field, record 13, starts at byte 104.
    const char* name = reinterpret_cast<const char*>(block + RECORD_SIZE * MIC_NAME_RECORD);
    // Both the raw 8-byte field and its decoded text are kept, so StoreNameRecord writes the
    // record back byte for byte until SetName replaces it.
    m_strName = CDeviceText::FromField(name, RECORD_SIZE, FromDeviceBytes(FixedFieldBytes(name, RECORD_SIZE)));
    // LoadBasicRecord takes the guard again while this call still holds it.
    LoadBasicRecord(block + RECORD_SIZE * MIC_BASIC_RECORD);
    LoadNoiseGateRecord(block + RECORD_SIZE * MIC_NOISE_GATE_RECORD);
    LoadItemRecord(block + RECORD_SIZE * MIC_ITEM12_RECORD);
    LoadCrossoverRecord(block + RECORD_SIZE * MIC_CROSSOVER_RECORD);
}

void CMIC_InData::LoadBasicRecord(const BYTE* record)
{
    if (record == nullptr)
        return;
    ParameterSetGuard guard(g_ParameterSetLock);
    // The mic keeps its level in byte 0 of the basic record, a byte the music channel never
    // writes; the base call then reads the fields every input channel shares.
    m_nLevel = record[0];
    CInputChannel::LoadBasicRecord(record);
}

// ---- Writers ------------------------------------------------------------------------

std::unique_ptr<CSendData> CMIC_InData::StoreBasicRecord(bool bSend)
{
    ParameterSetGuard guard(g_ParameterSetLock);
    // Byte 0 is filled before delegating, so the base store and any frame it returns include the
    // current level; BYTE() keeps only the low 8 bits, so 300 becomes 44.
    Record(MIC_BASIC_RECORD)[0] = BYTE(m_nLevel);
    return CInputChannel::StoreBasicRecord(bSend);
}

std::unique_ptr<CSendData> CMIC_InData::StoreNameRecord(bool bSend)
{
    ParameterSetGuard guard(g_ParameterSetLock);
    // The frame is addressed by m_nNameRecord, the index given to SetNameRecordIndex, not by the
    // MIC_NAME_RECORD constant.
    m_strName.StoreTo(Record(MIC_NAME_RECORD), RECORD_SIZE);
    return RecordFrame(m_nNameRecord, bSend);
}

// ---- Archive --------------------------------------------------------------------------

void CMIC_InData::Serialize(CArchive& ar)
{
    ParameterSetGuard guard(g_ParameterSetLock);
    if (ar.IsStoring()) {
        // The order must match ReadArchive exactly: the item word alone is written as 16 bits,
        // every other number as 32 bits, and the all-bypass flag as 0 or 1.
        ar.WriteStringBytes(m_strName.Bytes());
        for (int value : {m_nLevel, m_nOn, m_nPolarity, m_nMode, m_nGain, m_nDelay, m_nNoiseGate})
            ar << std::int32_t(value);
        ar << std::int16_t(m_nItemWord);
        for (int value : {m_nItemByteA, m_nItemByteB, m_bAllBypass ? 1 : 0})
            ar << std::int32_t(value);
        m_EQ.Serialize(ar);
        return;
    }
    // Values go into a local struct first, so a short or out-of-range archive leaves the channel
    // unchanged.
    Archived fields;
    if (ReadArchive(ar, fields))
        ApplyArchive(fields);
}

bool CMIC_InData::ReadArchive(CArchive& ar, Archived& out) const
{
    std::int32_t level = 0, on = 0, polarity = 0, mode = 0, gain = 0, delay = 0, noiseGate = 0, byteA = 0, byteB = 0,
                 allBypass = 0;
    std::int16_t itemWord = 0;
    ar.ReadStringBytes(out.name, CHANNEL_NAME_ARCHIVE_MAX);
    ar >> level >> on >> polarity >> mode >> gain >> delay >> noiseGate >> itemWord >> byteA >> byteB >> allBypass;
    if (ar.HasError())
        return false;
    out.level = level;
    out.mode = mode;
    out.shared = {on, polarity, gain, delay, noiseGate, itemWord, byteA, byteB};
    out.allBypass = allBypass != 0;
    // A range failure sets the archive's error flag here, so callers see the same state as after a
    // short read.
    if (!FitsRecordByte(level) || !FitsRecordByte(mode) || !SharedFitsRecords(out.shared) ||
        (allBypass != 0 && allBypass != 1)) {
        ar.SetError();
        return false;
    }
    return m_EQ.ReadArchive(ar, out.bands);
}

void CMIC_InData::ApplyArchive(const Archived& in)
{
    ParameterSetGuard guard(g_ParameterSetLock);
    // An archived name replaces the raw field loaded from the device and is cut to the 8 bytes of
    // the record.
    m_strName.SetBytes(in.name.left(RECORD_SIZE));
    m_nLevel = in.level;
    m_nMode = in.mode;
    ApplyShared(in.shared);
    m_bAllBypass = in.allBypass;
    m_EQ.ApplyArchive(in.bands);
}

// ---- Texts ------------------------------------------------------------------------------

QString CMIC_InData::FormatLevel() const
{
    // g_bChinese is checked on each call; level 0 reads as off in both languages, and any other
    // level shows its number, so 3 gives " 3Level".
    if (g_bChinese)
        return m_nLevel == 0 ? QString::fromUtf8(" 关 ") : QString::fromUtf8(" %1级").arg(m_nLevel);
    return m_nLevel == 0 ? QStringLiteral(" OFF ") : QStringLiteral(" %1Level").arg(m_nLevel);
}
