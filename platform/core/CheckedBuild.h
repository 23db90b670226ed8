#pragma once
// ORVANE_CHECKED_BUILD is 1 in debug builds and in every sanitizer build,
// whatever its optimisation (the fuzz build is optimised and still checked),
// and 0 in release builds. A checked build stops at once, with a message,
// where code breaks one of the program's own rules; a release build takes
// the safe way out and says so on standard error.
#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ORVANE_CHECKED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define ORVANE_CHECKED_BUILD 1
#endif
#endif
#ifndef ORVANE_CHECKED_BUILD
#define ORVANE_CHECKED_BUILD 0
#endif
