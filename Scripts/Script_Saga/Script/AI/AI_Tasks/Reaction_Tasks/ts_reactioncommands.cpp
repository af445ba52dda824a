/*
 * Wraps the AI commands that reaction states run in plain functions. A helper builds the argument
 * record its command needs, fills it if the allocation gave one, and passes on the command's
 * answer, which the calling state uses to yield or go on. Weapon selection takes another way: it
 * calls a script AI function by name through the unit. The warning animation needs no record here
 * and goes through the shared play helper.
 */
#include "Scripts/Script_Saga/Script/AI/AI_Tasks/Reaction_Tasks/ts_reactioncommands.h"

#include <new>

#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptprocessingunit.h"
#include "game/script/ts_scriptproxyaifunction.h"

namespace
{
    gCAICommand const             s_ReactionDelay("_AI_Delay");
    gCAICommand const             s_ReactionStandUp("_AI_StandUp");
    gCAICommand const             s_ReactionHold("_AI_HoldInventoryItems");
    gCAICommand const             s_ReactionGotoExt("_AI_Goto_Ext");
    // Must equal the name under which ts_zs_attack.cpp registers its SelectWeapon function.
    gCScriptProxyAIFunction const s_ReactionSelectWeapon{bCString("SelectWeapon")};
} // namespace

bool ReactionDelay(CReactionStack & a_Stack, gCScriptProcessingUnit * a_pUnit, Entity const & a_Self)
{
    auto * pArgs = g_MakeAIArgs<gSArgsFor__AI_Delay>();
    if (pArgs)
        pArgs->Set(a_Self);
    return s_ReactionDelay(a_Stack, a_pUnit, pArgs);
}

bool ReactionStandUp(CReactionStack & a_Stack, gCScriptProcessingUnit * a_pUnit, Entity const & a_Self)
{
    auto * pArgs = g_MakeAIArgs<gSArgsFor__AI_StandUp>();
    if (pArgs)
        pArgs->Set(a_Self);
    return s_ReactionStandUp(a_Stack, a_pUnit, pArgs);
}

bool ReactionHold(CReactionStack & a_Stack, gCScriptProcessingUnit * a_pUnit, Entity const & a_Self, int a_iLeft,
                  int a_iRight)
{
    // SelectWeapon passes -1 for a hand it found no stack for; the indices go into the record
    // unchanged.
    auto * pArgs = g_MakeAIArgs<gSArgsFor__AI_HoldInventoryItems>();
    if (pArgs)
        pArgs->Set(a_Self, a_iLeft, a_iRight, false);
    return s_ReactionHold(a_Stack, a_pUnit, pArgs);
}

bool ReactionGotoExt(CReactionStack & a_Stack, gCScriptProcessingUnit * a_pUnit, Entity const & a_Self,
                     Entity const & a_Target, int a_iWalkMode, int a_iGotoKind)
{
    auto * pArgs = g_MakeAIArgs<gSArgsFor__AI_Goto_Ext>();
    if (pArgs)
        pArgs->Set(a_Self, a_Target, a_iWalkMode, a_iGotoKind);
    return s_ReactionGotoExt(a_Stack, a_pUnit, pArgs);
}

bool ReactionSelectWeapon(CReactionStack & a_Stack, gCScriptProcessingUnit * a_pUnit, Entity const & a_Self,
                          Entity const & a_Target)
{
    // The nothrow form gives null instead of throwing. Without a record or a unit the answer is
    // true, so ZS_Attack_Loop goes on to pick a move instead of yielding for a call that was not
    // made.
    auto * pArgs = new (std::nothrow) gSAIScriptArgs(a_Self.GetInstance(), a_Target.GetInstance());
    // A record that could not be made passes the choice over.
    return !pArgs || !a_pUnit || a_pUnit->CallAIFunction(s_ReactionSelectWeapon, a_Stack, a_pUnit, pArgs);
}

bool ReactionPlayBegin(gCScriptProcessingUnit * a_pUnit, Entity const & a_Self, bCString const & a_strAction)
{
    return g_AIPlay(a_pUnit, a_Self, None, a_Self.GetAni(a_strAction, g_strPhase_Begin, 0, false, 0, 0), false, 1.0f);
}
