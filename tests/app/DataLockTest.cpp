// The data lock as the user works it: the lock button, the password dialog
// (answered through the modal seam), what locking and unlocking write into
// the live image and send, the reset to the factory outputs, the page area
// by the lock state after a file or a received preset, and which passwords
// the image can hold.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include <QLineEdit>
#include <QTest>

#include "app/UnEncryption.h"
#include "model/DataLockState.h"
#include "model/DefaultOutputBlocks.h"
#include "model/KTV_Data.h"
#include "model/ParameterSetLock.h"
#include "model/WindowMessages.h"
#include "model/WorkingStrings.h"
#include "platform/core/SystemMessages.h"
#include "platform/core/TextCodec.h"
#include "platform/gui/ModalDialog.h"
#include "tests/app/TransferViewFixture.h"

namespace {

// The texts the recorded message boxes must show, compared as Latin-1 strings.
const char kLockWrongPassword[] = "Password and enter the password to encrypt the file does not match!";
const char kLockBadLength[] = "The password length is incorrect, Please enter a 6-digit password!";

// Builds on the transfer fixture; every test starts unlocked, with no password and the lock button
// not yet pressed.
class DataLockTest : public TransferViewTest {
protected:
    void SetUp() override
    {
        TransferViewTest::SetUp();
        // The connect posted at start-up is dropped, so a link exists only when a test makes one.
        DropPostedMessages(View(), WM_AUTO_CONNECT);
        g_bDataLocked = false;
        g_bClearLockMarker = false;
        g_strLockPassword.Clear();
        g_bLockButtonPressed = false;
        // Every modal dialog must be the password dialog; anything else fails the test and is
        // rejected. The hook records each dialog's mode and captions, runs the test's answer, then
        // returns the dialog's result.
        SetModalDialogHook([this](QDialog& dialog) {
            auto* unlock = qobject_cast<CUnEncryption*>(&dialog);
            EXPECT_NE(unlock, nullptr);
            if (unlock == nullptr)
                return int(QDialog::Rejected);
            m_modes.push_back(unlock->m_nMode);
            m_captions.push_back({unlock->windowTitle(), unlock->m_btnOk->text(), unlock->m_btnReset->text()});
            if (m_fnAnswer)
                m_fnAnswer(*unlock);
            // A dialog the answer left open is closed as by Escape.
            if (unlock->result() != QDialog::Accepted)
                unlock->reject();
            return unlock->result();
        });
    }
    void TearDown() override
    {
        SetModalDialogHook(nullptr);
        g_bDataLocked = false;
        g_bClearLockMarker = false;
        g_strLockPassword.Clear();
        TransferViewTest::TearDown();
    }

    // The user types text and presses OK.
    void AnswerPassword(const QString& text)
    {
        // The text is captured by value, so the answer stays valid after this call returns.
        m_fnAnswer = [text](CUnEncryption& d) {
            d.m_editPassword->setText(text);
            d.OnOK();
        };
    }
    // The click reaches the view as a WM_COMMAND BN_CLICKED notification for IDC_LOCK.
    void ClickLock() { SendMessage(View(), WM_COMMAND, MAKEWPARAM(CBrelinView::IDC_LOCK, BN_CLICKED), 0); }
    QByteArray Image() const
    {
        // The image is copied while the parameter set lock is held.
        ParameterSetGuard guard(g_ParameterSetLock);
        return QByteArray(reinterpret_cast<const char*>(g_CurrentImage.bytes), IMAGE_SIZE);
    }
    CKTV_Data& Set() { return View()->GetDocument()->m_KTVData; }
    // The page area as the user sees it: tab, output page, mix page, strips.
    std::vector<bool> PageArea() const
    {
        CBrelinView& v = *View();
        std::vector<bool> shown{v.m_tab.isVisibleTo(&v), v.m_outputPage.isVisibleTo(&v), v.m_mixPage.isVisibleTo(&v),
                                v.m_lockCover.isVisibleTo(&v)};
        for (const COutRouteDlg& strip : v.m_strips)
            shown.push_back(strip.isVisibleTo(&v));
        return shown;
    }
    static std::vector<bool> Area(bool tab, bool output, bool mix, bool strips)
    {
        // The lock cover is always expected hidden, and all strips share one flag; Area(true,
        // true, false, true) is {true, true, false, false} then OUTPUT_COUNT times true.
        std::vector<bool> shown{tab, output, mix, false};
        shown.insert(shown.end(), OUTPUT_COUNT, strips);
        return shown;
    }
    void ClearNameFlags()
    {
        for (int i = 0; i < OUTPUT_COUNT; ++i)
            Set().GetOutput(i)->SetNameDirty(false);
    }
    int NameFlags()
    {
        int n = 0;
        for (int i = 0; i < OUTPUT_COUNT; ++i)
            n += Set().GetOutput(i)->IsNameDirty() ? 1 : 0;
        return n;
    }
    // Locks with password through the lock button.
    void Lock(const QString& password)
    {
        AnswerPassword(password);
        ClickLock();
        ASSERT_TRUE(g_bDataLocked);
    }

    std::function<void(CUnEncryption&)> m_fnAnswer;
    std::vector<int> m_modes;
    struct Captions {
        QString caption, ok, second;
        bool operator==(const Captions& o) const { return caption == o.caption && ok == o.ok && second == o.second; }
    };
    std::vector<Captions> m_captions;
};

TEST_F(DataLockTest, LockingWritesOnlyTheMarksAndPasswordAndHidesThePageArea)
{
    // Taken before locking, so every byte other than the marks and the password can be compared
    // with it.
    const QByteArray before = Image();
    ClearNameFlags();
    Lock(QStringLiteral("123456"));
    EXPECT_EQ(m_modes, std::vector<int>{CUnEncryption::MODE_LOCK});
    EXPECT_EQ(g_strLockPassword.Text(), QStringLiteral("123456"));
    EXPECT_FALSE(g_bClearLockMarker);
    const QByteArray after = Image();
    // Each output block's LOCK_MARK_BYTE must become '!'. Only the first block's
    // LOCK_PASSWORD_SIZE bytes at LOCK_PASSWORD_BYTE carry the password; index 2 there holds '3'.
    // Every other byte must be unchanged.
    for (int at = 0; at < IMAGE_SIZE; ++at) {
        const bool mark = at >= OUTPUT_OFFSET && (at - OUTPUT_OFFSET) % OUTPUT_BLOCK_SIZE == LOCK_MARK_BYTE;
        const int password = at - OUTPUT_OFFSET - LOCK_PASSWORD_BYTE;
        if (mark)
            EXPECT_EQ(after[at], '!') << at;
        else if (password >= 0 && password < LOCK_PASSWORD_SIZE)
            EXPECT_EQ(after[at], "123456"[password]) << at;
        else
            EXPECT_EQ(after[at], before[at]) << at;
    }
    // Locking marks every output's name dirty and hides the whole page area; it checks the lock
    // button and shows no box.
    EXPECT_EQ(NameFlags(), OUTPUT_COUNT);
    EXPECT_EQ(PageArea(), Area(false, false, false, false));
    EXPECT_TRUE(View()->m_btnLock.GetCheck());
    EXPECT_TRUE(m_boxes.shown.empty());
}

TEST_F(DataLockTest, TheDialogSpeaksTheLanguageOfEachMode)
{
    // With no answer, the hook cancels each dialog.
    m_fnAnswer = nullptr;
    for (const bool chinese : {false, true}) {
        g_bChinese = chinese;
        // The unlock dialog opens even though the lock was cancelled, giving four captions:
        // English lock and unlock, then Chinese lock and unlock.
        View()->ToggleDataLock(true);
        View()->ToggleDataLock(false);
    }
    const std::vector<Captions> expected{
        {QStringLiteral("Prompted"), QStringLiteral("OK"), QStringLiteral("Cancel")},
        {QStringLiteral("Prompted"), QStringLiteral("Unlock"), QStringLiteral("reset")},
        {QStringLiteral("提示"), QStringLiteral("确定"), QStringLiteral("取消")},
        {QStringLiteral("提示"), QStringLiteral("确定"), QStringLiteral("清除数据")},
    };
    EXPECT_EQ(m_captions, expected);
    // Cancelled both times: nothing changed.
    EXPECT_FALSE(g_bDataLocked);
}

TEST_F(DataLockTest, UnlockingNeedsTheRightPasswordAndLeavesItsBytes)
{
    // Linked without a device, so sends are queued; DrainQueue empties what the lock sent.
    ConnectWithoutDevice();
    Lock(QStringLiteral("abc123"));
    DrainQueue();
    const QByteArray locked = Image();

    // A wrong password: said, still locked.
    AnswerPassword(QStringLiteral("abc124"));
    ClickLock();
    // A wrong password shows one box with help id 2000 and changes neither the lock nor the image.
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(m_boxes.shown[0].text, QString::fromLatin1(kLockWrongPassword));
    EXPECT_EQ(m_boxes.shown[0].helpId, 2000);
    EXPECT_TRUE(g_bDataLocked);
    EXPECT_EQ(Image(), locked);
    EXPECT_EQ(PageArea(), Area(false, false, false, false));

    // Escape: nothing.
    m_fnAnswer = [](CUnEncryption& d) { d.reject(); };
    ClickLock();
    EXPECT_TRUE(g_bDataLocked);
    EXPECT_EQ(Image(), locked);

    // The right one.
    ClearNameFlags();
    AnswerPassword(QStringLiteral("abc123"));
    ClickLock();
    EXPECT_FALSE(g_bDataLocked);
    // A right password unlocks and sets g_bClearLockMarker. Every mark byte becomes a space, but
    // the password bytes stay in the image.
    EXPECT_TRUE(g_bClearLockMarker);
    EXPECT_EQ(g_strUnlockPassword, QStringLiteral("abc123"));
    EXPECT_EQ(NameFlags(), OUTPUT_COUNT);
    const QByteArray open = Image();
    for (int i = 0; i < OUTPUT_COUNT; ++i)
        EXPECT_EQ(open[OutputBlockOffset(i) + LOCK_MARK_BYTE], ' ') << i;
    EXPECT_EQ(open.mid(OutputBlockOffset(0) + LOCK_PASSWORD_BYTE, LOCK_PASSWORD_SIZE), QByteArray("abc123"));
    // The tab, output page and strips return; the mix page stays hidden because the mixer button
    // is not checked.
    EXPECT_EQ(PageArea(), Area(true, true, false, true));
    EXPECT_FALSE(View()->m_btnLock.GetCheck());

    // The next output-0 block carries a space in its lock flag.
    const std::unique_ptr<CSendData> frame = BuildBlockFrame(0, BLOCK_OUTPUT, 0, true, true);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetData()[FRAME_HEADER_SIZE + LOCK_FLAG_BYTE], ' ');
    EXPECT_EQ(m_boxes.shown.size(), 1u);
}

TEST_F(DataLockTest, TheResetRestoresTheFactoryOutputsAndSendsTheWholeSet)
{
    ConnectWithoutDevice();
    // Output 5's gain is changed, so the reset can be seen to bring back the factory value.
    Set().GetOutput(5)->SetGain(100);
    Lock(QStringLiteral("654321"));
    DrainQueue();

    // The dialog's reset button is pressed instead of OK.
    m_fnAnswer = [](CUnEncryption& d) { d.OnResetButton(); };
    ClickLock();
    EXPECT_FALSE(g_bDataLocked);
    // The reset unlocks without setting g_bClearLockMarker, and no mark byte is left as '!'.
    EXPECT_FALSE(g_bClearLockMarker);
    CKTV_OutData factory;
    factory.LoadFromRaw(g_DefaultOutputBlocks[5].data());
    EXPECT_EQ(Set().GetOutput(5)->GetGain(), factory.GetGain());
    for (int i = 0; i < OUTPUT_COUNT; ++i)
        EXPECT_NE(Image()[OutputBlockOffset(i) + LOCK_MARK_BYTE], '!') << i;
    // The whole set is sent: one write frame with record 0 for each output, and CountedOf must
    // give 19 over all frames.
    const std::vector<QueuedFrame> frames = DrainQueue();
    int outputBlocks = 0;
    for (const QueuedFrame& f : frames)
        outputBlocks += f.Class() == FRAME_CLASS_WRITE && f.Type() == BLOCK_OUTPUT && f.Record() == 0 ? 1 : 0;
    EXPECT_EQ(outputBlocks, OUTPUT_COUNT);
    EXPECT_EQ(CountedOf(frames), 19);
    EXPECT_EQ(PageArea(), Area(true, true, false, true));
    EXPECT_TRUE(m_boxes.shown.empty());
}

TEST_F(DataLockTest, TheResetButtonDoesNothingBeforeTheLockButtonWasPressed)
{
    // Locked by a file, the lock button never pressed.
    g_bDataLocked = true;
    m_fnAnswer = [](CUnEncryption& d) { d.OnResetButton(); };
    // g_bLockButtonPressed is false from SetUp, so the reset answer leaves the data locked.
    View()->ToggleDataLock(false);
    EXPECT_TRUE(g_bDataLocked);
}

TEST_F(DataLockTest, TheLockStateOfAFileOrAPresetShowsInThePageArea)
{
    struct Case {
        bool locked;
        bool mixer;
        std::vector<bool> area;
    };
    const Case cases[] = {
        {true, false, Area(false, false, false, false)},
        {false, false, Area(true, true, false, true)},
        {true, true, Area(false, false, false, false)},
        {false, true, Area(true, false, true, true)},
    };
    for (const Case& c : cases) {
        {
            // The guard is held only while the image is edited; it is released at the end of this
            // block, before ReadLockState and the posted message run.
            ParameterSetGuard guard(g_ParameterSetLock);
            for (int i = 0; i < OUTPUT_COUNT; ++i)
                g_CurrentImage.bytes[OutputBlockOffset(i) + LOCK_MARK_BYTE] = ' ';
            if (c.locked) {
                // A single '!' in one block counts as locked; the password is read from block 0.
                g_CurrentImage.bytes[OutputBlockOffset(7) + LOCK_MARK_BYTE] = '!';
                std::memcpy(g_CurrentImage.bytes + OutputBlockOffset(0) + LOCK_PASSWORD_BYTE, "qwerty", 6);
            }
        }
        // The mixer button chooses which page an unlocked view shows; a locked view hides
        // everything either way.
        View()->m_btnMixer.SetCheck(c.mixer);
        View()->ReadLockState();
        EXPECT_EQ(bool(g_bDataLocked), c.locked);
        // Cleared, so the password seen afterwards is the one the posted message read from the
        // image.
        g_strLockPassword.Clear();
        PostMessage(View(), WM_APPLY_LOCK_STATE, 0, 0);
        // Delivers the posted WM_APPLY_LOCK_STATE now instead of waiting for the event loop.
        View()->DeliverPosted();
        EXPECT_EQ(PageArea(), c.area) << c.locked << c.mixer;
        EXPECT_EQ(View()->m_btnLock.GetCheck(), c.locked);
        EXPECT_EQ(g_strLockPassword.Text(), c.locked ? QStringLiteral("qwerty") : QString());
    }
}

TEST_F(DataLockTest, APasswordIsSixBytesOfTheImagesText)
{
    struct Case {
        const char* typed;
        bool taken;
    };
    // The length counts bytes of the device text and must be exactly six: five or seven ASCII
    // characters are refused.
    const Case cases[] = {
        {"123456", true},
        {"!@#$%^", true},
        {"12345", false},
        {"", false},
        {"1234567", false},
        // Three Chinese characters are six bytes; six are twelve.
        {"密码锁", true},
        {"六个汉字密码", false},
        // A character the image's text has not: refused, not stored as '?'.
        {"12345\xE0\xB8\x81", false},
    };
    for (const Case& c : cases) {
        g_bDataLocked = false;
        m_boxes.shown.clear();
        const QString typed = QString::fromUtf8(c.typed);
        bool keptOpen = false;
        m_fnAnswer = [&](CUnEncryption& d) {
            d.m_editPassword->setText(typed);
            d.OnOK();
            // keptOpen means the refusal left the dialog unaccepted and cleared the field for
            // another try.
            keptOpen = d.result() != QDialog::Accepted && d.m_editPassword->text().isEmpty();
        };
        View()->ToggleDataLock(true);
        EXPECT_EQ(bool(g_bDataLocked), c.taken) << c.typed;
        if (c.taken) {
            EXPECT_TRUE(m_boxes.shown.empty()) << c.typed;
            // Read back from the image as a preset read would.
            ParameterSetGuard guard(g_ParameterSetLock);
            // A taken password must read back unchanged from the image, and its raw bytes must
            // equal ToDeviceBytes of the typed text.
            EXPECT_EQ(LockPasswordFromImage(g_CurrentImage).Text(), typed) << c.typed;
            EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(g_CurrentImage.bytes) + OutputBlockOffset(0) +
                                     LOCK_PASSWORD_BYTE,
                                 LOCK_PASSWORD_SIZE),
                      ToDeviceBytes(typed))
                << c.typed;
        } else {
            EXPECT_TRUE(keptOpen) << c.typed;
            ASSERT_EQ(m_boxes.shown.size(), 1u) << c.typed;
            // Every refusal, including a character the device text cannot hold, shows the
            // bad-length message with help id 2000.
            EXPECT_EQ(m_boxes.shown[0].text, QString::fromLatin1(kLockBadLength));
            EXPECT_EQ(m_boxes.shown[0].helpId, 2000);
        }
    }
}

TEST_F(DataLockTest, TypingStopsAtSixBytes)
{
    QString typedAscii;
    m_fnAnswer = [&](CUnEncryption& d) {
        // Focus makes keyClicks go to the field. The seventh key is dropped, and the field must
        // echo as a password.
        d.m_editPassword->setFocus();
        QTest::keyClicks(d.m_editPassword, QStringLiteral("1234567"));
        typedAscii = d.m_editPassword->text();
        EXPECT_EQ(d.m_editPassword->echoMode(), QLineEdit::Password);
    };
    View()->ToggleDataLock(true);
    EXPECT_EQ(typedAscii, QStringLiteral("123456"));
    // OK was never pressed, so the hook rejects the dialog and nothing is locked.
    EXPECT_FALSE(g_bDataLocked);
}

}  // namespace
