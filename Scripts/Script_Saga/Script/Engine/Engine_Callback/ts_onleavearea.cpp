#include "Scripts/Script/ts_scriptquestmanager.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "engine/components/scene/entity/ts_entity.h"

namespace
{
    // The navigation calls it when a character (self) leaves an area
    // (other): the quests hear of it under the area's name.
    std::intptr_t OnLeaveArea(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        eCEntity const *   pArea = Call.Other.GetInstance();
        QuestManager::OnLeave(Call.Self.GetInstance(), pArea ? pArea->GetName() : bCString());
        return 1;
    }

    gCScriptRegistration const s_RegOnLeaveArea("OnLeaveArea", &OnLeaveArea, __FILE__);
} // namespace
