/*
 * Gives the ranged player states common ways to return to normal play, switch the camera, start a
 * combat move and answer general requests. The states call these functions from their own steps
 * and go by the returned bool, which says whether the move instruction succeeded or the request
 * was taken. Between calls nothing is kept but constant statics.
 */
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/Player/Player_States/ts_ps_ranged.h"
#include "Scripts/Script_Saga/Script/Player/ts_playeraction.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "game/combat/ts_combatenums.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/script/ts_scriptprocessingunit.h"

// The frame the player's bow, crossbow and magic states share.

void g_RangedBackToNormal(Entity const & a_Self)
{
    StartAIState(a_Self, None, gEAIMode_Routine, bCString("PS_Normal"));
}

// With a_bWhenNotCurrent true, a camera that is already current is left untouched; with false,
// target and offset are set again even then.
void g_RangedCameraByName(Entity const & a_Self, char const * a_pcCamera, bool a_bWhenNotCurrent)
{
    static bCVector const s_vecOffset(0.0f, 200.0f, 0.0f);
    if (a_bWhenNotCurrent && Entity::GetCurrentCameraName() == bCString(a_pcCamera))
        return;
    Entity::SetCameraTarget(a_Self, a_Self, false, s_vecOffset, false, None, -1.0f);
    Entity Camera = a_Self;
    Camera.SetCurrentCameraByName(bCString(a_pcCamera), false);
}

bool g_RangedStartMove(bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit * a_pUnit, Entity const & a_Self,
                       int a_iMove)
{
    gSAICombatMoveInstrArgs Args;
    Args.m_pEntity = a_Self.GetInstance();
    Args.m_enuMove = static_cast<gECombatMove>(a_iMove);
    return gCScriptProcessingUnit::sAICombatMoveInstr(&Args, a_pUnit, false) != TSFalse;
}

// Returns true if the request was carried out, so a calling state can end; false leaves it to the
// caller, as with request 0.
bool g_RangedCommonRequest(Entity const & a_Self, int a_iRequest)
{
    static gCScriptByName const s_UseQuickSlot("PlayerUseQuickSlot");
    PSRoutine                   Routine(a_Self);
    switch (a_iRequest)
    {
    case gEPlayerAction_JumpBack:
        Routine.AISetState(bCString("PS_JumpBack"));
        return true;
    case gEPlayerAction_StrafeLeft:
        Routine.AISetState(bCString("PS_StrafeLeft"));
        return true;
    case gEPlayerAction_StrafeRight:
        Routine.AISetState(bCString("PS_StrafeRight"));
        return true;
    case gEPlayerAction_Jump:
        Routine.AISetState(bCString("PS_Jump"));
        return true;
    case gEPlayerAction_JumpUp:
        Routine.AISetState(bCString("PS_JumpUp"));
        return true;
    default:
        break;
    }
    if (a_iRequest >= gEPlayerAction_WeaponMode && a_iRequest <= gEPlayerAction_QuickUse0)
    {
        // Subtracting 25 makes the slot number start at zero: request 25 gives 0, 34 gives 9, and
        // the weapon mode request 24 gives -1.
        s_UseQuickSlot(a_Self, None, a_iRequest - 25);
        return true;
    }
    if (a_iRequest >= gEPlayerAction_QuickBar && a_iRequest <= gEPlayerAction_Equipment)
    {
        // The order must follow the enum from gEPlayerAction_QuickBar on: request 37 minus 35
        // picks entry 2, the map.
        static char const * const s_arrPages[] = {"OnAction_Quickbar", "OnAction_Inventory", "OnAction_Map",
                                                  "OnAction_Log", "OnAction_Equipment"};
        eCScriptProxyScript(bCString(s_arrPages[a_iRequest - gEPlayerAction_QuickBar]))
            .CallScript(a_Self.GetInstance(), nullptr, 0);
        return true;
    }
    return false;
}
