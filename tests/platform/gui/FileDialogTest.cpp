/*
 * Tests the file dialog and URL opener layer: ConfigureFileDialog turning a FileDialogRequest into
 * a QFileDialog's file mode, accept mode and options; SetFileDialogHook letting a callback answer
 * ShowFileDialog in place of a user; a real modal dialog answered by a timer; a folder holding
 * FIFOs that must be listed without any file being read; and SetUrlOpenerHook catching OpenUrl and
 * OpenLocalFile. Each test that sets a hook puts the previous one back at its end, so later tests
 * see the handler they had before. The FIFO test runs a watchdog thread that is stopped and joined
 * before its last check.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIcon>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/gui/FileDialog.h"
#include "platform/gui/UrlOpener.h"

namespace {

TEST(FileDialogTest, RequestsBecomeTheDialogsModeAndOptions)
{
    // Each row gives the request fields and the file mode and accept mode the dialog must end
    // with. For example, "open many" has existingOnly false and manyFiles true, and expects
    // ExistingFiles. askOverwrite false must set DontConfirmOverwrite, and only FOLDER sets
    // ShowDirsOnly.
    const struct {
        const char* what;
        FileDialogRequest::Mode mode;
        bool existingOnly, manyFiles, askOverwrite;
        QFileDialog::FileMode fileMode;
        QFileDialog::AcceptMode accept;
    } cases[] = {
        {"open existing", FileDialogRequest::OPEN, true, false, true, QFileDialog::ExistingFile,
         QFileDialog::AcceptOpen},
        {"open any", FileDialogRequest::OPEN, false, false, true, QFileDialog::AnyFile, QFileDialog::AcceptOpen},
        {"open many", FileDialogRequest::OPEN, false, true, true, QFileDialog::ExistingFiles, QFileDialog::AcceptOpen},
        {"save asking", FileDialogRequest::SAVE, false, false, true, QFileDialog::AnyFile, QFileDialog::AcceptSave},
        {"save silently", FileDialogRequest::SAVE, false, false, false, QFileDialog::AnyFile,
         QFileDialog::AcceptSave},
        {"folder", FileDialogRequest::FOLDER, true, false, true, QFileDialog::Directory, QFileDialog::AcceptOpen},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto& k : cases) {
        FileDialogRequest request;
        request.mode = k.mode;
        request.existingOnly = k.existingOnly;
        request.manyFiles = k.manyFiles;
        request.askOverwrite = k.askOverwrite;
        request.title = QStringLiteral("Choose");
        request.directory = dir.path();
        request.filters = {QStringLiteral("Preset (*.pst)"), QStringLiteral("All files (*)")};
        request.selectedFilter = QStringLiteral("All files (*)");
        request.defaultSuffix = QStringLiteral("pst");
        QFileDialog dialog;
        // This is set before ConfigureFileDialog, so every check below reads back what the
        // configured widget dialog holds.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        ConfigureFileDialog(dialog, request);
        EXPECT_EQ(dialog.fileMode(), k.fileMode) << k.what;
        EXPECT_EQ(dialog.acceptMode(), k.accept) << k.what;
        EXPECT_EQ(dialog.testOption(QFileDialog::DontConfirmOverwrite), !k.askOverwrite) << k.what;
        EXPECT_EQ(dialog.testOption(QFileDialog::ShowDirsOnly), k.mode == FileDialogRequest::FOLDER) << k.what;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Choose")) << k.what;
        EXPECT_EQ(QDir(dialog.directory()), QDir(dir.path())) << k.what;
        // Filters, the selected filter and the default suffix are checked only in file modes; the
        // folder row leaves them unchecked.
        if (k.mode != FileDialogRequest::FOLDER) {
            EXPECT_EQ(dialog.nameFilters(), request.filters) << k.what;
            EXPECT_EQ(dialog.selectedNameFilter(), request.selectedFilter) << k.what;
            EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("pst")) << k.what;
        }
    }
}

TEST(FileDialogTest, AHookAnswersInPlaceOfTheUser)
{
    FileDialogRequest seen;
    FileDialogResult answer;
    answer.accepted = true;
    // The middle URL is not a local file, so LocalFiles leaves it out and keeps the two local
    // paths in their order.
    answer.urls = {QUrl::fromLocalFile(QStringLiteral("/tmp/a.pst")), QUrl(QStringLiteral("smb://127.0.0.1/share")),
                   QUrl::fromLocalFile(QStringLiteral("/tmp/b.pst"))};
    // The hook receives the request ShowFileDialog was given, and its answer becomes the result;
    // seen keeps a copy so the test can check that the fields arrived unchanged.
    const FileDialogHook previous = SetFileDialogHook([&](const FileDialogRequest& request) {
        seen = request;
        return answer;
    });
    FileDialogRequest request;
    request.mode = FileDialogRequest::SAVE;
    request.fileName = QStringLiteral("preset.pst");
    const FileDialogResult result = ShowFileDialog(request);
    EXPECT_EQ(seen.mode, FileDialogRequest::SAVE);
    EXPECT_EQ(seen.fileName, QStringLiteral("preset.pst"));
    EXPECT_TRUE(result.accepted);
    EXPECT_EQ(result.LocalFiles(), (QStringList{QStringLiteral("/tmp/a.pst"), QStringLiteral("/tmp/b.pst")}));
    SetFileDialogHook(previous);
}

// The real dialog, run modally and answered through its own widgets.
TEST(FileDialogTest, TheRealDialogReturnsTheChosenFileOrNothingWhenCancelled)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString existing = dir.filePath(QStringLiteral("one.pst"));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    for (const bool accept : {true, false}) {
        FileDialogRequest request;
        request.directory = dir.path();
        request.fileName = QStringLiteral("one.pst");
        bool answered = false;
        // A zero-delay timer fires only once an event loop runs, which here is the modal loop
        // inside ShowFileDialog. If no QFileDialog is the active modal widget, it does nothing and
        // answered stays false, so the check after the call fails instead of the test waiting.
        QTimer::singleShot(0, [&] {
            QDialog* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            answered = true;
            if (accept)
                dialog->accept();
            else
                dialog->reject();
        });
        const FileDialogResult result = ShowFileDialog(request);
        ASSERT_TRUE(answered) << "the dialog ran modally";
        EXPECT_EQ(result.accepted, accept);
        // Accepting with fileName "one.pst" in the directory yields that existing file's full
        // path; rejecting yields no URLs at all.
        if (accept)
            EXPECT_EQ(result.LocalFiles(), QStringList{existing});
        else
            EXPECT_TRUE(result.urls.isEmpty());
    }
}

// A folder whose files never end a read (a FIFO nobody writes, as /proc and
// /dev hold such files): the dialog lists it and shows it, in every mode,
// without reading any file, so the event loop keeps turning and the dialog
// closes. Should anything read the FIFO, a watchdog opens it for writing
// after a while, which ends that read: the test then fails instead of
// hanging.
TEST(FileDialogTest, AFolderWithAFileWhoseReadNeverEndsHoldsNoDialog)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // There are two FIFOs, one with the filter's suffix and one without, plus a readable .kvas
    // file. This way, whichever filter is applied, the listing holds both kinds of file.
    const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("pipe.kvas")));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    const QByteArray plainFifo = QFile::encodeName(dir.filePath(QStringLiteral("pipe")));
    ASSERT_EQ(::mkfifo(plainFifo.constData(), 0600), 0);
    QFile plain(dir.filePath(QStringLiteral("room.kvas")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("Brelinx");
    plain.close();

    // done stops the watchdog. unblocked counts FIFOs it could open for writing; with O_NONBLOCK
    // that open succeeds only while some reader holds the FIFO open, so any count above zero means
    // something opened a file to read it.
    std::atomic<bool> done{false};
    std::atomic<int> unblocked{0};
    std::thread watchdog([&] {
        const auto start = std::chrono::steady_clock::now();
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // For the first 20 seconds the watchdog only sleeps in 10 ms steps. After that it
            // tries both FIFOs on every pass until done is set.
            if (std::chrono::steady_clock::now() - start < std::chrono::seconds(20))
                continue;
            for (const QByteArray& path : {fifo, plainFifo}) {
                const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    ++unblocked;
                    ::close(fd);
                }
            }
        }
    });

    // With an icon theme, as on a desktop, icons would be chosen by type.
    const QString theme = QIcon::themeName();
    // The previous theme name, saved just above, is restored only after both modes have run.
    QIcon::setThemeName(QStringLiteral("hicolor"));
    // Both modes are run because they configure the dialog differently: OPEN asks for existing
    // files only, SAVE accepts any name.
    for (const FileDialogRequest::Mode mode : {FileDialogRequest::OPEN, FileDialogRequest::SAVE}) {
        SCOPED_TRACE(mode);
        FileDialogRequest request;
        request.mode = mode;
        request.existingOnly = mode == FileDialogRequest::OPEN;
        request.directory = dir.path();
        request.filters = {QStringLiteral(".kvas (*.kvas)"), QStringLiteral("All (*)")};
        request.selectedFilter = QStringLiteral(".kvas (*.kvas)");
        request.defaultSuffix = QStringLiteral("kvas");
        {
            QFileDialog dialog;
            ConfigureFileDialog(dialog, request);
            // Qt's own dialog, whose listing reads no file; a desktop's may.
            EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
            dialog.show();
            // The listing and every view of it, drawn with its icons and
            // types, while the loop turns.
            QFileSystemModel* model = dialog.findChild<QFileSystemModel*>();
            ASSERT_NE(model, nullptr);
            int turns = 0;
            QElapsedTimer clock;
            clock.start();
            bool listed = false;
            // A hundred turns at least: the listing thread fills in icons
            // and types after the names.
            while ((!listed || turns < 100) && clock.elapsed() < 30000) {
                QApplication::processEvents(QEventLoop::AllEvents, 10);
                ++turns;
                listed = model->rowCount(model->index(dir.path())) > 0;
                for (QAbstractItemView* view : dialog.findChildren<QAbstractItemView*>())
                    view->grab();
            }
            EXPECT_TRUE(listed);
            // Each row's icon and type are also asked for directly, beyond what the views happened
            // to draw.
            for (int row = 0; row < model->rowCount(model->index(dir.path())); ++row) {
                const QModelIndex item = model->index(row, 0, model->index(dir.path()));
                model->data(item, Qt::DecorationRole);
                model->type(item);
            }
            dialog.grab();
            EXPECT_GT(turns, 0);
            dialog.reject();
        }
        // This lets events left behind by the closed and destroyed dialog run before the next mode
        // starts.
        QApplication::processEvents();
    }
    QIcon::setThemeName(theme);
    // done is set only after both modes have run, and the join waits for the watchdog's last pass,
    // so unblocked is final when it is checked.
    done = true;
    watchdog.join();
    EXPECT_EQ(unblocked.load(), 0) << "a file of the folder was read";
}

TEST(UrlOpenerTest, AHookReceivesWhatWouldBeOpenedAndAnswers)
{
    QList<QUrl> opened;
    bool answer = true;
    // The hook records every URL it is given and returns answer, which becomes the result of
    // OpenUrl and OpenLocalFile.
    const UrlOpenerHook previous = SetUrlOpenerHook([&](const QUrl& url) {
        opened.append(url);
        return answer;
    });
    EXPECT_TRUE(OpenUrl(QUrl(QStringLiteral("http://127.0.0.1/help"))));
    answer = false;
    // OpenLocalFile hands the hook the path as a file URL, as the check on opened[1] shows. With
    // answer now false, the call returns false.
    EXPECT_FALSE(OpenLocalFile(QStringLiteral("/tmp/help.pdf")));
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].host(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(opened[1], QUrl::fromLocalFile(QStringLiteral("/tmp/help.pdf")));
    SetUrlOpenerHook(previous);
}

}  // namespace
