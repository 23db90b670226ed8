#pragma once
// A POSIX file descriptor closed when it goes out of scope, unless closed
// before.
class CFileDescriptor {
public:
    explicit CFileDescriptor(int fd) : m_fd(fd) {}
    ~CFileDescriptor() { Close(); }
    CFileDescriptor(const CFileDescriptor&) = delete;
    CFileDescriptor& operator=(const CFileDescriptor&) = delete;

    int Get() const { return m_fd; }
    // False when close reports an error (a delayed write error, for one).
    bool Close();

private:
    int m_fd;
};
