// The link-group dialog on a small mask store of its own: what the two
// lists hold at opening in both modes, the moves, "<<", OK (the masks it
// writes and the copy it posts), the question about partners left behind,
// its texts by language, the keys that never close it, and the list class
// that ignores the mouse. Oracles: the rows, the masks, the posted message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QApplication>
#include <QTest>

#include "globals/GlobalObjects.h"
#include "model/WindowMessages.h"
#include "pages/LinkMaskStore.h"
#include "pages/input/JoDeSet_Dlg.h"
#include "pages/input/JodeListCtrl.h"
#include "platform/core/Language.h"
#include "platform/core/MsgTarget.h"
#include "platform/gui/DialogUnits.h"
#include "platform/gui/ListFonts.h"
#include "platform/gui/ModalDialog.h"
#include "platform/gui/WindowAttributes.h"
#include "tests/common/MessageBoxSpy.h"

namespace {

// Twelve masks, each output alone unless a group says otherwise; the copy
// requests it is the target of are recorded as they are delivered.
class FakeLinkMasks : public ILinkMaskStore, public CMsgTarget {
public:
    // One copy request as the store received it: the WPARAM and LPARAM of a WM_LINK_GROUP_COPY
    // message. In the expectations below, new-group runs carry the opening output with 0, and
    // joins carry the joined group's lowest output with 1.
    struct Copy {
        WPARAM source;
        LPARAM joined;
        // Needed so whole vectors of requests can be compared with EXPECT_EQ.
        bool operator==(const Copy& o) const { return source == o.source && joined == o.joined; }
    };

    // Each output starts as its own bit, then every member of a group gets the OR of the group's
    // bits. For example, groups {{0,1},{3,5}} give outputs 0 and 1 the mask 0x03, outputs 3 and 5
    // the mask 0x28, and every other output i keeps 1 << i.
    explicit FakeLinkMasks(const std::vector<std::vector<int>>& groups = {})
    {
        for (int i = 0; i < 12; ++i)
            masks[i] = 1 << i;
        for (const std::vector<int>& group : groups) {
            int mask = 0;
            for (int output : group)
                mask |= 1 << output;
            for (int output : group)
                masks[output] = mask;
        }
    }
    // Outputs outside 0..11 read as 0, not as an index past the array.
    int LinkMask(int output) const override { return output >= 0 && output < 12 ? masks[output] : 0; }
    void SetLinkMask(int output, int mask) override
    {
        // Counted before the range check, so writes counts calls, not changed masks; tests use it
        // to prove that nothing was written at all.
        ++writes;
        if (output >= 0 && output < 12)
            masks[output] = mask;
    }
    // The store is its own copy target, so messages posted for the copy reach the WindowProc below
    // once delivered.
    CMsgTarget* LinkGroupCopyTarget() override { return this; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Only copy requests are kept; any other message is ignored.
        if (message == WM_LINK_GROUP_COPY)
            copies.push_back({wParam, lParam});
        return 0;
    }
    // All twelve masks at once, so a test can also check that outputs 8..11 stay untouched.
    std::vector<int> Masks() const { return {masks, masks + 12}; }

    // Public so a test can preset masks that no group list can describe. Such presets bypass
    // SetLinkMask and so leave writes at 0.
    int masks[12] = {};
    int writes = 0;
    std::vector<Copy> copies;
};

// "ID name" per row.
std::vector<std::string> Rows(const CListCtrl& list)
{
    // Joins the ID column and the name column with one space, for example "2 Channel4".
    std::vector<std::string> rows;
    for (int r = 0; r < list.GetItemCount(); ++r)
        rows.push_back((list.GetItemText(r, 0) + QLatin1Char(' ') + list.GetItemText(r, 1)).toStdString());
    return rows;
}

// The row whose name is name, or -1.
int RowOf(const CListCtrl& list, const QString& name)
{
    // Matches the name column only; the first match wins.
    for (int r = 0; r < list.GetItemCount(); ++r)
        if (list.GetItemText(r, 1) == name)
            return r;
    return -1;
}

// Clicks the rows of these names as a user does: the first plainly, the
// others with Ctrl held.
void ClickRows(CListCtrl& list, const std::vector<QString>& names)
{
    // The first click is plain, so it replaces any earlier selection. Each later click holds Ctrl
    // and adds to it.
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    for (const QString& name : names) {
        const int row = RowOf(list, name);
        // A failed assertion returns from this helper only, and the message names the missing row.
        ASSERT_GE(row, 0) << name.toStdString();
        // Aims at the centre of the name cell, so the click lands on the row whatever the ID
        // column holds.
        const QPoint at = list.visualRect(list.model()->index(row, 1)).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers, at);
        modifiers = Qt::ControlModifier;
    }
}

QString Name(int number)
{
    // Reads g_bChinese at call time, so a test must set the language before building names.
    // Numbers are as displayed, one more than the 0-based output.
    return (g_bChinese ? QStringLiteral("通道") : QStringLiteral("Channel")) + QString::number(number);
}

class JoDeSetDlgTest : public ::testing::Test {
protected:
    // The program's fonts, as at start-up.
    static void SetUpTestSuite() { CreateGlobalObjects(); }
    // Every test starts in English, whatever an earlier test left behind.
    void SetUp() override { g_bChinese = false; }
    void TearDown() override
    {
        // Clears the modal hook that the DoModal test installs, so later dialogs run normally, and
        // restores English.
        SetModalDialogHook(nullptr);
        g_bChinese = false;
    }

    // Opened from output channel (0-based) in the mode, shown so that rows
    // can be clicked.
    void Open(CJoDeSet_Dlg& dialog, FakeLinkMasks& store, int channel, bool newGroup)
    {
        // Fills in what DoModal would be given. Exactly one of the two mode flags is set.
        // OnInitDialog is then called directly, so the dialog is filled without a modal loop.
        dialog.m_pStore = &store;
        dialog.m_nChannel = channel;
        dialog.m_bNewGroup = newGroup ? 1 : 0;
        dialog.m_bJoinGroup = newGroup ? 0 : 1;
        dialog.OnInitDialog();
        dialog.show();
        // Clicks need laid-out rows; before the window is exposed, visualRect may not give real
        // positions.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }
    // Which of ">>", ">>1" .. ">>4" are shown.
    static std::vector<bool> MoveButtonsShown(const CJoDeSet_Dlg& d)
    {
        // Ordered as in the cases' shown vectors: ">>" first, then ">>1" to ">>4".
        return {!d.m_btnMove.isHidden(), !d.m_btnJoin1.isHidden(), !d.m_btnJoin2.isHidden(),
                !d.m_btnJoin3.isHidden(), !d.m_btnJoin4.isHidden()};
    }
    // The posted copy requests, delivered.
    static std::vector<FakeLinkMasks::Copy> Delivered(FakeLinkMasks& store)
    {
        // Copy requests are only recorded once delivered, so this delivers what was posted to the
        // store before reading the record.
        store.DeliverPosted();
        return store.copies;
    }
};

using Strings = std::vector<std::string>;

TEST_F(JoDeSetDlgTest, TheOpeningFillsBothListsByModeAndShowsTheModesButtons)
{
    struct Case {
        const char* what;
        std::vector<std::vector<int>> groups;
        int channel;
        bool newGroup;
        Strings left;
        Strings right;
        std::vector<bool> shown;  // >>, >>1 .. >>4
    };
    // Left IDs count rows from 1, while right IDs are group numbers, given by each group's lowest
    // output. In the second case, {0,1} is group 1, so channel 6's group {3,5} shows as 2. In join
    // mode, the left list holds the opened channel's own group. The right list holds the other
    // groups sorted by ID, then name, with one ">>n" button per group shown there.
    const std::vector<Case> cases = {
        {"new group, unlinked channel 3",
         {},
         2,
         true,
         {"1 Channel1", "2 Channel2", "3 Channel4", "4 Channel5", "5 Channel6", "6 Channel7", "7 Channel8"},
         {"1 Channel3"},
         {true, false, false, false, false}},
        {"new group, channel 6 of the second group",
         {{0, 1}, {3, 5}},
         5,
         true,
         {"1 Channel1", "2 Channel2", "3 Channel3", "4 Channel5", "5 Channel7", "6 Channel8"},
         {"2 Channel4", "2 Channel6"},
         {true, false, false, false, false}},
        {"join from unlinked channel 7",
         {{0, 1}, {3, 5}},
         6,
         false,
         {"1 Channel7"},
         {"1 Channel1", "1 Channel2", "2 Channel4", "2 Channel6"},
         {false, true, true, false, false}},
        {"join from channel 4: its group on the left, unlinked channels left out",
         {{0, 1}, {3, 5}},
         3,
         false,
         {"1 Channel4", "2 Channel6"},
         {"1 Channel1", "1 Channel2"},
         {false, true, false, false, false}},
        {"join: interleaved groups sorted by ID, then name",
         {{0, 2}, {1, 3}, {4, 7}},
         6,
         false,
         {"1 Channel7"},
         {"1 Channel1", "1 Channel3", "2 Channel2", "2 Channel4", "3 Channel5", "3 Channel8"},
         {false, true, true, true, false}},
        {"join with four groups from a member of the last",
         {{0, 1}, {2, 3}, {4, 5}, {6, 7}},
         7,
         false,
         {"1 Channel7", "2 Channel8"},
         {"1 Channel1", "1 Channel2", "2 Channel3", "2 Channel4", "3 Channel5", "3 Channel6"},
         {false, true, true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeLinkMasks store(c.groups);
        CJoDeSet_Dlg dialog;
        Open(dialog, store, c.channel, c.newGroup);
        EXPECT_EQ(Rows(dialog.m_listChannels), c.left);
        EXPECT_EQ(Rows(dialog.m_listRelations), c.right);
        EXPECT_EQ(MoveButtonsShown(dialog), c.shown);
        EXPECT_FALSE(dialog.m_btnBack.isHidden());
        EXPECT_FALSE(dialog.m_btnOK.isHidden());
        // Opening alone marks nothing modified and writes no mask.
        EXPECT_EQ(dialog.m_bModified, 0);
        EXPECT_EQ(store.writes, 0);
    }
}

TEST_F(JoDeSetDlgTest, MasksLeftOverlappingByEarlierEditsGiveFourGroupsAtMost)
{
    // Channel 2 was taken from channels 3, 4, 5 and 6 in turn, each time
    // without its partner, which kept the bit of channel 2; it is now with
    // channel 1.
    FakeLinkMasks store;
    // Channels 1 and 2 are paired with each other both ways.
    store.masks[0] = 0x03;
    store.masks[1] = 0x03;
    // Outputs 2..5 each hold channel 2's bit 0x02 plus their own, so output 3 holds 0x0A. No two
    // of them hold each other's bits.
    for (int i = 2; i <= 5; ++i)
        store.masks[i] = 0x02 | (1 << i);
    CJoDeSet_Dlg dialog;
    Open(dialog, store, 6, false);
    // The fourth group is outputs 1 and 4, that is, Channel2 and Channel5.
    EXPECT_EQ(std::vector<int>(dialog.m_Group[3].m_bMember, dialog.m_Group[3].m_bMember + 8),
              (std::vector<int>{0, 1, 0, 0, 1, 0, 0, 0}));
    // Channel 6 would need a fifth group: it is in none.
    EXPECT_EQ(Rows(dialog.m_listRelations),
              (Strings{"0 Channel6", "1 Channel1", "2 Channel3", "3 Channel4", "4 Channel2", "4 Channel5"}));
    // Four groups on the right show all four join buttons and hide ">>".
    EXPECT_EQ(MoveButtonsShown(dialog), (std::vector<bool>{false, true, true, true, true}));
    ClickRows(dialog.m_listChannels, {Name(7)});
    // Channel7 (output 6) is moved into the fourth group and written by OK.
    dialog.m_btnJoin4.click();
    dialog.m_btnOK.click();
    // 0x52 is 0x02 | 0x10 | 0x40: outputs 1, 4 and 6, written to each of the three.
    EXPECT_EQ(store.masks[6], 0x52);
    EXPECT_EQ(store.masks[4], 0x52);
    EXPECT_EQ(store.masks[1], 0x52);
    // The joined group's lowest output is 1, and the second field is 1 for a join.
    EXPECT_EQ(Delivered(store), (std::vector<FakeLinkMasks::Copy>{{1, 1}}));
}

TEST_F(JoDeSetDlgTest, TheListsAreReportListsWithTheirColumnsAndColours)
{
    FakeLinkMasks store;
    CJoDeSet_Dlg dialog;
    Open(dialog, store, 0, true);
    // The size is 274 by 197 dialog units, mapped with the Arial 10 dialog font.
    EXPECT_EQ(dialog.size(), MapDialogRect(CRect(0, 0, 274, 197), DialogFont(QStringLiteral("Arial"), 10)).Size());
    for (CListCtrl* list : {&dialog.m_listChannels, &dialog.m_listRelations}) {
        ASSERT_EQ(list->columnCount(), 2);
        EXPECT_EQ(list->horizontalHeaderItem(0)->text(), QStringLiteral("ID"));
        EXPECT_EQ(list->columnWidth(0), 40);
        EXPECT_EQ(list->horizontalHeaderItem(1)->text(), QStringLiteral("Channel Name:"));
        EXPECT_EQ(list->columnWidth(1), 110);
        EXPECT_EQ(list->GetExtendedStyle(), DWORD(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT));
        EXPECT_EQ(list->GetBkColor(), RGB(247, 247, 255));
        EXPECT_EQ(list->GetTextBkColor(), RGB(247, 247, 255));
        EXPECT_EQ(list->GetTextColor(), RGB(0, 0, 0));
        EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    }
    // The ID cell is centred: the pixels of "1" sit in the middle of its
    // 40-pixel column, on the list's colour.
    const QImage shot = dialog.m_listChannels.viewport()->grab().toImage();
    CRect cell;
    ASSERT_TRUE(dialog.m_listChannels.GetSubItemRect(0, 0, LVIR_BOUNDS, cell));
    // Collects the leftmost and rightmost x of dark pixels (gray below 100). The cell is inset by
    // one pixel on each side to skip grid lines.
    int first = -1, last = -1;
    for (int x = cell.left + 1; x < cell.right - 1; ++x)
        for (int y = cell.top + 1; y < cell.bottom - 1; ++y)
            if (qGray(shot.pixel(x, y)) < 100) {
                first = first < 0 ? x : first;
                last = x;
            }
    ASSERT_GE(first, 0);
    // The midpoint of the digit's pixels must lie within 3 pixels of the cell's centre.
    EXPECT_NEAR((first + last) / 2.0, (cell.left + cell.right) / 2.0, 3.0);
    // A pixel near the cell's corner shows the list's background colour, not a selection or header
    // colour.
    EXPECT_EQ(QColor(shot.pixel(cell.left + 2, cell.top + 2)), QColor(247, 247, 255));
}

TEST_F(JoDeSetDlgTest, ChineseTextsAndFontsFollowTheLanguage)
{
    struct Case {
        bool chinese;
        // Expected texts for each language. row is the right list's first name: output 2, shown as
        // number 3.
        const char *title, *ok, *column, *left, *right, *row;
        const QFont* font;
    };
    const Case cases[] = {
        {false, "Joint Debug Settings", "OK", "Channel Name:", "Operable channel:", "joint debug relations:",
         "Channel3", &g_fontList16},
        {true, "联调设置", "确定", "通道名:", "可操作通道:", "联调关系:", "通道3", &g_fontArial16Bold},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chinese);
        // Set before the dialog is built, since the texts and fonts are taken when the dialog
        // opens.
        g_bChinese = c.chinese;
        FakeLinkMasks store;
        CJoDeSet_Dlg dialog;
        Open(dialog, store, 2, true);
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(dialog.m_btnOK.text(), QString::fromUtf8(c.ok));
        EXPECT_EQ(dialog.m_strColumnTitle, QString::fromUtf8(c.column));
        EXPECT_EQ(dialog.m_listRelations.horizontalHeaderItem(1)->text(), QString::fromUtf8(c.column));
        EXPECT_EQ(dialog.m_staticLeft.text(), QString::fromUtf8(c.left));
        EXPECT_EQ(dialog.m_staticRight.text(), QString::fromUtf8(c.right));
        EXPECT_EQ(dialog.m_listRelations.GetItemText(0, 1), QString::fromUtf8(c.row));
        for (QWidget* w : std::vector<QWidget*>{&dialog.m_listChannels, &dialog.m_listRelations, &dialog.m_staticLeft,
                                                &dialog.m_staticRight}) {
            // Fonts are compared by pixel size and weight, so any font equal in both passes.
            EXPECT_EQ(w->font().pixelSize(), c.font->pixelSize());
            EXPECT_EQ(w->font().weight(), c.font->weight());
        }
        // The rows are as high as the font asks.
        EXPECT_GE(dialog.m_listChannels.rowHeight(0), QFontMetrics(*c.font).height());
    }
}

// Opened on output 0 with {0,1} as a new group: the right list holds Channel1 and Channel2, and
// the left list holds Channel3..Channel8 as rows 0..5.
TEST_F(JoDeSetDlgTest, ClicksTrackWhichRowsOfWhichListWereSelected)
{
    FakeLinkMasks store({{0, 1}});
    CJoDeSet_Dlg dialog;
    Open(dialog, store, 0, true);
    ClickRows(dialog.m_listChannels, {Name(4), Name(6)});
    EXPECT_EQ(dialog.m_bLeftActive, 1);
    EXPECT_EQ(dialog.m_bRightActive, 0);
    // The flags are kept per row, not per output: Channel4 is row 1 and Channel6 is row 3 of the
    // left list.
    EXPECT_EQ(std::vector<int>(dialog.m_bLeftSel, dialog.m_bLeftSel + 8), (std::vector<int>{0, 1, 0, 1, 0, 0, 0, 0}));
    ClickRows(dialog.m_listRelations, {Name(2)});
    EXPECT_EQ(dialog.m_bLeftActive, 0);
    EXPECT_EQ(dialog.m_bRightActive, 1);
    // Channel2 is row 1 of the right list.
    EXPECT_EQ(std::vector<int>(dialog.m_bRightSel, dialog.m_bRightSel + 8), (std::vector<int>{0, 1, 0, 0, 0, 0, 0, 0}));
    // The left flags stay as the last click in the left list left them.
    EXPECT_EQ(dialog.m_bLeftSel[3], 1);
}

TEST_F(JoDeSetDlgTest, BackDoesNothingBeforeAMoveAndRestoresTheOpeningAfterMoves)
{
    struct Case {
        const char* what;
        int channel;
        bool newGroup;
        std::vector<std::vector<QString>> moves;  // rows per move
        int button;
    };
    const Case cases[] = {
        {"new group", 2, true, {{Name(5)}, {Name(1), Name(8)}}, CJoDeSet_Dlg::IDC_MOVE},
        {"join", 6, false, {{Name(7)}}, CJoDeSet_Dlg::IDC_JOIN2},
    };
    // Answers No to any question about partners. In the new-group case, moving Channel1 leaves its
    // partner Channel2 behind and asks.
    CMessageBoxSpy boxes(IDNO);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeLinkMasks store({{0, 1}, {3, 5}});
        CJoDeSet_Dlg dialog;
        Open(dialog, store, c.channel, c.newGroup);
        const Strings left = Rows(dialog.m_listChannels);
        const Strings right = Rows(dialog.m_listRelations);
        const std::vector<bool> shown = MoveButtonsShown(dialog);
        // Selects the first left row, then presses Back before any move.
        ClickRows(dialog.m_listChannels, {dialog.m_listChannels.GetItemText(0, 1)});
        dialog.m_btnBack.click();
        // Nothing was moved: even the click's flags stay.
        EXPECT_EQ(dialog.m_bLeftSel[0], 1);
        for (const std::vector<QString>& rows : c.moves) {
            ClickRows(dialog.m_listChannels, rows);
            // The case's control ID is looked up, so one loop drives ">>" or ">>2".
            static_cast<QAbstractButton*>(GetDlgItem(&dialog, c.button))->click();
        }
        EXPECT_EQ(dialog.m_bModified, 1);
        EXPECT_NE(Rows(dialog.m_listChannels), left);
        dialog.m_btnBack.click();
        EXPECT_EQ(Rows(dialog.m_listChannels), left);
        EXPECT_EQ(Rows(dialog.m_listRelations), right);
        EXPECT_EQ(MoveButtonsShown(dialog), shown);
        EXPECT_EQ(dialog.m_bModified, 0);
        // Back also clears the text collected for the join.
        EXPECT_TRUE(dialog.m_strJoinGroup.isEmpty());
        // OK now is OK without a move.
        dialog.m_btnOK.click();
        EXPECT_TRUE(Delivered(store).empty());
        EXPECT_EQ(store.writes, 0);
    }
}

TEST_F(JoDeSetDlgTest, OkWithoutAMoveClosesAndPostsNothing)
{
    for (bool newGroup : {true, false}) {
        SCOPED_TRACE(newGroup);
        FakeLinkMasks store({{0, 1}});
        CJoDeSet_Dlg dialog;
        Open(dialog, store, 4, newGroup);
        // A move button after a click that left no row selected moves
        // nothing either.
        ClickRows(dialog.m_listChannels, {dialog.m_listChannels.GetItemText(0, 1)});
        // Ctrl-clicking the selected row again deselects it, so the left flags end empty before
        // the move button is pressed.
        const QPoint at = dialog.m_listChannels.visualRect(dialog.m_listChannels.model()->index(0, 1)).center();
        QTest::mouseClick(dialog.m_listChannels.viewport(), Qt::LeftButton, Qt::ControlModifier, at);
        EXPECT_EQ(dialog.m_bLeftSel[0], 0);
        (newGroup ? dialog.m_btnMove : dialog.m_btnJoin1).click();
        EXPECT_EQ(dialog.m_bModified, 0);
        dialog.m_btnOK.click();
        // OK closes the dialog with IDOK even when nothing was moved.
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), int(IDOK));
        // Nothing is left waiting to be delivered: no copy was posted.
        EXPECT_EQ(store.PendingCount(), 0u);
        EXPECT_EQ(store.writes, 0);
    }
}

TEST_F(JoDeSetDlgTest, ANewGroupOfChannels3And5UnlinksThePairsLeftBehindAndPostsTheCopy)
{
    // The pairs {0,1} and {6,7} stay out of the new group of outputs 2 and 4.
    FakeLinkMasks store({{0, 1}, {6, 7}});
    CJoDeSet_Dlg dialog;
    Open(dialog, store, 2, true);
    ClickRows(dialog.m_listChannels, {Name(5)});
    dialog.m_btnMove.click();
    EXPECT_EQ(Rows(dialog.m_listRelations), (Strings{"1 Channel3", "1 Channel5"}));
    EXPECT_EQ(Rows(dialog.m_listChannels),
              (Strings{"1 Channel1", "2 Channel2", "3 Channel4", "4 Channel6", "5 Channel7", "6 Channel8"}));
    // As the expectations read, moved output 4's entry holds its opening mask 0x10, while output
    // 0's entry, never moved, holds -1.
    EXPECT_EQ(dialog.m_nSelMask[4], 1 << 4);
    EXPECT_EQ(dialog.m_nSelMask[0], -1);
    // A move only changes the lists; masks are written at OK.
    EXPECT_EQ(store.writes, 0);
    dialog.m_btnOK.click();
    // OK writes outputs 0..7: the new group gets 0x14 (outputs 2 and 4), and every other output,
    // including the pairs left out, gets its own bit back. Outputs 8..11 keep their masks.
    EXPECT_EQ(store.Masks(), (std::vector<int>{0x01, 0x02, 0x14, 0x08, 0x14, 0x20, 0x40, 0x80, 1 << 8, 1 << 9,
                                               1 << 10, 1 << 11}));
    // Posted, not sent: the page copies once the dialog has gone.
    EXPECT_EQ(store.PendingCount(), 1u);
    // Posted, not sent: the store has seen nothing until delivery.
    EXPECT_TRUE(store.copies.empty());
    // The copy names output 2, the opening channel, with 0 for a new group.
    EXPECT_EQ(Delivered(store), (std::vector<FakeLinkMasks::Copy>{{2, 0}}));
    EXPECT_EQ(dialog.result(), int(IDOK));
}

TEST_F(JoDeSetDlgTest, MovesIntoANewGroupAddToTheRightInChannelOrderUnderItsId)
{
    // Channel 6's group is number 2; two moves gather 8, then 1 and 3.
    FakeLinkMasks store({{0, 2}, {3, 5}});
    CJoDeSet_Dlg dialog;
    Open(dialog, store, 5, true);
    ClickRows(dialog.m_listChannels, {Name(8)});
    dialog.m_btnMove.click();
    // Installed only for the second move, so any question it raises would be recorded.
    CMessageBoxSpy boxes(IDNO);
    ClickRows(dialog.m_listChannels, {Name(3), Name(1)});
    dialog.m_btnMove.click();
    // Channel3 and its partner Channel1 move together, so nobody is left behind and nothing is
    // asked.
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(Rows(dialog.m_listRelations),
              (Strings{"2 Channel1", "2 Channel3", "2 Channel4", "2 Channel6", "2 Channel8"}));
    // The left rows that remain are renumbered 1..3.
    EXPECT_EQ(Rows(dialog.m_listChannels), (Strings{"1 Channel2", "2 Channel5", "3 Channel7"}));
    dialog.m_btnOK.click();
    // The five members' bits sum to 0xAD, written to each member. Channel2, Channel5 and Channel7
    // are unlinked to their own bits.
    const int group = 0x01 | 0x04 | 0x08 | 0x20 | 0x80;
    EXPECT_EQ(store.Masks(), (std::vector<int>{group, 0x02, group, group, 0x10, group, 0x40, group, 1 << 8, 1 << 9,
                                               1 << 10, 1 << 11}));
    // The copy names the opening output 5, not the group's lowest output 0: in new-group mode the
    // opening channel is posted.
    EXPECT_EQ(Delivered(store), (std::vector<FakeLinkMasks::Copy>{{5, 0}}));
}

TEST_F(JoDeSetDlgTest, JoiningWritesTheJoinedGroupsMasksAndPostsItsLowestMember)
{
    struct Case {
        const char* what;
        std::vector<std::vector<int>> groups;
        int channel;
        std::vector<QString> moved;
        int button;
        Strings right;
        std::vector<int> masks;  // outputs 0..7
        FakeLinkMasks::Copy copy;
    };
    // First case: output 6 joins {3,5}, so outputs 3, 5 and 6 get 0x68 and the copy names output
    // 3, the lowest, with 1. Second case: output 6 leaves {3,5,6} for {0,1}, which get 0x43.
    // Output 3 keeps 0x48 and output 5 keeps 0x60, each with output 6's bit but no longer each
    // other's.
    const std::vector<Case> cases = {
        {"unlinked channel 7 joins group 2",
         {{0, 1}, {3, 5}},
         6,
         {Name(7)},
         CJoDeSet_Dlg::IDC_JOIN2,
         {"1 Channel1", "1 Channel2", "2 Channel4", "2 Channel6", "2 Channel7"},
         {0x03, 0x03, 0x04, 0x68, 0x10, 0x68, 0x68, 0x80},
         {3, 1}},
        // Channels 4 and 6 stay behind: the pair between them is undone,
        // their bits of channel 7, which left, stay.
        {"channel 7 leaves {4,6,7} for group 1",
         {{0, 1}, {3, 5, 6}},
         6,
         {Name(7)},
         CJoDeSet_Dlg::IDC_JOIN1,
         {"1 Channel1", "1 Channel2", "1 Channel7"},
         {0x43, 0x43, 0x04, 0x48, 0x10, 0x60, 0x43, 0x80},
         {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Answers No, so partners left on the left stay there.
        CMessageBoxSpy boxes(IDNO);
        FakeLinkMasks store(c.groups);
        CJoDeSet_Dlg dialog;
        Open(dialog, store, c.channel, false);
        ClickRows(dialog.m_listChannels, c.moved);
        static_cast<QAbstractButton*>(GetDlgItem(&dialog, c.button))->click();
        EXPECT_EQ(Rows(dialog.m_listRelations), c.right);
        dialog.m_btnOK.click();
        EXPECT_EQ(std::vector<int>(store.masks, store.masks + 8), c.masks);
        EXPECT_EQ(Delivered(store), (std::vector<FakeLinkMasks::Copy>{c.copy}));
    }
}

TEST_F(JoDeSetDlgTest, AMovedLinkedChannelAsksWhetherItsPartnersComeAlong)
{
    struct Case {
        const char* what;
        bool chinese;
        int answer;
        std::vector<std::vector<int>> groups;
        std::vector<QString> clicked;  // numbers as names of the language
        const char* question;          // empty: none asked
        Strings right;
        std::vector<int> masks;  // outputs 0..7 after OK
    };
    // Each case opens a new group from output 2 and moves the named channels. Yes brings every
    // partner along; No leaves them, still holding the moved channel's bit. With {3,4} and No,
    // output 4 keeps 0x18 while outputs 2 and 3 get 0x0C.
    const std::vector<Case> cases = {
        {"English, Yes",
         false,
         IDYES,
         {{3, 4}},
         {QStringLiteral("4")},
         "Channel4与Channel5 joint debugging, whether to add unselected joint debugging item?",
         {"1 Channel3", "1 Channel4", "1 Channel5"},
         {0x01, 0x02, 0x1C, 0x1C, 0x1C, 0x20, 0x40, 0x80}},
        // The partner left behind keeps its bit of channel 4, which is now
        // on the right.
        {"English, No",
         false,
         IDNO,
         {{3, 4}},
         {QStringLiteral("4")},
         "Channel4与Channel5 joint debugging, whether to add unselected joint debugging item?",
         {"1 Channel3", "1 Channel4"},
         {0x01, 0x02, 0x0C, 0x0C, 0x18, 0x20, 0x40, 0x80}},
        {"Chinese, Yes, two partners",
         true,
         IDYES,
         {{3, 4, 6}},
         {QStringLiteral("4")},
         "通道4与通道5 通道7联调，是否添加未选中的联调项？",
         {"1 通道3", "1 通道4", "1 通道5", "1 通道7"},
         {0x01, 0x02, 0x5C, 0x5C, 0x5C, 0x20, 0x5C, 0x80}},
        {"Chinese, No",
         true,
         IDNO,
         {{3, 4}},
         {QStringLiteral("5")},
         "通道5与通道4联调，是否添加未选中的联调项？",
         {"1 通道3", "1 通道5"},
         {0x01, 0x02, 0x14, 0x18, 0x14, 0x20, 0x40, 0x80}},
        {"the partner is moved too: nothing to ask",
         false,
         IDNO,
         {{3, 4}},
         {QStringLiteral("5"), QStringLiteral("4")},
         "",
         {"1 Channel3", "1 Channel4", "1 Channel5"},
         {0x01, 0x02, 0x1C, 0x1C, 0x1C, 0x20, 0x40, 0x80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_bChinese = c.chinese;
        CMessageBoxSpy boxes(c.answer);
        FakeLinkMasks store(c.groups);
        CJoDeSet_Dlg dialog;
        Open(dialog, store, 2, true);
        std::vector<QString> names;
        // Numbers become names only after the case's language is set, so the clicks find Chinese
        // rows too.
        for (const QString& number : c.clicked)
            names.push_back(Name(number.toInt()));
        ClickRows(dialog.m_listChannels, names);
        dialog.m_btnMove.click();
        // An empty question means no box may be shown.
        if (*c.question == '\0') {
            EXPECT_TRUE(boxes.shown.empty());
        } else {
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0].text, QString::fromUtf8(c.question));
            EXPECT_EQ(boxes.shown[0].type, unsigned(MB_YESNO));
            // The help ID expected differs by language: -2 in Chinese, -3 in English.
            EXPECT_EQ(boxes.shown[0].helpId, c.chinese ? -2 : -3);
        }
        EXPECT_EQ(Rows(dialog.m_listRelations), c.right);
        dialog.m_btnOK.click();
        EXPECT_EQ(std::vector<int>(store.masks, store.masks + 8), c.masks);
        // Every case posts output 2, the opening channel, with 0.
        EXPECT_EQ(Delivered(store), (std::vector<FakeLinkMasks::Copy>{{2, 0}}));
    }
}

TEST_F(JoDeSetDlgTest, AJoiningChannelAsksForItsPartnersToo)
{
    for (int answer : {IDYES, IDNO}) {
        SCOPED_TRACE(answer);
        CMessageBoxSpy boxes(answer);
        // Output 5 is opened in join mode, so the left list holds its group: Channel6 and
        // Channel7.
        FakeLinkMasks store({{0, 1}, {5, 6}});
        CJoDeSet_Dlg dialog;
        Open(dialog, store, 5, false);
        ClickRows(dialog.m_listChannels, {Name(7)});
        // Moving only Channel7 to group 1 leaves its partner Channel6 behind, so one question is
        // asked.
        dialog.m_btnJoin1.click();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text,
                  QStringLiteral("Channel7与Channel6 joint debugging, whether to add unselected joint debugging item?"));
        EXPECT_EQ(Rows(dialog.m_listRelations), answer == IDYES ? (Strings{"1 Channel1", "1 Channel2", "1 Channel6",
                                                                            "1 Channel7"})
                                                                 : (Strings{"1 Channel1", "1 Channel2", "1 Channel7"}));
        // The rows left behind keep their numbers.
        EXPECT_EQ(Rows(dialog.m_listChannels), answer == IDYES ? Strings{} : (Strings{"1 Channel6"}));
    }
}

TEST_F(JoDeSetDlgTest, EnterAndEscapeCloseNothingAndTheCloseBoxWritesNothing)
{
    FakeLinkMasks store;
    CJoDeSet_Dlg dialog;
    Open(dialog, store, 2, true);
    // The dialog must be active for the key clicks sent to it to reach it.
    QApplication::setActiveWindow(&dialog);
    ClickRows(dialog.m_listChannels, {Name(5)});
    // Made after a move, so closing would have something to lose.
    dialog.m_btnMove.click();
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        // Each key is sent first to the focused list, then to the dialog itself; neither may close
        // it.
        QTest::keyClick(&dialog.m_listChannels, key);
        QTest::keyClick(&dialog, key);
        EXPECT_TRUE(dialog.isVisible()) << key;
    }
    // The close box ends with IDCANCEL: the move is dropped, nothing is written and nothing is
    // posted.
    dialog.close();
    EXPECT_EQ(dialog.result(), int(IDCANCEL));
    EXPECT_EQ(store.writes, 0);
    EXPECT_EQ(store.PendingCount(), 0u);
}

TEST_F(JoDeSetDlgTest, DoModalOpensOnlyWithAStoreForChannels1To8)
{
    int runs = 0;
    // Replaces the modal run. Each call counts one run and checks that the dialog was filled
    // beforehand, with 7 rows on the left.
    SetModalDialogHook([&runs](QDialog& dialog) {
        ++runs;
        // Set up before the run.
        auto* linkGroups = qobject_cast<CJoDeSet_Dlg*>(&dialog);
        EXPECT_NE(linkGroups, nullptr);
        if (linkGroups != nullptr) {
            EXPECT_EQ(linkGroups->m_listChannels.GetItemCount(), 7);
        }
        return int(IDCANCEL);
    });
    FakeLinkMasks store;
    struct Case {
        bool store;
        int channel;
        int runs;
    };
    // Only a store together with an output from 0 to 7 reaches the run. Outputs 8, 11 and -1, or a
    // missing store, return IDCANCEL without running.
    const Case cases[] = {{true, 0, 1}, {true, 7, 1}, {true, 8, 0}, {true, 11, 0}, {true, -1, 0}, {false, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        runs = 0;
        CJoDeSet_Dlg dialog;
        dialog.m_pStore = c.store ? &store : nullptr;
        dialog.m_nChannel = c.channel;
        EXPECT_EQ(dialog.DoModal(), int(IDCANCEL));
        EXPECT_EQ(runs, c.runs);
    }
    EXPECT_EQ(store.writes, 0);
}

// A parent that records the notices of its list.
class JoDeSetNoticeParent : public QWidget, public CMsgTarget {
public:
    // Counts WM_NOTIFY messages only, the list's notices to its parent.
    LRESULT WindowProc(UINT message, WPARAM, LPARAM) override
    {
        notices += message == WM_NOTIFY ? 1 : 0;
        return 0;
    }
    int notices = 0;
};

TEST_F(JoDeSetDlgTest, TheMouseDeafListSelectsNothingAndReportsNoClick)
{
    JoDeSetNoticeParent parent;
    parent.resize(200, 200);
    CJodeListCtrl deaf(&parent);
    CListCtrl plain(&parent);
    // A fresh mouse-deaf list has all three colours black until someone sets them.
    EXPECT_EQ(deaf.m_clrText, QColor(0, 0, 0));
    EXPECT_EQ(deaf.m_clrTextBk, QColor(0, 0, 0));
    EXPECT_EQ(deaf.m_clrBk, QColor(0, 0, 0));
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    // Both lists get the same columns and three rows, so only their class differs.
    for (CListCtrl* list : {static_cast<CListCtrl*>(&deaf), &plain}) {
        list->setGeometry(0, 0, 180, 180);
        list->InsertColumn(0, QStringLiteral("ID"), LVCFMT_CENTER, 40);
        list->InsertColumn(1, QStringLiteral("Name"), LVCFMT_LEFT, 110);
        for (int r = 0; r < 3; ++r)
            list->SetItemText(list->InsertItem(r, QString::number(r + 1)), 1, QStringLiteral("Channel%1").arg(r + 1));
    }
    struct Case {
        CListCtrl* list;
        bool reacts;
    };
    // The deaf list must select nothing and notify nothing. The plain list must select row 1 and
    // send notices.
    for (const Case& c : {Case{&deaf, false}, Case{&plain, true}}) {
        parent.notices = 0;
        // The two lists overlap at the same geometry, so the one under test is raised to take the
        // mouse.
        c.list->raise();
        const QPoint at = c.list->visualRect(c.list->model()->index(1, 1)).center();
        QTest::mouseClick(c.list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        // A double click and a move follow the click, so none of the three mouse actions may
        // select a row or notify the parent.
        QTest::mouseDClick(c.list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseMove(c.list->viewport(), at + QPoint(0, 20));
        EXPECT_EQ(c.list->IsItemSelected(1), c.reacts);
        EXPECT_EQ(parent.notices > 0, c.reacts);
    }
}

}  // namespace
