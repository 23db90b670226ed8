/*
 * Drives CMessageBox through real modal runs and checks what each button set, key, close and help
 * ID returns. It also checks which caption and button texts each language and help ID give, and
 * where the box and its buttons sit in dialog units. Every run goes through RunBox, which arms a
 * one-shot action timer and a watchdog before entering DoModal, so the checks run while the box is
 * up and a box that nothing closes still ends. The global g_bChinese is set per case and reset by
 * the fixture's TearDown. The entry-point test swaps the process-wide message-box handler and then
 * restores it.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "globals/MessageBox.h"
#include "model/SharedTexts.h"
#include "platform/core/Language.h"
#include "platform/core/MessageBoxHook.h"
#include "platform/gui/DialogUnits.h"

namespace {

// Far above any delay a test waits for (the longest is 2000 ms), so a firing watchdog means the
// box never closed by the expected path.
constexpr int kWatchdogMs = 15000;

// Runs the box modally; act runs once it is up. A watchdog ends a box that
// nothing closes, so no test can hang.
struct BoxRun {
    int result;
    // Measured from before the timers were armed, so a box closed by its own timer of N ms reports
    // at least N.
    qint64 elapsedMs;
    // Window title read when the action timer fired, while the box is still shown.
    QString caption;
    bool watchdogFired;
};

BoxRun RunBox(CMessageBox& box, const std::function<void(CMessageBox&)>& act, int actAfterMs = 0)
{
    // The clock starts before the timers are armed, so that it never reads
    // less than the time a timer waited.
    QElapsedTimer clock;
    clock.start();
    bool watchdog = false;
    QString caption;
    // The box is the timers' context object, so each timer is dropped if the box is destroyed
    // first; both fire inside DoModal's event loop, where the captured locals are still alive.
    QTimer::singleShot(actAfterMs, &box, [&] {
        caption = box.windowTitle();
        if (act)
            act(box);
    });
    QTimer::singleShot(kWatchdogMs, &box, [&] {
        watchdog = true;
        box.done(0);
    });
    // Blocks in a nested event loop until something ends the box; the two timers above fire from
    // within it.
    box.DoModal();
    return {box.m_nResult, clock.elapsed(), caption, watchdog};
}

void ClickButton(CMessageBox& box, int id)
{
    box.Button(id)->click();
}

void Key(CMessageBox& box, Qt::Key key)
{
    QTest::keyClick(&box, key);
}

class MessageBoxTest : public ::testing::Test {
protected:
    // Several cases switch the language; resetting it keeps later tests on the default.
    void TearDown() override { g_bChinese = false; }
};

TEST_F(MessageBoxTest, ResultsOfEveryButtonSetAndExit)
{
    using Act = std::function<void(CMessageBox&)>;
    const Act ok = [](CMessageBox& b) { ClickButton(b, IDOK); };
    const Act cancel = [](CMessageBox& b) { ClickButton(b, IDCANCEL); };
    const Act enter = [](CMessageBox& b) { Key(b, Qt::Key_Return); };
    const Act escape = [](CMessageBox& b) { Key(b, Qt::Key_Escape); };
    const Act closeBox = [](CMessageBox& b) { b.close(); };
    struct Case {
        const char* what;
        UINT type;
        Act act;
        int result;
    };
    // IDOK and IDCANCEL name the two button slots, not the answer: with Yes/No the first slot
    // answers IDYES and the second IDNO. Esc and closing give the second slot's answer, except
    // with a lone OK, which answers IDOK. Type 6 answers IDCANCEL even through the first slot. An
    // icon flag turns a Yes/No set into OK/Cancel answers.
    const Case cases[] = {
        {"OK: button", MB_OK, ok, IDOK},
        {"OK: Enter", MB_OK, enter, IDOK},
        {"OK: Esc", MB_OK, escape, IDOK},
        {"OK: close box", MB_OK, closeBox, IDOK},
        {"OK/Cancel: OK", MB_OKCANCEL, ok, IDOK},
        {"OK/Cancel: Cancel", MB_OKCANCEL, cancel, IDCANCEL},
        {"OK/Cancel: Esc", MB_OKCANCEL, escape, IDCANCEL},
        {"Yes/No: Yes", MB_YESNO, ok, IDYES},
        {"Yes/No: Enter", MB_YESNO, enter, IDYES},
        {"Yes/No: No", MB_YESNO, cancel, IDNO},
        {"Yes/No: Esc", MB_YESNO, escape, IDNO},
        {"Yes/No: close box", MB_YESNO, closeBox, IDNO},
        {"Quit: button", 6, cancel, IDCANCEL},
        {"Quit: Enter", 6, enter, IDCANCEL},
        {"Quit: OK path", 6, ok, IDCANCEL},
        {"icon: OK", MB_ICONQUESTION | MB_YESNO, ok, IDOK},
        {"icon: Cancel", MB_ICONWARNING | MB_OK, cancel, IDCANCEL},
        {"icon: Esc", MB_ICONINFORMATION | MB_OKCANCEL, escape, IDCANCEL},
        {"retry set: OK", MB_RETRYCANCEL, ok, IDOK},
        {"retry set: Cancel", MB_RETRYCANCEL, cancel, IDCANCEL},
    };
    for (const Case& c : cases) {
        // Help ID 0 keeps the box open until the action answers it.
        CMessageBox box(QStringLiteral("text"), c.type, QStringLiteral("caption"), 0);
        const BoxRun run = RunBox(box, c.act);
        EXPECT_FALSE(run.watchdogFired) << c.what;
        EXPECT_EQ(run.result, c.result) << c.what;
    }
}

TEST_F(MessageBoxTest, PositiveHelpIdClosesTheBoxByItself)
{
    struct Case {
        UINT type;
        int result;
    };
    // A positive help ID closes the box by itself. The answer left is the second slot's, except
    // for a plain OK box, which reports IDOK; an icon flag with MB_OK also ends as IDCANCEL.
    const Case cases[] = {{MB_OK, IDOK},        {MB_OKCANCEL, IDCANCEL}, {MB_YESNO, IDNO},
                          {6, IDCANCEL},        {MB_ICONERROR | MB_OK, IDCANCEL}};
    for (const Case& c : cases) {
        CMessageBox box(QStringLiteral("text"), c.type, QStringLiteral("caption"), 150);
        const BoxRun run = RunBox(box, nullptr);
        EXPECT_FALSE(run.watchdogFired) << c.type;
        EXPECT_EQ(run.result, c.result) << c.type;
        // The box closes no earlier than the help ID taken as milliseconds, 150 here.
        EXPECT_GE(run.elapsedMs, 150) << c.type;
    }
}

TEST_F(MessageBoxTest, PromptOf2000msClosesAfterItsTime)
{
    g_bChinese = true;
    // Help ID 2000 both replaces the given caption and closes the box after 2000 ms; the upper
    // bound allows 5000 ms of scheduling slack.
    CMessageBox box(QStringLiteral("text"), MB_OK, QStringLiteral("Orvane 7734"), 2000);
    const BoxRun run = RunBox(box, nullptr);
    EXPECT_EQ(run.caption, QStringLiteral("提示"));
    EXPECT_EQ(run.result, IDOK);
    EXPECT_GE(run.elapsedMs, 2000);
    EXPECT_LT(run.elapsedMs, 2000 + 5000);
}

TEST_F(MessageBoxTest, CaptionsByHelpIdAndLanguage)
{
    struct Case {
        int helpId;
        bool chinese;
        const char* caption;
    };
    // Help ID 0 and values outside this table keep the given caption. 2000 and 2001 pick the
    // prompt and warning captions in the current language, while -2 and -4 force the Chinese ones
    // and -3 and -5 the English ones, whatever g_bChinese says.
    const Case cases[] = {
        {0, true, "Orvane 7734"},   {2000, true, "提示"},    {2000, false, "Prompting"},
        {2001, true, "警告"},       {2001, false, "Warning"}, {-2, false, "提示"},
        {-3, true, "Prompting"},    {-4, false, "警告"},     {-5, true, "Warning"},
        {-1, true, "Orvane 7734"},  {0xF114, false, "Orvane 7734"},
    };
    for (const Case& c : cases) {
        g_bChinese = c.chinese;
        CMessageBox box(QStringLiteral("text"), MB_OK, QStringLiteral("Orvane 7734"), c.helpId);
        // Clicked at once, so a positive help ID such as 0xF114 has no time to close the box
        // first.
        const BoxRun run = RunBox(box, [](CMessageBox& b) { ClickButton(b, IDOK); });
        EXPECT_EQ(run.caption, QString::fromUtf8(c.caption)) << c.helpId;
    }
}

TEST_F(MessageBoxTest, NegativeAndZeroHelpIdsNeverCloseByThemselves)
{
    for (int helpId : {0, -1, -3}) {
        CMessageBox box(QStringLiteral("text"), MB_YESNO, QStringLiteral("c"), helpId);
        // Still up after a while; then answered by the user.
        const BoxRun run = RunBox(
            box, [](CMessageBox& b) { EXPECT_TRUE(b.isVisible()); ClickButton(b, IDCANCEL); }, 400);
        // Answered through the second slot, so the Yes/No box reports IDNO; the elapsed bound
        // shows the action only ran after the 400 ms delay.
        EXPECT_EQ(run.result, IDNO) << helpId;
        EXPECT_GE(run.elapsedMs, 400) << helpId;
    }
}

TEST_F(MessageBoxTest, ButtonTextsAndLayoutByLanguage)
{
    struct Case {
        UINT type;
        bool chinese;
        const char* b1;  // null: hidden
        const char* b2;
    };
    // Texts follow g_bChinese, and type 6 hides the first button and puts the quit text on the
    // second. A Yes/No set with an icon, and MB_YESNOCANCEL, both show English OK and Cancel even
    // in Chinese.
    const Case cases[] = {
        {MB_OK, true, "确定", nullptr},          {MB_OK, false, "OK", nullptr},
        {MB_OKCANCEL, true, "确定", "取消"},     {MB_OKCANCEL, false, "OK", "Cancel"},
        {MB_YESNO, true, "是", "否"},            {MB_YESNO, false, "YES", "NO"},
        {6, true, nullptr, "退出"},              {6, false, nullptr, "Quit"},
        {MB_YESNO | MB_ICONQUESTION, true, "OK", "Cancel"},
        {MB_YESNOCANCEL, true, "OK", "Cancel"},
    };
    for (const Case& c : cases) {
        g_bChinese = c.chinese;
        CMessageBox box(QStringLiteral("text"), c.type, QStringLiteral("c"), 0);
        RunBox(box, [&](CMessageBox& b) {
            QPushButton* one = b.Button(IDOK);
            QPushButton* two = b.Button(IDCANCEL);
            EXPECT_EQ(one->isVisible(), c.b1 != nullptr) << c.type;
            EXPECT_EQ(two->isVisible(), c.b2 != nullptr) << c.type;
            if (c.b1) {
                EXPECT_EQ(one->text(), QString::fromUtf8(c.b1)) << c.type;
            }
            if (c.b2) {
                EXPECT_EQ(two->text(), QString::fromUtf8(c.b2)) << c.type;
            }
            // A lone button is centred.
            if (!c.b1) {
                // Centring is checked with integer division, so an odd leftover width rounds
                // toward the left.
                EXPECT_EQ(two->x(), (b.width() - two->width()) / 2);
            }
            if (!c.b2) {
                EXPECT_EQ(one->x(), (b.width() - one->width()) / 2);
            }
            if (c.b1 && c.b2) {
                EXPECT_LT(one->x(), two->x());
            }
            // Ends the run once the checks are done; the result is not examined here.
            b.reject();
        });
    }
}

TEST_F(MessageBoxTest, LaidOutFromItsDialogUnits)
{
    // A two-line text with a hard break, used to check that the text keeps its newline and is
    // centred.
    CMessageBox box(QStringLiteral("连接失败  请检查USB线缆是否插好或\n该设备已经连接上了另一软件!"), MB_OKCANCEL,
                    QStringLiteral("c"), 0);
    const QFont font = DialogFont(QStringLiteral("Arial"), 9);
    // The box's size equals the 183 by 78 dialog-unit frame mapped through Arial 9 even before it
    // is shown.
    EXPECT_EQ(box.size(), MapDialogRect(CRect(0, 0, 183, 78), font).Size());
    RunBox(box, [&](CMessageBox& b) {
        // Both buttons are 50 by 14 units on row 56, at x 37 and 101, so the pair leaves 14 units
        // between them.
        EXPECT_EQ(b.Button(IDOK)->geometry(), MapDialogRect(CRect(37, 56, 37 + 50, 56 + 14), font).ToQRect());
        EXPECT_EQ(b.Button(IDCANCEL)->geometry(), MapDialogRect(CRect(101, 56, 101 + 50, 56 + 14), font).ToQRect());
        EXPECT_TRUE(b.TextControl()->text().contains(QLatin1Char('\n')));
        EXPECT_TRUE(b.TextControl()->alignment() & Qt::AlignHCenter);
        b.reject();
    });
}

TEST_F(MessageBoxTest, SetMessageCaptionIsTheMainTitle)
{
    CMessageBox box(static_cast<QWidget*>(nullptr));
    // The caption argument is not used; help ID -3 with MB_YESNO still answers IDYES from the
    // first slot.
    box.SetMessage(QStringLiteral("q"), MB_YESNO, QStringLiteral("ignored"), -3);
    const BoxRun yes = RunBox(box, [](CMessageBox& b) { ClickButton(b, IDOK); });
    EXPECT_EQ(yes.result, IDYES);
    CMessageBox plain(static_cast<QWidget*>(nullptr));
    plain.SetMessage(QStringLiteral("q"), MB_OK, QStringLiteral("ignored"), 0);
    // With help ID 0 the caption falls back to g_strMainTitle instead of the passed text.
    EXPECT_EQ(RunBox(plain, [](CMessageBox& b) { ClickButton(b, IDOK); }).caption, g_strMainTitle);
}

TEST_F(MessageBoxTest, TheEntryPointShowsThisBox)
{
    // Clearing the handler returns the one in place, which is restored at the end so other tests
    // keep it.
    const MessageBoxHandler previous = SetMessageBoxHandler(nullptr);
    CMessageBox::InstallAsMessageBoxHandler();
    QString caption;
    QString text;
    // Queued before AppMessageBox blocks, so it fires from the box's modal loop, finds the box as
    // the active modal widget and answers through the second slot.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<CMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        text = box->TextControl()->text();
        box->Button(IDCANCEL)->click();
    });
    EXPECT_EQ(AppMessageBox(QStringLiteral("Whether ByPass All EQ?"), MB_YESNO, 0), IDNO);
    // AppMessageBox takes no caption, so with help ID 0 the installed handler shows this fixed
    // one.
    EXPECT_EQ(caption, QStringLiteral("Orvane 7734"));
    EXPECT_EQ(text, QStringLiteral("Whether ByPass All EQ?"));
    SetMessageBoxHandler(previous);
}

}  // namespace
