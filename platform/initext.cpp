/*
 * Converts typed settings values to and from INI text: integers in decimal or hexadecimal, floats
 * in a general form with the locale's decimal separator, and date-times in the locale's formats.
 * Each reader returns an empty optional for text it cannot take whole. The writer and the reader
 * of date-times build the same pair of formats through rewriteFormat. Text with a time is matched
 * against the full format, and a date alone against the date format.
 */
#include "initext.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace platform {

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Checking the bound after every digit keeps the 64-bit sum from overflowing, and leading zeros
// cost nothing: "$000000001" stays 1. The sign is applied in 32 bits before the cast, so "-$1"
// gives 0xFFFFFFFF and reads as -1, and "$80000000" reads as the smallest int.
std::optional<int> hexToInt(QStringView digits, bool negative)
{
    if (digits.isEmpty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (QChar c : digits) {
        const int d = hexDigit(c);
        if (d < 0)
            return std::nullopt;
        value = value * 16 + std::uint64_t(d);
        if (value > 0xFFFFFFFFu)
            return std::nullopt;
    }
    auto bits = std::uint32_t(value);
    if (negative)
        bits = 0u - bits;
    return static_cast<int>(bits);
}

// The bound is one higher for a negative number, so "-2147483648" is taken while "2147483648"
// fails.
std::optional<int> decimalToInt(QStringView digits, bool negative)
{
    if (digits.isEmpty())
        return std::nullopt;
    const std::int64_t limit = negative ? std::int64_t(std::numeric_limits<int>::max()) + 1
                                        : std::numeric_limits<int>::max();
    std::int64_t value = 0;
    for (QChar c : digits) {
        if (c.unicode() < '0' || c.unicode() > '9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
        if (value > limit)
            return std::nullopt;
    }
    return static_cast<int>(negative ? -value : value);
}

// Walks a date/time format, keeping quoted literals as they are, and lets
// `letterRun` rewrite each run of one pattern letter.
template <typename F> QString rewriteFormat(const QString &format, F letterRun)
{
    QString out;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        // A quote with no closing partner copies the rest of the format. Two quotes in a row are
        // copied as a pair, since the search starts just after the first.
        if (c == QLatin1Char('\'')) {
            const qsizetype end = format.indexOf(QLatin1Char('\''), i + 1);
            const qsizetype stop = end < 0 ? format.size() : end + 1;
            out += format.mid(i, stop - i);
            i = stop;
            continue;
        }
        qsizetype j = i;
        while (j < format.size() && format.at(j) == c)
            ++j;
        letterRun(out, c, j - i);
        i = j;
    }
    return out;
}

// Only a run of exactly two 'y' is widened: "dd.MM.yy" becomes "dd.MM.yyyy", and a run of four
// stays as it is.
QString dateFormat(const QLocale &locale)
{
    return rewriteFormat(
        locale.dateFormat(QLocale::ShortFormat), [](QString &out, QChar c, qsizetype count) {
            if (c == QLatin1Char('y') && count == 2)
                count = 4;
            out += QString(count, c);
        });
}

QString timeFormat(const QLocale &locale)
{
    // The zone ("t") would not read back reliably and a settings value
    // means the local time anyway.
    const QString format = rewriteFormat(
        locale.timeFormat(QLocale::LongFormat), [](QString &out, QChar c, qsizetype count) {
            if (c == QLatin1Char('t'))
                return;
            out += QString(count, c);
        });
    // Dropping the zone can leave the blank before it at the end, as "HH:mm:ss t" gives "HH:mm:ss
    // ", which the trim removes.
    return trimControl(format).toString();
}

} // namespace

// The "0x" prefix is seen only at the very start, before any blank or sign. "0x" alone goes on to
// the decimal reader, which fails on the 'x'. No blank may follow the sign or the digits.
std::optional<int> iniTextToInt(QStringView text)
{
    if (text.size() > 2 && text[0] == QLatin1Char('0')
        && (text[1] == QLatin1Char('x') || text[1] == QLatin1Char('X')))
        return hexToInt(text.mid(2), false);

    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    if (i < text.size() && text[i] == QLatin1Char('$'))
        return hexToInt(text.mid(i + 1), negative);
    return decimalToInt(text.mid(i), negative);
}

QString iniFloatToText(double value, const QLocale &locale)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");

    // to_chars ignores the C library's locale, which the application may
    // have switched to the user's; the decimal separator is set below.
    char buffer[64];
    const auto result
        = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    const QString raw = QString::fromLatin1(buffer, result.ptr - buffer);

    QString mantissa = raw;
    QString exponent;
    // to_chars writes an exponent such as "e+20" or "e-07". It is rewritten with an upper-case E,
    // no plus sign and no leading zeros, so 1e20 gives "1E20" and 1.5e-7 gives "1.5E-7".
    const qsizetype e = raw.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        mantissa = raw.left(e);
        QStringView digits = QStringView(raw).mid(e + 1);
        QString sign;
        if (digits.startsWith(QLatin1Char('-')))
            sign = QStringLiteral("-");
        if (digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+')))
            digits = digits.mid(1);
        while (digits.size() > 1 && digits[0] == QLatin1Char('0'))
            digits = digits.mid(1);
        exponent = QLatin1Char('E') + sign + digits.toString();
    }
    mantissa.replace(QLatin1Char('.'), locale.decimalPoint());
    return mantissa + exponent;
}

std::optional<double> iniTextToFloat(QStringView text, const QLocale &locale)
{
    // Text of blanks and control characters alone is refused here. The untrimmed text then goes to
    // the locale, where group separators make it fail.
    if (trimControl(text).isEmpty())
        return std::nullopt;
    QLocale strict = locale;
    strict.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = strict.toDouble(text, &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

QString iniDateTimeToText(const QDateTime &value, const QLocale &locale)
{
    const QString date = locale.toString(value.date(), dateFormat(locale));
    // A value at exactly midnight is written as the date alone, which the reader's date-only
    // fallback turns back into midnight.
    if (value.time() == QTime(0, 0))
        return date;
    return date + QLatin1Char(' ') + locale.toString(value.time(), timeFormat(locale));
}

std::optional<QDateTime> iniTextToDateTime(QStringView text, const QLocale &locale)
{
    const QString trimmed = trimControl(text).toString();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QDateTime full
        = locale.toDateTime(trimmed, dateFormat(locale) + QLatin1Char(' ') + timeFormat(locale));
    if (full.isValid())
        return full;
    const QDate date = locale.toDate(trimmed, dateFormat(locale));
    if (date.isValid())
        return QDateTime(date, QTime(0, 0));
    return std::nullopt;
}

} // namespace platform
