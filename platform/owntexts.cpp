/*
 * Supplies Czech forms of the program's own English messages to Qt's translation lookup. translate
 * joins a context and an English text into a key, looks it up in a hash built once from a constant
 * table, and returns the Czech form or an empty string so that Qt can try its other translations.
 * speaks tells which language codes this table serves.
 */
#include "owntexts.h"

#include <QHash>

namespace {

// One English text under one translation context. The same English text may appear under several
// contexts, each needing its own entry.
struct OwnText
{
    const char *context;
    const char *english;
    const char *czech; // UTF-8
};

// Every English text of the program with its Czech form, under the context
// it is translated in.
constexpr OwnText czechTexts[] = {
    { "httpclient", "The answer is larger than %1 bytes.", "Odpověď je větší než %1 bajtů." },
    { "httpclient", "Redirect to another server refused: %1",
        "Přesměrování na jiný server bylo odmítnuto: %1" },
    { "httpclient", "Timeout: the transfer took longer than %1 ms",
        "Vypršel čas: přenos trval déle než %1 ms" },
    { "httpclient", "The transfer was interrupted before it ended.",
        "Přenos byl přerušen dřív, než skončil." },
    { "httpclient", "Timeout: no answer within %1 ms", "Vypršel čas: do %1 ms nepřišla odpověď" },
    { "httpclient", "The downloaded file was not accepted.", "Stažený soubor nebyl přijat." },
    { "httpclient", "The server's answer is not valid HTTP.", "Odpověď serveru není platné HTTP." },
    { "httpclient", "Connection refused", "Spojení bylo odmítnuto" },
    { "httpclient", "The server's answer is in a coding the program does not take: %1",
        "Odpověď serveru je v kódování, které program nepřijímá: %1" },
    { "httpclient", "The head of the server's answer is too large.",
        "Hlavička odpovědi serveru je příliš velká." },
    { "httpclient", "Too many redirects.", "Příliš mnoho přesměrování." },
    { "httpclient", "The connection closed before the whole answer arrived.",
        "Spojení skončilo dřív, než dorazila celá odpověď." },
    { "httpclient", "The server %1 was not found.", "Server %1 nebyl nalezen." },
    { "httpclient", "The server closed the connection without an answer.",
        "Server ukončil spojení bez odpovědi." },
    { "httpclient", "The connection to the server broke off.",
        "Spojení se serverem se přerušilo." },
    { "httpclient", "The server's certificate is not trusted.",
        "Certifikát serveru není důvěryhodný." },
    { "httpclient", "A secure connection to the server could not be made.",
        "Zabezpečené spojení se serverem se nepodařilo navázat." },
    { "httpclient", "Protocol \"%1\" is not supported.", "Protokol \"%1\" není podporován." },
    { "memini", "Cannot open file \"%1\". %2", "Soubor \"%1\" nelze otevřít. %2" },
    { "memini", "It is not a regular file.", "Není to běžný soubor." },
    { "memini", "Its content is not valid text in %1.", "Jeho obsah není platný text v %1." },
    { "memini", "Cannot create file \"%1\". %2", "Soubor \"%1\" nelze vytvořit. %2" },
    { "memini", "No file name is set.", "Není zadán název souboru." },
    { "textcodec", "the system encoding", "kódování systému" },
    { "textcodec", "its encoding", "jeho kódování" },
    { "zipextract", "The entry \"%1\" lies outside the target folder.",
        "Položka \"%1\" leží mimo cílovou složku." },
    { "zipextract", "The entry \"%1\" is a link or a special file.",
        "Položka \"%1\" je odkaz nebo zvláštní soubor." },
    { "zipextract", "The entry \"%1\" would replace a file of the program.",
        "Položka \"%1\" by nahradila soubor programu." },
    { "zipextract", "The archive unpacks to more than %1 bytes.",
        "Archiv se rozbalí na více než %1 bajtů." },
    { "zipextract", "The entry \"%1\" is larger than the archive says.",
        "Položka \"%1\" je větší, než uvádí archiv." },
    { "zipextract", "%1: damaged entry", "%1: poškozená položka" },
    { "zipextract", "Cannot create the folder %1.", "Složku %1 nelze vytvořit." },
    { "zipextract", "Cannot create the folder \"%1\".", "Složku \"%1\" nelze vytvořit." },
    { "zipextract", "Cannot create the folder for %1.", "Složku pro %1 nelze vytvořit." },
    { "zipextract", "Cannot create the folder for \"%1\".", "Složku pro \"%1\" nelze vytvořit." },
    { "zipextract", "Cannot write %1.", "%1 nelze zapsat." },
    { "novaverze", "%1 (line %2, column %3)", "%1 (řádek %2, sloupec %3)" },
    { "novaverze", "The element \"%1\" holds more than text.",
        "Prvek \"%1\" obsahuje víc než text." },
    { "katalog", "Invalid level (%1) for item \"%2\"", "Neplatná úroveň (%1) u položky \"%2\"" },
    { "katalog", "%1: the catalogue is not text in its encoding.",
        "%1: seznam testů není text v platném kódování." },
    { "slovnik", "Cannot open file \"%1\". %2", "Soubor \"%1\" nelze otevřít. %2" },
    { "slovnik", "It is not a regular file.", "Není to běžný soubor." },
    { "slovnik", "Cannot read file \"%1\". %2", "Soubor \"%1\" nelze přečíst. %2" },
    { "slovnik", "Cannot write file \"%1\". %2", "Soubor \"%1\" nelze zapsat. %2" },
    { "slovnik", "The folder \"%1\" was not found.", "Složka \"%1\" nebyla nalezena." },
    { "filereplacement", "There is not enough space on the disk.", "Na disku není dost místa." },
    { "filereplacement", "The program may not write there.",
        "Program nemá oprávnění tam zapisovat." },
    { "filereplacement", "The disk is read-only.", "Disk je jen pro čtení." },
    // The file dialog's types of entries, which Qt's own Czech translation
    // lacks since Qt moved them to this context.
    { "QAbstractFileIconProvider", "Drive", "Jednotka" },
    { "QAbstractFileIconProvider", "Folder", "Složka" },
    { "QAbstractFileIconProvider", "Shortcut", "Zástupce" },
    { "QAbstractFileIconProvider", "Unknown", "Neznámý" },
};

// The 0x04 byte cannot occur in either text, so "a"+"bc" and "ab"+"c" give different keys.
QByteArray key(const char *context, const char *english)
{
    return QByteArray(context) + '\x04' + english;
}

const QHash<QByteArray, QString> &czech()
{
    // Built on the first call only, as a function-local static. If the table repeated a key, the
    // later entry would replace the earlier one.
    static const QHash<QByteArray, QString> texts = [] {
        QHash<QByteArray, QString> texts;
        for (const OwnText &text : czechTexts)
            texts.insert(key(text.context, text.english), QString::fromUtf8(text.czech));
        return texts;
    }();
    return texts;
}

} // namespace

// Matches "cs" and codes such as "cs_CZ"; "cs-CZ" with a hyphen does not match.
bool TOwnTexts::speaks(const QString &code)
{
    return code == QLatin1String("cs") || code.startsWith(QLatin1String("cs_"));
}

// Disambiguation and plural count are ignored, so one text has one Czech form whatever the count.
// An unknown key returns an empty QString.
QString TOwnTexts::translate(const char *context, const char *sourceText, const char *, int) const
{
    // Qt asks every installed translation for its own texts too; those are
    // not here and go on to Qt's translation.
    if (!context || !sourceText)
        return QString();
    return czech().value(key(context, sourceText));
}

// The table is built into the program rather than loaded from a file, so there is always content
// to report.
bool TOwnTexts::isEmpty() const
{
    return false;
}
