/*
 * Maps byte-order marks to encodings and back, and converts whole files between bytes and text.
 * decodeText chooses the encoding from the argument, then the mark, then the system, strips a
 * detected mark, and refuses odd-length UTF-16 or anything the decoder flags; encodeText prepends
 * the mark byteOrderMark gives, so decodeText reads it back in the same encoding.
 */
#include "textcodec.h"

#include <QCoreApplication>
#include <QSysInfo>

namespace platform {

namespace {

// Plain Utf16 counts too, since its decoder also reads two-byte units.
bool isUtf16(QStringConverter::Encoding encoding)
{
    return encoding == QStringConverter::Utf16LE || encoding == QStringConverter::Utf16BE
        || encoding == QStringConverter::Utf16;
}

} // namespace

std::optional<QStringConverter::Encoding> encodingFromBom(QByteArrayView bytes)
{
    if (bytes.startsWith(QByteArrayView("\xEF\xBB\xBF", 3)))
        return QStringConverter::Utf8;
    if (bytes.startsWith(QByteArrayView("\xFF\xFE", 2)))
        return QStringConverter::Utf16LE;
    if (bytes.startsWith(QByteArrayView("\xFE\xFF", 2)))
        return QStringConverter::Utf16BE;
    return std::nullopt;
}

QByteArray byteOrderMark(QStringConverter::Encoding encoding)
{
    switch (encoding) {
    case QStringConverter::Utf8:
        return QByteArray("\xEF\xBB\xBF", 3);
    case QStringConverter::Utf16LE:
        return QByteArray("\xFF\xFE", 2);
    case QStringConverter::Utf16BE:
        return QByteArray("\xFE\xFF", 2);
    // System and every unlisted encoding get no mark; encodeText never passes plain Utf16 here.
    default:
        return QByteArray();
    }
}

std::optional<DecodedText> decodeText(
    QByteArrayView bytes, std::optional<QStringConverter::Encoding> given)
{
    DecodedText result;
    // Kept when neither argument nor mark decides, and result.encoding then stays empty.
    QStringConverter::Encoding encoding = QStringConverter::System;
    QStringConverter::Flags flags = QStringConverter::Flag::Stateless;
    if (given) {
        encoding = *given;
        result.encoding = given;
    } else if (const auto fromBom = encodingFromBom(bytes)) {
        encoding = *fromBom;
        result.encoding = fromBom;
        // The slice length matches what encodingFromBom compared: 3 bytes for UTF-8, 2 for either
        // UTF-16.
        bytes = bytes.sliced(byteOrderMark(encoding).size());
        // The mark is already gone; a second one is text.
        flags |= QStringConverter::Flag::ConvertInitialBom;
    }
    // The UTF-16 decoder pads an odd last byte silently instead of failing.
    if (isUtf16(encoding) && bytes.size() % 2 != 0)
        return std::nullopt;
    // Stateless because the whole input is one call: nothing carries over, and an incomplete
    // trailing sequence counts as an error.
    QStringDecoder decoder(encoding, flags);
    result.text = decoder.decode(bytes);
    // The partly decoded text is dropped, so invalid bytes never reach the caller as replacement
    // characters.
    if (decoder.hasError())
        return std::nullopt;
    return result;
}

QByteArray encodeText(const QString &text, QStringConverter::Encoding encoding)
{
    // Plain UTF-16 is written in the machine's byte order, as Qt reads it.
    if (encoding == QStringConverter::Utf16)
        encoding = QSysInfo::ByteOrder == QSysInfo::BigEndian ? QStringConverter::Utf16BE
                                                              : QStringConverter::Utf16LE;
    // The encoder is not given WriteBom, so the mark prepended below is the only one.
    QStringEncoder encoder(encoding, QStringConverter::Flag::Stateless);
    return byteOrderMark(encoding) + QByteArray(encoder.encode(text));
}

QString encodingName(std::optional<QStringConverter::Encoding> encoding)
{
    // No encoding and System both mean decodeText fell back to the system encoding.
    if (!encoding || *encoding == QStringConverter::System)
        return QCoreApplication::translate("textcodec", "the system encoding");
    if (const char *name = QStringConverter::nameForEncoding(*encoding))
        return QString::fromLatin1(name);
    return QCoreApplication::translate("textcodec", "its encoding");
}

} // namespace platform
