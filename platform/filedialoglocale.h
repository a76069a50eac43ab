#pragma once

// Qt's own file dialog writes file sizes and dates in the system's locale
// (the environment's, "C" on many desktops), whatever the program's default
// locale, and gives its columns fixed widths that cut longer entries and
// captions short. This lets a dialog write them in the default locale, which
// follows the interface language, and show its columns whole.

class QFileDialog;

namespace platform {

// Lists sizes and modification dates of `dialog` in QLocale(), and makes the
// size, type and date columns as wide as their captions and entries need,
// leaving the rest to the names. Call before the dialog is shown.
void setUpFileList(QFileDialog *dialog);

} // namespace platform
