#include "vkitstartup.h"

#include "VimoCompGlobalCfg.h"
#include "VimoCompGlyphs.h"
#include "VimoCompGridStyles.h"
#include "vpictool.h"

void VimoCompStartup()
{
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
}
