/*
 * Counts the heap allocations of one thread by installing, once per process, a sanitizer malloc
 * hook that updates file-level atomics. The constructor resets the totals, records the minimum
 * size and the calling thread, and then switches counting on. The destructor switches counting
 * off. The getters read the totals while counting runs. Only one counter may be live at a time,
 * which an assert checks. Without an address or thread sanitizer no hook is installed, so every
 * total stays zero and Available() reports false.
 */
#include "tests/common/AllocationCounter.h"

#include <pthread.h>

#include <atomic>
#include <cassert>
#include <mutex>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ORVANE_ALLOCATION_HOOK 1
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, std::size_t),
                                                         void (*freeHook)(const volatile void*));
#else
#define ORVANE_ALLOCATION_HOOK 0
#endif

namespace {
// The hook runs inside the allocator, on every thread: it may neither
// allocate nor lock, so it reads and writes atomics only.
std::atomic<bool> g_counting{false};
std::atomic<pthread_t> g_thread{};
std::atomic<std::size_t> g_minimum{0};
std::atomic<long> g_count{0};
std::atomic<std::size_t> g_bytes{0};
std::atomic<std::size_t> g_largest{0};

[[maybe_unused]] void OnAllocation(const volatile void*, std::size_t size)
{
    // Three filters apply: counting must be on, the allocation must come from the recorded thread
    // (allocations on every thread pass through this hook), and its size must reach the minimum.
    // pthread_equal is used because pthread_t need not be an integer.
    if (!g_counting.load(std::memory_order_relaxed) || !pthread_equal(g_thread.load(), pthread_self()) ||
        size < g_minimum.load(std::memory_order_relaxed))
        return;
    g_count.fetch_add(1, std::memory_order_relaxed);
    g_bytes.fetch_add(size, std::memory_order_relaxed);
    std::size_t largest = g_largest.load(std::memory_order_relaxed);
    // A lock-free maximum: on failure compare_exchange_weak reloads largest, so the loop ends once
    // size is no longer greater or the store succeeds. For example, with largest 64 and size 100
    // it stores 100; if another store of 200 races in first, the loop simply stops.
    while (size > largest && !g_largest.compare_exchange_weak(largest, size, std::memory_order_relaxed)) {
    }
}

[[maybe_unused]] void OnFree(const volatile void*) {}

void InstallOnce()
{
#if ORVANE_ALLOCATION_HOOK
    // call_once installs the hook a single time however many counters are constructed.
    static std::once_flag once;
    std::call_once(once, [] { __sanitizer_install_malloc_and_free_hooks(OnAllocation, OnFree); });
#endif
}
}  // namespace

CAllocationCounter::CAllocationCounter(std::size_t minimumBytes)
{
    assert(!g_counting.load());
    InstallOnce();
    g_count = 0;
    g_bytes = 0;
    g_largest = 0;
    g_minimum = minimumBytes;
    g_thread = pthread_self();
    // Counting is switched on last, after the totals, the minimum and the thread have been reset.
    g_counting = true;
}

CAllocationCounter::~CAllocationCounter()
{
    g_counting = false;
}

bool CAllocationCounter::Available()
{
    return ORVANE_ALLOCATION_HOOK != 0;
}

long CAllocationCounter::Count() const
{
    return g_count.load();
}

std::size_t CAllocationCounter::Bytes() const
{
    return g_bytes.load();
}

std::size_t CAllocationCounter::Largest() const
{
    return g_largest.load();
}
