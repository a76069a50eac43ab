#include "vdlg_baseform.h"

#include "PropSaveMain.h"
#include "VimoCompGlobalCfg.h"
#include "vImprovedComps.h"
#include "vdlgglyphs.h"
#include "vtool.h"

#include <QEventLoop>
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

    ImgDlgEna = glyphList(this, "ImgDlgEna", DlgGlyphCount, DlgGlyph);
    ImgZoomEna = glyphList(this, "ImgZoomEna", ZoomGlyphCount, ZoomGlyph);

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addStretch(1);

    pBottom = new QFrame(this);
    pBottom->setObjectName(QStringLiteral("pBottom"));
    pBottom->setFixedHeight(41);
    auto *bottom = new QHBoxLayout(pBottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(0);
    bottom->addStretch(1);
    pBottomRight = new QFrame(pBottom);
    pBottomRight->setObjectName(QStringLiteral("pBottomRight"));
    pBottomRight->setFixedWidth(217);
    bottom->addWidget(pBottomRight);
    m_layout->addWidget(pBottom);

    btOk = GlyphButton(
        pBottomRight, "btOk", QStringLiteral("Ok"), ImgDlgEna, 0, QRect(4, 8, 97, 25), mrOk);
    btCancel = GlyphButton(pBottomRight, "btCancel", QStringLiteral("Storno"), ImgDlgEna, 1,
        QRect(108, 8, 97, 25), mrCancel);
    SetCancelButton(btCancel);
    setTabOrder(btOk, btCancel);

    OnCreate = [this](QObject *) { FormCreate(); };
    OnShow = [this](QObject *) { FormShow(); };
    OnActivate = [this](QObject *) { FormActivate(); };
    OnClose = [this](QObject *, TCloseAction &action) { FormClose(action); };

    // The saver takes over the form's events once they are in place; the
    // form's state is read when it is shown and saved when it is hidden,
    // in the settings file a caller gives it (none: nothing is kept).
    DlgPropSave = LoadComponent(new TPropSaveMain(this), [](TPropSaveMain &saver) {
        saver.setObjectName(QStringLiteral("DlgPropSave"));
        saver.PropSaveEvents = TPropSaveEvents::pseFormShowHide;
    });

    if (create)
        DoCreate();
}

void TvDlgBaseForm::SetClientControl(QWidget *control)
{
    delete m_layout->takeAt(0);
    m_layout->insertWidget(0, control, 1);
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
    m_cancelButtons.append(button);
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
    m_modalResult = mrNone;
    setWindowModality(Qt::ApplicationModal);
    show();
    activateWindow();
    QEventLoop loop;
    m_loop = &loop;
    QPointer<TvDlgBaseForm> alive(this);
    loop.exec(QEventLoop::DialogExec);
    if (!alive)
        return mrCancel;
    m_loop = nullptr;
    setWindowModality(Qt::NonModal);
    return m_modalResult == mrNone ? mrCancel : m_modalResult;
}

void TvDlgBaseForm::SetModalResult(int result)
{
    m_modalResult = result;
    if (result != mrNone && m_loop && !close())
        m_modalResult = mrNone; // the close was refused: the run goes on
}

void TvDlgBaseForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        for (TvButton *b : m_cancelButtons)
            if (b->isVisible() && b->isEnabled()) {
                b->click();
                return;
            }
    }
    TForm::keyPressEvent(event);
}

void TvDlgBaseForm::hideEvent(QHideEvent *event)
{
    TForm::hideEvent(event);
    if (m_loop)
        m_loop->quit();
}
