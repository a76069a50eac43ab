/*
 * The main saver of a form: it finds the form it serves, takes over that form's read, save and
 * activate handlers, and on those events reads, writes or deletes the form's bounds and window
 * state before running its two built-in savers and every other saver of its owner that names it.
 * Each hooked handler also calls the handler it replaced, and unhooking puts the replaced ones
 * back; when the form is destroyed, its destroying signal clears the hook instead. When the file
 * held the form's bounds, the bounds and a stored maximized state are applied again at the next
 * activation.
 */
#include "PropSaveMain.h"

#include "PropSaveOwners.h"
#include "VimoCompGlobalCfg.h"

#include <QGuiApplication>
#include <QScreen>

#include <memory>

namespace {

// The key in the form's "_XY" section that holds the window state as an integer.
const QString winMinMaxKey = QStringLiteral("WinMinMax");

// Reading runs on OnCreate for pseFormCreateDestroy and on OnShow otherwise. saveEvent pairs these
// with OnDestroy or OnHide. Hooking and unhooking pass the same events value, so both touch the
// same slots.
TFormEvent *readEvent(TForm *form, TPropSaveEvents events)
{
    return events == TPropSaveEvents::pseFormCreateDestroy ? &form->OnCreate : &form->OnShow;
}

TFormEvent *saveEvent(TForm *form, TPropSaveEvents events)
{
    return events == TPropSaveEvents::pseFormCreateDestroy ? &form->OnDestroy : &form->OnHide;
}

} // namespace

// The primary screen's virtual geometry, which spans the whole desktop it belongs to; an empty
// rect when there is no screen.
TRect VirtualDesktopRect()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? TRect::fromQRect(screen->virtualGeometry()) : TRect {};
}

TPropSaveMain::TPropSaveMain(QObject *owner)
    : TPropSaveOwner(owner)
{
    // Passing false only records the form; the handlers are taken over later, in Loaded.
    SetParent(owner, false);
    FCtrlPosition = new TPositionPropSave(this);
    FCtrlPosition->setObjectName(QStringLiteral("CtrlPosition"));
    FCtrlPosition->SetPropSaveMain(this);
    FStdCtrl = new TStdCtrlPropSave(this);
    FStdCtrl->setObjectName(QStringLiteral("StdCtrl"));
    FStdCtrl->SetPropSaveMain(this);
    GlobalCfg.DoVimoCompGeneralEventSimple(this, VCGE_ComponentCreated);
}

TPropSaveMain::~TPropSaveMain()
{
    // The form gets its previous handlers back while the built-in savers still exist.
    unhookFormEvents();
    FOwnForm = nullptr;
    delete FCtrlPosition;
    delete FStdCtrl;
}

void TPropSaveMain::Loaded()
{
    TvComponent::Loaded();
    HookFormEvents();
    GlobalCfg.DoVimoCompGeneralEventSimple(this, VCGE_ComponentLoaded);
}

void TPropSaveMain::SetParent(QObject *AParent, bool UseFormEvent)
{
    // The form is AParent itself or AParent's owner, which for a frame
    // inside panels or pages is the form around them, not its parent.
    TForm *form = qobject_cast<TForm *>(AParent);
    if (!form && AParent)
        form = qobject_cast<TForm *>(ComponentOwner(AParent));
    FOwnForm = form;
    if (UseFormEvent)
        HookFormEvents();
}

void TPropSaveMain::HookFormEvents()
{
    TForm *form = FOwnForm;
    if (!form || IsDesigning() || PropSaveEvents == TPropSaveEvents::pseNone)
        return;
    // Once per form: taking the events over again would make the saver its
    // own previous handler.
    if (FHookedForm == form)
        return;
    unhookFormEvents();
    FHookedForm = form;
    // Kept so that unhooking restores the slots that were taken, even if PropSaveEvents changes
    // later.
    FHookedEvents = PropSaveEvents;
    // A form going away takes its handlers with it: nothing to give back.
    connect(form, &TForm::destroying, this, [this] {
        FHookedForm = nullptr;
        FOwnForm = nullptr;
    });
    // The form's handlers reach the saver only while it lives.
    const QPointer<TPropSaveMain> self(this);
    TFormEvent *read = readEvent(form, PropSaveEvents);
    TFormEvent *save = saveEvent(form, PropSaveEvents);
    // std::exchange keeps the form's previous handler so that the new one can chain to it.
    FOldOnRead = std::exchange(*read, [self](QObject *sender) {
        if (self)
            self->FormReadHandler(sender);
    });
    FOldOnSave = std::exchange(*save, [self](QObject *sender) {
        if (self)
            self->FormSaveHandler(sender);
    });
    FOldOnActivate = std::exchange(form->OnActivate, [self](QObject *sender) {
        if (self)
            self->FormActivateHandler(sender);
    });
}

void TPropSaveMain::unhookFormEvents()
{
    TForm *form = FHookedForm;
    if (!form)
        return;
    *readEvent(form, FHookedEvents) = std::move(FOldOnRead);
    *saveEvent(form, FHookedEvents) = std::move(FOldOnSave);
    form->OnActivate = std::move(FOldOnActivate);
    disconnect(form, &TForm::destroying, this, nullptr);
    FHookedForm = nullptr;
}

void TPropSaveMain::FormReadHandler(QObject *Sender)
{
    // FWasRead makes a repeated show read only once; a save clears it, so the next show reads
    // again.
    if (!FWasRead)
        ProcessProperties(TPropSaveAction::psaRead, false);
    FWasRead = true;
    if (FOldOnRead)
        FOldOnRead(Sender);
}

void TPropSaveMain::FormSaveHandler(QObject *Sender)
{
    // The previous handler runs before the save, so whatever it changes is saved too.
    if (FOldOnSave)
        FOldOnSave(Sender);
    ProcessProperties(TPropSaveAction::psaSave, false);
    FWasRead = false;
}

void TPropSaveMain::FormActivateHandler(QObject *Sender)
{
    if (TForm *form = FOwnForm) {
        // The bounds left by the last processing are set again here, after the form has been
        // shown, because showing may have moved it.
        if (FWasFormPosSaved) {
            FWasFormPosSaved = false;
            form->SetBoundsRect(FFormPosRect);
        }
        if (IsMaximized) {
            IsMaximized = false;
            form->SetWindowState(TWindowState::wsMaximized);
        }
    }
    if (FOldOnActivate)
        FOldOnActivate(Sender);
}

QString TPropSaveMain::GetFormKey() const
{
    // An explicit FFormKey wins; otherwise the form's object name is used, e.g. "MainForm", which
    // gives the section "MainForm_XY".
    if (!FFormKey.isEmpty())
        return FFormKey;
    return FOwnForm ? FOwnForm->objectName() : QString();
}

bool TPropSaveMain::FormIsSaved() const
{
    // False while DisableAll is set, even if the section exists.
    return FPropSaveFile && !FPropSaveFile->DisableAll()
        && FPropSaveFile->SectionExists(GetFormKey() + QStringLiteral("_XY"));
}

void TPropSaveMain::ReadProperties()
{
    ProcessProperties(TPropSaveAction::psaRead, true);
}

void TPropSaveMain::SaveProperties()
{
    ProcessProperties(TPropSaveAction::psaSave, true);
}

void TPropSaveMain::DeleteProperties()
{
    ProcessProperties(TPropSaveAction::psaDelete, true);
}

// Explicit calls (ReadProperties and its siblings) run even under DisableAll; calls from form
// events do not.
void TPropSaveMain::ProcessProperties(TPropSaveAction psAction, bool Explicit)
{
    FWasFormPosSaved = false;
    TForm *form = FOwnForm;
    TPropSaveFile *file = FPropSaveFile;
    if (!form || !file || (!Explicit && file->DisableAll()))
        return;
    const QString formKey = GetFormKey();

    if (FormSavePos) {
        const QString section = formKey + QStringLiteral("_XY");
        // Whether the file already holds this form's bounds; it is computed for every action and
        // drives the activation restore.
        FWasFormPosSaved = FormIsSaved();
        // Freed on every path, also when a step below throws.
        const std::unique_ptr<TPositionPropSave> position(new TPositionPropSave(this));
        position->SetPropSaveMain(this);
        position->LimitToRect = FormLimitToScreen;
        const TRect desktop = VirtualDesktopRect();
        position->LimitRect = { desktop.Left, desktop.Top, desktop.Right, desktop.Bottom, 120 };

        switch (psAction) {
        case TPropSaveAction::psaRead:
            if (FWasFormPosSaved) {
                // poDesigned stops the form from placing itself over the bounds that are read.
                if (PropSaveEvents == TPropSaveEvents::pseFormCreateDestroy)
                    form->SetPosition(TPosition::poDesigned);
                if (form->WindowState() != TWindowState::wsNormal)
                    form->SetWindowState(TWindowState::wsNormal);
                // The window state is set to normal just before, so the default is normal. Only
                // the low byte is compared.
                const int state
                    = file->ReadInteger(section, winMinMaxKey, int(form->WindowState()));
                // A stored minimized state restores a normal form.
                IsMaximized = (state & 0xFF) == int(TWindowState::wsMaximized);
            }
            break;
        case TPropSaveAction::psaSave:
            file->WriteInteger(section, winMinMaxKey, int(form->WindowState()));
            break;
        case TPropSaveAction::psaDelete:
            file->DeleteKey(section, winMinMaxKey);
            break;
        }

        // The size before processing, which fixed-size forms keep below.
        const int width = form->Width();
        const int height = form->Height();
        // A maximized or minimized form keeps the stored normal bounds.
        const bool keepStoredBounds = psAction != TPropSaveAction::psaRead
            && form->WindowState() != TWindowState::wsNormal && FWasFormPosSaved;
        if (!keepStoredBounds) {
            // The form's own bounds, without erasing its section (it holds
            // "WinMinMax" too).
            position->DoProcComp(psAction, file, formKey, form);
        }
        const TFormBorderStyle border = form->BorderStyle();
        // With border bsNone, bsSingle or bsDialog, the stored size is undone. For example, a read
        // of 10,20 with size 500×300 on a form of 400×200 ends as 10,20 to 410,220.
        if (psAction == TPropSaveAction::psaRead && form->WindowState() == TWindowState::wsNormal
            && (border == TFormBorderStyle::bsNone || border == TFormBorderStyle::bsSingle
                || border == TFormBorderStyle::bsDialog)) {
            // Forms of a fixed size take only their position from the file.
            TRect r = form->BoundsRect();
            r.Right = r.Left + width;
            r.Bottom = r.Top + height;
            form->SetBoundsRect(r);
        }
        // Taken after any size correction; FormActivateHandler applies it.
        FFormPosRect = form->BoundsRect();
    }

    // The built-in savers go first. Other savers are matched by PropSaveMain, and any saver
    // parented to this one is skipped.
    FCtrlPosition->ProcComps(psAction);
    FStdCtrl->ProcComps(psAction);
    if (QObject *owner = parent()) {
        for (QObject *child : OwnedComponents(owner)) {
            // The built-in savers belong to this saver and have had their turn.
            auto *saver = qobject_cast<TCustomPropSave *>(child);
            if (saver && saver->PropSaveMain() == this && saver->parent() != this)
                saver->ProcComps(psAction);
        }
    }

    // The user handlers run last and get the file and form key, and only for reading or saving.
    if (psAction == TPropSaveAction::psaRead && OnReadProperties)
        OnReadProperties(file, formKey);
    if (psAction == TPropSaveAction::psaSave && OnSaveProperties)
        OnSaveProperties(file, formKey);
}
