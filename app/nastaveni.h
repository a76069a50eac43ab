#pragma once

// The keys of "mopik.ini", section "setup", declared once: the start-up
// reads them and the close writes them in this order.

#include <QString>

#include <array>

namespace nastaveni {

inline const QString sekce = QStringLiteral("setup");
inline const QString soubor = QStringLiteral("mopik.ini");

// The five option check boxes; each key is the name of the box it stores.
struct Volba
{
    const char *klic;
    bool vychozi;
};

inline constexpr std::array<Volba, 5> volby{{
    {"prohoditchb", false},
    {"nahodnechb", false},
    {"testzchybchb", false},
    {"chybynakonecchb", false},
    {"poznavackachb", true},
}};

inline const QString cdir = QStringLiteral("cdir");
inline const QString cfile = QStringLiteral("cfile");

// Where the trainer finds the maker's server: section "server", key "url";
// read only, never written.
inline const QString serverSekce = QStringLiteral("server");
inline const QString serverUrl = QStringLiteral("url");

// The public key that update signatures are checked with, in hexadecimal;
// overrides the key built into the program. Read only.
inline const QString updateSekce = QStringLiteral("update");
inline const QString updateKlic = QStringLiteral("publickey");

} // namespace nastaveni
