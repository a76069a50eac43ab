/*
 * Records the design texts of one form's named controls and puts the engine's translations over
 * them. Initialize runs record, which walks the form through recordUnder and add to fill
 * m_entries, and connects the engine's languageChanged to translate; until then translate does
 * nothing. For each entry, translate reads the control's shown text with current, asks the engine
 * for the form text and writes it back with set. The entry's lastApplied is the shared state that
 * keeps program-set texts from being overwritten.
 */
#include "langmanclient.h"

#include "autosize.h"
#include "langmanengine.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QWidget>

namespace {

// Qt's own helper children ("qt_tabwidget_tabbar", ...) are not the form's controls.
bool isOwnControl(const QObject *object)
{
    const QString name = object->objectName();
    // An unnamed object is left out as well, since its key would have no object part.
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

} // namespace

TLangManClient::TLangManClient(TLangManEngine *engine, QWidget *form)
    : QObject(form)
    , m_engine(engine)
    , m_form(form)
{
}

void TLangManClient::Initialize()
{
    if (!m_engine || !m_form)
        return;
    // Recording and connecting happen once, so a second Initialize only re-applies the language
    // and does not duplicate entries or connections.
    if (!m_initialized) {
        m_initialized = true;
        // The form's name is taken here, so renaming the form later does not change the section
        // its texts are looked up in.
        m_formName = m_form->objectName();
        record();
        connect(m_engine, &TLangManEngine::languageChanged, this, &TLangManClient::translate);
    }
    translate();
}

void TLangManClient::add(
    QObject *object, Kind kind, const QString &property, const QString &text, QTabWidget *tabs)
{
    if (text.isEmpty())
        return;
    // Both designText and lastApplied start as the recorded text, so the first translate finds the
    // control unchanged; a label named "Label1" gets the key "Label1.Caption".
    m_entries.append(
        { object, tabs, kind, object->objectName() + QLatin1Char('.') + property, text, text });
}

void TLangManClient::record()
{
    add(m_form, Kind::WindowTitle, QStringLiteral("Caption"), m_form->windowTitle());
    if (!m_form->toolTip().isEmpty())
        add(m_form, Kind::ToolTip, QStringLiteral("Hint"), m_form->toolTip());
    recordUnder(m_form);
}

void TLangManClient::recordUnder(QObject *root)
{
    // findChildren searches at every depth, so controls nested in group boxes and tab pages are
    // included.
    const QList<QWidget *> widgets = root->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        // Tab captions belong to the tab widget but are keyed by the page's name and read through
        // the tab widget kept in the entry.
        if (auto *tabs = qobject_cast<QTabWidget *>(widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (QWidget *page = tabs->widget(i); page && isOwnControl(page))
                    add(page, Kind::TabText, QStringLiteral("Caption"), tabs->tabText(i), tabs);
        }
        if (!isOwnControl(widget))
            continue;
        // The else-if chain gives a widget at most one text entry; its tool tip is recorded
        // separately below.
        if (auto *label = qobject_cast<QLabel *>(widget))
            add(label, Kind::LabelText, QStringLiteral("Caption"), label->text());
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            add(button, Kind::ButtonText, QStringLiteral("Caption"), button->text());
        else if (auto *group = qobject_cast<QGroupBox *>(widget))
            add(group, Kind::GroupTitle, QStringLiteral("Caption"), group->title());
        // Every named widget is offered for its tool tip; add drops the empty ones.
        add(widget, Kind::ToolTip, QStringLiteral("Hint"), widget->toolTip());
    }

    // An action's tool tip defaults to its text, so only the text is a design text here.
    const QList<QAction *> actions = root->findChildren<QAction *>();
    for (QAction *action : actions)
        if (isOwnControl(action))
            add(action, Kind::ActionText, QStringLiteral("Caption"), action->text());
}

// The casts rely on each entry's kind having been chosen from the object's actual type when it was
// recorded.
QString TLangManClient::current(const Entry &entry)
{
    QObject *object = entry.object;
    switch (entry.kind) {
    case Kind::WindowTitle:
        return static_cast<QWidget *>(object)->windowTitle();
    case Kind::LabelText:
        return static_cast<QLabel *>(object)->text();
    case Kind::ButtonText:
        return static_cast<QAbstractButton *>(object)->text();
    case Kind::GroupTitle:
        return static_cast<QGroupBox *>(object)->title();
    case Kind::ActionText:
        return static_cast<QAction *>(object)->text();
    case Kind::TabText: {
        const int index = entry.tabs ? entry.tabs->indexOf(static_cast<QWidget *>(object)) : -1;
        // A page no longer in its tab widget reads as empty.
        return index < 0 ? QString() : entry.tabs->tabText(index);
    }
    case Kind::ToolTip:
        return static_cast<QWidget *>(object)->toolTip();
    }
    return QString();
}

void TLangManClient::set(const Entry &entry, const QString &text)
{
    QObject *object = entry.object;
    switch (entry.kind) {
    case Kind::WindowTitle:
        static_cast<QWidget *>(object)->setWindowTitle(text);
        break;
    case Kind::LabelText:
        static_cast<QLabel *>(object)->setText(text);
        // Only widgets marked auto-sized are resized to fit the new text.
        if (platform::isAutoSize(object))
            static_cast<QWidget *>(object)->adjustSize();
        break;
    case Kind::ButtonText:
        static_cast<QAbstractButton *>(object)->setText(text);
        if (platform::isAutoSize(object))
            static_cast<QWidget *>(object)->adjustSize();
        break;
    case Kind::GroupTitle:
        static_cast<QGroupBox *>(object)->setTitle(text);
        break;
    case Kind::ActionText:
        static_cast<QAction *>(object)->setText(text);
        break;
    case Kind::TabText:
        if (entry.tabs)
            entry.tabs->setTabText(entry.tabs->indexOf(static_cast<QWidget *>(object)), text);
        break;
    case Kind::ToolTip:
        static_cast<QWidget *>(object)->setToolTip(text);
        break;
    }
}

void TLangManClient::translate()
{
    if (!m_initialized || !m_engine)
        return;
    for (Entry &entry : m_entries) {
        // The QPointer turns null once the control is destroyed, so a deleted control is skipped.
        if (!entry.object)
            continue;
        if (entry.kind == Kind::TabText
            && (!entry.tabs
                || entry.tabs->indexOf(static_cast<QWidget *>(entry.object.data())) < 0))
            continue; // the page left its tab widget
        // A text the program replaced since is the program's, not a design text.
        if (current(entry) != entry.lastApplied)
            continue;
        // The design text, not the shown text, is the fallback, so a switch back to the design
        // language restores the recorded texts.
        const QString text = m_engine->formText(m_formName, entry.key, entry.designText);
        set(entry, text);
        entry.lastApplied = text;
    }
}
