#include "velkapamet.h"

#include <cstdlib>

#include <unistd.h>

namespace slovnik {

void drzuvolnenoupamet()
{
    // Setting either fixes both: glibc no longer moves them as blocks are
    // freed.
    ::mallopt(M_MMAP_THRESHOLD, int(VelkaPamet<char>::velky));
    ::mallopt(M_TRIM_THRESHOLD, 16 << 20);
}

void pripravhaldu(std::size_t bajtu)
{
    void *const blok = std::malloc(bajtu);
    if (!blok)
        return;
    // A kernel without the request leaves the pages to be faulted in as
    // before. Freed, the block stays at the heap's top: under the trim
    // threshold, it is not given back.
    radprocelestranky(blok, bajtu, std::size_t(::sysconf(_SC_PAGESIZE)), MADV_POPULATE_WRITE);
    std::free(blok);
}

} // namespace slovnik
