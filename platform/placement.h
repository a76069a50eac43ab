#pragma once

// Where a top-level window goes when it is centred on the screen or on
// another window: centred where it fits; moved wholly into the available
// area of the screen where the centring alone would take it off; and never
// with its frame left of or above that area, so that its title bar can
// always be grabbed, whatever its size.

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace platform {

// The top left corner of outer bounds of the size, centred on `centre` and
// kept within `area` as above.
QPoint centredPlacement(const QRect &area, const QRect &centre, const QSize &size);

// Places a top-level window, frame included, centred on `centre` within the
// available area of the screen under the centre's middle; called as the
// window is shown. A window manager frames a window only once it shows it:
// until then the frame of another framed window of the program stands in,
// and when the window is first exposed with a real frame that leaves the
// area, it is placed again by that frame.
void placeCentred(QWidget *window, const QRect &centre);

} // namespace platform
