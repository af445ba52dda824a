/*
 * Stands in for the script admin in engine tests, registering itself as a component and recording
 * each script call before running it.
 */
#include "ts_scriptadmintesting.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

eSEngineComponentEntry const gCScriptAdmin::ms_Row = {"gCScriptAdmin", 41, "{49A024BA-970A-41a6-993C-458A39DF1B61}"};

TS_IMPLEMENT_PROPERTYOBJECT(gCScriptAdmin, eCScriptAdminBase)

gCScriptAdmin::gCScriptAdmin()
{
    g_AddComponentRows(&ms_Row, 1);
    g_RegisterEngineComponent(*this, "gCScriptAdmin");
}

std::intptr_t gCScriptAdmin::CallScript(gSScript * a_pScript, eCEntity * a_pSelf, eCEntity * a_pOther,
                                        std::intptr_t a_iParam)
{
    // Recorded before the check, so calls without a script or function, which answer 0, also
    // appear.
    m_arrCalls.push_back({a_pScript, a_pSelf, a_pOther, a_iParam});
    if (!a_pScript || !a_pScript->m_pfnFunction)
        return 0;
    return reinterpret_cast<eFTestScript>(a_pScript->m_pfnFunction)(a_iParam);
}
