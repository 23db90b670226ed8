#pragma once
// A FIFO that nobody writes, and a watchdog for a command that must refuse
// it at once: a reader that opens it the blocking way waits in open() until
// a writer comes. The watchdog lets the command run on the test's thread;
// when a reader is still inside the FIFO after a generous grace it plays the
// writer once (opens and closes the FIFO), so the reader gets an end of file
// and the test fails instead of hanging.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <QByteArray>
#include <QFile>
#include <QString>

// Makes a FIFO at path (the test's own folder).
inline void MakeFifo(const QString& path)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
}

class CFifoWatchdog {
public:
    explicit CFifoWatchdog(const QString& fifo, std::chrono::milliseconds grace = std::chrono::seconds(5))
        : m_path(QFile::encodeName(fifo)), m_thread([this, grace] { Watch(grace); })
    {
    }
    ~CFifoWatchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bStop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    CFifoWatchdog(const CFifoWatchdog&) = delete;
    CFifoWatchdog& operator=(const CFifoWatchdog&) = delete;

    // True when a reader had to be set free: the command blocked.
    bool Fired() const { return m_bFired; }

private:
    void Watch(std::chrono::milliseconds grace)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_wake.wait_for(lock, grace, [this] { return m_bStop; }))
            return;
        // A writer's open without waiting succeeds only while a reader has
        // the FIFO open: that reader has been in it since the grace began.
        while (!m_wake.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_bStop; })) {
            const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_bFired = true;
                ::close(fd);
            }
        }
    }

    const QByteArray m_path;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_bStop = false;
    std::atomic<bool> m_bFired{false};
    std::thread m_thread;
};
