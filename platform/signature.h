#pragma once

// Detached Ed25519 signatures (libsodium) over the files of an update. The
// maker signs every file he offers; the trainer installs or runs a
// downloaded file only when its signature, kept on the server as the file's
// name + ".sig", checks out against the maker's public key.

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

constexpr int publicKeyBytes = 32;
constexpr int secretKeyBytes = 64;
constexpr int signatureBytes = 64;

// The key bytes written as `text` in hexadecimal (blanks around it allowed),
// or nothing when the text is not exactly `bytes` bytes in hexadecimal.
std::optional<QByteArray> keyFromHex(const QString &text, int bytes);

// True when `signature` is the maker's detached signature of `message` made
// with the secret key that belongs to `publicKey`. A key or signature of the
// wrong size never checks out.
bool verifySignature(
    QByteArrayView message, const QByteArray &signature, const QByteArray &publicKey);

// The same for the whole content of the file `path`; false when the file
// cannot be read.
bool verifyFileSignature(
    const QString &path, const QByteArray &signature, const QByteArray &publicKey);

} // namespace platform
