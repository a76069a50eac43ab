#pragma once

// The kit's picture handling: picture types and their names, the table of
// named colours, right-to-left aware drawing, proportional resizing over a
// fixed-point bilinear resampler, and rotation by any angle.

#include "vbitmap.h"
#include "vcanvas.h"
#include "vcolor.h"
#include "vpicture.h"
#include "vrect.h"

#include <QImage>
#include <QString>

#include <array>
#include <stdexcept>

// The order is relied on: a dialog's filter index follows it, and a result
// of gtBMP or above means success.
enum TvGraphicType { gtNone, gtError, gtBMP, gtJPG, gtPNG, gtEMF, gtOther };

extern const std::array<const char *, 7> GraphicTypeNames;

struct TColorNameEntry
{
    TColor Color;
    QString NameEN;
    QString NameCZ;
};
// 21 named colours, the last one (clNone) standing for a colour of one's own.
// The names are filled at start-up (InitColorNameTable) and released at
// shutdown (FreeColorNameTable).
extern std::array<TColorNameEntry, 21> ColorNameTable;
void InitColorNameTable();
void FreeColorNameTable();

// A resampling that cannot be done (a bitmap without pixels).
class EResampleError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// On a right-to-left canvas a rectangle's left and right edges change places.
void NormalizeRectRTL(const TCanvas &canvas, TRect &r);
// Frames the rectangle with a one-pixel line; the canvas brush takes the
// colour (and keeps it) unless the colour is clNone.
void ColorFrameRect(TCanvas &canvas, const TRect &r, TColor color);
void FocusRectRTL(TCanvas &canvas, const TRect &r);

// Puts the picture's graphic into the bitmap; a picture without a graphic
// leaves the bitmap empty.
void GraphicToBitmap(TBitmap &bitmap, const TPicture &picture);
// Draws the bitmap stretched over r, or centred in r without scaling (cut to
// its middle part when larger). Nothing is drawn into a rectangle narrower or
// lower than 3 pixels.
void DrawBitmapInRect(TCanvas &canvas, const TRect &r, const TBitmap &bitmap, bool stretch);
void DrawBitmapCentered(TCanvas &canvas, const TRect &r, const TBitmap &bitmap);

// Resizes the bitmap in place keeping its proportions, to at most the given
// width and height (0 or less: no limit on that side), enlarging only when
// asked. Lets a resampling error pass, the bitmap unchanged.
void ResizeBitmapProportional(TBitmap &bitmap, int maxWidth, int maxHeight, bool enlarge);
// Fills the destination, at its present size, with the bilinearly resampled
// source, both as 24-bit bitmaps (the source is converted in place). Throws
// EResampleError, writing nothing, when either bitmap has no pixels.
void ResampleBilinear(TBitmap &source, TBitmap &destination);

// A picture that cannot be made: too large for an image or for memory.
class EOutOfResources : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Turns the surface about its top-left pixel by angle radians (clockwise on
// screen), nearest neighbour; the surface and the sizes become the turned
// ones, areas outside the picture white. Throws EOutOfResources, the
// surface and sizes unchanged, when the turned picture cannot be made: too
// large, or the angle not a finite number.
void RotateDC(QImage &surface, int &width, int &height, double angle);
void RotateBitmapTo(const TBitmap &source, TBitmap &destination, double degrees);
void RotateBitmap(TBitmap &bitmap, double degrees);

// JPEG pictures can be read and written.
bool JpegAvailable();

// --- picture files ----------------------------------------------------------

class QIODevice;

// A file that cannot be created for writing.
class EFCreateError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Writes the picture to the stream as the type (gtNone: BMP) and answers the
// type written. gtJPG at quality 100 keeps a JPEG picture's own data; at any
// other quality every picture is encoded afresh. gtEMF and gtOther write the
// graphic in its own format, or BMP when Qt cannot write that format. The
// data is encoded completely before any of it reaches the stream. Never
// throws: a failure (gtError asked, an empty picture, a failed write) is
// shown in the kit's exception dialog and answers gtNone.
TvGraphicType SavePictureToStream(
    const TPicture &picture, QIODevice &stream, TvGraphicType type, quint8 quality);
TvGraphicType SavePictureToStream100(const TPicture &picture, QIODevice &stream, TvGraphicType type);
// Writes the picture into the file through a temporary file renamed over it,
// so a failure leaves an earlier file whole and no partial file behind.
// vpictool_LastFileName takes the name once the file could be created.
// Throws EFCreateError when it cannot be created; later failures are shown
// as in SavePictureToStream and answer gtNone.
TvGraphicType SavePictureToFile(const TPicture &picture, const QString &fileName, TvGraphicType type);
// Loads the file into the picture, its type chosen by the name's extension
// (BMP, JPEG and PNG must hold that format; other extensions any format Qt
// reads). A missing file answers gtError silently; any other failure answers
// gtError, keeps the picture as it was and is shown only with showErrors.
TvGraphicType LoadPictureFromFile(TPicture &picture, const QString &fileName, bool showErrors);

// The type the name's extension stands for (gtOther for any other or none).
TvGraphicType GraphicTypeOfFile(const QString &fileName);
// ".bmp", ".jpg", ".png", ".emf"; empty for the other types.
QString GraphicTypeExt(TvGraphicType type);
// The file-dialog filter of the picture formats ("description|masks|...");
// with all formats an entry of all of them comes first.
QString PictureFilter(bool withAllFormats);

// Let the user pick a picture file and load it, or pick a name and save the
// picture there in the format of the name's extension (the type's extension
// is added to a name without one). gtNone when the user cancels.
TvGraphicType LoadPictureDialog(TPicture &picture, const QString &initialDir, TvGraphicType type);
TvGraphicType SavePictureDialog(const TPicture &picture, const QString &initialDir, TvGraphicType type);
