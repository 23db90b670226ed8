/*
 * Routes every message box of the program through one of two replaceable handlers, one for the
 * program's boxes and one for the system's. Each handler is copied under a shared mutex and called
 * outside it. Two per-thread mechanisms defer boxes. A hold count queues OK boxes, and refuses
 * questions, until the count falls back to zero. A stack of open notice batches gathers distinct
 * notices, minus any a quiet batch names, until the outermost batch ends. Holds must be released,
 * and batches ended, on the thread that took them.
 */
#include "platform/core/MessageBoxHook.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/core/CheckedBuild.h"
#include "platform/core/Language.h"

namespace {
// Guards both handler slots, and is held only to copy or swap one, never across a call.
std::mutex g_handlerMutex;
MessageBoxHandler g_handler;
SystemMessageBoxHandler g_systemHandler;

struct HeldBox {
    QString text;
    unsigned type;
    int helpId;
};
// Hold depth of this thread; OK boxes are queued while it is above zero.
thread_local int t_nHolds = 0;
// Created by the first box queued during a hold and deleted when the last hold ends, so it is null
// whenever nothing is queued.
thread_local std::vector<HeldBox>* t_pHeld = nullptr;

struct BatchedNotice {
    QString chinese;
    QString english;
    bool operator==(const BatchedNotice& other) const
    {
        return chinese == other.chinese && english == other.english;
    }
};
// One open notice batch: quiet ones name the notice they drop.
struct OpenBatch {
    bool quiet;
    BatchedNotice dropped;
};
// The batches open on this thread, innermost last, and the notices they
// gathered; both exist only while a batch is open.
thread_local std::vector<OpenBatch>* t_pOpenBatches = nullptr;
thread_local std::vector<BatchedNotice>* t_pBatched = nullptr;

void BeginBatch(OpenBatch batch)
{
    if (t_pOpenBatches == nullptr)
        t_pOpenBatches = new std::vector<OpenBatch>;
    t_pOpenBatches->push_back(std::move(batch));
}

void ShowNotice(const QString& chinese, const QString& english)
{
    // Read when the notice is shown, so a batched notice takes the language current at the end of
    // its batch.
    if (g_bChinese)
        AppMessageBox(chinese, MB_OK, -2);
    else
        AppMessageBox(english, MB_OK, -3);
}

// Used while no handler is installed; answers IDOK whatever the type, a question included.
int DefaultHandler(const QString& text, unsigned, int)
{
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    return IDOK;
}

// A question asked while this thread holds its boxes (see HoldMessageBoxes
// for why it is neither held nor shown).
int RefuseHeldQuestion(const QString& text, unsigned type)
{
    std::fprintf(stderr,
                 "Message box question asked while message boxes are held (under a lock): \"%s\" (type 0x%x)%s\n",
                 text.toUtf8().constData(), type, ORVANE_CHECKED_BUILD ? "" : "; not shown, answered No/Cancel");
#if ORVANE_CHECKED_BUILD
    // A checked build ends the process here, so the return below is reached only in a release
    // build.
    std::abort();
#endif
    return UnansweredResult(type);
}
}  // namespace

bool AsksQuestion(unsigned type)
{
    // Only the low four bits count: MB_YESNO | MB_ICONQUESTION (0x24) masks to 0x4 and asks;
    // MB_ICONERROR alone (0x10) masks to 0 and does not.
    return (type & MB_TYPEMASK) != MB_OK;
}

int UnansweredResult(unsigned type)
{
    // MB_YESNOCANCEL (0x3) or MB_RETRYCANCEL (0x5) fall to the default and answer IDCANCEL.
    switch (type & MB_TYPEMASK) {
    case MB_OK: return IDOK;
    case MB_YESNO: return IDNO;
    default: return IDCANCEL;
    }
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    std::lock_guard<std::mutex> lock(g_handlerMutex);
    MessageBoxHandler previous = std::move(g_handler);
    g_handler = std::move(handler);
    return previous;
}

int AppMessageBox(const QString& text, unsigned type, int helpId)
{
    // The hold is checked before any handler, so it also holds boxes that would go to the default
    // handler.
    if (t_nHolds > 0) {
        if (AsksQuestion(type))
            return RefuseHeldQuestion(text, type);
        if (t_pHeld == nullptr)
            t_pHeld = new std::vector<HeldBox>;
        // The caller gets IDOK now; whatever the handler answers when the box is replayed is
        // discarded.
        t_pHeld->push_back({text, type, helpId});
        return IDOK;
    }
    MessageBoxHandler handler;
    {
        std::lock_guard<std::mutex> lock(g_handlerMutex);
        // Working on a copy keeps this handler callable even if SetMessageBoxHandler replaces the
        // slot while its box is up.
        handler = g_handler;
    }
    // The handler may run a modal loop: it is never called under the lock.
    return handler ? handler(text, type, helpId) : DefaultHandler(text, type, helpId);
}

SystemMessageBoxHandler SetSystemMessageBoxHandler(SystemMessageBoxHandler handler)
{
    std::lock_guard<std::mutex> lock(g_handlerMutex);
    SystemMessageBoxHandler previous = std::move(g_systemHandler);
    g_systemHandler = std::move(handler);
    return previous;
}

int SystemMessageBox(const QString& caption, const QString& text, unsigned type)
{
    SystemMessageBoxHandler handler;
    {
        std::lock_guard<std::mutex> lock(g_handlerMutex);
        handler = g_systemHandler;
    }
    if (handler)
        return handler(caption, text, type);
    std::fprintf(stderr, "%s: %s\n", caption.toUtf8().constData(), text.toUtf8().constData());
    return IDOK;
}

void AppNoticeBox(const QString& chinese, const QString& english)
{
    if (t_pOpenBatches == nullptr) {
        ShowNotice(chinese, english);
        return;
    }
    const BatchedNotice notice{chinese, english};
    // A quiet batch anywhere on the stack drops its notice, so a plain batch opened inside a quiet
    // one stays quiet about it.
    for (const OpenBatch& batch : *t_pOpenBatches) {
        if (batch.quiet && batch.dropped == notice)
            return;
    }
    if (t_pBatched == nullptr)
        t_pBatched = new std::vector<BatchedNotice>;
    // Duplicates are matched on both texts and the first is kept, which keeps first-asked order.
    for (const BatchedNotice& gathered : *t_pBatched) {
        if (gathered == notice)
            return;
    }
    t_pBatched->push_back(notice);
}

void BeginNoticeBatch()
{
    BeginBatch({false, {}});
}

void BeginQuietNoticeBatch(const QString& chinese, const QString& english)
{
    BeginBatch({true, {chinese, english}});
}

void EndNoticeBatch()
{
    // An end with no open batch does nothing.
    if (t_pOpenBatches == nullptr)
        return;
    t_pOpenBatches->pop_back();
    // Inner batches only pop; notices are shown by the end of the outermost one.
    if (!t_pOpenBatches->empty())
        return;
    delete t_pOpenBatches;
    t_pOpenBatches = nullptr;
    if (t_pBatched != nullptr) {
        std::vector<BatchedNotice> batched;
        batched.swap(*t_pBatched);
        delete t_pBatched;
        t_pBatched = nullptr;
        // Shown after the batch is closed: a refresh the box's own modal loop
        // runs opens a batch of its own.
        for (const BatchedNotice& notice : batched)
            ShowNotice(notice.chinese, notice.english);
    }
}

void HoldMessageBoxes()
{
    ++t_nHolds;
}

void ReleaseMessageBoxes()
{
    if (t_nHolds > 0 && --t_nHolds == 0 && t_pHeld != nullptr) {
        std::vector<HeldBox> held;
        held.swap(*t_pHeld);
        delete t_pHeld;
        t_pHeld = nullptr;
        // Replayed with the hold count at zero, so each reaches the handler in the order asked.
        for (const HeldBox& box : held)
            AppMessageBox(box.text, box.type, box.helpId);
    }
}
