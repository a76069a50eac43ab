#pragma once

// Reading and writing text files whose encoding a byte-order mark decides:
// UTF-8, UTF-16 little- or big-endian with their marks, anything else in the
// system's encoding. Undecodable bytes are an error, never silently replaced,
// so a caller cannot mistake a damaged file for an empty one.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringConverter>

#include <optional>

namespace platform {

// The encoding a byte-order mark at the start of `bytes` names, if any.
std::optional<QStringConverter::Encoding> encodingFromBom(QByteArrayView bytes);

// The byte-order mark written for `encoding`; empty for the system encoding.
QByteArray byteOrderMark(QStringConverter::Encoding encoding);

struct DecodedText
{
    QString text;
    // The encoding the bytes were read in: the given one, else the one the
    // mark showed; none when neither (the system encoding was used).
    std::optional<QStringConverter::Encoding> encoding;
};

// Decodes a whole file's bytes: in `given` when set (its own mark is
// skipped), else in the encoding of the byte-order mark, else in the system
// encoding. Nothing when the bytes are not valid in that encoding.
std::optional<DecodedText> decodeText(
    QByteArrayView bytes, std::optional<QStringConverter::Encoding> given);

// Encodes `text` preceded by the encoding's byte-order mark.
QByteArray encodeText(const QString &text, QStringConverter::Encoding encoding);

// A readable name of an encoding, for messages.
QString encodingName(std::optional<QStringConverter::Encoding> encoding);

} // namespace platform
