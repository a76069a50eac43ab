/*
 * Provides two controls. One is a status bar that shows either its fixed-width panel labels or a
 * single stretched simple-text label, and keeps track of the scale factor applied to it. The other
 * is a push button that shows an image list entry, swaps to a separate list while disabled, and
 * pops up a drop-down menu on a left press. The button begins swapping lists only after Loaded has
 * recorded the enabled list; changeEvent does nothing before that.
 */
#include "vImprovedComps.h"

#include "arith.h"
#include "guarded.h"
#include "vimagelist.h"

#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

// ---- TvStatusBar -----------------------------------------------------------

TvStatusBar::TvStatusBar(QWidget *owner)
    : QStatusBar(owner)
    , m_simple(new QLabel(this))
{
    // The simple label takes the spare width (stretch 1) and stays hidden until
    // SetSimplePanel(true).
    addWidget(m_simple, 1);
    m_simple->hide();
}

// Non-positive factors are ignored. Otherwise the ratio and every panel width scale by M/D;
// example: width 100 with M 144 and D 96 becomes 150.
void TvStatusBar::ChangeScale(int M, int D, bool isDpiChange)
{
    Q_UNUSED(isDpiChange);
    if (M <= 0 || D <= 0)
        return;
    FScaleRatio = M * FScaleRatio / D;
    for (int i = 0; i < PanelCount(); ++i)
        SetPanelWidth(i, platform::MulDiv(PanelWidth(i), M, D));
}

// A panel added while in simple mode starts hidden. The returned index is the one the other panel
// methods take.
int TvStatusBar::AddPanel(int width, const QString &text)
{
    auto *panel = new QLabel(text, this);
    panel->setFixedWidth(width);
    addWidget(panel);
    panel->setVisible(!m_simplePanel);
    m_panels.append(panel);
    return PanelCount() - 1;
}

int TvStatusBar::PanelWidth(int index) const
{
    // The stored width, whatever the layout made of the cell meanwhile.
    return m_panels.at(index)->maximumWidth();
}

void TvStatusBar::SetPanelWidth(int index, int width)
{
    m_panels.at(index)->setFixedWidth(width);
}

QString TvStatusBar::PanelText(int index) const
{
    return m_panels.at(index)->text();
}

void TvStatusBar::SetPanelText(int index, const QString &text)
{
    m_panels.at(index)->setText(text);
}

// The simple label and the panels are shown exclusively: one set is visible while the other is
// hidden.
void TvStatusBar::SetSimplePanel(bool value)
{
    m_simplePanel = value;
    m_simple->setVisible(value);
    for (QLabel *panel : std::as_const(m_panels))
        panel->setVisible(!value);
}

QString TvStatusBar::SimpleText() const
{
    return m_simple->text();
}

void TvStatusBar::SetSimpleText(const QString &text)
{
    m_simple->setText(text);
}

// ---- TvButton --------------------------------------------------------------

QPoint dropDownMenuPoint(const QPoint &buttonTopLeftOnScreen, int buttonHeight)
{
    // Example: a button whose top left is at screen (200, 100) and whose height is 24 gets (199,
    // 124).
    return QPoint(buttonTopLeftOnScreen.x() - 1, buttonTopLeftOnScreen.y() + buttonHeight);
}

TvButton::TvButton(QWidget *owner)
    : QPushButton(owner)
{
}

// Setting the same list again changes nothing. Otherwise the old list's connections are dropped,
// and the new list's change and destruction both redraw the icon through showImage.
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
    if (FImagesDisabled != list)
        FImagesDisabled = list;
}

// Does nothing at design time. At run time it records the loaded Images as the enabled list, then
// shows the list that matches the current enabled state.
void TvButton::Loaded()
{
    TvComponent::Loaded();
    if (IsDesigning())
        return;
    FImagesEnabled = m_images;
    SetImages(isEnabled() ? FImagesEnabled.data() : FImagesDisabled.data());
}

// Reacts only to enable changes at run time, and switches lists only once Loaded has recorded an
// enabled list.
void TvButton::changeEvent(QEvent *event)
{
    QPushButton::changeEvent(event);
    if (event->type() != QEvent::EnabledChange || IsDesigning())
        return;
    if (FImagesEnabled)
        SetImages(isEnabled() ? FImagesEnabled.data() : FImagesDisabled.data());
    update();
}

void TvButton::showImage()
{
    // No list, or an index without a picture, gives a null pixmap and removes the icon.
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

// The MouseDownEvent signal is emitted whether or not the menu opened; split buttons and non-left
// buttons never open it here.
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
        // Widget coordinates of the press, rounded to whole pixels.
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
