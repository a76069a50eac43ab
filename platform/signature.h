#pragma once

// Detached Ed25519 signatures (libsodium) over the files of an update. The
// maker signs every file he offers; the trainer installs or runs a
// downloaded file only when its signature, kept on the server as the file's
// name + ".sig", checks out against the maker's public key.
//
// A signature covers what the file is, not only its bytes: the name the
// trainer asks the server for it by (which decides where it is installed),
// the version the update offers and the SHA-256 of the content. A signed
// file therefore cannot be installed under another name or as part of
// another version.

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

// The text the maker signs for the update file `name` of the version
// `version` whose content has the SHA-256 `sha256`. Each field carries its
// length, so no two different triples give the same text.
QByteArray updateSignedText(const QString &name, const QString &version, const QByteArray &sha256);

// True when `signature` is the maker's signature of the update file `name`
// of `version` with the content's SHA-256 `sha256`.
bool verifyUpdateSignature(const QString &name, const QString &version, const QByteArray &sha256,
    const QByteArray &signature, const QByteArray &publicKey);

// The SHA-256 of the file `path`; nothing when it cannot be read.
std::optional<QByteArray> fileSha256(const QString &path);

} // namespace platform
