/*
 * Defines the lock state as unlocked, with no pending clear and an empty password.
 */
#include "model/DataLockState.h"

std::atomic<bool> g_bDataLocked{false};
std::atomic<bool> g_bClearLockMarker{false};
CDeviceText g_strLockPassword;
