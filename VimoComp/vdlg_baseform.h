#pragma once

// TvDlgBaseForm: the base of the kit's dialogs that are designed as forms:
// a bottom bar with Ok and Cancel buttons with glyphs, two image lists of
// button glyphs, a form property saver that reads the form's state when it
// is shown and saves it when it is hidden, the kit's dialog font, and the
// kit's general events when the dialog is shown (1001), activated (1002)
// and closed (1009). It runs modal (ShowModal) or beside its caller.

#include "vform.h"
#include "vmodalresult.h"

class QFrame;
class QVBoxLayout;
class TPropSaveMain;
class TvButton;
class TvImageListEx;

class TvDlgBaseForm : public TForm
{
    Q_OBJECT
public:
    explicit TvDlgBaseForm(QWidget *owner = nullptr);
    // Hidden first: a modal run ends, and the form's state is saved while
    // all of it is still there.
    ~TvDlgBaseForm() override;

    TvImageListEx *ImgDlgEna() const { return FImgDlgEna; }
    TvImageListEx *ImgZoomEna() const { return FImgZoomEna; }
    QFrame *pBottom() const { return FpBottom; }
    QFrame *pBottomRight() const { return FpBottomRight; }
    TvButton *btOk() const { return FbtOk; }
    TvButton *btCancel() const { return FbtCancel; }
    TPropSaveMain *DlgPropSave() const { return FDlgPropSave; }

    // Shows the form modally (exec) and returns its modal result once it
    // closes: the result of the button that ended it, mrCancel when it was
    // closed otherwise or destroyed meanwhile (then nothing of it is touched).
    int ShowModal();
    bool IsModalRunning() const { return FModalRunning; }
    int ModalResult() const { return result(); }
    // A result other than mrNone ends a modal run (the form closes).
    void SetModalResult(int result);

    // A button that Esc presses while it is shown.
    void SetCancelButton(TvButton *button);

protected:
    // For a derived form that builds more and then calls DoCreate itself.
    TvDlgBaseForm(QWidget *owner, bool create);

    virtual void FormCreate();
    virtual void FormShow();
    virtual void FormActivate();
    virtual void FormClose(TCloseAction &action);

    // The control that fills the area above the bottom bar.
    void SetClientControl(QWidget *control);
    // A button with a glyph of the list, placed in its parent, ending a
    // modal run with the result when clicked (mrNone: it does not).
    TvButton *GlyphButton(QWidget *parent, const char *name, const QString &caption,
        TvImageListEx *glyphs, int glyph, const QRect &bounds, int modalResult);

    void keyPressEvent(QKeyEvent *event) override;

private:
    TvImageListEx *FImgDlgEna = nullptr;
    TvImageListEx *FImgZoomEna = nullptr;
    QFrame *FpBottom = nullptr;
    QFrame *FpBottomRight = nullptr;
    TvButton *FbtOk = nullptr;
    TvButton *FbtCancel = nullptr;
    TPropSaveMain *FDlgPropSave = nullptr;

    QVBoxLayout *FLayout = nullptr;
    bool FModalRunning = false;
    QList<TvButton *> FCancelButtons;
};
