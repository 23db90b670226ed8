#include "platform/core/ExitGuard.h"

#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace {

std::atomic<bool> g_bExitGuardArmed{false};

void EndAtOnce(int status, void*)
{
    if (!g_bExitGuardArmed.load())
        return;
    // What exit() would have written of the standard streams' buffers.
    std::fflush(nullptr);
    ::_exit(status);
}

}  // namespace

void CExitGuard::Arm()
{
    g_bExitGuardArmed = true;
    // on_exit, unlike atexit, hands the handler the status exit() was given.
    ::on_exit(EndAtOnce, nullptr);
}

void CExitGuard::Disarm()
{
    g_bExitGuardArmed = false;
}
