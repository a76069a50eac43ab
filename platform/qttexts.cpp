#include "qttexts.h"

#include "langmanengine.h"
#include "owntexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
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

QString TQtTexts::languageCode(const QString &isoCode)
{
    // A language code of two or three letters, optionally with a region
    // ("pt_BR", "pt-BR"), at the start of the text.
    static const QRegularExpression code(
        QStringLiteral("^\\s*([A-Za-z]{2,3}(?:[_-][A-Za-z]{2})?)\\b"));
    const QRegularExpressionMatch match = code.match(isoCode);
    return match.hasMatch() ? match.captured(1).replace(QLatin1Char('-'), QLatin1Char('_'))
                            : QString();
}

QString TQtTexts::folder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

void TQtTexts::apply()
{
    removeTranslators();
    QString isoCode;
    const QString current = m_engine->currentLanguage();
    for (const TLanguageInfo &language : m_engine->languages())
        if (language.name == current)
            isoCode = language.isoCode;
    const QString code = languageCode(isoCode);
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
