#pragma once

// The form saver: dropped on a form, it keeps the form's bounds and window
// state, and through its two built-in component savers (CtrlPosition,
// StdCtrl) and every other component saver of the same owner that names it,
// the bounds and values of the form's controls, in a settings file object.
// It takes over the form's create/destroy (or show/hide) and activate
// events: the state is read when the form is created (shown) and saved when
// it is destroyed (hidden), and the restored bounds and maximized state are
// applied at the next activation. Without a settings file it reads and
// writes nothing, but the form's own handlers still run.
//
// The form's position section is the form key with "_XY": "WinMinMax"
// (0 normal, 1 minimized, 2 maximized), "Left", "Right", "Top", "Bottom".

#include "PropSaveComps.h"
#include "PropSaveFile.h"
#include "vcomponent.h"
#include "vform.h"
#include "vrect.h"

#include <QObject>
#include <QPointer>

#include <functional>

enum class TPropSaveEvents { pseFormCreateDestroy, pseFormShowHide, pseNone };

using TOnReadSaveProp = std::function<void(TPropSaveFile *PSFile, const QString &Key)>;

class TPropSaveMain : public TPropSaveOwner, public TvComponent
{
    Q_OBJECT
public:
    // The owner is the form, or a component of it.
    explicit TPropSaveMain(QObject *owner = nullptr);
    // Gives the form its own handlers back.
    ~TPropSaveMain() override;
    // Takes over the form's events.
    void Loaded() override;

    // The form's key in the file; empty: the form's object name.
    QString FormKey() const { return FFormKey; }
    void SetFormKey(const QString &value) { FFormKey = value; }
    // Not owned; forgotten when it is destroyed.
    TPropSaveFile *PropSaveFile() const override { return FPropSaveFile; }
    void SetPropSaveFile(TPropSaveFile *value) { FPropSaveFile = value; }
    bool FormSavePos = true;
    bool FormLimitToScreen = true;
    TPropSaveEvents PropSaveEvents = TPropSaveEvents::pseFormCreateDestroy;
    TPositionPropSave *CtrlPosition() const { return FCtrlPosition; }
    TStdCtrlPropSave *StdCtrl() const { return FStdCtrl; }
    TOnReadSaveProp OnSaveProperties;
    TOnReadSaveProp OnReadProperties;
    // Maximize the form at its next activation.
    bool IsMaximized = false;

    // Chooses the form (AParent when it is one, else AParent's owner when
    // that is one) and, with UseFormEvent, takes over its events.
    void SetParent(QObject *AParent, bool UseFormEvent);
    TForm *OwnForm() const override { return FOwnForm; }
    QString GetFormKey() const override;
    // A settings file that is not disabled holds the form's position section.
    bool FormIsSaved() const;
    void ReadProperties();
    void SaveProperties();
    void DeleteProperties();

protected:
    void HookFormEvents();
    void FormReadHandler(QObject *Sender);
    void FormSaveHandler(QObject *Sender);
    void FormActivateHandler(QObject *Sender);
    void ProcessProperties(TPropSaveAction psAction, bool Explicit);

private:
    void unhookFormEvents();

    QString FFormKey;
    QPointer<TPropSaveFile> FPropSaveFile;
    QPointer<TForm> FOwnForm;
    TPositionPropSave *FCtrlPosition;
    TStdCtrlPropSave *FStdCtrl;
    bool FWasRead = false;
    bool FWasFormPosSaved = false;
    TRect FFormPosRect;
    TFormEvent FOldOnRead;
    TFormEvent FOldOnSave;
    TFormEvent FOldOnActivate;
    // The form whose events are taken over (once per form).
    QPointer<TForm> FHookedForm;
    TPropSaveEvents FHookedEvents = TPropSaveEvents::pseNone;
};

// The virtual desktop: all screens together.
TRect VirtualDesktopRect();
