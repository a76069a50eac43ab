#pragma once

#include <QString>

struct stat;

namespace makerserver {

// The file under `root` that a request path names, or "" when the path must
// not be served: anything outside "/data/mopik/", a ".." or "." segment, an
// empty segment, a backslash or a NUL, a name that reaches outside the root
// through a symbolic link, a folder, or a missing file. `urlPath` is the
// request's already decoded path, so an encoded "%2e%2e" arrives here as ".."
// and is refused like a plain one.
QString resolveContentFile(const QString &root, const QString &urlPath);

// The file that resolveContentFile() names, opened for reading, with its
// status in `info`; -1 when the path must not be served. Most requests are
// resolved by the kernel in one call that refuses every way out of the root;
// only a path it refuses that way (a link with an absolute target, which may
// still lead inside) goes through the full check.
int openContentFile(const QString &root, const QString &urlPath, struct stat &info);

// The part of a request path after "/data/mopik/", or a null string when the
// path does not lie under it.
QString pathUnderDataMopik(const QString &urlPath);

} // namespace makerserver
