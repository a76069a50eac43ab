#pragma once

// The in-memory INI document: a whole settings file read into memory,
// looked up and changed there, and written back only on UpdateFile. It keeps
// every section and line it read (comments and empty lines aside), so keys
// that one program does not know survive its writing.
//
// Sections and names are found without regard to case; a section keeps the
// case it was first read or created with. When a name repeats in a section,
// every operation acts on its first line. A line without "=" is found under
// its whole text, has no value, and gets one by WriteString.
//
// Section names, names and values are kept on one line: a line break given
// to WriteString becomes a blank (CR LF counts as one break), so nothing
// written can add a line, a section or a key to the file.
//
// The file's byte-order mark decides its encoding (UTF-8, UTF-16 LE/BE) and
// the file is written back in that encoding with its mark; a file without a
// mark is read and written in the system encoding.

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringConverter>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <list>
#include <optional>

class TMemIniFile
{
public:
    // Reads `fileName` when it is not empty and exists; a missing file gives
    // an empty document. A file that exists but cannot be read or decoded
    // also gives an empty document, and loadError() tells so.
    explicit TMemIniFile(const QString &fileName = QString(),
        std::optional<QStringConverter::Encoding> encoding = std::nullopt);
    virtual ~TMemIniFile();
    TMemIniFile(const TMemIniFile &) = delete;
    TMemIniFile &operator=(const TMemIniFile &) = delete;

    QString FileName() const { return m_fileName; }
    // The encoding the file is written in: the one given, else the one its
    // byte-order mark showed; none means the system encoding.
    std::optional<QStringConverter::Encoding> Encoding() const { return m_encoding; }

    QString ReadString(
        const QString &section, const QString &ident, const QString &defaultValue) const;
    void WriteString(const QString &section, const QString &ident, const QString &value);
    int ReadInteger(const QString &section, const QString &ident, int defaultValue) const;
    void WriteInteger(const QString &section, const QString &ident, int value);
    bool ReadBool(const QString &section, const QString &ident, bool defaultValue) const;
    void WriteBool(const QString &section, const QString &ident, bool value);
    double ReadFloat(const QString &section, const QString &ident, double defaultValue) const;
    void WriteFloat(const QString &section, const QString &ident, double value);
    QDateTime ReadDateTime(
        const QString &section, const QString &ident, const QDateTime &defaultValue) const;
    void WriteDateTime(const QString &section, const QString &ident, const QDateTime &value);

    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &ident) const;
    // Fills `strings` with the section names in order (it is emptied first).
    void ReadSections(QStringList &strings) const;
    // Fills `strings` with the names of the section's lines in order (a line
    // without a value by its whole text); it is emptied first.
    void ReadSection(const QString &section, QStringList &strings) const;
    // Fills `strings` with the section's lines as "name=value" (or the bare
    // line); it is emptied first.
    void ReadSectionValues(const QString &section, QStringList &strings) const;
    void EraseSection(const QString &section);
    // Erases every section whose name `erase` accepts, from the last to the
    // first, in one pass over the document.
    void EraseSections(const std::function<bool(const QString &name)> &erase);
    void DeleteKey(const QString &section, const QString &ident);
    // Deletes each name's line in turn, as DeleteKey does.
    void DeleteKeys(const QString &section, const QStringList &idents);
    void Clear();

    // Appends the text form's lines, without line ends.
    void GetStrings(QStringList &list) const;
    // Replaces the document by the parsed lines.
    void SetStrings(const QStringList &list);
    // The text form: each section's header, its lines and an empty line,
    // every line ending with CR LF; empty for an empty document.
    QString textForm() const;

    // Sets the file name; with `reload`, reads the document from that file.
    void Rename(const QString &fileName, bool reload);

    // Writes the text form to FileName, replacing the file only once all of
    // it is written, so a failure leaves the old file whole. Where the folder
    // allows no temporary file but the file is writable, the file is written
    // in place instead. False on failure, with errorString() telling why.
    virtual bool UpdateFile();

    // Whether the document has no section.
    bool isEmpty() const { return m_sections.empty(); }

    // Whether the last reading of an existing file failed.
    bool loadError() const { return m_loadError; }
    // The last failure (reading or writing), as a sentence naming the file.
    QString errorString() const { return m_errorString; }

protected:
    // Replaces the document by the lines of `text` (CR LF, CR or LF breaks).
    void parseText(QStringView text);
    // Replaces the document by the lines of a file's bytes, read as the
    // plain file is: in the document's encoding, else the one a byte-order
    // mark shows (which the document then keeps), else the system encoding.
    // False, with the document left as it was, when they are not valid text.
    bool parseBytes(const QByteArray &bytes);
    // Writes `bytes` as the whole of FileName through a temporary file.
    bool saveBytes(const QByteArray &bytes);
    void setErrorString(const QString &message) { m_errorString = message; }

private:
    struct Line
    {
        QString name; // the whole text for a line without a value
        QString value;
        bool hasValue;
        QString text() const;
    };
    // Sections and lines are linked lists with an index by folded name,
    // so erasing a section or deleting a key costs the same however many
    // there are: bulk erasing and deleting stay linear.
    using Lines = std::list<Line>;
    struct Section
    {
        Section(const QString &sectionName, const QString &foldedName)
            : name(sectionName)
            , key(foldedName)
        {
        }
        QString name;
        QString key; // the name as the index finds it
        Lines lines;
        // Case-folded name -> its first line.
        QHash<QString, Lines::iterator> index;
        // Only a read file repeats a name in a section: the later lines of
        // each repeated name, in order, so deleting the first finds the next.
        QHash<QString, QList<Lines::iterator>> repeats;
        const Line *find(const QString &ident) const;
        void add(Line line);
        void remove(const QString &key);
    };
    using Sections = std::list<Section>;
    class Parser;

    const Section *findSection(const QString &name) const;
    Section *findSection(const QString &name);
    Section &addSection(const QString &name, const QString &key);
    void loadFile();

    QString m_fileName;
    std::optional<QStringConverter::Encoding> m_encoding;
    Sections m_sections;
    QHash<QString, Sections::iterator> m_sectionIndex;
    bool m_loadError = false;
    QString m_errorString;
};
