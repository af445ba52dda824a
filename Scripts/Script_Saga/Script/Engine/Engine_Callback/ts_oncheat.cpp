#include <cstdint>

#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"

// The debug keys kill or defeat the character they name (other) as if the
// player had: the player becomes its attacker.

namespace
{
    // Other is a character and not the player: its attacker is the player
    // from now on.
    bool CheatTakeOver(Entity const & a_Other)
    {
        PSNpc Npc(a_Other);
        if (a_Other == None || a_Other.IsPlayer() || !Npc.IsValid())
            return false;
        Npc.PropertyLastAttackerEntity    = static_cast<eCEntityProxy>(Npc.PropertyCurrentAttackerEntity);
        Npc.PropertyCurrentAttackerEntity = eCEntityProxy(Entity::GetPlayer().GetInstance());
        return true;
    }

    std::intptr_t OnCheatKill(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        static gCScriptByName const s_RagDollKill("RagDollKill");
        gSScriptCall const          Call(a_pUnit, a_pSelf, a_pOther);
        if (!CheatTakeOver(Call.Other))
            return 0;
        s_RagDollKill(Entity::GetPlayer(), Call.Other);
        StartAIState(Call.Other, None, gEAIMode_Dead, bCString("ZS_RagDollDead"));
        return 1;
    }

    std::intptr_t OnCheatDefeat(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        static gCScriptByName const s_Interrupt("Interrupt");
        gSScriptCall const          Call(a_pUnit, a_pSelf, a_pOther);
        if (!CheatTakeOver(Call.Other))
            return 0;
        s_Interrupt(Call.Other, None);
        StartAIState(Call.Other, None, gEAIMode_Down, bCString("ZS_Unconscious"));
        return 1;
    }

    gCScriptRegistration const s_RegOnCheatKill("OnCheatKill", &OnCheatKill, __FILE__);
    gCScriptRegistration const s_RegOnCheatDefeat("OnCheatDefeat", &OnCheatDefeat, __FILE__);
} // namespace
