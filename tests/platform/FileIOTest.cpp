// Whole-file reads of regular files only, sized to the file with a cap;
// atomic writes that keep the target's mode, leave the umask alone, leave
// nothing behind and remove only their own temporaries.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/core/FileIO.h"
#include "tests/common/FifoWatchdog.h"

// Counts every umask call of this program: saving must never flip the
// process-wide mask, since a file another thread creates in that instant
// would get the wrong mode.
namespace {
std::atomic<int> g_UmaskCalls{0};
}

extern "C" mode_t umask(mode_t mask)
{
    using UmaskFn = mode_t (*)(mode_t);
    static const auto real = reinterpret_cast<UmaskFn>(::dlsym(RTLD_NEXT, "umask"));
    ++g_UmaskCalls;
    return real(mask);
}

// A test may arm a step that runs once, at the next flock a save takes on a
// temporary it writes (the clean-up's flocks are on files opened for
// reading): the moment between the temporary's creation and its lock.
namespace {
std::function<void(int fd)> g_BeforeTemporaryLock;
}

extern "C" int flock(int fd, int operation)
{
    using FlockFn = int (*)(int, int);
    static const auto real = reinterpret_cast<FlockFn>(::dlsym(RTLD_NEXT, "flock"));
    if (g_BeforeTemporaryLock && (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_WRONLY) {
        const std::function<void(int)> step = std::move(g_BeforeTemporaryLock);
        g_BeforeTemporaryLock = nullptr;
        step(fd);
    }
    return real(fd, operation);
}

// Lists of names show as names in messages.
void PrintTo(const QStringList& names, std::ostream* os)
{
    *os << '"' << names.join(QStringLiteral("\", \"")).toStdString() << '"';
}

// Names the method in test names and messages.
void PrintTo(AtomicWriteMethod method, std::ostream* os)
{
    *os << (method == AtomicWriteMethod::Auto ? "unnamed temporary" : "named temporary");
}

namespace {

QByteArray Path8(const QString& path)
{
    return QFile::encodeName(path);
}

mode_t ModeOf(const QString& path)
{
    struct stat st {};
    if (::stat(Path8(path).constData(), &st) != 0)
        return mode_t(-1);
    return st.st_mode & 07777;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList EntriesOf(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// True where the folder's file system makes unnamed files.
bool HasUnnamedFiles(const QString& folder)
{
    const int fd = ::open(Path8(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// Sets a known umask for one test and puts the old one back (the test's
// own umask calls do not count as the save's).
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : m_old(::umask(mask)) {}
    ~ScopedUmask() { ::umask(m_old); }

private:
    mode_t m_old;
};

// Both ways of making the temporary; the method is put back afterwards.
class AtomicWriteTest : public ::testing::TestWithParam<AtomicWriteMethod> {
protected:
    void SetUp() override { SetAtomicWriteMethod(GetParam()); }
    void TearDown() override { SetAtomicWriteMethod(AtomicWriteMethod::Auto); }
    QString PathOf(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

// The named temporaries alone, as on a file system without unnamed files
// (a FAT stick).
class NamedTemporaries : public ::testing::Test {
protected:
    void SetUp() override { SetAtomicWriteMethod(AtomicWriteMethod::NamedTemporary); }
    void TearDown() override { SetAtomicWriteMethod(AtomicWriteMethod::Auto); }
    QTemporaryDir dir;
};

INSTANTIATE_TEST_SUITE_P(Methods, AtomicWriteTest,
                         ::testing::Values(AtomicWriteMethod::Auto, AtomicWriteMethod::NamedTemporary),
                         [](const auto& info) {
                             return std::string(info.param == AtomicWriteMethod::Auto ? "Unnamed" : "Named");
                         });

// ---- Reads ------------------------------------------------------------------------

TEST(FileIO, ReadsWholeFilesUpToTheCap)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f"));
    struct Case {
        qint64 size;
        qint64 cap;
        FileReadResult expected;
    };
    const qint64 kMiB16 = 16 * 1024 * 1024;
    const Case cases[] = {
        {0, 10, FileReadResult::Ok},
        {9, 10, FileReadResult::Ok},
        {10, 10, FileReadResult::Ok},
        {11, 10, FileReadResult::TooLarge},
        {5017, 5017, FileReadResult::Ok},
        {4097, 4096, FileReadResult::TooLarge},
        {kMiB16, kMiB16, FileReadResult::Ok},
        {kMiB16 + 1, kMiB16, FileReadResult::TooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " cap " << c.cap);
        QByteArray bytes(c.size, '\0');
        for (qint64 i = 0; i < c.size; ++i)
            bytes[i] = char(i * 7);
        ASSERT_TRUE(WriteFileAtomically(path, bytes));
        QByteArray out("stale");
        EXPECT_EQ(ReadWholeFile(path, c.cap, out), c.expected);
        EXPECT_EQ(out, c.expected == FileReadResult::Ok ? bytes : QByteArray());
    }
    QByteArray out("stale");
    EXPECT_EQ(ReadWholeFile(dir.filePath(QStringLiteral("missing")), 100, out), FileReadResult::CannotOpen);
    EXPECT_EQ(ReadWholeFile(dir.path(), 100, out), FileReadResult::CannotOpen);
    EXPECT_TRUE(out.isEmpty());
}

TEST(FileIO, AFileLargerThanItsSizeSaidIsReadToTheEndOrRefusedPastTheCap)
{
    // /proc files report size 0 and then deliver their bytes, as a file that
    // grew after its size was taken does.
    const QString path = QStringLiteral("/proc/self/cmdline");
    QByteArray whole;
    ASSERT_EQ(ReadWholeFile(path, 1 << 20, whole), FileReadResult::Ok);
    ASSERT_GT(whole.size(), 0);
    EXPECT_EQ(whole, ReadAll(path));
    QByteArray out;
    EXPECT_EQ(ReadWholeFile(path, whole.size(), out), FileReadResult::Ok);
    EXPECT_EQ(out, whole);
    EXPECT_EQ(ReadWholeFile(path, whole.size() - 1, out), FileReadResult::TooLarge);
    EXPECT_TRUE(out.isEmpty());
}

// Anything but a regular file is refused at once: a FIFO that nobody
// writes would hold the reader in open() for good, a device may never end
// or have side effects when opened, a socket or a folder has no bytes.
TEST(FileIO, AnythingButARegularFileIsRefusedAtOnce)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    MakeFifo(fifo);
    const QString socket = dir.filePath(QStringLiteral("socket"));
    const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listening, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socket8 = Path8(socket);
    ASSERT_LT(size_t(socket8.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socket8.constData(), size_t(socket8.size()));
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listening, 1), 0);
    const QString linkToFifo = dir.filePath(QStringLiteral("link"));
    ASSERT_EQ(::symlink(Path8(fifo).constData(), Path8(linkToFifo).constData()), 0);

    const QString refused[] = {fifo, linkToFifo, QStringLiteral("/dev/null"), QStringLiteral("/dev/zero"), socket,
                               dir.path()};
    for (const QString& path : refused) {
        SCOPED_TRACE(path.toStdString());
        QByteArray out("stale");
        {
            CFifoWatchdog watchdog(fifo);
            EXPECT_EQ(ReadWholeFile(path, 1 << 20, out), FileReadResult::CannotOpen);
            EXPECT_FALSE(watchdog.Fired()) << "the read waited for a writer";
        }
        EXPECT_TRUE(out.isEmpty());
    }
    ::close(listening);

    // A link to a regular file is read as the file.
    const QString file = dir.filePath(QStringLiteral("file"));
    ASSERT_TRUE(WriteFileAtomically(file, "bytes"));
    const QString linkToFile = dir.filePath(QStringLiteral("link to file"));
    ASSERT_EQ(::symlink(Path8(file).constData(), Path8(linkToFile).constData()), 0);
    QByteArray out;
    EXPECT_EQ(ReadWholeFile(linkToFile, 100, out), FileReadResult::Ok);
    EXPECT_EQ(out, QByteArray("bytes"));
}

// ---- Writes -----------------------------------------------------------------------

TEST_P(AtomicWriteTest, ReplacesInPlaceAndLeavesNoTemporaries)
{
    const QString path = PathOf("f");
    ASSERT_TRUE(WriteFileAtomically(path, "one"));
    ASSERT_TRUE(WriteFileAtomically(path, "two"));
    EXPECT_EQ(ReadAll(path), QByteArray("two"));
    EXPECT_EQ(EntriesOf(dir), QStringList{QStringLiteral("f")});
    // Into a folder that does not exist: false, nothing created.
    EXPECT_FALSE(WriteFileAtomically(PathOf("no/f"), "x"));
    EXPECT_EQ(EntriesOf(dir), QStringList{QStringLiteral("f")});
}

TEST_P(AtomicWriteTest, NewFilesFollowTheUmaskReplacedFilesKeepTheirModeAndTheUmaskIsNeverTouched)
{
    ScopedUmask mask(027);
    const int callsBefore = g_UmaskCalls.load();
    const QString fresh = PathOf("fresh");
    ASSERT_TRUE(WriteFileAtomically(fresh, "new"));
    EXPECT_EQ(ModeOf(fresh), mode_t(0640));

    const QString kept = PathOf("kept");
    ASSERT_TRUE(WriteFileAtomically(kept, "old"));
    ASSERT_EQ(::chmod(Path8(kept).constData(), 0604), 0);
    ASSERT_TRUE(WriteFileAtomically(kept, "replaced"));
    EXPECT_EQ(ModeOf(kept), mode_t(0604));
    EXPECT_EQ(ReadAll(kept), QByteArray("replaced"));
    EXPECT_EQ(g_UmaskCalls.load(), callsBefore);
}

TEST_P(AtomicWriteTest, AWriteCutShortLeavesTheOldFileAndNothingBeside)
{
    const QString path = PathOf("keep");
    ASSERT_TRUE(WriteFileAtomically(path, "old bytes"));
    // A file-size limit stands in for a full disk, for any user.
    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool result = WriteFileAtomically(path, QByteArray(5000, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(result);
    EXPECT_EQ(ReadAll(path), QByteArray("old bytes"));
    EXPECT_EQ(EntriesOf(dir), QStringList{QStringLiteral("keep")});
}

// What a killed save leaves is known by a name no user gives a file: a
// leading dot, the target's name and the program's marker, then six letters
// and digits. Only such files go with the next save of their target; every
// name a user may have chosen stays, whatever it looks like, and so does the
// temporary of a save that still runs (it holds its flock).
TEST_P(AtomicWriteTest, ASaveRemovesOnlyTheTemporariesKilledSavesOfItsTargetLeft)
{
    const QString path = PathOf("room.kvas");
    const QStringList left = {QStringLiteral(".room.kvas.orvane-save-aB3dEf"),
                              QStringLiteral(".room.kvas.orvane-save-abcdef"),
                              QStringLiteral(".room.kvas.orvane-save-123456")};
    const QStringList kept = {
        // Names a user gives: a take, a copy, anything after the name.
        QStringLiteral("room.kvas.abc123"),
        QStringLiteral("room.kvas.take01"),
        QStringLiteral("room.kvas.aB3dEf"),
        QStringLiteral("room.kvas.backup"),
        QStringLiteral(".room.kvas.abc123"),
        QStringLiteral("room.kvas.orvane-save-aB3dEf"),
        // Near misses of the temporaries' form, another target's temporary.
        QStringLiteral(".room.kvas.orvane-save-aB3dEfg"),
        QStringLiteral(".room.kvas.orvane-save-aB3dE"),
        QStringLiteral(".room.kvas.orvane-save-aB-3dE"),
        QStringLiteral(".room.kvas.orvane-save-aB3dEf.x"),
        QStringLiteral(".other.kvas.orvane-save-aB3dEf"),
        QStringLiteral(".room.kvasorvane-save-aB3dEf"),
    };
    ASSERT_TRUE(WriteFileAtomically(path, "old"));
    for (const QString& name : left + kept)
        ASSERT_TRUE(QFile(dir.filePath(name)).open(QIODevice::WriteOnly));
    // A hard link to the target under a name of the user's.
    ASSERT_EQ(::link(Path8(path).constData(), Path8(PathOf("room.kvas.h4rd01")).constData()), 0);
    // A file of the user's that another program has open.
    const int openElsewhere =
        ::open(Path8(PathOf("room.kvas.0pen01")).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(openElsewhere, 0);
    // A temporary that a save still writes: its flock is held.
    const QString running = PathOf(".room.kvas.orvane-save-run9ng");
    const int held = ::open(Path8(running).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    // A folder and a link of the temporaries' form are no temporaries.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral(".room.kvas.orvane-save-d1r000")));
    ASSERT_EQ(::symlink("room.kvas.backup", Path8(PathOf(".room.kvas.orvane-save-l1nk00")).constData()), 0);

    ASSERT_TRUE(WriteFileAtomically(path, "saved"));
    ::close(held);
    ::close(openElsewhere);
    QStringList expected = kept;
    expected << QStringLiteral("room.kvas") << QStringLiteral("room.kvas.h4rd01") << QStringLiteral("room.kvas.0pen01")
             << QStringLiteral(".room.kvas.orvane-save-run9ng") << QStringLiteral(".room.kvas.orvane-save-l1nk00");
    expected.sort();
    EXPECT_EQ(EntriesOf(dir), expected);
    EXPECT_TRUE(QFileInfo(PathOf(".room.kvas.orvane-save-d1r000")).isDir());
    EXPECT_EQ(ReadAll(path), QByteArray("saved"));
    EXPECT_EQ(ReadAll(PathOf("room.kvas.h4rd01")), QByteArray("old"));
}

// The longest names a folder takes are saved too: the temporary's name is
// cut to fit, and nothing stays beside the target.
TEST_P(AtomicWriteTest, ATargetWithTheLongestNameIsSaved)
{
    for (const int length : {200, 240, 255}) {
        SCOPED_TRACE(length);
        const QString name(length, QLatin1Char('n'));
        const QString path = dir.filePath(name);
        ASSERT_TRUE(WriteFileAtomically(path, "one"));
        ASSERT_TRUE(WriteFileAtomically(path, "two"));
        EXPECT_EQ(ReadAll(path), QByteArray("two"));
        EXPECT_EQ(EntriesOf(dir), QStringList{name});
        QFile::remove(path);
    }
}

// The name of the file behind fd.
QByteArray NameOf(int fd)
{
    char name[4096];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t n = ::readlink(link.constData(), name, sizeof name);
    return n > 0 ? QByteArray(name, int(n)) : QByteArray();
}

// Two saves of one target on the named temporaries: between one save's
// creation of its temporary and its lock, the other's clean-up takes that
// temporary for a leftover. Either the clean-up has removed it and let go
// already, or it still holds the lock when the save asks for it. The save
// that lost its temporary starts over with a new one; neither fails.
TEST_F(NamedTemporaries, ASaveWhoseNewTemporaryAnotherSaveRemovedStartsOver)
{
    const QString path = dir.filePath(QStringLiteral("room.kvas"));
    int heldByCleaner = -1;
    struct Case {
        const char* name;
        std::function<void(int fd)> step;
    };
    const Case cases[] = {
        {"a whole other save ran", [&](int) { EXPECT_TRUE(WriteFileAtomically(path, "other")); }},
        {"the clean-up holds the lock",
         [&](int fd) {
             // As the clean-up does: open, lock, check the name, remove;
             // the save's flock comes while the lock is held.
             const QByteArray name = NameOf(fd);
             const int cleaner = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
             ASSERT_GE(cleaner, 0) << name.constData();
             ASSERT_EQ(::flock(cleaner, LOCK_EX | LOCK_NB), 0);
             ::unlink(name.constData());
             heldByCleaner = cleaner;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteFileAtomically(path, "old"));
        g_BeforeTemporaryLock = c.step;
        EXPECT_TRUE(WriteFileAtomically(path, "mine"));
        EXPECT_FALSE(g_BeforeTemporaryLock) << "the step did not run";
        if (heldByCleaner >= 0)
            ::close(std::exchange(heldByCleaner, -1));
        EXPECT_EQ(ReadAll(path), QByteArray("mine"));
        EXPECT_EQ(EntriesOf(dir), QStringList{QStringLiteral("room.kvas")});
    }
}

// Copies of the program saving one file at once, on a file system without
// unnamed files: none fails, and the target is always one save's whole.
TEST_F(NamedTemporaries, ConcurrentSavesOfOneFileAllSucceed)
{
    const QString path = dir.filePath(QStringLiteral("room.kvas"));
    ASSERT_TRUE(WriteFileAtomically(path, QByteArray(1000, 'a')));
    const int kCopies = 4;
    const int kSaves = 150;
    std::vector<pid_t> children;
    for (int copy = 0; copy < kCopies; ++copy) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int failed = 0;
            for (int i = 0; i < kSaves; ++i)
                failed += WriteFileAtomically(path, QByteArray(1000, char('a' + copy))) ? 0 : 1;
            ::_exit(std::min(failed, 100));
        }
        children.push_back(child);
    }
    int failed = 0;
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        failed += WEXITSTATUS(status);
    }
    EXPECT_EQ(failed, 0) << "of " << kCopies * kSaves << " saves";
    const QByteArray target = ReadAll(path);
    ASSERT_EQ(target.size(), 1000);
    EXPECT_EQ(target, QByteArray(1000, target[0]));
    EXPECT_EQ(EntriesOf(dir), QStringList{QStringLiteral("room.kvas")});
}

// A child process saves two contents in turn without end and is killed at
// random moments. The target is always one of them whole. With unnamed
// temporaries a death while the bytes are written leaves nothing; only the
// two calls between the link and the rename can leave a named copy, and
// that copy is whole. Whatever a killed save left, the next save of the
// target removes: nothing stays beside the target.
TEST_P(AtomicWriteTest, ASaveKilledAtRandomMomentsLeavesTheOldOrTheNewFile)
{
    const QString path = PathOf("target");
    const QByteArray contents[2] = {QByteArray(2 << 20, 'a'), QByteArray(3 << 20, 'b')};
    ASSERT_TRUE(WriteFileAtomically(path, contents[0]));
    const bool unnamed = GetParam() == AtomicWriteMethod::Auto && HasUnnamedFiles(dir.path());

    std::mt19937 random(20240613);
    const int kKills = 40;
    int leftovers = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 1;; ++i)
                WriteFileAtomically(path, contents[i % 2]);
        }
        ::usleep(useconds_t(std::uniform_int_distribution<int>(0, 30000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        const QByteArray target = ReadAll(path);
        EXPECT_TRUE(target == contents[0] || target == contents[1]) << "cut target of " << target.size();
        for (const QString& name : EntriesOf(dir)) {
            if (name == QStringLiteral("target"))
                continue;
            if (unnamed) {
                const QByteArray bytes = ReadAll(dir.filePath(name));
                EXPECT_TRUE(bytes == contents[0] || bytes == contents[1]) << "partial temporary " << bytes.size();
                ++leftovers;
            }
        }
        ASSERT_TRUE(WriteFileAtomically(path, "next"));
        EXPECT_EQ(EntriesOf(dir), QStringList{QStringLiteral("target")});
        ASSERT_TRUE(WriteFileAtomically(path, contents[0]));
    }
    // The link-to-rename gap is two system calls against a multi-megabyte
    // write and sync: a leftover there is rare.
    EXPECT_LE(leftovers, kKills / 4);
}

}  // namespace
