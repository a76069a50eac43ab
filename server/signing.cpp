/*
 * Carries out the maker's signing steps with libsodium's Ed25519 signatures. writeKeyPair
 * generates a pair and stores both keys as hexadecimal lines. signFile reads that hexadecimal
 * secret key back, hashes the file and signs platform::updateSignedText of name, version and hash.
 * It then stores the raw signature beside the file. Each function that calls into libsodium first
 * runs requireSodium. Every file is written through writeWhole, which reports failure as the path
 * followed by the reason.
 */
#include "signing.h"

#include "filereplacement.h"
#include "signature.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>

#include <stdexcept>

namespace signing {

namespace {

void requireSodium()
{
    // sodium_init returns 0 on the first success and 1 when already initialised, so calling it
    // before every use is harmless; only a negative result is a failure, and it throws rather than
    // returning.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium cannot be initialised");
}

bool writeWhole(const QString &path, const QByteArray &content,
    QFileDevice::Permissions permissions, QString *error)
{
    // Never in place: a key or signature is written whole or the tool says why.
    platform::FileReplacement file(path, platform::FileReplacement::Fallback::Refuse);
    // Permissions are set before any content is written; the chain stops at the first failing
    // step, and the reason comes from that file's errorString().
    if (!file.open() || !file.setPermissions(permissions) || !file.write(content)
        || !file.commit()) {
        *error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}

} // namespace

KeyPair generateKeyPair()
{
    requireSodium();
    KeyPair pair;
    pair.publicKey.resize(crypto_sign_PUBLICKEYBYTES);
    pair.secretKey.resize(crypto_sign_SECRETKEYBYTES);
    crypto_sign_keypair(reinterpret_cast<unsigned char *>(pair.publicKey.data()),
        reinterpret_cast<unsigned char *>(pair.secretKey.data()));
    return pair;
}

QByteArray sign(QByteArrayView message, const QByteArray &secretKey)
{
    requireSodium();
    // libsodium reads exactly crypto_sign_SECRETKEYBYTES bytes from the key pointer, so any other
    // size is refused with an exception before the call.
    if (secretKey.size() != crypto_sign_SECRETKEYBYTES)
        throw std::invalid_argument("secret key of a wrong size");
    QByteArray signature(crypto_sign_BYTES, Qt::Uninitialized);
    // The length output is null because a detached signature always has crypto_sign_BYTES bytes.
    crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr,
        reinterpret_cast<const unsigned char *>(message.data()),
        static_cast<unsigned long long>(message.size()),
        reinterpret_cast<const unsigned char *>(secretKey.constData()));
    return signature;
}

bool writeKeyPair(const QString &secretKeyFile, const QString &publicKeyFile, QString *error)
{
    // Only the secret key file is checked; an existing public key file is replaced.
    if (QFileInfo::exists(secretKeyFile)) {
        *error = secretKeyFile
            + QStringLiteral(": a secret key is already there; move it away first if a new "
                             "key pair is really wanted");
        return false;
    }
    const KeyPair pair = generateKeyPair();
    // The secret key is written first, and the && skips the public key when it fails. If only the
    // public key write fails, the secret key stays, so a rerun is refused until it is moved away.
    return writeWhole(secretKeyFile, pair.secretKey.toHex() + '\n',
               QFileDevice::ReadOwner | QFileDevice::WriteOwner, error)
        && writeWhole(publicKeyFile, pair.publicKey.toHex() + '\n',
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                | QFileDevice::ReadOther,
            error);
}

QString signedName(const QString &path)
{
    // Examples: "lng/./English.lng" gives "lng/English.lng"; "/tmp/x", "../x" and "a/../.."
    // (cleaned to "..") all give "".
    if (path.isEmpty() || QDir::isAbsolutePath(path))
        return QString();
    const QString name = QDir::cleanPath(path);
    if (name == QLatin1String(".") || name == QLatin1String("..")
        || name.startsWith(QLatin1String("../")))
        return QString();
    return name;
}

bool signFile(const QString &secretKeyFile, const QString &path, const QString &name,
    const QString &version, QString *error)
{
    QFile keyFile(secretKeyFile);
    if (!keyFile.open(QIODevice::ReadOnly)) {
        *error = secretKeyFile + QStringLiteral(": ") + keyFile.errorString();
        return false;
    }
    const auto secretKey
        = platform::keyFromHex(QString::fromLatin1(keyFile.readAll()), platform::secretKeyBytes);
    // An empty result from keyFromHex covers a key of the wrong length as well as text that is not
    // hexadecimal.
    if (!secretKey) {
        *error = secretKeyFile + QStringLiteral(": not a secret key");
        return false;
    }
    const std::optional<QByteArray> sha256 = platform::fileSha256(path);
    // fileSha256 gives no reason, so the file is opened again only to fetch its errorString().
    if (!sha256) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        *error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    // Unlike the keys, the signature is stored as raw bytes with no newline.
    return writeWhole(path + QStringLiteral(".sig"),
        sign(platform::updateSignedText(name, version, *sha256), *secretKey),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
            | QFileDevice::ReadOther,
        error);
}

} // namespace signing
