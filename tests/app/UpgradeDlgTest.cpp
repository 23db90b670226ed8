// The firmware update dialog as the user meets it before anything is sent:
// its texts, size and colours, the keys that never close it, Browse and
// its file dialog, Update's choice of link, a failed load, Update while
// busy, and the hidden serial port list.
#include <gtest/gtest.h>

#include <stdexcept>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "controls/SxGroupBox.h"
#include "link/SerialPortList.h"
#include "platform/core/AppSettings.h"
#include "platform/core/SettingsNames.h"
#include "platform/gui/FileDialog.h"
#include "platform/gui/WindowAttributes.h"
#include "tests/app/UpdateDialogFixture.h"
#include "tests/common/FifoWatchdog.h"

namespace {

using UpgradeDlg = UpdateDialogTest;

TEST_F(UpgradeDlg, TextsSizeAndColoursInBothLanguages)
{
    struct Case {
        bool chinese;
        const char* title;
        const char* group;
        const char* browse;
        const char* update;
        const char* quit;
    };
    const Case cases[] = {
        {false, "Device Firmware Update", "Update File", "Browse file", "Update", "Quit"},
        {true, "设备固件更新", "Hex文件", "浏览文件", "更新", "退出"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Set before OpenDialog, so the dialog built for this case reads the language it is meant
        // to show.
        g_bChinese = c.chinese;
        CUpgradeDlg& dialog = OpenDialog();
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.title));
        const auto* group = static_cast<CSxGroupBox*>(GetDlgItem(&dialog, CUpgradeDlg::IDC_FILE_GROUP));
        EXPECT_EQ(group->GetText(), QString::fromUtf8(c.group));
        EXPECT_EQ(dialog.BrowseButton()->text(), QString::fromUtf8(c.browse));
        EXPECT_EQ(dialog.UpdateButton()->text(), QString::fromUtf8(c.update));
        EXPECT_EQ(dialog.QuitButton()->text(), QString::fromUtf8(c.quit));
        // The size is expected to be the same in both languages, whatever length the texts have.
        EXPECT_EQ(dialog.size(), QSize(397, 160));
        EXPECT_TRUE(dialog.ProgressBar()->PercentText().contains(QLatin1Char('%')));

        // The status line paints red on the application's background.
        ShowUpdateStatus(QStringLiteral("Erasing......"));
        // The new status text reaches the label only once events are processed, so the loop pumps
        // until it shows before the dialog is rendered.
        ASSERT_TRUE(PumpUntil([&] { return dialog.StatusLine()->text() == QStringLiteral("Erasing......"); }));
        const QImage shot = Render(&dialog);
        // Colour tolerance 40, counted only inside the status line's rectangle: more than 10
        // near-red pixels there means the text itself is drawn red.
        EXPECT_GT(CountPixels(shot, QColor(255, 0, 0), 40, dialog.StatusLine()->geometry()), 10);
        // A pixel two in from the left and three up from the bottom, away from every control, must
        // match the background colour within 2.
        EXPECT_TRUE(Near(shot.pixel(2, shot.height() - 3), QColor(227, 228, 238), 2));
        // Destroying the dialog must clear both globals, so the next language case opens a fresh
        // dialog rather than finding the old one.
        m_pDialog.reset();
        EXPECT_EQ(m_pCurHexUpTip.Get(), nullptr);
        EXPECT_EQ(g_pUpdateProgress.Get(), nullptr);
    }
}

TEST_F(UpgradeDlg, EnterAndEscapeKeepItOpenAndTheCloseBoxIsQuit)
{
    CUpgradeDlg& dialog = OpenDialog();
    dialog.PathEdit()->setFocus();
    // Each key goes first to the path edit, which has the focus, and then to the dialog itself;
    // the dialog must stay open after all six clicks.
    for (QWidget* target : {static_cast<QWidget*>(dialog.PathEdit()), static_cast<QWidget*>(&dialog)}) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            QTest::keyClick(target, key);
            // A short pump gives any close queued by the key a chance to happen before visibility
            // is checked.
            PumpFor(20);
            EXPECT_TRUE(dialog.isVisible()) << key;
        }
    }
    // None of the keys may raise a message box either.
    EXPECT_TRUE(m_boxes.shown.empty());
    // The close box runs Quit, which closes a dialog with nothing running.
    dialog.close();
    ASSERT_TRUE(PumpUntil([&] { return !dialog.isVisible(); }, 5000));
    // Quit ends the dialog as Rejected.
    EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
    EXPECT_EQ(m_pCurHexUpTip.Get(), nullptr);
}

TEST_F(UpgradeDlg, BrowseStoresTheChoiceAndSavesItOnlyForBin)
{
    // The file dialog is expected to start in this folder, as the first request's directory shows.
    Link().SetUpdateFolder(m_files.path());
    const QString capital = UseFirmware(McuFirmware(10), QStringLiteral("UPPER.BIN"));
    UseFirmware(McuFirmware(10), QStringLiteral("lower.bin"));
    // Read before anything is chosen, so the upper-case choice can be shown to leave this setting
    // alone.
    const QString settingsName = CAppSettings::GetString(SETTINGS_DSP_MCU, SETTINGS_NAME);
    CUpgradeDlg& dialog = OpenDialog();
    // Both the edit and the global hold a typed path, so a cancelled Browse can be shown to leave
    // both untouched.
    dialog.PathEdit()->setText(QStringLiteral("typed.bin"));
    g_strUpdateFilePath = QStringLiteral("typed.bin");

    std::vector<FileDialogRequest> requests;
    QString answer;
    // This replaces the real file dialog. Each request is recorded, and the dialog accepts
    // `answer` as a local file URL or cancels when `answer` is empty. The previous hook is kept
    // and restored at the end.
    const FileDialogHook previous = SetFileDialogHook([&](const FileDialogRequest& request) {
        requests.push_back(request);
        FileDialogResult result;
        result.accepted = !answer.isEmpty();
        if (result.accepted)
            result.urls = {QUrl::fromLocalFile(answer)};
        return result;
    });

    // Cancel: nothing changes.
    QTest::mouseClick(dialog.BrowseButton(), Qt::LeftButton);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].mode, FileDialogRequest::OPEN);
    // One filter only, with the lower-case pattern, while the upper-case file is still accepted
    // below.
    EXPECT_EQ(requests[0].filters, QStringList{QStringLiteral(".bin (*.bin)")});
    EXPECT_EQ(requests[0].defaultSuffix, QStringLiteral("bin"));
    EXPECT_TRUE(requests[0].existingOnly);
    EXPECT_EQ(requests[0].directory, m_files.path());
    EXPECT_EQ(requests[0].parent, &dialog);
    EXPECT_EQ(dialog.PathEdit()->text(), QStringLiteral("typed.bin"));

    // "BIN": the path is taken, neither the folder nor the settings.
    answer = capital;
    QTest::mouseClick(dialog.BrowseButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.PathEdit()->text(), capital);
    EXPECT_EQ(g_strUpdateFilePath, capital);
    EXPECT_EQ(CAppSettings::GetString(SETTINGS_DSP_MCU, SETTINGS_NAME), settingsName);
    EXPECT_EQ(Link().UpdateFolder(), m_files.path());

    // "bin": path, folder and language are written.
    answer = m_files.filePath(QStringLiteral("lower.bin"));
    QTest::mouseClick(dialog.BrowseButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.PathEdit()->text(), answer);
    EXPECT_EQ(CAppSettings::GetString(SETTINGS_DSP_MCU, SETTINGS_NAME), answer);
    EXPECT_EQ(CAppSettings::GetString(SETTINGS_DSP_MCU, SETTINGS_PATH), m_files.path());
    // The saved language is the one the program is running in.
    EXPECT_EQ(CAppSettings::GetString(SETTINGS_DSP_MCU, SETTINGS_LANGUAGE), g_strLanguage);
    SetFileDialogHook(previous);
}

TEST_F(UpgradeDlg, UpdateOffersTheWaysThereAre)
{
    CUpgradeDlg& dialog = OpenDialog();
    // A valid file is in place, so only the link decides what Update offers.
    UseFirmware(McuFirmware(100));
    const QString noWay = QStringLiteral("No connection can be opened");

    // Nothing to open.
    QTest::mouseClick(dialog.UpdateButton(), Qt::LeftButton);
    // With no device and no network, the single box is the only result and no popup is shown.
    EXPECT_EQ(BoxTexts(), std::vector<QString>{noWay});
    EXPECT_TRUE(m_popups.empty());

    // One device and the network: "USB" and the device's address; the
    // popup dismissed leaves the link closed and starts nothing.
    m_hidBus.Plug();
    MakeNetworkReachable();
    QTest::mouseClick(dialog.UpdateButton(), Qt::LeftButton);
    ASSERT_EQ(m_popups.size(), 1u);
    // With a single device, the USB item is plain "USB" without a number.
    EXPECT_EQ(m_popups[0], (std::vector<QString>{QStringLiteral("USB"), QStringLiteral("127.0.0.1")}));

    // Two devices: numbered items, then the address; without the network
    // the numbered items alone.
    m_hidBus.Plug();
    QTest::mouseClick(dialog.UpdateButton(), Qt::LeftButton);
    ASSERT_EQ(m_popups.size(), 2u);
    EXPECT_EQ(m_popups[1],
              (std::vector<QString>{QStringLiteral("USB1"), QStringLiteral("USB2"), QStringLiteral("127.0.0.1")}));
    // The network is made unreachable and the adapter list emptied, the latter under the fixture's
    // mutex that guards `m_net`. The address item then disappears.
    m_pView->NetLink().SetReachable(false);
    {
        std::lock_guard<std::mutex> lock(m_net.mutex);
        m_net.adapters.clear();
    }
    QTest::mouseClick(dialog.UpdateButton(), Qt::LeftButton);
    ASSERT_EQ(m_popups.size(), 3u);
    EXPECT_EQ(m_popups[2], (std::vector<QString>{QStringLiteral("USB1"), QStringLiteral("USB2")}));

    // Only the first click, with nothing to open, ever showed a box. No link opened, no update
    // flag was set and no frame reached the device.
    EXPECT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_FALSE(Link().IsConnected());
    EXPECT_FALSE(g_bUpdating);
    EXPECT_FALSE(g_bUpdateRetrying);
    EXPECT_EQ(g_nLinkType, LINK_NONE);
    EXPECT_EQ(m_device.FrameCount(), 0);
}

// A file that is no firmware stays chosen; one that cannot be opened (a
// FIFO that nobody writes, typed into the path field) is refused at once
// and forgotten. Either way the box tells, and nothing is opened or sent.
TEST_F(UpgradeDlg, AFailedLoadShowsItsBoxAndStartsNothing)
{
    CUpgradeDlg& dialog = OpenDialog();
    m_hidBus.Plug();
    FirmwareBytes bad = McuFirmware(10);
    // Changing only the first byte leaves a file that opens but fails the firmware tag check.
    bad[0] = 'X';
    const QString wrongTag = UseFirmware(bad);
    const QString fifo = m_files.filePath(QStringLiteral("fifo.bin"));
    // A FIFO nobody writes to would block a plain open-for-read until a writer appears.
    MakeFifo(fifo);
    struct Case {
        const char* name;
        QString path;
        bool kept;
    };
    // `kept` tells whether the chosen path survives the failure: the wrong-tag file stays, the
    // FIFO is forgotten.
    const Case cases[] = {{"wrong tag", wrongTag, true}, {"a FIFO", fifo, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.shown.clear();
        dialog.PathEdit()->setText(c.path);
        {
            // The watchdog is scoped to the click alone, so `Fired` speaks only of the load and
            // not of the later checks.
            CFifoWatchdog watchdog(fifo);
            QTest::mouseClick(dialog.UpdateButton(), Qt::LeftButton);
            EXPECT_FALSE(watchdog.Fired()) << "the load waited for a writer";
        }
        EXPECT_EQ(BoxTexts(), std::vector<QString>{QStringLiteral("Update file error!")});
        // The FIFO case must leave the global path empty.
        EXPECT_EQ(g_strUpdateFilePath, c.kept ? c.path : QString());
        // 600 ms lets any delayed connect or poll get going, so the checks below would catch one
        // that started late.
        PumpFor(600);
        EXPECT_FALSE(Link().IsConnected());
        EXPECT_FALSE(Link().Usb()->IsOpen());
        EXPECT_FALSE(g_bUpdating);
        EXPECT_FALSE(g_bUpdateRetrying);
        EXPECT_FALSE(dialog.PollThread()->IsPolling());
        EXPECT_EQ(g_nLinkType, LINK_NONE);
        EXPECT_EQ(m_device.FrameCount(), 0);
    }
}

TEST_F(UpgradeDlg, UpdateIsIgnoredWhileAnUpdateRunsPollsOrConnects)
{
    CUpgradeDlg& dialog = OpenDialog();
    UseFirmware(McuFirmware(100));
    m_hidBus.Plug();

    // Running.
    g_bUpdating = true;
    QTest::mouseClick(dialog.UpdateButton(), Qt::LeftButton);
    EXPECT_FALSE(Link().Usb()->IsOpen());
    g_bUpdating = false;

    // Polling: the device does not open.
    m_hidBus.SetOpenFails(true);
    QTest::mouseClick(dialog.UpdateButton(), Qt::LeftButton);
    ASSERT_TRUE(g_bUpdateRetrying);
    ASSERT_TRUE(dialog.PollThread()->IsPolling());
    // The session is captured so the second click can be shown not to start a new poll session.
    const WPARAM session = dialog.PollThread()->Session();
    QTest::mouseClick(dialog.UpdateButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.PollThread()->Session(), session);
    // While polling, the ignored click raises neither a box nor a popup.
    EXPECT_TRUE(m_boxes.shown.empty());
    EXPECT_TRUE(m_popups.empty());
}

TEST_F(UpgradeDlg, TheHiddenPortListHoldsEveryPortOrNull)
{
    // Two ports, only the second one a USB device. The list still ends up on the USB one, though
    // it comes second.
    std::vector<SerialPortEntry> ports(2);
    ports[0].m_strDevicePath = QStringLiteral("/dev/ttyS0");
    ports[0].m_strPortName = QStringLiteral("ttyS0");
    ports[1].m_strDevicePath = QStringLiteral("/dev/ttyUSB0");
    ports[1].m_strPortName = QStringLiteral("ttyUSB0");
    ports[1].m_bUsbDevice = true;
    // Port enumeration is replaced by this fixed list; the previous source is restored at the end.
    const SerialPortSource previous = SetSerialPortSource([&] { return ports; });
    {
        CUpgradeDlg& dialog = OpenDialog();
        // The list is built and filled even though it is never shown.
        EXPECT_FALSE(dialog.PortList()->isVisible());
        ASSERT_EQ(dialog.PortList()->count(), 2);
        EXPECT_EQ(dialog.PortList()->currentText(), QStringLiteral("ttyUSB0"));
        EXPECT_EQ(dialog.ComPort(), QStringLiteral("ttyUSB0"));
        // Each of these controls exists, hence the non-null check, but is hidden.
        for (int id : {CUpgradeDlg::IDC_USB, CUpgradeDlg::IDC_WIFI, CUpgradeDlg::IDC_COM, CUpgradeDlg::IDC_LINK_GROUP,
                       CUpgradeDlg::IDC_TOOL_LABEL, CUpgradeDlg::IDC_FILE_LABEL}) {
            QWidget* control = GetDlgItem(&dialog, id);
            ASSERT_NE(control, nullptr) << id;
            EXPECT_FALSE(control->isVisible()) << id;
        }
    }
    // A source that throws still lets the dialog open. The list then holds the single entry
    // "NULL", and ComPort returns it.
    SetSerialPortSource([]() -> std::vector<SerialPortEntry> { throw std::runtime_error("no ports today"); });
    CUpgradeDlg& dialog = OpenDialog();
    ASSERT_EQ(dialog.PortList()->count(), 1);
    EXPECT_EQ(dialog.PortList()->currentText(), QStringLiteral("NULL"));
    EXPECT_EQ(dialog.ComPort(), QStringLiteral("NULL"));
    SetSerialPortSource(previous);
}

}  // namespace
