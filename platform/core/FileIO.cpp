#include "platform/core/FileIO.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include "platform/core/FileDescriptor.h"

namespace {

std::atomic<AtomicWriteMethod> g_AtomicWriteMethod{AtomicWriteMethod::Auto};

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// One read, repeated when a signal interrupts it.
ssize_t ReadSome(int fd, char* data, size_t size)
{
    for (;;) {
        const ssize_t n = ::read(fd, data, size);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

// Writes every byte or fails: a short write (a full disk, a size limit) is
// an error, never a success with a cut file.
bool WriteAllBytes(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

constexpr int kTemporarySuffixLength = 6;
constexpr char kTemporaryMarker[] = ".orvane-save-";

// The start of every temporary name of a target: a dot, the target's name
// and the program's marker ("room.kvas" gives ".room.kvas.orvane-save-"),
// then six random letters and digits follow. No user gives a file such a
// name, so a save takes only such files for its own. A target's name too
// long for that is cut, so that the whole stays within the longest name a
// folder takes.
QByteArray TemporaryStem(const QByteArray& targetName)
{
    const int room = NAME_MAX - 1 - int(sizeof kTemporaryMarker - 1) - kTemporarySuffixLength;
    return '.' + targetName.left(room) + kTemporaryMarker;
}

QByteArray TemporaryName(const QByteArray& folder, const QByteArray& stem)
{
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QRandomGenerator* random = QRandomGenerator::global();
    QByteArray name = folder + '/' + stem;
    for (int i = 0; i < kTemporarySuffixLength; ++i)
        name += kChars[random->bounded(int(sizeof kChars - 1))];
    return name;
}

// True when name is the file name of a temporary of the stem's target.
bool IsTemporaryName(const char* name, const QByteArray& stem)
{
    const size_t length = std::strlen(name);
    if (length != size_t(stem.size()) + kTemporarySuffixLength ||
        std::memcmp(name, stem.constData(), size_t(stem.size())) != 0)
        return false;
    for (const char* c = name + stem.size(); *c != '\0'; ++c) {
        if (!std::isalnum(static_cast<unsigned char>(*c)) || static_cast<unsigned char>(*c) >= 0x80)
            return false;
    }
    return true;
}

// Removes the temporaries that saves of the target killed before their
// rename left in its folder. A save that runs holds the flock of its
// temporary until its rename: that one stays. The name is checked again
// once the lock is taken, so a name that meanwhile went to another file is
// left alone.
void RemoveLeftTemporaries(const QByteArray& folder, const QByteArray& stem)
{
    DIR* dir = ::opendir(folder.constData());
    if (dir == nullptr)
        return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTemporaryName(entry->d_name, stem))
            continue;
        CFileDescriptor fd(::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat st;
        if (fd.Get() < 0 || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        struct stat now;
        if (::fstatat(dirFd, entry->d_name, &now, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(now, st))
            ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::closedir(dir);
}

constexpr int kNameAttempts = 100;

// Takes the flock of a new named temporary, which tells other saves that it
// is in use, and checks that its name still names it. Between the creation
// and the lock another save's clean-up can take it for a leftover: then that
// clean-up holds the lock, or has removed the name already. False then; the
// caller starts over with a new name. A file system without flock gives no
// lock; there no clean-up removes anything either.
bool ClaimNamedTemporary(int fd, const QByteArray& name)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return false;
    struct stat held;
    struct stat named;
    return ::fstat(fd, &held) == 0 && ::lstat(name.constData(), &named) == 0 && SameFile(held, named);
}

// Creates a new named temporary beside the target and takes its lock. Mode
// 0666 is asked for, so the kernel applies the umask (and a folder's
// default ACL) itself.
int CreateNamedTemporary(const QByteArray& folder, const QByteArray& stem, QByteArray& name)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        name = TemporaryName(folder, stem);
        CFileDescriptor fd(::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (fd.Get() < 0 && errno != EEXIST)
            break;
        // A temporary lost to a clean-up is that clean-up's to remove.
        if (fd.Get() >= 0 && ClaimNamedTemporary(fd.Get(), name))
            return fd.Release();
    }
    name.clear();
    return -1;
}

// Gives a complete unnamed file a temporary name beside the target; name is
// set only when the link was made. The link through /proc needs no
// privilege; without /proc, a process allowed to may link the descriptor
// itself.
bool LinkUnnamed(int fd, const QByteArray& folder, const QByteArray& stem, QByteArray& name)
{
    const QByteArray procPath = "/proc/self/fd/" + QByteArray::number(fd);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QByteArray candidate = TemporaryName(folder, stem);
        int result = ::linkat(AT_FDCWD, procPath.constData(), AT_FDCWD, candidate.constData(), AT_SYMLINK_FOLLOW);
        if (result != 0 && errno != EEXIST)
            result = ::linkat(fd, "", AT_FDCWD, candidate.constData(), AT_EMPTY_PATH);
        if (result == 0) {
            name = candidate;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// Makes the rename itself durable; a folder that cannot be synced changes
// nothing about the file, which is already whole.
void SyncFolder(const QByteArray& folder)
{
    CFileDescriptor fd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() >= 0)
        ::fsync(fd.Get());
}

}  // namespace

FileReadResult ReadWholeFile(const QString& path, qint64 maxBytes, QByteArray& out)
{
    out.clear();
    // Only a regular file is read. A FIFO that nobody writes would hold a
    // blocking open() for good, and opening a device can act on what hangs
    // on it (a serial port's lines): such a file is refused before it is
    // opened, and the open itself never waits, in case the name went to
    // another kind of file in between. The descriptor is what counts.
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return FileReadResult::CannotOpen;
    CFileDescriptor fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0)
        return FileReadResult::CannotOpen;
    if (::fstat(fd.Get(), &st) != 0)
        return FileReadResult::ReadError;
    if (!S_ISREG(st.st_mode))
        return FileReadResult::CannotOpen;
    // A regular file's reads go the ordinary, waiting way again.
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return FileReadResult::ReadError;
    // The size is checked before anything is allocated; a file that does
    // not tell its size (/proc) is read in growing steps.
    const qint64 expected = qint64(st.st_size);
    if (expected > maxBytes)
        return FileReadResult::TooLarge;
    // One byte of room beyond the expected size tells a file that has grown
    // since its size was taken; past the cap, that makes it too large.
    QByteArray bytes;
    qint64 capacity = expected + 1;
    bytes.resize(capacity);
    qint64 filled = 0;
    for (;;) {
        if (filled == capacity) {
            if (capacity > maxBytes)
                return FileReadResult::TooLarge;
            capacity = std::min(maxBytes + 1, std::max(capacity * 2, qint64(4096)));
            bytes.resize(capacity);
        }
        const ssize_t n = ReadSome(fd.Get(), bytes.data() + filled, size_t(capacity - filled));
        if (n < 0)
            return FileReadResult::ReadError;
        if (n == 0)
            break;
        filled += n;
    }
    bytes.truncate(filled);
    out = std::move(bytes);
    return FileReadResult::Ok;
}

void SetAtomicWriteMethod(AtomicWriteMethod method)
{
    g_AtomicWriteMethod = method;
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes)
{
    // Every temporary lives in the target's folder, so the rename stays on
    // one file system and replaces the target in one step.
    const QFileInfo info(path);
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const QByteArray stem = TemporaryStem(QFile::encodeName(info.fileName()));
    struct stat existing;
    const bool replacing = ::stat(target.constData(), &existing) == 0;
    RemoveLeftTemporaries(folder, stem);

    // An unnamed file vanishes by itself if the process dies before it is
    // linked; a file system that refuses one gets a named temporary.
    bool unnamed = false;
    QByteArray tempName;
    int rawFd = -1;
    if (g_AtomicWriteMethod == AtomicWriteMethod::Auto) {
        rawFd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        unnamed = rawFd >= 0;
        // Nobody else reaches an unnamed file: its lock is there before
        // its name.
        if (unnamed)
            ::flock(rawFd, LOCK_EX | LOCK_NB);
    }
    if (!unnamed)
        rawFd = CreateNamedTemporary(folder, stem, tempName);
    CFileDescriptor fd(rawFd);
    if (fd.Get() < 0)
        return false;
    // The temporary's flock, held through a second descriptor until the
    // rename, tells other saves of the target that it is in use.
    CFileDescriptor inUse(::fcntl(fd.Get(), F_DUPFD_CLOEXEC, 0));

    // A replaced file keeps its mode; a new one has the umask's.
    bool ok = !replacing || ::fchmod(fd.Get(), existing.st_mode & 07777) == 0;
    if (ok)
        ok = WriteAllBytes(fd.Get(), bytes.constData(), bytes.size());
    if (ok)
        ok = ::fsync(fd.Get()) == 0;
    if (ok && unnamed)
        ok = LinkUnnamed(fd.Get(), folder, stem, tempName);
    if (!fd.Close())
        ok = false;
    if (ok)
        ok = ::rename(tempName.constData(), target.constData()) == 0;
    if (!ok) {
        if (!tempName.isEmpty())
            ::unlink(tempName.constData());
        return false;
    }
    SyncFolder(folder);
    return true;
}
