#pragma once

// The grid look styles: 14 named colour schemes for the kit's grids, filled
// at start-up. System colours (clWindowText, clWindow, clInfoBk) stay
// symbolic and follow the palette when drawn; clNone marks a colour a scheme
// does not set (odd rows drawn like the others).

#include "VimoCompGlobalCfg.h"
#include "vcolor.h"

#include <QString>

#include <array>

constexpr int GridLookStyleCount = 14;

struct TGridLookStyleDef
{
    QString StyleName;
    TColor GradientStartColor = 0;
    TColor GradientEndColor = 0;
    TColor TitleFontColor = 0;
    TColor TextFontColor = 0;
    TColor TextBkColor = 0;
    TColor TextBkColorActiveRow = 0;
    TColor TextBkColorOddRow = 0;
};

// The schemes indexed by their style.
struct TGridLookStyleTable
{
    std::array<TGridLookStyleDef, GridLookStyleCount> Items;

    TGridLookStyleDef &operator[](TGridLookStyles style) { return Items[std::size_t(style)]; }
    const TGridLookStyleDef &operator[](TGridLookStyles style) const
    {
        return Items[std::size_t(style)];
    }
};

extern TGridLookStyleTable GridLookStyles;

void InitGridLookStyles();
// Releases the schemes' names at shutdown.
void FreeGridLookStyles();
