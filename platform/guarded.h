#pragma once

// Exceptions never leave a Qt event handler: a handler runs its work through
// runGuarded, which shows a failure in the platform's error box and lets the
// program go on.

#include "seams.h"

#include <exception>
#include <utility>

namespace platform {

void showHandlerError(QWidget *parent, const QString &message);

template <class Work> void runGuarded(QWidget *parent, Work &&work)
{
    try {
        std::forward<Work>(work)();
    } catch (const std::exception &e) {
        showHandlerError(parent, QString::fromUtf8(e.what()));
    } catch (...) {
        showHandlerError(parent, QString());
    }
}

} // namespace platform
