#include "qttexts.h"

#include "langmanengine.h"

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
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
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
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator.get());
        m_translator.reset();
    }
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
}
