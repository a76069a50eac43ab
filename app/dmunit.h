#pragma once

// The data module: the localisation engine and the message lexicon that every window's
// texts come from. The main program creates the one instance first and keeps it in dm.

#include <QObject>
#include <QString>

class TDesignedLexicon;
class TLangManEngine;

class Tdm : public QObject
{
    Q_OBJECT

public:
    explicit Tdm(QObject *parent = nullptr);

    TLangManEngine *LangManEngine1;
    TDesignedLexicon *lexicon;
};

extern Tdm *dm;

// The text of the message lexicon's item n in the current language; empty
// without the data module.
QString lexikon(int n);
