#pragma once

// What a user can do with a picture beyond looking at it: put it on the
// clipboard and take it back, save it, load it and resize it. Functions of
// the picture alone; a control that offers them adds its own rules (whether
// it may be changed, the type it keeps, the cursor) around them.

#include "vpictool.h"
#include "vpicture.h"

#include <QByteArray>
#include <QString>

// The kit's own clipboard format: the graphic's kind and its data (a JPEG's
// own bytes, PNG, or the bare pixels of a picture PNG cannot hold), so that
// any picture the kit holds comes back as it was.
extern const QString PictureMimeType;

// The picture as a record of the kit's own clipboard format; empty when the
// picture is empty or cannot be encoded.
QByteArray PictureClipboardRecord(const TPicture &picture);
// Fills the picture from a record of the kit's own format; false, the
// picture unchanged, when the record holds no readable picture.
bool PictureFromClipboardRecord(TPicture &picture, const QByteArray &record);

// Puts the picture on the clipboard, as an image and in the kit's own
// format. False, the clipboard unchanged, for an empty picture or one that
// cannot be put there. Never throws.
bool CopyPictureToClipboard(const TPicture &picture);
// Takes an image from the clipboard as a bitmap picture, else the kit's own
// format with its graphic. False, the picture unchanged, when the clipboard
// offers neither.
bool PastePictureFromClipboard(TPicture &picture);

// Saves the picture. An empty name asks with the save dialog, offering
// `dialogType` first; a name writes the format its extension names (".jpg"
// JPEG, ".png" PNG, any other BMP). Answers the type written, below gtBMP
// when nothing was saved (the picture routines report why).
TvGraphicType SavePictureAs(
    const TPicture &picture, const QString &fileName, TvGraphicType dialogType);
// Loads a picture into `picture`: an empty name asks with the open dialog,
// whose default extension follows `dialogType`. Answers the type loaded,
// below gtBMP when nothing was loaded (the picture kept as it was).
TvGraphicType LoadPictureInto(TPicture &picture, const QString &fileName, TvGraphicType dialogType);

// Resizes the picture to `ratio` percent of its width and height (each
// truncated), keeping its proportions; the picture becomes a bitmap. Lets a
// resampling error pass, the picture unchanged.
void ResizePictureByRatio(TPicture &picture, double ratio);
