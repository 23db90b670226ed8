// Notices asked for inside a batch: each distinct one shown once, after the
// outermost batch; a quiet batch drops its own; the send lock holds boxes
// until it is let go.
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

TEST_F(NoticeBatchTest, AQuietBatchDropsOnlyItsOwnNotices)
{
    {
        CNoticeBatch outer;
        Notice("A");
        {
            CNoticeBatch quiet(CNoticeBatch::Kind::Quiet);
            Notice("B");
            Notice("A");
        }
        Notice("C");
    }
    EXPECT_EQ(shown, (std::vector<QString>{QStringLiteral("A"), QStringLiteral("C")}));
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
