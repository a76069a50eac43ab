#pragma once

// Small builders shared by the INI tests.

#include "memini.h"

#include <QStringList>

// The lines joined as the document writes them: each one ends with CR LF.
inline QString crlf(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

// A document parsed from text whose lines are broken by "\n".
inline void parseInto(TMemIniFile &ini, const QString &text)
{
    ini.SetStrings(text.split(QLatin1Char('\n')));
}
