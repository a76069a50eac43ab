#include "velkapamet.h"

namespace slovnik {

void drzuvolnenoupamet()
{
    // Setting either fixes both: glibc no longer moves them as blocks are
    // freed.
    ::mallopt(M_MMAP_THRESHOLD, int(VelkaPamet<char>::velky));
    ::mallopt(M_TRIM_THRESHOLD, 16 << 20);
}

} // namespace slovnik
