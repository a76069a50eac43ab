/*
 * Fills the global grid look style table from a constant table of colour rows. InitGridLookStyles
 * copies each row, with its Latin-1 name turned into a QString, into the same position of
 * GridLookStyles. FreeGridLookStyles resets the whole table to default entries. A row's position
 * is its style's index, so InitGridLookStyles must run before any lookup by style, and after
 * FreeGridLookStyles every name is empty and every colour 0.
 */
#include "VimoCompGridStyles.h"

TGridLookStyleTable GridLookStyles;

namespace {

// One scheme as a literal row. The colour fields come in the same order as TGridLookStyleDef's
// colour fields, which the positional brace copy in InitGridLookStyles depends on.
struct StyleColours
{
    // A plain C string keeps the table constexpr; it becomes a QString only when
    // InitGridLookStyles copies it.
    const char *name;
    TColor gradientStart, gradientEnd, titleFont, textFont, textBk, activeRowBk, oddRowBk;
};

// Colours several schemes share: Grey51 is the text colour of most schemes, and the other two are
// the text and active-row backgrounds of Silver Light, Silver Dark and Black Office.
constexpr TColor Grey51 = RGBColor(51, 51, 51);
constexpr TColor PaleBlueGrey = RGBColor(240, 243, 248);
constexpr TColor PaleGold = RGBColor(253, 225, 141);

// Every scheme starts from the default one; the table holds each one's final
// colours, in the order of TGridLookStyles.
constexpr std::array<StyleColours, GridLookStyleCount> styleTable = { {
    { "(default)", RGBColor(255, 255, 255), RGBColor(214, 214, 214), clWindowText, clWindowText,
        clWindow, clInfoBk, clNone },
    { "Blue Office", RGBColor(221, 237, 253), RGBColor(146, 192, 224), clWindowText, Grey51,
        RGBColor(232, 239, 255), RGBColor(254, 179, 78), clNone },
    { "Blue Nave", RGBColor(160, 203, 229), RGBColor(71, 141, 190), clWindowText,
        RGBColor(0, 105, 175), RGBColor(237, 243, 247), RGBColor(190, 213, 228),
        RGBColor(229, 238, 244) },
    { "Blue Vista", RGBColor(133, 175, 192), RGBColor(41, 107, 134), clWhite, Grey51,
        RGBColor(246, 249, 254), RGBColor(214, 239, 252), clNone },
    { "Silver Light", RGBColor(243, 244, 250), RGBColor(156, 154, 183), clWindowText, Grey51,
        PaleBlueGrey, PaleGold, clNone },
    { "Silver Dark", RGBColor(220, 219, 225), RGBColor(151, 154, 159), clWindowText, Grey51,
        PaleBlueGrey, PaleGold, clNone },
    { "Silver Monochrome", RGBColor(92, 92, 92), RGBColor(68, 68, 68), clWhite, Grey51,
        RGBColor(247, 247, 247), RGBColor(152, 152, 152), RGBColor(235, 235, 235) },
    { "Black Office", RGBColor(154, 154, 154), RGBColor(62, 64, 62), clWhite, Grey51, PaleBlueGrey,
        PaleGold, clNone },
    { "Olive", RGBColor(251, 255, 238), RGBColor(183, 195, 145), clBlack, Grey51,
        RGBColor(228, 230, 199), RGBColor(247, 201, 105), clNone },
    { "Yellow", RGBColor(255, 231, 77), RGBColor(255, 209, 68), RGBColor(141, 46, 28), Grey51,
        clWhite, RGBColor(187, 204, 102), clNone },
    { "Orange", RGBColor(255, 198, 148), RGBColor(240, 116, 18), clBlack, Grey51, clWhite,
        RGBColor(250, 158, 88), RGBColor(247, 243, 239) },
    { "Green", RGBColor(243, 253, 188), RGBColor(124, 180, 34), clBlack, Grey51,
        RGBColor(236, 250, 178), RGBColor(201, 248, 48), RGBColor(230, 249, 151) },
    { "Brown", RGBColor(244, 212, 125), RGBColor(185, 135, 64), RGBColor(131, 81, 39), Grey51,
        RGBColor(253, 236, 191), RGBColor(236, 204, 119), RGBColor(252, 230, 170) },
    { "Khaki", RGBColor(151, 136, 111), RGBColor(114, 99, 77), RGBColor(217, 217, 187),
        RGBColor(77, 68, 51), RGBColor(234, 234, 218), RGBColor(204, 193, 163), clNone },
} };

} // namespace

void InitGridLookStyles()
{
    // The constant table and Items both have GridLookStyleCount entries, so every entry of Items
    // is written exactly once.
    for (std::size_t i = 0; i < styleTable.size(); ++i) {
        const StyleColours &s = styleTable[i];
        // The braces fill the fields in declaration order, so reordering TGridLookStyleDef's
        // colour fields would give every scheme the wrong colours with no error.
        GridLookStyles.Items[i] = { QString::fromLatin1(s.name), s.gradientStart, s.gradientEnd,
            s.titleFont, s.textFont, s.textBk, s.activeRowBk, s.oddRowBk };
    }
}

void FreeGridLookStyles()
{
    // Assigning a value-initialised table drops every name's string and sets every colour back to
    // 0.
    GridLookStyles = TGridLookStyleTable {};
}
