#pragma once

#include <QComboBox>

namespace platform {

// A combo box that tells a window, by signals of its own, what QComboBox
// does not tell as it stands:
// - closeUp: the drop-down list has closed, with the item chosen from it (if
//   any) already applied, so currentText() is the choice. QComboBox hides
//   its list before it applies the clicked item.
// - enter / exit: the focus moved into the box or out of it, from or to
//   another control of the window. An editable box is the focus proxy of its
//   line edit, so the line edit itself never sees these; the box's own list
//   or popup menu opening and closing, or the window losing and regaining the
//   activation, is no entering or leaving.
// Its text stays one line: line breaks that are pasted or dropped into it are
// dropped, so the text can always be stored as a single value.
class ComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit ComboBox(QWidget *parent = nullptr);

    void showPopup() override;
    void hidePopup() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void closeUp();
    void enter();
    void exit();

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void initStyleOption(QStyleOptionComboBox *option) const override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void keepOneLine(const QString &text);
    bool listMade() const;
    void giveListTheDeferredFont();
    bool m_closeUpPending = false;
    // A size has been asked of the box (QComboBox keeps it until a change of
    // font).
    mutable bool m_sized = false;
    // A change of font came before the drop-down list was made; the list
    // being made has yet to get it.
    bool m_fontBeforeList = false;
    bool m_listFontDue = false;
    // The style is asked about the list being made as for a box that is not
    // editable.
    mutable bool m_listAsMenu = false;
};

// Gives the box's drop-down list the box's font. Qt does so by itself, but
// not under a style sheet, which does not pass a font on to the list's
// window; called as the list opens.
void giveListTheBoxFont(QComboBox *box);

// The text without its line breaks (CR, LF and the other characters that end
// a line), the rest joined as it stands.
QString withoutLineBreaks(const QString &text);

} // namespace platform
