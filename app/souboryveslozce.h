#pragma once

// The regular files directly in a folder, found by name after one listing
// of the folder, so that a dictionary of many pictures does not ask the disk
// once for each of them.

#include "velkapamet.h"

#include <QString>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace slovnik {

class SouboryVeSlozce
{
public:
    // Lists the folder; a folder that cannot be listed holds no files.
    explicit SouboryVeSlozce(const QString &slozka);

    // Whether a regular file (or a link that leads to one) whose name is
    // exactly these bytes lies in the folder. A name with "/" never does: it
    // names something below the folder.
    bool obsahuje(std::string_view nazev) const { return obsahuje(nazev, hash(nazev)); }
    // The same with the name's hash already known.
    bool obsahuje(std::string_view nazev, std::uint32_t hash) const
    {
        return obsahuje(nazev, hash, hash & (m_tabulka.size() - 1));
    }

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
    // The same, the search starting at the slot predctinazev gave for this
    // hash.
    bool obsahuje(std::string_view nazev, std::uint32_t hash, std::size_t misto) const
    {
        return m_tabulka[najdi(hash, nazev, misto)].zacatek != 0;
    }

    // A lookup in three steps, each a while before the next, so that the
    // memory it reads is fetched into the processor's caches meanwhile: the
    // table is far larger than the caches. First the slot where a name of
    // this hash would lie is fetched.
    void predcti(std::uint32_t hash) const
    {
        __builtin_prefetch(&m_tabulka[hash & (m_tabulka.size() - 1)]);
    }
    // Then that slot is read and the stored name of the first slot with
    // this hash fetched; gives the slot, where obsahuje goes on.
    std::size_t predctinazev(std::uint32_t hash) const;

private:
    template <typename T> static T nacti(const char *p)
    {
        T value;
        std::memcpy(&value, p, sizeof value);
        return value;
    }

    // A slot of the table: the name's hash and where it starts in the block
    // of names, counted from 1; 0 marks a free slot.
    struct Misto
    {
        std::uint32_t hash = 0;
        std::uint32_t zacatek = 0;
    };

    // The slot that holds this name, or the free slot where it would go,
    // searched from the slot `od` on (the name's first slot, or one before
    // any slot of the name's hash).
    std::size_t najdi(std::uint32_t hash, std::string_view nazev, std::size_t od) const;

    // The names as the bytes the file system holds, each followed by a zero
    // byte (which no name holds), in one block, found through a table of
    // their hashes that is never more than half full.
    std::basic_string<char, std::char_traits<char>, VelkaPamet<char>> m_nazvy;
    std::vector<Misto, VelkaPamet<Misto>> m_tabulka;
};

} // namespace slovnik
