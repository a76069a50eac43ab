#pragma once

// Text forms of the typed values an INI document stores. Each reader gives
// back nothing for text it cannot take whole, so the caller's default applies:
// a settings file edited by hand must never make a typed read fail.

#include <QDateTime>
#include <QLocale>
#include "trim.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace platform {


// A 32-bit signed integer: optional leading blanks, an optional sign, then
// decimal digits, or hexadecimal digits after "$" (or "0x" in either case
// when the text is longer than two characters). Hexadecimal takes up to
// 32 bits and wraps into the signed range, so "$FFFFFFFF" is -1.
std::optional<int> iniTextToInt(QStringView text);

// General float form: at most 15 significant digits, exponent form ("1E20",
// "1.5E-7") for very large and very small magnitudes, the locale's decimal
// separator, no group separators.
QString iniFloatToText(double value, const QLocale &locale = QLocale());
std::optional<double> iniTextToFloat(QStringView text, const QLocale &locale = QLocale());

// The locale's short date, a blank and its long time without the zone; the
// time is left out at exactly midnight. A two-digit year is widened to four
// digits, since reading "yy" back would lose the century.
QString iniDateTimeToText(const QDateTime &value, const QLocale &locale = QLocale());
std::optional<QDateTime> iniTextToDateTime(QStringView text, const QLocale &locale = QLocale());

} // namespace platform
