#pragma once
// A POSIX file descriptor closed when it goes out of scope, unless closed
// before.
#include <utility>

class CFileDescriptor {
public:
    explicit CFileDescriptor(int fd) : m_fd(fd) {}
    ~CFileDescriptor() { Close(); }
    CFileDescriptor(const CFileDescriptor&) = delete;
    CFileDescriptor& operator=(const CFileDescriptor&) = delete;

    int Get() const { return m_fd; }
    // Gives the descriptor up to the caller, who closes it.
    int Release() { return std::exchange(m_fd, -1); }
    // False when close reports an error (a delayed write error, for one).
    bool Close();

private:
    int m_fd;
};
