#pragma once

// Who owns whom among a form's parts, and how they are found, for the form
// saver, the component savers and the settings file object:
// - the form is a TForm window; a component's owner is its nearest QObject
//   ancestor that is a window or a TFrame (controls inside panels and group
//   boxes still belong to the form, controls inside a frame to the frame);
// - the components a component owns are its descendants with no window or
//   frame between, found by their object names without regard to case;
// - the controls placed on a control are its child widgets (a tab widget's
//   pages, a scroll area's content), leaving out Qt's own inner parts
//   (object names beginning with "qt_", a tab bar's scroll buttons) and
//   child windows.

#include <QHash>
#include <QList>
#include <QString>

class QObject;
class QWidget;
class TForm;

// The owner of a component; null for a component without one.
QObject *ComponentOwner(const QObject *comp);
// The component named `name` that `owner` owns, or null.
QObject *FindOwnedComponent(const QObject *owner, const QString &name);
// The components `owner` owns, in order.
QList<QObject *> OwnedComponents(const QObject *owner);
// The controls placed on a control, in order.
QList<QWidget *> PlacedControls(const QWidget *control);
// The form a component belongs to: itself when it is one, else the first
// form among its owners; null when none is.
TForm *OwnerForm(const QObject *comp);

// The components each owner owns, by name, gathered once for a whole list
// of look-ups: a form of many controls is then not searched again for each.
class OwnedComponentIndex
{
public:
    // As FindOwnedComponent.
    QObject *find(const QObject *owner, const QString &name);

private:
    QHash<const QObject *, QHash<QString, QObject *>> m_owners;
};
