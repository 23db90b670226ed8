// One band's response alone as a channel's curve: the output and the mic
// take it into both their integer and float points, a music channel into
// its integer points only.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "model/Filter.h"
#include "model/Units.h"
#include "tests/model/ChannelTestSupport.h"

namespace {

class BandCurveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetParameterSetState();
        m_pSet = std::make_unique<CKTV_Data>();
    }

    std::unique_ptr<CKTV_Data> m_pSet;
};

struct CurveCopy {
    std::vector<int> y;
    std::vector<float> yFloat;
};

CurveCopy CopyOf(const CChannelData& channel)
{
    ParameterSetGuard guard(g_ParameterSetLock);
    CurveCopy copy;
    for (int i = 0; i < GRID_POINTS; ++i) {
        copy.y.push_back(channel.GetCurve()[i].y);
        copy.yFloat.push_back(channel.GetCurveFloat()[i].y);
    }
    return copy;
}

TEST_F(BandCurveTest, OneBandsCurveReplacesTheSumInThePointsEachChannelKeeps)
{
    const CRect plot(40, 10, 840, 210);
    struct Case {
        const char* name;
        CChannelData* channel;
        std::function<void(const CRect&)> layOut;
        std::function<void()> sum;
        std::function<void(int)> forBand;
        int band, other;
        bool floatToo;
    };
    CKTV_OutData* output = m_pSet->GetOutput(3);
    CMIC_InData* mic = m_pSet->GetMic(0);
    CMusic_InData* music = m_pSet->GetMusic(1);
    const Case cases[] = {
        {"output", output, [&](const CRect& r) { output->SetGraphRect(r); }, [&] { output->RecomputeCurve(); },
         [&](int b) { output->RecomputeCurveForBand(b); }, 6, 20, true},
        {"mic", mic, [&](const CRect& r) { mic->SetGraphRect(r); }, [&] { mic->RecomputeCurve(); },
         [&](int b) { mic->RecomputeCurveForBand(b); }, 1, 3, true},
        {"music", music, [&](const CRect& r) { music->SetGraphRect(r); }, [&] { music->RecomputeCurve(); },
         [&](int b) { music->RecomputeCurveForBand(b); }, 8, 22, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.layOut(plot);
        {
            ParameterSetGuard guard(g_ParameterSetLock);
            c.channel->GetBand(c.band)->SetGainIndex(290);   // +9 dB
            c.channel->GetBand(c.other)->SetGainIndex(110);  // -9 dB
        }
        c.sum();
        const CurveCopy summed = CopyOf(*c.channel);

        c.forBand(c.band);
        const CurveCopy alone = CopyOf(*c.channel);
        std::vector<double> response;
        {
            ParameterSetGuard guard(g_ParameterSetLock);
            const double* r = c.channel->GetBand(c.band)->GetResponse();
            response.assign(r, r + GRID_POINTS);
        }
        int differing = 0;
        for (int i = 0; i < GRID_POINTS; ++i) {
            EXPECT_EQ(alone.y[size_t(i)], GainToY(response[size_t(i)], plot.Height()) + 10) << i;
            if (c.floatToo)
                EXPECT_EQ(alone.yFloat[size_t(i)], float(alone.y[size_t(i)])) << i;
            else
                EXPECT_EQ(alone.yFloat[size_t(i)], summed.yFloat[size_t(i)]) << i;
            differing += std::abs(alone.y[size_t(i)] - int(summed.yFloat[size_t(i)])) > 2 ? 1 : 0;
        }
        // The other band's dip is not in the one-band curve.
        EXPECT_GT(differing, 10);

        // A band outside the set changes nothing.
        c.forBand(-1);
        c.forBand(200);
        const CurveCopy after = CopyOf(*c.channel);
        EXPECT_EQ(after.y, alone.y);
        EXPECT_EQ(after.yFloat, alone.yFloat);
    }
}

}  // namespace
