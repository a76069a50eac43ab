/*
 * Turns hex key text into bytes, builds the length-prefixed text a signature covers, hashes files
 * and checks detached signatures with libsodium. For an update file, the caller hashes it with
 * fileSha256 and passes its name, version and digest to verifyUpdateSignature. That function
 * rebuilds the signed text from them before libsodium checks it against the key. libsodium is set
 * up lazily, on the first verification.
 */
#include "signature.h"

#include <QCryptographicHash>
#include <QFile>

#include <sodium.h>

namespace platform {

namespace {

// Whether libsodium is ready; it may be set up from any thread, any number
// of times.
bool sodiumReady()
{
    // The static is initialised only once, and thread-safely; a failed sodium_init is remembered,
    // so every later verification returns false.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

std::optional<QByteArray> keyFromHex(const QString &text, int bytes)
{
    const QString hex = text.trimmed();
    // For example, bytes 32 needs exactly 64 hex characters once the surrounding blanks are
    // trimmed.
    if (hex.size() != 2 * bytes)
        return std::nullopt;
    // Each character is checked here because QByteArray::fromHex skips invalid characters instead
    // of failing, which would let a malformed key through.
    for (const QChar c : hex) {
        const char16_t u = c.unicode();
        const bool digit
            = (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
        if (!digit)
            return std::nullopt;
    }
    return QByteArray::fromHex(hex.toLatin1());
}

bool verifySignature(
    QByteArrayView message, const QByteArray &signature, const QByteArray &publicKey)
{
    // These asserts tie the sizes declared in the header to libsodium's own constants at compile
    // time.
    static_assert(publicKeyBytes == crypto_sign_PUBLICKEYBYTES);
    static_assert(secretKeyBytes == crypto_sign_SECRETKEYBYTES);
    static_assert(signatureBytes == crypto_sign_BYTES);
    if (!sodiumReady() || signature.size() != signatureBytes || publicKey.size() != publicKeyBytes)
        return false;
    // libsodium returns 0 only when the signature matches both the message and the key.
    return crypto_sign_verify_detached(
               reinterpret_cast<const unsigned char *>(signature.constData()),
               reinterpret_cast<const unsigned char *>(message.data()),
               static_cast<unsigned long long>(message.size()),
               reinterpret_cast<const unsigned char *>(publicKey.constData()))
        == 0;
}

QByteArray updateSignedText(const QString &name, const QString &version, const QByteArray &sha256)
{
    const auto field = [](const char *label, const QByteArray &value) {
        // Each field carries its byte length: field("name", "a.exe") gives "name 5\na.exe\n", and
        // a UTF-8 name with multibyte characters counts bytes, not characters.
        return QByteArray(label) + ' ' + QByteArray::number(value.size()) + '\n' + value + '\n';
    };
    // The digest enters the text as 64 hex characters; a fixed header line opens the text before
    // the three fields.
    return QByteArrayLiteral("mopik update file\n") + field("name", name.toUtf8())
        + field("version", version.toUtf8()) + field("sha256", sha256.toHex());
}

bool verifyUpdateSignature(const QString &name, const QString &version, const QByteArray &sha256,
    const QByteArray &signature, const QByteArray &publicKey)
{
    // The digest must be the 32 raw bytes of SHA-256; a hex string of 64 characters passed here is
    // rejected.
    return sha256.size() == 32
        && verifySignature(updateSignedText(name, version, sha256), signature, publicKey);
}

std::optional<QByteArray> fileSha256(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // addData reads the file to its end; a read error partway through is caught, so no partial
    // hash is returned.
    if (!hash.addData(&file) || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return hash.result();
}

} // namespace platform
