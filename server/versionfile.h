#pragma once

#include <QByteArray>
#include <QString>

namespace makerserver {

// The version the server offers, read from the content folder's "verze.txt":
//
//   verzemopik: 1.00.00.01
//   soubory: lng/en.lng;yes.gif
//
//   Any text up to the end of the file is the description; it may span
//   several lines.
//
// Header lines are "name: value" (the value trimmed); the first empty line
// ends them and the rest of the file is the description. Unknown names are
// ignored, a missing name gives an empty value. The file is UTF-8; its lines
// end in LF, CR LF or CR.
struct OfferedVersion
{
    QString verzemopik;
    QString popis;
    QString soubory;
};

OfferedVersion parseVersionFile(const QByteArray &content);

// The answer of "mopik.php": a UTF-8 XML document whose root holds the
// children `verzemopik`, `popis` and `soubory`.
QByteArray versionXml(const OfferedVersion &version);

} // namespace makerserver
