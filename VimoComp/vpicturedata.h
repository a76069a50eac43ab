#pragma once

// What the encoded data of a picture claim before any pixel is decoded: their
// format, the size of the picture they make, and whether the data run to
// their end.
// Qt's readers fill in what a cut BMP, JPEG or GIF lacks and report success;
// these walks over the data's own structure tell such a file from a whole
// one. They read lengths and markers only and take no longer than reading
// the data once.

#include <QByteArray>
#include <QSize>

#include <optional>

enum class TPictureDataEnd {
    Whole, // the data reach their own end (JPEG's end marker, GIF's trailer, ...)
    EndsEarly, // the data break off inside the picture
    Unknown // a format not walked here, or data whose structure is not understood
};

// How far the data of the format ("bmp", "jpeg", "gif"; other names give
// Unknown) reach.
TPictureDataEnd PictureDataEnd(const QByteArray &data, const QByteArray &format);

// The format whose signature the data start with, for the kinds most pictures
// are ("png", "jpeg", "gif", "bmp"), as Qt's readers recognise them; empty
// for any other data, whose format is then left to the readers to find.
QByteArray PictureFormatBySignature(const QByteArray &data);

// The size of the picture a decoder makes from the data, read from their
// header, when Qt's reader does not tell it reliably: a BMP's width and
// height, a GIF's logical screen (Qt's reader tells the first frame's size,
// but decodes onto the whole screen). None for other formats or a header
// that is cut.
std::optional<QSize> ClaimedPictureSize(const QByteArray &data, const QByteArray &format);
