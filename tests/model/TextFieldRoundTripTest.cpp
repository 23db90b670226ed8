// The text fields of the image through the channel objects: a field read
// and not edited goes back byte for byte, whatever its bytes (not GBK, full
// without a zero, bytes after the zero, spaces the text is trimmed of); an
// edited one is written from the edit. The lock password the same way.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/common/MessageBoxSpy.h"
#include "tests/model/ChannelTestSupport.h"

namespace {

struct OddField {
    const char* what;
    const char* bytes;  // 8 bytes in hex
};

const OddField kOddFields[] = {
    {"not GBK, bytes after the zero", "C4 09 58 02 3C 00 41 42"},
    {"full, no zero, not GBK", "FF FF FF FF FF FF FF FF"},
    {"spaces around and inside", "20 41 20 42 20 20 20 00"},
    {"GBK text", "D6 D0 CE C4 00 00 00 00"},
    {"empty, bytes after the zero", "00 41 42 43 44 45 46 47"},
    {"a lead byte at the end", "41 42 43 44 45 46 47 81"},
};

class TextFieldRoundTripTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetParameterSetState();
        m_pSet = std::make_unique<CKTV_Data>();
    }

    // A channel's name field in the live image: read by load, written by
    // pack.
    struct NameField {
        const char* what;
        int offset;
        std::function<void()> load;
        std::function<void()> pack;
        std::function<void(const QString&)> edit;
    };
    std::vector<NameField> NameFields()
    {
        CKTV_Data& set = *m_pSet;
        const BYTE* image = g_CurrentImage.bytes;
        std::vector<NameField> fields = {
            {"effect", EFFECT_OFFSET + EFFECT_NAME_BYTE,
             [&set, image] { set.GetEffect()->LoadFromImage(image + EFFECT_OFFSET); },
             [&set] { set.GetEffect()->StoreToImage(); },
             [&set](const QString& name) { set.GetEffect()->SetName(name); }},
            {"mic", MIC_OFFSET + RECORD_SIZE * MIC_NAME_RECORD,
             [&set, image] { set.GetMic(0)->LoadFromDevice(image + MIC_OFFSET); },
             [&set] { set.GetMic(0)->StoreToRaw(); },
             [&set](const QString& name) { set.GetMic(0)->SetName(name); }},
        };
        for (int i = 0; i < MUSIC_COUNT; ++i) {
            fields.push_back({"music", MusicBlockOffset(i) + RECORD_SIZE * MUSIC_NAME_RECORD,
                              [&set, image, i] { set.GetMusic(i)->LoadFromRaw(image + MusicBlockOffset(i)); },
                              [&set, i] { set.GetMusic(i)->StoreToRaw(); },
                              [&set, i](const QString& name) { set.GetMusic(i)->SetName(name); }});
        }
        return fields;
    }

    std::unique_ptr<CKTV_Data> m_pSet;
};

TEST_F(TextFieldRoundTripTest, ChannelNamesReadAndNotEditedPackBackByteForByte)
{
    CMessageBoxSpy spy;
    for (const OddField& odd : kOddFields) {
        for (const NameField& name : NameFields()) {
            SCOPED_TRACE(std::string(name.what) + ": " + odd.what);
            const std::vector<BYTE> bytes = Hex(odd.bytes);
            std::memcpy(g_CurrentImage.bytes + name.offset, bytes.data(), RECORD_SIZE);
            name.load();
            // The bytes come from the channel, not from what the image holds.
            std::memset(g_CurrentImage.bytes + name.offset, 0x55, RECORD_SIZE);
            name.pack();
            EXPECT_EQ(ImageBytes(name.offset, RECORD_SIZE), bytes);
        }
    }
    EXPECT_TRUE(spy.shown.empty());
}

TEST_F(TextFieldRoundTripTest, AnEditedNameIsWrittenFromTheEdit)
{
    for (const NameField& name : NameFields()) {
        SCOPED_TRACE(name.what);
        std::memcpy(g_CurrentImage.bytes + name.offset, Hex(kOddFields[0].bytes).data(), RECORD_SIZE);
        name.load();
        name.edit(QString::fromUtf8("中文"));
        name.pack();
        EXPECT_EQ(ImageBytes(name.offset, RECORD_SIZE), Hex("D6 D0 CE C4 00 00 00 00"));
        // Set again to what it reads as, it is still the edit that is written.
        std::memcpy(g_CurrentImage.bytes + name.offset, Hex("20 41 42 20 00 58 59 5A").data(), RECORD_SIZE);
        name.load();
        name.edit(QStringLiteral("AB"));
        name.pack();
        EXPECT_EQ(ImageBytes(name.offset, RECORD_SIZE), FixedText("AB", RECORD_SIZE));
    }
}

TEST_F(TextFieldRoundTripTest, OutputBlocksLeaveTheNameRecordAsTheImageHoldsIt)
{
    // Record 36 shares its bytes with the lock: the name read from it never
    // goes back over them, also after the lock changed them in the image.
    CMessageBoxSpy spy;
    for (const OddField& odd : kOddFields) {
        for (int output : {0, 5, 11}) {
            SCOPED_TRACE(std::to_string(output) + ": " + odd.what);
            BYTE* record = g_CurrentImage.bytes + OutputBlockOffset(output) + LOCK_FLAG_BYTE;
            std::memcpy(record, Hex(odd.bytes).data(), RECORD_SIZE);
            CKTV_OutData& out = *m_pSet->GetOutput(output);
            out.LoadFromRaw(g_CurrentImage.bytes + OutputBlockOffset(output));
            record[LOCK_MARK_BYTE - LOCK_FLAG_BYTE] = '!';
            const std::vector<BYTE> held = ImageBytes(OutputBlockOffset(output) + LOCK_FLAG_BYTE, RECORD_SIZE);
            auto frame = out.StoreAndBuildBlock(0);
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(ImageBytes(OutputBlockOffset(output) + LOCK_FLAG_BYTE, RECORD_SIZE), held);
            const std::vector<BYTE> payload = PayloadOf(*frame);
            EXPECT_EQ(std::vector<BYTE>(payload.begin() + LOCK_FLAG_BYTE, payload.end()), held);
        }
    }
    EXPECT_TRUE(spy.shown.empty());

    // A name set is written into the record, as the block writer always did.
    CKTV_OutData& out = *m_pSet->GetOutput(5);
    out.SetName(QStringLiteral("Sub"));
    out.StoreAndBuildBlock(0);
    EXPECT_EQ(ImageBytes(OutputBlockOffset(5) + LOCK_FLAG_BYTE, RECORD_SIZE), FixedText("Sub", RECORD_SIZE));
}

TEST_F(TextFieldRoundTripTest, ALockPasswordReadFromAnImageGoesOutWithItsOwnBytes)
{
    const char* passwords[] = {
        "C4 09 58 02 3C 00",  // not GBK
        "31 00 33 34 35 36",  // bytes after a zero
        "FF FF FF FF FF FF",  // six bytes, none a character
        "31 32 33 34 35 36",
    };
    BYTE* field = g_CurrentImage.bytes + OutputBlockOffset(0) + LOCK_PASSWORD_BYTE;
    g_bDataLocked = true;
    for (const char* hex : passwords) {
        SCOPED_TRACE(hex);
        const std::vector<BYTE> bytes = Hex(hex);
        std::memcpy(field, bytes.data(), LOCK_PASSWORD_SIZE);
        g_strLockPassword = LockPasswordFromImage(g_CurrentImage);
        std::memset(field, 0, LOCK_PASSWORD_SIZE);
        const std::vector<BYTE> payload = PayloadOf(*BuildBlockFrame(0, BLOCK_OUTPUT, 0, true, false));
        EXPECT_EQ(std::vector<BYTE>(payload.begin() + LOCK_PASSWORD_BYTE, payload.begin() + LOCK_PASSWORD_BYTE + 6),
                  bytes);
    }
    // A password the user sets goes out as typed.
    g_strLockPassword.SetText(QStringLiteral("654321"));
    const std::vector<BYTE> payload = PayloadOf(*BuildBlockFrame(0, BLOCK_OUTPUT, 0, true, false));
    EXPECT_EQ(std::vector<BYTE>(payload.begin() + LOCK_PASSWORD_BYTE, payload.begin() + LOCK_PASSWORD_BYTE + 6),
              FixedText("654321", 6));
}

}  // namespace
