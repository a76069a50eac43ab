#pragma once

// Controls whose size follows their text (a label or a check box placed at a
// point, not given a width): marked once, they take their text's size again
// whenever the localisation client gives them a new text.

#include <QWidget>

namespace platform {

inline constexpr char autoSizeProperty[] = "autoSize";

inline void setAutoSize(QWidget *widget)
{
    widget->setProperty(autoSizeProperty, true);
    widget->adjustSize();
}

inline bool isAutoSize(const QObject *object)
{
    return object->property(autoSizeProperty).toBool();
}

} // namespace platform
