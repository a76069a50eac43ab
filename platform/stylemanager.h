#pragma once

#include <QString>

// Window styles kept in the program's resources: a style sheet
// ":/styles/<name>.qss" and a palette ":/styles/<name>.palette" (one
// "Role=#rrggbb" a line, roles named as in QPalette::ColorRole).
class TStyleManager
{
public:
    // Applies the named style to the whole application. When it cannot be
    // set and showError is true, the error box "Style '<name>' not found"
    // is shown; the program goes on in the system look either way.
    static bool TrySetStyle(const QString &name, bool showError = true);
};
