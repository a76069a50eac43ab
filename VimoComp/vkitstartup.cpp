#include "vkitstartup.h"

#include "VimoCompGlobalCfg.h"
#include "vdlg.h"
#include "vpictool.h"

void VimoCompStartup()
{
    InitDlgCaptions();
    InitColorNameTable();
    InitConfigDefaults();
}

void VimoCompShutdown()
{
    FreeConfig();
    FreeColorNameTable();
    FreeDlgCaptions();
}
