/*
 * Wraps the AI commands, animation calls and endings of a player interaction so that an
 * interaction script can run them one after another. The command steps share one pattern: allocate
 * an argument record, fill it if the allocation worked, and pass it with the caller's stack and
 * unit to a command object made on first use. A step's result must be handed on, since false means
 * the script has to yield. Both endings go through one camera helper and differ in whether the
 * routine then continues.
 */
#include "Scripts/Script_Saga/Script/Interaction/ts_interactsteps.h"

#include <new>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptprocessingunit.h"

// A namespace-scope const would normally be private to its source file; the extern declaration in
// the header is what lets other files link to this one.
bCVector const g_vecCameraOffset(0.0f, 200.0f, 0.0f);

gSInteractArgs::gSInteractArgs(bTObjStack<gScriptRunTimeSingleState> & a_Stack)
{
    // The count is tested first because an empty stack has no top to read. The cast gives null for
    // a null record as well as for one of another type.
    auto const * pArgs =
        a_Stack.GetCount() ? dynamic_cast<gSAIScriptArgs const *>(a_Stack.Top().m_pArguments) : nullptr;
    // Returning here leaves the members as their initialisers made them, so a caller can test the
    // handles instead of the stack.
    if (!pArgs)
        return;
    Self  = Entity(pArgs->SelfProxy.GetEntity());
    Other = Entity(pArgs->OtherProxy.GetEntity());
    Param = pArgs->Param;
}

TSBool g_InteractGoto(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                      Entity const & a_Player, Entity const & a_Object)
{
    static gCAICommand const s_Goto("PreInteract_Player_Goto");
    return s_Goto(a_Stack, a_pUnit,
                  new (std::nothrow) gSAIScriptArgs(a_Player.GetInstance(), a_Object.GetInstance(), 0));
}

TSBool g_InteractEmptyHands(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                            Entity const & a_Player)
{
    static gCAICommand const s_Hold("_AI_HoldInventoryItems");
    auto *                   pRecord = g_MakeAIArgs<gSArgsFor__AI_HoldInventoryItems>();
    // The allocation may fail. Then only the filling is skipped, and the command still gets the
    // call, with a null record.
    if (pRecord)
        pRecord->Set(a_Player, -1, -1, false);
    return s_Hold(a_Stack, a_pUnit, pRecord);
}

TSBool g_InteractHoldTools(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                           Entity const & a_Player, Template const & a_Left, Template const & a_Right)
{
    static gCAICommand const s_Hold("_AI_HoldItems");
    auto *                   pRecord = g_MakeAIArgs<gSArgsFor__AI_HoldItems>();
    if (pRecord)
        pRecord->Set(a_Player, a_Left, a_Right);
    return s_Hold(a_Stack, a_pUnit, pRecord);
}

TSBool g_InteractChangeAction(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                              Entity const & a_Player, Entity const & a_Object, bCString const & a_strAction)
{
    static gCAICommand const s_Change("_AI_ChangeAction");
    auto *                   pRecord = g_MakeAIArgs<gSArgsFor__AI_ChangeAction>();
    if (pRecord)
    {
        // The current action is copied into a string before the command starts, so the record is
        // given the action the player is leaving, not the new one.
        bCString const strOld = PSRoutine(a_Player).PropertyActionString;
        pRecord->Set(a_Player, a_Object, a_strAction, strOld);
    }
    return s_Change(a_Stack, a_pUnit, pRecord);
}

TSBool g_InteractAniStateAction(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                                Entity const & a_Player, Entity const & a_Object, bCString const & a_strAction,
                                TSI32 a_iAniState)
{
    static gCAICommand const s_AniState("_AI_AniStateAction");
    auto *                   pRecord = g_MakeAIArgs<gSArgsFor__AI_AniStateAction>();
    if (pRecord)
        pRecord->Set(a_Player, a_Object, a_strAction, a_iAniState, a_iAniState);
    return s_AniState(a_Stack, a_pUnit, pRecord);
}

bCString g_InteractPlainAni(Entity const & a_Player, bCString const & a_strAction, bCString const & a_strPhase,
                            int a_iDirection)
{
    constexpr int iAnyAniState = 30;
    return a_Player.GetAni(a_strAction, a_strPhase, a_iDirection, true, 0, iAnyAniState);
}

TSBool g_InteractPlay(gCScriptProcessingUnit * a_pUnit, Entity const & a_Player, Entity const & a_Partner,
                      bCString const & a_strAnimation)
{
    // Takes no stack, unlike the command steps: the instruction goes straight to the processing
    // unit, without an argument record.
    return g_AIPlay(a_pUnit, a_Player, a_Partner, a_strAnimation, false, 1.0f) ? TSTrue : TSFalse;
}

namespace
{
    void InteractCameraOnPlayer(Entity const & a_Player, char const * a_pcCamera)
    {
        Panelkit::RestoreUserPageMode();
        Entity::SetCameraTarget(a_Player, a_Player, false, g_vecCameraOffset, false, None, -1.0f);
        Entity Player = a_Player;
        Player.SetCurrentCameraByName(bCString(a_pcCamera), true);
    }
} // namespace

void g_InteractEnd(Entity const & a_Player, char const * a_pcCamera)
{
    // The view is restored before the routine continues, because continuing may put a fresh
    // element in place of the running state's on the stack. ZS_Interact_PreInteract checks for
    // that after its call returns.
    InteractCameraOnPlayer(a_Player, a_pcCamera);
    PSRoutine(a_Player).AIContinueRoutine();
}

void g_InteractEndWithoutRoutine(Entity const & a_Player)
{
    InteractCameraOnPlayer(a_Player, "cam_normal_fix");
}
