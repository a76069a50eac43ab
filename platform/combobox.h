#pragma once

#include <QAbstractItemView>
#include <QComboBox>

namespace platform {

// A combo box that tells when its drop-down list closes, whether or not an
// item was chosen (QComboBox only reports a choice).
class ComboBox : public QComboBox
{
    Q_OBJECT

public:
    using QComboBox::QComboBox;

    void hidePopup() override
    {
        const bool wasShown = view() && view()->isVisible();
        QComboBox::hidePopup();
        if (wasShown)
            Q_EMIT closeUp();
    }

Q_SIGNALS:
    void closeUp();
};

} // namespace platform
