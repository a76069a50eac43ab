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
    const auto stranka = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    const auto zacatek = reinterpret_cast<std::uintptr_t>(blok);
    const std::uintptr_t od = (zacatek + stranka - 1) & ~(stranka - 1);
    const std::uintptr_t po = (zacatek + bajtu) & ~(stranka - 1);
    // A kernel without the request leaves the pages to be faulted in as
    // before. Freed, the block stays at the heap's top: under the trim
    // threshold, it is not given back.
    if (po > od)
        ::madvise(reinterpret_cast<void *>(od), po - od, MADV_POPULATE_WRITE);
    std::free(blok);
}

} // namespace slovnik
