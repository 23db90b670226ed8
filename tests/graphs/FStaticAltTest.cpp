// The graph's further drawings and hit tests: the output drawn in the input
// modes' look with only the filters labelled, the link mark, the linked
// test, and the two other hit tests, read from pixels and from the state
// the graph and the bands keep.
#include "tests/graphs/GraphFixture.h"

#include <algorithm>
#include <iterator>

#include <QPainter>

#include "model/DataDefine.h"
#include "platform/gui/CurveColors.h"

namespace {

const QColor kAltFill(44, 44, 44);
const QColor kAltGreen(0, 180, 0);
const QColor kAltGrid(100, 100, 100);
const QColor kMarkFill(155, 155, 155);

bool IsPureWhite(QRgb p)
{
    return qRed(p) == 255 && qGreen(p) == 255 && qBlue(p) == 255;
}

// What one drawing routine paints over a plain background.
QImage Paint(CFStatic* graph, const std::function<void(QPainter&)>& draw)
{
    QImage image(graph->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(kAltFill);
    QPainter painter(&image);
    draw(painter);
    painter.end();
    return image;
}

int WhiteIn(const QImage& image, const CRect& area)
{
    return CountPixels(image, Qt::white, 0, area.ToQRect());
}

}  // namespace

class FStaticAltTest : public FStaticTest {
protected:
    void SetUp() override
    {
        FStaticTest::SetUp();
        m_bLinkOn = g_bOutputLinkOn;
        std::copy(std::begin(g_nLinkGroup), std::end(g_nLinkGroup), std::begin(m_groups));
    }
    void TearDown() override
    {
        g_bOutputLinkOn = m_bLinkOn;
        std::copy(std::begin(m_groups), std::end(m_groups), std::begin(g_nLinkGroup));
        FStaticTest::TearDown();
    }
    // A point of item's handle that no other handle of output n holds.
    QPoint PointOnlyIn(int n, int item) const
    {
        const CRect r = HandleOf(n, item);
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (HandlesAt(n, QPoint(x, y)) == 1)
                    return QPoint(x, y);
        ADD_FAILURE() << "handle " << item << " lies under others";
        return CentreOf(r);
    }
    // A point of the plot in no handle of output n.
    QPoint EmptyPoint(int n) const
    {
        const CRect plot = graph->GetPlotRect();
        for (int x = plot.left + plot.Width() / 2; x < plot.right; x += 5)
            if (HandlesAt(n, QPoint(x, plot.top + 4)) == 0)
                return QPoint(x, plot.top + 4);
        ADD_FAILURE() << "no empty point";
        return QPoint();
    }
    int HandlesAt(int n, const QPoint& p) const
    {
        ParameterSetGuard guard(g_ParameterSetLock);
        int count = 0;
        for (int i = 0; i < Output(n)->GetBandCount(); ++i)
            count += Output(n)->GetBand(i)->GetHandleRect().PtInRect(p) ? 1 : 0;
        return count;
    }
    QImage DrawAlt()
    {
        return Paint(graph, [this](QPainter& p) { graph->DrawOutputAlt(p); });
    }
    bool m_bLinkOn = false;
    int m_groups[OUTPUT_COUNT] = {};
};

TEST_F(FStaticAltTest, TheSecondOutputDrawingLabelsOnlyTheFiltersInTheInputLook)
{
    OpenCrossover(0);
    SetBand(0, 8, 160, 260);
    graph->RedrawByMode(-1);
    const CRect plot = graph->GetPlotRect();
    const QImage alt = DrawAlt();

    // Green frame, dark fill, twelfths.
    EXPECT_EQ(QColor(alt.pixel(plot.left + 20, plot.top)), kAltGreen);
    EXPECT_EQ(QColor(alt.pixel(plot.left + 17, plot.top + 4)), kAltFill);
    EXPECT_EQ(QColor(alt.pixel(plot.left + 17, plot.top + int(plot.Height() / 12.0))), kAltGrid);
    // The output's curve in the line colour.
    EXPECT_GT(CountPixels(alt, g_clrCurveLine, 30, plot.ToQRect()), 300);

    // "H" and "L" in white, no band number; the usual drawing numbers the
    // bands.
    const QImage usual = Render(graph);
    for (int item : {3, 12, 20}) {
        EXPECT_EQ(WhiteIn(alt, HandleOf(0, item)), 0) << item;
        EXPECT_GT(WhiteIn(usual, HandleOf(0, item)), 0) << item;
    }
    EXPECT_GT(WhiteIn(alt, HandleOf(0, 31)), 0);
    EXPECT_GT(WhiteIn(alt, HandleOf(0, 32)), 0);
    EXPECT_FALSE(PixelBounds(alt.copy(HandleOf(0, 31).ToQRect()), IsPureWhite).isEmpty());
}

TEST_F(FStaticAltTest, TheSecondOutputDrawingOutlinesTheMarkersInTheOutputsColour)
{
    // An output whose colour is not the usual markers' red.
    int n = 0;
    while (n < OUTPUT_COUNT - 1 && QColor::fromRgb(Output(n)->GetColor()) == QColor(Qt::red))
        ++n;
    const QColor colour = QColor::fromRgb(Output(n)->GetColor());
    ASSERT_NE(colour, QColor(Qt::red));
    graph->ShowOutputChannel(n);
    Move(HandleCentre(n, 14));
    ASSERT_EQ(graph->GetActiveBand(), Band(n, 14));
    CRect left, right, caption;
    {
        ParameterSetGuard guard(g_ParameterSetLock);
        left = Band(n, 14)->GetLeftMarkerRect();
        right = Band(n, 14)->GetRightMarkerRect();
        caption = Band(n, 14)->GetCaptionRect();
    }
    const QImage alt = DrawAlt();
    for (const CRect& marker : {left, right}) {
        EXPECT_EQ(QColor(alt.pixel(marker.left, marker.top)), colour);
        EXPECT_EQ(QColor(alt.pixel(marker.left + 1, marker.top + 1)), QColor(68, 86, 98));
    }
    // The caption in white, nothing red.
    EXPECT_GT(WhiteIn(alt, caption), 10);
    EXPECT_EQ(CountPixels(alt, Qt::red), 0);
}

TEST_F(FStaticAltTest, TheLinkMarkIsAnOutlinedAmpersandAtThePlotsTopRight)
{
    const CRect plot = graph->GetPlotRect();
    const QImage image = Paint(graph, [this](QPainter& p) { graph->DrawLinkMark(p); });
    const QRect fill = PixelBounds(image, [](QRgb p) { return Near(p, kMarkFill, 2); });
    ASSERT_FALSE(fill.isEmpty());
    EXPECT_GT(CountPixels(image, kMarkFill, 2), 100);
    EXPECT_NEAR(fill.center().x(), plot.right - 20, 4);
    EXPECT_GE(fill.top(), plot.top);
    EXPECT_LT(fill.bottom(), plot.top + 60);
}

TEST_F(FStaticAltTest, AnOutputIsLinkedWhenLinkingIsOnAndAnotherSharesItsGroup)
{
    struct Case {
        bool linkOn;
        int shown;
        int partner;  // -1: every output in a group of its own
        bool linked;
    };
    const Case cases[] = {
        {true, 0, -1, false}, {true, 0, 5, true},   {false, 0, 5, false},
        {true, 11, 3, true},  {true, 4, -1, false}, {true, 4, 4, false},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < OUTPUT_COUNT; ++i)
            g_nLinkGroup[i] = i + 1;
        if (c.partner >= 0)
            g_nLinkGroup[c.partner] = g_nLinkGroup[c.shown];
        g_bOutputLinkOn = c.linkOn;
        graph->ShowOutputChannel(c.shown);
        EXPECT_EQ(graph->IsOutputLinked(), c.linked) << c.shown << " " << c.partner << " " << c.linkOn;
    }
}

TEST_F(FStaticAltTest, TheFirstOtherHitTestHandlesFiltersAsBandsAndGainOnlyMarkers)
{
    // A high-pass filter made active, then the pointer on an empty spot:
    // the filter step lets it go, this hit test keeps it.
    OpenCrossover(0);
    SetBand(0, 0, 20, 290);  // band 0 lifted off the high-pass corner
    const QPoint corner = PointOnlyIn(0, 31);
    const QPoint empty = EmptyPoint(0);
    EXPECT_TRUE(graph->TrackMouseAlt1(corner));
    EXPECT_EQ(graph->GetActiveBand(), Band(0, 31));
    EXPECT_EQ(graph->GetReportedItem(), 31);
    EXPECT_FALSE(graph->TrackMouseAlt1(empty));
    EXPECT_EQ(graph->GetActiveBand(), Band(0, 31));
    EXPECT_FALSE(graph->IsHover());
    Move(corner);
    Move(empty);
    EXPECT_EQ(graph->GetActiveBand(), nullptr);

    // A gain-only band: the mouse's hit test passes over its markers, this
    // one finds them.
    {
        ParameterSetGuard guard(g_ParameterSetLock);
        Band(0, 14)->SetGainOnlyCaption(true);
    }
    CRect marker;
    {
        ParameterSetGuard guard(g_ParameterSetLock);
        marker = Band(0, 14)->GetLeftMarkerRect();
    }
    ASSERT_FALSE(marker.IsRectEmpty());
    const QPoint onMarker = CentreOf(marker);
    ASSERT_FALSE(HandleOf(0, 14).PtInRect(onMarker));
    Move(HandleCentre(0, 14));
    Move(onMarker);
    EXPECT_FALSE(Band(0, 14)->m_bLeftMarkerHit);

    graph->TrackMouseAlt1(HandleCentre(0, 14));
    ASSERT_EQ(graph->GetActiveBand(), Band(0, 14));
    graph->TrackMouseAlt1(onMarker);
    EXPECT_TRUE(Band(0, 14)->m_bLeftMarkerHit);
    EXPECT_FALSE(Band(0, 14)->m_bHandleHit);
    EXPECT_TRUE(graph->IsHover());
}

TEST_F(FStaticAltTest, TheSecondOtherHitTestSearchesFewerItems)
{
    struct Case {
        int output;
        std::vector<int> items;
    };
    const Case cases[] = {
        {0, {0, 1, 2, 3, 4, 5, 31}}, {1, {0, 1, 2, 3, 4, 5, 31}}, {2, {0, 1, 2, 31}},
        {4, {0, 1, 2, 31}},          {5, {0, 1, 2, 31, 32}},      {6, {}},
        {11, {}},
    };
    for (const Case& c : cases) {
        graph->ShowOutputChannel(c.output);
        EXPECT_EQ(graph->Alt2SearchItems(), c.items) << c.output;
    }
    data->SetMusicGraphRect(graph->GetPlotRect());
    graph->ShowMusicChannel(1);
    EXPECT_EQ(graph->Alt2SearchItems(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));

    // Driven over the handles: band 5 of output 3 is not searched, band 5 of
    // output 1 is; the low-pass only of output 6.
    graph->ShowOutputChannel(2);
    EXPECT_FALSE(graph->TrackMouseAlt2(HandleCentre(2, 4)));
    EXPECT_EQ(graph->GetActiveBand(), nullptr);
    EXPECT_TRUE(graph->TrackMouseAlt2(HandleCentre(2, 2)));
    EXPECT_EQ(graph->GetActiveBand(), Band(2, 2));
    EXPECT_EQ(graph->GetReportedItem(), 2);

    graph->ShowOutputChannel(0);
    EXPECT_TRUE(graph->TrackMouseAlt2(HandleCentre(0, 4)));
    EXPECT_EQ(graph->GetReportedItem(), 4);
    graph->ShowOutputChannel(0);
    OpenCrossover(0);
    EXPECT_FALSE(graph->TrackMouseAlt2(HandleCentre(0, 32)));
    EXPECT_EQ(graph->GetActiveBand(), nullptr);
    OpenCrossover(5);
    SetBand(5, 30, 20000, 290);  // band 30 lifted off the low-pass corner
    graph->ShowOutputChannel(5);
    EXPECT_TRUE(graph->TrackMouseAlt2(PointOnlyIn(5, 32)));
    EXPECT_EQ(graph->GetReportedItem(), 32);
    // A filter goes through the filter step: off its handle it is let go.
    graph->TrackMouseAlt2(EmptyPoint(5));
    EXPECT_EQ(graph->GetActiveBand(), nullptr);
}
