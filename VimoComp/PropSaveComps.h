#pragma once

// Component savers: they keep the state of single components of a form in
// the form saver's settings file. TCustomPropSave holds the list of
// components, finds them by name and builds their keys; TPositionPropSave
// keeps control bounds (optionally kept inside a rectangle), TStdCtrlPropSave
// the values of the standard controls.
//
// How a form's parts map onto Qt objects:
// - the form is a TForm window; a component's owner is its nearest QObject
//   ancestor that is a window or a TFrame (controls inside panels and group
//   boxes still belong to the form, controls inside a frame to the frame);
// - the components a component owns are its descendants with no window or
//   frame between, found by their object names without regard to case;
// - the controls placed on a control are its child widgets (a tab widget's
//   pages, a scroll area's content), leaving out Qt's own inner parts
//   (object names beginning with "qt_", a tab bar's scroll buttons) and
//   child windows.
//
// Sections: a component's key (form key, owners below the form, its name,
// joined by ".") is the values section; the key with "_XY" the position
// section, with "Left", "Right", "Top" and "Bottom".

#include "vcomponent.h"
#include "vrect.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <stdexcept>

class TPropSaveFile;
class TPropSaveMain;

enum class TPropSaveAction { psaRead, psaSave, psaDelete };

// A mistake in a saver's configuration (a component list naming nothing,
// or a component the saver cannot keep). It ends the processing of the form.
class EAssertionFailed : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

using TOnGetKeyString = std::function<void(QObject *comp, QString &key)>;
class TCustomPropSave;
using TOnProcComponents = std::function<void(TCustomPropSave *sender, TPropSaveAction action)>;

// The owner of a component (see above); null for a component without one.
QObject *ComponentOwner(const QObject *comp);
// The component named `name` that `owner` owns, or null.
QObject *FindOwnedComponent(const QObject *owner, const QString &name);
// The components `owner` owns, in order.
QList<QObject *> OwnedComponents(const QObject *owner);
// The controls placed on a control, in order.
QList<QWidget *> PlacedControls(const QWidget *control);

class TCustomPropSave : public QObject, public TvComponent
{
    Q_OBJECT
public:
    explicit TCustomPropSave(QObject *owner = nullptr);
    void Loaded() override;

    // The saver does nothing at all.
    bool Disable = false;
    // One entry a line: a name owned by the form saver's owner, a path of
    // names joined by "." (outermost owner first), either followed by ".*"
    // for the component with all the controls placed on it at any depth.
    QStringList Components;
    TOnGetKeyString OnGetKeyString;
    TOnProcComponents OnProcComponents;

    TPropSaveMain *PropSaveMain() const { return FPropSaveMain; }
    void SetPropSaveMain(TPropSaveMain *value) { FPropSaveMain = value; }

    QString GetKey(QObject *Comp) const;
    virtual bool CanSave(QObject *Comp) const = 0;
    // Processes the whole list, then calls OnProcComponents. Throws
    // EAssertionFailed for a line without ".*" that names no component or
    // one this saver cannot keep; lines before it have been processed.
    void ProcComps(TPropSaveAction psAction);
    void ProcComp(TPropSaveAction psAction, QObject *Comp, bool ProcChild);
    // Whether this saver's section of the component exists.
    bool PropsIsStored(QObject *Comp) const;

protected:
    // The form saver processes the form itself through its position saver.
    friend class TPropSaveMain;

    // This saver's own section of a component with the given key.
    virtual QString SectionOf(const QString &key) const { return key; }
    virtual void DoProcComp(
        TPropSaveAction psAction, TPropSaveFile *PSFile, const QString &Key, QObject *Comp)
        = 0;

private:
    QPointer<TPropSaveMain> FPropSaveMain;
};

// A rectangle that read bounds are kept inside, and their least width and
// height.
struct TLimitRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int MinWidthHeight = 0;
};

// Moves a rectangle inside the limit, keeping its size where it fits; cuts
// it where it is wider or higher than the limit, but never below
// MinWidthHeight.
TRect LimitBounds(TRect r, const TLimitRect &limit);

class TPositionPropSave : public TCustomPropSave
{
    Q_OBJECT
public:
    explicit TPositionPropSave(QObject *owner = nullptr);

    bool LimitToRect = false;
    TLimitRect LimitRect { 0, 0, 0, 0, 30 };

    bool CanSave(QObject *Comp) const override;

protected:
    QString SectionOf(const QString &key) const override;
    void DoProcComp(TPropSaveAction psAction, TPropSaveFile *PSFile, const QString &Key,
        QObject *Comp) override;
};

// Keeps the values of memos (plain and rich text edits), list boxes (list
// widgets, with multi-selection and TCheckListBox check states), combo boxes
// (by their editability), check boxes (with tristate), TRadioGroup, radio
// buttons, line edits, menu actions, tab bars, tab widgets, TColorBox and
// date pickers (TDateTimePicker with its optional check, QDateEdit).
class TStdCtrlPropSave : public TCustomPropSave
{
    Q_OBJECT
public:
    using TCustomPropSave::TCustomPropSave;
    bool CanSave(QObject *Comp) const override;

protected:
    void DoProcComp(TPropSaveAction psAction, TPropSaveFile *PSFile, const QString &Key,
        QObject *Comp) override;
};
