/*
 * Walks the QObject tree to answer who owns whom. isOwnerKind marks where one owner's reach ends.
 * The name search, the component list and OwnedComponentIndex all visit children depth first in
 * the same order, and step into a child only when it is not such a mark, so all of them find the
 * same first component for a name.
 */
#include "PropSaveOwners.h"

#include "vform.h"
#include "vstdctrls.h"

#include <QMenu>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>

namespace {

bool isOwnerKind(const QObject *o)
{
    // A TFrame counts whether or not it is a window, so it is tested before the widget checks.
    if (qobject_cast<const TFrame *>(o))
        return true;
    if (!o->isWidgetType())
        return false;
    // A popup menu is a window of its own, but its items belong to the form.
    const auto *w = static_cast<const QWidget *>(o);
    return w->isWindow() && !qobject_cast<const QMenu *>(w);
}

bool sameName(const QString &a, const QString &b)
{
    // Strings of different lengths fail on the size test, before the case-insensitive compare
    // runs.
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

QObject *findOwned(const QObject *container, const QString &name)
{
    for (QObject *child : container->children()) {
        if (sameName(child->objectName(), name))
            return child;
        // A child window or frame is still matched by its own name above, but its descendants
        // belong to it and are not searched.
        if (!isOwnerKind(child)) {
            if (QObject *found = findOwned(child, name))
                return found;
        }
    }
    return nullptr;
}

} // namespace

QObject *ComponentOwner(const QObject *comp)
{
    // The search starts at the parent, so a window or frame is never its own owner; a null comp
    // gives null.
    for (QObject *o = comp ? comp->parent() : nullptr; o; o = o->parent()) {
        if (isOwnerKind(o))
            return o;
    }
    return nullptr;
}

QObject *FindOwnedComponent(const QObject *owner, const QString &name)
{
    return owner && !name.isEmpty() ? findOwned(owner, name) : nullptr;
}

QList<QObject *> OwnedComponents(const QObject *owner)
{
    QList<QObject *> owned;
    // owner is dereferenced without a test, so it must not be null; owner-kind children are
    // listed, but their contents are not.
    for (QObject *child : owner->children()) {
        owned.append(child);
        if (!isOwnerKind(child))
            owned.append(OwnedComponents(child));
    }
    return owned;
}

QList<QWidget *> PlacedControls(const QWidget *control)
{
    QList<QWidget *> placed;
    if (const auto *tabs = qobject_cast<const QTabWidget *>(control)) {
        for (int i = 0; i < tabs->count(); ++i)
            placed.append(tabs->widget(i));
        return placed;
    }
    // A tab bar's scroll buttons are its own parts, named though they are.
    if (qobject_cast<const QTabBar *>(control))
        return placed;
    if (const auto *scroll = qobject_cast<const QScrollArea *>(control)) {
        if (scroll->widget())
            placed.append(scroll->widget());
        return placed;
    }
    for (QObject *child : control->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (w && !w->isWindow() && !w->objectName().startsWith(QLatin1String("qt_")))
            placed.append(w);
    }
    return placed;
}

TForm *OwnerForm(const QObject *comp)
{
    // comp itself is tested first, then each owner in turn up the chain.
    for (const QObject *o = comp; o; o = ComponentOwner(o)) {
        if (auto *form = qobject_cast<TForm *>(const_cast<QObject *>(o)))
            return form;
    }
    return nullptr;
}

QObject *OwnedComponentIndex::find(const QObject *owner, const QString &name)
{
    if (!owner || name.isEmpty())
        return nullptr;
    // An owner's name table is built on its first look-up and never refreshed, so components added
    // or renamed afterwards are not seen.
    auto it = m_owners.find(owner);
    if (it == m_owners.end()) {
        QHash<QString, QObject *> names;
        // In the order findOwned searches, so the first of a name wins.
        for (QObject *comp : OwnedComponents(owner)) {
            const QString key = comp->objectName().toCaseFolded();
            if (!names.contains(key))
                names.insert(key, comp);
        }
        it = m_owners.insert(owner, names);
    }
    return it->value(name.toCaseFolded());
}
