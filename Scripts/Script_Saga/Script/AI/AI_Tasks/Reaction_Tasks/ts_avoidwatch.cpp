#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"

// Keeping away from what an NPC will not fight, and watching a fight.

namespace
{
    // Whether the entity is fighting now: the player while some NPC
    // attacks him; anyone else while attacking a target that is still in
    // the fight.
    TSI32 IsFighter(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        if (Call.Self.IsPlayer())
            return FindNearestAttacker(Call.Self) != None ? 1 : 0;
        if (AIModeOf(Call.Self) != gEAIMode_Attack)
            return 0;
        Entity const Target = AITargetOf(Call.Self);
        if (Target == None)
            return 0;
        switch (AIModeOf(Target))
        {
        case gEAIMode_None:
        case gEAIMode_Sender:
        case gEAIMode_Down:
        case gEAIMode_Dead:
            return 0;
        default:
            return 1;
        }
    }

    gCScriptRegistration const s_RegIsFighter("IsFighter", &IsFighter, __FILE__);
} // namespace
