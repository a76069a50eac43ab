#pragma once

// Qt's own texts (the buttons of message boxes, the file dialog, the edit
// menus of text fields) and the program's own messages (TOwnTexts) in the
// interface language: the translations for the current language of a
// localisation engine, installed in the application and replaced whenever
// the language changes.

#include <QObject>
#include <QString>

#include <memory>

class QTranslator;
class TLangManEngine;

class TQtTexts : public QObject
{
    Q_OBJECT

public:
    TQtTexts(TLangManEngine *engine, QObject *parent = nullptr);
    ~TQtTexts() override;

    // The language code of an engine's ISO code text ("cs - Czech" gives
    // "cs"); empty when the text names none.
    static QString languageCode(const QString &isoCode);

    // The folder Qt's translations are read from.
    static QString folder();

private:
    void apply();
    void removeTranslators();

    TLangManEngine *m_engine;
    std::unique_ptr<QTranslator> m_translator;
    std::unique_ptr<QTranslator> m_ownTexts;
};
