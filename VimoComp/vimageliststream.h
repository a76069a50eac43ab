#pragma once

// The stored form of an image list, as the improved image list keeps it in
// its external file (inside one zlib stream). It stands in for the Windows
// image-list stream (ImageList_Write), which Linux has no equivalent of, and
// carries what that stream carried: the cell size, the flags, the background
// colour, and every image with its mask.
//
// Layout, every number little-endian:
//
//   offset  size  field
//   0       4     signature "VILS"
//   4       2     format version, 1
//   6       4     cell width, 1 to 32767
//   10      4     cell height, 1 to 32767
//   14      4     number of images, 0 or more
//   18      1     masked flag, 0 or 1
//   19      1     colour depth, 0 to 6 in the order of TColorDepth
//   20      4     background colour (a TColor)
//   24            the images, one after the other, each:
//                   1 byte   pixel format: 0 device, 1 24-bit, 2 32-bit with alpha
//                   w*h*4    the pixels row by row, each 0xAARRGGBB
//                   1 byte   mask flag: 0 no mask (opaque), 1 a mask follows
//                   w*h      the mask row by row, one grey level a pixel
//                            (255 white = transparent, 0 black = opaque)
//
// Nothing follows the last image; data that does not match the layout
// exactly, to the last byte, is not an image list.

#include <QIODevice>

#include <stdexcept>

class TImageList;

// Errors of writing and reading a component's stored data, with the
// platform's messages.
class EWriteError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
class EReadError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

extern const char *const SImageWriteFail; // "Failed to write ImageList data to stream"
extern const char *const SImageReadFail; // "Failed to read ImageList data from stream"

// Writes the list at the device's position; false when the device refuses.
bool WriteImageListStream(const TImageList &list, QIODevice *dest);
// Reads a whole stored list from the device's position to its end into the
// list, which takes its size, flags, background colour and images. False,
// with the list untouched, when the data are not a stored image list.
bool ReadImageListStream(QIODevice *source, TImageList &list);
