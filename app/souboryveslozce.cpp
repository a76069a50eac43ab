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
{
    std::vector<Misto> mista;
    if (DIR *dir = ::opendir(QFile::encodeName(slozka).constData())) {
        while (const dirent *entry = ::readdir(dir)) {
            if (!jesoubor(dir, entry))
                continue;
            const std::string_view name(entry->d_name);
            mista.push_back({ std::hash<std::string_view>()(name), std::uint32_t(m_nazvy.size()),
                std::uint32_t(name.size()) });
            m_nazvy.append(name);
        }
        ::closedir(dir);
    }
    // At most half the slots are taken, so a look-up ends after a few.
    std::size_t size = 8;
    while (size < 2 * mista.size())
        size *= 2;
    m_tabulka.assign(size, Misto {});
    for (const Misto &misto : mista)
        m_tabulka[najdi(misto.hash, nazev(misto))] = misto;
}

bool SouboryVeSlozce::obsahuje(std::string_view nazev) const
{
    return m_tabulka[najdi(std::hash<std::string_view>()(nazev), nazev)].delka != 0;
}

std::string_view SouboryVeSlozce::nazev(const Misto &misto) const
{
    return std::string_view(m_nazvy).substr(misto.zacatek, misto.delka);
}

// The slot that holds this name, or the free slot where it would go.
std::size_t SouboryVeSlozce::najdi(std::size_t hash, std::string_view name) const
{
    const std::size_t mask = m_tabulka.size() - 1;
    std::size_t i = hash & mask;
    while (m_tabulka[i].delka != 0 && (m_tabulka[i].hash != hash || nazev(m_tabulka[i]) != name))
        i = (i + 1) & mask;
    return i;
}

} // namespace slovnik
