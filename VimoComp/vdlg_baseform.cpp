#include "vdlg_baseform.h"

#include "PropSaveMain.h"
#include "VimoCompGlobalCfg.h"
#include "vImprovedComps.h"
#include "vdlgglyphs.h"
#include "vstring.h"
#include "vtool.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace {

TvImageListEx *glyphList(QObject *owner, const char *name, int count, QImage (*glyph)(int))
{
    auto *list = new TvImageListEx(owner);
    list->setObjectName(QLatin1String(name));
    list->SetSize(16, 16);
    list->SetColorDepth(TColorDepth::cd32Bit);
    for (int i = 0; i < count; ++i)
        list->Add(TBitmap(glyph(i)));
    return list;
}

} // namespace

TvDlgBaseForm::TvDlgBaseForm(QWidget *owner)
    : TvDlgBaseForm(owner, true)
{
}

TvDlgBaseForm::TvDlgBaseForm(QWidget *owner, bool create)
    : TForm(owner)
{
    setObjectName(QStringLiteral("vDlgBaseForm"));
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poOwnerFormCenter);
    setMinimumSize(300, 200);
    resize(413, 217);
    setAttribute(Qt::WA_AlwaysShowToolTips);

    FImgDlgEna = glyphList(this, "ImgDlgEna", DlgGlyphCount, DlgGlyph);
    FImgZoomEna = glyphList(this, "ImgZoomEna", ZoomGlyphCount, ZoomGlyph);

    FLayout = new QVBoxLayout(this);
    FLayout->setContentsMargins(0, 0, 0, 0);
    FLayout->setSpacing(0);
    FLayout->addStretch(1);

    FpBottom = new QFrame(this);
    FpBottom->setObjectName(QStringLiteral("pBottom"));
    FpBottom->setFixedHeight(41);
    auto *bottom = new QHBoxLayout(FpBottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(0);
    bottom->addStretch(1);
    FpBottomRight = new QFrame(FpBottom);
    FpBottomRight->setObjectName(QStringLiteral("pBottomRight"));
    FpBottomRight->setFixedWidth(217);
    bottom->addWidget(FpBottomRight);
    FLayout->addWidget(FpBottom);

    FbtOk = GlyphButton(FpBottomRight, "btOk", LoadKitStr(vstring::sFormOk), FImgDlgEna, 0,
        QRect(4, 8, 97, 25), mrOk);
    FbtCancel = GlyphButton(FpBottomRight, "btCancel", LoadKitStr(vstring::sFormCancel), FImgDlgEna,
        1, QRect(108, 8, 97, 25), mrCancel);
    SetCancelButton(FbtCancel);
    setTabOrder(FbtOk, FbtCancel);

    OnCreate = [this](QObject *) { FormCreate(); };
    OnShow = [this](QObject *) { FormShow(); };
    OnActivate = [this](QObject *) { FormActivate(); };
    OnClose = [this](QObject *, TCloseAction &action) { FormClose(action); };

    // The saver takes over the form's events once they are in place; the
    // form's state is read when it is shown and saved when it is hidden,
    // in the settings file a caller gives it (none: nothing is kept).
    FDlgPropSave = LoadComponent(new TPropSaveMain(this), [](TPropSaveMain &saver) {
        saver.setObjectName(QStringLiteral("DlgPropSave"));
        saver.PropSaveEvents = TPropSaveEvents::pseFormShowHide;
    });

    if (create)
        DoCreate();
}

TvDlgBaseForm::~TvDlgBaseForm()
{
    hide();
}

void TvDlgBaseForm::SetClientControl(QWidget *control)
{
    delete FLayout->takeAt(0);
    FLayout->insertWidget(0, control, 1);
}

TvButton *TvDlgBaseForm::GlyphButton(QWidget *parent, const char *name, const QString &caption,
    TvImageListEx *glyphs, int glyph, const QRect &bounds, int modalResult)
{
    auto *b = new TvButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->SetImages(glyphs);
    b->SetImageIndex(glyph);
    // No button of these forms is the default one: Enter presses only the
    // button that has the focus.
    b->setAutoDefault(true);
    b->setGeometry(bounds);
    if (modalResult != mrNone)
        connect(
            b, &QPushButton::clicked, this, [this, modalResult] { SetModalResult(modalResult); });
    return b;
}

void TvDlgBaseForm::SetCancelButton(TvButton *button)
{
    FCancelButtons.append(button);
}

void TvDlgBaseForm::FormCreate()
{
    QFont f = font();
    f.setFamily(GlobalCfg.vDBToolCfg.vDlg_DefaultFont);
    if (GlobalCfg.vDBToolCfg.vDlg_DefaultSize > 0)
        f.setPointSize(GlobalCfg.vDBToolCfg.vDlg_DefaultSize);
    SetDlgFontHeight(f);
    setFont(f);
}

void TvDlgBaseForm::FormShow()
{
    GlobalCfg.DoVimoCompGeneralEventSimple(this, VCGE_DialogShow);
}

void TvDlgBaseForm::FormActivate()
{
    GlobalCfg.DoVimoCompGeneralEventSimple(this, VCGE_DialogActivate);
}

void TvDlgBaseForm::FormClose(TCloseAction &)
{
    GlobalCfg.DoVimoCompGeneralEventSimple(this, VCGE_DialogClose);
}

int TvDlgBaseForm::ShowModal()
{
    setResult(mrNone);
    FModalRunning = true;
    // The form may be destroyed while it runs (its owner went away): its
    // destructor hides it, which ends the run, and then nothing of it is
    // touched again.
    const QPointer<TvDlgBaseForm> alive(this);
    const int modalResult = exec();
    if (!alive)
        return mrCancel;
    FModalRunning = false;
    return modalResult == mrNone ? mrCancel : modalResult;
}

void TvDlgBaseForm::SetModalResult(int modalResult)
{
    setResult(modalResult);
    // Closing asks the form (its OnClose); a refused close goes on running.
    if (modalResult != mrNone && FModalRunning && !close())
        setResult(mrNone);
}

void TvDlgBaseForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        for (TvButton *b : FCancelButtons)
            if (b->isVisible() && b->isEnabled()) {
                b->click();
                return;
            }
    }
    TForm::keyPressEvent(event);
}
