#pragma once

// Small improvements of standard controls: a status bar that knows how far it
// has been scaled, and a push button with an image list of its own for the
// disabled state and a drop-down menu on a plain left click.

#include "vcomponent.h"
#include "vimagelist.h"

#include <QList>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>

class QLabel;

// A status bar with panels (a text in a cell of a given width each) or, in
// simple mode, one text across the whole bar.
class TvStatusBar : public QStatusBar, public TvComponent
{
    Q_OBJECT
public:
    explicit TvStatusBar(QWidget *owner = nullptr);

    // The product of every scale factor applied since construction.
    double ScaleRatio() const { return FScaleRatio; }
    // Scaling by M/D: Qt scales the bar itself with the screen; the ratio
    // follows and every panel's width becomes MulDiv(width, M, D). A factor
    // that is not positive is no scaling and is ignored.
    virtual void ChangeScale(int M, int D, bool isDpiChange);

    int PanelCount() const { return int(m_panels.size()); }
    int AddPanel(int width, const QString &text = QString());
    int PanelWidth(int index) const;
    void SetPanelWidth(int index, int width);
    QString PanelText(int index) const;
    void SetPanelText(int index, const QString &text);

    bool SimplePanel() const { return m_simplePanel; }
    void SetSimplePanel(bool value);
    QString SimpleText() const;
    void SetSimpleText(const QString &text);

protected:
    double FScaleRatio = 1.0;

private:
    QLabel *m_simple;
    QList<QLabel *> m_panels;
    bool m_simplePanel = false;
};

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
    TImageList *ImagesDisabled() const { return FImagesDisabled; }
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

    QPointer<TImageList> FImagesEnabled;
    QPointer<TImageList> FImagesDisabled;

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
