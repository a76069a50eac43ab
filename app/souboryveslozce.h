#pragma once

// The regular files directly in a folder, found by name after one listing
// of the folder, so that a dictionary of many pictures does not ask the disk
// once for each of them.

#include <QString>

#include <cstdint>
#include <functional>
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

    static std::uint32_t hash(std::string_view nazev)
    {
        return std::uint32_t(std::hash<std::string_view>()(nazev));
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
    std::string m_nazvy;
    std::vector<Misto> m_tabulka;
};

} // namespace slovnik
