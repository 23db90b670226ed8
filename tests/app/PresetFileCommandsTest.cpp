// The preset file commands of the view: names and extensions of saves,
// the remembered folders, refused files of every kind, a save that cannot
// be written, and a load that reaches the queue.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <functional>

#include <QFileInfo>

#include "globals/PopupMenus.h"
#include "model/DataLockState.h"
#include "model/KTV_Data.h"
#include "model/ParameterSetLock.h"
#include "platform/core/AppSettings.h"
#include "platform/core/SystemMessages.h"
#include "platform/core/SettingsNames.h"
#include "tests/app/TransferViewFixture.h"
#include "tests/common/FifoWatchdog.h"
#include "tests/common/FileSizeLimit.h"

namespace {

class PresetFileCommandsTest : public TransferViewTest {
protected:
    // Sends the id through WindowProc as a WM_COMMAND with a zero lParam, so a test takes the same
    // dispatch path that a menu pick takes.
    void Command(int id) { View()->WindowProc(WM_COMMAND, WPARAM(id), 0); }
    // The application's document; its SaveFile writes the fixture files directly, with no dialog
    // and no message box.
    CBrelinDoc& Doc() { return *g_theApp.GetDocument(); }
};

TEST_F(PresetFileCommandsTest, ASaveGetsTheKindsExtensionAndAsksBeforeReplacingTheFinalName)
{
    struct Case {
        const char* typed;
        const char* written;
        const char* presetName;
    };
    // Each case gives what is typed into the save dialog, the file that must appear and the name
    // the preset field must show. ".kvas" is appended unless the name already ends in exactly
    // ".kvas", so "room.KVAS" becomes "room.KVAS.kvas".
    const Case cases[] = {
        {"room", "room.kvas", "room"},
        // The preset takes the chosen file's name without its extension,
        // whatever extension the written file gets.
        {"room.txt", "room.txt.kvas", "room"},
        {"room.kvas", "room.kvas", "room"},
        {"room.KVAS", "room.KVAS.kvas", "room"},
        {"my.room.txt", "my.room.txt.kvas", "my.room"},
    };
    // Each expected file is removed first, so no overwrite question is asked in this loop and the
    // box list must stay empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString written = FilePath(QString::fromLatin1(c.written));
        QFile::remove(written);
        AnswerFileDialog(FilePath(QString::fromLatin1(c.typed)));
        ASSERT_EQ(View()->WindowProc(WM_COMMAND, ID_SAVE_PRESET_FILE, 0), 0);
        // The written file starts with a length byte of 0x10, which is the 16 characters of the
        // header text that follows.
        EXPECT_TRUE(ReadAll(written).startsWith("\x10" "Brelinx_File_2.0"));
        EXPECT_EQ(View()->m_editPresetName.text(), QString::fromLatin1(c.presetName));
        EXPECT_TRUE(m_boxes.shown.empty());
    }

    // "room.txt" chosen, "room.txt.kvas" there: asked; No keeps it.
    const QString final = FilePath(QStringLiteral("room.txt.kvas"));
    // The final name already exists, so the save must ask about the name with ".kvas" added, not
    // about the typed "room.txt".
    WriteAll(final, QByteArray("old"));
    View()->SetPresetNameFromFile(QStringLiteral("before"));
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        CMessageBoxSpy spy(answer);
        AnswerFileDialog(FilePath(QStringLiteral("room.txt")));
        // With IDNO the save returns 0 and leaves both the old bytes and the "before" name. With
        // IDYES it returns 1 and the preset name becomes "room".
        EXPECT_EQ(View()->SavePresetFile(), answer == IDYES ? 1 : 0);
        ASSERT_EQ(spy.shown.size(), 1u);
        EXPECT_EQ(spy.shown[0].type, unsigned(MB_YESNO));
        EXPECT_TRUE(spy.shown[0].text.contains(QStringLiteral("room.txt.kvas")));
        EXPECT_EQ(ReadAll(final) == QByteArray("old"), answer == IDNO);
        EXPECT_EQ(View()->m_editPresetName.text(), answer == IDNO ? QStringLiteral("before") : QStringLiteral("room"));
    }
}

TEST_F(PresetFileCommandsTest, EachKindStartsInItsRememberedFolderAndRemembersTheChosenOne)
{
    struct Case {
        const char* name;
        std::function<void(CBrelinView&)> run;
        const QString& setting;
        const char* file;
        FileDialogRequest::Mode mode;
    };
    // Each case gives the command, the settings key under which its folder is kept, the file the
    // dialog returns and the expected dialog mode. Presets, all-presets files and maps each have
    // their own key. The choose-and-save pair must still make exactly one dialog request.
    const Case cases[] = {
        {"save preset", [](CBrelinView& v) { v.SavePresetFile(); }, SETTINGS_FILE_PATH, "a.kvas", FileDialogRequest::SAVE},
        {"read preset", [](CBrelinView& v) { v.ReadPresetFile(); }, SETTINGS_FILE_PATH, "a.kvas", FileDialogRequest::OPEN},
        {"choose all and save",
         [](CBrelinView& v) {
             v.ChooseAllPresetsFile();
             v.SaveAllPresetsFile();
         },
         SETTINGS_ALL_FILE_PATH, "a.kvaa", FileDialogRequest::SAVE},
        {"read all", [](CBrelinView& v) { v.ReadAllPresetsFile(); }, SETTINGS_ALL_FILE_PATH, "a.kvaa",
         FileDialogRequest::OPEN},
        {"save map", [](CBrelinView& v) { v.SaveOutputMap(); }, SETTINGS_MAP_PATH, "a.qzvc", FileDialogRequest::SAVE},
        {"read map", [](CBrelinView& v) { v.ReadOutputMap(); }, SETTINGS_MAP_PATH, "a.qzvc", FileDialogRequest::OPEN},
    };
    const QString start = FilePath(QStringLiteral("start"));
    const QString chosen = FilePath(QStringLiteral("chosen"));
    ASSERT_TRUE(QDir().mkpath(start));
    ASSERT_TRUE(QDir().mkpath(chosen));
    // The reads succeed: the folder is remembered once they have.
    ASSERT_EQ(Doc().SaveFile(PresetFileKind::Preset, QDir(chosen).filePath(QStringLiteral("a.kvas"))), 1);
    ASSERT_EQ(Doc().SaveFile(PresetFileKind::AllPresets, QDir(chosen).filePath(QStringLiteral("a.kvaa"))), 1);
    ASSERT_EQ(Doc().SaveFile(PresetFileKind::OutputMap, QDir(chosen).filePath(QStringLiteral("a.qzvc"))), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from "start". The request's directory shows that the setting was read,
        // and the setting afterwards shows that "chosen" was stored.
        CAppSettings::PutString(SETTINGS_PC_FILE, c.setting, start);
        m_requests.clear();
        AnswerFileDialog(QDir(chosen).filePath(QString::fromLatin1(c.file)));
        c.run(*View());
        ASSERT_EQ(m_requests.size(), 1u);
        EXPECT_EQ(m_requests[0].directory, start);
        EXPECT_EQ(m_requests[0].mode, c.mode);
        // The dialog's default suffix must match the case's extension: kvas, kvaa or qzvc.
        EXPECT_EQ(m_requests[0].defaultSuffix, QFileInfo(QString::fromLatin1(c.file)).suffix());
        EXPECT_EQ(CAppSettings::GetString(SETTINGS_PC_FILE, c.setting), chosen);
    }
    // A remembered folder that is gone gives the documents folder.
    CAppSettings::PutString(SETTINGS_PC_FILE, SETTINGS_MAP_PATH, FilePath(QStringLiteral("gone")));
    m_requests.clear();
    // An empty answer cancels the dialog, so SaveOutputMap returns 0. Only the start folder of
    // that one request is checked.
    AnswerFileDialog(QString());
    EXPECT_EQ(View()->SaveOutputMap(), 0);
    ASSERT_EQ(m_requests.size(), 1u);
    EXPECT_NE(m_requests[0].directory, FilePath(QStringLiteral("gone")));
}

// A load or save that fails leaves the remembered folder as it was: a
// save into /proc fails, and the next dialog must not open there.
TEST_F(PresetFileCommandsTest, AFolderIsRememberedOnlyAfterItsLoadOrSaveSucceeded)
{
    const QString start = FilePath(QStringLiteral("start"));
    const QString other = FilePath(QStringLiteral("other"));
    ASSERT_TRUE(QDir().mkpath(start));
    ASSERT_TRUE(QDir().mkpath(other));
    // Junk files carry each kind's extension but not its format, so each read gets past the dialog
    // and then fails.
    const QString junk = QDir(other).filePath(QStringLiteral("junk.kvas"));
    WriteAll(junk, QByteArray("not a preset"));
    WriteAll(QDir(other).filePath(QStringLiteral("junk.kvaa")), QByteArray("not presets"));
    WriteAll(QDir(other).filePath(QStringLiteral("junk.qzvc")), QByteArray("not a map"));
    struct Case {
        const char* name;
        std::function<int(CBrelinView&)> run;
        const QString& setting;
        QString answer;
    };
    const Case cases[] = {
        {"save preset into /proc", [](CBrelinView& v) { return v.SavePresetFile(); }, SETTINGS_FILE_PATH,
         QStringLiteral("/proc/version.kvas")},
        {"read junk preset", [](CBrelinView& v) { return v.ReadPresetFile(); }, SETTINGS_FILE_PATH, junk},
        {"save all into /proc",
         [](CBrelinView& v) { return v.ChooseAllPresetsFile() == 1 ? v.SaveAllPresetsFile() : 0; },
         SETTINGS_ALL_FILE_PATH, QStringLiteral("/proc/version.kvaa")},
        {"read junk presets", [](CBrelinView& v) { return v.ReadAllPresetsFile(); }, SETTINGS_ALL_FILE_PATH,
         QDir(other).filePath(QStringLiteral("junk.kvaa"))},
        {"save map into /proc", [](CBrelinView& v) { return v.SaveOutputMap(); }, SETTINGS_MAP_PATH,
         QStringLiteral("/proc/version.qzvc")},
        {"read junk map", [](CBrelinView& v) { return v.ReadOutputMap(); }, SETTINGS_MAP_PATH,
         QDir(other).filePath(QStringLiteral("junk.qzvc"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAppSettings::PutString(SETTINGS_PC_FILE, c.setting, start);
        m_boxes.shown.clear();
        AnswerFileDialog(c.answer);
        // Each failed run must return 0 and show exactly one box, and the setting must still hold
        // "start".
        EXPECT_EQ(c.run(*View()), 0);
        EXPECT_EQ(m_boxes.shown.size(), 1u);
        EXPECT_EQ(CAppSettings::GetString(SETTINGS_PC_FILE, c.setting), start);
        m_requests.clear();
        // The second run is cancelled with an empty answer. Its dialog must open in "start", so
        // the failed first run must not have moved the folder.
        AnswerFileDialog(QString());
        c.run(*View());
        ASSERT_FALSE(m_requests.empty());
        EXPECT_EQ(m_requests[0].directory, start);
    }
}

TEST_F(PresetFileCommandsTest, ARefusedFileChangesAndQueuesNothingAndSaysWhyInTheUsersLanguage)
{
    // With the link up, a load that wrongly went ahead would have frames to queue; the command
    // queue is checked to stay empty.
    ConnectWithoutDevice();
    const QString preset = FilePath(QStringLiteral("good.kvas"));
    const QString all = FilePath(QStringLiteral("good.kvaa"));
    const QString map = FilePath(QStringLiteral("good.qzvc"));
    ASSERT_EQ(Doc().SaveFile(PresetFileKind::Preset, preset), 1);
    ASSERT_EQ(Doc().SaveFile(PresetFileKind::AllPresets, all), 1);
    ASSERT_EQ(Doc().SaveFile(PresetFileKind::OutputMap, map), 1);
    const QByteArray presetBytes = ReadAll(preset);

    const QString shortFile = FilePath(QStringLiteral("short.kvas"));
    // A good preset less its last byte.
    WriteAll(shortFile, presetBytes.left(presetBytes.size() - 1));
    const QString empty = FilePath(QStringLiteral("empty.kvas"));
    WriteAll(empty, QByteArray());
    const QString hostile = FilePath(QStringLiteral("hostile.kvas"));
    // Nine extra bytes are put in front of a whole good preset, so the header and every later
    // field are shifted.
    WriteAll(hostile, QByteArray("\xff\xff\xff\xff\xff\xff\xff\xff\x7f", 9) + presetBytes);
    const QString folder = FilePath(QStringLiteral("folder.kvas"));
    // A folder that carries a preset's name and extension.
    ASSERT_TRUE(QDir().mkpath(folder));
    // A FIFO that nobody writes, typed into the dialog (which hides FIFOs).
    const QString fifo = FilePath(QStringLiteral("fifo.kvas"));
    MakeFifo(fifo);
    const QString huge = FilePath(QStringLiteral("huge.kvas"));
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(presetBytes);
        // The file starts with good preset bytes and is grown to one byte over 16 MiB, so only its
        // size can refuse it.
        ASSERT_TRUE(file.resize(16 * 1024 * 1024 + 1));
    }

    struct Case {
        const char* name;
        int command;  // 0: the output-map read
        QString path;
        const char* english;
        const char* chinese;
    };
    // The texts are compared exactly, so the double space in the English preset message must
    // match.
    const char* presetEn = "Read presets file  error!";
    const char* presetCn = "读场景文件错误!";
    const Case cases[] = {
        {"empty", ID_LOAD_PRESET_FILE, empty, presetEn, presetCn},
        {"one byte short", ID_LOAD_PRESET_FILE, shortFile, presetEn, presetCn},
        {"all presets as a preset", ID_LOAD_PRESET_FILE, all, presetEn, presetCn},
        {"hostile length", ID_LOAD_PRESET_FILE, hostile, presetEn, presetCn},
        {"a folder", ID_LOAD_PRESET_FILE, folder, presetEn, presetCn},
        {"over 16 MiB", ID_LOAD_PRESET_FILE, huge, presetEn, presetCn},
        {"a FIFO", ID_LOAD_PRESET_FILE, fifo, presetEn, presetCn},
        {"preset as all presets", ID_LOAD_ALL_PRESETS, preset, "Read all presets file error!", "读整机场景文件错误!"},
        {"map as all presets", ID_LOAD_ALL_PRESETS, map, "Read all presets file error!", "读整机场景文件错误!"},
        {"a FIFO as all presets", ID_LOAD_ALL_PRESETS, fifo, "Read all presets file error!", "读整机场景文件错误!"},
        {"preset as a map", 0, preset, "Read output map error!", "读输出配置错误!"},
        {"a FIFO as a map", 0, fifo, "Read output map error!", "读输出配置错误!"},
    };
    // g_bChinese chooses both the message text and the expected help id: -2 for Chinese, -3 for
    // English.
    for (const bool chinese : {false, true}) {
        g_bChinese = chinese;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (chinese ? " cn" : " en"));
            // The live image, the system bytes and the machine presets are copied under the
            // parameter-set lock before the command, so that memcmp afterwards can show that
            // nothing changed.
            DeviceImage live;
            BYTE system[SYSTEM_BYTE_COUNT];
            DeviceImage presets[MACHINE_PRESET_COUNT];
            {
                ParameterSetGuard guard(g_ParameterSetLock);
                live = g_CurrentImage;
                std::memcpy(system, g_SystemBytes, sizeof system);
                std::memcpy(presets, g_MachinePresets, sizeof presets);
            }
            m_boxes.shown.clear();
            AnswerFileDialog(c.path);
            {
                // The command runs here; a read that waits for a writer
                // gets an end of file and fails the test.
                CFifoWatchdog watchdog(fifo);
                // Command 0 marks the output-map read, which is called directly so that its return
                // value of 0 can be checked.
                if (c.command != 0)
                    Command(c.command);
                else
                    EXPECT_EQ(View()->ReadOutputMap(), 0);
                // The watchdog stays in scope only around the command, so it covers just the
                // load's open and read of the FIFO.
                EXPECT_FALSE(watchdog.Fired()) << "the load waited for a writer";
            }
            ASSERT_EQ(m_boxes.shown.size(), 1u);
            EXPECT_EQ(m_boxes.shown[0].text, QString::fromUtf8(chinese ? c.chinese : c.english));
            EXPECT_EQ(m_boxes.shown[0].helpId, chinese ? -2 : -3);
            // The guard is held through the compares so that they read the shared tables under the
            // same lock as the snapshot.
            ParameterSetGuard guard(g_ParameterSetLock);
            EXPECT_EQ(std::memcmp(&live, &g_CurrentImage, sizeof live), 0);
            EXPECT_EQ(std::memcmp(system, g_SystemBytes, sizeof system), 0);
            EXPECT_EQ(std::memcmp(presets, g_MachinePresets, sizeof presets), 0);
            // After the refusal nothing may be queued. The send lock must be free, no popup may be
            // shown and the transfer flag must be clear.
            EXPECT_EQ(View()->Command().GetCount(), 0);
            EXPECT_FALSE(g_csSendLock.IsLocked());
            EXPECT_FALSE(PopupShown());
            EXPECT_FALSE(g_bTransferBusy);
        }
    }
}

TEST_F(PresetFileCommandsTest, ASaveCutShortKeepsTheOldFileAndThePresetName)
{
    const QString path = FilePath(QStringLiteral("room.kvas"));
    WriteAll(path, QByteArray("the old file"));
    View()->SetPresetNameFromFile(QStringLiteral("before"));
    AnswerFileDialog(path);
    {
        // The preset file is 5017 bytes, so a 1000-byte limit stops the write part way. The limit
        // ends with its scope, before the checks.
        CFileSizeLimit limit(1000);
        EXPECT_EQ(View()->SavePresetFile(), 0);
    }
    EXPECT_EQ(ReadAll(path), QByteArray("the old file"));
    EXPECT_EQ(View()->m_editPresetName.text(), QStringLiteral("before"));
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(m_boxes.shown[0].text, QStringLiteral("Save presets file error!"));
    // Hidden files are listed too, so this also shows that the failed save left no second file
    // beside room.kvas.
    EXPECT_EQ(QDir(m_files.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("room.kvas")});
}

TEST_F(PresetFileCommandsTest, ALoadedPresetGoesToTheDeviceUnderItsFileName)
{
    const QString path = FilePath(QStringLiteral("Room 7.kvas"));
    ASSERT_EQ(Doc().SaveFile(PresetFileKind::Preset, path), 1);
    // Without a link the file is still loaded; nothing is queued.
    AnswerFileDialog(path);
    // Without a link the load still sets the preset name from the file name without its extension,
    // but queues nothing and shows no popup.
    Command(ID_LOAD_PRESET_FILE);
    EXPECT_EQ(View()->Command().GetCount(), 0);
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(View()->m_editPresetName.text(), QStringLiteral("Room 7"));

    ConnectWithoutDevice();
    Command(ID_LOAD_PRESET_FILE);
    const std::vector<QueuedFrame> frames = DrainQueue();
    // 17 of the 19 frames are counted. The other two are system command 5, one at each end.
    EXPECT_EQ(CountedOf(frames), 17);
    ASSERT_EQ(frames.size(), 19u);
    EXPECT_TRUE(frames.front().IsSystemCommand(5));
    EXPECT_TRUE(frames.back().IsSystemCommand(5));
    EXPECT_TRUE(PopupShown());
    EXPECT_TRUE(m_boxes.shown.empty());
    {
        ParameterSetGuard guard(g_ParameterSetLock);
        // The file name also reaches the live image's fixed preset-name field, read under the
        // parameter-set lock.
        EXPECT_EQ(FixedFieldToString(reinterpret_cast<const char*>(g_CurrentImage.bytes), PRESET_NAME_SIZE),
                  QStringLiteral("Room 7"));
    }

    // An all-presets file: 118 counted frames; the map lock lifted.
    const QString allPath = FilePath(QStringLiteral("all.kvaa"));
    ASSERT_EQ(Doc().SaveFile(PresetFileKind::AllPresets, allPath), 1);
    // The map lock is set before the all-presets load so that the check afterwards shows the load
    // cleared it.
    g_bOutputMapLocked = true;
    AnswerFileDialog(allPath);
    Command(ID_LOAD_ALL_PRESETS);
    EXPECT_EQ(CountedOf(DrainQueue()), 118);
    EXPECT_FALSE(g_bOutputMapLocked);
    // The send lock must be released once the all-presets load has queued its frames.
    EXPECT_FALSE(g_csSendLock.IsLocked());
}

}  // namespace
