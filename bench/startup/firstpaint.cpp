// Loaded into a Qt Widgets program (LD_PRELOAD) to end it as soon as its
// first window has been painted, so that a start can be timed from outside
// to its first painted window. Nothing in the program is changed: Qt runs
// this library's routine when the application object is made, and the
// routine watches for the first paint of a window.

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <unistd.h>

namespace {

class FirstPaint : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_painted && event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->isWindow()) {
            m_painted = true;
            // Ends once this paint and its flush to the window are done.
            QMetaObject::invokeMethod(
                this, [] { ::_exit(0); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool m_painted = false;
};

void watch()
{
    QCoreApplication::instance()->installEventFilter(new FirstPaint);
}

[[maybe_unused]] const int registered = (qAddPreRoutine(watch), 0);

} // namespace
