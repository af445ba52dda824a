#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_psparty.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script_Saga/Script/Engine/Engine_States/ts_infostates.h"
#include "Scripts/Script_Saga/Script/Engine/Engine_States/ts_partycommands.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "game/npc/ts_party_ps.h"

// The dialogue states in which an info cannot run: the player asks, the
// NPC says why not, and the dialogue goes on (or ends, when the NPC will
// not join); and the two idle states while the player chooses or after the
// dialogue.

namespace
{
    TSBool IS_2_Idle(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
    {
        gCScriptSteps Steps(a_Stack);
        Steps.Run(0);
        return TSTrue;
    }

    // The first member of the player's party who is a companion proper.
    Entity RefusalFirstCompanion()
    {
        for (Entity const & Member : PSParty(Entity::GetPlayer()).GetMembers())
            if (static_cast<gEPartyMemberType>(PSParty(Member).PropertyPartyMemberType) == gEPartyMemberType_Party)
                return Member;
        return None;
    }

    // The player asks the NPC to join; it answers with its line (a refusal
    // to a party already full is told in the log, naming the companion),
    // and the dialogue ends.
    TSBool RefusalOfJoin(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                         char const * a_pcLine, bool a_bPartyFull)
    {
        Entity const  Player = Entity::GetPlayer();
        Entity const  Npc    = InfoSystem::GetNPC();
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0) && !g_InfoSaySVM(a_Stack, a_pUnit, Player, Npc, 1, g_strPhase_Ambient, bCString("Join")))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // The companion's name, or nothing when there is none.
            if (a_bPartyFull)
                g_PrintPartyMessage("GO_NoParty", RefusalFirstCompanion(), 1);
            if (!g_InfoSaySVM(a_Stack, a_pUnit, Npc, Player, 1, g_strPhase_Ambient, bCString(a_pcLine)))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            InfoSystem::OnCommandCompleted(true);
            InfoSystem::EndInfoSystem(false);
        }
        return TSTrue;
    }

    // The NPC would join, but the player already has a companion.
    TSBool IS_2_Running_NoParty(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        return RefusalOfJoin(a_Stack, a_pUnit, "RefuseParty", true);
    }

    // The NPC will not go where the player is.
    TSBool IS_2_Running_NotAllowedPartyArea(bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                                            gCScriptProcessingUnit *                a_pUnit)
    {
        return RefusalOfJoin(a_Stack, a_pUnit, "WrongDirection", false);
    }

    TSBool IS_2_Running_NoPickPocket(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0) && !g_InfoSaySVM(a_Stack, a_pUnit, Entity::GetPlayer(), InfoSystem::GetNPC(), 1,
                                          g_strPhase_Ambient, bCString("NoPickPocket")))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
            InfoSystem::OnCommandCompleted(true);
        return TSTrue;
    }

    // The teacher's answer to a player who cannot pay: the log's message,
    // the NPC's line, and the info is over.
    TSBool RefusalCannotPay(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                            char const * a_pcMessage, char const * a_pcLine)
    {
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            g_PrintPartyMessage(a_pcMessage, None, 1);
            if (!g_InfoSaySVM(a_Stack, a_pUnit, InfoSystem::GetNPC(), Entity::GetPlayer(), 1, g_strPhase_Ambient,
                              bCString(a_pcLine)))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
            InfoSystem::OnCommandCompleted(true);
        return TSTrue;
    }

    TSBool IS_2_Running_NotEnoughGold(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        return RefusalCannotPay(a_Stack, a_pUnit, "GO_NotEnoughGold", "NotEnoughGold");
    }

    TSBool IS_2_Running_NotEnoughLP(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        return RefusalCannotPay(a_Stack, a_pUnit, "GO_NotEnoughLP", "NotEnoughLP");
    }

    gCScriptAIStateRegistration const s_RegIS_2_Idle_Closed("IS_2_Idle_Closed", &IS_2_Idle, __FILE__);
    gCScriptAIStateRegistration const s_RegIS_2_Running_SelectInfo("IS_2_Running_SelectInfo", &IS_2_Idle, __FILE__);
    gCScriptAIStateRegistration const s_RegIS_2_Running_NoParty("IS_2_Running_NoParty", &IS_2_Running_NoParty,
                                                                __FILE__);
    gCScriptAIStateRegistration const s_RegIS_2_Running_NotAllowedPartyArea("IS_2_Running_NotAllowedPartyArea",
                                                                            &IS_2_Running_NotAllowedPartyArea,
                                                                            __FILE__);
    gCScriptAIStateRegistration const s_RegIS_2_Running_NoPickPocket("IS_2_Running_NoPickPocket",
                                                                     &IS_2_Running_NoPickPocket, __FILE__);
    gCScriptAIStateRegistration const s_RegIS_2_Running_NotEnoughGold("IS_2_Running_NotEnoughGold",
                                                                      &IS_2_Running_NotEnoughGold, __FILE__);
    gCScriptAIStateRegistration const s_RegIS_2_Running_NotEnoughLP("IS_2_Running_NotEnoughLP",
                                                                    &IS_2_Running_NotEnoughLP, __FILE__);
} // namespace
