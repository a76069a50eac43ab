#include "imageunit.h"

#include "Unit1.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>

Timagef *imagef = nullptr;

Timagef::Timagef(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("imagef"));
    setWindowTitle(QStringLiteral("obrázek"));
    QFont font(QStringLiteral("Segoe UI"));
    font.setPixelSize(12);
    setFont(font);
    FormCreate();
}

void Timagef::FormCreate()
{
}

void Timagef::ukazobrazek(const QString &path)
{
    Q_UNUSED(path);
    if (isHidden())
        show();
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
    const int left = 0 + main.width() + 1;
    setGeometry(QRect(left, 0, virt.width() - main.width() - 1, virt.height() - 30));
}
