#ifndef TS_SCRIPTADMINTESTING_H_INCLUDED
#define TS_SCRIPTADMINTESTING_H_INCLUDED

// The game's script admin as far as the engine sees it, for the engine's
// tests: it records its calls and answers the bound function's result. A
// bound function takes the call's pointer-wide integer.

#include <cstdint>
#include <vector>

#include "engine/core/ts_componenttable.h"
#include "engine/core/ts_scriptproxy.h"

class gCScriptAdmin : public eCScriptAdminBase
{
    TS_DECLARE_PROPERTYOBJECT(gCScriptAdmin, eCScriptAdminBase)

public:
    // The type of a bound test function.
    typedef std::intptr_t (*eFTestScript)(std::intptr_t a_iParam);

    // The game's row of the component table.
    static eSEngineComponentEntry const ms_Row;

    // The game adds its row of the component table before it registers.
    gCScriptAdmin();

    std::intptr_t CallScript(gSScript * a_pScript, eCEntity * a_pSelf, eCEntity * a_pOther,
                             std::intptr_t a_iParam) override;

    struct SCall
    {
        gSScript *    pScript;
        eCEntity *    pSelf;
        eCEntity *    pOther;
        std::intptr_t iParam;
    };
    std::vector<SCall> m_arrCalls;
};

#endif
