#pragma once

// Component savers: they keep the state of single components of a form in
// the form saver's settings file. TCustomPropSave holds the list of
// components, finds them by name and builds their keys; TPositionPropSave
// keeps control bounds (optionally kept inside a rectangle), TStdCtrlPropSave
// the values of the standard controls.
//
// Components are found by the ownership rules of PropSaveOwners.h.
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

class TForm;
class TPropSaveFile;

enum class TPropSaveAction { psaRead, psaSave, psaDelete };

// What a component saver asks of the form saver it works for
// (TPropSaveMain, PropSaveMain.h): the form's key, the form, the settings
// file; the components it names are found under the form saver's owner.
class TPropSaveOwner : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QString GetFormKey() const = 0;
    virtual TForm *OwnForm() const = 0;
    virtual TPropSaveFile *PropSaveFile() const = 0;
};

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

    // The form saver this saver works for; not owned, forgotten when it goes.
    TPropSaveOwner *PropSaveMain() const { return FPropSaveMain; }
    void SetPropSaveMain(TPropSaveOwner *value) { FPropSaveMain = value; }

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
    // This saver's own section of a component with the given key.
    virtual QString SectionOf(const QString &key) const { return key; }
    virtual void DoProcComp(
        TPropSaveAction psAction, TPropSaveFile *PSFile, const QString &Key, QObject *Comp)
        = 0;

private:
    QPointer<TPropSaveOwner> FPropSaveMain;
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
    // Reads, saves or deletes the bounds of Comp under Key, without erasing
    // its section first: the form saver keeps the form's own bounds so,
    // beside the window state in the same section.
    void DoProcComp(TPropSaveAction psAction, TPropSaveFile *PSFile, const QString &Key,
        QObject *Comp) override;

protected:
    QString SectionOf(const QString &key) const override;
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
