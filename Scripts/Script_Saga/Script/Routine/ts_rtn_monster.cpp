/*
 * Gives script names to the routines that set a special character going. The attack and observe
 * entries first call _Rtn_Base, which answers nonzero only for a character outside the player's
 * party whose base routine also agreed; on zero they start nothing more. The corpse entries skip
 * that gate: they empty the hit points and set the dead mode, through the ZS_Dead state or with a
 * looping pose. Rtn_Sara skips it too, but only lays the character down.
 */
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psparty.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "game/npc/ts_party_ps.h"
#include "game/script/ts_scriptprocessingunit.h"

// The routine entries designers give special characters: monsters that go
// for the player at once, watchers of the player, and corpses and poses that
// never change on their own. A companion ignores its entry and lives by the
// plain routine.

namespace
{
    gCScriptByName const s_RtnContinueRoutine("ContinueRoutine");
    gCScriptByName const s_RtnContinueRoutineBase("ContinueRoutine_Base");
    gCScriptByName const s_RtnBase("_Rtn_Base");

    // The answer tells the calling entry whether it may start its own state. Zero means hands off:
    // either a companion was sent to ContinueRoutine, or the base routine answered zero. Any
    // nonzero answer of the base is evened out to 1.
    std::intptr_t RtnBaseEntry(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall  Call(a_pUnit, a_pSelf, a_pOther);
        PSParty const Party(Call.Self);
        if (static_cast<gEPartyMemberType>(Party.PropertyPartyMemberType) == gEPartyMemberType_PlayerGuide ||
            AIIs(g_AIIsInPlayerParty, Call.Self))
        {
            // The result is dropped on purpose of the gate: whatever ContinueRoutine did, a
            // companion must not get the special state on top of it.
            s_RtnContinueRoutine.CallWithoutOther(Call.Self);
            return 0;
        }
        return s_RtnContinueRoutineBase.CallWithoutOther(Call.Self) != 0 ? 1 : 0;
    }

    // Answers 1 even when the gate refused, so the result does not show whether an attack began.
    std::intptr_t Rtn_AttackPlayer(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        if (s_RtnBase.CallWithoutOther(Call.Self) != 0)
            StartAIReactionDefault(Call.Self, Entity::GetPlayer(), gEAIMode_Attack, gEReason_Enemy);
        return 1;
    }

    std::intptr_t Rtn_AmbientObserve(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        if (s_RtnBase.CallWithoutOther(Call.Self) != 0)
            StartAIState(Call.Self, Entity::GetPlayer(), gEAIMode_Routine, bCString("ZS_AmbientObserve"));
        return 1;
    }

    // The ransacked mark is set before the skills are looked at, so a character without valid
    // skills still gets it and only the hit points are left out.
    void RtnKillSkills(Entity const & a_Self)
    {
        PSNpc(a_Self).PropertyRansacked = true;
        PSSkills Skills(a_Self);
        if (Skills.IsValid())
            Skills.SetHitPoints(0, gESkillModifier_SetToValue);
    }

    std::intptr_t Rtn_Dead(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        // Hit points go to zero before ZS_Dead starts, so the state finds the character already
        // dead.
        RtnKillSkills(Call.Self);
        StartAIState(Call.Self, None, gEAIMode_Dead, bCString("ZS_Dead"));
        return 1;
    }

    // Only starts the loop; nothing here waits for it or stops it.
    void RtnPlayEndlessly(Entity const & a_Self, bCString const & a_strAction)
    {
        a_Self.StartPlayAni(a_Self.GetAni(a_strAction, g_strPhase_Loop, 1, false, 0, 0), -1, false, 1.0f, false, 0);
    }

    // A corpse in a pose: dead, with its animation looping for good.
    TSI32 RtnDeadPose(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, char const * a_pcPose)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        RtnKillSkills(Call.Self);
        // Unlike Rtn_Dead this changes the mode without starting a state, and the pose is started
        // after the change.
        ChangeAIMode(Call.Self, gEAIMode_Dead);
        RtnPlayEndlessly(Call.Self, bCString(a_pcPose));
        return 1;
    }

    std::intptr_t Rtn_SitDead(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        return RtnDeadPose(a_pUnit, a_pSelf, a_pOther, "SitDead");
    }

    std::intptr_t Rtn_LieDead(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        return RtnDeadPose(a_pUnit, a_pSelf, a_pOther, "LieDead");
    }

    std::intptr_t Rtn_BoneHeap(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        return RtnDeadPose(a_pUnit, a_pSelf, a_pOther, "BoneHeap");
    }

    // Lies on the ground, alive, for the story to wake.
    std::intptr_t Rtn_Sara(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        PSNpc(Call.Self).PropertyRansacked = true;
        // Down instead of Dead, and RtnKillSkills is not used, so the hit points stay as they are.
        ChangeAIMode(Call.Self, gEAIMode_Down);
        PSRoutine(Call.Self).SetAniState(gEAniState_Down, gEAniState_Dummy0);
        RtnPlayEndlessly(Call.Self, g_strAction_Ambient);
        return 1;
    }

    // The string is the name callers use: s_RtnBase above looks up exactly "_Rtn_Base", so both
    // must change together.
    gCScriptRegistration const s_Reg_Rtn_Base("_Rtn_Base", &RtnBaseEntry, __FILE__);
    gCScriptRegistration const s_RegRtn_AttackPlayer("Rtn_AttackPlayer", &Rtn_AttackPlayer, __FILE__);
    gCScriptRegistration const s_RegRtn_Dead("Rtn_Dead", &Rtn_Dead, __FILE__);
    gCScriptRegistration const s_RegRtn_SitDead("Rtn_SitDead", &Rtn_SitDead, __FILE__);
    gCScriptRegistration const s_RegRtn_LieDead("Rtn_LieDead", &Rtn_LieDead, __FILE__);
    gCScriptRegistration const s_RegRtn_BoneHeap("Rtn_BoneHeap", &Rtn_BoneHeap, __FILE__);
    gCScriptRegistration const s_RegRtn_Sara("Rtn_Sara", &Rtn_Sara, __FILE__);
    gCScriptRegistration const s_RegRtn_AmbientObserve("Rtn_AmbientObserve", &Rtn_AmbientObserve, __FILE__);
} // namespace
