#pragma once

// The regular files directly in a folder, and which of many names they do
// not hold, after one listing of the folder, so that a dictionary of many
// pictures does not ask the disk once for each of them.
//
// Both the folder's names and the names looked for are first written one
// after another into parts by their hashes; then each part of the folder's
// names is put into a table small enough to stay in the processor's caches
// and the same part of the names looked for is looked up in it. A large
// folder's names in one table would be read at random places far apart,
// three times a name.

#include "velkapamet.h"

#include <QString>

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include <dirent.h>

namespace slovnik {

// Names, each with its hash, kept in 2^bity parts by the top bits of the
// hash. A part is a chain of pieces of one growing block, each written from
// its start on.
class RozdeleneNazvy
{
public:
    // The longest name a folder can hold on this system, in bytes.
    static constexpr std::size_t nejdelsi = 255;
    // At most 2^nejvicbitu parts.
    static constexpr unsigned nejvicbitu = 12;

    // In 2^bity parts (bity at most nejvicbitu); about `bajtu` bytes of names
    // are expected, more take longer only.
    RozdeleneNazvy(unsigned bity, std::size_t bajtu);
    ~RozdeleneNazvy();
    RozdeleneNazvy(const RozdeleneNazvy &) = delete;
    RozdeleneNazvy &operator=(const RozdeleneNazvy &) = delete;

    // How many parts (as a power of two) suit about this many names: each
    // part small enough for the caches.
    static unsigned bityprocasti(std::size_t nazvu);

    // A hash of a name, worked out in a few steps for the short names files
    // have: 8 bytes at a time, the last ones read overlapping the others.
    static std::uint32_t hash(std::string_view nazev)
    {
        const char *p = nazev.data();
        const std::size_t n = nazev.size();
        std::uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
        const auto michej = [&h](std::uint64_t slovo) {
            h = (h ^ slovo) * 0xBF58476D1CE4E5B9ull;
            h ^= h >> 31;
        };
        if (n >= 8) {
            for (std::size_t i = 0; i + 8 < n; i += 8)
                michej(nacti<std::uint64_t>(p + i));
            michej(nacti<std::uint64_t>(p + n - 8));
        } else if (n >= 4) {
            michej(nacti<std::uint32_t>(p) | std::uint64_t(nacti<std::uint32_t>(p + n - 4)) << 32);
        } else if (n > 0) {
            michej(std::uint8_t(p[0]) | std::uint8_t(p[n / 2]) << 8 | std::uint8_t(p[n - 1]) << 16);
        }
        h = (h ^ (h >> 32)) * 0x94D049BB133111EBull;
        return std::uint32_t(h >> 32);
    }

    // Adds a name of at most `nejdelsi` bytes.
    void pridej(std::string_view nazev, std::uint32_t hash)
    {
        Cast &cast = m_casti[castpro(hash)];
        const std::size_t delka = zahlavi + nazev.size();
        if (cast.konec - cast.zapis < delka)
            novykus(cast);
        char *const p = m_blok + cast.zapis;
        const std::uint32_t hlavicka = (hash & dolnibity) | std::uint32_t(nazev.size()) << 24;
        std::memcpy(p, &hlavicka, 4);
        kopiruj(p + zahlavi, nazev);
        cast.zapis += delka;
        // The part's next names go on into the next line of memory, which
        // is fetched now so that it is at hand when they come: written to
        // for the first time, each line would otherwise hold up the names
        // that fill it.
        __builtin_prefetch(m_blok + cast.zapis + 64, 1);
        ++cast.pocet;
        ++m_pocet;
    }

    // Where the records lie: each record's place is counted from here, and
    // is never 0.
    const char *zacatek() const { return m_blok; }

    unsigned bity() const { return m_bity; }
    std::size_t pocet() const { return m_pocet; }
    std::size_t pocetcasti() const { return m_casti.size(); }
    std::size_t pocetvcasti(std::size_t cast) const { return m_casti[cast].pocet; }

    // Calls f(record) for every name of a part, a record being a word of
    // the low 24 bits of its hash (the top ones are its part's) below its
    // length, then its bytes; see hashzaznamu etc.
    template <typename F> void projdi(std::size_t cast, F &&f) const
    {
        const Cast &c = m_casti[cast];
        const char *const blok = m_blok;
        for (std::size_t kus = c.prvni; kus != 0;) {
            const Kus hlavicka = kusna(kus);
            const char *const konec = blok + (hlavicka.dalsi == 0 ? c.zapis : hlavicka.konec);
            // The place of the next record is held in a register: f may
            // call out, and the block's address, read anew after each
            // call, would put a load before every record.
            for (const char *zaznam = blok + kus + sizeof(Kus); zaznam < konec;) {
                f(zaznam);
                zaznam += zahlavi + delkazaznamu(zaznam);
            }
            kus = hlavicka.dalsi;
        }
    }

    // The low 24 bits of a record's hash.
    static std::uint32_t hashzaznamu(const char *zaznam)
    {
        return nacti<std::uint32_t>(zaznam) & dolnibity;
    }
    static std::size_t delkazaznamu(const char *zaznam)
    {
        return nacti<std::uint32_t>(zaznam) >> 24;
    }
    static std::string_view nazevzaznamu(const char *zaznam)
    {
        return std::string_view(zaznam + zahlavi, delkazaznamu(zaznam));
    }

    std::size_t castpro(std::uint32_t hash) const
    {
        return m_bity == 0 ? 0 : hash >> (32 - m_bity);
    }

    // Whether two names are the same bytes; short ones are compared a word
    // or two at a time, as the hash reads them.
    static bool stejne(std::string_view a, std::string_view b)
    {
        const std::size_t n = a.size();
        if (n != b.size())
            return false;
        const char *const p = a.data();
        const char *const q = b.data();
        if (n >= 8 && n <= 16)
            return nacti<std::uint64_t>(p) == nacti<std::uint64_t>(q)
                && nacti<std::uint64_t>(p + n - 8) == nacti<std::uint64_t>(q + n - 8);
        if (n >= 4 && n < 8)
            return nacti<std::uint32_t>(p) == nacti<std::uint32_t>(q)
                && nacti<std::uint32_t>(p + n - 4) == nacti<std::uint32_t>(q + n - 4);
        return std::memcmp(p, q, n) == 0;
    }

private:
    template <typename T> static T nacti(const char *p)
    {
        T value;
        std::memcpy(&value, p, sizeof value);
        return value;
    }
    // Copies a name the same way.
    static void kopiruj(char *cil, std::string_view nazev)
    {
        const char *const p = nazev.data();
        const std::size_t n = nazev.size();
        if (n >= 8 && n <= 16) {
            std::memcpy(cil, p, 8);
            std::memcpy(cil + n - 8, p + n - 8, 8);
        } else if (n >= 4 && n < 8) {
            std::memcpy(cil, p, 4);
            std::memcpy(cil + n - 4, p + n - 4, 4);
        } else {
            std::memcpy(cil, p, n);
        }
    }

    static constexpr std::size_t zahlavi = 4;
    static constexpr std::uint32_t dolnibity = 0xFFFFFF;
    // A piece starts with where the next one of its part starts (0: none)
    // and where its records end.
    struct Kus
    {
        std::size_t dalsi = 0;
        std::size_t konec = 0;
    };
    struct Cast
    {
        std::size_t prvni = 0; // the first piece, 0 before the first name
        std::size_t zapis = 0; // where the next record goes
        std::size_t konec = 0; // and the end of its piece
        std::size_t pocet = 0;
    };
    Kus kusna(std::size_t misto) const
    {
        Kus kus;
        std::memcpy(&kus, m_blok + misto, sizeof kus);
        return kus;
    }
    // Starts a new piece of the part.
    void novykus(Cast &cast);

    unsigned m_bity;
    std::vector<Cast> m_casti;
    std::size_t m_pocet = 0;
    // The block, and how much of it the pieces use; offset 0 is not used,
    // so that 0 can mean no piece.
    char *m_blok = nullptr;
    std::size_t m_velikost = 0;
    std::size_t m_pouzito = 0;
};

// One listing of a folder: the names of its regular files (and links that
// lead to one).
class SouboryVeSlozce
{
public:
    // Lists the folder into 2^bity parts; a folder that cannot be listed
    // holds no files.
    SouboryVeSlozce(const QString &slozka, unsigned bity);

    // The names among `hledane` (in as many parts as the folder's names)
    // that are no file's name in the folder, exactly as its bytes stand,
    // in no particular order; their bytes are those kept in `hledane`.
    std::vector<std::string_view> chybejici(const RozdeleneNazvy &hledane) const;

private:
    SouboryVeSlozce(DIR *dir, unsigned bity);
    static std::size_t velikost(DIR *dir);

    RozdeleneNazvy m_nazvy;
};

} // namespace slovnik
