/*
 * Pairs each module's Init routine with its Free routine, the shutdown order mirroring the
 * start-up order, so a module added to one list needs its counterpart at the matching place in the
 * other.
 */
#include "vkitstartup.h"

#include "VimoCompGlobalCfg.h"
#include "VimoCompGlyphs.h"
#include "VimoCompGridStyles.h"
#include "vdlg.h"
#include "vpictool.h"

void VimoCompStartup()
{
    InitDlgCaptions();
    InitColorNameTable();
    InitConfigDefaults();
    InitGridLookStyles();
    InitGlyphCache();
}

void VimoCompShutdown()
{
    FreeGlyphCache();
    FreeGridLookStyles();
    FreeConfig();
    FreeColorNameTable();
    FreeDlgCaptions();
}
