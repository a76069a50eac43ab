#pragma once

// The self-update's rules: which files an update names and where each one
// goes, where the maker's public key comes from, and the download that
// installs a file only when the maker's signature checks out.

#include <QByteArray>
#include <QString>
#include <QStringList>

class TMemIniFile;

namespace aktualizace {

// The program file and the updater copy in the program folder.
inline const QString program = QStringLiteral("mopik");
inline const QString kopie = QStringLiteral("mopika");
// The updater copy's name on the server.
inline const QString kopieNaServeru = QStringLiteral("mopika.exe");

// Whether the running executable `spusteny` is the updater copy: its file
// name is exactly the copy's, letter case included.
bool jekopie(const QString &spusteny);

// Whether `nazev`, a file name in the program folder, is what an interrupted
// update leaves behind: the temporary file of the program's or the updater
// copy's replacement, "mopik." or "mopika." followed by six letters or digits.
bool zbytekaktualizace(const QString &nazev);

// The pieces of `soubory` split at every ";": an empty text names nothing,
// a doubled or trailing separator gives an empty piece.
QStringList seznamsouboru(const QString &soubory);

// Where the update file `nazev` goes in `programFolder` (ending with "/"), or
// "" when the name may not be installed: an absolute name, a ".." part, or a
// name that does not end at a file inside the folder.
QString cilsouboru(const QString &programFolder, const QString &nazev);

// The public key that update signatures are checked with: the key `publickey`
// of the section "update" in the settings when it is there (hexadecimal),
// else the one the program was built with. An override that is no key gives
// an empty result, so nothing checks out.
QByteArray verejnyklic(const TMemIniFile *ini);
// The key the program was built with, in hexadecimal.
QString vestavenyklic();

// Downloads the server's file `nazev` into `cil`, checking it against the
// signature `nazev` + ".sig" with `klic`: the signature must cover the name
// `nazev`, the offered version `verze` and the content. Only a file that
// checks out replaces `cil` (an existing file keeps its permissions; when
// `spustitelny`, the file gets the running program's). Both are fetched from
// the server itself. True when `cil` now holds the verified file.
bool stahniovereny(const QString &nazev, const QString &cil, const QString &verze,
    const QByteArray &klic, bool spustitelny = false);

} // namespace aktualizace
