/*
 * Gathers reset functions in one list and runs them on demand.
 */
#include "Scripts/Script_Saga/Script/ts_scriptmodulereset.h"

#include <vector>

namespace
{
    std::vector<gCScriptModuleReset::FReset> & ModuleResets()
    {
        // Built on first use, so static objects in any file can append while the library loads.
        static std::vector<gCScriptModuleReset::FReset> s_arrResets;
        return s_arrResets;
    }
} // namespace

gCScriptModuleReset::gCScriptModuleReset(FReset a_pfnReset)
{
    if (a_pfnReset)
        ModuleResets().push_back(a_pfnReset);
}

void gCScriptModuleReset::ResetAll()
{
    for (FReset const pfnReset : ModuleResets())
        pfnReset();
}
