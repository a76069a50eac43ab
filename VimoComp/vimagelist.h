#pragma once

// The kit's image list: a row of equally sized images, each with an optional
// monochrome mask (white = transparent, black = opaque), as the platform's
// image list kept them. Buttons and other controls show an image by index.
// Any change of the images or the size is announced through Change(),
// grouped between BeginUpdate and EndUpdate.

#include "vbitmap.h"
#include "vcolor.h"

#include <QList>
#include <QObject>
#include <QPixmap>

enum class TColorDepth { cdDefault, cdDeviceDependent, cd4Bit, cd8Bit, cd16Bit, cd24Bit, cd32Bit };

class TImageList : public QObject
{
    Q_OBJECT
public:
    explicit TImageList(QObject *owner = nullptr);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // A new size empties the list.
    void SetSize(int width, int height);
    void SetWidth(int width) { SetSize(width, m_height); }
    void SetHeight(int height) { SetSize(m_width, height); }

    int Count() const { return int(m_images.size()); }
    // Adds an image with its mask (an empty mask: the image is opaque); both
    // are taken at the list's size, cut at the right and bottom or filled
    // with white. Returns the new image's index.
    int Add(const TBitmap &image, const TBitmap &mask = TBitmap());
    void Delete(int index);
    void Clear();

    const TBitmap &Image(int index) const { return m_images.at(index).image; }
    const TBitmap &Mask(int index) const { return m_images.at(index).mask; }
    // The image as it is shown: where the list is masked, the mask's white
    // pixels are transparent. A null pixmap for an index outside the list.
    QPixmap Pixmap(int index) const;
    // The same as an ARGB image, for drawing without a screen; a null image
    // for an index outside the list.
    QImage ShownImage(int index) const;

    bool Masked() const { return m_masked; }
    void SetMasked(bool value);
    TColorDepth ColorDepth() const { return m_colorDepth; }
    void SetColorDepth(TColorDepth value);
    TColor BkColor() const { return m_bkColor; }
    void SetBkColor(TColor value);
    TColor BlendColor() const { return m_blendColor; }
    void SetBlendColor(TColor value);

    void BeginUpdate();
    void EndUpdate();

Q_SIGNALS:
    void Change();

private:
    struct Entry
    {
        TBitmap image;
        TBitmap mask;
    };
    void changed();
    TBitmap atListSize(const TBitmap &bitmap) const;

    int m_width = 16;
    int m_height = 16;
    QList<Entry> m_images;
    bool m_masked = true;
    TColorDepth m_colorDepth = TColorDepth::cdDefault;
    TColor m_bkColor = clNone;
    TColor m_blendColor = clNone;
    int m_updating = 0;
    bool m_changedWhileUpdating = false;
};
