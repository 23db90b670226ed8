// A question is never held: while the send lock or the parameter set's lock
// holds this thread's boxes, asking one stops a checked build with a message
// naming it; a release build answers No or Cancel and never shows it. OK
// boxes are still held and shown when the lock is let go.
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <vector>

#include <QString>

#include "model/ParameterSetLock.h"
#include "platform/core/CheckedBuild.h"
#include "platform/core/MessageBoxHook.h"
#include "platform/core/SendLock.h"
#include "tests/common/MessageBoxSpy.h"

namespace {

struct Hold {
    const char* name;
    std::function<void(const std::function<void()>&)> run;  // runs the body under the lock
};

const std::vector<Hold>& Holds()
{
    static const std::vector<Hold> holds = {
        {"send lock",
         [](const std::function<void()>& body) {
             std::lock_guard<CCriticalSection> lock(g_csSendLock);
             body();
         }},
        {"parameter-set lock",
         [](const std::function<void()>& body) {
             ParameterSetGuard guard(g_ParameterSetLock);
             body();
         }},
    };
    return holds;
}

struct Question {
    unsigned type;
    int unanswered;  // what a release build answers
};

// Every button set but OK alone, with and without an icon.
const Question kQuestions[] = {
    {MB_OKCANCEL, IDCANCEL},
    {MB_YESNO, IDNO},
    {MB_YESNO | MB_ICONQUESTION, IDNO},
    {MB_YESNOCANCEL, IDCANCEL},
    {MB_RETRYCANCEL, IDCANCEL},
    {MB_ABORTRETRYIGNORE, IDCANCEL},
    {6, IDCANCEL},  // the single Quit button
};

}  // namespace

#if ORVANE_CHECKED_BUILD
TEST(HeldQuestionDeathTest, AQuestionAskedUnderALockStopsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Hold& hold : Holds()) {
        for (const Question& question : kQuestions) {
            SCOPED_TRACE(testing::Message() << hold.name << ", type " << question.type);
            EXPECT_DEATH(hold.run([&] { AppMessageBox(QStringLiteral("Delete the preset?"), question.type, -3); }),
                         "question asked while message boxes are held.*Delete the preset\\?");
        }
    }
}
#else
TEST(HeldQuestionTest, AQuestionAskedUnderALockIsDeclinedAndNeverShown)
{
    for (const Hold& hold : Holds()) {
        for (const Question& question : kQuestions) {
            SCOPED_TRACE(testing::Message() << hold.name << ", type " << question.type);
            CMessageBoxSpy spy(IDYES);
            int answer = 0;
            hold.run([&] { answer = AppMessageBox(QStringLiteral("Delete the preset?"), question.type, -3); });
            EXPECT_EQ(answer, question.unanswered);
            EXPECT_TRUE(spy.shown.empty());
        }
    }
}
#endif

TEST(HeldQuestionTest, OkBoxesUnderALockAreHeldAndQuestionsOutsideAreAsked)
{
    for (const Hold& hold : Holds()) {
        SCOPED_TRACE(hold.name);
        CMessageBoxSpy spy(IDYES);
        hold.run([&] {
            EXPECT_EQ(AppMessageBox(QStringLiteral("Saved."), MB_OK, -3), IDOK);
            EXPECT_EQ(AppMessageBox(QStringLiteral("Warned."), MB_OK | MB_ICONWARNING, -3), IDOK);
            EXPECT_TRUE(spy.shown.empty());
        });
        ASSERT_EQ(spy.shown.size(), 2u);
        EXPECT_EQ(spy.shown[0].text, QStringLiteral("Saved."));
        EXPECT_EQ(spy.shown[1].text, QStringLiteral("Warned."));
        // Once the lock is let go, a question is asked and its answer counts.
        EXPECT_EQ(AppMessageBox(QStringLiteral("Delete the preset?"), MB_YESNO, -3), IDYES);
        EXPECT_EQ(spy.shown.size(), 3u);
    }
}

TEST(HeldQuestionTest, UnansweredResultIsNeverTheAffirmative)
{
    EXPECT_EQ(UnansweredResult(MB_OK), IDOK);
    EXPECT_FALSE(AsksQuestion(MB_OK));
    EXPECT_FALSE(AsksQuestion(MB_OK | MB_ICONERROR));
    for (const Question& question : kQuestions) {
        EXPECT_TRUE(AsksQuestion(question.type)) << question.type;
        EXPECT_EQ(UnansweredResult(question.type), question.unanswered) << question.type;
    }
}
