#include "signature.h"

#include <QFile>

#include <sodium.h>

namespace platform {

namespace {

bool sodiumReady()
{
    // sodium_init may be called from any thread, any number of times.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

std::optional<QByteArray> keyFromHex(const QString &text, int bytes)
{
    const QString hex = text.trimmed();
    if (hex.size() != 2 * bytes)
        return std::nullopt;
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
    static_assert(publicKeyBytes == crypto_sign_PUBLICKEYBYTES);
    static_assert(secretKeyBytes == crypto_sign_SECRETKEYBYTES);
    static_assert(signatureBytes == crypto_sign_BYTES);
    if (!sodiumReady() || signature.size() != signatureBytes || publicKey.size() != publicKeyBytes)
        return false;
    return crypto_sign_verify_detached(
               reinterpret_cast<const unsigned char *>(signature.constData()),
               reinterpret_cast<const unsigned char *>(message.data()),
               static_cast<unsigned long long>(message.size()),
               reinterpret_cast<const unsigned char *>(publicKey.constData()))
        == 0;
}

bool verifyFileSignature(
    const QString &path, const QByteArray &signature, const QByteArray &publicKey)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (file.size() == 0)
        return verifySignature(QByteArrayView(), signature, publicKey);
    // A program file is several megabytes: map it rather than copy it.
    if (const uchar *mapped = file.map(0, file.size()))
        return verifySignature(QByteArrayView(mapped, file.size()), signature, publicKey);
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    return verifySignature(content, signature, publicKey);
}

} // namespace platform
