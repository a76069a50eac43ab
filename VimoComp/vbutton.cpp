#include "vbutton.h"

#include "guarded.h"

#include <QEvent>
#include <QMouseEvent>

QPoint dropDownMenuPoint(const QPoint &buttonTopLeftOnScreen, int buttonHeight)
{
    return QPoint(buttonTopLeftOnScreen.x() - 1, buttonTopLeftOnScreen.y() + buttonHeight);
}

TvButton::TvButton(QWidget *owner)
    : QPushButton(owner)
{
}

void TvButton::SetImages(TImageList *list)
{
    if (m_images == list)
        return;
    disconnect(m_imagesChange);
    m_images = list;
    disconnect(m_imagesGone);
    if (list) {
        m_imagesChange = connect(list, &TImageList::Change, this, &TvButton::showImage);
        m_imagesGone = connect(list, &QObject::destroyed, this, &TvButton::showImage);
    }
    showImage();
}

void TvButton::SetImageIndex(int index)
{
    m_imageIndex = index;
    showImage();
}

void TvButton::SetImagesDisabled(TImageList *list)
{
    // QPointer clears itself when the list is freed, so the button never
    // shows a list that is gone.
    if (m_imagesDisabled != list)
        m_imagesDisabled = list;
}

void TvButton::Loaded()
{
    TvComponent::Loaded();
    if (IsDesigning())
        return;
    m_imagesEnabled = m_images;
    SetImages(isEnabled() ? m_imagesEnabled.data() : m_imagesDisabled.data());
}

void TvButton::changeEvent(QEvent *event)
{
    QPushButton::changeEvent(event);
    if (event->type() != QEvent::EnabledChange || IsDesigning())
        return;
    if (m_imagesEnabled)
        SetImages(isEnabled() ? m_imagesEnabled.data() : m_imagesDisabled.data());
    update();
}

void TvButton::showImage()
{
    const QPixmap pixmap = m_images ? m_images->Pixmap(m_imageIndex) : QPixmap();
    if (pixmap.isNull()) {
        setIcon(QIcon());
        return;
    }
    // The same picture in both modes: a disabled button shows its own
    // disabled list as it is, not a greyed copy.
    QIcon icon;
    icon.addPixmap(pixmap, QIcon::Normal);
    icon.addPixmap(pixmap, QIcon::Disabled);
    setIcon(icon);
    setIconSize(pixmap.size());
}

bool TvButton::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    bool menuShown = false;
    if (button == Qt::LeftButton && m_style != TButtonStyle::bsSplitButton && m_dropDownMenu) {
        m_dropDownMenu->popup(dropDownMenuPoint(mapToGlobal(QPoint(0, 0)), height()));
        menuShown = true;
    }
    Q_EMIT MouseDownEvent(button, shift, x, y);
    return menuShown;
}

void TvButton::mousePressEvent(QMouseEvent *event)
{
    bool menuShown = false;
    platform::runGuarded(this, [&] {
        const QPoint at = event->position().toPoint();
        menuShown = MouseDown(event->button(), event->modifiers(), at.x(), at.y());
    });
    // The menu takes the press: the button is not pushed down and no click
    // follows, as with the platform's modal menu.
    if (menuShown) {
        event->accept();
        return;
    }
    QPushButton::mousePressEvent(event);
}
