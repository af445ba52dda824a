#include <cstdint>

#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "game/npc/ts_scriptroutine_ps.h"

// The general filters and actions that objects driven by a state graph name:
// the filters let an event through for a human, or for one neither down nor
// dead (the one who caused it is other); the actions switch the object's
// collision or rendering, let it decay or remove it.

namespace
{
    std::intptr_t EventFilterIsHuman(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        PSNpc const        Npc(Call.Other);
        return static_cast<gESpecies>(Npc.PropertySpecies) == gESpecies_Human ? 1 : 0;
    }

    std::intptr_t EventFilterIsNotDownOrDead(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                             std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        gEAIMode const     enuMode = PSRoutine::GetAIModeOf(Call.Other);
        return enuMode == gEAIMode_Down || enuMode == gEAIMode_Dead ? 0 : 1;
    }

    // Collision and trace rays go together: an object that cannot be walked
    // into cannot be hit by a ray either.
    template <bool ENABLE>
    std::intptr_t EventSwitchCollision(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        Call.Self.EnableCollision(ENABLE);
        Call.Self.EnableTraceRay(ENABLE);
        return 1;
    }

    template <bool ENABLE>
    std::intptr_t EventSwitchRendering(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        Call.Self.EnableRendering(ENABLE);
        return 1;
    }

    std::intptr_t EventDecayEntity(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        Call.Self.Decay();
        return 1;
    }

    std::intptr_t EventDeleteEntity(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        Call.Self.Kill();
        return 1;
    }

    gCScriptRegistration const s_RegEventFilterIsHuman("EventFilterIsHuman", &EventFilterIsHuman, __FILE__);
    gCScriptRegistration const s_RegEventFilterIsNotDownOrDead("EventFilterIsNotDownOrDead",
                                                               &EventFilterIsNotDownOrDead, __FILE__);
    gCScriptRegistration const s_RegEventDisableCollision("EventDisableCollision", &EventSwitchCollision<false>,
                                                          __FILE__);
    gCScriptRegistration const s_RegEventEnableCollision("EventEnableCollision", &EventSwitchCollision<true>, __FILE__);
    gCScriptRegistration const s_RegEventDisableRendering("EventDisableRendering", &EventSwitchRendering<false>,
                                                          __FILE__);
    gCScriptRegistration const s_RegEventEnableRendering("EventEnableRendering", &EventSwitchRendering<true>, __FILE__);
    gCScriptRegistration const s_RegEventDecayEntity("EventDecayEntity", &EventDecayEntity, __FILE__);
    gCScriptRegistration const s_RegEventDeleteEntity("EventDeleteEntity", &EventDeleteEntity, __FILE__);
} // namespace
