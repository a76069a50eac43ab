#include "qttexts.h"

#include "langmanengine.h"
#include "owntexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

TQtTexts::TQtTexts(TLangManEngine *engine, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
{
    connect(m_engine, &TLangManEngine::languageChanged, this, &TQtTexts::apply);
    apply();
}

TQtTexts::~TQtTexts()
{
    removeTranslators();
}

void TQtTexts::removeTranslators()
{
    for (std::unique_ptr<QTranslator> *translator : { &m_translator, &m_ownTexts }) {
        if (*translator) {
            QCoreApplication::removeTranslator(translator->get());
            translator->reset();
        }
    }
}

namespace {

bool asciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The number of ASCII letters at `from`, at most `most`.
qsizetype letters(QStringView text, qsizetype from, qsizetype most)
{
    qsizetype n = 0;
    while (n < most && from + n < text.size() && asciiLetter(text[from + n]))
        ++n;
    return n;
}

// A word ends at `at`: the text ends there or goes on with no ASCII letter,
// digit or underscore (any other character ends a word, "csé" begins with
// "cs").
bool wordEnds(QStringView text, qsizetype at)
{
    if (at >= text.size())
        return true;
    const QChar c = text[at];
    return !(asciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'_');
}

bool asciiSpace(QChar c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

} // namespace

QString TQtTexts::languageCode(const QString &isoCode)
{
    // A language code of two or three letters, optionally with a region
    // ("pt_BR", "pt-BR"), at the start of the text, as a word of its own.
    const QStringView text(isoCode);
    qsizetype start = 0;
    while (start < text.size() && asciiSpace(text[start]))
        ++start;
    const qsizetype language = letters(text, start, 3);
    if (language < 2)
        return QString();
    const qsizetype end = start + language;
    if (end < text.size() && (text[end] == u'_' || text[end] == u'-')
        && letters(text, end + 1, 3) == 2 && wordEnds(text, end + 3))
        return text.mid(start, language).toString() + u'_' + text.mid(end + 1, 2).toString();
    // Three letters and more run on as a word; "en_GBx" is no code, but
    // "en-GBx" is still "en".
    return wordEnds(text, end) ? text.mid(start, language).toString() : QString();
}

QString TQtTexts::folder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

void TQtTexts::apply()
{
    removeTranslators();
    const QString code = languageCode(m_engine->isoCode(m_engine->currentLanguage()));
    if (code.isEmpty())
        return;
    // Dates, numbers and sizes follow the interface language too.
    QLocale::setDefault(QLocale(code));
    // "qt_<code>" gathers Qt's modules; a region without a file of its own
    // falls back to the language ("qt_pt_BR" to "qt_pt"). A language Qt has
    // no translation for keeps Qt's English texts.
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(QStringLiteral("qt_") + code, folder())
        && QCoreApplication::installTranslator(translator.get()))
        m_translator = std::move(translator);
    // The program's own messages, written in English, in the language too.
    if (TOwnTexts::speaks(code)) {
        auto own = std::make_unique<TOwnTexts>();
        if (QCoreApplication::installTranslator(own.get()))
            m_ownTexts = std::move(own);
    }
}
