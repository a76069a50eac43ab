#pragma once

// A numbered list of user texts designed in the design language and returned in the
// engine's current language. The lexicon's object name names its translations in the
// language files ("[Lexicon:<name>]").

#include <QObject>
#include <QStringList>

class TLangManEngine;

class TDesignedLexicon : public QObject
{
    Q_OBJECT

public:
    explicit TDesignedLexicon(TLangManEngine *engine, QObject *parent = nullptr);

    TLangManEngine *engine() const { return m_engine; }
    void setItems(const QStringList &designTexts) { m_items = designTexts; }
    const QStringList &items() const { return m_items; }
    int count() const { return int(m_items.size()); }

    // Item n in the current language. Empty for a number outside the items and for an
    // item without design text, since such items have nothing to translate.
    QString item(int n) const;

private:
    TLangManEngine *m_engine;
    QStringList m_items;
};
