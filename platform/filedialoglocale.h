#pragma once

// Qt's own file dialog writes file sizes and dates in the system's locale
// (the environment's, "C" on many desktops), whatever the program's default
// locale. This lets a dialog write them in the default locale, which follows
// the interface language.

class QFileDialog;

namespace platform {

// Lists sizes and modification dates of `dialog` in QLocale(). Call before
// the dialog is shown.
void listInDefaultLocale(QFileDialog *dialog);

} // namespace platform
