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
    bool obsahuje(std::string_view nazev, std::uint32_t hash) const;

    static std::uint32_t hash(std::string_view nazev)
    {
        return std::uint32_t(std::hash<std::string_view>()(nazev));
    }
    // Fetches the place where a name of this hash would lie into the
    // processor's caches, ahead of its lookup.
    void predcti(std::uint32_t hash) const
    {
        __builtin_prefetch(&m_tabulka[hash & (m_tabulka.size() - 1)]);
    }

private:
    // A slot of the table: the name's hash and where it starts in the block
    // of names, counted from 1; 0 marks a free slot.
    struct Misto
    {
        std::uint32_t hash = 0;
        std::uint32_t zacatek = 0;
    };

    std::size_t najdi(std::uint32_t hash, std::string_view nazev) const;

    // The names as the bytes the file system holds, each followed by a zero
    // byte (which no name holds), in one block, found through a table of
    // their hashes that is never more than half full.
    std::string m_nazvy;
    std::vector<Misto> m_tabulka;
};

} // namespace slovnik
