/*
 * Drives characters in a test level through named routines. Rtn_Test passes the _Rtn_Base gate and
 * starts ZS_Test_Human, which moves a shared turn counter on by one and sends the character to an
 * interaction point of the kind whose turn it is. Each run of the state handles a single turn and
 * then ends. Rtn_CombatTest needs neither the gate nor the counter and just lets its character
 * hang around.
 */
#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_scriptactiontimer.h"
#include "Scripts/Script/ts_scriptdestinationcollector.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/script/ts_scriptprocessingunit.h"

// Routines for trying things out in a test level: a character that only
// hangs around, and one that walks through every kind of interaction point
// in turn (the turn is shared by every character that runs it).

namespace
{
    // Registered in ts_rtn_monster.cpp; it answers 0 for companions and whenever the base routine
    // does.
    gCScriptByName const s_TestRtnBase("_Rtn_Base");

    // The kinds of interaction point in the order of the test's turns.
    gEInteractionUseType const g_arrTestHumanUses[] = {
        gEInteractionUseType_Bard,          gEInteractionUseType_Boss,          gEInteractionUseType_SweepFloor,
        gEInteractionUseType_Dance,         gEInteractionUseType_DigGround,     gEInteractionUseType_Fieldwork,
        gEInteractionUseType_Flute,         gEInteractionUseType_Guard,         gEInteractionUseType_LookAt,
        gEInteractionUseType_Pace,          gEInteractionUseType_Pee,           gEInteractionUseType_PickGround,
        gEInteractionUseType_PracticeStaff, gEInteractionUseType_Preach,        gEInteractionUseType_SitGround,
        gEInteractionUseType_SleepGround,   gEInteractionUseType_Stand,         gEInteractionUseType_Trader,
        gEInteractionUseType_TakeCarryable, gEInteractionUseType_DropCarryable, gEInteractionUseType_Goldsmith,
        gEInteractionUseType_Forge,         gEInteractionUseType_Anvil,         gEInteractionUseType_CoolWeapon,
        gEInteractionUseType_GrindStone,    gEInteractionUseType_Alchemy,       gEInteractionUseType_Bathtub,
        gEInteractionUseType_Barbecue,      gEInteractionUseType_Bed,           gEInteractionUseType_Bench,
        gEInteractionUseType_Bookstand,     gEInteractionUseType_Cauldron,      gEInteractionUseType_Chest,
        gEInteractionUseType_Cupboard,      gEInteractionUseType_Fountain,      gEInteractionUseType_PickOre,
        gEInteractionUseType_SawLog,        gEInteractionUseType_Stool,         gEInteractionUseType_Stove,
        gEInteractionUseType_Throne,        gEInteractionUseType_Waterpipe,     gEInteractionUseType_WriteScroll};
    // Taken from the table, now 42 entries, so kinds can be added or removed without touching the
    // counter's limit.
    constexpr int   g_iTestHumanTurns = static_cast<int>(sizeof(g_arrTestHumanUses) / sizeof(g_arrTestHumanUses[0]));
    constexpr float g_fTestHumanRange = 4000.0f;

    // Between runs it lies in 0 to 42. A value n above 0 means entry n - 1 was used last; 0 means
    // the next run begins with the first entry. It is not reset when a routine starts.
    int g_iTestHumanTurn = 0;

    std::intptr_t Rtn_Test(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        if (s_TestRtnBase.CallWithoutOther(Call.Self) != 0)
        {
            // Switched on only once the gate has agreed, and not switched off again here.
            ScriptActionTimer::SetTestMode(true);
            StartAIState(Call.Self, None, gEAIMode_Routine, bCString("ZS_Test_Human"));
        }
        return 1;
    }

    // Starts its state without asking _Rtn_Base, so companions are not held back.
    std::intptr_t Rtn_CombatTest(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        StartAIState(Call.Self, None, gEAIMode_Routine, bCString("ZS_HangAround"));
        return 1;
    }

    // Always ends after one pass, whether or not a point was found; the interaction, once begun,
    // is not waited for here.
    TSBool ZS_Test_Human(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            // Counted before the search, so a kind without a point in range still uses up its turn
            // and cannot hold up the rest. With two characters, the first run takes Bard and the
            // other's run takes Boss.
            ++g_iTestHumanTurn;
            // From 0 the counter goes to 1 and entry 0, Bard, is used; at 42 it is entry 41,
            // WriteScroll. The next run reaches 43, goes back to 0 and visits nothing, so a full
            // round takes 43 runs. The check must stay ahead of the table access below.
            if (g_iTestHumanTurn > g_iTestHumanTurns)
                g_iTestHumanTurn = 0;
            else
            {
                // Every point of the kind, also those of an anchor.
                Entity const Self  = AIUnitSelf(a_pUnit);
                Entity const Point = ScriptDestinationCollector(Self, true)
                                         .Pick(g_arrTestHumanUses[g_iTestHumanTurn - 1], g_fTestHumanRange);
                // Without a point in range no interaction begins, and the state simply ends.
                if (Point != None)
                    PSInteraction(Self).BeginInteraction(Point);
            }
        }
        return TSTrue;
    }

    gCScriptRegistration const        s_RegRtn_Test("Rtn_Test", &Rtn_Test, __FILE__);
    gCScriptRegistration const        s_RegRtn_CombatTest("Rtn_CombatTest", &Rtn_CombatTest, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Test_Human("ZS_Test_Human", &ZS_Test_Human, __FILE__);
} // namespace
