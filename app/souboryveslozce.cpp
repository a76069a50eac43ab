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

RozdeleneNazvy::RozdeleneNazvy(unsigned bity, std::size_t bajtu)
    : m_bity(bity)
    , m_casti(std::size_t(1) << bity)
{
    Q_ASSERT(bity <= nejvicbitu);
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
    // A part of 8,192 names takes about 150 KiB of names a side and 256 KiB
    // of table: together they stay in a core's second-level cache.
    unsigned bity = 0;
    while (bity < nejvicbitu && (nazvu >> bity) > 8192)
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
    : m_nazvy(bity, velikost(dir))
{
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        if (!jesoubor(dir, entry))
            continue;
        const std::string_view nazev(entry->d_name);
        m_nazvy.pridej(nazev, RozdeleneNazvy::hash(nazev));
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

std::vector<std::string_view> SouboryVeSlozce::chybejici(const RozdeleneNazvy &hledane) const
{
    std::vector<std::string_view> chybi;
    // One table for every part in turn, never more than a quarter full, so
    // that a missing name is found missing after a slot or two. A slot holds
    // the number of the part it was filled for, 11 bits of a name's hash and
    // the place of its record: a slot of another part counts as free, so the
    // table is cleared once, not for every part, and only a name of the same
    // hash bits is read, straight from its place.
    constexpr unsigned bitymista = 40; // a block is far smaller than 2^40 bytes
    constexpr unsigned bityotisku = 11;
    constexpr unsigned bitycasti = 64 - bitymista - bityotisku;
    static_assert(bitycasti > RozdeleneNazvy::nejvicbitu); // a part's number and 1
    constexpr std::uint64_t mista = (std::uint64_t(1) << bitymista) - 1;
    constexpr std::uint64_t otisky = (std::uint64_t(1) << bityotisku) - 1;
    const auto castslotu = [](std::uint64_t slot) { return slot >> (64 - bitycasti); };
    // Bits 13 to 23 of the hash: its records keep the low 24 bits, and most
    // of the lowest choose a name's slot.
    const auto otisk = [](std::uint32_t hash) { return std::uint64_t(hash >> 13) & otisky; };
    const auto mistpro = [](std::size_t nazvu) {
        std::size_t mist = 16;
        while (mist < 4 * nazvu)
            mist *= 2;
        return mist;
    };
    std::size_t nejvic = 0;
    for (std::size_t c = 0; c < m_nazvy.pocetcasti(); ++c)
        nejvic = std::max(nejvic, m_nazvy.pocetvcasti(c));
    std::vector<std::uint64_t> tabulka(mistpro(nejvic));
    const char *const zacatek = m_nazvy.zacatek();
    for (std::size_t c = 0; c < hledane.pocetcasti(); ++c) {
        if (hledane.pocetvcasti(c) == 0)
            continue;
        const std::size_t maska = mistpro(m_nazvy.pocetvcasti(c)) - 1;
        const std::uint64_t cast = c + 1; // 0 marks a slot never filled
        // A listing holds every name once, so a name is placed without
        // comparing.
        m_nazvy.projdi(c, [&](const char *zaznam) {
            const std::uint32_t hash = RozdeleneNazvy::hashzaznamu(zaznam);
            std::size_t i = hash & maska;
            while (castslotu(tabulka[i]) == cast)
                i = (i + 1) & maska;
            tabulka[i] = cast << (64 - bitycasti) | otisk(hash) << bitymista
                | std::uint64_t(zaznam - zacatek);
        });
        hledane.projdi(c, [&](const char *zaznam) {
            const std::uint32_t hash = RozdeleneNazvy::hashzaznamu(zaznam);
            const std::uint64_t hledany = cast << bityotisku | otisk(hash);
            for (std::size_t i = hash & maska;; i = (i + 1) & maska) {
                const std::uint64_t slot = tabulka[i];
                if (castslotu(slot) != cast) {
                    chybi.push_back(RozdeleneNazvy::nazevzaznamu(zaznam));
                    return;
                }
                // Found only when the whole name agrees, not its hash alone.
                if (slot >> bitymista == hledany
                    && RozdeleneNazvy::stejne(
                        RozdeleneNazvy::nazevzaznamu(zacatek + (slot & mista)),
                        RozdeleneNazvy::nazevzaznamu(zaznam)))
                    return;
            }
        });
    }
    return chybi;
}

} // namespace slovnik
