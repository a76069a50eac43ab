#pragma once

// Reading of the localisation engine's language files.
//
// A language file is UTF-8 text (an optional byte-order mark is skipped):
//   - blank lines and lines whose first visible character is ';' or '#' are comments;
//   - "[name]" opens a section; "key = value" lines belong to the section above them;
//   - blanks around keys and values are dropped; a value in double quotes keeps the
//     blanks inside the quotes; in values "\n" is a line break, "\t" a tab, "\\" a
//     backslash; an empty value means "no translation" (the design text is used).
// Sections:
//   [Header]          Signature (must equal the engine's signature), Language (the name
//                     shown in the flag combo, required), ISOCode, Flag (a picture file
//                     name in the language folder, no folder parts)
//   [Form:<form>]     "<object>.Caption" and "<object>.Hint" of the top-level form named
//                     <form> (its own caption is "<form>.Caption"; a tab's caption is keyed
//                     by its page)
//   [Lexicon:<name>]  "<item number>" of the lexicon named <name>
// Anything else (an unknown section or header key, a line outside a section or without
// "=", a repeated key, a bad item number, invalid UTF-8) makes the file broken, so a
// mistake is reported instead of silently dropping texts.

#include <QByteArray>
#include <QHash>
#include <QIODevice>
#include <QString>

#include <optional>

namespace platform {

struct TLangFile
{
    QString signature;
    QString language;
    QString isoCode;
    QString flagFile;
    // Section name ("Form:Form1", "Lexicon:lexicon") -> key -> translated text.
    QHash<QString, QHash<QString, QString>> texts;
};

// Files above this size are not language files; it keeps a stray large file from
// being read whole into memory.
constexpr qint64 maxLangFileSize = 4 * 1024 * 1024;

// A language file's bytes from an open device, up to one byte past
// maxLangFileSize (so that parseLangFile tells a larger file).
QByteArray readLangFile(QIODevice &device);

// Parses a language file's bytes. Returns nothing when the content is broken or does not
// carry the signature; *error (when given) then says why, with the line number.
std::optional<TLangFile> parseLangFile(
    const QByteArray &bytes, const QString &signature, QString *error = nullptr);

} // namespace platform
