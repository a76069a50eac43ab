#include "imageunit.h"

#include "vImageZoom.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QShowEvent>
#include <QWindow>

Timagef *imagef = nullptr;

Timagef::Timagef(QWidget *hlavniokno)
    : QWidget(nullptr, Qt::Window)
    , m_hlavniokno(hlavniokno)
{
    setObjectName(QStringLiteral("imagef"));
    setWindowTitle(QStringLiteral("obrázek"));
    QFont font(QStringLiteral("Segoe UI"));
    font.setPixelSize(12);
    setFont(font);
    // The learner answers in the main window while the picture shows, so
    // showing the picture leaves the activation (and the typing) there.
    setAttribute(Qt::WA_ShowWithoutActivating);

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
    if (isHidden()) {
        QWidget *active = QApplication::activeWindow();
        show();
        // Where the platform activates every window it shows, whatever the
        // window asks for, the activation goes back to the window the learner
        // was typing in.
        if (active && active != this)
            active->activateWindow();
    }
    jvi->Fit();
}

void Timagef::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (QWindow *window = windowHandle()) {
        window->removeEventFilter(this);
        window->installEventFilter(this);
    }
    if (!event->spontaneous())
        FormShow();
}

bool Timagef::event(QEvent *event)
{
    const bool result = QWidget::event(event);
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        zkontrolujramecek();
    return result;
}

bool Timagef::eventFilter(QObject *watched, QEvent *event)
{
    // The window manager frames a window before it maps it: by the first
    // exposure the real frame is known, even where the window itself has
    // not moved.
    if (watched == windowHandle() && event->type() == QEvent::Expose)
        zkontrolujramecek();
    return QWidget::eventFilter(watched, event);
}

void Timagef::zkontrolujramecek()
{
    // Placed with a frame that turns out other than the real one: placed
    // again, so the outer bounds are the intended ones from the first
    // showing on.
    if (m_umisteno && isVisible() && windowHandle()
        && windowHandle()->frameMargins() != m_ramecek)
        umisti();
}

void Timagef::FormShow()
{
    // The main window moves to the left edge and the picture takes the rest
    // of the virtual screen to its right.
    if (m_hlavniokno)
        m_hlavniokno->move(0, m_hlavniokno->frameGeometry().top());
    umisti();
}

void Timagef::umisti()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen || !m_hlavniokno)
        return;
    const QRect virt = screen->virtualGeometry();
    const QRect main = m_hlavniokno->frameGeometry();
    // Until the window manager has framed this window its frame reads as
    // none; the main window's frame, from the same window manager, is the
    // best guess until then.
    QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    m_ramecek = frame;
    m_umisteno = true;
    if (frame.isNull() && m_hlavniokno->windowHandle())
        frame = m_hlavniokno->windowHandle()->frameMargins();
    const QRect outer(main.width() + 1, 0, virt.width() - main.width() - 1, virt.height() - 30);
    setGeometry(outer.marginsRemoved(frame));
}
