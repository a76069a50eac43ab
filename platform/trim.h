#pragma once

#include <QString>

namespace platform {

// Removes every character with a code up to 32 at both ends (or one end):
// control characters count as blanks, not only what Unicode calls white
// space, which is where QString::trimmed differs.
QString Trim(const QString &s);
QStringView trimControl(QStringView text);
QStringView trimControlLeft(QStringView text);
QStringView trimControlRight(QStringView text);

// Upper-cases every UTF-16 unit on its own, so the text keeps its length and
// a position found in the copy is a position in the original.
QString UpperSameLength(const QString &s);

} // namespace platform
