#include <cstdint>

#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "game/interaction/ts_interaction.h"

// How an entity ranks as the player's focus target (higher first), and
// whether the first-person camera may be used.

namespace
{
    std::intptr_t GetFocusEntityPriority(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return 3;
    }

    // An altar counts while a slot of it is free.
    std::intptr_t GetFocusAltarPriority(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                        std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        return PSInteraction(Call.Self).HasFreeSlot() ? 3 : 0;
    }

    // What has been destroyed is no focus target.
    std::intptr_t GetFocusDestroyedPriority(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                            std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        return Call.Self.GetStateGraphState() == bCString("Destroyed") ? 0 : 3;
    }

    // Only what the player can use is a focus target at all.
    std::intptr_t GetFocusCanInteractPriority(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                              std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        return Entity::GetPlayer().CanInteractWith(Call.Self, gEInteractionType_Interact_Player) ? 3 : 0;
    }

    // Not while the character lies down or is dead.
    std::intptr_t IsFirstPersonCameraAllowed(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                             std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        gEAIMode const     enuMode = PSRoutine(Call.Self).PropertyAIMode;
        return enuMode == gEAIMode_Down || enuMode == gEAIMode_Dead ? 0 : 1;
    }

    std::intptr_t OnTouchZone(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return 1;
    }

    gCScriptRegistration const s_RegGetFocusEntityPriority("GetFocusEntityPriority", &GetFocusEntityPriority, __FILE__);
    gCScriptRegistration const s_RegGetFocusAltarPriority("GetFocusAltarPriority", &GetFocusAltarPriority, __FILE__);
    gCScriptRegistration const s_RegGetFocusDestroyedPriority("GetFocusDestroyedPriority", &GetFocusDestroyedPriority,
                                                              __FILE__);
    gCScriptRegistration const s_RegGetFocusCanInteractPriority("GetFocusCanInteractPriority",
                                                                &GetFocusCanInteractPriority, __FILE__);
    gCScriptRegistration const s_RegIsFirstPersonCameraAllowed("IsFirstPersonCameraAllowed",
                                                               &IsFirstPersonCameraAllowed, __FILE__);
    gCScriptRegistration const s_RegOnTouchZone("OnTouchZone", &OnTouchZone, __FILE__);
} // namespace
