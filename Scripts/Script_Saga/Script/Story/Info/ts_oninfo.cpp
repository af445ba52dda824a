#include <cstdint>

#include "Scripts/Script/ts_scriptachievement.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "bedrock/kernel/ts_string.h"

// Every dialogue info the info system plays passes here (with the address
// of the info's name) on to the achievements. The answer is not used.

namespace
{
    std::intptr_t OnInfo(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iName)
    {
        if (auto const * pName = reinterpret_cast<bCString const *>(a_iName))
            Achievement::OnHandleDialogInfo(*pName);
        return 1;
    }

    gCScriptRegistration const s_RegOnInfo("OnInfo", &OnInfo, __FILE__);
} // namespace
