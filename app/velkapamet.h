#pragma once

// Memory for large blocks that live a short while. Mapped straight from the
// system in huge pages where it allows them, such a block of many megabytes
// costs the kernel a few page faults instead of one for every 4 KiB page,
// each of which is dear in a virtual machine; smaller blocks come from the
// usual heap.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include <malloc.h>
#include <sys/mman.h>

namespace slovnik {

// The program's allocator keeps up to 16 MiB freed at the top of its heap for
// the blocks that follow, and maps on their own only blocks of 8 MiB and more
// (as VelkaPamet does). A test on a dictionary of 100,000 lines takes about
// 10 MB while it starts and gives it back when it ends; handed back to the
// system each time, every page of it was faulted in afresh at the next start,
// which in a virtual machine cost more than all the start's own work. Called
// once, first thing in the program.
void drzuvolnenoupamet();

// Takes the heap's next `bajtu` bytes from the system in one request and
// leaves them free for the blocks that follow. Each fresh page costs a page
// fault at its first touch, and in a virtual machine a fault costs about
// twice what asking for the same pages at once does; the first window alone
// takes some 2 MiB of heap. After drzuvolnenoupamet, and for less than the
// 8 MiB from which blocks are mapped on their own.
void pripravhaldu(std::size_t bajtu);

// The size of a huge page.
constexpr std::size_t velkastranka = std::size_t(2) << 20;

// Gives the system `rada` (an madvise advice) for the whole pages of
// `stranka` bytes that lie inside the `bajtu` bytes at `p`.
inline void radprocelestranky(void *p, std::size_t bajtu, std::size_t stranka, int rada)
{
    const auto zacatek = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t od = (zacatek + stranka - 1) & ~(stranka - 1);
    const std::uintptr_t po = (zacatek + bajtu) & ~(stranka - 1);
    if (po > od)
        ::madvise(reinterpret_cast<void *>(od), po - od, rada);
}

// Asks the system to give the whole huge pages inside the `bajtu` bytes at
// `p` as huge pages when they are first touched.
inline void radejivelkestranky(void *p, std::size_t bajtu)
{
    radprocelestranky(p, bajtu, velkastranka, MADV_HUGEPAGE);
}

template <typename T> struct VelkaPamet
{
    using value_type = T;

    VelkaPamet() = default;
    template <typename U> VelkaPamet(const VelkaPamet<U> &) { }

    T *allocate(std::size_t n)
    {
        const std::size_t bajtu = n * sizeof(T);
        if (bajtu < velky)
            return std::allocator<T>().allocate(n);
        // Mapped with room to start at a huge page's edge; the room not
        // needed is given back.
        const std::size_t delka = zaokrouhli(bajtu);
        void *const mapa = ::mmap(nullptr, delka + velkastranka, PROT_READ | PROT_WRITE,
            MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapa == MAP_FAILED)
            throw std::bad_alloc();
        const auto zacatek = reinterpret_cast<std::uintptr_t>(mapa);
        const std::uintptr_t blok
            = (zacatek + velkastranka - 1) & ~std::uintptr_t(velkastranka - 1);
        if (blok > zacatek)
            ::munmap(mapa, blok - zacatek);
        if (const std::size_t zbytek = velkastranka - (blok - zacatek))
            ::munmap(reinterpret_cast<void *>(blok + delka), zbytek);
        radejivelkestranky(reinterpret_cast<void *>(blok), delka);
        return reinterpret_cast<T *>(blok);
    }

    void deallocate(T *p, std::size_t n)
    {
        const std::size_t bajtu = n * sizeof(T);
        if (bajtu < velky)
            std::allocator<T>().deallocate(p, n);
        else
            ::munmap(p, zaokrouhli(bajtu));
    }

    friend bool operator==(const VelkaPamet &, const VelkaPamet &) { return true; }
    friend bool operator!=(const VelkaPamet &, const VelkaPamet &) { return false; }

    // Blocks from this size up are mapped straight from the system.
    static constexpr std::size_t velky = std::size_t(8) << 20;

private:
    static std::size_t zaokrouhli(std::size_t bajtu)
    {
        return (bajtu + velkastranka - 1) & ~(velkastranka - 1);
    }
};

} // namespace slovnik
