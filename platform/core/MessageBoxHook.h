#pragma once
// The one entry point every message box of the program goes through. The
// window toolkit installs the real dialog; tests install a recorder, so no
// test ever blocks on a window.
#include <functional>
#include <QString>

// Button sets and icons of the type argument.
enum : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_TYPEMASK = 0xF,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_ICONMASK = 0xF0,
};

// Results.
enum : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7,
};

// text, type, help id -> result. The help id selects caption and time-out
// (0 none, 2000/2001 closing by themselves, -2..-5 fixed captions).
using MessageBoxHandler = std::function<int(const QString& text, unsigned type, int helpId)>;

// Installs the handler and returns the previous one. An empty handler
// restores the default, which writes the text to standard error and answers
// IDOK (used before any window exists).
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// Shows a message box through the installed handler; callable from the UI
// thread only, like any window. While this thread holds message boxes (see
// below) an OK box is queued instead and IDOK is answered at once; a
// question is never held (see HoldMessageBoxes).
int AppMessageBox(const QString& text, unsigned type = MB_OK, int helpId = 0);

// Whether a box of this type asks something: any button set but OK alone.
// Icon bits do not count (the caller of an OK box reads no answer).
bool AsksQuestion(unsigned type);

// The answer of a box that nobody answers (its time-out, Escape, the close
// box): IDOK for OK alone, IDNO for Yes and No, IDCANCEL for every other
// button set. Never the affirmative of a question.
int UnansweredResult(unsigned type);

// A notice with an OK button in the language g_bChinese picks, under that
// language's fixed prompt caption (help id -2 or -3). Inside a notice batch
// (below) it is shown once, when the batch ends.
void AppNoticeBox(const QString& chinese, const QString& english);

// A notice batch gathers the notices asked for on this thread while it is
// open: each distinct notice is shown once, in the order first asked, when
// the outermost batch ends. A refresh of many fields opens one, so that a
// screen full of out-of-range values tells the user once, after the whole
// screen is drawn, instead of burying them under a box per field. Take it
// with CNoticeBatch.
//
// A quiet batch is a batch that drops one notice, the one it names (by its
// Chinese and its English text), while it is open, also inside batches
// opened within it; the same notice gathered before it opened stays. For a
// refresh that another one, already on its way, repeats and tells. Every
// other notice is gathered and shown as in any batch.
void BeginNoticeBatch();
void BeginQuietNoticeBatch(const QString& chinese, const QString& english);
// Ends the batch opened last on this thread, quiet or not.
void EndNoticeBatch();

// The system's own message box, apart from the program's: a caption, a
// text and an icon, with no help id and no time-out. Only the serial port's
// configuration errors use it. Like AppMessageBox it has one injectable
// handler; the default writes caption and text to standard error and
// answers IDOK. UI thread only.
using SystemMessageBoxHandler = std::function<int(const QString& caption, const QString& text, unsigned type)>;
SystemMessageBoxHandler SetSystemMessageBoxHandler(SystemMessageBoxHandler handler);
int SystemMessageBox(const QString& caption, const QString& text, unsigned type = MB_OK);

// A box is a modal loop, and a lock that other threads wait for must never
// be held across one. Code that holds such a lock holds message boxes on its
// thread for that time: OK boxes asked for meanwhile are shown, in order,
// when the last hold ends.
//
// A question (AsksQuestion) is never held: its caller acts on the answer at
// once, so a held question would be answered before the user saw it. Asking
// one during a hold is a fault of the caller. A checked build
// (CheckedBuild.h) stops there, naming the question. A release build does
// not show it, now or later, answers UnansweredResult (No or Cancel, as
// Escape or the close box would: every caller already takes that as leaving
// things as they are) and writes a warning to standard error.
// Showing it at once instead would run a modal loop under the lock: the I/O
// worker would wait behind it for the parameter set, and the loop would run
// other commands in the middle of a half-built command sequence.
void HoldMessageBoxes();
void ReleaseMessageBoxes();
