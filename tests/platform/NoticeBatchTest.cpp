// Notices asked for inside a batch: each distinct one shown once, after the
// outermost batch; a quiet batch drops the one notice it names and no other;
// the send lock holds boxes until it is let go.
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include <QString>

#include "platform/core/Language.h"
#include "platform/core/MessageBoxHook.h"
#include "platform/core/NoticeBatch.h"
#include "platform/core/SendLock.h"

namespace {

class NoticeBatchTest : public ::testing::Test {
protected:
    NoticeBatchTest()
    {
        g_bChinese = false;
        m_previous = SetMessageBoxHandler([this](const QString& text, unsigned, int) {
            // Whether the send lock is held while the box shows.
            shown.push_back(g_csSendLock.IsLocked() ? QStringLiteral("locked: ") + text : text);
            return int(IDOK);
        });
    }
    ~NoticeBatchTest() override { SetMessageBoxHandler(m_previous); }

    static void Notice(const char* english) { AppNoticeBox(QStringLiteral("cn"), QString::fromLatin1(english)); }

    std::vector<QString> shown;
    MessageBoxHandler m_previous;
};

}  // namespace

TEST_F(NoticeBatchTest, EachNoticeShowsOnceWhenTheOutermostBatchEnds)
{
    {
        CNoticeBatch outer;
        Notice("A");
        {
            CNoticeBatch inner;
            Notice("A");
            Notice("B");
        }
        EXPECT_TRUE(shown.empty());
        Notice("B");
        Notice("A");
    }
    EXPECT_EQ(shown, (std::vector<QString>{QStringLiteral("A"), QStringLiteral("B")}));
    // Outside a batch every notice shows at once.
    Notice("A");
    Notice("A");
    EXPECT_EQ(shown.size(), 4u);
}

TEST_F(NoticeBatchTest, AQuietBatchDropsOnlyTheNoticeItNames)
{
    // Outermost: the named notice goes, every other one is told at its end.
    {
        CNoticeBatch quiet(QStringLiteral("cn"), QStringLiteral("Range"));
        Notice("Range");
        Notice("B");
        EXPECT_TRUE(shown.empty());
    }
    EXPECT_EQ(shown, (std::vector<QString>{QStringLiteral("B")}));
    shown.clear();
    // Nested: the named notice gathered before the quiet batch stays; asked
    // inside it, also within a batch opened inside, it goes.
    {
        CNoticeBatch outer;
        Notice("A");
        Notice("Range");
        {
            CNoticeBatch quiet(QStringLiteral("cn"), QStringLiteral("Range"));
            Notice("Range");
            Notice("B");
            {
                CNoticeBatch inner;
                Notice("Range");
                Notice("C");
            }
            Notice("A");
        }
        Notice("D");
    }
    EXPECT_EQ(shown, (std::vector<QString>{QStringLiteral("A"), QStringLiteral("Range"), QStringLiteral("B"),
                                           QStringLiteral("C"), QStringLiteral("D")}));
    shown.clear();
    // Once it has ended, the notice is told again; a notice with the same
    // English text but another Chinese one is another notice.
    {
        CNoticeBatch quiet(QStringLiteral("cn"), QStringLiteral("Range"));
        AppNoticeBox(QStringLiteral("other"), QStringLiteral("Range"));
    }
    Notice("Range");
    EXPECT_EQ(shown, (std::vector<QString>{QStringLiteral("Range"), QStringLiteral("Range")}));
}

TEST_F(NoticeBatchTest, AQuietBatchUnderTheSendLockHoldsTheOtherNotices)
{
    {
        std::lock_guard<CCriticalSection> lock(g_csSendLock);
        {
            CNoticeBatch quiet(QStringLiteral("cn"), QStringLiteral("Range"));
            Notice("Range");
            Notice("B");
        }
        EXPECT_TRUE(shown.empty());
    }
    EXPECT_EQ(shown, (std::vector<QString>{QStringLiteral("B")}));
}

TEST_F(NoticeBatchTest, NoBoxShowsWhileTheSendLockIsHeld)
{
    {
        std::lock_guard<CCriticalSection> lock(g_csSendLock);
        {
            std::lock_guard<CCriticalSection> again(g_csSendLock);
            Notice("A");
        }
        AppMessageBox(QStringLiteral("B"));
        EXPECT_TRUE(shown.empty());
    }
    EXPECT_EQ(shown, (std::vector<QString>{QStringLiteral("A"), QStringLiteral("B")}));
}
