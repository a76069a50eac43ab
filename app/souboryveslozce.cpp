#include "souboryveslozce.h"

#include <QFile>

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

} // namespace

SouboryVeSlozce::SouboryVeSlozce(const QString &slozka)
    : m_tabulka(64)
{
    DIR *dir = ::opendir(QFile::encodeName(slozka).constData());
    if (!dir)
        return;
    // The folder's size bounds the length of its names on the usual file
    // systems, so the block of names is rarely moved as it grows.
    struct stat folder = {};
    if (::fstat(::dirfd(dir), &folder) == 0 && folder.st_size > 0)
        m_nazvy.reserve(std::size_t(folder.st_size));
    // The slot of each name is fetched from memory a few names ahead of its
    // placing: the table is far larger than the processor's caches, and a
    // listing holds every name once, so a name is placed without comparing.
    constexpr std::size_t ahead = 16;
    Misto pending[ahead];
    std::size_t count = 0;
    while (const dirent *entry = ::readdir(dir)) {
        if (!jesoubor(dir, entry))
            continue;
        const std::string_view nazev(entry->d_name);
        const auto hash = std::uint32_t(std::hash<std::string_view>()(nazev));
        __builtin_prefetch(&m_tabulka[hash & (m_tabulka.size() - 1)], 1);
        if (count >= ahead)
            umisti(pending[count % ahead]);
        pending[count++ % ahead] = { hash, std::uint32_t(m_nazvy.size() + 1) };
        m_nazvy.append(nazev);
        m_nazvy.push_back('\0');
    }
    ::closedir(dir);
    for (std::size_t i = count > ahead ? count - ahead : 0; i < count; ++i)
        umisti(pending[i % ahead]);
}

// Places a name of the listing in the first free slot from its own on.
void SouboryVeSlozce::umisti(const Misto &misto)
{
    const std::size_t mask = m_tabulka.size() - 1;
    std::size_t i = misto.hash & mask;
    while (m_tabulka[i].zacatek != 0)
        i = (i + 1) & mask;
    m_tabulka[i] = misto;
    if (2 * ++m_pocet > m_tabulka.size())
        zvetsi();
}

bool SouboryVeSlozce::obsahuje(std::string_view nazev) const
{
    return m_tabulka[najdi(std::uint32_t(std::hash<std::string_view>()(nazev)), nazev)].zacatek
        != 0;
}

// The slot that holds this name, or the free slot where it would go.
std::size_t SouboryVeSlozce::najdi(std::uint32_t hash, std::string_view nazev) const
{
    const std::size_t mask = m_tabulka.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Misto &misto = m_tabulka[i];
        if (misto.zacatek == 0)
            return i;
        // The stored name matches when its bytes agree and it ends there.
        const std::size_t zacatek = misto.zacatek - 1;
        if (misto.hash == hash && m_nazvy.compare(zacatek, nazev.size(), nazev) == 0
            && m_nazvy[zacatek + nazev.size()] == '\0')
            return i;
    }
}

// Doubles the table; the stored hashes place the names again without
// reading them.
void SouboryVeSlozce::zvetsi()
{
    std::vector<Misto> stara(m_tabulka.size() * 2);
    stara.swap(m_tabulka);
    const std::size_t mask = m_tabulka.size() - 1;
    for (const Misto &misto : stara) {
        if (misto.zacatek == 0)
            continue;
        std::size_t i = misto.hash & mask;
        while (m_tabulka[i].zacatek != 0)
            i = (i + 1) & mask;
        m_tabulka[i] = misto;
    }
}

} // namespace slovnik
