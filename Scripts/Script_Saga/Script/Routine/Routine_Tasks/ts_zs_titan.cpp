/*
 * Runs a scripted boss fight as states made of numbered steps: a step gives an order such as a
 * walk, an animation or a wait, returns TSFalse while that goes on, and the next call takes up the
 * following step. Routine entries start a task, the task hands over to a loop state, the loop
 * picks an attack or plate pattern by the task position, and its last step continues the routine,
 * which leads back to the loop. Callbacks run beside these states for what must be checked or
 * moved continuously, such as turning, the laser's sweep and the spreading shock wave. The record
 * from GetTitanFightState carries projectiles, beam, aim and hint flags from one state or callback
 * to the next. Names given to AISetState, AISetTask and AISetLocalCallback must match the
 * registration objects that close each part.
 */
#include "Scripts/Script_Saga/Script/Routine/Routine_Tasks/ts_zs_titan.h"
#include "Scripts/Script_Saga/Script/AI/AI_Tasks/Reaction_Tasks/ts_reactioncommands.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <new>

#include "Scripts/Script/ts_pscharactermovement.h"
#include "Scripts/Script/ts_psdamage.h"
#include "Scripts/Script/ts_psrigidbody.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script/ts_scriptevents.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "bedrock/math/ts_matrix.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptprocessingunit.h"

// The final fight against the Titan: the arena and its plate controller,
// the Titan's attack cycles, and its weapons. The three parts talk to each
// other only through the fight state and through scripts and states called
// by name.

gSTitanFightState & GetTitanFightState()
{
    // Built at the first call and kept until the program ends. Callers work on this one record
    // through the reference; a caller that copied it would change only its copy, and the other
    // states would not see it.
    static gSTitanFightState s_State;
    return s_State;
}

// Assigns a freshly built record over the old one, so the flags, timers and entity handles return
// to their defaults together. Nothing is killed on the way: a beam or projectile still held is
// merely let go of. TitanKillLaser and KillTitanProjectiles are what kill them.
void ResetTitanFightState()
{
    GetTitanFightState() = gSTitanFightState();
}

// ---------------------------------------------------------------------------
// The arena: the entry cut scene, the routine entries of the Titan and of the
// plate controller, the plates and their patterns, and the player's defeat.
// ---------------------------------------------------------------------------

#include <initializer_list>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_pseffect.h"
#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psmover.h"
#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script/ts_scriptevents.h"
#include "Scripts/Script/ts_scriptgameworld.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script/ts_scriptinput.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "bedrock/math/ts_matrix.h"
#include "game/hud/ts_hudsystem2.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/npc/ts_walkmode.h"

namespace
{
    // The run-time stack that the engine hands to a state. gCScriptSteps is built on it in each
    // call, so progress through the steps lives in the stack and not in local variables, which are
    // lost when a state returns TSFalse.
    typedef bTObjStack<gScriptRunTimeSingleState> ArenaStack;

    // Three rings of twelve make 36 plates. Rings, plates and bridges are numbered from 1, as in
    // the entity names, while array indices, mask bits and step numbers start at 0; the loops
    // below convert with a minus one.
    TSI32 const        s_iArenaRingCount     = 3;
    TSI32 const        s_iArenaPlatesPerRing = 12;
    TSI32 const        s_iArenaBridgeCount   = 3;
    TSI32 const        s_iArenaPatternCount  = 5;
    // A divisor for the pattern timing: 1 gives waits of 5000 ms, 2 would give 2500 ms. It must
    // not be 0.
    float const        s_fArenaPatternSpeed  = 1.0f;
    float const        s_fArenaFallenBelow   = 10.0f;
    // Together with the turn count this sets how long the turning state lasts: 5 turns are 1800
    // degrees, which at 50 degrees a second take 36 seconds.
    float const        s_fArenaTurnDegPerSec = 50.0f;
    TSI32 const        s_iArenaTurnCount     = 5;
    char const * const s_pcArenaBridgeDownFx = "eff_evt_final_battle_bridge_down";
    // Written by the last step of PS_Titan_Begin and read by PS_Titan_End. Both go through this
    // constant, because a differing name would make the defeat load something other than the start
    // of the fight.
    char const * const s_pcArenaSaveName     = "AutoSaveTitan";

    // Looked up by name at each use instead of being held in a variable, so no handle has to
    // outlive a sector change or a loaded game. Users have to reckon with None.
    Entity ArenaController()
    {
        return Entity::GetEntity(bCString("TitanPlate"));
    }

    // The same name is what WeaponIsTitan compares against, so renaming the entity touches the
    // weapons as well.
    Entity ArenaTitan()
    {
        return Entity::GetEntity(bCString("Titan"));
    }

    // Builds the entity's name from two numbers of two digits each: ring 2, plate 7 gives
    // "Obj_FinalBattle_Ring_0207". Both count from 1.
    Entity ArenaPlate(TSI32 a_iRing, TSI32 a_iPlate)
    {
        return Entity::GetEntity(bCString::GetFormattedString("Obj_FinalBattle_Ring_%02i%02i", a_iRing, a_iPlate));
    }

    Entity ArenaBridge(TSI32 a_iBridge)
    {
        return Entity::GetEntity(bCString::GetFormattedString("Obj_FinalBattle_Bridge_%02i", a_iBridge));
    }

    // How long a group of plates stays highlighted before it vanishes, and
    // how long the holes then stay open.
    TSI32 ArenaPatternWaitMs()
    {
        // The result is in milliseconds, for g_AIWait. A pattern of one group uses it twice
        // (highlighted, then open), so it lasts about 10 seconds; a pattern of three groups uses
        // it four times and lasts about 20.
        return static_cast<TSI32>(5000.0f / s_fArenaPatternSpeed);
    }

    // Collision, rendering and trace-ray tests together: a plate or bridge
    // that is there or is not.
    void ArenaSwitch(Entity a_Entity, bool a_bOn)
    {
        // Plates and bridges are fetched by name, and a name without an entity ends here quietly.
        // That lets the loops run over the full number range without checks of their own.
        if (a_Entity == None)
            return;
        // The three switches go together: a plate that only lost its rendering would still carry
        // the player, and one that only lost its collision would look solid.
        a_Entity.EnableCollision(a_bOn);
        a_Entity.EnableRendering(a_bOn);
        a_Entity.EnableTraceRay(a_bOn);
    }

    // A player who has fallen below the arena is out of the fight: the
    // plates above him stay as they are.
    bool ArenaPlayerHasFallen()
    {
        // The controller's height stands for the height of the arena. With the controller at 0, a
        // player at -10 is still in the fight and one at -10.5 has fallen. If either entity is
        // missing the answer is false, so the plates keep working.
        Entity const Controller = ArenaController();
        Entity const Player     = Entity::GetPlayer();
        return Controller != None && Player != None &&
               Controller.GetPosition().GetY() - Player.GetPosition().GetY() > s_fArenaFallenBelow;
    }

    // The single gate through which the plate scripts and patterns show or hide a plate. Bridges
    // do not pass through it, they use ArenaSwitch directly, so the test for a fallen player does
    // not hold them back.
    void ArenaShowPlate(Entity a_Plate, bool a_bShow)
    {
        if (a_Plate == None || ArenaPlayerHasFallen())
            return;
        ArenaSwitch(a_Plate, a_bShow);
        // Showing or hiding ends the highlight as well. ArenaHideHighlighted depends on this: the
        // highlight is the mark for what vanishes next, and one left over would make the same
        // plate vanish again with the following group.
        a_Plate.SetHighlighted(false);
    }

    void ArenaHighlightPlate(Entity a_Plate, bool a_bOn)
    {
        if (a_Plate != None)
            a_Plate.SetHighlighted(a_bOn);
    }

    // Goes through ArenaShowPlate for the twelve plates, so a ring changes completely or, once the
    // player has fallen, not at all, as long as he does not cross the limit during the loop.
    void ArenaShowRing(TSI32 a_iRing, bool a_bShow)
    {
        for (TSI32 iPlate = 1; iPlate <= s_iArenaPlatesPerRing; ++iPlate)
            ArenaShowPlate(ArenaPlate(a_iRing, iPlate), a_bShow);
    }

    void ArenaShowAll(bool a_bShow)
    {
        for (TSI32 iRing = 1; iRing <= s_iArenaRingCount; ++iRing)
            ArenaShowRing(iRing, a_bShow);
    }

    // The highlighted plates vanish, every other plate is there again.
    void ArenaHideHighlighted()
    {
        for (TSI32 iRing = 1; iRing <= s_iArenaRingCount; ++iRing)
            for (TSI32 iPlate = 1; iPlate <= s_iArenaPlatesPerRing; ++iPlate)
            {
                // The highlight is read before ArenaShowPlate clears it. A plate of the present
                // group goes from highlighted to hidden; a plate hidden by the group before is no
                // longer highlighted and therefore comes back in the same pass.
                Entity const Plate = ArenaPlate(iRing, iPlate);
                ArenaShowPlate(Plate, !Plate.IsHighlighted());
            }
    }

    // --- the plate scripts (the ring, or the switch, is the argument) ---

    std::intptr_t TitanHighlightPlate(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                      std::intptr_t a_iFlag)
    {
        // The call record turns the raw script pointers into entities. The plate is the call's
        // other entity, not its self, here and in TitanShowPlate; the argument is just the switch,
        // where anything but 0 means on.
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        ArenaHighlightPlate(Call.Other, a_iFlag != 0);
        return 1;
    }

    std::intptr_t TitanShowPlate(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                 std::intptr_t a_iShow)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        ArenaShowPlate(Call.Other, a_iShow != 0);
        return 1;
    }

    std::intptr_t TitanShowPlates(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iRing)
    {
        // The argument is a ring number from 1 to 3. Another number leads to plate names of a ring
        // the patterns do not know, and plates that are not found are passed over.
        ArenaShowRing(static_cast<TSI32>(a_iRing), true);
        return 1;
    }

    std::intptr_t TitanHidePlates(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iRing)
    {
        ArenaShowRing(static_cast<TSI32>(a_iRing), false);
        return 1;
    }

    std::intptr_t TitanHighlightPlates(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iRing)
    {
        // Highlighting alone changes nothing underfoot. It marks the ring, and
        // TitanHideHighlightedPlates then makes exactly the marked plates vanish, so the two
        // scripts are meant to be called in this order with a pause for the player between them.
        for (TSI32 iPlate = 1; iPlate <= s_iArenaPlatesPerRing; ++iPlate)
            ArenaHighlightPlate(ArenaPlate(static_cast<TSI32>(a_iRing), iPlate), true);
        return 1;
    }

    std::intptr_t TitanShowAllPlates(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        ArenaShowAll(true);
        return 1;
    }

    std::intptr_t TitanHideAllPlates(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        ArenaShowAll(false);
        return 1;
    }

    std::intptr_t TitanHideHighlightedPlates(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        ArenaHideHighlighted();
        return 1;
    }

    // --- the plate patterns ---

    // The plates of a ring as bits (plate 1 is bit 0).
    constexpr TSU32 ArenaPlates(std::initializer_list<TSI32> a_Plates)
    {
        // Plate numbers must lie between 1 and 12. {1, 5, 9} sets bits 0, 4 and 8 and gives 0x111.
        // A 0 in the list would shift by a negative count, which the compiler rejects in the
        // constexpr masks below.
        TSU32 u32Mask = 0;
        for (TSI32 const iPlate : a_Plates)
            u32Mask |= 1u << (iPlate - 1);
        return u32Mask;
    }

    // Twelve set bits, one for each plate of a ring. It has to change together with
    // s_iArenaPlatesPerRing.
    TSU32 const s_u32ArenaWholeRing = 0xFFFu;

    // One group of plates that is highlighted, then vanishes: its plates
    // ring by ring.
    struct SArenaGroup
    {
        // Index 0 is ring 1. A mask of 0 leaves the ring out of the group.
        TSU32 m_arrRings[s_iArenaRingCount];
    };

    // Group count and groups belong together: ArenaRunPattern reads as many groups as
    // m_iGroupCount says, at most the three the array has room for. Groups left out in the table
    // are zero and are not looked at.
    struct SArenaPattern
    {
        // Stops the controller's animations 2 and 3 before the first group is highlighted. In the
        // table it is set for the two patterns with three groups.
        bool        m_bStopAnimations;
        TSI32       m_iGroupCount;
        SArenaGroup m_arrGroups[3];
    };

    // The masks are built to fit together. Odd (0x555) and even (0xAAA) share no plate and fill a
    // ring; the two quarter masks 0x111 and 0x444 together are the odd plates, so quarter 1,
    // quarter 3 and even also fill a ring.
    constexpr TSU32 s_u32ArenaOdd       = ArenaPlates({1, 3, 5, 7, 9, 11});
    constexpr TSU32 s_u32ArenaEven      = ArenaPlates({2, 4, 6, 8, 10, 12});
    constexpr TSU32 s_u32ArenaQuarter1  = ArenaPlates({1, 5, 9});
    constexpr TSU32 s_u32ArenaQuarter3  = ArenaPlates({3, 7, 11});
    // Pairs (0xB6D) and the mask after it (0x492) are exact opposites: where one ring loses a
    // plate, the neighbouring ring with the other mask keeps the plate of the same number.
    constexpr TSU32 s_u32ArenaPairs     = ArenaPlates({1, 3, 4, 6, 7, 9, 10, 12});
    constexpr TSU32 s_u32ArenaSecondOf4 = ArenaPlates({2, 5, 8, 11});
    constexpr TSU32 s_u32ArenaSpokes    = ArenaPlates({2, 6, 10});
    // Everything except plates 4, 8 and 12, that is 0x777. Used for a middle ring, it leaves three
    // plates to stand on there while the rings beside it lose only 2, 6 and 10.
    constexpr TSU32 s_u32ArenaAllButRim = ArenaPlates({1, 2, 3, 5, 6, 7, 9, 10, 11});

    // Read as pattern, group, ring. The first entry opens 6 + 3 + 3 = 12 of the 36 plates at once,
    // the second 8 + 4 + 8 = 20, the last 3 + 9 + 3 = 15. The third takes away one whole ring
    // after another, and the fourth takes each plate exactly once, spread over its three groups.
    // An entry must leave some plate standing in every group, or the player has nowhere to go.
    SArenaPattern const s_arrArenaPatterns[s_iArenaPatternCount] = {
        {false, 1, {{{s_u32ArenaOdd, s_u32ArenaQuarter1, s_u32ArenaQuarter3}}}},
        {false, 1, {{{s_u32ArenaPairs, s_u32ArenaSecondOf4, s_u32ArenaPairs}}}},
        {true, 3, {{{s_u32ArenaWholeRing, 0, 0}}, {{0, s_u32ArenaWholeRing, 0}}, {{0, 0, s_u32ArenaWholeRing}}}},
        {true,
         3,
         {{{s_u32ArenaQuarter1, s_u32ArenaQuarter1, s_u32ArenaQuarter1}},
          {{s_u32ArenaQuarter3, s_u32ArenaQuarter3, s_u32ArenaQuarter3}},
          {{s_u32ArenaEven, s_u32ArenaEven, s_u32ArenaEven}}}},
        {false, 1, {{{s_u32ArenaSpokes, s_u32ArenaAllButRim, s_u32ArenaSpokes}}}},
    };

    void ArenaHighlightGroup(SArenaGroup const & a_Group)
    {
        // Only sets highlights and clears none, so it must run after ArenaHideHighlighted has used
        // up the marks of the group before.
        for (TSI32 iRing = 1; iRing <= s_iArenaRingCount; ++iRing)
            for (TSI32 iPlate = 1; iPlate <= s_iArenaPlatesPerRing; ++iPlate)
                if ((a_Group.m_arrRings[iRing - 1] >> (iPlate - 1)) & 1u)
                    ArenaHighlightPlate(ArenaPlate(iRing, iPlate), true);
    }

    // All plates shown; each group is highlighted, and after W it vanishes
    // (the group before it is back); W after the last one the controller's
    // routine goes on.
    TSBool ArenaRunPattern(ArenaStack & a_Stack, gCScriptProcessingUnit * a_pUnit, TSI32 a_iPattern)
    {
        // The index is not checked here; the five callers below pass the constants 0 to 4.
        SArenaPattern const & Pattern = s_arrArenaPatterns[a_iPattern];
        Entity const          Self    = AIUnitSelf(a_pUnit);
        gCScriptSteps         Steps(a_Stack);
        // One step more than there are groups. With three groups, step 0 marks group 1, step 1
        // opens group 1 and marks group 2, step 2 closes group 1, opens group 2 and marks group 3,
        // step 3 opens group 3 alone. The step after the loop is number 4.
        for (TSI32 iStep = 0; iStep <= Pattern.m_iGroupCount; ++iStep)
        {
            // Asked before each later step, so that a pattern that is over changes no more plates
            // after its wait.
            if (iStep > 0 && Steps.IsOver())
                return TSTrue;
            // On a later call the steps already done are skipped here, which leads the loop
            // straight to the step that is due.
            if (!Steps.Run(iStep))
                continue;
            if (iStep == 0)
            {
                if (Pattern.m_bStopAnimations)
                {
                    PSAnimation(Self).StopAni(2, 1.0f);
                    PSAnimation(Self).StopAni(3, 1.0f);
                }
                ArenaShowAll(true);
            }
            else
                ArenaHideHighlighted();
            // Comes after the hiding above. The other way round, the new group would vanish in the
            // same moment it is marked, without any warning to the player.
            if (iStep < Pattern.m_iGroupCount)
                ArenaHighlightGroup(Pattern.m_arrGroups[iStep]);
            // False means the wait is still running, and the state must return unfinished to be
            // called again. If the wait is over at once, the loop simply goes on to its next step.
            if (!g_AIWait(a_pUnit, Self, ArenaPatternWaitMs()))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // Continuing the routine runs the controller's routine entry again. The phase task is
        // still the current one, so the entry chooses the loop state, and the loop picks the next
        // pattern. Without this the arena would stay with the last group's holes.
        if (Steps.Run(Pattern.m_iGroupCount + 1))
            PSRoutine(Self).AIContinueRoutine();
        return TSTrue;
    }

    // The state names count from 1 and the table from 0, here and in the four states below:
    // Change_01 is pattern 0, Change_05 is pattern 4.
    TSBool ZS_TitanPlate_Change_01(ArenaStack & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        return ArenaRunPattern(a_Stack, a_pUnit, 0);
    }

    TSBool ZS_TitanPlate_Change_02(ArenaStack & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        return ArenaRunPattern(a_Stack, a_pUnit, 1);
    }

    TSBool ZS_TitanPlate_Change_03(ArenaStack & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        return ArenaRunPattern(a_Stack, a_pUnit, 2);
    }

    TSBool ZS_TitanPlate_Change_04(ArenaStack & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        return ArenaRunPattern(a_Stack, a_pUnit, 3);
    }

    TSBool ZS_TitanPlate_Change_05(ArenaStack & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        return ArenaRunPattern(a_Stack, a_pUnit, 4);
    }

    // --- the controller's loops: the next pattern by the task position ---

    char const * const s_arrArenaOrderPhase1[s_iArenaPatternCount] = {
        "ZS_TitanPlate_Change_01", "ZS_TitanPlate_Change_02", "ZS_TitanPlate_Change_03", "ZS_TitanPlate_Change_04",
        "ZS_TitanPlate_Change_05"};
    // The same five patterns in another order: 4, 1, 3, 5, 2. The names are resolved as states by
    // AISetState, so a misspelt one is not noticed by the compiler.
    char const * const s_arrArenaOrderPhase2[s_iArenaPatternCount] = {
        "ZS_TitanPlate_Change_04", "ZS_TitanPlate_Change_01", "ZS_TitanPlate_Change_03", "ZS_TitanPlate_Change_05",
        "ZS_TitanPlate_Change_02"};

    // After the fifth pattern one update passes without one, and the order
    // starts over.
    void ArenaNextPattern(Entity const & a_Self, char const * const (&a_arrOrder)[s_iArenaPatternCount])
    {
        PSRoutine   Routine(a_Self);
        // The task position is kept by the routine, not by the loop state, because the loop state
        // is left for each pattern and entered anew afterwards.
        TSI32 const iPosition = Routine.PropertyTaskPosition;
        // Positions 0 to 4 choose a pattern. After the fifth the position stands at 5, is set to 0
        // here and nothing is started; the next update then begins with entry 0. The lower bound
        // also catches a negative position before it is used as an index.
        if (iPosition < 0 || iPosition >= s_iArenaPatternCount)
        {
            Routine.PropertyTaskPosition = 0;
            return;
        }
        // Moved on before the state changes, so that the next visit to the loop takes the
        // following pattern even if this one is broken off.
        Routine.PropertyTaskPosition = iPosition + 1;
        Routine.AISetState(bCString(a_arrOrder[iPosition]));
    }

    // The callback is where the choice is made; the loop state itself merely keeps the controller
    // busy until the callback has switched it to a pattern.
    TSBool OnTitanPlateLoop01(gCScriptProcessingUnit * a_pUnit)
    {
        ArenaNextPattern(AIUnitSelf(a_pUnit), s_arrArenaOrderPhase1);
        return TSTrue;
    }

    TSBool OnTitanPlateLoop02(gCScriptProcessingUnit * a_pUnit)
    {
        ArenaNextPattern(AIUnitSelf(a_pUnit), s_arrArenaOrderPhase2);
        return TSTrue;
    }

    TSBool ArenaRunLoop(ArenaStack & a_Stack, gCScriptProcessingUnit * a_pUnit, char const * a_pcCallback)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        // The callback is installed before the wait, so it can act while the 100 ms run. In the
        // normal case it changes the state during that time and this wait is not seen to its end.
        if (Steps.Run(0))
        {
            PSRoutine(Self).AISetLocalCallback(bCString(a_pcCallback));
            if (!g_AIWait(a_pUnit, Self, 100))
                return TSFalse;
        }
        return TSTrue;
    }

    TSBool ZS_TitanPlate_Loop_01(ArenaStack & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        return ArenaRunLoop(a_Stack, a_pUnit, "OnTitanPlateLoop01");
    }

    TSBool ZS_TitanPlate_Loop_02(ArenaStack & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        return ArenaRunLoop(a_Stack, a_pUnit, "OnTitanPlateLoop02");
    }

    // --- the controller's other states ---

    // All plates shown, then nothing more for good.
    TSBool ArenaShowAndIdle(ArenaStack & a_Stack)
    {
        // Shared by the routine's resting state and by the one for a hit during a stumble. Showing
        // the plates is step 0 and happens once; the idling afterwards does not touch them again,
        // so other scripts may change plates meanwhile.
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
            ArenaShowAll(true);
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // Sets the state back to step 1 and reports it unfinished, so it repeats this step and
            // does not end by itself. It is left when something else gives the controller a new
            // state or routine.
            g_AIRepeatFrom(a_Stack, 1);
            return TSFalse;
        }
        return TSTrue;
    }

    TSBool ZS_TitanPlate_01(ArenaStack & a_Stack, gCScriptProcessingUnit *)
    {
        return ArenaShowAndIdle(a_Stack);
    }

    TSBool ZS_TitanPlate_StumbleHit_01(ArenaStack & a_Stack, gCScriptProcessingUnit *)
    {
        return ArenaShowAndIdle(a_Stack);
    }

    // A phase starts its pattern order at the beginning, on a whole arena.
    void ArenaStartPhase(Entity const & a_Self)
    {
        // ArenaNextPattern reads this position, so without the reset a second phase would start
        // somewhere in the middle of its order, wherever the first phase had stopped.
        PSRoutine(a_Self).PropertyTaskPosition = 0;
        ArenaShowAll(true);
    }

    TSBool ZS_TitanPlate_02(ArenaStack & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            // The whole arena stands for 5 seconds before the first pattern, which gives the
            // player time between the end of the cut scene and the first warning.
            ArenaStartPhase(Self);
            if (!g_AIWait(a_pUnit, Self, 5000))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // The running hint is ended first so that the new one takes its place at once. This is
            // also the moment when the patterns begin, through the loop of the first phase.
            Tutorial::StopCurrentEvent(false);
            Tutorial::StartEvent(bCString("bossfight"), false);
            PSRoutine(Self).AISetState(bCString("ZS_TitanPlate_Loop_01"));
        }
        return TSTrue;
    }

    TSBool ZS_TitanPlate_03(ArenaStack & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            // Unlike the first phase there is no pause and no hint: the second order starts as
            // soon as the controller takes up this task.
            ArenaStartPhase(Self);
            PSRoutine(Self).AISetState(bCString("ZS_TitanPlate_Loop_02"));
        }
        return TSTrue;
    }

    // The bridges fall one after the other behind the player.
    TSBool ZS_TitanPlate_Begin_01(ArenaStack & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        // Started on the controller by the fourth step of the player's cut scene, while the player
        // runs towards the arena. The three bridges follow each other at 1200 ms, so the whole
        // fall takes about 3.6 seconds.
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        for (TSI32 iBridge = 1; iBridge <= s_iArenaBridgeCount; ++iBridge)
        {
            if (iBridge > 1 && Steps.IsOver())
                return TSTrue;
            if (!Steps.Run(iBridge - 1))
                continue;
            // The dust of a fallen bridge is ended when the next one starts to fall. The last
            // bridge has no successor, so the step after the loop ends its effect.
            if (iBridge > 1)
                PSEffect(ArenaBridge(iBridge - 1)).StopRuntimeEffect(bCString(s_pcArenaBridgeDownFx), true);
            Entity Bridge = ArenaBridge(iBridge);
            if (Bridge != None)
            {
                Bridge.StartRuntimeEffect(bCString(s_pcArenaBridgeDownFx));
                // Collision goes at the start of the fall and not at its end, so the bridge no
                // longer carries anybody while the mover animation lowers it. It stays visible
                // here; Rtn_Titan_02 later switches it off altogether.
                Bridge.EnableCollision(false);
                PSMover(Bridge).StartAnimation(bCString("FallDown"));
            }
            if (!g_AIWait(a_pUnit, Self, 1200))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // Step number 3, the first one after the loop's steps 0 to 2.
        if (Steps.Run(s_iArenaBridgeCount))
        {
            PSEffect(ArenaBridge(s_iArenaBridgeCount)).StopRuntimeEffect(bCString(s_pcArenaBridgeDownFx), true);
            PSRoutine(Self).AIContinueRoutine();
        }
        return TSTrue;
    }

    TSBool ZS_TitanPlate_Turn_01(ArenaStack & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            ArenaShowAll(true);
            PSRoutine Routine(Self);
            Routine.AISetLocalCallback(bCString("OnTitanPlateTurn01"));
            // The state position is the signal between this state and its callback: it holds the
            // number of turns wanted, and the callback sets it to 0 when they are done.
            Routine.PropertyStatePosition = s_iArenaTurnCount;
        }
        if (Steps.IsOver())
            return TSTrue;
        // As long as the count is not 0 the step repeats itself. Once the callback has cleared it,
        // the test fails and the state finishes.
        if (Steps.Run(1) && static_cast<TSI32>(PSRoutine(Self).PropertyStatePosition) != 0)
        {
            g_AIRepeatFrom(a_Stack, 1);
            return TSFalse;
        }
        return TSTrue;
    }

    // The rings turn, the middle one against the others, until the turns
    // the state asked for are done.
    TSBool OnTitanPlateTurn01(gCScriptProcessingUnit * a_pUnit)
    {
        PSRoutine   Routine(AIUnitSelf(a_pUnit));
        // The angle is computed from the time since the state began, not added up frame by frame,
        // so an uneven frame rate neither slows the turning nor lets the rings drift apart. After
        // 9 seconds it is 450 degrees, one and a quarter turns.
        float const fDegrees = Routine.GetStateTime() * s_fArenaTurnDegPerSec;
        // The full turns done have reached the count the state asked for.
        float const fTurns = fDegrees / 360.0f;
        // The first test demands more than one full turn before the count is looked at. With a
        // count of 5 the end comes at 1800 degrees.
        if (fDegrees > 360.0f && fTurns >= static_cast<float>(static_cast<TSI32>(Routine.PropertyStatePosition)))
            Routine.PropertyStatePosition = 0;
        float const fRadians = fDegrees * 3.14159265358979f / 180.0f;
        for (TSI32 iRing = 1; iRing <= s_iArenaRingCount; ++iRing)
            for (TSI32 iPlate = 1; iPlate <= s_iArenaPlatesPerRing; ++iPlate)
            {
                Entity Plate = ArenaPlate(iRing, iPlate);
                if (Plate == None)
                    continue;
                // The pose is built anew from a pure rotation, and the plate's present position is
                // put into it. Each plate thus turns on its own position, and whatever other
                // rotation its pose had is replaced.
                bCMatrix matPose;
                matPose.SetToRotationAxisY(iRing == 2 ? -fRadians : fRadians);
                matPose.ModifyTranslation(Plate.GetPosition());
                Plate.SetPose(matPose);
            }
        return TSTrue;
    }

    // --- the routine entries of the Titan and of the plate controller ---

    // Nothing turns the fighters aside: no AI result, no reaction, no change
    // of heart.
    void ArenaLock(Entity const & a_Self)
    {
        // Called by each of the six routine entries before the task is chosen, so the locks hold
        // again whenever the routine is continued.
        PSRoutine Routine(a_Self);
        Routine.PropertyLockAIResult       = true;
        Routine.PropertyAIMode             = gEAIMode_Sender;
        PSNpc(a_Self).PropertyAttitudeLock = gEAttitude_Angry;
    }

    // The task, or, when it already runs (its state continued the routine),
    // the loop that goes on with it.
    void ArenaTaskOrLoop(Entity const & a_Self, char const * a_pcTask, char const * a_pcLoop)
    {
        PSRoutine Routine(a_Self);
        // The comparison keeps a phase from starting over after each attack. Rtn_Titan_02,
        // continued at the end of a volley, finds ZS_Titan_02 still current and goes to
        // ZS_Titan_Loop_01; starting the task again would reset hints, cycle and plates. Without a
        // loop name the task is started in any case.
        if (a_pcLoop && bCString(Routine.PropertyCurrentTask) == bCString(a_pcTask))
            Routine.AISetState(bCString(a_pcLoop));
        else
            Routine.AISetTask(bCString(a_pcTask));
    }

    // The common body of the entries. A null loop is allowed and stands for a routine that has no
    // cycle to come back to.
    TSI32 ArenaEntry(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, char const * a_pcTask,
                     char const * a_pcLoop)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        ArenaLock(Call.Self);
        ArenaTaskOrLoop(Call.Self, a_pcTask, a_pcLoop);
        return 1;
    }

    // Before the fight there is no cycle, hence no loop: continuing this routine starts the intro
    // task from the top.
    std::intptr_t Rtn_Titan_01(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        return ArenaEntry(a_pUnit, a_pSelf, a_pOther, "ZS_Titan_01", nullptr);
    }

    std::intptr_t Rtn_Titan_02(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        ArenaLock(Call.Self);
        // Set again each time the Titan returns to its cycle in the first phase. Repeating it does
        // no harm, since it sets a fixed value and does not count.
        InfoSystem::SetGameVariable(bCString("Player_FightingTitan"), 1);
        // The bridges are taken out entirely here. PS_Titan_Begin switches them on for the walk
        // into the arena, so this has to happen after the player has crossed.
        for (TSI32 iBridge = 1; iBridge <= s_iArenaBridgeCount; ++iBridge)
            ArenaSwitch(ArenaBridge(iBridge), false);
        ArenaTaskOrLoop(Call.Self, "ZS_Titan_02", "ZS_Titan_Loop_01");
        return 1;
    }

    // Reached through ZS_Titan_Heal_01, which sets this routine. The current task is then still
    // that of the first phase, so ZS_Titan_03 is started; later continuations lead to the second
    // loop.
    std::intptr_t Rtn_Titan_03(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        return ArenaEntry(a_pUnit, a_pSelf, a_pOther, "ZS_Titan_03", "ZS_Titan_Loop_02");
    }

    std::intptr_t Rtn_TitanPlate_01(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        return ArenaEntry(a_pUnit, a_pSelf, a_pOther, "ZS_TitanPlate_01", nullptr);
    }

    std::intptr_t Rtn_TitanPlate_02(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        return ArenaEntry(a_pUnit, a_pSelf, a_pOther, "ZS_TitanPlate_02", "ZS_TitanPlate_Loop_01");
    }

    std::intptr_t Rtn_TitanPlate_03(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        return ArenaEntry(a_pUnit, a_pSelf, a_pOther, "ZS_TitanPlate_03", "ZS_TitanPlate_Loop_02");
    }

    // --- the player's entry into the fight ---

    void ArenaCameraTarget(Entity const & a_First, Entity const & a_Second)
    {
        Entity::SetCameraTarget(a_First, a_Second, false, bCVector(0.0f, 0.0f, 0.0f), false, None, -1.0f);
    }

    // Assures one item of the template in the inventory and puts it on.
    void ArenaWear(PSInventory & a_Inventory, char const * a_pcTemplate, gEStackType a_enuType)
    {
        // AssureItems gives back the index of the stack, whether the item was there already or
        // not, and that index is what EquipStack needs.
        a_Inventory.EquipStack(a_Inventory.AssureItems(Template(bCString(a_pcTemplate)), 1, a_enuType));
    }

    TSBool ArenaDrawWeapons(ArenaStack & a_Stack, gCScriptProcessingUnit * a_pUnit, Entity const & a_Self)
    {
        // Hands the stacks in the shield and weapon slots to ReactionHold, so the armour and
        // weapons must have been put on before, as step 1 of the cut scene does. A result of false
        // means the drawing is still going on.
        PSInventory const Inventory(a_Self);
        return ReactionHold(a_Stack, a_pUnit, a_Self, Inventory.GetEquipSlotStack(gEEquipSlot_MeleeShield),
                            Inventory.GetEquipSlotStack(gEEquipSlot_MeleeWeapon));
    }

    // One shot of the cut scene: the camera's target and the camera, then a
    // wait (none for 0).
    bool ArenaShot(gCScriptProcessingUnit * a_pUnit, Entity a_Self, Entity const & a_First, Entity const & a_Second,
                   char const * a_pcCamera, TSI32 a_iWaitMs)
    {
        // Target first, then the camera that uses it. A wait of 0 makes the shot return true at
        // once, for a step that brings its own waiting order.
        ArenaCameraTarget(a_First, a_Second);
        a_Self.SetCurrentCameraByName(bCString(a_pcCamera));
        return a_iWaitMs <= 0 || g_AIWait(a_pUnit, a_Self, a_iWaitMs);
    }

    // The state runs on the player, so Self is the player throughout. Its thirteen steps dress
    // him, walk him over the bridges, show the Titan and finally start the fight. A step that
    // gives a waiting order returns TSFalse until that is done.
    TSBool PS_Titan_Begin(ArenaStack & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity        Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            for (TSI32 iBridge = 1; iBridge <= s_iArenaBridgeCount; ++iBridge)
            {
                // The bridges are put back into a usable condition first: the mover is stopped and
                // collision, rendering and trace tests are on, in case an earlier entry left them
                // fallen.
                Entity const Bridge = ArenaBridge(iBridge);
                if (Bridge != None)
                    PSMover(Bridge).Stop();
                ArenaSwitch(Bridge, true);
            }
            // From here until the last step the player must not act: the interaction ends, the
            // action keys go to a script that ignores them, and the mode changes to talking.
            PSInteraction(Self).EndInteraction();
            Input::SetActionKeyScript(bCString("OnTitanHandleInput"));
            ChangeAIMode(Self, gEAIMode_Talk);
            Panelkit::Open(gEHudPage_Game);
            Panelkit::SetPageMode(2, false);
            if (!g_AIWait(a_pUnit, Self, 1000))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            PSInventory Inventory(Self);
            Inventory.HoldStacks(-1, -1);
            PSSkills Skills(Self);
            // The fight starts with full life and mana. Both are set to the present totals, so
            // whatever he lost before does not matter.
            Skills.SetHitPoints(Skills.GetTotal(gESkill_Stat_HP), gESkillModifier_SetToValue);
            Skills.Modify(gESkill_Atrib_MP, Skills.GetTotal(gESkill_Stat_MP), gESkillModifier_SetToValue);
            // Goes in as a hidden stack, unlike the four pieces below, which are ordinary items in
            // his inventory.
            ArenaWear(Inventory, "Hero_Head_Player_Occular", gEStackType_Hidden);
            for (char const * pcItem :
                 {"It_Armor_Titanlord", "It_Shield_Titanlord", "It_Axe_TitanHammer", "It_Helmet_Titanlord"})
                ArenaWear(Inventory, pcItem, gEStackType_Normal);
            ArenaCameraTarget(Self, Self);
            Self.SetCurrentCameraByName(bCString("cam_CS_Bossfight_01"), false);
            EffectSystem::StartEffect(bCString("eff_evt_earthquake_ambient_02"), Self);
            // The first leg is a walk the step waits for, so the next shot does not start before
            // the player has reached the first marker.
            if (!g_AIGoto(a_pUnit, Self, Entity::GetEntity(bCString("Hlp_Story_BossFight_01")), gEWalkMode_Walk,
                          gEDirection_Forward))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            ArenaCameraTarget(Self, Self);
            Self.SetCurrentCameraByName(bCString("cam_CS_Bossfight_02"), false);
            // Here the walk is only started and the wait is by time: after 3 seconds the next shot
            // begins, wherever the player then is on his way.
            PSNavigation(Self).StartGoto(Entity::GetEntity(bCString("Hlp_Story_BossFight_02")), gEWalkMode_Walk);
            if (!g_AIWait(a_pUnit, Self, 3000))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
        {
            Entity Bridge = ArenaBridge(1);
            if (Bridge != None)
                Bridge.StartRuntimeEffect(bCString("eff_evt_final_battle_bridge_rumble"));
            // The player looks back at the marker he came from while the first bridge rumbles. The
            // target is taken away again in the next step, because he would otherwise keep facing
            // backwards while running.
            Self.SetAlignmentTarget(Entity::GetEntity(bCString("Hlp_Story_BossFight_01")));
            if (!ArenaShot(a_pUnit, Self, Self, Entity::GetEntity(bCString("Hlp_Story_BossFight_02")),
                           "cam_CS_Bossfight_03", 1000))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(4))
        {
            // The controller is stopped before it gets its state, so the collapse does not wait
            // for whatever it was doing. The collapse and the player's run then go on side by
            // side.
            PSRoutine Controller(ArenaController());
            Controller.AIFullStop();
            Controller.AISetState(bCString("ZS_TitanPlate_Begin_01"));
            Self.SetAlignmentTarget(None);
            if (!g_AIGoto(a_pUnit, Self, Entity::GetEntity(bCString("Hlp_Story_BossFight_02")), gEWalkMode_Run,
                          gEDirection_Forward))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(5) && !g_AIWait(a_pUnit, Self, 1000))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(6) && !ArenaShot(a_pUnit, Self, Self, Self, "cam_CS_Bossfight_04", 3000))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(7))
        {
            // The Titan's sector is switched on before ArenaTitan() is looked up as the camera's
            // target in the same step.
            World::SetSectorStatus(bCString("Dungeon_Titan_Story_Titan"), true);
            if (!ArenaShot(a_pUnit, Self, ArenaTitan(), Self, "cam_CS_Bossfight_05", 3000))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(8) && !ArenaShot(a_pUnit, Self, ArenaTitan(), Self, "cam_CS_Bossfight_06", 4000))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(9))
        {
            // The shot has no wait of its own, so its result is not looked at. The step lasts as
            // long as the drawing of the weapons.
            ArenaShot(a_pUnit, Self, Self, Self, "cam_CS_Bossfight_07", 0);
            if (!ArenaDrawWeapons(a_Stack, a_pUnit, Self))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(10) && !ArenaShot(a_pUnit, Self, Self, Self, "cam_CS_Bossfight_08", 1000))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(11))
        {
            ArenaCameraTarget(Self, Self);
            // The game's normal camera gets a second to take over before the fight begins, and the
            // player is its target again.
            Self.SetCurrentCameraByName(bCString("cam_normal"), true);
            if (!g_AIWait(a_pUnit, Self, 1000))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(12))
        {
            // Undoes the page mode set in step 0.
            Panelkit::RestoreUserPageMode();
            PSRoutine Titan(ArenaTitan());
            // Routine first, then the full stop, then continuing: the Titan leaves its endless
            // warning and enters Rtn_Titan_02, whose task also restarts the plates.
            Titan.SetRoutine(bCString("Rtn_Titan_02"));
            Titan.AIFullStop();
            Titan.AIContinueRoutine();
            // Saved after the Titan has been put on its fight routine and the cut scene is done,
            // so a player who is defeated comes back to the start of the fight and need not watch
            // the entry again.
            World::AutoSave(bCString(s_pcArenaSaveName));
            PSRoutine(Self).AIContinueRoutine();
        }
        return TSTrue;
    }

    // --- the player's defeat ---

    std::intptr_t OnPlayerDeadEndBoss(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        PSRoutine    Routine(Call.Self);
        // The new routine is set before the stop and the continuation, so that what continues is
        // the defeat and not the routine the player had before.
        Routine.SetRoutine(bCString("Rtn_PlayerDeadEndBoss"));
        Routine.AIFullStop();
        Routine.AIContinueRoutine();
        return 1;
    }

    std::intptr_t Rtn_PlayerDeadEndBoss(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                        std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        // The entry has no loop variant: the task fades the screen, loads the save and ends.
        PSRoutine(Call.Self).AISetTask(bCString("PS_Titan_End"));
        return 1;
    }

    // The screen goes black and the save made at the start of the fight is
    // loaded again.
    TSBool PS_Titan_End(ArenaStack & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            // A hint still on screen is taken away before the picture fades.
            Tutorial::StopCurrentEvent(false);
            EffectSystem::StartImageEffect(bCString("OverlayBlackScreen"), 0.0f, 3.0f, 0.0f);
            Panelkit::SetPageMode(gEPageMode_Panorama, false);
            if (!g_AIWait(a_pUnit, Self, 5000))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // The page mode changed in step 0 is restored before the load. The wait after it keeps
            // the state occupied while the loaded game takes over.
            Panelkit::RestoreUserPageMode();
            World::LoadGame(bCString(s_pcArenaSaveName));
            if (!g_AIWait(a_pUnit, Self, 5000))
                return TSFalse;
        }
        return TSTrue;
    }

    // The action keys do nothing during the entry cut scene.
    std::intptr_t OnTitanHandleInput(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // Installed under its registered name by step 0 of PS_Titan_Begin. It does no work and
        // answers 0 for each key.
        return 0;
    }

    // The objects from here to the end of the namespace tie a name to a function when the program
    // starts. The functions have no outside linkage, so the name is the way other scripts and
    // states reach them; a new name must be changed at its callers too.
    gCScriptRegistration const s_RegTitanHighlightPlate("TitanHighlightPlate", &TitanHighlightPlate, __FILE__);
    gCScriptRegistration const s_RegTitanShowPlate("TitanShowPlate", &TitanShowPlate, __FILE__);
    gCScriptRegistration const s_RegTitanShowPlates("TitanShowPlates", &TitanShowPlates, __FILE__);
    gCScriptRegistration const s_RegTitanHidePlates("TitanHidePlates", &TitanHidePlates, __FILE__);
    gCScriptRegistration const s_RegTitanHighlightPlates("TitanHighlightPlates", &TitanHighlightPlates, __FILE__);
    gCScriptRegistration const s_RegTitanShowAllPlates("TitanShowAllPlates", &TitanShowAllPlates, __FILE__);
    gCScriptRegistration const s_RegTitanHideAllPlates("TitanHideAllPlates", &TitanHideAllPlates, __FILE__);
    gCScriptRegistration const s_RegTitanHideHighlightedPlates("TitanHideHighlightedPlates",
                                                               &TitanHideHighlightedPlates, __FILE__);
    // The type of the object matters: states are found by AISetState and AISetTask, callbacks by
    // AISetLocalCallback, plain scripts by routine names and script calls.
    gCScriptAIStateRegistration const s_RegZS_TitanPlate_Change_01("ZS_TitanPlate_Change_01", &ZS_TitanPlate_Change_01,
                                                                   __FILE__);
    gCScriptAIStateRegistration const s_RegZS_TitanPlate_Change_02("ZS_TitanPlate_Change_02", &ZS_TitanPlate_Change_02,
                                                                   __FILE__);
    gCScriptAIStateRegistration const s_RegZS_TitanPlate_Change_03("ZS_TitanPlate_Change_03", &ZS_TitanPlate_Change_03,
                                                                   __FILE__);
    gCScriptAIStateRegistration const s_RegZS_TitanPlate_Change_04("ZS_TitanPlate_Change_04", &ZS_TitanPlate_Change_04,
                                                                   __FILE__);
    gCScriptAIStateRegistration const s_RegZS_TitanPlate_Change_05("ZS_TitanPlate_Change_05", &ZS_TitanPlate_Change_05,
                                                                   __FILE__);
    gCScriptAIStateRegistration const s_RegZS_TitanPlate_Loop_01("ZS_TitanPlate_Loop_01", &ZS_TitanPlate_Loop_01,
                                                                 __FILE__);
    gCScriptAIStateRegistration const s_RegZS_TitanPlate_Loop_02("ZS_TitanPlate_Loop_02", &ZS_TitanPlate_Loop_02,
                                                                 __FILE__);
    gCScriptAIStateRegistration const s_RegZS_TitanPlate_01("ZS_TitanPlate_01", &ZS_TitanPlate_01, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_TitanPlate_02("ZS_TitanPlate_02", &ZS_TitanPlate_02, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_TitanPlate_03("ZS_TitanPlate_03", &ZS_TitanPlate_03, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_TitanPlate_Begin_01("ZS_TitanPlate_Begin_01", &ZS_TitanPlate_Begin_01,
                                                                  __FILE__);
    gCScriptAIStateRegistration const s_RegZS_TitanPlate_StumbleHit_01("ZS_TitanPlate_StumbleHit_01",
                                                                       &ZS_TitanPlate_StumbleHit_01, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_TitanPlate_Turn_01("ZS_TitanPlate_Turn_01", &ZS_TitanPlate_Turn_01,
                                                                 __FILE__);
    gCScriptAICallbackRegistration const s_RegOnTitanPlateLoop01("OnTitanPlateLoop01", &OnTitanPlateLoop01, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnTitanPlateLoop02("OnTitanPlateLoop02", &OnTitanPlateLoop02, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnTitanPlateTurn01("OnTitanPlateTurn01", &OnTitanPlateTurn01, __FILE__);
    gCScriptRegistration const           s_RegRtn_Titan_01("Rtn_Titan_01", &Rtn_Titan_01, __FILE__);
    gCScriptRegistration const           s_RegRtn_Titan_02("Rtn_Titan_02", &Rtn_Titan_02, __FILE__);
    gCScriptRegistration const           s_RegRtn_Titan_03("Rtn_Titan_03", &Rtn_Titan_03, __FILE__);
    gCScriptRegistration const           s_RegRtn_TitanPlate_01("Rtn_TitanPlate_01", &Rtn_TitanPlate_01, __FILE__);
    gCScriptRegistration const           s_RegRtn_TitanPlate_02("Rtn_TitanPlate_02", &Rtn_TitanPlate_02, __FILE__);
    gCScriptRegistration const           s_RegRtn_TitanPlate_03("Rtn_TitanPlate_03", &Rtn_TitanPlate_03, __FILE__);
    gCScriptAIStateRegistration const    s_RegPS_Titan_Begin("PS_Titan_Begin", &PS_Titan_Begin, __FILE__);
    gCScriptAIStateRegistration const    s_RegPS_Titan_End("PS_Titan_End", &PS_Titan_End, __FILE__);
    gCScriptRegistration const s_RegOnPlayerDeadEndBoss("OnPlayerDeadEndBoss", &OnPlayerDeadEndBoss, __FILE__);
    gCScriptRegistration const s_RegRtn_PlayerDeadEndBoss("Rtn_PlayerDeadEndBoss", &Rtn_PlayerDeadEndBoss, __FILE__);
    gCScriptRegistration const s_RegOnTitanHandleInput("OnTitanHandleInput", &OnTitanHandleInput, __FILE__);
} // namespace

// ---------------------------------------------------------------------------
// The Titan: its phases, attack cycles, turns, stumbles, death and the
// finishing attack.
// ---------------------------------------------------------------------------

namespace
{
    // These are reached by name because the projectile scripts stand in the weapons part further
    // down. The call operator takes self, other and the argument; CallWithoutOther takes self
    // alone.
    gCScriptByName const s_TitanSpawnProjectiles("SpawnTitanProjectiles");
    gCScriptByName const s_TitanShootProjectile("ShootTitanProjectile");
    gCScriptByName const s_TitanKillScript("Kill");
    gCScriptByName const s_TitanRagDollKill("RagDollKill");

    // The aiming poses never drop to 0: a weight of 0 would end their
    // motions, and they must stay ready to blend in again.
    float const g_fTitanWeightEpsilon = std::numeric_limits<float>::epsilon();
    // Beyond this angle (degrees) the player counts as behind the Titan, and
    // after this long (seconds) behind it the Titan turns round.
    float const g_fTitanBehindAngle = 135.0f;
    // OnTitanAlignToPlayer adds up the frame times against this limit and starts over as soon as
    // the player is in front again, so a player who merely runs past does not cause a turn.
    float const g_fTitanBehindTime  = 2.0f;
    // Radians in a degree. Multiply to get radians, divide to get degrees.
    float const g_fTitanRadPerDeg   = 3.14159265358979f / 180.0f;
    // A player nearer than this to a warning or waiting Titan gets the fast
    // stomp; the melee swings on while the player stays within the reach.
    float const g_fTitanTooNear   = 500.0f;
    // Larger than the 500 a swing reaches at most, so a player who steps back just out of reach is
    // still swung at.
    float const g_fTitanMeleeStay = 600.0f;

    // The sideways offsets (along the player's X axis) of the first volley's
    // five projectiles.
    float const g_arrTitanVolleySpread[gSTitanFightState::s_iProjectileSlotCount] = {0.0f, 150.0f, -150.0f, 300.0f,
                                                                                     -300.0f};

    // The attack cycles of the two phases, by TaskPosition 1, 2, ...
    char const * const g_arrTitanCycle01[] = {
        "ZS_Titan_Shoot_02", "ZS_Titan_Warn_01",      "ZS_Titan_LaserBeam_01", "ZS_Titan_Wait_01",  "ZS_Titan_Shoot_01",
        "ZS_Titan_Warn_01",  "ZS_Titan_ShockWave_01", "ZS_Titan_Wait_01",      "ZS_Titan_Shoot_02", "ZS_Titan_Warn_01"};
    // No warnings and no pauses: two rounds of laser, spread volley, stomp and single shots. The
    // first phase puts a warning or waiting state between its attacks.
    char const * const g_arrTitanCycle02[] = {"ZS_Titan_LaserBeam_01", "ZS_Titan_Shoot_01",     "ZS_Titan_ShockWave_01",
                                              "ZS_Titan_Shoot_02",     "ZS_Titan_LaserBeam_01", "ZS_Titan_Shoot_01",
                                              "ZS_Titan_ShockWave_01", "ZS_Titan_Shoot_02"};

    // The animation's name depends on what the Titan is doing and holding, so it is asked from the
    // entity each time. The direction selects the variant; in the turn and the laser 3 is the left
    // one and 4 the right one.
    bCString TitanAni(Entity const & a_Self, char const * a_pcAction, char const * a_pcPhase, int a_iDirection = 1)
    {
        return a_Self.GetAni(bCString(a_pcAction), bCString(a_pcPhase), a_iDirection, false, 0, 0);
    }

    // The play-animation instruction: true when it finished at once.
    bool TitanPlay(gCScriptProcessingUnit * a_pUnit, Entity const & a_Self, char const * a_pcAction,
                   char const * a_pcPhase, int a_iDirection = 1, float a_fSpeed = 1.0f, TSI32 a_iMinPlaySeconds = 0)
    {
        // The last value sets how long the animation must play at least: 0 for its natural length,
        // 1 for a second, and -1 for no end of its own, so that it has to be stopped from outside.
        return g_AIPlay(a_pUnit, a_Self, None, TitanAni(a_Self, a_pcAction, a_pcPhase, a_iDirection), false, a_fSpeed,
                        false, false, a_iMinPlaySeconds);
    }

    // Animations that do not wait, played once or (-1) endlessly.
    void TitanStartAni(Entity const & a_Self, char const * a_pcAction, char const * a_pcPhase, int a_iLoops,
                       float a_fSpeed = 1.0f)
    {
        // Returns at once and gives the state nothing to wait for. A caller that needs time for it
        // adds g_AIWait or plays another animation with TitanPlay beside it.
        a_Self.StartPlayAni(TitanAni(a_Self, a_pcAction, a_pcPhase), a_iLoops, false, a_fSpeed, false, 0);
    }

    // The aiming channels 2 and 3 stop before an attack.
    void TitanStopChannels(Entity const & a_Self, float a_fBlend = 0.5f)
    {
        // The aiming poses are started by Titan_Wait_01 as endless loops. Without stopping them
        // they would go on bending the body during the attack's own animation.
        PSAnimation Animation(a_Self);
        Animation.StopAni(2, a_fBlend);
        Animation.StopAni(3, a_fBlend);
    }

    // The overlay animation (motion type Overlay1) as well.
    void TitanStopOverlayAndChannels(Entity const & a_Self)
    {
        PSAnimation(a_Self).StopAni(eAnimShared::eEMotionType_Overlay1, 0.5f);
        TitanStopChannels(a_Self);
    }

    // Free to turn, and turning to the player.
    void TitanFacePlayer(Entity const & a_Self)
    {
        // Counterpart of TitanHoldPose. The cycle step has switched the rotation off, so it must
        // be freed here before an alignment target can have an effect.
        PSCharacterMovement(a_Self).DisableRotation(false);
        Entity Self = a_Self;
        Self.SetAlignmentTarget(Entity::GetPlayer());
    }

    // Frozen where it stands, facing as it does.
    void TitanHoldPose(Entity const & a_Self)
    {
        PSCharacterMovement Movement(a_Self);
        Movement.DisableRotation(true);
        // With the present pose as the goal and no target left, nothing remains for the Titan to
        // turn towards. Attacks call this at the moment of release, so a player who moves
        // afterwards can get out of the line.
        Movement.SetGoalPose(a_Self.GetPose());
        Entity Self = a_Self;
        Self.SetAlignmentTarget(None);
    }

    // A tutorial hint, while its lesson is still to be learned.
    void TitanHint(bool a_bDue, char const * a_pcEvent)
    {
        // The flag comes from the fight state and is cleared by the matching success: a parried
        // shot, a jumped wave, an escaped sweep or a hammer blow. From then on the hint stays away
        // until ZS_Titan_02 sets the flags again.
        if (!a_bDue)
            return;
        Tutorial::StopCurrentEvent(false);
        Tutorial::StartEvent(bCString(a_pcEvent), false);
    }

    void TitanSwitch(Entity const & a_Self, char const * a_pcState)
    {
        PSRoutine(a_Self).AISetState(bCString(a_pcState));
    }

    void TitanContinue(Entity const & a_Self)
    {
        PSRoutine(a_Self).AIContinueRoutine();
    }

    // The last step of most states: the routine goes on (its entry takes the
    // Titan back to its cycle). Finished either way.
    TSBool TitanLastStepContinues(gCScriptSteps & a_Steps, TSI32 a_iStep, Entity const & a_Self)
    {
        // Continuing leads through the Titan's routine entry into its loop, which takes the next
        // attack. The step number must follow directly on the caller's last one.
        if (!a_Steps.IsOver() && a_Steps.Run(a_iStep))
            TitanContinue(a_Self);
        return TSTrue;
    }

    // The plate controller stopped and put on another routine.
    void TitanRestartPlates(char const * a_pcRoutine)
    {
        PSRoutine Plates(Entity::GetEntity(bCString("TitanPlate")));
        // Stopping comes first so that a pattern in progress does not go on, then the new routine
        // is set and entered. The patterns of a new phase thus start without waiting for the old
        // one to run out.
        Plates.AIFullStop();
        Plates.SetRoutine(bCString(a_pcRoutine));
        Plates.AIContinueRoutine();
    }

    void TitanKillLaser()
    {
        gSTitanFightState & Fight = GetTitanFightState();
        // Both handles are tested on their own, because a hit on the player removes the beam and
        // leaves the impact behind. Clearing them matters as much as killing: the laser state
        // spawns a new beam only when the handle is None.
        if (Fight.m_LaserBeam != None)
            Fight.m_LaserBeam.Kill();
        if (Fight.m_LaserImpact != None)
            Fight.m_LaserImpact.Kill();
        Fight.m_LaserBeam   = None;
        Fight.m_LaserImpact = None;
    }

    // The signed horizontal angle (degrees) from self's forward axis to the
    // player, negative on the side against self's X axis. A player straight
    // above or below (no horizontal direction at all) counts as ahead: the
    // angle would be no number and would drive the weights and the turn. So
    // does a world without a player.
    float TitanAngleToPlayer(Entity const & a_Self)
    {
        Entity const Player = Entity::GetPlayer();
        if (Player == None)
            return 0.0f;
        bCMatrix const matPose = a_Self.GetPose();
        bCVector       vecForward(matPose.GetZAxis());
        bCVector       vecToPlayer(Player.GetPosition() - a_Self.GetPosition());
        // Height is taken out of both vectors, so a player who jumps or stands lower does not
        // change the angle.
        vecForward.SetY(0.0f);
        vecToPlayer.SetY(0.0f);
        float const fForward = vecForward.GetMagnitude();
        float const fToward  = vecToPlayer.GetMagnitude();
        // Written as a negation so that a magnitude that is no number is caught too. It also keeps
        // the division below from dividing by 0.
        if (!(fForward > 0.0f) || !(fToward > 0.0f))
            return 0.0f;
        // Rounding can push the quotient slightly past 1, and the arc cosine of that would be no
        // number; hence the clamp.
        float const fCosine = std::clamp(vecForward.GetDotProduct(vecToPlayer) / (fForward * fToward), -1.0f, 1.0f);
        float const fAngle  = std::acos(fCosine) / g_fTitanRadPerDeg;
        // The arc cosine gives 0 to 180 without a side, and the product with the X axis adds it. A
        // Titan looking along Z with the player 100 away along its X axis gets +90, along the
        // opposite direction -90.
        return vecToPlayer.GetDotProduct(matPose.GetXAxis()) < 0.0f ? -fAngle : fAngle;
    }

    float TitanDistanceToPlayer(Entity const & a_Self)
    {
        return a_Self.GetDistanceTo(Entity::GetPlayer());
    }

    // The value of the running AI function's argument record (0 without).
    TSI32 TitanArgument(bTObjStack<gScriptRunTimeSingleState> & a_Stack)
    {
        if (a_Stack.GetCount() == 0)
            return 0;
        // A missing record and a record of another type both end as null and yield 0. For the
        // waiting function that means no waiting time, for the stomp the slow variant.
        auto const * pArgs = dynamic_cast<gSAIScriptArgs const *>(a_Stack.Top().m_pArguments);
        return pArgs ? pArgs->Param : 0;
    }

    // Calls the AI function with self and the value: true when it finished
    // at once.
    TSBool TitanCall(gCAICommand const & a_Function, bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                     gCScriptProcessingUnit * a_pUnit, Entity const & a_Self, TSI32 a_iValue)
    {
        // The record is made on the heap because the function may go on over several updates, long
        // after this call has returned. Nothing here frees it; it passes to the called command.
        return a_Function(a_Stack, a_pUnit, new (std::nothrow) gSAIScriptArgs(a_Self.GetInstance(), nullptr, a_iValue));
    }

    gCAICommand const & TitanWaitFunction()
    {
        // Built at the first call and reused afterwards. The name must be one of the AI functions
        // registered at the end of this part; the same goes for the two below.
        static gCAICommand const s_Function("Titan_Wait_01");
        return s_Function;
    }

    gCAICommand const & TitanShockWaveFunction()
    {
        static gCAICommand const s_Function("Titan_ShockWave_01");
        return s_Function;
    }

    gCAICommand const & TitanAttackFunction()
    {
        static gCAICommand const s_Function("Titan_Attack_01");
        return s_Function;
    }

    // --- scripts ---------------------------------------------------------------------------------------------------

    // A player who comes too near gets the fast stomp.
    std::intptr_t CheckPlayerToNear(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        // A return of 0 means nothing was changed. A return of 1 means the Titan already has a new
        // state, and callers must then not give it another: OnTitanWait01 skips the alignment and
        // the laser's callback removes its beam.
        if (!(TitanDistanceToPlayer(Call.Self) < g_fTitanTooNear))
            return 0;
        PSRoutine Routine(Call.Self);
        // The running order is broken off first; otherwise the stomp would have to wait for the
        // animation or pause in progress.
        Routine.AIFullStop();
        Routine.AISetState(bCString("ZS_Titan_ShockWave_02"));
        return 1;
    }

    // Blends the two aiming poses towards the player's side, and turns the
    // Titan round once the player has stayed behind it for long enough.
    std::intptr_t OnTitanAlignToPlayer(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall        Call(a_pUnit, a_pSelf, a_pOther);
        gSTitanFightState & Fight  = GetTitanFightState();
        float const         fAngle = TitanAngleToPlayer(Call.Self);
        // The weight grows with the angle and is full at 135 degrees: a player at -67.5 degrees
        // gives pose 1 a weight of 0.5 and pose 2 the smallest value. The lower limit keeps a
        // player straight ahead from producing 0.
        float const fWeight = std::max(std::min(std::fabs(fAngle) / g_fTitanBehindAngle, 1.0f), g_fTitanWeightEpsilon);
        PSAnimation Animation(Call.Self);
        Animation.SetTargetWeight(1, fAngle < 0.0f ? fWeight : g_fTitanWeightEpsilon, 0.5f);
        Animation.SetTargetWeight(2, fAngle < 0.0f ? g_fTitanWeightEpsilon : fWeight, 0.5f);
        // Any moment in front clears the time, so the two seconds must be spent behind without a
        // break.
        if (!(std::fabs(fAngle) > g_fTitanBehindAngle))
        {
            Fight.m_fAlignTimer = 0.0f;
            return 0;
        }
        // Adds real time and not calls: at 0.04 seconds a frame the limit is passed after about 50
        // frames.
        Fight.m_fAlignTimer += Entity::GetLastFrameTimeInSeconds();
        if (!(Fight.m_fAlignTimer > g_fTitanBehindTime))
            return 0;
        // Cleared before the turn, so the next two seconds are counted from the beginning.
        Fight.m_fAlignTimer = 0.0f;
        PSRoutine Routine(Call.Self);
        Routine.AIFullStop();
        Routine.AISetState(bCString("ZS_Titan_Turn"));
        return 1;
    }

    // Moves self towards the target position (the argument is its address)
    // so that it arrives when the body animation ends. Without a position
    // there is nowhere to go.
    std::intptr_t EntityMoveTo(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                               std::intptr_t a_iTarget)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        auto const * pTarget = reinterpret_cast<bCVector const *>(a_iTarget);
        // The argument is an address, so the caller's vector has to exist during the call. It is
        // read here and not kept.
        if (!pTarget)
            return 1;
        PSAnimation const Animation(Call.Self);
        // What is left of the animation on motion 0. The step is worked out afresh from it on each
        // call, so an uneven frame or a push from elsewhere is made good on the following calls.
        float const       fLeft   = Animation.GetMaxTime(0) - Animation.GetPlayTime(0);
        bCVector const    vecFrom = Call.Self.GetPosition();
        bCVector const    vecWay  = *pTarget - vecFrom;
        PSRigidBody       Body(Call.Self);
        // With no time left, or with less than about 3.2 units to go (the square is compared with
        // 10), the entity is put on the target directly. This also keeps both divisions below away
        // from 0.
        if (!(fLeft > 0.0f) || vecWay.GetSquareMagnitude() < 10.0f)
        {
            Body.SetPosition(*pTarget);
            return 1;
        }
        float const fDistance = vecWay.GetMagnitude();
        // Distance over remaining time gives the speed, and the frame time makes it a step: 300
        // units with 1.5 seconds left and a frame of 0.05 seconds give 10 units.
        float const fStep     = fDistance / fLeft * Entity::GetLastFrameTimeInSeconds();
        Body.SetPosition(vecFrom + vecWay * (fStep / fDistance));
        return 1;
    }

    // --- callbacks -------------------------------------------------------------------------------------------------

    TSBool OnTitan01(gCScriptProcessingUnit * a_pUnit)
    {
        // Self and other are passed as null, so the Titan has to come from the unit. The result is
        // not needed, as there is nothing else to do in this callback.
        CheckPlayerToNear(a_pUnit, nullptr, nullptr, 0);
        return TSTrue;
    }

    TSBool OnTitanWait01(gCScriptProcessingUnit * a_pUnit)
    {
        // The order of the two matters: a stomp against a near player goes before turning, and
        // only if it was not started may the alignment change the state.
        if (CheckPlayerToNear(a_pUnit, nullptr, nullptr, 0) != 1)
            OnTitanAlignToPlayer(a_pUnit, nullptr, nullptr, 0);
        return TSTrue;
    }

    TSBool OnTitanWait02(gCScriptProcessingUnit * a_pUnit)
    {
        OnTitanAlignToPlayer(a_pUnit, nullptr, nullptr, 0);
        return TSTrue;
    }

    // The turn: about the vertical axis by the turn speed for this frame.
    TSBool OnTitanTurn(gCScriptProcessingUnit * a_pUnit)
    {
        Entity const Self    = AIUnitSelf(a_pUnit);
        bCMatrix     matPose = Self.GetPose();
        // The speed is in radians a second with its sign for the side, set by ZS_Titan_Turn. 90
        // degrees a second and a frame of 0.02 seconds turn the Titan by 1.8 degrees.
        matPose.RotateLocalAxisY(GetTitanFightState().m_fTurnSpeed * Entity::GetLastFrameTimeInSeconds());
        PSRigidBody(Self).SetPose(matPose);
        return TSTrue;
    }

    // --- phases and cycles -----------------------------------------------------------------------------------------

    // Before the fight: the intro, then the warning for as long as the
    // routine does not change.
    TSBool ZS_Titan_01(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            // The projectiles are in the Titan's hands from the beginning, so they are already
            // visible during the intro.
            s_TitanSpawnProjectiles.CallWithoutOther(Self);
            if (!TitanPlay(a_pUnit, Self, "Intro", "Begin"))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1) && !TitanPlay(a_pUnit, Self, "Warn", "Begin", 1, 1.0f, -1))
            return TSFalse;
        return TSTrue;
    }

    // The first phase: every hint due again, the plates' first patterns, a
    // pause, then the first cycle.
    TSBool ZS_Titan_02(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            // The flags are set here and not in the loop, so a lesson once learned stays learned
            // for the rest of the phase.
            gSTitanFightState & Fight            = GetTitanFightState();
            Fight.m_bHintEvade                   = true;
            Fight.m_bHintJump                    = true;
            Fight.m_bHintAttack                  = true;
            Fight.m_bHintParade                  = true;
            PSRoutine(Self).PropertyTaskPosition = 0;
            // The plates start their own 5 seconds of rest now, while the Titan waits for 10, so
            // the first pattern is on before the first attack comes.
            TitanRestartPlates("Rtn_TitanPlate_02");
            // A beam left from an earlier attempt is removed, because the laser state would take
            // it up again instead of spawning one at the head.
            TitanKillLaser();
            // The waiting function also watches the player. If he comes too near, the stomp breaks
            // off the 10 seconds, and its last step goes through Rtn_Titan_02 straight to the
            // loop.
            if (!TitanCall(TitanWaitFunction(), a_Stack, a_pUnit, Self, 10000))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
            TitanSwitch(Self, "ZS_Titan_Loop_01");
        return TSTrue;
    }

    TSBool ZS_Titan_03(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            PSRoutine(Self).PropertyTaskPosition = 0;
            // Only sets the routine and does not restart it: ZS_Titan_Heal_01 has already put the
            // plates on this routine, and their order should not begin anew.
            PSRoutine(Entity::GetEntity(bCString("TitanPlate"))).SetRoutine(bCString("Rtn_TitanPlate_03"));
            TitanSwitch(Self, "ZS_Titan_Loop_02");
        }
        return TSTrue;
    }

    // One step of a cycle: the next attack by TaskPosition; past the end the
    // position goes back to 0 and this run starts nothing.
    TSBool TitanLoop(gCScriptProcessingUnit * a_pUnit, char const * const * a_ppCycle, TSI32 a_iLength)
    {
        Entity const Self = AIUnitSelf(a_pUnit);
        // Refills the slots that the last volley emptied, before the next attack is chosen. Slots
        // still filled keep their projectile.
        s_TitanSpawnProjectiles.CallWithoutOther(Self);
        PSCharacterMovement Movement(Self);
        // The Titan stands still between attacks. Those that need to turn free the rotation
        // themselves through TitanFacePlayer.
        Movement.DisableRotation(true);
        Movement.DisableTranslation(true);
        PSRoutine   Routine(Self);
        // The position is raised before use: 0 from the start of the phase becomes 1 and selects
        // entry 0. Since it is stored now, an attack broken off by the stomp is not repeated; the
        // cycle goes on with the next one.
        TSI32 const iPosition        = Routine.PropertyTaskPosition + 1;
        Routine.PropertyTaskPosition = iPosition;
        Entity Burned                = Self;
        // Ends the burning that ZS_Titan_Stumble_01 began, on the first return to the cycle.
        Burned.SetBurned(false);
        // With ten entries, position 11 ends the round: it is set back to 0, and the following run
        // begins with entry 0 again.
        if (iPosition > a_iLength || iPosition < 1)
        {
            Routine.PropertyTaskPosition = 0;
            return TSTrue;
        }
        Routine.AISetState(bCString(a_ppCycle[iPosition - 1]));
        return TSTrue;
    }

    TSBool ZS_Titan_Loop_01(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
            return TitanLoop(a_pUnit, g_arrTitanCycle01, static_cast<TSI32>(std::size(g_arrTitanCycle01)));
        return TSTrue;
    }

    TSBool ZS_Titan_Loop_02(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
            return TitanLoop(a_pUnit, g_arrTitanCycle02, static_cast<TSI32>(std::size(g_arrTitanCycle02)));
        return TSTrue;
    }

    // --- pauses and turning ----------------------------------------------------------------------------------------

    TSBool Titan_Wait_01(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self  = AIUnitSelf(a_pUnit);
        // The time in milliseconds that the caller passed with TitanCall.
        TSI32 const   iWait = TitanArgument(a_Stack);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            bCString const strAmbient = bCString("Ambient");
            bCString const strLoop    = bCString("Loop");
            // The base animation runs on motion 0, and the two aiming poses lie over it on motions
            // 1 and 2, the same numbers that OnTitanAlignToPlayer weights. All three loop without
            // end and are stopped by the next attack.
            Self.StartPlayAni(Self.GetAni(strAmbient, strLoop, 1, false, 0, 0), -1, false, 1.0f, false, 0);
            Self.StartPlayAni(Self.GetAni(strAmbient, strLoop, 7, false, 0, 0), -1, false, 1.0f, false, 1);
            Self.StartPlayAni(Self.GetAni(strAmbient, strLoop, 8, false, 0, 0), -1, false, 1.0f, false, 2);
            PSAnimation Animation(Self);
            // Both poses start practically invisible and without a blend time; the callback then
            // brings up the one on the player's side.
            Animation.SetTargetWeight(1, g_fTitanWeightEpsilon, 0.0f);
            Animation.SetTargetWeight(2, g_fTitanWeightEpsilon, 0.0f);
            // Installed after the poses have been started, since the callback changes their
            // weights.
            PSRoutine(Self).AISetLocalCallback(bCString("OnTitanWait01"));
            if (!g_AIWait(a_pUnit, Self, iWait))
                return TSFalse;
        }
        return TSTrue;
    }

    TSBool ZS_Titan_Wait_01(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0) && !TitanCall(TitanWaitFunction(), a_Stack, a_pUnit, Self, 3000))
            return TSFalse;
        return TitanLastStepContinues(Steps, 1, Self);
    }

    TSBool ZS_Titan_Wait_02(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            // Aligns to the player without watching how near he is, so this pause cannot turn into
            // a stomp.
            PSRoutine(Self).AISetLocalCallback(bCString("OnTitanWait02"));
            if (!g_AIWait(a_pUnit, Self, 100))
                return TSFalse;
        }
        return TSTrue;
    }

    // Turns towards the heavier aiming pose's side at 90 degrees a second
    // while the turning animation plays (at least a second).
    TSBool ZS_Titan_Turn(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            PSRoutine(Self).AISetLocalCallback(bCString("OnTitanTurn"));
            TitanStopChannels(Self);
            PSAnimation const Animation(Self);
            // The aiming weights tell the side, so the angle need not be computed again: pose 1 is
            // the heavier one when the player is at a negative angle, and then the turn is
            // negative too.
            bool const        bLeft           = Animation.GetTargetWeight(2) < Animation.GetTargetWeight(1);
            GetTitanFightState().m_fTurnSpeed = (bLeft ? -90.0f : 90.0f) * g_fTitanRadPerDeg;
            // Played at double speed for at least a second, during which the callback turns the
            // body by 90 degrees or more. The callback works only while this state runs, so the
            // end of the animation also ends the turn.
            if (!TitanPlay(a_pUnit, Self, "Turn180", "Begin", bLeft ? 3 : 4, 2.0f, 1))
                return TSFalse;
        }
        return TitanLastStepContinues(Steps, 1, Self);
    }

    TSBool ZS_Titan_Warn_01(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            // A player within 500 during the warning gets the fast stomp instead, and the warning
            // is not completed.
            PSRoutine(Self).AISetLocalCallback(bCString("OnTitan01"));
            if (!TitanPlay(a_pUnit, Self, "Warn", "Begin"))
                return TSFalse;
        }
        return TitanLastStepContinues(Steps, 1, Self);
    }

    // --- volleys ---------------------------------------------------------------------------------------------------

    // What both volleys do first: the parade hint, the stopped animations,
    // turning to the player and watching for a player too near.
    void TitanBeginVolley(Entity const & a_Self)
    {
        // Both volleys install OnTitan01 themselves after this call. The attack begins with the
        // body free to turn, and TitanHoldPose later freezes it for the release.
        TitanHint(GetTitanFightState().m_bHintParade, "bossfight_parade");
        TitanStopOverlayAndChannels(a_Self);
        TitanFacePlayer(a_Self);
    }

    TSBool ZS_Titan_Shoot_01(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            TitanBeginVolley(Self);
            PSRoutine(Self).AISetLocalCallback(bCString("OnTitan01"));
            if (!TitanPlay(a_pUnit, Self, "RangeAttack1", "Begin"))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1) && !TitanPlay(a_pUnit, Self, "RangeAttack1", "Shoot"))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            // The pose is held from the moment of release, so the Titan does not follow the player
            // while the throw ends.
            TitanHoldPose(Self);
            Entity const        Player = Entity::GetPlayer();
            bCVector const      vecSide(Player.GetPose().GetXAxis());
            gSTitanFightState & Fight = GetTitanFightState();
            for (int i = 0; i < gSTitanFightState::s_iProjectileSlotCount; ++i)
            {
                // Set anew before each call, because ShootTitanProjectile reads offset and lead
                // from the fight state. The middle shot goes 150 above the player's position, the
                // others 150 and 300 to either side along his own X axis.
                Fight.m_vecAimOffset = bCVector(0.0f, 150.0f, 0.0f) + vecSide * g_arrTitanVolleySpread[i];
                // No lead: the five are aimed at where the player stands. The spread is what
                // catches one who dodges sideways.
                Fight.m_fLeadFactor  = 0.0f;
                s_TitanShootProjectile(Self, Player, i);
            }
            if (!TitanPlay(a_pUnit, Self, "RangeAttack1", "End"))
                return TSFalse;
        }
        return TitanLastStepContinues(Steps, 3, Self);
    }

    TSBool ZS_Titan_Shoot_02(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            TitanBeginVolley(Self);
            gSTitanFightState & Fight = GetTitanFightState();
            Fight.m_vecAimOffset      = bCVector(0.0f, 150.0f, 0.0f);
            // Half the lead: each shot is aimed at where the player would be after half its
            // flight. Offset and lead hold for all five shots, so they are set once here.
            Fight.m_fLeadFactor       = 0.5f;
            PSRoutine(Self).AISetLocalCallback(bCString("OnTitan01"));
            if (!TitanPlay(a_pUnit, Self, "RangeAttack2", "Begin"))
                return TSFalse;
        }
        // One shot after the other, each with its throw.
        static char const * const s_arrPhases[] = {"Shoot1", "Shoot2", "Shoot1", "Shoot2"};
        for (TSI32 i = 0; i < 4; ++i)
        {
            if (Steps.IsOver())
                return TSTrue;
            // Steps 1 to 4 throw slots 0 to 3. The shot leaves at the start of its animation, and
            // the next one has to wait until that has ended, which leaves the player time to parry
            // them singly.
            if (Steps.Run(1 + i))
            {
                s_TitanShootProjectile(Self, Entity::GetPlayer(), i);
                if (!TitanPlay(a_pUnit, Self, "RangeAttack2", s_arrPhases[i]))
                    return TSFalse;
            }
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(5))
        {
            // The fifth and last slot goes with the closing animation. Until here the Titan kept
            // turning to the player between shots.
            s_TitanShootProjectile(Self, Entity::GetPlayer(), 4);
            TitanHoldPose(Self);
            if (!TitanPlay(a_pUnit, Self, "RangeAttack2", "End"))
                return TSFalse;
        }
        return TitanLastStepContinues(Steps, 6, Self);
    }

    // --- laser -----------------------------------------------------------------------------------------------------

    int TitanLaserDirection()
    {
        // Chooses the animation variant for the side. It is read again in each of the three
        // animation steps, so the sign must stay the same for the whole attack.
        return GetTitanFightState().m_fLaserSign < 0.0f ? 3 : 4;
    }

    TSBool ZS_Titan_LaserBeam_01(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const        Self  = AIUnitSelf(a_pUnit);
        gSTitanFightState & Fight = GetTitanFightState();
        gCScriptSteps       Steps(a_Stack);
        if (Steps.Run(0))
        {
            TitanHint(Fight.m_bHintEvade, "bossfight_evade");
            // An even chance for each side. It has to be drawn before the first animation, which
            // already depends on it, and OnTitanLaserBeam_01 uses the same sign for the direction
            // of the sweep.
            Fight.m_fLaserSign = Entity::GetRandomNumber(100) > 49 ? -1.0f : 1.0f;
            TitanFacePlayer(Self);
            // Cleared before the sweep and set by OnHitTitanLaserBeam; the last part of this state
            // reads it to decide whether the player escaped.
            Fight.m_bLaserHit = false;
            if (!TitanPlay(a_pUnit, Self, "Flamethrower1", "Begin", TitanLaserDirection()))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            TitanHoldPose(Self);
            if (Fight.m_LaserBeam == None)
            {
                // The beam starts at the end of the head bone with no rotation. The callback
                // points it at the sweep's end, so its first direction does not matter.
                bCMatrix matAt = bCMatrix::GetIdentity();
                matAt.ModifyTranslation(Self.GetBonePosition(bCString("Bone_Head_END")));
                Fight.m_LaserBeam = Entity::Spawn(Template(bCString("Titan_LaserBeam")), matAt);
            }
            bCVector vecToPlayer = Entity::GetPlayer().GetPosition() - Self.GetPosition();
            vecToPlayer.SetY(0.0f);
            // Two lengths, chosen once by the horizontal distance: up to 1000 the beam ends at
            // 1000, beyond that at 1300. The player can therefore change his distance during the
            // sweep without the beam following.
            Fight.m_fLaserLength = vecToPlayer.GetMagnitude() > 1000.0f ? 1300.0f : 1000.0f;
            PSRoutine Routine(Self);
            // The sweep's angle is computed from the state time, so it has to be 0 when the
            // callback takes over. With the time of the first animation still in it, the beam
            // would begin somewhere in the middle.
            Routine.SetStateTime(0.0f);
            Routine.AISetLocalCallback(bCString("OnTitanLaserBeam_01"));
            // Loops without an end of its own. The callback stops it when the sweep is complete,
            // and a hit stops it early; either way the state goes on with its next step.
            if (!TitanPlay(a_pUnit, Self, "Flamethrower1", "Loop", TitanLaserDirection(), 1.0f, -1))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            // Whatever is left is removed here. After a complete sweep both parts are gone
            // already, after a hit the impact still exists.
            TitanKillLaser();
            // A sweep the player escaped: the lesson is learned.
            if (!Fight.m_bLaserHit)
                Fight.m_bHintEvade = false;
            if (!TitanPlay(a_pUnit, Self, "Flamethrower1", "End", TitanLaserDirection()))
                return TSFalse;
        }
        return TitanLastStepContinues(Steps, 3, Self);
    }

    // --- shock wave ------------------------------------------------------------------------------------------------

    TSBool ZS_Titan_ShockWave_01(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            TitanHint(GetTitanFightState().m_bHintJump, "bossfight_jump");
            // Value 0 selects the slow stomp, whose long wind-up gives the player time to prepare
            // the jump.
            if (!TitanCall(TitanShockWaveFunction(), a_Stack, a_pUnit, Self, 0))
                return TSFalse;
        }
        return TitanLastStepContinues(Steps, 1, Self);
    }

    // The fast stomp against a player who came too near.
    TSBool ZS_Titan_ShockWave_02(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0) && !TitanCall(TitanShockWaveFunction(), a_Stack, a_pUnit, Self, 1))
            return TSFalse;
        return TitanLastStepContinues(Steps, 1, Self);
    }

    // The stomp; value 1 is the fast one.
    TSBool Titan_ShockWave_01(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self  = AIUnitSelf(a_pUnit);
        bool const    bFast = TitanArgument(a_Stack) == 1;
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            TitanStopChannels(Self);
            TitanFacePlayer(Self);
            // The wind-up tells the two apart: at 0.3 it takes five times as long as at 1.5.
            if (!TitanPlay(a_pUnit, Self, "Stomp", "Begin", 1, bFast ? 1.5f : 0.3f))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            TitanHoldPose(Self);
            EffectSystem::StartEffect(bCString("eff_titan_showckwave_01"), Self);
            PSRoutine Routine(Self);
            // The radius of the wave is the state time multiplied by its speed. The time must
            // therefore start at 0 together with the effect, before the callback is installed.
            Routine.SetStateTime(0.0f);
            // The variants differ in what they do to a player they catch: the slow wave knocks him
            // down, the fast one makes him stumble.
            Routine.AISetLocalCallback(bCString(bFast ? "OnTitanShockWave02" : "OnTitanShockWave01"));
            if (!TitanPlay(a_pUnit, Self, "Stomp", "End"))
                return TSFalse;
        }
        return TSTrue;
    }

    // --- melee -----------------------------------------------------------------------------------------------------

    TSBool ZS_Titan_Attack_01(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            TitanStopChannels(Self);
            TitanFacePlayer(Self);
            if (!TitanPlay(a_pUnit, Self, "MeleeAttack1", "Begin"))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // The swing is an AI function of its own, so that this step can be repeated for as many
        // swings as needed.
        if (Steps.Run(1) && !TitanCall(TitanAttackFunction(), a_Stack, a_pUnit, Self, 0))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        // Checked after each completed swing. When the player has gone beyond 600, the step does
        // nothing and the state goes on to its end.
        if (Steps.Run(2) && TitanDistanceToPlayer(Self) < g_fTitanMeleeStay)
        {
            // Another swing while the player stays within reach.
            g_AIRepeatFrom(a_Stack, 1);
            return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
        {
            // The goal pose is set to the present one, so the Titan does not go on turning after
            // the last swing.
            PSCharacterMovement(Self).SetGoalPose(Self.GetPose());
            TitanContinue(Self);
        }
        return TSTrue;
    }

    // One swing, Hit1 and Hit2 in turn; it hurts a player very near, or near
    // and straight ahead.
    TSBool Titan_Attack_01(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            TitanFacePlayer(Self);
            PSRoutine   Routine(Self);
            // The counter lies in the routine's state position, because the function's own
            // variables do not last from one swing to the next. 0 gives Hit1, 1 gives Hit2, 2
            // gives Hit1 again.
            TSI32 const iSwing            = Routine.PropertyStatePosition;
            Routine.PropertyStatePosition = iSwing + 1;
            if (!TitanPlay(a_pUnit, Self, "MeleeAttack1", iSwing % 2 == 0 ? "Hit1" : "Hit2"))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            Entity const Player    = Entity::GetPlayer();
            float const  fDistance = TitanDistanceToPlayer(Self);
            // Tested at the end of the swing, with the player's position at that time. At a
            // distance of 400 he is hit at 20 degrees off the axis but not at 45; below 300 the
            // angle does not count.
            if (fDistance < 300.0f || (fDistance < 500.0f && std::fabs(TitanAngleToPlayer(Self)) < 30.0f))
                PSDamage(Self).DoDamage(Player, Self);
        }
        return TSTrue;
    }

    // --- being hit -------------------------------------------------------------------------------------------------

    // Hit by its own reflected projectile: vulnerable for four seconds.
    TSBool ZS_Titan_Stumble_01(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const        Self  = AIUnitSelf(a_pUnit);
        gSTitanFightState & Fight = GetTitanFightState();
        gCScriptSteps       Steps(a_Stack);
        if (Steps.Run(0))
        {
            TitanHint(Fight.m_bHintAttack, "bossfight_attack");
            // The Titan stumbles because a shot was sent back, so the parade has been learned. The
            // hint for the hammer is now the one that matters.
            Fight.m_bHintParade = false;
            TitanStopChannels(Self, 0.2f);
            Entity Burned = Self;
            // Shows that the Titan can be hurt. DoTitanHammerDamage goes by the name of this
            // state, so the chance lasts for its whole length, including the first animation.
            Burned.SetBurned(true);
            if (!TitanPlay(a_pUnit, Self, "Stumble", "Begin"))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // The loop is only started, and the wait sets the length: 4000 ms, whatever the
            // animation's own duration.
            TitanStartAni(Self, "Stumble", "Loop", -1, 2.0f);
            if (!g_AIWait(a_pUnit, Self, 4000))
                return TSFalse;
        }
        return TitanLastStepContinues(Steps, 2, Self);
    }

    // Steps 1 and 2 of the hit: the "Shoot" and "End" phases of the
    // animation whose "Begin" the caller's first step played. False while
    // one plays.
    bool TitanPlayHitRest(gCScriptSteps & a_Steps, gCScriptProcessingUnit * a_pUnit, Entity const & a_Self)
    {
        // True also when the state is over, so the callers need their own IsOver test or
        // TitanLastStepContinues, which has one, after this call.
        if (a_Steps.IsOver())
            return true;
        if (a_Steps.Run(1) && !TitanPlay(a_pUnit, a_Self, "RangeAttack3", "Shoot"))
            return false;
        if (a_Steps.IsOver())
            return true;
        return !a_Steps.Run(2) || TitanPlay(a_pUnit, a_Self, "RangeAttack3", "End");
    }

    // A hammer blow while it stumbles.
    TSBool ZS_Titan_StumbleHit_01(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            // The blow has landed, so its hint is no longer needed. Since the Titan has left the
            // stumbling state, a further blow does nothing until another shot has been sent back.
            GetTitanFightState().m_bHintAttack = false;
            EffectSystem::StartEffect(bCString("eff_titan_hit"), Self);
            if (!TitanPlay(a_pUnit, Self, "RangeAttack3", "Begin"))
                return TSFalse;
        }
        if (!TitanPlayHitRest(Steps, a_pUnit, Self))
            return TSFalse;
        return TitanLastStepContinues(Steps, 3, Self);
    }

    // Into the second phase.
    TSBool ZS_Titan_Heal_01(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            // The plates change to the second order at the start of the animation, so they are
            // under way before the Titan begins its own second cycle.
            TitanRestartPlates("Rtn_TitanPlate_03");
            GetTitanFightState().m_bHintAttack = false;
            EffectSystem::StartEffect(bCString("eff_titan_hit"), Self);
            if (!TitanPlay(a_pUnit, Self, "RangeAttack3", "Begin"))
                return TSFalse;
        }
        if (!TitanPlayHitRest(Steps, a_pUnit, Self))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
        {
            PSRoutine Routine(Self);
            // The new routine is set before it is continued. This is what separates the state from
            // ZS_Titan_StumbleHit_01, which goes back to the cycle it came from.
            Routine.SetRoutine(bCString("Rtn_Titan_03"));
            Routine.AIContinueRoutine();
        }
        return TSTrue;
    }

    TSBool ZS_Titan_Death_01(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            // This routine shows the whole arena and then idles, so the player does not fall
            // through a hole while the Titan dies.
            TitanRestartPlates("Rtn_TitanPlate_01");
            EffectSystem::StartEffect(bCString("eff_titan_hit"), Self);
            if (!TitanPlay(a_pUnit, Self, "RangeAttack3", "Begin"))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // The fade of one second and the wait of one second run together, so the screen is
            // dark when the Titan is killed.
            EffectSystem::StartImageEffect(bCString("OverlayBlackScreen"), 0.0f, 1.0f, 0.0f);
            TitanStartAni(Self, "RangeAttack3", "Shoot", -1);
            if (!g_AIWait(a_pUnit, Self, 1000))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            // Self is the player and other the Titan, which credits the player with the kill. The
            // routine is not continued afterwards.
            s_TitanKillScript(Entity::GetPlayer(), Self);
            InfoSystem::SetGameVariable(bCString("Player_KilledTitan"), 1);
        }
        return TSTrue;
    }

    // --- finishing the player --------------------------------------------------------------------------------------

    // The Titan faces the player horizontally, and the player stands 300 in
    // front of it, facing it.
    void TitanFaceEachOther(Entity const & a_Titan, Entity const & a_Player)
    {
        bCMatrix const matTitan = a_Titan.GetPose();
        bCVector       vecToward(a_Player.GetPosition() - a_Titan.GetPosition());
        vecToward.SetY(0.0f);
        bCVector vecForward(matTitan.GetZAxis());
        // If the player is exactly above or below, there is no horizontal direction to normalise,
        // and the Titan keeps the one it has.
        if (vecToward.GetSquareMagnitude() > 0.0f)
            vecForward = vecToward.GetNormalized();
        bCVector const vecUp(0.0f, 1.0f, 0.0f);
        // For a forward axis along Z, up cross forward gives X, so the three axes form a proper
        // pose in the engine's order.
        bCVector const vecSide = vecUp.GetCrossProduct(vecForward);
        bCMatrix       matFace = bCMatrix::GetIdentity();
        matFace.AccessXAxis()  = vecSide;
        matFace.AccessYAxis()  = vecUp;
        matFace.AccessZAxis()  = vecForward;
        matFace.ModifyTranslation(a_Titan.GetPosition());
        Entity Titan = a_Titan;
        Titan.SetPose(matFace);
        bCMatrix matPlayer      = bCMatrix::GetIdentity();
        // Two axes are negated and up stays: that is half a turn about the vertical axis, not a
        // mirror image, so the player faces the Titan.
        matPlayer.AccessXAxis() = -vecSide;
        matPlayer.AccessYAxis() = vecUp;
        matPlayer.AccessZAxis() = -vecForward;
        // The player is moved and not just turned, because the paired animations need a fixed
        // distance. He also gets the Titan's height: with the Titan at the origin facing Z he ends
        // at (0, 0, 300).
        matPlayer.ModifyTranslation(a_Titan.GetPosition() + vecForward * 300.0f);
        Entity Player = a_Player;
        Player.SetPose(matPlayer);
    }

    // A point of the Titan's own frame in the world.
    bCVector TitanPointOf(Entity const & a_Titan, bCVector const & a_vecLocal)
    {
        bCVector vecPoint = a_vecLocal;
        // Multiplies by the whole pose, so rotation and position both go in. It must be called
        // after the Titan has been turned, or the point belongs to the old pose.
        vecPoint *= a_Titan.GetPose();
        return vecPoint;
    }

    TSBool ZS_Titan_FinishingAttack_01(bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                                       gCScriptProcessingUnit *                a_pUnit)
    {
        Entity const  Self   = AIUnitSelf(a_pUnit);
        Entity const  Player = Entity::GetPlayer();
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            TitanStopChannels(Self);
            PSCharacterMovement Movement(Self);
            Movement.DisableRotation(true);
            Movement.DisableTranslation(true);
            PSRoutine PlayerRoutine(Player);
            // The player's own orders are broken off, and he gets a task without any action, so
            // nothing interferes with the animation the Titan's state plays on him.
            PlayerRoutine.AIFullStop();
            PlayerRoutine.AISetTask(bCString("ZS_TitanPlayer_FinishingAttack_01"));
            PlayerRoutine.PropertyAIMode = gEAIMode_Dead;
            PSCharacterMovement PlayerMovement(Player);
            PlayerMovement.StopMovement();
            PlayerMovement.DisableRotation(true);
            PlayerMovement.DisableTranslation(true);
            // Comes after both have been stopped and before the camera is computed, since the
            // camera's two points are given in the Titan's frame.
            TitanFaceEachOther(Self, Player);
            bCMatrix matCamera = Self.GetPose();
            matCamera.ModifyTranslation(TitanPointOf(Self, bCVector(0.0f, 300.0f, 200.0f)));
            Self.StartFixCam(matCamera, TitanPointOf(Self, bCVector(700.0f, 500.0f, 300.0f)), true, 60.0f, 30.0f,
                             500.0f, 360.0f, 1000.0f, 1000.0f, 30.0f, 180.0f, false);
            Entity::SetCameraTarget(None, None, false, bCVector(0.0f, 0.0f, 0.0f), true, None, -1.0f);
            EffectSystem::StartImageEffect(bCString("MovieStrips"), 0.0f, 0.1f, 0.1f);
            // The player's half is only started, and the state waits for the Titan's half. Both
            // begin in the same step so that they stay together.
            TitanStartAni(Player, "FinishHim1", "Begin", 1);
            if (!TitanPlay(a_pUnit, Self, "FinishHim1", "Begin"))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            TitanStartAni(Player, "FinishHim1", "Kill", 1);
            if (!TitanPlay(a_pUnit, Self, "FinishHim1", "Kill"))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            // The rag doll takes over after the paired animation has ended. The player is then put
            // into the dead state, and the Titan finishes with a gesture of its own before its
            // routine goes on.
            s_TitanRagDollKill(Self, Player);
            StartAIState(Player, None, gEAIMode_Dead, bCString("ZS_RagDollDead"));
            if (!TitanPlay(a_pUnit, Self, "Charge", "Begin"))
                return TSFalse;
        }
        return TitanLastStepContinues(Steps, 3, Self);
    }

    // The player's state while the Titan finishes it.
    TSBool ZS_TitanPlayer_FinishingAttack_01(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
    {
        gCScriptSteps Steps(a_Stack);
        // The step is marked as done and nothing is ordered. The task exists to replace the
        // player's usual behaviour.
        Steps.Run(0);
        return TSTrue;
    }

    // The player knocked down by the beam or the stomp.
    TSBool ZS_Titan_PlayerDown(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            // The player is brought to a known standing state before the combat move; Self is the
            // player here, not the Titan.
            PSRoutine(Self).SetAniState(gEAniState_Stand, gEAniState_Dummy0);
            ScriptLog::Record("CombatMove", Self, {"32", "33"});
            gSAICombatMoveInstrArgs Args;
            Args.m_pEntity       = Self.GetInstance();
            Args.m_enuMove       = static_cast<gECombatMove>(32);
            Args.m_enuSecondMove = static_cast<gECombatMove>(33);
            if (!gCScriptProcessingUnit::sAICombatMoveInstr(&Args, a_pUnit, false))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // Left-over movement from the fall is stopped before the standing animation, and only
            // after that is the player's routine continued.
            PSCharacterMovement(Self).StopMovement();
            if (!g_AIPlay(a_pUnit, Self, None, Self.GetAni(g_strAction_Ambient, g_strPhase_Loop, 1, false, 0, 0), false,
                          1.0f))
                return TSFalse;
        }
        return TitanLastStepContinues(Steps, 2, Self);
    }

    // As in the arena part, names and functions are joined here. The cycle tables, the callbacks
    // and the weapons switch to these states by text alone.
    gCScriptAIStateRegistration const s_RegZS_Titan_01("ZS_Titan_01", &ZS_Titan_01, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Titan_02("ZS_Titan_02", &ZS_Titan_02, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Titan_03("ZS_Titan_03", &ZS_Titan_03, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Titan_Loop_01("ZS_Titan_Loop_01", &ZS_Titan_Loop_01, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Titan_Loop_02("ZS_Titan_Loop_02", &ZS_Titan_Loop_02, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Titan_Wait_01("ZS_Titan_Wait_01", &ZS_Titan_Wait_01, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Titan_Wait_02("ZS_Titan_Wait_02", &ZS_Titan_Wait_02, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Titan_Turn("ZS_Titan_Turn", &ZS_Titan_Turn, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Titan_Warn_01("ZS_Titan_Warn_01", &ZS_Titan_Warn_01, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Titan_Shoot_01("ZS_Titan_Shoot_01", &ZS_Titan_Shoot_01, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Titan_Shoot_02("ZS_Titan_Shoot_02", &ZS_Titan_Shoot_02, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Titan_LaserBeam_01("ZS_Titan_LaserBeam_01", &ZS_Titan_LaserBeam_01,
                                                                 __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Titan_ShockWave_01("ZS_Titan_ShockWave_01", &ZS_Titan_ShockWave_01,
                                                                 __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Titan_ShockWave_02("ZS_Titan_ShockWave_02", &ZS_Titan_ShockWave_02,
                                                                 __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Titan_Attack_01("ZS_Titan_Attack_01", &ZS_Titan_Attack_01, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Titan_Stumble_01("ZS_Titan_Stumble_01", &ZS_Titan_Stumble_01, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Titan_StumbleHit_01("ZS_Titan_StumbleHit_01", &ZS_Titan_StumbleHit_01,
                                                                  __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Titan_Heal_01("ZS_Titan_Heal_01", &ZS_Titan_Heal_01, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Titan_Death_01("ZS_Titan_Death_01", &ZS_Titan_Death_01, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Titan_FinishingAttack_01("ZS_Titan_FinishingAttack_01",
                                                                       &ZS_Titan_FinishingAttack_01, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_TitanPlayer_FinishingAttack_01("ZS_TitanPlayer_FinishingAttack_01",
                                                                             &ZS_TitanPlayer_FinishingAttack_01,
                                                                             __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Titan_PlayerDown("ZS_Titan_PlayerDown", &ZS_Titan_PlayerDown, __FILE__);
    // Registered as AI functions and not as states: they run inside the calling state through
    // TitanCall and return to its next step.
    gCScriptAIFunctionRegistration const s_RegTitan_Wait_01("Titan_Wait_01", &Titan_Wait_01, __FILE__);
    gCScriptAIFunctionRegistration const s_RegTitan_ShockWave_01("Titan_ShockWave_01", &Titan_ShockWave_01, __FILE__);
    gCScriptAIFunctionRegistration const s_RegTitan_Attack_01("Titan_Attack_01", &Titan_Attack_01, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnTitan01("OnTitan01", &OnTitan01, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnTitanWait01("OnTitanWait01", &OnTitanWait01, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnTitanWait02("OnTitanWait02", &OnTitanWait02, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnTitanTurn("OnTitanTurn", &OnTitanTurn, __FILE__);
    gCScriptRegistration const           s_RegCheckPlayerToNear("CheckPlayerToNear", &CheckPlayerToNear, __FILE__);
    gCScriptRegistration const s_RegOnTitanAlignToPlayer("OnTitanAlignToPlayer", &OnTitanAlignToPlayer, __FILE__);
    gCScriptRegistration const s_RegEntityMoveTo("EntityMoveTo", &EntityMoveTo, __FILE__);
} // namespace

// ---------------------------------------------------------------------------
// The Titan's weapons: projectiles, falling stones, the laser beam, the shock
// wave and the damage scripts.
// ---------------------------------------------------------------------------

#include <cmath>
#include <cstdint>

#include "Scripts/Script/ts_pscharactermovement.h"
#include "Scripts/Script/ts_pscombatsystem.h"
#include "Scripts/Script/ts_psdamage.h"
#include "Scripts/Script/ts_psitem.h"
#include "Scripts/Script/ts_psprojectile.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_random.h"
#include "game/inventory/ts_item_ps.h"

namespace
{
    // Used for the volleys and also for the stones that fall from the ceiling.
    char const * const s_pcWeaponProjectile = "It_Projectile_Titan";
    // The parade against ranged attacks, the stumble a hit character makes.
    int const   s_iWeaponParadeRanged   = 8;
    int const   s_iWeaponStumbleMove    = 30;
    // Units a second by which the ring of the stomp grows: a player 1000 away is reached after
    // half a second.
    float const s_fWeaponShockWaveSpeed = 2000.0f;

    // RagDollKill, DoDamage and DoAxeDamage are general scripts called by name; CheckPlayerToNear
    // is the one from the Titan's part above.
    gCScriptByName const s_WeaponRagDollKill("RagDollKill");
    gCScriptByName const s_WeaponCheckPlayerToNear("CheckPlayerToNear");
    gCScriptByName const s_WeaponDoDamage("DoDamage");
    gCScriptByName const s_WeaponDoAxeDamage("DoAxeDamage");

    // A uniform number from a_fMin up to a_fEnd from the shared Mersenne
    // twister (the end itself only when the twister's unit value is 1).
    float WeaponRandom(float a_fMin, float a_fEnd)
    {
        return a_fMin + (a_fEnd - a_fMin) * bCMersenneTwister::GetInstance().RandF();
    }

    bCMatrix WeaponPoseAt(bCVector const & a_vecPosition)
    {
        // An upright pose without rotation, for effects and entities whose direction does not
        // matter.
        bCMatrix matPose;
        matPose.SetIdentity();
        matPose.ModifyTranslation(a_vecPosition);
        return matPose;
    }

    // The entity turned to look along the direction, where it stands; a zero
    // direction leaves it as it is.
    void WeaponLookAlong(Entity & a_Entity, bCVector const & a_vecDirection)
    {
        // The zero test comes before the normalising, which has no direction to work on otherwise.
        if (a_Entity == None || a_vecDirection.GetSquareMagnitude() <= 0.0f)
            return;
        bCMatrix matPose = a_Entity.GetPose();
        matPose.LookAt(a_vecDirection.GetNormalized());
        a_Entity.SetPose(matPose);
    }

    // The character movement modes 1 to 5 keep a character on the ground;
    // in every other it is in the air.
    bool WeaponIsAirborne(Entity const & a_Entity)
    {
        // The shock wave spares those for whom this is true, and the laser uses it to choose
        // between a stumble and a fall.
        int const iMode = PSCharacterMovement(a_Entity).GetMovementMode();
        return iMode < 1 || iMode > 5;
    }

    // Goes by the entity's name, so None has to be excluded first and any other entity answers
    // false.
    bool WeaponIsTitan(Entity const & a_Entity)
    {
        return a_Entity != None && a_Entity.GetName() == bCString("Titan");
    }

    bool WeaponIsInState(Entity const & a_Entity, char const * a_pcState)
    {
        // Compares names exactly. A state that is renamed has to be renamed in these tests as
        // well, or the Titan could no longer be hurt or would stumble anew while stumbling.
        return PSRoutine(a_Entity).PropertyCurrentState.Get() == bCString(a_pcState);
    }

    void WeaponSwitchState(Entity const & a_Entity, char const * a_pcState)
    {
        PSRoutine Routine(a_Entity);
        // Without the full stop, the order in progress would hold up the new state.
        Routine.AIFullStop();
        Routine.AISetState(bCString(a_pcState));
    }

    // The hit points of the character changed by the amount, unless it is the
    // player under the god cheat; its hit points afterwards.
    int WeaponHurt(Entity const & a_Victim, int a_iAmount)
    {
        PSSkills Skills(a_Victim);
        // A player under the cheat loses nothing, yet the present hit points are still returned,
        // so callers treat him as a survivor: he falls or stumbles, but does not die.
        if (!(a_Victim.IsPlayer() && Entity::IsCheatGodEnabled()))
            Skills.SetHitPoints(a_iAmount, gESkillModifier_AddValue);
        return Skills.GetHitPoints();
    }

    // The victim dies as a rag doll, thrown away from the killer.
    void WeaponRagDoll(Entity const & a_Killer, Entity const & a_Victim, bCVector const & a_vecForce,
                       bCVector const & a_vecAt)
    {
        // The kill makes the body a rag doll, then the force acts on it, then the dead state
        // follows. A force given before the kill would find no rag doll to push.
        s_WeaponRagDollKill(a_Killer, a_Victim);
        PSAnimation(a_Victim).AddForceAtPos(a_vecForce, a_vecAt);
        StartAIState(a_Victim, None, gEAIMode_Dead, bCString("ZS_RagDollDead"));
    }

    void WeaponThrowDead(Entity const & a_Killer, Entity const & a_Victim)
    {
        // The direction leads from killer to victim. The force acts 120 above the victim's
        // position, so the body tips over backwards and does not just slide.
        bCVector const vecAway = (a_Victim.GetPosition() - a_Killer.GetPosition()).GetNormalized();
        WeaponRagDoll(a_Killer, a_Victim, vecAway * 50.0f, a_Victim.GetPosition() + bCVector(0.0f, 120.0f, 0.0f));
    }

    // The character knocked to the ground by the Titan's blow.
    void WeaponKnockDown(Entity const & a_Victim)
    {
        PSRoutine Routine(a_Victim);
        // The mode and the state change together after the stop; ZS_Titan_PlayerDown then lets the
        // player get up and continues his routine.
        Routine.AIFullStop();
        Routine.PropertyAIMode = gEAIMode_Down;
        Routine.AISetState(bCString("ZS_Titan_PlayerDown"));
    }

    void WeaponStumble(Entity const & a_Victim, Entity const & a_Attacker)
    {
        // A combat move still running is stopped first, so that the stumble can take its place.
        PSRoutine(a_Victim).StopAICombatMove();
        PSCombatSystem(a_Victim).StartStumble(a_Attacker, s_iWeaponStumbleMove, 0);
    }

    void WeaponForgetLaser(gSTitanFightState & a_State)
    {
        // The callback's way of ending the laser, used where the beam is known to exist.
        // TitanKillLaser does the same with a test for each part.
        a_State.m_LaserImpact.Kill();
        a_State.m_LaserImpact = None;
        a_State.m_LaserBeam.Kill();
        a_State.m_LaserBeam = None;
    }

    // The projectile's work is done: it flies no more and decays.
    void WeaponRetire(Entity & a_Projectile)
    {
        // Deactivated first so that it cannot report another hit while it decays.
        PSProjectile(a_Projectile).Deactivate();
        a_Projectile.Decay();
    }

    std::intptr_t SpawnTitanProjectiles(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                        std::intptr_t)
    {
        gSScriptCall const  Call(a_pUnit, a_pSelf, a_pOther);
        gSTitanFightState & State = GetTitanFightState();
        PSAnimation         Animation(Call.Self);
        for (int i = 0; i < gSTitanFightState::s_iProjectileSlotCount; ++i)
        {
            // A reference, so the spawned projectile is stored in the fight state itself. Slots
            // that are still filled are left alone, which lets the script be called before each
            // attack without producing extra projectiles.
            Entity & Slot = State.m_arrProjectileSlots[i];
            if (Slot == None && Call.Self != None)
                Slot = Entity::Spawn(Template(bCString(s_pcWeaponProjectile)), Call.Self.GetPose());
            // Attaches whatever the slot holds, new or old. Slot 0 goes to SLOT_TitanObject_01,
            // slot 4 to SLOT_TitanObject_05.
            Animation.AddAttachment(Slot, bCString::GetFormattedString("SLOT_TitanObject_0%i", i + 1));
        }
        return 1;
    }

    // The slots are emptied too: a killed projectile stays in the world until
    // it is taken out, and must not be held, attached or thrown again.
    std::intptr_t KillTitanProjectiles(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        for (Entity & Slot : GetTitanFightState().m_arrProjectileSlots)
            if (Slot != None)
            {
                Slot.Kill();
                Slot = None;
            }
        return 1;
    }

    // The slot's projectile thrown at the target: aimed at the target's
    // position plus the aim offset, led by the lead factor times the time of
    // flight. A projectile without a start speed has no time of flight to
    // lead by (t = 0).
    std::intptr_t ShootTitanProjectile(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                       std::intptr_t a_iSlot)
    {
        gSScriptCall const  Call(a_pUnit, a_pSelf, a_pOther);
        gSTitanFightState & State = GetTitanFightState();
        // An index outside the five slots is refused with 0 before the array is touched. An empty
        // slot further down is no error and gives 1.
        if (a_iSlot < 0 || a_iSlot >= gSTitanFightState::s_iProjectileSlotCount)
            return 0;
        Entity Projectile                   = State.m_arrProjectileSlots[a_iSlot];
        // Emptied before the throw, so the same projectile cannot be thrown twice; the next run of
        // the Titan's loop fills the slot again.
        State.m_arrProjectileSlots[a_iSlot] = None;
        if (Projectile == None)
            return 1;
        // Taken off the hand before its position is read and before it flies; an attached
        // projectile would keep following the Titan's bone.
        PSAnimation(Call.Self).RemoveAttachment(Projectile);
        PSProjectile   Flight(Projectile);
        bCVector const vecFrom = Projectile.GetPosition();
        bCVector       vecAim  = Call.Other.GetPosition() + State.m_vecAimOffset;
        float const    fSpeed  = Flight.GetStartVelocity();
        // The start speed counts in hundreds of units: at speed 60 a distance of 3000 takes 3000 /
        // 6000 = 0.5 seconds. The time is for the aim without lead, which makes the lead an
        // estimate.
        float const    fTime   = fSpeed > 0.0f ? (vecAim - vecFrom).GetMagnitude() / (fSpeed * 100.0f) : 0.0f;
        // With a lead factor of 0.5 and half a second of flight, a target moving at 400 is led by
        // 400 * 0.25 = 100 units. With a factor of 0 the aim stays where the target is.
        vecAim += Call.Other.GetVelocity() * (State.m_fLeadFactor * fTime);
        WeaponLookAlong(Projectile, vecAim - vecFrom);
        Flight.Shoot(Call.Self);
        return 1;
    }

    // A Titan's projectile hit something. A parry sends it back at the
    // Titan; any other hit on the player hurts him; a hit on the Titan makes
    // it stumble unless it already stumbles or heals.
    std::intptr_t OnHitTitanProjectile(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                       std::intptr_t a_iHit)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        Entity             Projectile = Call.Self;
        Entity const       Player     = Entity::GetPlayer();
        PSItem const       Item(Call.Other);
        // A hit on the shield counts as a hit on the player if he is the one who carries it.
        // Without this, a parry with the shield would be taken for a hit on some object, and the
        // projectile would just decay.
        bool const         bOnPlayer =
            (Player != None && Call.Other == Player) || (Item.IsValid() && Item.GetUseType() == gEItemUseType_Shield &&
                                                         Player != None && Item.GetEquipOwner() == Player);
        PSProjectile Flight(Projectile);
        if (bOnPlayer)
        {
            // Read before the projectile is moved or turned round, since both the parade test and
            // the push need the direction it came from.
            bCVector const vecVelocity = Flight.GetVelocity();
            if (PSCombatSystem(Player).IsInParade(s_iWeaponParadeRanged, vecVelocity))
            {
                // The projectile is set back to the point of contact, so the way back starts there
                // and not from inside the player or his shield.
                bCVector const vecImpact = Flight.MoveToPointOfImpact(a_iHit);
                EffectSystem::StartEffect(bCString("eff_titan_projectile_reflect"), WeaponPoseAt(vecImpact));
                // The push follows the flight horizontally, with a strength of 100 whatever the
                // projectile's speed. Height is left out so that the player is not lifted or
                // pressed down.
                bCVector const vecPush =
                    bCVector(vecVelocity.GetX(), 0.0f, vecVelocity.GetZ()).GetNormalized() * 100.0f;
                PSCharacterMovement(Player).SetAdditionalMovementVelo(vecPush, 0.0f, 0.5f, 0.0f);
                // From now on the projectile counts as the player's shot.
                Flight.SetShooter(Player);
                float const    fX = WeaponRandom(-200.0f, 200.0f);
                float const    fY = WeaponRandom(500.0f, 900.0f);
                float const    fZ = WeaponRandom(-200.0f, 200.0f);
                // Aims at a random point between 500 and 900 above the Titan's position and up to
                // 200 to either side, so the returned shots do not all strike the same spot.
                bCVector const vecBack =
                    Entity::GetEntity(bCString("Titan")).GetPosition() + bCVector(fX, fY, fZ) - vecImpact;
                // Full start speed again, whatever the projectile had lost on the way. The return
                // without WeaponRetire is needed, because it must fly on to hit the Titan.
                Flight.SetVelocity(vecBack.GetNormalized() * Flight.GetStartVelocity());
                return 1;
            }
            EffectSystem::StartEffect(bCString("eff_titan_projectile_hit"),
                                      WeaponPoseAt(Flight.GetPointOfImpact(a_iHit)));
            PSDamage(Projectile).DoDamage(Player, Flight.GetShooter());
            WeaponRetire(Projectile);
            return 1;
        }
        EffectSystem::StartEffect(bCString("eff_titan_projectile_hit"), WeaponPoseAt(Flight.GetPointOfImpact(a_iHit)));
        // The two states are left alone on purpose: a second hit must not lengthen a stumble by
        // starting it again, nor break off the change into the second phase.
        if (WeaponIsTitan(Call.Other) && !WeaponIsInState(Call.Other, "ZS_Titan_Stumble_01") &&
            !WeaponIsInState(Call.Other, "ZS_Titan_Heal_01"))
            WeaponSwitchState(Call.Other, "ZS_Titan_Stumble_01");
        WeaponRetire(Projectile);
        return 1;
    }

    // A falling stone landed: the nearer its point of impact, the harder it
    // hits the player.
    std::intptr_t OnHitTitanProjectileStone(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                            std::intptr_t a_iHit)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        Entity             Stone = Call.Self;
        PSProjectile       Flight(Stone);
        // Taken from the hit record before the stone is retired, and used for the effect as well.
        bCVector const     vecImpact = Flight.GetPointOfImpact(a_iHit);
        EffectSystem::StartEffect(bCString("eff_titan_projectile_stone_hit_01"), WeaponPoseAt(vecImpact));
        Entity const Player    = Entity::GetPlayer();
        float const  fDistance = (Stone.GetPosition() - vecImpact).GetMagnitude();
        PSDamage     Damage(Stone);
        if (fDistance < 50.0f)
            Damage.SetDamageMultiplier(4.0f);
        else if (fDistance < 100.0f)
            Damage.SetDamageMultiplier(2.0f);
        if (fDistance < 200.0f)
            Damage.DoDamage(Player, Flight.GetShooter());
        WeaponRetire(Stone);
        return 1;
    }

    // The laser beam reached the player: a hundred hit points, and a
    // stumble in the air or a fall on the ground; the last hit points lost
    // throw him as a rag doll.
    std::intptr_t OnHitTitanLaserBeam(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const  Call(a_pUnit, a_pSelf, a_pOther);
        gSTitanFightState & State = GetTitanFightState();
        Entity const        Beam  = Call.Self;
        // The sweep calls this again and again while the beam rests on the player. The test for a
        // player already down or dead makes one sweep cost him the hundred points once.
        if (Call.Other == None || !Call.Other.IsPlayer() || AIIsDownOrDead(Call.Other))
            return 1;
        Entity const Player = Call.Other;
        // Keeps the evade hint due: ZS_Titan_LaserBeam_01 clears it only after a sweep without a
        // hit.
        State.m_bLaserHit   = true;
        if (WeaponHurt(Player, -100) >= 1)
        {
            if (WeaponIsAirborne(Player))
                WeaponStumble(Player, Beam);
            else
                WeaponKnockDown(Player);
            // Ends the Titan's endless loop animation, which lets its state go on to the closing
            // step. The impact stays until that step removes it.
            PSRoutine(Entity::GetEntity(bCString("Titan"))).StopAIPlayAnimation();
            State.m_LaserBeam.Kill();
            // With the handle empty, OnTitanLaserBeam_01 returns at once, so the sweep ends with
            // the hit.
            State.m_LaserBeam = None;
            return 1;
        }
        WeaponThrowDead(Beam, Player);
        return 1;
    }

    // The sweep of the laser: 130 degrees in 4 seconds, from one side of the
    // Titan's forward axis to the other, the beam's end point moving with it.
    TSBool OnTitanLaserBeam_01(gCScriptProcessingUnit * a_pUnit)
    {
        Entity const        Self  = AIUnitSelf(a_pUnit);
        gSTitanFightState & State = GetTitanFightState();
        // After a hit the callback can still be called until the state changes. Without a beam
        // there is nothing to sweep.
        if (State.m_LaserBeam == None)
            return TSTrue;
        // The near player has already caused the switch to the stomp. The laser's closing step
        // will then not be reached, so the beam has to be removed here.
        if (s_WeaponCheckPlayerToNear.CallWithoutOther(Self) == 1)
        {
            WeaponForgetLaser(State);
            return TSTrue;
        }
        PSRoutine   Routine(Self);
        float const fRange = State.m_fLaserSign * 130.0f;
        // A quarter of the range for each second: after 1 second 32.5 degrees, after 4 seconds the
        // full 130. The sign of the range gives the direction.
        float const fSwept = Routine.GetStateTime() * 0.25f * fRange;
        // True just after 4 seconds. Both sides are compared without sign, so it holds for sweeps
        // in either direction.
        if (std::fabs(fSwept) > std::fabs(fRange))
        {
            Routine.StopAIPlayAnimation();
            WeaponForgetLaser(State);
            return TSTrue;
        }
        bCMatrix matAim = Self.GetPose();
        // Half the range is taken off so that the sweep is centred: -65 degrees at the start,
        // straight ahead after 2 seconds, +65 at the end, with the signs reversed for the other
        // side.
        matAim.RotateLocalAxisY((fSwept - fRange / 2.0f) * g_fDegToRad);
        bCVector const vecEnd = matAim * bCVector(0.0f, 0.0f, State.m_fLaserLength);
        // The impact is spawned on the first update of a sweep and then only moved, so one effect
        // travels along the ground.
        if (State.m_LaserImpact == None)
            State.m_LaserImpact = Entity::Spawn(Template(bCString("Titan_Laser_Impact")), WeaponPoseAt(vecEnd));
        else
        {
            bCMatrix matImpact = State.m_LaserImpact.GetPose();
            matImpact.ModifyTranslation(vecEnd);
            State.m_LaserImpact.SetPose(matImpact);
        }
        Entity         Beam     = State.m_LaserBeam;
        bCVector const vecStart = Beam.GetPosition();
        WeaponLookAlong(Beam, vecEnd - vecStart);
        Entity const Player = Entity::GetPlayer();
        // Near the end point the hit is decided by distance, 150 units, and not by the flight
        // path. Elsewhere along the beam CheckFlightPath looks for what it crosses.
        if (Player != None && (Player.GetPosition() - vecEnd).GetMagnitude() < 150.0f)
        {
            // The script takes addresses of entities that may be changed, so it gets copies made
            // here; they live until the call has returned.
            Entity PlayerHit = Player;
            OnHitTitanLaserBeam(a_pUnit, &Beam, &PlayerHit, 0);
        }
        else
            PSProjectile(Beam).CheckFlightPath(vecStart, vecEnd);
        return TSTrue;
    }

    // The ring of a stomp reached the player (tested once per wave). Who is
    // in the air lets it pass; who stands is hurt and falls (the slow wave)
    // or stumbles (the fast one).
    void WeaponShockWave(gCScriptProcessingUnit * a_pUnit, bool a_bFast)
    {
        Entity const Self   = AIUnitSelf(a_pUnit);
        Entity const Player = Entity::GetPlayer();
        PSRoutine    Routine(Self);
        // Nothing happens until the ring has grown past the player. With a distance of 1500 and a
        // speed of 2000 that is after 0.75 seconds; a player running away is reached later.
        if (Player == None || Routine.GetStateTime() * s_fWeaponShockWaveSpeed <= Self.GetDistanceTo(Player))
            return;
        // Replaced before the outcome is decided, so one wave judges the player once. Otherwise he
        // would be hurt again on each following update, as the radius only grows.
        Routine.AISetLocalCallback(bCString(""));
        if (WeaponIsAirborne(Player))
        {
            // Jumping over the slow wave is the lesson. The fast one leaves the hint as it is.
            if (!a_bFast)
                GetTitanFightState().m_bHintJump = false;
            return;
        }
        // The result is the hit points after the loss of 50, so anything below 1 means he is dead
        // and neither falls nor stumbles.
        if (WeaponHurt(Player, -50) < 1)
            WeaponThrowDead(Self, Player);
        else if (a_bFast)
            WeaponStumble(Player, Self);
        else
            WeaponKnockDown(Player);
    }

    TSBool OnTitanShockWave01(gCScriptProcessingUnit * a_pUnit)
    {
        WeaponShockWave(a_pUnit, false);
        return TSTrue;
    }

    TSBool OnTitanShockWave02(gCScriptProcessingUnit * a_pUnit)
    {
        WeaponShockWave(a_pUnit, true);
        return TSTrue;
    }

    // Stones fall from the ceiling of the arena, one update in five on
    // average, anywhere within 1500 of its centre.
    TSBool OnTitanHeal_01(gCScriptProcessingUnit * a_pUnit)
    {
        Entity const   Self = AIUnitSelf(a_pUnit);
        float const    fX   = WeaponRandom(-1500.0f, 1500.0f);
        float const    fZ   = WeaponRandom(-1500.0f, 1500.0f);
        bCVector const vecFrom(fX, Self.GetPosition().GetY() + 1500.0f, fZ);
        // Ends four updates in five here, after the random numbers for the place have been drawn.
        if (Entity::GetRandomNumber(100) >= 20)
            return TSTrue;
        bCMatrix matPose;
        // Turned by 90 degrees about X, so that the projectile's forward axis, along which it is
        // shot, points down from 1500 above the Titan.
        matPose.SetToRotationAxisX(90.0f * g_fDegToRad);
        matPose.ModifyTranslation(vecFrom);
        Entity const Stone = Entity::Spawn(Template(bCString(s_pcWeaponProjectile)), matPose);
        PSProjectile Flight(Stone);
        Flight.SetStartVelocity(60.0f);
        // The Titan is the shooter, so damage by the stone is credited to it, as with its volleys.
        Flight.Shoot(Self);
        return TSTrue;
    }

    // The hammer hurts the Titan only while it stumbles: 200 hit points a
    // blow, and the blow after the last kills it.
    std::intptr_t DoTitanHammerDamage(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                      std::intptr_t a_iValue)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        // Other victims get the ordinary axe damage, so the hammer remains a normal weapon against
        // them.
        if (!WeaponIsTitan(Call.Other))
            return s_WeaponDoAxeDamage(Call.Self, Call.Other, a_iValue);
        if (!WeaponIsInState(Call.Other, "ZS_Titan_Stumble_01"))
            return 1;
        PSSkills     Skills(Call.Other);
        char const * pcNext = "ZS_Titan_Death_01";
        // Tested before the loss. From 400 the blows lead to 200 and then 0, both with a hit
        // animation, and the third finds nothing left and starts the death. As the state changes
        // with each blow, each needs a new stumble.
        if (Skills.GetHitPoints() > 0)
        {
            Skills.SetHitPoints(-200, gESkillModifier_AddValue);
            pcNext = "ZS_Titan_StumbleHit_01";
        }
        WeaponSwitchState(Call.Other, pcNext);
        return 1;
    }

    // The Titan's own blow: the victim stumbles, or dies thrown along the
    // Titan's forward axis.
    std::intptr_t DoTitanDamage(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        // The general damage script does the work with a value of 300; the result is then read
        // from the victim's hit points.
        s_WeaponDoDamage(Call.Self, Call.Other, 300);
        if (PSSkills(Call.Other).GetHitPoints() >= 1)
        {
            WeaponStumble(Call.Other, Call.Self);
            return 1;
        }
        // The killer is the one recorded in the damage and not simply the weapon or body that
        // struck.
        WeaponRagDoll(PSDamage(Call.Self).GetAgressor(), Call.Other, Call.Self.GetPose().GetZAxis() * 50.0f,
                      Call.Self.GetPosition());
        return 1;
    }

    // The fight state's users above call these by name; the callbacks among them are installed by
    // the laser and stomp states under exactly these names.
    gCScriptRegistration const s_RegSpawnTitanProjectiles("SpawnTitanProjectiles", &SpawnTitanProjectiles, __FILE__);
    gCScriptRegistration const s_RegKillTitanProjectiles("KillTitanProjectiles", &KillTitanProjectiles, __FILE__);
    gCScriptRegistration const s_RegShootTitanProjectile("ShootTitanProjectile", &ShootTitanProjectile, __FILE__);
    gCScriptRegistration const s_RegOnHitTitanProjectile("OnHitTitanProjectile", &OnHitTitanProjectile, __FILE__);
    gCScriptRegistration const s_RegOnHitTitanProjectileStone("OnHitTitanProjectileStone", &OnHitTitanProjectileStone,
                                                              __FILE__);
    gCScriptRegistration const s_RegOnHitTitanLaserBeam("OnHitTitanLaserBeam", &OnHitTitanLaserBeam, __FILE__);
    gCScriptRegistration const s_RegDoTitanHammerDamage("DoTitanHammerDamage", &DoTitanHammerDamage, __FILE__);
    gCScriptRegistration const s_RegDoTitanDamage("DoTitanDamage", &DoTitanDamage, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnTitanLaserBeam_01("OnTitanLaserBeam_01", &OnTitanLaserBeam_01,
                                                                  __FILE__);
    gCScriptAICallbackRegistration const s_RegOnTitanShockWave01("OnTitanShockWave01", &OnTitanShockWave01, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnTitanShockWave02("OnTitanShockWave02", &OnTitanShockWave02, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnTitanHeal_01("OnTitanHeal_01", &OnTitanHeal_01, __FILE__);
} // namespace
