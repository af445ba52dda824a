#include <cstdint>

#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"

// The autosave zones of the world, run when something enters the zone (the
// zone is self, the one who entered other). A zone that saves at once or
// asks for a save fires only once (its interaction counter marks it); one
// that carries out a pending request acts on every entry of the player.

namespace
{
    std::intptr_t OnTriggerZoneAutoSave(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                        std::intptr_t a_iArgument)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        PSInteraction      Zone(Call.Self);
        if (!Call.Other.IsPlayer() || !Zone.IsValid() || Zone.GetInteractionCounter() != 0)
            return 1;
        Zone.SetInteractionCounter(1);
        static gCScriptByName const s_Start("StartAutosave");
        // An NPC attacking the player stopped the save: the zone fires again
        // on the next entry.
        if (s_Start(Call.Self, Call.Other, a_iArgument) == 0)
            Zone.SetInteractionCounter(0);
        return 1;
    }

    std::intptr_t OnTriggerZoneAutoSaveOnRequest(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                                 std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        if (!Call.Other.IsPlayer())
            return 1;
        static gCScriptByName const s_WhenReady("StartAutosaveWhenReady");
        s_WhenReady(Call.Other, None, 0);
        return 1;
    }

    std::intptr_t OnTriggerZoneAutoSaveSetRequest(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                                  std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        PSInteraction      Zone(Call.Self);
        if (!Call.Other.IsPlayer() || !Zone.IsValid() || Zone.GetInteractionCounter() != 0)
            return 1;
        static gCScriptByName const s_Request("RequestAutosave");
        s_Request(Call.Other, None, 0);
        Zone.SetInteractionCounter(1);
        return 1;
    }

    gCScriptRegistration const s_RegOnTriggerZoneAutoSave("OnTriggerZoneAutoSave", &OnTriggerZoneAutoSave, __FILE__);
    gCScriptRegistration const s_RegOnTriggerZoneAutoSaveOnRequest("OnTriggerZoneAutoSaveOnRequest",
                                                                   &OnTriggerZoneAutoSaveOnRequest, __FILE__);
    gCScriptRegistration const s_RegOnTriggerZoneAutoSaveSetRequest("OnTriggerZoneAutoSaveSetRequest",
                                                                    &OnTriggerZoneAutoSaveSetRequest, __FILE__);
} // namespace
