/*
 * Close acts at most once: afterwards the descriptor reads -1 and further calls return true.
 */
#include "platform/core/FileDescriptor.h"

#include <unistd.h>

bool CFileDescriptor::Close()
{
    if (m_fd < 0)
        return true;
    const int result = ::close(m_fd);
    m_fd = -1;
    return result == 0;
}
