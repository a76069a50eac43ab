#include "imageunit.h"

#include "Unit1.h"
#include "dmunit.h"
#include "langmanclient.h"
#include "vImageZoom.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QShowEvent>

Timagef *imagef = nullptr;

Timagef::Timagef(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("imagef"));
    setWindowTitle(QStringLiteral("obrázek"));
    QFont font(QStringLiteral("Segoe UI"));
    font.setPixelSize(12);
    setFont(font);

    jvi = LoadComponent(new TvImageZoom(this), [](TvImageZoom &zoom) {
        zoom.setObjectName(QStringLiteral("jvi"));
        zoom.SetBackgroundColor(clBlack);
        zoom.SetParentColor(false);
        zoom.SetReadOnly(true);
        zoom.SetUseFocus(true);
        zoom.SetSaveInJPG(false);
        zoom.SetDragCursor(crSizeAll);
    });
    FormCreate();
    if (dm) {
        auto *client = new TLangManClient(dm->LangManEngine1, this);
        client->Initialize();
    }
}

void Timagef::FormCreate()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(jvi);
}

void Timagef::ukazobrazek(const QString &path)
{
    jvi->Picture().LoadFromFile(path);
    if (isHidden())
        show();
    jvi->Fit();
}

void Timagef::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void Timagef::FormShow()
{
    // The main window moves to the left edge and the picture takes the rest
    // of the virtual screen to its right.
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen || !Form1)
        return;
    const QRect virt = screen->virtualGeometry();
    const QRect main = Form1->frameGeometry();
    Form1->move(0, main.top());
    // The places and sizes are the windows' outer bounds, frame included:
    // move() places the frame, resize() sizes the inside.
    const QSize frame = frameGeometry().size() - geometry().size();
    move(main.width() + 1, 0);
    resize(virt.width() - main.width() - 1 - frame.width(), virt.height() - 30 - frame.height());
}
