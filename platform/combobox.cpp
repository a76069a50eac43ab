#include "combobox.h"

#include <QAbstractItemView>
#include <QChildEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QStyleOptionComboBox>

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

void ComboBox::initStyleOption(QStyleOptionComboBox *option) const
{
    QComboBox::initStyleOption(option);
    // Asked, first of all, which rows the list being made gets.
    if (m_listAsMenu) {
        m_listAsMenu = false;
        option->editable = false;
    }
}

bool ComboBox::listMade() const
{
    return findChild<QAbstractItemView *>() != nullptr;
}

QSize ComboBox::sizeHint() const
{
    m_sized = true;
    return QComboBox::sizeHint();
}

QSize ComboBox::minimumSizeHint() const
{
    m_sized = true;
    return QComboBox::minimumSizeHint();
}

bool ComboBox::event(QEvent *event)
{
    // The list's window is being made (QComboBox makes it when it is first
    // needed: a click, a key, opening it): made as the deferred font change
    // would have made it, for a box that was not editable yet.
    if (event->type() == QEvent::ChildAdded && m_fontBeforeList
        && static_cast<QChildEvent *>(event)->child()->isWidgetType()
        && static_cast<QWidget *>(static_cast<QChildEvent *>(event)->child())->isWindow()) {
        m_fontBeforeList = false;
        m_listAsMenu = true;
        m_listFontDue = true;
        // Once the list is made: at its opening, or after the event that
        // made it.
        QMetaObject::invokeMethod(this, &ComboBox::giveListTheDeferredFont, Qt::QueuedConnection);
    }
    return QComboBox::event(event);
}

void ComboBox::changeEvent(QEvent *event)
{
    if (!listMade()) {
        // QComboBox makes its drop-down list at a change of font, to hand the
        // font on to it. A box just made and given its window's font (no line
        // edit, no size asked yet) needs nothing else from the change: the
        // list takes it when it is made.
        if (event->type() == QEvent::FontChange && !m_sized && !lineEdit()) {
            m_fontBeforeList = true;
            QWidget::changeEvent(event);
            return;
        }
        // QComboBox hands a new palette to the line edit along with the list
        // only (the list takes the box's palette when it is made).
        if (event->type() == QEvent::PaletteChange && m_fontBeforeList && lineEdit())
            lineEdit()->setPalette(palette());
    }
    QComboBox::changeEvent(event);
}

void ComboBox::giveListTheDeferredFont()
{
    if (!m_listFontDue)
        return;
    m_listFontDue = false;
    // A list made for a box that was not editable has no scroll bar.
    view()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // What QComboBox does at a change of font, now that the list is there.
    QEvent change(QEvent::FontChange);
    QComboBox::changeEvent(&change);
}

void ComboBox::showPopup()
{
    // The list is made now if it is not there yet (a key opens it without
    // QComboBox asking for it first), and gets the deferred font before it
    // shows.
    view();
    giveListTheDeferredFont();
    giveListTheBoxFont(this);
    QComboBox::showPopup();
}

void ComboBox::hidePopup()
{
    const bool wasShown = listMade() && view()->isVisible();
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
