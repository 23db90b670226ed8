#pragma once
// Ends the process at once, with the status exit() was given, when exit()
// is called while the program's threads run: Qt calls it when the display
// connection breaks (a logout, a lost remote display), and any thread may
// call it. exit() would run the destructors of the static and global
// objects (the application with its document among them) while the I/O
// worker and the other threads still scan them. Armed, the guard ends the
// process before any of those destructors runs; nothing is destroyed under
// a running thread.
//
// Nothing the user keeps is lost by skipping the destructors: every file is
// written to a temporary and renamed over its target whole, the settings
// are synced to disk with every write, and a device claim left by a process
// that is gone is taken back by the next start.
//
// The orderly end (the window closed, SIGINT or SIGTERM, which close it)
// stops every thread first and then disarms the guard, so that the return
// from main runs the destructors as usual.
class CExitGuard {
public:
    CExitGuard() = delete;

    // From now on an exit() ends the process at once. Each call puts the
    // guard at the head of the exit handlers again: exit() runs its handlers
    // newest first, so an Arm() after start-up runs before the destructors
    // of every static object that start-up made. Any thread.
    static void Arm();
    // Every thread of the program has stopped: exit() runs the handlers and
    // destructors as usual again. Any thread.
    static void Disarm();
};
