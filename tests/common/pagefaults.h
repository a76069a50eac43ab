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
