#include "souboryveslozce.h"

#include <QFile>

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

} // namespace

SouboryVeSlozce::SouboryVeSlozce(const QString &slozka)
{
    // The names are gathered first and the table is then made once at its
    // final size: growing it while the folder is read would place every name
    // several times over.
    std::vector<Misto, VelkaPamet<Misto>> nalezene;
    if (DIR *dir = ::opendir(QFile::encodeName(slozka).constData())) {
        // The folder's size bounds the length of its names on the usual file
        // systems, so the block of names is rarely moved as it grows.
        // Each name takes at least 12 bytes of it on ext4 and tmpfs, so its
        // places fit in room reserved from it; room not written to costs no
        // memory.
        struct stat folder = {};
        if (::fstat(::dirfd(dir), &folder) == 0 && folder.st_size > 0) {
            m_nazvy.reserve(std::size_t(folder.st_size));
            nalezene.reserve(std::size_t(folder.st_size) / 12);
        }
        while (const dirent *entry = ::readdir(dir)) {
            if (!jesoubor(dir, entry))
                continue;
            const std::string_view nazev(entry->d_name);
            nalezene.push_back({ hash(nazev),
                std::uint32_t(m_nazvy.size() + 1) });
            m_nazvy.append(nazev);
            m_nazvy.push_back('\0');
        }
        ::closedir(dir);
    }
    // Never more than half full, so that a missing name is found missing
    // after a few slots.
    std::size_t size = 64;
    while (size < 2 * nalezene.size())
        size *= 2;
    m_tabulka.resize(size);
    const std::size_t mask = size - 1;
    // The slot of each name is fetched from memory a few names ahead of its
    // placing: the table is far larger than the processor's caches, and a
    // listing holds every name once, so a name is placed without comparing.
    constexpr std::size_t ahead = 16;
    for (std::size_t k = 0; k < nalezene.size(); ++k) {
        if (k + ahead < nalezene.size())
            __builtin_prefetch(&m_tabulka[nalezene[k + ahead].hash & mask], 1);
        std::size_t i = nalezene[k].hash & mask;
        while (m_tabulka[i].zacatek != 0)
            i = (i + 1) & mask;
        m_tabulka[i] = nalezene[k];
    }
}

std::size_t SouboryVeSlozce::predctinazev(std::uint32_t hash) const
{
    const std::size_t mask = m_tabulka.size() - 1;
    std::size_t i = hash & mask;
    while (m_tabulka[i].zacatek != 0 && m_tabulka[i].hash != hash)
        i = (i + 1) & mask;
    if (m_tabulka[i].zacatek != 0)
        __builtin_prefetch(m_nazvy.data() + m_tabulka[i].zacatek - 1);
    return i;
}

std::size_t SouboryVeSlozce::najdi(std::uint32_t hash, std::string_view nazev, std::size_t od) const
{
    const std::size_t mask = m_tabulka.size() - 1;
    for (std::size_t i = od;; i = (i + 1) & mask) {
        const Misto &misto = m_tabulka[i];
        if (misto.zacatek == 0)
            return i;
        // The stored name matches when it ends after as many bytes and they
        // agree; a name that holds a zero byte would run into the next one.
        const std::size_t zacatek = misto.zacatek - 1;
        const std::size_t konec = zacatek + nazev.size();
        if (misto.hash == hash && konec < m_nazvy.size() && m_nazvy[konec] == '\0'
            && std::memcmp(m_nazvy.data() + zacatek, nazev.data(), nazev.size()) == 0
            && std::memchr(nazev.data(), 0, nazev.size()) == nullptr)
            return i;
    }
}

} // namespace slovnik
