#pragma once

#include <QString>

namespace platform {

// Removes every character with a code up to 32 at both ends; QString::trimmed
// stops at other characters and misses most control characters.
QString Trim(const QString &s);

// Upper-cases every UTF-16 unit on its own, so the text keeps its length and
// a position found in the copy is a position in the original.
QString UpperSameLength(const QString &s);

} // namespace platform
