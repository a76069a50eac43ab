#pragma once

// The regular files directly in a folder, found by name after one listing
// of the folder, so that a dictionary of many pictures does not ask the disk
// once for each of them.

#include <QString>

#include <cstdint>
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
    bool obsahuje(std::string_view nazev) const;

private:
    // A name's place in the block of names; a length of 0 marks a free slot
    // of the table (a file name is never empty).
    struct Misto
    {
        std::size_t hash = 0;
        std::uint32_t zacatek = 0;
        std::uint32_t delka = 0;
    };

    std::string_view nazev(const Misto &misto) const;
    std::size_t najdi(std::size_t hash, std::string_view name) const;

    // The names as the bytes the file system holds, in one block, found
    // through a table of their hashes.
    std::string m_nazvy;
    std::vector<Misto> m_tabulka;
};

} // namespace slovnik
