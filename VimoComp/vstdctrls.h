#pragma once

// Standard controls of the kit's forms that Qt has no class for: a frame
// (a reusable group that owns its controls), a check list box, a radio
// group, a colour box and a date picker with an optional check.

#include "vcolor.h"

#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QGroupBox>
#include <QListWidget>
#include <QStringList>

class QCheckBox;
class QDateEdit;
class QButtonGroup;

// The controls inside a frame belong to it: their settings keys and the
// names that find them go through the frame's name.
class TFrame : public QFrame
{
    Q_OBJECT
public:
    using QFrame::QFrame;
};

// A list box whose every item carries a check box.
class TCheckListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit TCheckListBox(QWidget *parent = nullptr);
    bool Checked(int index) const;
    void SetChecked(int index, bool checked);
};

// A group box of radio buttons, one per item; ItemIndex is the checked one
// (-1 for none).
class TRadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    explicit TRadioGroup(QWidget *parent = nullptr);
    QStringList Items() const { return m_items; }
    void SetItems(const QStringList &items);
    int ItemIndex() const;
    void SetItemIndex(int index);

private:
    QStringList m_items;
    QButtonGroup *m_buttons;
};

// A drop-down list of the named colours; a colour that is not among them
// is added under its hexadecimal value when it is selected.
class TColorBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TColorBox(QWidget *parent = nullptr);
    TColor Selected() const;
    void SetSelected(TColor color);
};

// A date edit; with ShowCheckbox a check box before it tells whether a date
// is given at all, and the date can be edited only while it is ticked.
class TDateTimePicker : public QWidget
{
    Q_OBJECT
public:
    explicit TDateTimePicker(QWidget *parent = nullptr);
    QDate Date() const;
    void SetDate(const QDate &date);
    bool ShowCheckbox() const { return m_showCheckbox; }
    void SetShowCheckbox(bool value);
    bool Checked() const;
    void SetChecked(bool value);

private:
    void updateEnabled();

    QCheckBox *m_check;
    QDateEdit *m_edit;
    bool m_showCheckbox = false;
};
