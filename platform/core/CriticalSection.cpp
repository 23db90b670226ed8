/*
 * Each hold raises the depth count inside the mutex, and each release lowers it before unlocking,
 * so IsLocked never reports a free lock as held.
 */
#include "platform/core/CriticalSection.h"

#include "platform/core/MessageBoxHook.h"

void CCriticalSection::lock()
{
    HoldMessageBoxes();
    m_mutex.lock();
    m_nDepth.fetch_add(1);
}

bool CCriticalSection::try_lock()
{
    // Message boxes are held only once the mutex is taken, so a failed try leaves nothing to
    // release.
    if (!m_mutex.try_lock())
        return false;
    HoldMessageBoxes();
    m_nDepth.fetch_add(1);
    return true;
}

void CCriticalSection::unlock()
{
    m_nDepth.fetch_sub(1);
    m_mutex.unlock();
    ReleaseMessageBoxes();
}

bool CCriticalSection::IsLocked() const
{
    return m_nDepth.load() > 0;
}
