#pragma once

#include <QCheckBox>
#include <QMouseEvent>

namespace platform {

// A check box that reports the release of any mouse button over it after
// the box has taken the click (QCheckBox reports only the change).
class CheckBox : public QCheckBox
{
    Q_OBJECT

public:
    using QCheckBox::QCheckBox;

Q_SIGNALS:
    void mouseUp(Qt::MouseButton button);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QCheckBox::mouseReleaseEvent(event);
        if (rect().contains(event->position().toPoint()))
            Q_EMIT mouseUp(event->button());
    }
};

} // namespace platform
