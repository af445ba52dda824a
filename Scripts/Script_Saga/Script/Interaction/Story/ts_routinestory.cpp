/*
 * A single AI state runs as a sequence of numbered steps: walk, put the held items away, play an
 * animation, then record the result. Each of the first three starts a command and returns TSFalse
 * if that command gives false; if it gives true, control goes on to the next step in the same
 * call. Game variable, party flag and new routine are written only in the last step, so an earlier
 * exit leaves all three untouched.
 */
#include "Scripts/Script/ts_psdialog.h"
#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "game/script/ts_scriptprocessingunit.h"

// Cyrus walks to the red magic door, checks its barrier and then waits in
// the dungeon as a member of the party. Without the door he hangs around;
// a walk that fails hands him back to his routine with nothing recorded.

namespace
{
    TSBool ZS_Story_Cyrus_RedDoor(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCAICommand const    s_Goto("_AI_Goto_Ext");
        static gCAICommand const    s_Hold("_AI_HoldInventoryItems");
        static gCScriptByName const s_EndGoto("EndGoto");
        Entity const                Self = AIUnitSelf(a_pUnit);
        gCScriptSteps               Steps(a_Stack);
        if (Steps.Run(0))
        {
            // The callback is set before the door is looked up, so it also holds on the path
            // without a door.
            PSRoutine(Self).AISetTaskCallback(bCString("OnRoutine"));
            Entity const Door = Entity::GetEntity(bCString("Obj_EVT_Door_Magic_Red_Small_Cyrus"));
            if (Door == None)
            {
                StartAIState(Self, None, gEAIMode_Routine, bCString("ZS_HangAround"));
                return TSTrue;
            }
            auto * pWalk = g_MakeAIArgs<gSArgsFor__AI_Goto_Ext>();
            // The arguments are filled only if they could be allocated; the command is called
            // either way.
            if (pWalk)
                pWalk->Set(Self, Door, 1, 1);
            if (!s_Goto(a_Stack, a_pUnit, pWalk))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // The result of the walk is asked for in the step after it, once the walking command
            // has finished. A 0 means failure, and the sequence stops before the items and the
            // barrier check.
            if (s_EndGoto(Self, None, 0) == 0)
            {
                PSRoutine(Self).AIContinueRoutine();
                return TSTrue;
            }
            auto * pHold = g_MakeAIArgs<gSArgsFor__AI_HoldInventoryItems>();
            if (pHold)
                pHold->Set(Self, -1, -1, false);
            if (!s_Hold(a_Stack, a_pUnit, pHold))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // Here the condition does the work: the animation is started only when step 2 is due, and
        // false from it leaves the function.
        if (Steps.Run(2) &&
            !g_AIPlay(a_pUnit, Self, None, Self.GetAni(bCString("CheckBarrier"), g_strPhase_Begin, 1, false, 0, 30),
                      false, 1.0f))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
        {
            InfoSystem::SetGameVariable(bCString("Cyrus_RedDoor"), 1);
            PSDialog(Self).PropertyPartyEnabled = true;
            // The routine is switched before AIContinueRoutine, so that he continues with
            // DungeonWait and not with the routine he came from.
            PSNavigation(Self).SetRoutine(bCString("DungeonWait"));
            PSRoutine(Self).AIContinueRoutine();
        }
        return TSTrue;
    }

    gCScriptAIStateRegistration const s_RegZS_Story_Cyrus_RedDoor("ZS_Story_Cyrus_RedDoor", &ZS_Story_Cyrus_RedDoor,
                                                                  __FILE__);
} // namespace
