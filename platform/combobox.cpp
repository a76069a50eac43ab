#include "combobox.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QLineEdit>

#include <algorithm>

namespace platform {

namespace {

bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case 0x0A: // line feed
    case 0x0B: // vertical tab
    case 0x0C: // form feed
    case 0x0D: // carriage return
    case 0x85: // next line
    case 0x2028: // line separator
    case 0x2029: // paragraph separator
        return true;
    default:
        return false;
    }
}

// Focus that moves between the window's controls; the window losing or
// regaining the activation and a popup opening or closing leave the
// window's focus where it was.
bool movesBetweenControls(const QFocusEvent *event)
{
    const Qt::FocusReason reason = event->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

QString withoutLineBreaks(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text)
        if (!isLineBreak(c))
            result.append(c);
    return result;
}

ComboBox::ComboBox(QWidget *parent)
    : QComboBox(parent)
{
    connect(this, &QComboBox::editTextChanged, this, &ComboBox::keepOneLine);
}

void ComboBox::keepOneLine(const QString &text)
{
    QLineEdit *edit = lineEdit();
    if (!edit || std::none_of(text.cbegin(), text.cend(), isLineBreak))
        return;
    // The cursor keeps its place among the characters that stay.
    const int cursor = int(withoutLineBreaks(text.left(edit->cursorPosition())).size());
    edit->setText(withoutLineBreaks(text));
    edit->setCursorPosition(cursor);
}

void giveListTheBoxFont(QComboBox *box)
{
    if (box->view()->font() != box->font())
        box->view()->setFont(box->font());
}

void ComboBox::showPopup()
{
    giveListTheBoxFont(this);
    QComboBox::showPopup();
}

void ComboBox::hidePopup()
{
    const bool wasShown = view() && view()->isVisible();
    QComboBox::hidePopup();
    // The list applies a clicked or entered item right after hiding itself,
    // in the same event; the notice follows once that is done.
    if (wasShown && !m_closeUpPending) {
        m_closeUpPending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_closeUpPending = false;
                Q_EMIT closeUp();
            },
            Qt::QueuedConnection);
    }
}

void ComboBox::focusInEvent(QFocusEvent *event)
{
    QComboBox::focusInEvent(event);
    if (movesBetweenControls(event))
        Q_EMIT enter();
}

void ComboBox::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    if (movesBetweenControls(event))
        Q_EMIT exit();
}

} // namespace platform
