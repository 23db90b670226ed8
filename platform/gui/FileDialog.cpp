#include "platform/gui/FileDialog.h"

#include <utility>

#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>

namespace {
FileDialogHook& FileDialogHookSlot()
{
    static FileDialogHook hook;
    return hook;
}

// Icons and type names by what a file is and by its name alone. Qt's own
// provider asks the MIME database, which reads each file's first bytes: in
// /proc, /dev or beside a FIFO nobody writes that read never ends, and the
// dialog (or its closing, which waits for its listing thread) hangs.
class CNameOnlyIconProvider : public QFileIconProvider {
public:
    CNameOnlyIconProvider() { setOptions(DontUseCustomDirectoryIcons); }
    QIcon icon(IconType type) const override { return QFileIconProvider::icon(type); }
    QIcon icon(const QFileInfo& info) const override
    {
        if (info.isRoot())
            return QFileIconProvider::icon(Drive);
        return QFileIconProvider::icon(info.isDir() ? Folder : File);
    }
    QString type(const QFileInfo& info) const override
    {
        if (info.isDir())
            return QFileDialog::tr("Folder");
        const QString suffix = info.suffix();
        return suffix.isEmpty() ? QFileDialog::tr("File") : suffix.toUpper();
    }
};

QFileIconProvider* NameOnlyIconProvider()
{
    // Outlives every dialog: the dialogs do not own it.
    static auto* provider = new CNameOnlyIconProvider;
    return provider;
}

QFileDialog::FileMode FileModeOf(const FileDialogRequest& request)
{
    switch (request.mode) {
    case FileDialogRequest::FOLDER:
        return QFileDialog::Directory;
    case FileDialogRequest::SAVE:
        return QFileDialog::AnyFile;
    case FileDialogRequest::OPEN:
        break;
    }
    if (request.manyFiles)
        return QFileDialog::ExistingFiles;
    return request.existingOnly ? QFileDialog::ExistingFile : QFileDialog::AnyFile;
}
}  // namespace

QStringList FileDialogResult::LocalFiles() const
{
    QStringList files;
    for (const QUrl& url : urls) {
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    }
    return files;
}

void ConfigureFileDialog(QFileDialog& dialog, const FileDialogRequest& request)
{
    // The program's own dialog, which lists a folder without reading any of
    // its files (a desktop's dialog may read them to guess their types).
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontUseCustomDirectoryIcons);
    dialog.setIconProvider(NameOnlyIconProvider());
    dialog.setFileMode(FileModeOf(request));
    dialog.setAcceptMode(request.mode == FileDialogRequest::SAVE ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (request.mode == FileDialogRequest::FOLDER)
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.askOverwrite);
    if (!request.title.isEmpty())
        dialog.setWindowTitle(request.title);
    if (!request.directory.isEmpty())
        dialog.setDirectory(request.directory);
    if (request.mode != FileDialogRequest::FOLDER) {
        if (!request.filters.isEmpty()) {
            dialog.setNameFilters(request.filters);
            dialog.selectNameFilter(request.selectedFilter.isEmpty() ? request.filters.first()
                                                                     : request.selectedFilter);
        }
        dialog.setDefaultSuffix(request.defaultSuffix);
        if (!request.fileName.isEmpty())
            dialog.selectFile(request.fileName);
    }
}

FileDialogResult ShowFileDialog(const FileDialogRequest& request)
{
    if (const FileDialogHook& hook = FileDialogHookSlot())
        return hook(request);
    QFileDialog dialog(request.parent);
    ConfigureFileDialog(dialog, request);
    FileDialogResult result;
    if (dialog.exec() != QDialog::Accepted)
        return result;
    result.accepted = true;
    result.urls = dialog.selectedUrls();
    result.selectedFilter = dialog.selectedNameFilter();
    return result;
}

FileDialogHook SetFileDialogHook(FileDialogHook hook)
{
    return std::exchange(FileDialogHookSlot(), std::move(hook));
}
