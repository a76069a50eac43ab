#pragma once

// The kit's settings document: the in-memory INI document, which can also
// keep the whole of itself as one compressed file. The compressed form is
// exactly one zlib stream (default level) of the document's text form in
// the system encoding: no byte-order mark, header or trailer of our own.

#include "memini.h"

#include <QByteArray>
#include <QString>

class TMemIniFileEx : public TMemIniFile
{
public:
    using TMemIniFile::TMemIniFile;

    // A compressed settings file never inflates beyond this many bytes; a
    // larger one is refused as unreadable rather than filling the memory.
    static constexpr qint64 MaxInflatedSize = qint64(64) << 20;

    // Whether UpdateFile writes the compressed form.
    bool UseCompress = false;

    // Sets UseCompress; turning it on replaces the document by the content
    // of the compressed file FileName, when that exists (the compressed form
    // of an empty document gives the empty document). A file that is not
    // exactly one zlib stream (damaged, truncated, followed by other bytes,
    // empty) or inflates beyond MaxInflatedSize is reported, with showErr, in
    // the simple message box ("Soubor "%s" nelze otevřít.") and returns
    // false, the document left as it stands. Such a file is written over
    // only when its bytes, read as the plain file is, give settings (which
    // the plain reading at creation took in); one that gives none, an empty
    // one too, is not.
    bool SetCompress(bool compress, bool showErr);

    // Writes the compressed form when UseCompress is set, else the text
    // file, through a temporary file renamed over the old one. A file that
    // this document could not read is not written over (false), so damaged
    // settings are never replaced by an empty document unnoticed; nor is a
    // compressed form whose content exceeds MaxInflatedSize, which could not
    // be read back. With an empty FileName a compressed document writes
    // nothing and succeeds.
    bool UpdateFile() override;

    // The text form as one string, and a document parsed from one.
    QString GetContentAsString() const { return textForm(); }
    void SetContentAsString(const QString &s) { parseText(s); }

    // Whether the file the document was read from (under its present name)
    // could not be read.
    bool FileUnreadable() const;

    // The compressed form of `text`, and the text of a compressed form; the
    // latter throws EZLibError for damaged, truncated or oversized data.
    static QByteArray CompressText(const QString &text);
    static QString DecompressText(const QByteArray &packed);

private:
    // Which reading of FileName decided whether the file is unreadable:
    // the plain one at creation, unless a compressed reading came after.
    enum class Reading { Plain, CompressedOk, CompressedAsText, CompressedFailed };
    Reading m_reading = Reading::Plain;
    QString m_readName = FileName();
};
