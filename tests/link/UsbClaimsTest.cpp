// The claim list of USB devices: two copies of the program (claim objects in
// one process, and a helper process that claims and then lives or is
// killed), the names of odd paths, a reset that keeps a live claim, and the
// locks that copies killed while claiming leave.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "link/UsbClaims.h"
#include "platform/core/AppSettings.h"

namespace {

const QString USB_GROUP = QStringLiteral("USB");
const char HELPER_FOLDER_VAR[] = "ORVANE_CLAIM_HELPER_FOLDER";
const char HELPER_PATH_VAR[] = "ORVANE_CLAIM_HELPER_PATH";
// Paths separated by '|' that the looping helper claims and releases.
const char HELPER_PATHS_VAR[] = "ORVANE_CLAIM_HELPER_PATHS";

// Sets a file's times seconds into the past.
bool AgeFile(const QString& file, int seconds)
{
    timeval times[2];
    gettimeofday(&times[0], nullptr);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    return utimes(QFile::encodeName(file).constData(), times) == 0;
}

bool WriteFile(const QString& file, const QByteArray& bytes)
{
    QFile out(file);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size();
}

// The id of a process that has ended.
qint64 DeadProcessId()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// A lock file as QLockFile writes it, naming pid of this program on this
// host.
QByteArray LockNaming(qint64 pid)
{
    return QByteArray::number(pid) + '\n' + QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() +
           '\n' + QSysInfo::machineHostName().toUtf8() + '\n';
}

class UsbClaims : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        CAppSettings::SetFolder(m_dir.path());
    }
    void TearDown() override { CAppSettings::SetFolder(QString()); }

    // Another copy of the program that claims path and keeps running until
    // it is killed (at most a minute).
    void StartHelper(QProcess& helper, const QString& path)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(HELPER_FOLDER_VAR), m_dir.path());
        env.insert(QString::fromLatin1(HELPER_PATH_VAR), path);
        helper.setProcessEnvironment(env);
        helper.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_filter=UsbClaimsHelper.DISABLED_ClaimAndWait"),
                      QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(helper.waitForStarted(30000));
        QByteArray out;
        while (!out.contains("claimed") && helper.waitForReadyRead(60000))
            out += helper.readAllStandardOutput();
        ASSERT_TRUE(out.contains("claimed")) << out.constData();
    }

    // Copies of the program that claim and release paths without end.
    void StartLoopingHelper(QProcess& helper, const QStringList& paths)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(HELPER_FOLDER_VAR), m_dir.path());
        env.insert(QString::fromLatin1(HELPER_PATHS_VAR), paths.join(QLatin1Char('|')));
        helper.setProcessEnvironment(env);
        helper.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_filter=UsbClaimsHelper.DISABLED_ClaimInALoop"),
                      QStringLiteral("--gtest_also_run_disabled_tests")});
    }

    QTemporaryDir m_dir;
};

TEST_F(UsbClaims, OneCopyAtATimeHoldsAPath)
{
    const QString path = QStringLiteral("/dev/hidraw3");
    CUsbClaims first;
    CUsbClaims second;
    first.CreateUsbInUseKey();
    EXPECT_TRUE(CAppSettings::GroupExists(USB_GROUP));
    EXPECT_TRUE(first.IsUsbPathFree(path));

    ASSERT_TRUE(first.Claim(path));
    EXPECT_TRUE(first.Holds(path));
    EXPECT_EQ(CAppSettings::GetString(USB_GROUP, CUsbClaims::EncodePath(path)), QStringLiteral("0"));
    // Claimed: by this copy too, and never by a second one.
    EXPECT_FALSE(first.IsUsbPathFree(path));
    EXPECT_FALSE(second.IsUsbPathFree(path));
    EXPECT_FALSE(second.Claim(path));
    // A second device is the second copy's.
    const QString other = QStringLiteral("/dev/hidraw4");
    EXPECT_TRUE(second.Claim(other));
    EXPECT_FALSE(first.IsUsbPathFree(other));

    // Another copy's release never touches the claim.
    second.Release(path);
    EXPECT_FALSE(second.IsUsbPathFree(path));
    first.Release(path);
    EXPECT_TRUE(second.IsUsbPathFree(path));
    EXPECT_FALSE(CAppSettings::HasValue(USB_GROUP, CUsbClaims::EncodePath(path)));
    EXPECT_TRUE(second.Claim(path));
}

TEST_F(UsbClaims, OddPathsRoundTripThroughTheirNames)
{
    const QString paths[] = {
        QStringLiteral("/dev/hidraw0"),
        QStringLiteral("1-2:1.0"),
        QStringLiteral("/sys/devices/pci0000:00/0000:00:14.0/usb1/1-4/1-4:1.0/0003:0483:5750.0007/hidraw/hidraw7"),
        QStringLiteral("a%2Fb%25c\\d%"),
    };
    CUsbClaims claims;
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        const QString name = CUsbClaims::EncodePath(path);
        EXPECT_FALSE(name.contains(QLatin1Char('/')));
        EXPECT_FALSE(name.contains(QLatin1Char('\\')));
        EXPECT_EQ(CUsbClaims::DecodeName(name), path);
        ASSERT_TRUE(claims.Claim(path));
        EXPECT_TRUE(CAppSettings::ValueNames(USB_GROUP).contains(name));
        EXPECT_TRUE(QFileInfo::exists(CUsbClaims::LockFilePath(path)));
    }
    EXPECT_EQ(CAppSettings::ValueNames(USB_GROUP).size(), 4);
    for (const QString& path : paths)
        claims.Release(path);
    EXPECT_TRUE(CAppSettings::ValueNames(USB_GROUP).isEmpty());
}

TEST_F(UsbClaims, AResetEmptiesTheGroupButKeepsALiveClaim)
{
    const QString path = QStringLiteral("/dev/hidraw1");
    CUsbClaims mine;
    CUsbClaims other;
    ASSERT_TRUE(mine.Claim(path));
    ASSERT_TRUE(CAppSettings::PutString(USB_GROUP, QStringLiteral("stale"), QStringLiteral("0")));
    other.ResetUsbInUseKey();
    EXPECT_TRUE(CAppSettings::GroupExists(USB_GROUP));
    EXPECT_TRUE(CAppSettings::ValueNames(USB_GROUP).isEmpty());
    // The lock still decides.
    EXPECT_FALSE(other.IsUsbPathFree(path));
    EXPECT_FALSE(other.Claim(path));
    EXPECT_TRUE(mine.Holds(path));
}

TEST_F(UsbClaims, AClaimOfACopyThatDiedIsFreeAndItsValueGoes)
{
    const QString path = QStringLiteral("/dev/hidraw5");
    QProcess helper;
    StartHelper(helper, path);
    CUsbClaims claims;
    EXPECT_FALSE(claims.IsUsbPathFree(path));

    // The copy dies with the device still plugged in.
    helper.kill();
    ASSERT_TRUE(helper.waitForFinished(30000));
    EXPECT_TRUE(CAppSettings::HasValue(USB_GROUP, CUsbClaims::EncodePath(path)));
    EXPECT_TRUE(claims.IsUsbPathFree(path));
    EXPECT_FALSE(CAppSettings::HasValue(USB_GROUP, CUsbClaims::EncodePath(path)));
    EXPECT_TRUE(claims.Claim(path));
}

TEST_F(UsbClaims, ALiveCopysClaimHoldsHoweverOldItsLockIs)
{
    const QString path = QStringLiteral("/dev/hidraw6");
    QProcess helper;
    StartHelper(helper, path);
    // A day old: the age of a lock never frees it.
    const QByteArray lockFile = CUsbClaims::LockFilePath(path).toLocal8Bit();
    timeval times[2];
    gettimeofday(&times[0], nullptr);
    times[0].tv_sec -= 24 * 3600;
    times[1] = times[0];
    ASSERT_EQ(utimes(lockFile.constData(), times), 0);

    CUsbClaims claims;
    EXPECT_FALSE(claims.IsUsbPathFree(path));
    EXPECT_FALSE(claims.Claim(path));
    EXPECT_TRUE(CAppSettings::HasValue(USB_GROUP, CUsbClaims::EncodePath(path)));
    helper.kill();
    ASSERT_TRUE(helper.waitForFinished(30000));
}

TEST_F(UsbClaims, ALockWhoseOwnerCannotBeShownAliveIsFreeAfterASecond)
{
    struct Case {
        const char* what;
        QByteArray contents;
        int ageSeconds;
        bool free;
    };
    const Case cases[] = {
        // A copy killed between making its lock and writing its id.
        {"empty, a second old", QByteArray(), 2, true},
        {"empty, just made", QByteArray(), 0, false},
        {"unreadable", QByteArray("not a lock\n"), 2, true},
        {"a process that is gone", LockNaming(DeadProcessId()), 0, true},
        {"a process that runs, a day old", LockNaming(QCoreApplication::applicationPid()), 24 * 3600, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = QStringLiteral("/dev/hidraw%1").arg(20 + n++);
        const QString lockFile = CUsbClaims::LockFilePath(path);
        ASSERT_TRUE(WriteFile(lockFile, c.contents));
        if (c.ageSeconds > 0) {
            ASSERT_TRUE(AgeFile(lockFile, c.ageSeconds));
        }
        CUsbClaims claims;
        EXPECT_EQ(claims.IsUsbPathFree(path), c.free);
        EXPECT_EQ(claims.Claim(path), c.free);
        EXPECT_EQ(claims.Holds(path), c.free);
        // The old file is gone or kept, never taken over in place.
        if (!c.free) {
            EXPECT_EQ(QFile(lockFile).size(), c.contents.size());
        }
    }
}

TEST_F(UsbClaims, AResetRemovesTheLocksOfCopiesThatDied)
{
    const QString live = QStringLiteral("/dev/hidraw30");
    const QString empty = QStringLiteral("/dev/hidraw31");
    const QString dead = QStringLiteral("/dev/hidraw32");
    CUsbClaims mine;
    ASSERT_TRUE(mine.Claim(live));
    ASSERT_TRUE(WriteFile(CUsbClaims::LockFilePath(empty), QByteArray()));
    ASSERT_TRUE(AgeFile(CUsbClaims::LockFilePath(empty), 2));
    ASSERT_TRUE(WriteFile(CUsbClaims::LockFilePath(dead), LockNaming(DeadProcessId())));
    ASSERT_TRUE(AgeFile(CUsbClaims::LockFilePath(dead), 2));
    const QString unrelated = QDir(m_dir.path()).filePath(QStringLiteral("other.lock"));
    ASSERT_TRUE(WriteFile(unrelated, QByteArray()));
    ASSERT_TRUE(AgeFile(unrelated, 2));

    CUsbClaims other;
    other.ResetUsbInUseKey();
    EXPECT_FALSE(QFileInfo::exists(CUsbClaims::LockFilePath(empty)));
    EXPECT_FALSE(QFileInfo::exists(CUsbClaims::LockFilePath(dead)));
    EXPECT_TRUE(QFileInfo::exists(unrelated));
    EXPECT_TRUE(QFileInfo::exists(CUsbClaims::LockFilePath(live)));
    EXPECT_FALSE(other.IsUsbPathFree(live));
    EXPECT_TRUE(mine.Holds(live));
}

// Twelve copies claim and release the same few paths and are killed at
// random moments, all at once. Once the grace of a second has passed (the
// locks are made older here instead of waiting), every path is free.
TEST_F(UsbClaims, CopiesKilledWhileClaimingLeaveNoPathBlocked)
{
    const QStringList paths = {QStringLiteral("/dev/hidraw40"), QStringLiteral("/dev/hidraw41"),
                               QStringLiteral("/dev/hidraw42")};
    std::mt19937 random(20261211);
    const int kTrials = 6;
    const int kCopies = 12;
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE(trial);
        std::vector<std::unique_ptr<QProcess>> copies;
        for (int k = 0; k < kCopies; ++k) {
            copies.push_back(std::make_unique<QProcess>());
            StartLoopingHelper(*copies.back(), paths);
        }
        for (auto& copy : copies) {
            ASSERT_TRUE(copy->waitForStarted(30000));
            QByteArray out;
            while (!out.contains("looping") && copy->waitForReadyRead(60000))
                out += copy->readAllStandardOutput();
            ASSERT_TRUE(out.contains("looping"));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(random)));
        for (auto& copy : copies)
            ::kill(pid_t(copy->processId()), SIGKILL);
        for (auto& copy : copies)
            ASSERT_TRUE(copy->waitForFinished(30000));

        for (const QString& name : QDir(m_dir.path()).entryList(QDir::Files))
            ASSERT_TRUE(AgeFile(QDir(m_dir.path()).filePath(name), 2));
        CUsbClaims claims;
        for (const QString& path : paths) {
            EXPECT_TRUE(claims.IsUsbPathFree(path)) << path.toStdString();
            EXPECT_TRUE(claims.Claim(path)) << path.toStdString();
            claims.Release(path);
        }
    }
}

// Not a test of its own: the copy of the program that the last test above
// starts. It claims and releases the paths it is given until it is killed
// (at most a minute).
TEST(UsbClaimsHelper, DISABLED_ClaimInALoop)
{
    const char* folder = std::getenv(HELPER_FOLDER_VAR);
    const char* paths = std::getenv(HELPER_PATHS_VAR);
    if (folder == nullptr || paths == nullptr)
        GTEST_SKIP();
    CAppSettings::SetFolder(QString::fromLocal8Bit(folder));
    const QStringList list = QString::fromLocal8Bit(paths).split(QLatin1Char('|'));
    std::printf("looping\n");
    std::fflush(stdout);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end) {
        for (const QString& path : list) {
            CUsbClaims claims;
            if (claims.Claim(path))
                claims.Release(path);
        }
    }
}

// Not a test of its own: the other copy of the program that the tests above
// start. It claims the path it is given and waits to be killed.
TEST(UsbClaimsHelper, DISABLED_ClaimAndWait)
{
    const char* folder = std::getenv(HELPER_FOLDER_VAR);
    const char* path = std::getenv(HELPER_PATH_VAR);
    if (folder == nullptr || path == nullptr)
        GTEST_SKIP();
    CAppSettings::SetFolder(QString::fromLocal8Bit(folder));
    CUsbClaims claims;
    ASSERT_TRUE(claims.Claim(QString::fromLocal8Bit(path)));
    std::printf("claimed\n");
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::seconds(60));
}

}  // namespace
