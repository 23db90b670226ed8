#include "platform/core/DeadLockFile.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <QByteArrayList>
#include <QFile>
#include <QSysInfo>

#include "platform/core/FileDescriptor.h"

namespace {

// A lock file's contents are a few short lines; more is not a lock's.
constexpr int kLockReadLimit = 4096;
constexpr int kWaitStepMs = 50;

bool ProcessRuns(qint64 pid)
{
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

enum class LockOwner { Alive, Gone, Unnamed };

// What QLockFile writes: the process id, the program's name, the host's
// name, and (newer Qt) the machine's and the boot's ids, one a line. An
// owner on another machine cannot be asked and counts as alive.
LockOwner OwnerNamedBy(const QByteArray& contents)
{
    const QByteArrayList lines = contents.split('\n');
    bool ok = false;
    const qint64 pid = lines.value(0).toLongLong(&ok);
    if (!ok || pid <= 0)
        return LockOwner::Unnamed;
    const QByteArray host = lines.value(2);
    bool sameHost = host.isEmpty() || host == QSysInfo::machineHostName().toUtf8();
    const QByteArray machine = lines.value(3);
    if (!machine.isEmpty())
        sameHost = machine == QSysInfo::machineUniqueId();
    if (!sameHost)
        return LockOwner::Alive;
    // The machine started again since: every process of the lock's time is gone.
    const QByteArray boot = lines.value(4);
    if (!boot.isEmpty() && boot != QSysInfo::bootUniqueId())
        return LockOwner::Gone;
    return ProcessRuns(pid) ? LockOwner::Alive : LockOwner::Gone;
}

qint64 AgeMs(const struct stat& st)
{
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return (qint64(now.tv_sec) - qint64(st.st_mtim.tv_sec)) * 1000 +
           (qint64(now.tv_nsec) - qint64(st.st_mtim.tv_nsec)) / 1000000;
}

}  // namespace

LockFileState ClearDeadLockFile(const QString& lockFile, int graceMs)
{
    const QByteArray path = QFile::encodeName(lockFile);
    CFileDescriptor fd(::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (fd.Get() < 0)
        return errno == ENOENT ? LockFileState::None : LockFileState::Alive;
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        return LockFileState::Alive;
    // A live QLockFile holds the flock from the moment it made the file.
    // Holding it here also keeps any other copy from removing the file
    // until this one is done.
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return LockFileState::Alive;
    QByteArray contents(kLockReadLimit, '\0');
    const ssize_t n = ::read(fd.Get(), contents.data(), size_t(contents.size()));
    contents.truncate(n > 0 ? qsizetype(n) : 0);
    const LockOwner owner = OwnerNamedBy(contents);
    if (owner == LockOwner::Alive)
        return LockFileState::Alive;
    // A file that names nobody may be a live maker's that has not written
    // its id yet.
    const qint64 age = AgeMs(st);
    if (owner == LockOwner::Unnamed && age < graceMs && age > -graceMs)
        return LockFileState::Young;
    // Only the file judged here goes: a new lock made under the same name
    // meanwhile is another file.
    struct stat now {};
    if (::lstat(path.constData(), &now) != 0)
        return LockFileState::None;
    if (now.st_dev != st.st_dev || now.st_ino != st.st_ino)
        return LockFileState::Alive;
    if (::unlink(path.constData()) != 0)
        return errno == ENOENT ? LockFileState::None : LockFileState::Alive;
    return LockFileState::Removed;
}

LockFileState WaitOutDeadLockFile(const QString& lockFile, int graceMs)
{
    LockFileState state = ClearDeadLockFile(lockFile, graceMs);
    for (int waited = 0; state == LockFileState::Young && waited <= graceMs; waited += kWaitStepMs) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kWaitStepMs));
        state = ClearDeadLockFile(lockFile, graceMs);
    }
    return state;
}
