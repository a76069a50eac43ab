#include "vkitstartup.h"

#include "VimoCompGlobalCfg.h"
#include "vpictool.h"

void VimoCompStartup()
{
    InitColorNameTable();
    InitConfigDefaults();
}

void VimoCompShutdown()
{
    FreeConfig();
    FreeColorNameTable();
}
