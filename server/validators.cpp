/*
 * Formats and reads the HTTP validators used for conditional requests. httpDate and parseHttpDate
 * share the weekday and month tables. parseHttpDate reduces each of the three date forms to day,
 * month, year and clock strings, then checks them along one common path. notModified compares
 * If-None-Match tags against an entityTag, or else compares the file time with parseHttpDate's
 * reading of If-Modified-Since.
 */
#include "validators.h"

#include <QList>

#include <algorithm>
#include <array>
#include <cstdio>

namespace makerserver {

namespace {

constexpr std::array<const char *, 7> weekdays { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };
constexpr std::array<const char *, 12> months { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul",
    "Aug", "Sep", "Oct", "Nov", "Dec" };

// The index found is the tm_mon value, 0 for "Jan" to 11 for "Dec". Matching is exact and
// case-sensitive; any other name gives -1.
int monthNumber(const QByteArray &name)
{
    for (std::size_t i = 0; i < months.size(); ++i) {
        if (name == months[i])
            return int(i);
    }
    return -1;
}

// Accepts ASCII digits only, so toInt later never sees a sign or spaces.
bool allDigits(const QByteArray &text, qsizetype minimum, qsizetype maximum)
{
    if (text.size() < minimum || text.size() > maximum)
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// "08:49:37" into the three fields of `tm`.
bool readClock(const QByteArray &text, std::tm &tm)
{
    const QList<QByteArray> parts = text.split(':');
    if (parts.size() != 3)
        return false;
    for (const QByteArray &part : parts) {
        if (!allDigits(part, 2, 2))
            return false;
    }
    tm.tm_hour = parts[0].toInt();
    tm.tm_min = parts[1].toInt();
    tm.tm_sec = parts[2].toInt();
    // A second of 60 is allowed for a leap second. Example: "08:49:37" passes, "24:00:00" and
    // "8:49:37" fail.
    return tm.tm_hour < 24 && tm.tm_min < 60 && tm.tm_sec < 61;
}

// An entity tag of a list without its weakness mark, for weak comparison.
QByteArray opaqueTag(QByteArray tag)
{
    tag = tag.trimmed();
    // Example: W/"a1" becomes "a1" with its quotes, so it equals the strong tag "a1".
    if (tag.startsWith("W/"))
        tag.remove(0, 2);
    return tag;
}

} // namespace

QByteArray httpDate(std::time_t seconds)
{
    // A date has four digits of year: 0001-01-01 to 9999-12-31.
    seconds = std::clamp<std::time_t>(seconds, -62135596800, 253402300799);
    std::tm tm {};
    gmtime_r(&seconds, &tm);
    // The longest possible text, "Sun, 31 Dec 9999 23:59:59 GMT", is 29 characters plus the
    // terminator, which fits.
    char text[32];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", weekdays[tm.tm_wday],
        tm.tm_mday, months[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return QByteArray(text);
}

std::optional<std::time_t> parseHttpDate(const QByteArray &text)
{
    // simplified() collapses asctime's padding in "Nov  6" so that form splits into exactly five
    // words.
    const QList<QByteArray> words = text.simplified().split(' ');
    std::tm tm {};
    QByteArray day, month, year, clock;
    if (words.size() == 6 && words[0].endsWith(',') && words[5] == "GMT") {
        // IMF-fixdate: "Sun, 06 Nov 1994 08:49:37 GMT"
        day = words[1];
        month = words[2];
        year = words[3];
        clock = words[4];
    } else if (words.size() == 4 && words[0].endsWith(',') && words[3] == "GMT") {
        // RFC 850: "Sunday, 06-Nov-94 08:49:37 GMT"; a two-digit year
        // lies within fifty years of now, as HTTP asks.
        const QList<QByteArray> parts = words[1].split('-');
        if (parts.size() != 3 || !allDigits(parts[2], 2, 2))
            return std::nullopt;
        day = parts[0];
        month = parts[1];
        std::tm now {};
        const std::time_t current = std::time(nullptr);
        gmtime_r(&current, &now);
        // This takes the current century plus the two digits. With the current year ending in 10,
        // "94" first lands 84 years ahead, past the 50-year bound, and moves back 100, to 16 years
        // before now.
        int full = 1900 + now.tm_year - (1900 + now.tm_year) % 100 + parts[2].toInt();
        if (full > 1900 + now.tm_year + 50)
            full -= 100;
        year = QByteArray::number(full);
        clock = words[2];
    } else if (words.size() == 5) {
        // asctime: "Sun Nov  6 08:49:37 1994"
        month = words[1];
        day = words[2];
        clock = words[3];
        year = words[4];
    } else {
        return std::nullopt;
    }
    tm.tm_mon = monthNumber(month);
    // Only four-digit years pass here; that includes the year rebuilt from the RFC 850 form, which
    // is four digits until the year 10000.
    if (tm.tm_mon < 0 || !allDigits(day, 1, 2) || !allDigits(year, 4, 4) || !readClock(clock, tm))
        return std::nullopt;
    tm.tm_mday = day.toInt();
    tm.tm_year = year.toInt() - 1900;
    if (tm.tm_mday < 1 || tm.tm_mday > 31)
        return std::nullopt;
    // The weekday word is only checked for its trailing comma; timegm ignores tm_wday.
    return timegm(&tm);
}

QByteArray entityTag(std::int64_t modifiedNanoseconds, std::uint64_t size)
{
    // Both parts are hexadecimal: a file modified at 16 ns with 255 bytes gets "10-ff" in quotes.
    return '"' + QByteArray::number(qint64(modifiedNanoseconds), 16) + '-'
        + QByteArray::number(quint64(size), 16) + '"';
}

bool notModified(const QByteArray &ifNoneMatch, const QByteArray &ifModifiedSince,
    const QByteArray &tag, std::time_t modified)
{
    // When If-None-Match is present, it alone decides; a non-matching tag answers false even if
    // If-Modified-Since would match.
    if (!ifNoneMatch.isEmpty()) {
        if (ifNoneMatch.trimmed() == "*")
            return true;
        const QByteArray wanted = opaqueTag(tag);
        // Quotes stay part of each compared tag, so an unquoted candidate never matches.
        for (const QByteArray &candidate : ifNoneMatch.split(',')) {
            if (opaqueTag(candidate) == wanted)
                return true;
        }
        return false;
    }
    if (ifModifiedSince.isEmpty())
        return false;
    const auto since = parseHttpDate(ifModifiedSince);
    // A date that cannot be read gives false, so the full file is sent.
    return since && modified <= *since;
}

} // namespace makerserver
