// The mic and the music channels: their records and frames, loading and
// packing their blocks, the flags and the texts.
#include <gtest/gtest.h>

#include "model/Filter.h"
#include "platform/core/Archive.h"
#include "platform/core/Language.h"
#include "tests/common/MessageBoxSpy.h"
#include "tests/model/ChannelTestSupport.h"

namespace {

// Each test starts from the state ResetParameterSetState leaves and a new CKTV_Data, so the
// channel objects and the live image carry nothing over from another test.
class InputChannelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetParameterSetState();
        m_pSet = std::make_unique<CKTV_Data>();
    }
    // Texts sets g_bChinese to true. Resetting it here, even when an assertion ends that test
    // early, keeps the language from reaching later tests.
    void TearDown() override { g_bChinese = false; }

    CMIC_InData& Mic() { return *m_pSet->GetMic(0); }
    CMusic_InData& Music(int i) { return *m_pSet->GetMusic(i); }
    // MicBlock and MusicBlock point into the global g_CurrentImage, not into the set. Tests use
    // them to plant bytes before a load and to read what a store wrote.
    BYTE* MicBlock() { return g_CurrentImage.bytes + MIC_OFFSET; }
    BYTE* MusicBlock(int i) { return g_CurrentImage.bytes + MusicBlockOffset(i); }

    std::unique_ptr<CKTV_Data> m_pSet;
};

// A store with true returns a built frame, and each frame is compared whole against a fixed hex
// string. A change in a record's layout or in the frame builder fails here.
TEST_F(InputChannelTest, FreshMicRecordsGoOutAsExactFrames)
{
    struct Case {
        std::function<std::unique_ptr<CSendData>()> store;
        const char* frame;
    } cases[] = {
        {[&] { return Mic().StoreBasicRecord(true); },
         "82 82 82 EE A1 01 00 01 00 09 00 00 08 00 00 00 01 01 00 00 90 01 31 AA"},
        {[&] { return Mic().StoreCrossoverRecord(true); },
         "82 82 82 EE A1 01 00 01 00 0A 00 00 08 00 14 00 02 00 20 4E 02 00 D9 AA"},
        {[&] { return Mic().StoreItem12Record(true); },
         "82 82 82 EE A1 01 00 01 00 0C 00 00 08 00 F4 01 00 00 00 00 00 00 50 AA"},
        {[&] { return Mic().StoreNameRecord(true); },
         "82 82 82 EE A1 01 00 01 00 0D 00 00 08 00 4D 69 63 20 31 00 00 00 F2 AA"},
    };
    for (const Case& c : cases) {
        auto frame = c.store();
        // The ASSERT stops the test on a null frame before BytesOf dereferences it.
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(BytesOf(*frame), Hex(c.frame)) << c.frame;
    }
}

TEST_F(InputChannelTest, MicWritersLeaveTheBytesTheyDoNotOwn)
{
    // Bytes 88 to 103 are filled with 0xEE so that every byte neither writer touches stays visible
    // as 0xEE in the expectation below.
    std::memset(MicBlock() + 88, 0xEE, 16);  // records 11 and 12
    Mic().SetItem12ByteA(3);
    Mic().SetItem12ByteB(7);
    Mic().StoreItem12Record(false);
    Mic().StoreNoiseGateRecord(false);
    // Offsets 98 and 99 hold the 3 and 7 just set; each 0xEE left is a byte both record writers
    // must leave alone.
    EXPECT_EQ(ImageBytes(MIC_OFFSET + 88, 16), Hex("28 EE EE EE EE EE EE EE F4 01 03 07 EE EE EE EE"));
    // With the gain-zero flag on, the basic record store writes 0 into the word at block offset
    // 78.
    Mic().SetGainZero(true);
    Mic().StoreBasicRecord(false);
    EXPECT_EQ(GetWord(MicBlock() + 78), 0);
}

TEST_F(InputChannelTest, MicBlockLoadsAndPacksBackAsItWas)
{
    // Byte k is k*37+11 truncated to 8 bits (byte 1 is 48, byte 2 is 85), so a byte that is moved,
    // dropped or rewritten shows up in the comparison.
    std::vector<BYTE> block(MIC_BLOCK_SIZE);
    for (int k = 0; k < MIC_BLOCK_SIZE; ++k)
        block[size_t(k)] = BYTE(k * 37 + 11);
    // Sane bands and crossover, so that nothing but the bytes is tested.
    for (int band = 0; band < 9; ++band)
        WriteBandRecord(&block[size_t(8 * band)], 100 + 50 * band, 500 + band, 30 + band, 0, 0);
    // Bytes 80 to 87 are replaced by a fixed record so that the crossover filters load with valid
    // values.
    std::memcpy(&block[80], Hex("50 00 01 03 10 27 02 05").data(), 8);
    // The name reads only up to the zero, giving "Vox", but the bytes after it must still come
    // back on the pack.
    std::memcpy(&block[104], "Vox\0junk", 8);
    // The load runs with the device marked synced, and the filters and the basic record are still
    // expected to be clean afterwards.
    g_bDeviceSynced = true;
    Mic().LoadFromDevice(block.data());
    EXPECT_FALSE(Mic().GetHighPass()->IsChanged());
    EXPECT_FALSE(Mic().GetLowPass()->IsChanged());
    EXPECT_FALSE(Mic().IsBasicDirty());
    EXPECT_EQ(Mic().GetNameText(), QStringLiteral("Vox"));

    // The name record too, bytes after the name's end and all.
    std::memcpy(MicBlock(), block.data(), MIC_BLOCK_SIZE);
    // The image already holds the block, so the equality shows that every field the mic writes
    // matches what it loaded.
    Mic().StoreToRaw();
    EXPECT_EQ(ImageBytes(MIC_OFFSET, MIC_BLOCK_SIZE), block);
}

// An eight-character name is kept as text, but storing it shows "Char len error!" and leaves the
// old 8 bytes in both the image and the frame's payload.
TEST_F(InputChannelTest, MicNameOfEightCharactersStaysButIsNotStored)
{
    Mic().SetName(QStringLiteral("Vocalist"));
    EXPECT_EQ(Mic().GetNameText(), QStringLiteral("Vocalist"));
    // The old bytes are planted so the test can tell that they stayed.
    std::memcpy(MicBlock() + 104, "old\0\0\0\0\0", 8);
    CMessageBoxSpy spy;
    auto frame = Mic().StoreNameRecord(true);
    ASSERT_EQ(spy.shown.size(), 1u);
    EXPECT_EQ(spy.shown[0].text, QStringLiteral("Char len error!"));
    EXPECT_EQ(ImageBytes(MIC_OFFSET + 104, 8), FixedText("old", 8));
    EXPECT_EQ(PayloadOf(*frame), FixedText("old", 8));
}

// Byte 248 of music block 0 is set to 0xAB and then appears in the built frame, so the basic
// record writer takes that byte from the image rather than filling it in.
TEST_F(InputChannelTest, MusicBasicRecordLeavesByte248)
{
    MusicBlock(0)[248] = 0xAB;
    auto frame = Music(0).StoreBasicRecord(true);
    EXPECT_EQ(BytesOf(*frame), Hex("82 82 82 EE A1 01 00 03 00 1F 00 00 08 00 AB 00 01 01 00 00 C2 01 DC AA"));
}

TEST_F(InputChannelTest, MusicGainZeroAndEqMode)
{
    g_bDeviceSynced = true;
    // A gain of 0 stays 0 and is written as 0 into the word at block offset 254; 450 is written as
    // 450.
    Music(2).SetGain(0);
    EXPECT_EQ(Music(2).GetGain(), 0);
    Music(2).StoreBasicRecord(false);
    EXPECT_EQ(GetWord(MusicBlock(2) + 254), 0);
    Music(2).SetGain(450);
    Music(2).StoreBasicRecord(false);
    EXPECT_EQ(GetWord(MusicBlock(2) + 254), 450);

    // The flag is cleared first, so the true after SetEqMode(0) can only come from that call.
    Music(2).SetBasicDirty(false);
    Music(2).SetEqMode(0);
    EXPECT_TRUE(Music(2).IsBasicDirty());
    for (int i = 0; i < MUSIC_PEQ_BANDS; ++i)
        EXPECT_FALSE(Music(2).GetBand(i)->GetGainOnlyCaption()) << i;
}

TEST_F(InputChannelTest, MusicLoadTakesTheNameAndStoreWritesItBack)
{
    std::memcpy(MusicBlock(1) + 280, "Other\0\0\0", 8);
    Music(1).LoadFromRaw(MusicBlock(1));
    EXPECT_EQ(Music(1).GetName(), QStringLiteral("Other"));
    std::memset(MusicBlock(1) + 280, 0, 8);
    Music(1).StoreToRaw();
    EXPECT_EQ(ImageBytes(MusicBlockOffset(1) + 280, 8), FixedText("Other", 8));
    Music(1).SetName(QStringLiteral("Music 2"));
    Music(1).StoreToRaw();
    EXPECT_EQ(ImageBytes(MusicBlockOffset(1) + 280, 8), FixedText("Music 2", 8));
}

TEST_F(InputChannelTest, BandCountsAndBypass)
{
    // The mic has 11 bands and music 31. Music's GetBand still returns the low-pass at index 32
    // and null at 33, so valid indexes run past GetBandCount.
    EXPECT_EQ(Mic().GetBandCount(), 11);
    EXPECT_EQ(Music(0).GetBandCount(), 31);
    EXPECT_EQ(Music(0).GetBand(32), Music(0).GetLowPass());
    EXPECT_EQ(Music(0).GetBand(33), nullptr);

    // The music channel's all-bypass leaves its crossover filters out.
    Music(0).GetHighPass()->SetGainIndex(300);
    EXPECT_TRUE(Music(0).IsAllBypass());
    Music(0).GetBand(5)->SetGainIndex(300);
    EXPECT_FALSE(Music(0).IsAllBypass());
    // SetAllBandsBypass spares the crossover filters too: the high-pass is still neither bypassed
    // nor flat.
    Music(0).SetAllBandsBypass(true);
    EXPECT_TRUE(Music(0).IsAllBypass());
    EXPECT_FALSE(Music(0).GetHighPass()->IsBypassedOrFlat());
}

TEST_F(InputChannelTest, ArchivesRoundTrip)
{
    Mic().SetLevel(3);
    Mic().SetGain(0);
    // WORD(-20) is stored as 65516. Reading it back as -20 relies on the getter returning a signed
    // value.
    Mic().SetItem12Word(WORD(-20));
    Music(3).SetNoiseGate(12);
    Music(3).SetItem34ByteB(9);
    Music(3).GetBand(30)->SetGainIndex(111);
    QByteArray bytes;
    // Serialize both writes and reads, so the reads on the input archive must follow the same
    // order: the mic, then music 3.
    CArchive out(&bytes);
    Mic().Serialize(out);
    Music(3).Serialize(out);

    CKTV_Data other;
    CArchive in(bytes);
    other.GetMic(0)->Serialize(in);
    other.GetMusic(3)->Serialize(in);
    ASSERT_FALSE(in.HasError());
    // Nothing left over means the reads consumed exactly what the writes produced.
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(other.GetMic(0)->GetLevel(), 3);
    EXPECT_TRUE(other.GetMic(0)->GetGainZero());
    EXPECT_EQ(other.GetMic(0)->GetItem12Word(), -20);
    // The name was never set, so the default "Mic 1" travels through the archive.
    EXPECT_EQ(other.GetMic(0)->GetNameText(), QStringLiteral("Mic 1"));
    EXPECT_EQ(other.GetMusic(3)->GetNoiseGate(), 12);
    EXPECT_EQ(other.GetMusic(3)->GetItem34ByteB(), 9);
    EXPECT_EQ(other.GetMusic(3)->GetBand(30)->GetGainIndex(), 111);
}

TEST_F(InputChannelTest, Texts)
{
    // The fresh level of 0 formats as " OFF ", and level 4 as " 4Level"; both keep their padding
    // spaces.
    EXPECT_EQ(Mic().FormatLevel(), QStringLiteral(" OFF "));
    Mic().SetLevel(4);
    EXPECT_EQ(Mic().FormatLevel(), QStringLiteral(" 4Level"));
    EXPECT_EQ(Mic().FormatNoiseGate(), QStringLiteral("-80.0dBu"));
    EXPECT_EQ(Mic().FormatGain(), QStringLiteral("320dB"));
    EXPECT_EQ(Mic().FormatItem12Word(), QStringLiteral("20.0"));
    EXPECT_EQ(Music(0).FormatGain(), QStringLiteral("370dB"));
    Music(0).SetNoiseGate(0);
    EXPECT_EQ(Music(0).FormatNoiseGate(), QStringLiteral("OFF"));
    Music(0).SetDelay(105);
    // The stored delay is not the displayed milliseconds: 105 formats as "15.0ms".
    EXPECT_EQ(Music(0).FormatDelay(), QStringLiteral("15.0ms"));
    // Chinese stays on for the rest of the test; TearDown switches it back off.
    g_bChinese = true;
    Mic().SetLevel(0);
    EXPECT_EQ(Mic().FormatLevel(), QString::fromUtf8(" 关 "));
    Mic().SetLevel(2);
    EXPECT_EQ(Mic().FormatLevel(), QString::fromUtf8(" 2级"));
    EXPECT_EQ(Music(1).FormatPolarity(), QString::fromUtf8("正相"));
}

}  // namespace
