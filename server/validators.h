#pragma once

#include <QByteArray>

#include <cstdint>
#include <ctime>
#include <optional>

namespace makerserver {

// The validators of a served file, so HTTP caches in front of the server can
// ask whether their copy is still current.

// An HTTP date, "Sun, 06 Nov 1994 08:49:37 GMT", of seconds since the epoch.
QByteArray httpDate(std::time_t seconds);

// Seconds since the epoch of an HTTP date in any of the three forms HTTP
// allows (IMF-fixdate, the obsolete RFC 850 and asctime forms); nothing for
// any other text.
std::optional<std::time_t> parseHttpDate(const QByteArray &text);

// The strong entity tag of a file, from its modification time in nanoseconds
// and its size: a changed file gets another tag even within one second.
QByteArray entityTag(std::int64_t modifiedNanoseconds, std::uint64_t size);

// Whether a GET or HEAD of a file with `tag`, last modified at `modified`
// (whole seconds), is answered 304 given the request's If-None-Match and
// If-Modified-Since headers (empty when absent). If-None-Match decides when
// present, by weak comparison; a date that cannot be read is ignored.
bool notModified(const QByteArray &ifNoneMatch, const QByteArray &ifModifiedSince,
    const QByteArray &tag, std::time_t modified);

} // namespace makerserver
