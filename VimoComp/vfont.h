#pragma once

// A font as the kit stores it: name, character set, colour, style and a
// height in pixels (negative for the height of the characters alone) from
// which the size in points follows at the screen's pixels per inch.

#include "vcolor.h"
#include "vscreen.h"

#include <QString>

#include <cstdint>

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

constexpr int DEFAULT_CHARSET = 1;

struct TFont
{
    QString Name = QStringLiteral("Tahoma");
    int Charset = DEFAULT_CHARSET;
    TColor Color = clWindowText;
    int Height = -11;
    TFontStyles Style = 0;
    // The pixels per inch that relate Height and Size.
    int PixelsPerInch = Screen::PixelsPerInch();

    // Points; setting it sets Height.
    int Size() const;
    void SetSize(int points);
};
