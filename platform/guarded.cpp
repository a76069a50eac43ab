/*
 * Shows a handler failure in a critical box titled by the application name; an empty message gets
 * a fixed fallback text.
 */
#include "guarded.h"

#include <QCoreApplication>

namespace platform {

void showHandlerError(QWidget *parent, const QString &message)
{
    messageBox(parent, QMessageBox::Critical, QCoreApplication::applicationName(),
        message.isEmpty() ? QStringLiteral("Neznámá chyba.") : message);
}

} // namespace platform
