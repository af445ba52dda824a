#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psparty.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "game/admin/ts_gameapp.h"
#include "game/npc/ts_walkmode.h"
#include "game/script/ts_scriptadmin.h"

// The navigation admin serves characters outside the processing range with
// these, one a call: a companion keeps up with the player, an attacker of
// the player's side gives up once it is left far behind, and the others
// walk their daily routine. The decisions they lean on (party membership,
// the walk mode, the routine's task and destination, waiting) are scripts
// of their own, called by name.

namespace
{
    TSI32 ProcessCallByName(char const * a_pcName, Entity & a_Self)
    {
        gCScriptAdmin * pAdmin = gCScriptAdmin::GetInstance();
        return pAdmin ? pAdmin->CallScriptFromScript(bCString(a_pcName), &a_Self, nullptr, 0) : 0;
    }

    // A target that is no longer in the fight: none, or talking, down or
    // dead.
    bool ProcessIsOutOfFight(gEAIMode a_enuMode)
    {
        return a_enuMode == gEAIMode_None || a_enuMode == gEAIMode_Talk || a_enuMode == gEAIMode_Down ||
               a_enuMode == gEAIMode_Dead;
    }

    // Off to the current destination point, or back to the start position
    // without one.
    std::intptr_t StartGotoRoutine(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        PSNavigation Navigation(Call.Self);
        PSRoutine    Routine(Call.Self);
        Call.Self.SetGroundBias(None);
        Routine.PropertyAniState = gEAniState_Stand;
        TSI32 const  iWalkMode   = ProcessCallByName("GetTravellingWalkMode", Call.Self);
        Entity const Point       = Navigation.GetCurrentDestinationPoint();
        if (Point != None)
            Navigation.StartGoto(Point, iWalkMode);
        else
            Navigation.StartGoto(Navigation.GetStartPosition(), iWalkMode);
        return 1;
    }

    std::intptr_t OnProcessFollowing(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        if (Call.Self.IsPlayer())
            return 0;
        Entity         Player = Entity::GetPlayer();
        PSRoutine      Routine(Call.Self);
        PSParty        Party(Call.Self);
        PSNavigation   Navigation(Call.Self);
        gEAIMode const enuMode = Routine.PropertyAIMode;
        // The cheap questions first: a character of no party in routine
        // is not asked about its party.
        if (enuMode == gEAIMode_Routine && !Party.PropertyWaiting &&
            ProcessCallByName("IsInPlayerParty", Call.Self) != 0)
        {
            bCString const strArea = Party.PropertyPartyArea;
            if (!strArea.IsEmpty() && !Player.IsInAreaWithProperty(strArea))
            {
                Navigation.StopGoto();
                ProcessCallByName("WaitPlayerParty", Call.Self);
                Party.PropertyAutoRejoin = true;
                return 0;
            }
            if (!Navigation.IsTravelling())
                Navigation.StartGoto(Player, gEWalkMode_Sprint);
            return 1;
        }
        if (enuMode != gEAIMode_Attack)
            return 0;
        PSNpc const Npc(Call.Self);
        Entity      Target = Entity(static_cast<eCEntityProxy>(Npc.PropertyCurrentTargetEntity).GetEntity());
        PSRoutine   TargetRoutine(Target);
        PSParty     TargetParty(Target);
        if (Target == None || ProcessIsOutOfFight(TargetRoutine.PropertyAIMode))
            return 0;
        bool const bPlayerSide =
            Target.IsPlayer() ||
            static_cast<gEPartyMemberType>(TargetParty.PropertyPartyMemberType) == gEPartyMemberType_PlayerGuide ||
            ProcessCallByName("IsInPlayerParty", Target) != 0;
        if (!bPlayerSide)
            return 0;
        bCVector const vecAway = Navigation.GetTargetPosition() - Player.GetPosition();
        if (!Navigation.IsTravelling() || vecAway.GetSquareMagnitude() > 2000.0f * 2000.0f)
        {
            PSNpc Fighter(Call.Self);
            if (static_cast<gEFight>(Fighter.PropertyLastFightAgainstPlayer) == gEFight_Running)
            {
                Fighter.PropertyLastFightAgainstPlayer = gEFight_Cancel;
                Fighter.PropertyLastFightTimestamp     = Entity::GetPlayingTimeInSeconds();
            }
            ProcessCallByName("SelectRoutineTask", Call.Self);
            StartGotoRoutine(a_pUnit, &Call.Self, nullptr, 0);
        }
        return 1;
    }

    bool ProcessIsGameRunning()
    {
        gCGameApp * pApp = gCGameApp::GetInstance();
        return pApp && pApp->IsGameRunning();
    }

    bool ProcessIsIdleForRoutine(gEAIMode a_enuMode)
    {
        return a_enuMode == gEAIMode_None || a_enuMode == gEAIMode_Sender || a_enuMode == gEAIMode_Talk ||
               a_enuMode == gEAIMode_Dead;
    }

    std::intptr_t OnProcessRoutine(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        if (!PSNavigation(Call.Self).IsValid() || !ProcessIsGameRunning() || Call.Self.IsPlayer() ||
            ProcessIsIdleForRoutine(PSRoutine(Call.Self).PropertyAIMode))
            return 0;
        if (ProcessCallByName("SelectRoutineDestination", Call.Self) != 1)
            return 0;
        ProcessCallByName("SelectRoutineTask", Call.Self);
        StartGotoRoutine(a_pUnit, &Call.Self, nullptr, 0);
        return 1;
    }

    gCScriptRegistration const s_RegStartGotoRoutine("StartGotoRoutine", &StartGotoRoutine, __FILE__);
    gCScriptRegistration const s_RegOnProcessFollowing("OnProcessFollowing", &OnProcessFollowing, __FILE__);
    gCScriptRegistration const s_RegOnProcessRoutine("OnProcessRoutine", &OnProcessRoutine, __FILE__);
} // namespace
