#include "vdlg_baseform.h"

#include "VimoCompGlobalCfg.h"
#include "vImprovedComps.h"
#include "vdlgglyphs.h"
#include "vtool.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QShowEvent>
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
    : QDialog(owner)
{
    setObjectName(QStringLiteral("vDlgBaseForm"));
    // A fixed dialog frame with the system menu; maximizing is offered but a
    // dialog frame shows no such button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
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

    btOk = GlyphButton(pBottomRight, "btOk", QStringLiteral("Ok"), ImgDlgEna, 0, QRect(4, 8, 97, 25));
    btCancel = GlyphButton(
        pBottomRight, "btCancel", QStringLiteral("Storno"), ImgDlgEna, 1, QRect(108, 8, 97, 25));
    connect(btOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(btCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    setTabOrder(btOk, btCancel);

    FormCreate();
}

void TvDlgBaseForm::SetClientControl(QWidget *control)
{
    delete m_layout->takeAt(0);
    m_layout->insertWidget(0, control, 1);
}

TvButton *TvDlgBaseForm::GlyphButton(QWidget *parent, const char *name, const QString &caption,
    TvImageListEx *glyphs, int glyph, const QRect &bounds)
{
    auto *b = new TvButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->SetImages(glyphs);
    b->SetImageIndex(glyph);
    // No button of these forms is the default one: Enter does not end them.
    b->setAutoDefault(false);
    b->setGeometry(bounds);
    return b;
}

void TvDlgBaseForm::place(QWidget *control, int left, int top, int width, int height)
{
    control->setGeometry(left, top, width, height);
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

void TvDlgBaseForm::FormClose()
{
    GlobalCfg.DoVimoCompGeneralEventSimple(this, VCGE_DialogClose);
}

void TvDlgBaseForm::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TvDlgBaseForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TvDlgBaseForm::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}
