#pragma once

// Errors cross into the user interface in one place: inner code throws
// Chyba (or any std::exception), the event handler runs its work through
// obsluha(), which shows the platform's error box and carries on.

#include "dmunit.h"
#include "seams.h"

#include <QCoreApplication>
#include <QString>

#include <stdexcept>

class Chyba : public std::runtime_error
{
public:
    explicit Chyba(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    QString zprava() const { return m_message; }

private:
    QString m_message;
};

// An error box: the error icon and the lexicon's "chyba" in the interface
// language as its caption.
inline void ukazchybu(QWidget *parent, const QString &message)
{
    const QString caption = lexikon(0);
    platform::messageBox(parent, QMessageBox::Critical,
        caption.isEmpty() ? QCoreApplication::applicationName() : caption, message);
}

template <typename Work>
void obsluha(QWidget *parent, Work &&work)
{
    try {
        work();
    } catch (const Chyba &e) {
        ukazchybu(parent, e.zprava());
    } catch (const std::exception &e) {
        ukazchybu(parent, QString::fromLocal8Bit(e.what()));
    }
}
