#pragma once

// The minor page faults this process has taken so far: each fresh page it
// touches counts one.

#include <sys/resource.h>

inline long minorPageFaults()
{
    rusage usage = {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Under AddressSanitizer every allocation goes through the sanitizer's own
// allocator, which keeps freed blocks aside and touches shadow pages, so the
// count says nothing about how the program reuses its memory.
#if defined(__SANITIZE_ADDRESS__)
#define MOPIK_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MOPIK_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef MOPIK_ADDRESS_SANITIZER
constexpr bool pageFaultsShowOurMemory = false;
#else
constexpr bool pageFaultsShowOurMemory = true;
#endif
