// What the view does with the data the reply parser reports: a received
// preset (lock state, pages, effect block, sync flag), the end of a
// read-back for an all-presets file, speaker positions, device status.
#include <gtest/gtest.h>

#include <cstring>

#include "link/KTVCommand.h"
#include "model/DataLockState.h"
#include "model/KTV_Data.h"
#include "model/ParameterSetLock.h"
#include "model/SpeakerPosition.h"
#include "model/WindowMessages.h"
#include "tests/app/TransferViewFixture.h"

namespace {

// Data() reaches the document model that the view's handlers load received data into.
class ReceivedDataTest : public TransferViewTest {
protected:
    CKTV_Data& Data() { return g_theApp.GetDocument()->m_KTVData; }
    void TearDown() override
    {
        // A received locked preset sets this global. It is cleared so that later tests do not
        // start locked.
        g_bDataLocked = false;
        TransferViewTest::TearDown();
    }
};

TEST_F(ReceivedDataTest, APresetReceivedShowsTheLockStateAndPagesAndSyncsOnlyALiveLink)
{
    struct Case {
        const char* name;
        bool locked, mixer, connected;
    };
    const Case cases[] = {
        {"unlocked, output page", false, false, true},
        {"unlocked, mixer", false, true, true},
        {"locked", true, false, true},
        {"link closed meanwhile", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Connected cases open a link with no device behind it. The closed-link case stops the I/O
        // worker only if an earlier case left a link open.
        if (c.connected)
            ConnectWithoutDevice();
        else if (View()->IsConnected())
            View()->DeviceLink().StopIoWorker(true);
        // Both flags are set before the call, so each case sees the handler clear the busy flag
        // and set the synced flag only over a live link.
        g_bDeviceSynced = false;
        g_bTransferBusy = true;
        View()->m_btnMixer.SetCheck(c.mixer);
        {
            ParameterSetGuard guard(g_ParameterSetLock);
            // Every output's lock mark is blanked first. A locked case then marks only output 3
            // with '!' and puts the password in output 0's block. One marked output is therefore
            // enough to lock, and the password comes from output 0.
            for (int k = 0; k < OUTPUT_COUNT; ++k)
                g_CurrentImage.bytes[OutputBlockOffset(k) + LOCK_MARK_BYTE] = ' ';
            if (c.locked) {
                g_CurrentImage.bytes[OutputBlockOffset(3) + LOCK_MARK_BYTE] = '!';
                std::memcpy(g_CurrentImage.bytes + OutputBlockOffset(0) + LOCK_PASSWORD_BYTE, "abc123", 6);
            }
        }
        View()->OnPresetReceived(0);
        EXPECT_EQ(g_bDataLocked.load(), c.locked);
        if (c.locked) {
            EXPECT_EQ(g_strLockPassword.Text(), QStringLiteral("abc123"));
        }
        EXPECT_EQ(View()->m_btnLock.GetCheck(), c.locked);
        // Locked hides the tab, the first strip and both pages. Unlocked hides only the page the
        // mixer button does not select. The lock cover stays hidden in every case.
        EXPECT_EQ(View()->m_tab.isHidden(), c.locked);
        EXPECT_EQ(View()->m_strips[0].isHidden(), c.locked);
        EXPECT_EQ(View()->m_outputPage.isHidden(), c.locked || c.mixer);
        EXPECT_EQ(View()->m_mixPage.isHidden(), c.locked || !c.mixer);
        EXPECT_TRUE(View()->m_lockCover.isHidden());
        EXPECT_EQ(g_bDeviceSynced.load(), c.connected);
        EXPECT_FALSE(g_bTransferBusy);
        // The handler must leave the send lock released whatever the case.
        EXPECT_FALSE(g_csSendLock.IsLocked());
    }
}

TEST_F(ReceivedDataTest, OnlyTheLiveSetsReadBackReloadsTheEffectBlock)
{
    // Read before the loop. Slot 3 runs first, so its check compares against the name the document
    // had before any reload; were slot 0 first, Hall7 would already be loaded.
    const QString before = Data().GetEffect()->GetName();
    for (const int slot : {3, 0}) {
        SCOPED_TRACE(slot);
        {
            ParameterSetGuard guard(g_ParameterSetLock);
            // The whole record is zeroed before the five-letter name is copied in, so no bytes of
            // an older, longer name remain after it.
            std::memset(g_CurrentImage.bytes + EFFECT_OFFSET + 144, 0, RECORD_SIZE);
            std::memcpy(g_CurrentImage.bytes + EFFECT_OFFSET + 144, "Hall7", 5);
        }
        View()->OnPresetReceived(slot);
        EXPECT_EQ(Data().GetEffect()->GetName(), slot == 0 ? QStringLiteral("Hall7") : before);
    }
}

TEST_F(ReceivedDataTest, StatusRepliesMoveTheInputModeAndVolumeUnlessHeld)
{
    ConnectWithoutDevice();
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held);
        {
            ParameterSetGuard guard(g_ParameterSetLock);
            // Starting values: input mode 0, system byte 3 at 10, master on 1. The status reply
            // carries mode 2, byte 3 = 33 and master on 0, so an applied reply changes all three
            // and a held one changes none.
            g_SystemBytes[0] = 0;
            g_SystemBytes[3] = 10;
            g_byMasterOn = 1;
            g_nDeviceStatus[0] = 2;
            g_nDeviceStatus[3] = 33;
            g_nDeviceStatus[14] = 0;
        }
        if (held)
            View()->HoldStatusUpdates();
        View()->OnDeviceStatus();
        EXPECT_EQ(g_SystemBytes[0], held ? 0 : 2);
        EXPECT_EQ(g_SystemBytes[3], held ? 10 : 33);
        EXPECT_EQ(g_byMasterOn, held ? 1 : 0);
    }
    // Neither pass queues a command: status replies only update local state.
    EXPECT_EQ(View()->Command().GetCount(), 0);
}

TEST_F(ReceivedDataTest, SpeakerPositionsArriveClearedOfDuplicatesAndAnswerWithTheName)
{
    struct Case {
        const char* name;
        int which;
        BYTE map[OUTPUT_COUNT];
        BYTE positions[OUTPUT_COUNT];
        int resent;  // system command queued for the cleared map, -1 none, -2 not looked at
    };
    // In the duplicate case the map {1, 1, 0, ...} arrives as {1, 0, ...}. The second output
    // claiming position 1 is cleared, and the cleared map is queued as system command 7 ahead of
    // the final command 0.
    const Case cases[] = {
        {"outputs 1-8", 0, {1, 7, 3, 9, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 7, 3, 9, 0, 0, 0, 0, 0, 0, 0, 0}, -2},
        {"all twelve", 1, {1, 7, 3, 9, 0, 0, 0, 0, 24, 22, 23, 0}, {1, 7, 3, 9, 0, 0, 0, 0, 24, 22, 23, 0}, -1},
        {"a duplicate", 1, {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 7},
    };
    ConnectWithoutDevice();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            ParameterSetGuard guard(g_ParameterSetLock);
            std::memcpy(g_OutputMap, c.map, OUTPUT_COUNT);
            std::memset(g_byOutputPosition, 0, OUTPUT_COUNT);
            // Set to 5 so the test can see the handler reset system byte 12 to 0.
            g_SystemBytes[12] = 5;
        }
        View()->OnInputSourceChanged(c.which);
        // Source 0 covers only outputs 1-8, so only eight entries are compared; source 1 covers
        // all OUTPUT_COUNT outputs.
        const int outputs = c.which == 0 ? 8 : OUTPUT_COUNT;
        for (int i = 0; i < outputs; ++i) {
            EXPECT_EQ(g_byOutputPosition[i], c.positions[i]) << i;
            EXPECT_EQ(Data().GetOutput(i)->GetSpeakerPosition(), c.positions[i]) << i;
            EXPECT_EQ(g_OutputMap[i], c.positions[i]) << i;
        }
        EXPECT_EQ(g_SystemBytes[12], 0);
        const std::vector<QueuedFrame> frames = DrainQueue();
        ASSERT_FALSE(frames.empty());
        if (c.resent != -2) {
            ASSERT_EQ(frames.size(), c.resent < 0 ? 1u : 2u);
        }
        if (c.resent >= 0) {
            EXPECT_TRUE(frames[0].IsSystemCommand(c.resent));
        }
        // However many frames were queued, the last is always system command 0.
        EXPECT_TRUE(frames.back().IsSystemCommand(0));
    }
}

// Each FetchAllPresetsForFile queues one pending save, oldest first. An end with 0 writes the
// oldest (first.kvaa). An end with 1 drops the next one: second.kvaa keeps its old contents and
// one error box is shown.
TEST_F(ReceivedDataTest, EachReadBackEndWritesOrDropsTheOldestPendingSave)
{
    ConnectWithoutDevice();
    const QString first = FilePath(QStringLiteral("first.kvaa"));
    const QString second = FilePath(QStringLiteral("second.kvaa"));
    // Pre-filled so the test can show that a dropped save leaves an existing file untouched.
    WriteAll(second, QByteArray("kept"));
    AnswerFileDialog(first);
    ASSERT_EQ(View()->FetchAllPresetsForFile(), 1);
    AnswerFileDialog(second);
    ASSERT_EQ(View()->FetchAllPresetsForFile(), 1);
    DrainQueue();
    ASSERT_EQ(View()->PendingAllPresetsSaves().size(), 2u);

    View()->OnAllPresetsReceived(0);
    EXPECT_TRUE(ReadAll(first).startsWith("\x13" "Brelinx_ALLFile_2.0"));
    EXPECT_TRUE(m_boxes.shown.empty());

    View()->OnAllPresetsReceived(1);
    EXPECT_EQ(ReadAll(second), QByteArray("kept"));
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(m_boxes.shown[0].text, QStringLiteral("Save all presets file error!"));
    EXPECT_EQ(m_boxes.shown[0].helpId, -3);

    // None pending: nothing is written, nothing said.
    QFile::remove(first);
    // first.kvaa was removed just before, so this third end, with no save pending, can be seen to
    // create nothing and show no box.
    View()->OnAllPresetsReceived(0);
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_FALSE(g_bTransferBusy);
}

// Two saves are pending when WM_LINK_FAILED arrives. The closing link shows its own box first,
// then a single save error for both saves, and neither file is written.
TEST_F(ReceivedDataTest, AClosingLinkDropsEveryPendingSaveWithOneMessageAfterItsOwn)
{
    ConnectWithoutDevice();
    for (const char* name : {"a.kvaa", "b.kvaa"}) {
        AnswerFileDialog(FilePath(QString::fromLatin1(name)));
        ASSERT_EQ(View()->FetchAllPresetsForFile(), 1);
    }
    DrainQueue();
    PostMessage(View(), WM_LINK_FAILED, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return m_boxes.shown.size() >= 2; }, 10000));
    // A further 300 ms wait whose predicate never holds, so that a late third box would make the
    // size check below fail.
    WaitFor([] { return false; }, 300);
    ASSERT_EQ(m_boxes.shown.size(), 2u);
    EXPECT_EQ(m_boxes.shown[1].text, QStringLiteral("Save all presets file error!"));
    EXPECT_TRUE(View()->PendingAllPresetsSaves().empty());
    EXPECT_FALSE(QFile::exists(FilePath(QStringLiteral("a.kvaa"))));
    EXPECT_FALSE(QFile::exists(FilePath(QStringLiteral("b.kvaa"))));
    EXPECT_FALSE(PopupShown());
    EXPECT_FALSE(g_bTransferBusy);
}

}  // namespace
