/*
 * Implements the kit's extra standard controls on top of Qt widgets: a list box whose rows get
 * check boxes, a radio group rebuilt from a string list, a combo box of named colours, and a date
 * edit with an optional enabling check box. Each control keeps its state in its Qt children, such
 * as item check states, the button group's checked id, the combo's item data and the check box.
 */
#include "vstdctrls.h"

#include "vpictool.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

TCheckListBox::TCheckListBox(QWidget *parent)
    : QListWidget(parent)
{
    // Items however added (addItems, insertItem) get their check box.
    connect(model(), &QAbstractItemModel::rowsInserted, this,
        [this](const QModelIndex &, int first, int last) {
            // Rows first..last get the checkable flag; an item that already has a check state
            // keeps it, and the rest start unchecked.
            for (int row = first; row <= last; ++row) {
                QListWidgetItem *it = item(row);
                it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
                if (!it->data(Qt::CheckStateRole).isValid())
                    it->setCheckState(Qt::Unchecked);
            }
        });
}

bool TCheckListBox::Checked(int index) const
{
    // item() gives null for an index out of range, so Checked answers false and SetChecked does
    // nothing.
    const QListWidgetItem *it = item(index);
    return it && it->checkState() == Qt::Checked;
}

void TCheckListBox::SetChecked(int index, bool checked)
{
    if (QListWidgetItem *it = item(index))
        it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

TRadioGroup::TRadioGroup(QWidget *parent)
    : QGroupBox(parent)
    , m_buttons(new QButtonGroup(this))
{
    new QVBoxLayout(this);
}

void TRadioGroup::SetItems(const QStringList &items)
{
    // The checked id is kept across the rebuild. With index 2 and a new list of only two items, no
    // button has id 2, so the group ends up with nothing checked.
    const int index = ItemIndex();
    for (QAbstractButton *button : m_buttons->buttons())
        delete button;
    m_items = items;
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items.at(i), this);
        m_buttons->addButton(button, i);
        layout()->addWidget(button);
    }
    SetItemIndex(index);
}

int TRadioGroup::ItemIndex() const
{
    // checkedId is -1 when no button is checked.
    return m_buttons->checkedId();
}

void TRadioGroup::SetItemIndex(int index)
{
    if (QAbstractButton *button = m_buttons->button(index)) {
        button->setChecked(true);
        return;
    }
    // No item checked: the exclusive group would refuse to uncheck the last one.
    m_buttons->setExclusive(false);
    for (QAbstractButton *button : m_buttons->buttons())
        button->setChecked(false);
    m_buttons->setExclusive(true);
}

TColorBox::TColorBox(QWidget *parent)
    : QComboBox(parent)
{
    // clNone entries are skipped, and the Czech name is used when present, else the English one.
    // The colour itself is the item data that findData and Selected read.
    for (const TColorNameEntry &entry : ColorNameTable) {
        if (entry.Color != clNone)
            addItem(entry.NameCZ.isEmpty() ? entry.NameEN : entry.NameCZ, entry.Color);
    }
}

TColor TColorBox::Selected() const
{
    // With no current item the answer is clBlack.
    return currentIndex() < 0 ? clBlack : currentData().toInt();
}

void TColorBox::SetSelected(TColor color)
{
    int index = findData(color);
    if (index < 0) {
        // An unknown colour is appended under eight upper-case hex digits, for example 255 as
        // "$000000FF", so that a later SetSelected finds it.
        addItem(
            QStringLiteral("$%1").arg(quint32(color), 8, 16, QLatin1Char('0')).toUpper(), color);
        index = count() - 1;
    }
    setCurrentIndex(index);
}

TDateTimePicker::TDateTimePicker(QWidget *parent)
    : QWidget(parent)
    , m_check(new QCheckBox(this))
    , m_edit(new QDateEdit(QDate::currentDate(), this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_check);
    row->addWidget(m_edit, 1);
    m_edit->setCalendarPopup(true);
    // The check starts ticked and hidden, so the edit stays enabled until ShowCheckbox is on and
    // the box is unticked.
    m_check->setChecked(true);
    m_check->hide();
    connect(m_check, &QCheckBox::toggled, this, &TDateTimePicker::updateEnabled);
    // Focus given to the picker goes on to the date edit.
    setFocusProxy(m_edit);
}

QDate TDateTimePicker::Date() const
{
    return m_edit->date();
}

void TDateTimePicker::SetDate(const QDate &date)
{
    m_edit->setDate(date);
}

void TDateTimePicker::SetShowCheckbox(bool value)
{
    m_showCheckbox = value;
    m_check->setVisible(value);
    updateEnabled();
}

bool TDateTimePicker::Checked() const
{
    return m_check->isChecked();
}

void TDateTimePicker::SetChecked(bool value)
{
    m_check->setChecked(value);
}

void TDateTimePicker::updateEnabled()
{
    // The edit is enabled whenever no check box is shown, and otherwise only while the box is
    // ticked.
    m_edit->setEnabled(!m_showCheckbox || m_check->isChecked());
}
