#pragma once

// The maker's side of update signing: an Ed25519 key pair kept in two small
// text files (hexadecimal), and detached signatures stored beside each
// signed file as its name + ".sig" (the 64 signature bytes as they are). A
// signature covers the file's name, the version it is offered for and its
// content's SHA-256 (platform::updateSignedText).

#include <QByteArray>
#include <QString>

namespace signing {

struct KeyPair
{
    QByteArray publicKey; // 32 bytes
    QByteArray secretKey; // 64 bytes
};

KeyPair generateKeyPair();

// The detached signature of `message` with `secretKey`.
QByteArray sign(QByteArrayView message, const QByteArray &secretKey);

// Writes a new key pair: the secret key readable by its owner only. Refuses
// to overwrite an existing secret key, which would make every file signed
// with it unverifiable. False with the reason in `error` on failure.
bool writeKeyPair(const QString &secretKeyFile, const QString &publicKeyFile, QString *error);

// The name a file is signed under when the tool is given `path`: the path
// relative to the current folder (the content folder the server serves),
// "/"-separated; "" for a path that leaves that folder or names no file.
QString signedName(const QString &path);

// Signs the file `path` as the update file `name` of `version` with the
// secret key in `secretKeyFile`, writing `path` + ".sig".
bool signFile(const QString &secretKeyFile, const QString &path, const QString &name,
    const QString &version, QString *error);

} // namespace signing
