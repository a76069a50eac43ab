#pragma once

// Answers the kit's modal dialogs (run through platform::seams().execDialog)
// with Enter, as a user who reads them does, and keeps the lines each one
// showed, joined by line breaks.

#include "dialogdriver.h"
#include "vHTMLLabel.h"

#include <QStringList>

class KitDialogTexts
{
public:
    explicit KitDialogTexts(int answered = 8)
    {
        for (int i = 0; i < answered; ++i)
            driver.then([this](QDialog *dialog) {
                QStringList lines;
                for (const TvHTMLLabel *label : dialog->findChildren<TvHTMLLabel *>())
                    lines.append(label->Caption());
                texts.append(lines.join(QLatin1Char('\n')));
                DialogDriver::keyIn(dialog, Qt::Key_Return);
            });
    }

    QStringList texts;
    DialogDriver driver;
};
