#pragma once

// The program's own messages (about files, the network, archives, the
// version and catalogue answers) are written in English in the code, each
// under the context of its source file:
//     QCoreApplication::translate("httpclient", "Timeout: no answer within %1 ms")
// This translation gives them in Czech, with the few texts of Qt's file
// dialog that Qt's own Czech translation lacks. TQtTexts installs it beside
// Qt's translation while the interface speaks Czech; without it (in English,
// and in a language the program has no texts for) the English texts stand.

#include <QTranslator>

class TOwnTexts : public QTranslator
{
    Q_OBJECT

public:
    using QTranslator::QTranslator;

    // True when the program has its texts in the language of `code` ("cs",
    // "cs_CZ").
    static bool speaks(const QString &code);

    QString translate(const char *context, const char *sourceText,
        const char *disambiguation = nullptr, int n = -1) const override;
    bool isEmpty() const override;
};
