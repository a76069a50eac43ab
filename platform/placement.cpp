#include "placement.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace platform {

namespace {

int centredOnAxis(int areaStart, int areaLength, int centreStart, int centreLength, int length)
{
    const int centred = centreStart + (centreLength - length) / 2;
    // The start edge last: a window larger than the area keeps its title
    // bar and its left edge on the screen.
    return std::max(areaStart, std::min(centred, areaStart + areaLength - length));
}

QMargins knownFrame(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

// The window's own frame once it has one, else the frame of another shown
// window of the program, framed by the same window manager.
QMargins expectedFrame(const QWidget *window)
{
    const QMargins own = knownFrame(window);
    if (!own.isNull())
        return own;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget *other : windows) {
        if (other != window && other->isVisible() && !knownFrame(other).isNull())
            return knownFrame(other);
    }
    return {};
}

QRect availableArea(const QWidget *window, const QRect &centre)
{
    const QScreen *screen = QGuiApplication::screenAt(centre.center());
    if (!screen)
        screen = window->screen();
    return screen ? screen->availableGeometry() : QRect();
}

void place(QWidget *window, const QRect &centre, const QMargins &frame)
{
    const QRect area = availableArea(window, centre);
    if (area.isEmpty())
        return;
    // The inside is placed, as the frame is not yet known to the platform
    // (move() would take the window's corner for the frame's).
    const QPoint corner = centredPlacement(area, centre, window->size().grownBy(frame));
    window->setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), window->size()));
}

// Places the window once more by its real frame when the frame first known
// takes it off the screen.
class FrameCheck : public QObject
{
public:
    FrameCheck(QWidget *window, const QRect &centre)
        : QObject(window)
        , m_window(window)
        , m_centre(centre)
    {
        window->windowHandle()->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && m_window && watched == m_window->windowHandle()
            && m_window->windowHandle()->isExposed()) {
            const QRect area = availableArea(m_window, m_centre);
            if (!area.isEmpty() && !area.contains(m_window->frameGeometry()))
                place(m_window, m_centre, knownFrame(m_window));
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
    QRect m_centre;
};

} // namespace

QPoint centredPlacement(const QRect &area, const QRect &centre, const QSize &size)
{
    return { centredOnAxis(area.left(), area.width(), centre.left(), centre.width(), size.width()),
        centredOnAxis(area.top(), area.height(), centre.top(), centre.height(), size.height()) };
}

void placeCentred(QWidget *window, const QRect &centre)
{
    place(window, centre, expectedFrame(window));
    if (window->windowHandle() && knownFrame(window).isNull())
        new FrameCheck(window, centre);
}

} // namespace platform
