// Start-up of the whole program: the order that matters to the user (the
// window is up before anything is contacted, the connect is the first thing
// the message loop does), the language, the command line and the message
// boxes.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QDir>
#include <QSysInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "ProgramInfo.h"
#include "app/AboutDlg.h"
#include "globals/LinkGroupTables.h"
#include "globals/LineSetting.h"
#include "globals/MessageBox.h"
#include "app/ViewPaths.h"
#include "model/WindowMessages.h"
#include "platform/gui/ResourceStore.h"
#include "tests/app/AppStartFixture.h"

namespace {

using StartUpTest = AppStartTest;

// The start must bring up the frame and view and set the shared view and command pointers. It must
// touch no network until the posted messages are delivered.
TEST_F(StartUpTest, TheWindowIsUpAndNothingIsContactedBeforeTheLoop)
{
    StartSimulator();
    // The observer, installed after the start, records each message the view handles, in order.
    // back() is therefore the last one delivered.
    std::vector<UINT> handled;
    ASSERT_TRUE(StartApp());
    CBrelinView* view = View();
    ASSERT_NE(view, nullptr);
    view->SetMessageObserver([&](UINT message) { handled.push_back(message); });

    EXPECT_TRUE(Frame()->isVisible());
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(g_pView, view);
    EXPECT_EQ(g_pNotifyView.load(), view);
    EXPECT_EQ(g_pCommand.load(), &view->Command());
    // No adapter was read, no probe ran, no connection was made.
    EXPECT_EQ(m_net.ListCount(), 0);
    EXPECT_EQ(m_net.ProbeCount(), 0);
    EXPECT_EQ(m_pServer->AcceptedCount(), 0);
    EXPECT_FALSE(view->IsConnected());

    // The set-up's last act: one WM_AUTO_CONNECT, after everything else it
    // posted to the view.
    view->DeliverPosted();
    ASSERT_FALSE(handled.empty());
    EXPECT_EQ(handled.back(), UINT(WM_AUTO_CONNECT));
    EXPECT_EQ(std::count(handled.begin(), handled.end(), UINT(WM_AUTO_CONNECT)), 1);
}

// Only Chinese in China gives Chinese. Chinese in Taiwan, like any other locale, gives English.
TEST_F(StartUpTest, TheLanguageFollowsTheSystemLocaleOnlyForChineseInChina)
{
    struct Case {
        QLocale locale;
        bool chinese;
    };
    const Case cases[] = {
        {QLocale(QLocale::Chinese, QLocale::China), true},
        {QLocale(QLocale::Chinese, QLocale::Taiwan), false},
        {QLocale(QLocale::English, QLocale::UnitedStates), false},
        {QLocale(QLocale::German, QLocale::Germany), false},
    };
    for (const Case& c : cases) {
        // The first start: no language stored yet.
        UseNewSettings();
        // Each pass starts from new settings with no stored language, so the locale alone decides.
        g_theApp.m_systemLocale = c.locale;
        ASSERT_TRUE(StartApp());
        EXPECT_EQ(bool(g_bChinese), c.chinese) << c.locale.name().toStdString();
        // It is stored at once.
        EXPECT_EQ(CAppSettings::GetString(SETTINGS_DSP_MCU, SETTINGS_LANGUAGE),
                  c.chinese ? QStringLiteral("Chinese") : QStringLiteral("English"));
        // Each pass ends the start so the next StartApp is a first start again.
        EndApp();
    }
}

// A first start stores the Documents folder as every file path, an empty firmware name, English,
// line set "1", a USB group and the default device address.
TEST_F(StartUpTest, TheFirstStartStoresItsSettings)
{
    UseNewSettings();
    ASSERT_TRUE(StartApp());
    const QString documents = DocumentsFolder();
    for (const QString& name : {SETTINGS_FILE_PATH, SETTINGS_ALL_FILE_PATH, SETTINGS_MAP_PATH, SETTINGS_HEX})
        EXPECT_EQ(CAppSettings::GetString(SETTINGS_PC_FILE, name), documents) << name.toStdString();
    EXPECT_EQ(View()->FileFolder(), documents);
    EXPECT_TRUE(CAppSettings::HasValue(SETTINGS_DSP_MCU, SETTINGS_NAME));
    EXPECT_EQ(CAppSettings::GetString(SETTINGS_DSP_MCU, SETTINGS_NAME), QString());
    EXPECT_EQ(CAppSettings::GetString(SETTINGS_DSP_MCU, SETTINGS_PATH), documents);
    EXPECT_EQ(CAppSettings::GetString(SETTINGS_DSP_MCU, SETTINGS_LANGUAGE), QStringLiteral("English"));
    EXPECT_EQ(CAppSettings::GetString(SETTINGS_LINE_SET, SETTINGS_LINE_SET), QStringLiteral("1"));
    EXPECT_TRUE(CAppSettings::GroupExists(SETTINGS_USB));
    // The network module's own address, written and used; not contacted:
    // it is on no local subnet here.
    EXPECT_EQ(CAppSettings::GetString(SETTINGS_NETWORK, SETTINGS_DEVICE_IP), QString::fromLatin1(DEFAULT_DEVICE_IP));
    EXPECT_EQ(g_strDeviceIp.Get(), QString::fromLatin1(DEFAULT_DEVICE_IP));
    EXPECT_EQ(View()->DeviceLink().UpdateFolder(), documents);
}

// A stored "Chinese", matched case-sensitively, is the only Chinese. Any other stored text, even
// "chinese" on a Chinese-in-China locale, gives English and is overwritten with "English".
TEST_F(StartUpTest, TheStoredLanguageWinsOverTheLocale)
{
    struct Case {
        const char* stored;
        QLocale locale;
        bool chinese;
    };
    const Case cases[] = {
        {"English", QLocale(QLocale::Chinese, QLocale::China), false},
        {"Chinese", QLocale(QLocale::English, QLocale::UnitedStates), true},
        // Only "Chinese" means Chinese.
        {"chinese", QLocale(QLocale::Chinese, QLocale::China), false},
        {"Deutsch", QLocale(QLocale::Chinese, QLocale::China), false},
    };
    for (const Case& c : cases) {
        CAppSettings::PutString(SETTINGS_DSP_MCU, SETTINGS_LANGUAGE, QString::fromLatin1(c.stored));
        g_theApp.m_systemLocale = c.locale;
        ASSERT_TRUE(StartApp());
        EXPECT_EQ(bool(g_bChinese), c.chinese) << c.stored;
        // The language switch of the start stores what it shows.
        EXPECT_EQ(CAppSettings::GetString(SETTINGS_DSP_MCU, SETTINGS_LANGUAGE),
                  c.chinese ? QStringLiteral("Chinese") : QStringLiteral("English"));
        EndApp();
    }
}

// The stored firmware name is taken as it is. A firmware folder that does not exist falls back to
// Documents, and the line set "7abc" reads as 7 from its leading digits.
TEST_F(StartUpTest, StoredValuesAreReadAndAFolderThatIsGoneFallsBack)
{
    CAppSettings::PutString(SETTINGS_DSP_MCU, SETTINGS_NAME, QStringLiteral("/tmp/x/update.bin"));
    CAppSettings::PutString(SETTINGS_DSP_MCU, SETTINGS_PATH, QStringLiteral("/nonexistent/firmware"));
    CAppSettings::PutString(SETTINGS_DSP_MCU, SETTINGS_LANGUAGE, QStringLiteral("English"));
    CAppSettings::PutString(SETTINGS_LINE_SET, SETTINGS_LINE_SET, QStringLiteral("7abc"));
    ASSERT_TRUE(StartApp());
    EXPECT_EQ(g_strUpdateFilePath, QStringLiteral("/tmp/x/update.bin"));
    EXPECT_EQ(View()->DeviceLink().UpdateFolder(), DocumentsFolder());
    EXPECT_EQ(g_nLineSet, 7);
    // g_nLineSet is a global; it is put back to 1 so that later tests do not see 7.
    g_nLineSet = 1;
}

TEST_F(StartUpTest, AnAddressThatIsNoIpv4AddressIsKeptButTheDefaultIsUsed)
{
    // A missing octet, a host name, a leading zero, a trailing space and an empty string are each
    // refused. The default address is used, the stored text stays as it was, and one line naming
    // the key and the quoted value goes to standard error.
    for (const char* bad : {"10.10.100", "device.local", "127.0.0.01", "127.0.0.1 ", ""}) {
        CAppSettings::PutString(SETTINGS_NETWORK, SETTINGS_DEVICE_IP, QString::fromLatin1(bad));
        testing::internal::CaptureStderr();
        ASSERT_TRUE(StartApp());
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(g_strDeviceIp.Get(), QString::fromLatin1(DEFAULT_DEVICE_IP)) << bad;
        EXPECT_EQ(CAppSettings::GetString(SETTINGS_NETWORK, SETTINGS_DEVICE_IP), QString::fromLatin1(bad));
        const std::string line = std::string("Network/Device_IP \"") + bad + "\"";
        EXPECT_NE(err.find(line), std::string::npos) << err;
        EndApp();
    }
    // An exact dotted address is accepted and used as stored.
    CAppSettings::PutString(SETTINGS_NETWORK, SETTINGS_DEVICE_IP, QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(StartApp());
    EXPECT_EQ(g_strDeviceIp.Get(), QStringLiteral("127.0.0.1"));
}

// A switch counts only as the whole last argument, with / or - and in any letter case.
// "-UnregServer" after a file name still counts, while "/RegServer" before a file name or
// "/RegServerX" is a file argument.
TEST_F(StartUpTest, OnlyAWholeLastArgumentIsARegistrationSwitch)
{
    struct Case {
        QStringList arguments;
        bool starts;
    };
    const Case cases[] = {
        {{QStringLiteral("/RegServer")}, false},
        {{QStringLiteral("-regserver")}, false},
        {{QStringLiteral("/UNREGSERVER")}, false},
        {{QStringLiteral("room.kvas"), QStringLiteral("-UnregServer")}, false},
        // A path that merely ends in the word is a file name.
        {{QStringLiteral("/home/u/RegServer")}, true},
        {{QStringLiteral("x-RegServer")}, true},
        {{QStringLiteral("/RegServer"), QStringLiteral("room.kvas")}, true},
        {{QStringLiteral("/RegServerX")}, true},
        {{QStringLiteral("room.kvas")}, true},
        {{}, true},
    };
    for (const Case& c : cases) {
        const bool started = StartApp(c.arguments);
        EXPECT_EQ(started, c.starts) << c.arguments.join(QLatin1Char(' ')).toStdString();
        // A switch ends the start before any window exists.
        EXPECT_EQ(Frame() != nullptr, c.starts);
        // ExitInstance answers 0 whether the start stopped at a switch or opened a window. The
        // fixture flag is cleared because this start has already been ended here.
        EXPECT_EQ(g_theApp.ExitInstance(0), 0);
        m_bStarted = false;
    }
    EXPECT_TRUE(m_boxes.shown.empty());
}

// Runs the built program as its own process on the offscreen platform. Each switch must exit
// normally with code 0 and leave the temporary config folder empty.
TEST(EditorProgramTest, ARegistrationSwitchEndsTheProgramAtOnceWithoutAWindow)
{
    for (const char* aSwitch : {"/RegServer", "-unregserver"}) {
        QProcess editor;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Whatever it did, it would do it in a folder of the test's own.
        QTemporaryDir config;
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        editor.setProcessEnvironment(env);
        editor.start(QString::fromUtf8(ORVANE_EDITOR_PATH), {QString::fromLatin1(aSwitch)});
        ASSERT_TRUE(editor.waitForFinished(60000)) << aSwitch;
        EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(editor.exitCode(), 0) << aSwitch;
        // Nothing was stored: no window, no view, no settings.
        EXPECT_TRUE(QDir(config.path()).isEmpty()) << aSwitch;
    }
}

// Help and version must be answered before any window or application object is made. Help is found
// in any position, and the process exits 0, prints nothing to standard error and stores no
// settings.
TEST(EditorProgramTest, HelpAndVersionAnswerWithoutADisplayOrAWindow)
{
    struct Case {
        QStringList arguments;
        const char* output;  // the start of what it prints
    };
    const Case cases[] = {
        {{QStringLiteral("--help")}, "Usage: orvane-editor [OPTION] [FILE]\n"},
        {{QStringLiteral("-h")}, "Usage: orvane-editor [OPTION] [FILE]\n"},
        {{QStringLiteral("room.kvas"), QStringLiteral("--help")}, "Usage: orvane-editor"},
        {{QStringLiteral("--version")}, "orvane-editor " ORVANE_VERSION "\nSoftware version SRVA-BV" ORVANE_VERSION "\n"},
        // Before a registration switch too: nothing but the answer.
        {{QStringLiteral("--version"), QStringLiteral("/RegServer")}, "orvane-editor " ORVANE_VERSION "\n"},
    };
    for (const Case& c : cases) {
        const std::string label = c.arguments.join(QLatin1Char(' ')).toStdString();
        QProcess editor;
        // No display at all, and Qt's default platform: a window, or even
        // the application object, would end the program with an error.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QLatin1String(name));
        QTemporaryDir config;
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        editor.setProcessEnvironment(env);
        editor.start(QString::fromUtf8(ORVANE_EDITOR_PATH), c.arguments);
        ASSERT_TRUE(editor.waitForFinished(60000)) << label;
        EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit) << label;
        EXPECT_EQ(editor.exitCode(), 0) << label;
        const QByteArray out = editor.readAllStandardOutput();
        EXPECT_TRUE(out.startsWith(c.output)) << label << "\n" << out.toStdString();
        EXPECT_TRUE(editor.readAllStandardError().isEmpty()) << label;
        EXPECT_TRUE(QDir(config.path()).isEmpty()) << label;
    }
}

// The frame icon must come in exactly four sizes. They are sorted by width so the comparison does
// not depend on the order availableSizes reports them.
TEST_F(StartUpTest, TheWindowsCarryTheProgramsIconAndDesktopId)
{
    ASSERT_TRUE(StartApp());
    const QIcon icon = Frame()->windowIcon();
    ASSERT_FALSE(icon.isNull());
    QList<QSize> sizes = icon.availableSizes();
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    EXPECT_EQ(sizes, (QList<QSize>{QSize(48, 48), QSize(64, 64), QSize(128, 128), QSize(256, 256)}));
    // The dialogs get it from the application.
    EXPECT_EQ(QApplication::windowIcon().availableSizes().size(), sizes.size());
    EXPECT_FALSE(icon.pixmap(48).toImage().isNull());
    // The desktop file name is set to the application id, so the desktop can match the windows to
    // the program.
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral(ORVANE_APP_ID));
}

TEST_F(StartUpTest, NoSocketShowsItsWarningAndStartsNothing)
{
    // Replaces the socket check so it reports none. The start then fails with no frame, shows one
    // MB_OK box with the sockets-failed text, and ExitInstance returns non-zero.
    g_theApp.m_fnSocketsAvailable = [] { return false; };
    EXPECT_FALSE(StartApp());
    EXPECT_EQ(Frame(), nullptr);
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(m_boxes.shown[0].text, CResourceStore::Text(CBrelinApp::IDS_SOCKETS_FAILED));
    EXPECT_FALSE(m_boxes.shown[0].text.isEmpty());
    EXPECT_EQ(m_boxes.shown[0].type, unsigned(MB_OK));
    EXPECT_EQ(m_boxes.shown[0].helpId, -4);
    EXPECT_NE(g_theApp.ExitInstance(0), 0);
    m_bStarted = false;
}

// Marks link group 3 as used before closing and ending the first start. The second start must
// clear that table again and set g_pView to its own view.
TEST_F(StartUpTest, ASecondStartInOneProcessWorks)
{
    ASSERT_TRUE(StartApp());
    CMainFrame* first = Frame();
    g_abLinkGroupUsed[3] = 1;
    Frame()->close();
    EndApp();
    EXPECT_EQ(g_pView, nullptr);

    ASSERT_TRUE(StartApp());
    EXPECT_NE(Frame(), nullptr);
    EXPECT_TRUE(Frame()->isVisible());
    EXPECT_EQ(g_pView, View());
    // The link-group tables start empty again.
    EXPECT_EQ(g_abLinkGroupUsed[3], 0);
    (void)first;
}

// A copy killed while it wrote the settings left their lock beside the
// file, empty or naming a process that is gone: the next start is not held
// up by it. The bound only catches the half-minute wait such a lock made.
TEST_F(StartUpTest, ALockThatADeadCopyLeftBesideTheSettingsHoldsNoStartUp)
{
    // The child exits at once and is reaped, so its PID belongs to no running process when the
    // lock names it.
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    // Two lock contents: an empty file, and a PID, program name and host name on three lines,
    // where the PID is the reaped child's.
    for (const QByteArray& contents :
         {QByteArray(), QByteArray::number(gone) + "\norvane-editor\n" + QSysInfo::machineHostName().toUtf8() + "\n"}) {
        SCOPED_TRACE(contents.isEmpty() ? "empty" : "a process that is gone");
        UseNewSettings();
        ASSERT_TRUE(CAppSettings::PutString(SETTINGS_NETWORK, SETTINGS_DEVICE_IP, QStringLiteral("127.0.0.1")));
        const QString lockFile = CAppSettings::FilePath() + QStringLiteral(".lock");
        {
            QFile lock(lockFile);
            ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
            ASSERT_EQ(lock.write(contents), contents.size());
        }
        // Older than a live maker ever leaves its lock empty.
        const QDateTime past = QDateTime::currentDateTime().addSecs(-2);
        {
            QFile lock(lockFile);
            ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
            ASSERT_TRUE(lock.setFileTime(past, QFileDevice::FileModificationTime));
        }
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(StartApp());
        // Under ten seconds, with the lock removed and the settings both written (the USB group)
        // and still writable afterwards.
        EXPECT_LT(clock.elapsed(), 10000);
        EXPECT_FALSE(QFileInfo::exists(lockFile));
        EXPECT_TRUE(CAppSettings::GroupExists(SETTINGS_USB));
        EXPECT_TRUE(CAppSettings::PutString(SETTINGS_LINE_SET, SETTINGS_LINE_SET, QStringLiteral("1")));
        EndApp();
    }
}

// FindFreeLinkGroup gives the lowest unused group index. It gives 0 both when group 0 is free and
// when every group is used.
TEST(LinkGroupTablesTest, TheFirstFreeGroupAndZeroWhenAllAreUsed)
{
    ClearLinkGroupTables();
    EXPECT_EQ(g_theApp.FindFreeLinkGroup(), 0);
    for (int used : {0, 1, 2})
        g_abLinkGroupUsed[used] = 1;
    EXPECT_EQ(g_theApp.FindFreeLinkGroup(), 3);
    for (int& used : g_abLinkGroupUsed)
        used = 1;
    EXPECT_EQ(g_theApp.FindFreeLinkGroup(), 0);
    // The tables are global, so they are cleared again for later tests.
    ClearLinkGroupTables();
}

// A box of the program comes up captioned with the application's name, and
// the call answers what the box stored.
TEST(AppMessageBoxTest, EveryBoxIsTheOwnBoxWithTheApplicationsName)
{
    QString caption;
    QString text;
    // A zero-time timer fires once the box's modal loop runs events. The lambda reads the caption
    // and text from the active modal box and clicks Cancel.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<CMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        text = box->TextControl()->text();
        box->Button(IDCANCEL)->click();
    });
    // DoMessageBox returns the id of the button that closed the box, here IDCANCEL.
    EXPECT_EQ(g_theApp.DoMessageBox(QStringLiteral("Question?"), MB_OKCANCEL, 0), IDCANCEL);
    EXPECT_EQ(caption, QStringLiteral("Orvane 7734"));
    EXPECT_EQ(text, QStringLiteral("Question?"));
}

// The owner widget and the caption argument are not passed to the box. The spy sees only the text
// and the help id, and its IDYES comes back as the call's result.
TEST(AppMessageBoxTest, ShowAppMessageBoxIgnoresOwnerAndCaption)
{
    CMessageBoxSpy spy(IDYES);
    QWidget owner;
    EXPECT_EQ(ShowAppMessageBox(&owner, QStringLiteral("t"), QStringLiteral("ignored"), MB_YESNO, 0, 2000), IDYES);
    ASSERT_EQ(spy.shown.size(), 1u);
    EXPECT_EQ(spy.shown[0].text, QStringLiteral("t"));
    EXPECT_EQ(spy.shown[0].helpId, 2000);
}

TEST(AboutDlgTest, ShowsTheProgramsNameAndVersion)
{
    CAboutDlg dlg;
    // The version label reads the application's name followed by ORVANE_VERSION.
    EXPECT_EQ(dlg.m_stVersion->text(), QStringLiteral("Orvane 7734 " ORVANE_VERSION));
}

}  // namespace
