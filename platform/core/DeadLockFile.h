#pragma once
// Lock files (QLockFile's) that a copy of the program left when it died.
//
// QLockFile frees a lock whose file names a process that is gone, or one
// older than its stale time. A copy killed between making the file and
// writing its process id into it leaves an empty lock that names nobody:
// with a stale time of 0 nothing ever frees it, and QSettings' own lock
// (30 s) keeps every settings write of every copy waiting that long.
//
// Here a lock's owner is alive while it holds the file's flock (QLockFile
// takes one as it makes the file and keeps it while it holds the lock), or
// while the process the file names runs (or runs on another host, which
// cannot be asked). A lock that names a process that is gone is removed at
// once; one that names nobody (an empty or unreadable file) once it is
// older than a short grace, within which a live maker has long written its
// id.
#include <QString>

enum class LockFileState {
    None,     // no file there
    Alive,    // an owner is alive, or the file cannot be judged: kept
    Young,    // no owner shown alive, but younger than the grace: kept
    Removed,  // no owner shown alive and older than the grace: removed
};

// Long enough for any live maker to write its id; short enough that no
// user notices the wait.
constexpr int DEAD_LOCK_GRACE_MS = 1000;

// Judges lockFile and removes it when no owner of it can be shown alive
// (and, when it names nobody, it is older than graceMs). Never removes a
// file whose flock someone holds, nor one replaced by a new lock meanwhile.
LockFileState ClearDeadLockFile(const QString& lockFile, int graceMs = DEAD_LOCK_GRACE_MS);

// As ClearDeadLockFile, but a lock that is still young is waited for (at
// most graceMs) and then removed. Returns what was found last.
LockFileState WaitOutDeadLockFile(const QString& lockFile, int graceMs = DEAD_LOCK_GRACE_MS);
