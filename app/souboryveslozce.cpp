#include "souboryveslozce.h"

#include <QFile>

#include <algorithm>
#include <cstring>

#include <dirent.h>
#include <sys/stat.h>

namespace slovnik {
namespace {

// A regular file, or a link that leads to one.
bool jesoubor(DIR *dir, const dirent *entry)
{
    if (entry->d_type == DT_REG)
        return true;
    if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN)
        return false;
    struct stat info = {};
    return ::fstatat(::dirfd(dir), entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode);
}

// The length of a piece: large enough for any name many times over.
constexpr std::size_t kus = 16384;

} // namespace

RozdeleneNazvy::RozdeleneNazvy(unsigned bity, std::size_t bajtu, bool cisla)
    : m_bity(bity)
    , m_cislo(cisla ? 4 : 0)
    , m_casti(std::size_t(1) << bity)
{
    // Every part takes a piece at least; room never written to costs no
    // memory.
    m_velikost = sizeof(Kus) + bajtu + bajtu / 8 + m_casti.size() * kus;
    m_blok = VelkaPamet<char>().allocate(m_velikost);
    m_pouzito = sizeof(Kus);
}

RozdeleneNazvy::~RozdeleneNazvy()
{
    VelkaPamet<char>().deallocate(m_blok, m_velikost);
}

unsigned RozdeleneNazvy::bityprocasti(std::size_t nazvu)
{
    // A part of 8,192 names takes about 160 KiB of names and 128 KiB of
    // table, both sides: together they stay in a core's second-level cache.
    unsigned bity = 0;
    while (bity < 12 && (nazvu >> bity) > 8192)
        ++bity;
    return bity;
}

void RozdeleneNazvy::novykus(Cast &cast)
{
    if (m_velikost - m_pouzito < kus) {
        // The block grows into a new one twice as large; the pieces keep
        // their places in it.
        const std::size_t velikost = 2 * m_velikost;
        char *const blok = VelkaPamet<char>().allocate(velikost);
        std::memcpy(blok, m_blok, m_pouzito);
        VelkaPamet<char>().deallocate(m_blok, m_velikost);
        m_blok = blok;
        m_velikost = velikost;
    }
    const std::size_t novy = m_pouzito;
    m_pouzito += kus;
    const Kus prazdny;
    std::memcpy(m_blok + novy, &prazdny, sizeof prazdny);
    if (cast.prvni == 0) {
        cast.prvni = novy;
    } else {
        // The piece before ends where its records end, and leads here.
        const std::size_t predchozi = cast.konec - kus;
        const Kus hlavicka { novy, cast.zapis };
        std::memcpy(m_blok + predchozi, &hlavicka, sizeof hlavicka);
    }
    cast.zapis = novy + sizeof(Kus);
    cast.konec = novy + kus;
}

SouboryVeSlozce::SouboryVeSlozce(const QString &slozka, unsigned bity)
    : SouboryVeSlozce(::opendir(QFile::encodeName(slozka).constData()), bity)
{
}

SouboryVeSlozce::SouboryVeSlozce(DIR *dir, unsigned bity)
    : m_nazvy(bity, velikost(dir), false)
{
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        if (!jesoubor(dir, entry))
            continue;
        const std::string_view nazev(entry->d_name);
        m_nazvy.pridej(nazev, RozdeleneNazvy::hash(nazev), 0); // the numbers are not kept
    }
    ::closedir(dir);
}

std::size_t SouboryVeSlozce::velikost(DIR *dir)
{
    // The folder's size bounds the length of its names on the usual file
    // systems (each takes as many bytes and a few more on ext4).
    struct stat folder = {};
    if (dir && ::fstat(::dirfd(dir), &folder) == 0 && folder.st_size > 0)
        return std::size_t(folder.st_size);
    return 0;
}

std::vector<SouboryVeSlozce::Chybejici> SouboryVeSlozce::chybejici(
    const RozdeleneNazvy &hledane) const
{
    std::vector<Chybejici> chybi;
    // One table for every part in turn, never more than half full, so that
    // a missing name is found missing after a few slots. A slot holds 24
    // bits of a name's hash over the place of its record (0 marks a free
    // slot), so that only a name of the same hash is read, straight from
    // the table.
    constexpr unsigned bitymista = 40; // a block is far smaller than 2^40 bytes
    constexpr std::uint64_t mista = (std::uint64_t(1) << bitymista) - 1;
    const auto otisk = [](std::uint32_t hash) { return std::uint64_t(hash & 0xFFFFFF); };
    std::size_t nejvic = 0;
    for (std::size_t c = 0; c < m_nazvy.pocetcasti(); ++c)
        nejvic = std::max(nejvic, m_nazvy.pocetvcasti(c));
    std::size_t velikost = 16;
    while (velikost < 2 * nejvic)
        velikost *= 2;
    std::vector<std::uint64_t> tabulka(velikost);
    const char *const zacatek = m_nazvy.zacatek();
    for (std::size_t c = 0; c < hledane.pocetcasti(); ++c) {
        if (hledane.pocetvcasti(c) == 0)
            continue;
        std::size_t mist = 16;
        while (mist < 2 * m_nazvy.pocetvcasti(c))
            mist *= 2;
        const std::size_t maska = mist - 1;
        std::fill_n(tabulka.begin(), mist, 0);
        // A listing holds every name once, so a name is placed without
        // comparing.
        m_nazvy.projdi(c, [&](const char *zaznam) {
            const std::uint32_t hash = RozdeleneNazvy::hashzaznamu(zaznam);
            std::size_t i = hash & maska;
            while (tabulka[i] != 0)
                i = (i + 1) & maska;
            tabulka[i] = otisk(hash) << bitymista | std::uint64_t(zaznam - zacatek);
        });
        hledane.projdi(c, [&](const char *zaznam) {
            const std::uint32_t hash = RozdeleneNazvy::hashzaznamu(zaznam);
            for (std::size_t i = hash & maska;; i = (i + 1) & maska) {
                const std::uint64_t misto = tabulka[i];
                if (misto == 0) {
                    chybi.push_back({ RozdeleneNazvy::cislozaznamu(zaznam),
                        RozdeleneNazvy::nazevzaznamu(zaznam) });
                    return;
                }
                // Found only when the whole name agrees, not its hash alone.
                if (misto >> bitymista == otisk(hash)
                    && RozdeleneNazvy::stejne(
                        RozdeleneNazvy::nazevzaznamu(zacatek + (misto & mista)),
                        RozdeleneNazvy::nazevzaznamu(zaznam)))
                    return;
            }
        });
    }
    return chybi;
}

} // namespace slovnik
