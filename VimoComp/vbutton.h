#pragma once

#include "vcomponent.h"
#include "vimagelist.h"

#include <QMenu>
#include <QPointer>
#include <QPushButton>

// A push button that shows an image of an image list, a list of its own
// while it is disabled, and a drop-down menu on a plain left click.
enum class TButtonStyle { bsPushButton, bsCommandLink, bsSplitButton };

class TvButton : public QPushButton, public TvComponent
{
    Q_OBJECT
public:
    explicit TvButton(QWidget *owner = nullptr);

    // The list the button shows its image from (by ImageIndex).
    TImageList *Images() const { return m_images; }
    void SetImages(TImageList *list);
    int ImageIndex() const { return m_imageIndex; }
    void SetImageIndex(int index);

    // The list shown while the button is disabled; none: no image then.
    TImageList *ImagesDisabled() const { return m_imagesDisabled; }
    void SetImagesDisabled(TImageList *list);

    TButtonStyle Style() const { return m_style; }
    void SetStyle(TButtonStyle style) { m_style = style; }
    QMenu *DropDownMenu() const { return m_dropDownMenu; }
    void SetDropDownMenu(QMenu *menu) { m_dropDownMenu = menu; }

    // Takes the loaded Images as the list for the enabled state.
    void Loaded() override;

Q_SIGNALS:
    // A mouse button went down on the button (after any drop-down menu).
    void MouseDownEvent(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);

protected:
    // Pops the drop-down menu up just below the button on a left press
    // (except for the split-button style), then reports the press. True when
    // the menu took the press.
    virtual bool MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void mousePressEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

    QPointer<TImageList> m_imagesEnabled;
    QPointer<TImageList> m_imagesDisabled;

private:
    void showImage();

    QPointer<TImageList> m_images;
    QMetaObject::Connection m_imagesChange;
    QMetaObject::Connection m_imagesGone;
    int m_imageIndex = -1;
    TButtonStyle m_style = TButtonStyle::bsPushButton;
    QPointer<QMenu> m_dropDownMenu;
};

// Where the drop-down menu of a button appears: one pixel left of the
// button's left edge, just below its bottom edge, in screen coordinates.
QPoint dropDownMenuPoint(const QPoint &buttonTopLeftOnScreen, int buttonHeight);
