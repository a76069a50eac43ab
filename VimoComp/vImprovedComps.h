#pragma once

// Small improvements of standard controls: a status bar that knows how far it
// has been scaled, a push button with an image list of its own for the
// disabled state and a drop-down menu on a plain left click, and an image
// list that keeps its unscaled images and can keep them in a file of its own.

#include "vcomponent.h"
#include "vimagelist.h"

#include <QList>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>

#include <optional>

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

// An image list that keeps an unscaled copy of its images (taken when it is
// loaded), rebuilds its images at another scale from that copy, and can keep
// its images in an external file beside the program: one zlib stream of the
// stored list (vimageliststream.h), named by default after the owner and the
// list joined by "_", with the extension ".rsc".
class TvImageListEx : public TImageList, public TvComponent
{
    Q_OBJECT
public:
    explicit TvImageListEx(QObject *owner = nullptr);
    ~TvImageListEx() override;

    // Whether the form's own description carries the images.
    bool StoreToDFM() const { return FStoreToDFM; }
    void SetStoreToDFM(bool value) { FStoreToDFM = value; }
    // Whether the images are read from (and written to) the external file.
    bool StoreToExternalFile() const { return FStoreToExternalFile; }
    void SetStoreToExternalFile(bool value) { FStoreToExternalFile = value; }
    // The external file's name relative to its folder; empty: the default name.
    QString ExternalFileName() const { return FExternalFileName; }
    void SetExternalFileName(const QString &value) { FExternalFileName = value; }
    // Where the file is kept while the list is being designed.
    QString ExternalFileDesignTimeDir() const { return FExternalFileDesignTimeDir; }
    void SetExternalFileDesignTimeDir(const QString &value) { FExternalFileDesignTimeDir = value; }
    // From this scale on ResizeImages stretches the images; below it they
    // keep their pixel size, centred in the new cells.
    double MinScaleToResize() const { return FMinScaleToResize; }
    void SetMinScaleToResize(double value) { FMinScaleToResize = value; }

    // The unscaled images, as StoreAsOriginalImages last took them.
    const TImageList &OriginalImages() const { return *FOriginalImages; }
    void StoreAsOriginalImages();
    // Rebuilds the images from the unscaled copy at its size times the
    // ratio. Shows the hourglass cursor meanwhile and the default cursor
    // afterwards, also when a failure passes through.
    void ResizeImages(double ScaleRatio);

    // Reads the external file (when the list keeps its images there) and
    // takes the loaded images as the unscaled copy. A file that cannot be
    // read is reported in the platform's error box; the list keeps the
    // images it was built with.
    void Loaded() override;

    // Whether writing the list's description writes its external file too:
    // only a list that keeps its images there and has at least one.
    bool ExternalFileStored() const;
    // The external file's full path; its folder is created when missing.
    // Throws EWriteError when the folder cannot be made and checkFolder is set.
    QString GetExternalFilePath(bool checkFolder) const;
    // Writes the images into the external file, whole or not at all, and
    // returns its path. Throws EWriteError or EZLibError.
    QString WriteExternalFile() const;
    // Replaces the images by those of the external file. No file, or one
    // that holds nothing, leaves the list as it is; a damaged one throws
    // (EZLibError, EReadError) and leaves it as it is too.
    void ReadExternalFile();
    // The user's documents folder with a trailing "/".
    static QString DocumentsFolder();

protected:
    TImageList *FOriginalImages;
    bool FStoreToDFM = true;
    bool FStoreToExternalFile = false;
    QString FExternalFileName;
    QString FExternalFileDesignTimeDir;
    double FMinScaleToResize = 1.75;
};

// The cell size ResizeImages makes from an unscaled width and height: each
// times the ratio, halves to even, at least 1. None for a ratio that is not
// a positive number or a size that does not fit an int.
std::optional<QSize> ResizedCellSize(int width, int height, double scaleRatio);
