#pragma once
// Counts the heap allocations the calling thread makes while the counter
// lives: every malloc, new, realloc, whoever asks (our code, Qt, the C
// library). It listens through the sanitizer runtime's allocation hook, so it
// counts in the sanitizer builds the tests run in; elsewhere Available() is
// false and nothing is counted. One counter at a time.
#include <cstddef>

class CAllocationCounter {
public:
    // Counts the allocations of at least minimumBytes.
    explicit CAllocationCounter(std::size_t minimumBytes = 0);
    ~CAllocationCounter();
    CAllocationCounter(const CAllocationCounter&) = delete;
    CAllocationCounter& operator=(const CAllocationCounter&) = delete;

    static bool Available();

    long Count() const;
    std::size_t Bytes() const;
    std::size_t Largest() const;
};
