/*
 * Shared helpers for the channel objects, working between the band set, the live image
 * g_CurrentImage and the response graph. Record and RecordFrame place a channel's records using
 * the block offset, type and channel that each derived class supplies; the Load and Store pairs
 * copy band and crossover bytes between those records and the filters. LayoutCurve fixes the x of
 * every grid point and the graph size, and the Take methods then refill only the y values from the
 * band set. Writes that the I/O worker's change scan also reads are made under g_ParameterSetLock.
 */
#include "model/ChannelData.h"

#include <cassert>

#include "model/DataDefine.h"
#include "model/Filter.h"
#include "model/FrameBuilder.h"
#include "model/LinkState.h"
#include "model/Units.h"

CChannelData::~CChannelData() = default;

CFilter* CChannelData::GetHighPass() const
{
    CFilter* filter = m_EQ.GetHighPass();
    // Only debug builds check that the element handed back is a high-pass filter; release builds
    // pass it through unchecked.
    assert(filter == nullptr || filter->GetKind() == FILTER_HIGH_PASS);
    return filter;
}

CFilter* CChannelData::GetLowPass() const
{
    CFilter* filter = m_EQ.GetLowPass();
    assert(filter == nullptr || filter->GetKind() == FILTER_LOW_PASS);
    return filter;
}

BYTE* CChannelData::Record(int record) const
{
    // Record n starts n * RECORD_SIZE bytes past the block start, so record 3 is three records in.
    // Nothing checks n against the block size, so the caller must keep it in range.
    return g_CurrentImage.bytes + BlockOffset() + RECORD_SIZE * record;
}

std::unique_ptr<CSendData> CChannelData::RecordFrame(int record, bool bSend) const
{
    return bSend ? BuildParameterFrame(BlockType(), FrameChannel(), record) : nullptr;
}

void CChannelData::Mark(std::atomic<bool>& flag)
{
    // Whether the record counts as changed follows the sync state: while the device is not synced,
    // a setter leaves its flag cleared.
    flag.store(g_bDeviceSynced.load());
}

void CChannelData::SetFlag(std::atomic<bool>& flag, bool value)
{
    ParameterSetGuard guard(g_ParameterSetLock);
    flag = value;
}

void CChannelData::UpdateZeroDbY()
{
    // This depends on m_nGraphHeight, so the result is only valid after LayoutCurve has set the
    // height.
    m_nZeroDbY = GainToY(0.0, m_nGraphHeight) + GRAPH_MARGIN_TOP;
}

void CChannelData::LayoutCurve(const Rect& rc)
{
    m_nGraphHeight = rc.Height();
    m_nGraphWidth = rc.Width();
    for (int i = 0; i < GRID_POINTS; ++i) {
        m_Curve[i].x = FrequencyToX(g_FrequencyGrid[i], m_nGraphWidth) + GRAPH_MARGIN_LEFT;
        // Until a Take method runs, every integer point sits on the middle line, for example y =
        // 150 in a 300-pixel-high graph, with no top margin added.
        m_Curve[i].y = m_nGraphHeight / 2;
        m_CurveFloat[i].x = float(FrequencyToXExact(g_FrequencyGrid[i], m_nGraphWidth) + GRAPH_MARGIN_LEFT);
    }
    m_EQ.SetGraphRect(rc);
}

void CChannelData::TakeSummedCurve(bool integerToo)
{
    // The zero line is recomputed first, because a new layout may have changed the graph height.
    UpdateZeroDbY();
    m_EQ.ComputeCurve();
    const Point* sum = m_EQ.GetCurve();
    const PointF* sumFloat = m_EQ.GetCurveFloat();
    for (int i = 0; i < GRID_POINTS; ++i) {
        m_CurveFloat[i].y = sumFloat[i].y;
        // Without integerToo, the integer y keeps whatever it held before, which may be a
        // single-band curve from TakeBandCurve.
        if (integerToo)
            m_Curve[i].y = sum[i].y;
    }
}

void CChannelData::TakeBandCurve(int band, bool floatToo)
{
    // Returning here also leaves the zero line and both curves untouched.
    if (m_EQ.GetAt(band) == nullptr)
        return;
    UpdateZeroDbY();
    m_EQ.ComputeBandCurve(band);
    // The band set computes the one-band curve in whole pixels only; the
    // float points take the same y, not the summed curve they held.
    const Point* curve = m_EQ.GetCurve();
    for (int i = 0; i < GRID_POINTS; ++i) {
        m_Curve[i].y = curve[i].y;
        if (floatToo)
            m_CurveFloat[i].y = float(curve[i].y);
    }
}

void CChannelData::LoadBands(const BYTE* block, int count)
{
    // The count is capped at the band set's size, so a count of 31 on a 9-element set loads only 9
    // records.
    for (int band = 0; band < count && band < m_EQ.GetSize(); ++band)
        m_EQ.SetBandRecord(block + RECORD_SIZE * band, band);
}

void CChannelData::StoreBands(BYTE* block, int count) const
{
    // Here the count is not capped, so the caller keeps it within the band set's size.
    for (int band = 0; band < count; ++band)
        m_EQ.FillBandRecord(band, block + RECORD_SIZE * band);
}

std::unique_ptr<CSendData> CChannelData::StoreBandFrame(int band, int record, int count)
{
    if (band < 0 || band >= count)
        return nullptr;
    ParameterSetGuard guard(g_ParameterSetLock);
    // The band index picks which record of the image receives the bytes, while record picks the
    // record that the frame carries.
    m_EQ.FillBandRecord(band, Record(band));
    return RecordFrame(record, true);
}

void CChannelData::LoadCrossover(const BYTE* record, bool bUser)
{
    CFilter* filters[2] = {GetHighPass(), GetLowPass()};
    for (int k = 0; k < 2; ++k) {
        if (filters[k] == nullptr)
            continue;
        // With k = 0 the high-pass uses bytes 0 to 3 and with k = 1 the low-pass uses bytes 4 to
        // 7: a 16-bit frequency, then the family byte, then the slope byte. A missing filter's
        // half is skipped.
        const BYTE* half = record + 4 * k;
        filters[k]->SetFrequency(GetShort(half), bUser);
        filters[k]->SetFamily(half[2], bUser);
        filters[k]->SetSlope(half[3], bUser);
        if (!bUser)
            filters[k]->AdvanceSentFrequency(false);
    }
}

void CChannelData::StoreCrossover(BYTE* record) const
{
    const CFilter* filters[2] = {GetHighPass(), GetLowPass()};
    for (int k = 0; k < 2; ++k) {
        if (filters[k] == nullptr)
            continue;
        BYTE* half = record + 4 * k;
        // The record stores the sent frequency rather than the target, and a missing filter leaves
        // its half as it was.
        PutWord(half, filters[k]->GetSentFrequency());
        half[2] = BYTE(filters[k]->GetFamily());
        half[3] = BYTE(filters[k]->GetSlope());
    }
}

bool CChannelData::IsCrossoverChanged()
{
    // The lock covers both the check and the advance, so the UI cannot change a filter in between.
    // There is no early exit, so both marked filters advance in the same call.
    ParameterSetGuard guard(g_ParameterSetLock);
    bool changed = false;
    for (CFilter* filter : {GetHighPass(), GetLowPass()}) {
        if (filter != nullptr && filter->IsChanged()) {
            filter->AdvanceSentFrequency(false);
            changed = true;
        }
    }
    return changed;
}

void CChannelData::AdvanceAllFilters(bool changed)
{
    // Every index below GetSize is expected to give a non-null element.
    for (int i = 0; i < m_EQ.GetSize(); ++i)
        m_EQ.GetAt(i)->AdvanceSentFrequency(changed);
}

void CChannelData::SetBandsBypass(int count, bool on)
{
    for (int i = 0; i < count && i < m_EQ.GetSize(); ++i)
        m_EQ.GetAt(i)->SetAllBypass(on);
}

bool CChannelData::BandsBypassedOrFlat(int count) const
{
    for (int i = 0; i < count && i < m_EQ.GetSize(); ++i) {
        if (!m_EQ.GetAt(i)->IsBypassedOrFlat())
            return false;
    }
    // A count of 0 checks nothing and so returns true.
    return true;
}

void CChannelData::SetBandsGainOnly(int count, bool on)
{
    for (int i = 0; i < count && i < m_EQ.GetSize(); ++i)
        m_EQ.GetAt(i)->SetGainOnlyCaption(on);
}
