/*
 * Runs NPC interactions that need several AI orders in a fixed sequence. Small helpers fill a
 * command's argument record and return its answer; the interactions call them inside numbered
 * steps, return TSFalse when an order does and stop when the steps are over. Most of them finish
 * by changing the NPC's routine: it continues, starts its task again or goes into a break. What
 * one place leaves in the hands is often what the next one relies on, as with the steel passed
 * from station to station and the crate lifted on the way to where it is dropped. Constructing the
 * registration objects at the end binds the functions to their script names.
 */
#include <new>

#include "Scripts/Script/ts_pscharactermovement.h"
#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptactions.h"
#include "Scripts/Script/ts_scriptactiontimer.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/Interaction/ts_interactsteps.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/npc/ts_walkmode.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptprocessingunit.h"

// The NPC places that take more than one order: the smith's stations, each
// turning the steel in the left hand into its next stage; hard labour and
// a drink after it; seats and standing places with something to eat or
// drink; weapon practice; carrying crates; guard posts, spectators and
// attack places; and the place where an NPC lies unconscious for a while.

namespace
{
    // --- the orders every place gives ---

    TSBool PlacesInteractAction(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                                Entity const & a_Npc, Entity const & a_Place, bCString const & a_strAction,
                                char const * a_pcLeft, char const * a_pcRight, int a_iTime)
    {
        // The command object is a function-local static, built at the first call and shared by all
        // places that use this helper.
        static gCAICommand const s_InteractAction("_AI_InteractAction");
        auto *                   pRecord = g_MakeAIArgs<gSArgsFor__AI_InteractAction>();
        // Both pose values are Stand, so this helper fits standing work only; seats take their
        // pose through g_InteractAniStateAction. A null tool name becomes an empty Template.
        if (pRecord)
            pRecord->Set(a_Npc, a_Place, a_strAction, gEAniState_Stand, gEAniState_Stand,
                         a_pcLeft ? Template(bCString(a_pcLeft)) : Template(),
                         a_pcRight ? Template(bCString(a_pcRight)) : Template(), a_iTime);
        // The answer goes back unchanged, so a caller can test the order within its step
        // condition.
        return s_InteractAction(a_Stack, a_pUnit, pRecord);
    }

    // Takes stacks of the NPC's inventory, left hand first. An index of -1 stands for an empty
    // hand, so -1, -1 clears both.
    TSBool PlacesHoldStacks(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                            Entity const & a_Npc, int a_iLeft, int a_iRight)
    {
        static gCAICommand const s_Hold("_AI_HoldInventoryItems");
        auto *                   pRecord = g_MakeAIArgs<gSArgsFor__AI_HoldInventoryItems>();
        if (pRecord)
            pRecord->Set(a_Npc, a_iLeft, a_iRight, false);
        return s_Hold(a_Stack, a_pUnit, pRecord);
    }

    // The record carries neither pose nor tools, so whatever the action needs in that respect must
    // have been arranged by an earlier step.
    TSBool PlacesAction(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                        Entity const & a_Npc, Entity const & a_Place, bCString const & a_strAction, int a_iTime)
    {
        static gCAICommand const s_Action("_AI_Action");
        auto *                   pRecord = g_MakeAIArgs<gSArgsFor__AI_Action>();
        if (pRecord)
            pRecord->Set(a_Npc, a_Place, a_strAction, a_iTime);
        return s_Action(a_Stack, a_pUnit, pRecord);
    }

    // The walk mode is left to the caller: porters walk to their crate place, attackers run to
    // theirs.
    TSBool PlacesGotoExt(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                         Entity const & a_Npc, Entity const & a_Goal, int a_iWalkMode)
    {
        static gCAICommand const s_Goto("_AI_Goto_Ext");
        auto *                   pRecord = g_MakeAIArgs<gSArgsFor__AI_Goto_Ext>();
        // Goto mode 1: to the goal's own position and facing.
        if (pRecord)
            pRecord->Set(a_Npc, a_Goal, a_iWalkMode, 1);
        return s_Goto(a_Stack, a_pUnit, pRecord);
    }

    // For commands that take the common script arguments instead of a record of their own. None is
    // a valid partner here and is used where the command does not concern the place, as with the
    // drink or the choice of a weapon.
    TSBool PlacesCall(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                      gCAICommand const & a_Callee, Entity const & a_Npc, Entity const & a_Other)
    {
        return a_Callee(a_Stack, a_pUnit,
                        new (std::nothrow) gSAIScriptArgs(a_Npc.GetInstance(), a_Other.GetInstance(), 0));
    }

    // The animation of an action and phase for any pose.
    bCString PlacesAni(Entity const & a_Npc, char const * a_pcAction, bCString const & a_strPhase, int a_iDirection)
    {
        // The caller supplies the direction: the crate animations ask for 1, while looking over
        // the blade uses the NPC's current direction.
        return a_Npc.GetAni(bCString(a_pcAction), a_strPhase, a_iDirection, false, 0, 30);
    }

    // Turns the answer of g_AIPlay into a TSBool, so an animation can be a step like any AI order.
    TSBool PlacesPlay(gCScriptProcessingUnit * a_pUnit, Entity const & a_Npc, bCString const & a_strAnimation)
    {
        return g_AIPlay(a_pUnit, a_Npc, None, a_strAnimation, false, 1.0f) ? TSTrue : TSFalse;
    }

    // The routine's current task starts again from its beginning.
    void PlacesRestartTask(Entity const & a_Npc)
    {
        PSRoutine      Routine(a_Npc);
        // The name is held in a local string because setting the state concerns the same routine
        // the property is read from.
        bCString const strTask = Routine.PropertyCurrentTask;
        Routine.AISetState(strTask);
    }

    // Compares the whole state name with the task the NPC has at this moment, so the answer may
    // differ between two steps of one interaction.
    bool PlacesTaskIs(Entity const & a_Npc, char const * a_pcTask)
    {
        bCString const strTask = PSRoutine(a_Npc).PropertyCurrentTask;
        return strTask == bCString(a_pcTask);
    }

    // The next stage of the steel: one hidden piece, into the left hand at
    // once. The earlier stage stays in the inventory.
    void PlacesHoldSteel(Entity const & a_Npc, char const * a_pcStage)
    {
        // AssureItems yields the stack that HoldLeftStack then takes, so the piece is in the
        // inventory before the hand refers to it. The right hand is not addressed here.
        PSInventory Inventory(a_Npc);
        Inventory.HoldLeftStack(Inventory.AssureItems(Template(bCString(a_pcStage)), 1, gEStackType_Hidden));
    }

    // --- the smithy chain ---

    TSBool Interact_NPC_Forge(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        gSInteractArgs const Args(a_Stack);
        gCScriptSteps        Steps(a_Stack);
        // The first station: the raw piece goes into the left hand for the length of the work, the
        // right stays without a tool.
        if (Steps.Run(0) && !PlacesInteractAction(a_Stack, a_pUnit, Args.Self, Args.Other, g_strAction_Forge,
                                                  "It_BS_Steel_Raw", nullptr, ScriptActionTimer::ActShort()))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        // The steel changes in a step after the work, so the raw piece is seen in the fire for the
        // whole action.
        if (Steps.Run(1))
        {
            // The hot piece must be in the hand before the task starts again, since the restart
            // ends this place's part and the anvil works with exactly this stage.
            PlacesHoldSteel(Args.Self, "It_BS_Steel_Hot");
            PlacesRestartTask(Args.Self);
        }
        return TSTrue;
    }

    // Second station, hot steel to shaped steel. Unlike the forge it has a second tool to put
    // away, so closing animation, hand change and restart are separate steps.
    TSBool Interact_NPC_Anvil(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        gSInteractArgs const Args(a_Stack);
        gCScriptSteps        Steps(a_Stack);
        // Hot steel on the left, hammer on the right; the names must match the stage the forge
        // hands on.
        if (Steps.Run(0) && !PlacesInteractAction(a_Stack, a_pUnit, Args.Self, Args.Other, g_strAction_Anvil,
                                                  "It_BS_Steel_Hot", "It_SmithHammer", ScriptActionTimer::ActShort()))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        // The steel is exchanged before the closing action is ordered, so the closing animation
        // already shows the shaped piece.
        if (Steps.Run(1))
        {
            PlacesHoldSteel(Args.Self, "It_BS_Steel_Shaped");
            // The anvil work ends with its closing animation.
            if (!g_InteractChangeAction(a_Stack, a_pUnit, Args.Self, Args.Other, g_strAction_None))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // The hammer is put away, the shaped steel stays in the left hand.
        if (Steps.Run(2) &&
            !PlacesHoldStacks(a_Stack, a_pUnit, Args.Self, PSInventory(Args.Self).GetLeftHoldStack(), -1))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        // Restarting comes last: done earlier, the smith could begin his task anew with the hammer
        // still in his hand.
        if (Steps.Run(3))
            PlacesRestartTask(Args.Self);
        return TSTrue;
    }

    // Third station, shaped steel to dull steel. It is brief, uses no second tool and needs no
    // closing action, so two steps are enough.
    TSBool Interact_NPC_CoolWeapon(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        gSInteractArgs const Args(a_Stack);
        gCScriptSteps        Steps(a_Stack);
        if (Steps.Run(0) && !PlacesInteractAction(a_Stack, a_pUnit, Args.Self, Args.Other, g_strAction_CoolWeapon,
                                                  "It_BS_Steel_Shaped", nullptr, ScriptActionTimer::ActBriefly()))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        // Same pattern as at the forge: first the new stage in the left hand, then the restart of
        // the task.
        if (Steps.Run(1))
        {
            // The dull piece is what the grindstone takes next.
            PlacesHoldSteel(Args.Self, "It_BS_Steel_Dull");
            PlacesRestartTask(Args.Self);
        }
        return TSTrue;
    }

    // Last station of the chain. No further stage is created; the blade is inspected, put away,
    // and a break takes the place of the restart.
    TSBool Interact_NPC_GrindStone(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCScriptByName const s_HaveABreak("HaveABreak");
        gSInteractArgs const        Args(a_Stack);
        gCScriptSteps               Steps(a_Stack);
        // Works on the dull steel in the left hand; the right hand gets no tool.
        if (Steps.Run(0) && !PlacesInteractAction(a_Stack, a_pUnit, Args.Self, Args.Other, g_strAction_GrindStone,
                                                  "It_BS_Steel_Dull", nullptr, ScriptActionTimer::ActShort()))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        // Setting the action to None closes the grinding, so the inspection does not start out of
        // the middle of it.
        if (Steps.Run(1) && !g_InteractChangeAction(a_Stack, a_pUnit, Args.Self, Args.Other, g_strAction_None))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        // The smith looks the blade over.
        if (Steps.Run(2) &&
            !PlacesPlay(a_pUnit, Args.Self,
                        PlacesAni(Args.Self, "InspectWeapon", g_strPhase_Begin, Args.Self.GetCurrentAniDirection())))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        // Both hands are cleared only after the inspection, because the blade has to be in the
        // hand while the smith looks at it.
        if (Steps.Run(3) && !PlacesHoldStacks(a_Stack, a_pUnit, Args.Self, -1, -1))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        // Reached when the hands are empty, so the smith does not carry the steel into his break.
        if (Steps.Run(4))
            s_HaveABreak(Args.Self, None, 0);
        return TSTrue;
    }

    // --- labour followed by a drink ---

    enum ELabour
    {
        // A compile-time choice of action and tool. Anything added here needs its own branch in
        // both selections below, or it would dance with a pickaxe.
        ELabour_PickGround,
        ELabour_DigGround,
        ELabour_PickOre,
        ELabour_Dance
    };

    // All four kinds share one course: work, closing animation, empty hands, a drink, then the
    // routine. The template argument gives each a function of its own for registration.
    template <ELabour LABOUR>
    TSBool InteractNpcLabour(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCAICommand const s_Drink("HaveADrink");
        // A reference to the shared string, so nothing is copied. Dance is the last branch and
        // takes whatever the first three comparisons leave over.
        bCString const &         strAction = LABOUR == ELabour_PickGround  ? g_strAction_PickGround
                                             : LABOUR == ELabour_DigGround ? g_strAction_DigGround
                                             : LABOUR == ELabour_PickOre   ? g_strAction_PickOre
                                                                           : g_strAction_Dance;
        // Digging takes the shovel and dancing nothing; picking the ground and picking ore both
        // end in the last branch with the pickaxe.
        char const * const       pcTool    = LABOUR == ELabour_DigGround ? "It_Shovel"
                                             : LABOUR == ELabour_Dance   ? nullptr
                                                                         : "It_Pickaxe";
        gSInteractArgs const     Args(a_Stack);
        gCScriptSteps            Steps(a_Stack);
        // The tool goes into the left hand. For the dance the name is null and the hand gets an
        // empty Template.
        if (Steps.Run(0) && !PlacesInteractAction(a_Stack, a_pUnit, Args.Self, Args.Other, strAction, pcTool, nullptr,
                                                  ScriptActionTimer::ActShort()))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        // The work is closed while the tool is still held; clearing the hands first would let the
        // closing animation play without it.
        if (Steps.Run(1) && !g_InteractChangeAction(a_Stack, a_pUnit, Args.Self, Args.Other, g_strAction_None))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        // The hands have to be free before the drink.
        if (Steps.Run(2) && !PlacesHoldStacks(a_Stack, a_pUnit, Args.Self, -1, -1))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
        {
            // A plunderer digging goes straight on, without a drink.
            if ((LABOUR == ELabour_PickGround || LABOUR == ELabour_DigGround) && PlacesTaskIs(Args.Self, "ZS_Plunder"))
            {
                // The routine is continued here and the function left at once, so neither the
                // drink nor the last step follows in the same call.
                PSRoutine(Args.Self).AIContinueRoutine();
                return TSTrue;
            }
            // The drink concerns the NPC alone, so None is passed and not the place of work.
            if (!PlacesCall(a_Stack, a_pUnit, s_Drink, Args.Self, None))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // Comes after the drink has succeeded; the routine would otherwise move the NPC on while
        // it is still drinking.
        if (Steps.Run(4))
            PSRoutine(Args.Self).AIContinueRoutine();
        return TSTrue;
    }

    // --- seats and standing places ---

    enum ESeat
    {
        // Selects the sitting action, the pose and the food list. Bench and ground are registered
        // as human variants, the stool under a generic NPC name.
        ESeat_Bench,
        ESeat_Ground,
        ESeat_Stool
    };

    // Returns a name from constant lists, so the caller frees nothing and never gets null. Wine
    // stands first in each list and is therefore also the fallback.
    char const * PlacesSeatFood(ESeat a_enuSeat)
    {
        static char const * const s_arrBench[]  = {"It_Wine", "It_Apple", "It_Bread", "It_Joint"};
        static char const * const s_arrGround[] = {"It_Wine", "It_Meat", "It_Stew", "It_Joint"};
        static char const * const s_arrStool[]  = {"It_Wine", "It_Beer"};
        // The mask keeps the index at 0 or 1 whatever the draw gives: 0 is wine, 1 is beer, and a
        // 2 would be wine again.
        if (a_enuSeat == ESeat_Stool)
            return s_arrStool[Entity::GetRandomNumber(2) & 1];
        int const iDraw = Entity::GetRandomNumber(4);
        // A draw outside 0 to 3 counts as 0. A draw of 2 gives bread on a bench and stew on the
        // ground.
        int const iFood = iDraw < 0 || iDraw > 3 ? 0 : iDraw;
        return a_enuSeat == ESeat_Ground ? s_arrGround[iFood] : s_arrBench[iFood];
    }

    // The food fills the second Template of the record, the first stays empty. The name is turned
    // into a string without a null test, so callers must pass a real one.
    TSBool PlacesEnjoy(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                       Entity const & a_Npc, char const * a_pcFood, int a_iTime)
    {
        static gCAICommand const s_Enjoy("_AI_Enjoy");
        auto *                   pRecord = g_MakeAIArgs<gSArgsFor__AI_Enjoy>();
        if (pRecord)
            pRecord->Set(a_Npc, Template(), Template(bCString(a_pcFood)), a_iTime);
        return s_Enjoy(a_Stack, a_pUnit, pRecord);
    }

    // One course for three seats: empty hands, sit down, a meal, a short gesture, then the
    // routine. The pose from step 1 is what the later steps build on.
    template <ESeat SEAT>
    TSBool InteractNpcSeat(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        // This selection and the one for the pose must name the same seat, as the two values are
        // handed over together in step 1.
        bCString const &     strSit    = SEAT == ESeat_Bench    ? g_strAction_SitBench
                                         : SEAT == ESeat_Ground ? g_strAction_SitGround
                                                                : g_strAction_SitStool;
        TSI32 const          iAniState = SEAT == ESeat_Bench    ? gEAniState_SitBench
                                         : SEAT == ESeat_Ground ? gEAniState_SitGround
                                                                : gEAniState_SitStool;
        gSInteractArgs const Args(a_Stack);
        gCScriptSteps        Steps(a_Stack);
        // Tools of an earlier place are put away first, so they are not in the hands while the NPC
        // sits down and eats.
        if (Steps.Run(0) && !PlacesHoldStacks(a_Stack, a_pUnit, Args.Self, -1, -1))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        // Gives action and pose in one order; meal and gesture come later because their records
        // hold no pose.
        if (Steps.Run(1) && !g_InteractAniStateAction(a_Stack, a_pUnit, Args.Self, Args.Other, strSit, iAniState))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        // The food first, then the meal's time: a short meal inside a break,
        // a long one otherwise.
        if (Steps.Run(2))
        {
            char const * const pcFood = PlacesSeatFood(SEAT);
            // With the task ZS_Break the meal takes ActShort, with any other task ActLong. The
            // time is fixed when the order is given and does not follow a later change of task.
            int const          iTime =
                PlacesTaskIs(Args.Self, "ZS_Break") ? ScriptActionTimer::ActShort() : ScriptActionTimer::ActLong();
            if (!PlacesEnjoy(a_Stack, a_pUnit, Args.Self, pcFood, iTime))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
        {
            // Both tests must hold: a female of another species uses the common gesture, as males
            // do.
            PSNpc            Npc(Args.Self);
            bool const       bWoman = Npc.PropertyGender == gEGender_Female && Npc.PropertySpecies == gESpecies_Human;
            bCString const & strAction = bWoman ? g_strAction_BabeAmbient : g_strAction_Ambient;
            if (!PlacesAction(a_Stack, a_pUnit, Args.Self, Args.Other, strAction, ScriptActionTimer::ActBriefly()))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // The routine goes on when the gesture is done. The NPC is not told to stand up here, so
        // the next place has to see to that.
        if (Steps.Run(4))
            PSRoutine(Args.Self).AIContinueRoutine();
        return TSTrue;
    }

    // What a standing place means for NPCs that are neither lizard, gnome nor ogre: they eat or
    // drink something, then hold a stance for a while.
    TSBool Interact_Human_Stand(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static char const * const s_arrFood[] = {"It_Wine", "It_Apple", "It_Joint", "It_Meat", "It_Jar"};
        gSInteractArgs const      Args(a_Stack);
        gCScriptSteps             Steps(a_Stack);
        if (Steps.Run(0) && !PlacesHoldStacks(a_Stack, a_pUnit, Args.Self, -1, -1))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        // The NPC may come from a seat or the ground, so it is raised before the standing actions
        // that follow.
        if (Steps.Run(1) && !g_AIStandUp(a_Stack, a_pUnit, Args.Self))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            // Draw and time are taken in separate statements, which fixes their order; as
            // arguments of one call they could be evaluated either way round. A draw outside 0 to
            // 4 falls back to wine.
            int const iDraw = Entity::GetRandomNumber(5);
            int const iTime = ScriptActionTimer::ActShort();
            if (!PlacesEnjoy(a_Stack, a_pUnit, Args.Self, s_arrFood[iDraw < 0 || iDraw > 4 ? 0 : iDraw], iTime))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
        {
            // A copy that the branches may replace. An NPC that is not male gets its own stance
            // without a draw; for a male a draw of 20 gives crossed arms and 80 leaves hands on
            // hips.
            bCString strStance = g_strAction_HandsOnHips;
            if (PSNpc(Args.Self).PropertyGender != gEGender_Male)
                strStance = g_strAction_BabeHandsOnHips;
            else if (Entity::GetRandomNumber(100) < 50)
                strStance = g_strAction_ArmsCrossed;
            // Taken after the stance is settled, so the timer is asked after the draw.
            int const iTime = ScriptActionTimer::ActShort();
            if (!PlacesInteractAction(a_Stack, a_pUnit, Args.Self, Args.Other, strStance, nullptr, nullptr, iTime))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(4))
            PSRoutine(Args.Self).AIContinueRoutine();
        return TSTrue;
    }

    // --- weapon practice ---

    enum EPractice
    {
        // Chooses three things together: the animations, the item kind that is accepted and the
        // weapon that is supplied if the NPC has none of that kind.
        EPractice_Staff,
        EPractice_Sword
    };

    // Five steps: a weapon into the hand, three attacks, then the routine. The attacks are pure
    // animations and no target is passed to them.
    template <EPractice PRACTICE>
    TSBool InteractNpcPractice(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        // Both lists must keep three entries, because the loop below counts to 3 without asking
        // for their size.
        static char const * const  s_arrStaff[] = {"Hero_Stand_None_Staff_S1_AttackLeft_00_N_Fwd_00_%_00_P0_0.fxm",
                                                   "Hero_Stand_None_Staff_S1_AttackRight_00_N_Fwd_00_%_00_P0_0.fxm",
                                                   "Hero_Stand_None_Staff_S1_Attack_03_N_Fwd_00_%_00_P0_0.fxm"};
        static char const * const  s_arrSword[] = {"Hero_Stand_None_1H_S1_AttackLeft_00_N_Fwd_00_%_00_P0_0.fxm",
                                                   "Hero_Stand_None_1H_S1_AttackRight_00_N_Fwd_00_%_00_P0_0.fxm",
                                                   "Hero_Stand_None_1H_S1_Attack_03_N_Fwd_00_%_00_P0_0.fxm"};
        char const * const * const arrSwings    = PRACTICE == EPractice_Staff ? s_arrStaff : s_arrSword;
        gSInteractArgs const       Args(a_Stack);
        gCScriptSteps              Steps(a_Stack);
        if (Steps.Run(0))
        {
            // The kind the weapon must have for this practice; it is compared with the use type of
            // what the NPC has equipped.
            int const   iKind = PRACTICE == EPractice_Staff ? gEItemUseType_Staff : gEItemUseType_1H;
            PSInventory Inventory(Args.Self);
            // A negative value means that no stack is in the slot. It is tested before GetUseType,
            // so that call gets an existing index.
            int         iWeapon = Inventory.GetEquipSlotStack(gEEquipSlot_MeleeWeapon);
            // An NPC practising with the sword but equipped with a staff, or with nothing, gets a
            // hidden It_1H_Steel_Sharp. The item is merely held; the equipment slot is not changed
            // here.
            if (iWeapon < 0 || Inventory.GetUseType(iWeapon) != iKind)
                iWeapon = Inventory.AssureItems(
                    Template(bCString(PRACTICE == EPractice_Staff ? "It_Staff_Novice" : "It_1H_Steel_Sharp")), 1,
                    gEStackType_Hidden);
            // The weapon goes into the right hand and the left is cleared, whichever way the stack
            // was found.
            if (!PlacesHoldStacks(a_Stack, a_pUnit, Args.Self, -1, iWeapon))
                return TSFalse;
        }
        // Left, right, then the third attack, each after the one before.
        for (int iSwing = 0; iSwing < 3; ++iSwing)
        {
            // Asked before every attack, so a practice that is over does not begin the next one.
            if (Steps.IsOver())
                return TSTrue;
            // Attacks 0, 1 and 2 are steps 1, 2 and 3, which leaves 4 for the ending. The loop
            // starts from 0 at every entry, and the step number decides which attack is due; a
            // fourth attack would need the ending renumbered.
            if (Steps.Run(1 + iSwing) && !PlacesPlay(a_pUnit, Args.Self, bCString(arrSwings[iSwing])))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(4))
            PSRoutine(Args.Self).AIContinueRoutine();
        return TSTrue;
    }

    // --- carrying crates ---

    // The walk to a crate place; a walk that did not arrive hands the
    // porter back to the routine.
    TSBool PlacesCrateWalk(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                           gCScriptSteps & a_Steps, Entity const & a_Npc, Entity const & a_Place)
    {
        // Uses steps 1 and 2 of the caller's own step object, handed over by reference. A caller
        // may therefore use step 0 alone before it and must add no step 1 of its own.
        static gCScriptByName const s_EndGoto("EndGoto");
        if (a_Steps.Run(1))
        {
            // The task callback is set before the walk begins, so it is in place while the porter
            // is under way.
            PSRoutine(a_Npc).AISetTaskCallback(bCString("OnRoutine"));
            if (!PlacesGotoExt(a_Stack, a_pUnit, a_Npc, a_Place, gEWalkMode_Walk))
                return TSFalse;
        }
        if (a_Steps.IsOver())
            return TSTrue;
        // EndGoto is asked in the step after the walk, when its outcome is known. An answer of 0
        // continues the routine; with any other value the interaction simply goes on.
        if (a_Steps.Run(2) && s_EndGoto(a_Npc, None, 0) == 0)
            PSRoutine(a_Npc).AIContinueRoutine();
        return TSTrue;
    }

    // The porter goes to the stack of crates with empty hands. Clearing them is step 0, and the
    // common walk continues from step 1.
    TSBool PreInteract_NPC_TakeCarryCrate(bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                                          gCScriptProcessingUnit *                a_pUnit)
    {
        gSInteractArgs const Args(a_Stack);
        gCScriptSteps        Steps(a_Stack);
        // A load or tool left from before is put away first; if that order answers false, the walk
        // is not begun.
        if (Steps.Run(0) && !PlacesHoldStacks(a_Stack, a_pUnit, Args.Self, -1, -1))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        return PlacesCrateWalk(a_Stack, a_pUnit, Steps, Args.Self, Args.Other);
    }

    // Nothing is lifted here: the routine moves on at once, and the load is picked up when the
    // porter sets out for the place where it is dropped. The unit is not needed because no order
    // is given.
    TSBool Interact_NPC_TakeCarryCrate(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
    {
        gSInteractArgs const Args(a_Stack);
        gCScriptSteps        Steps(a_Stack);
        if (Steps.Run(0))
            PSRoutine(Args.Self).AIContinueRoutine();
        return TSTrue;
    }

    // Lifting belongs to the way to the drop place, so the porter is loaded before he starts
    // walking there.
    TSBool PreInteract_NPC_DropCarryCrate(bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                                          gCScriptProcessingUnit *                a_pUnit)
    {
        // Called by its script name, so it must match the registration of PickUp_CarryFront at the
        // end.
        static gCAICommand const s_PickUp("PickUp_CarryFront");
        gSInteractArgs const     Args(a_Stack);
        gCScriptSteps            Steps(a_Stack);
        // A porter already carrying a load does not lift another.
        if (Steps.Run(0) && g_AILeftUseType(Args.Self) != gEItemUseType_CarryFront &&
            !PlacesCall(a_Stack, a_pUnit, s_PickUp, Args.Self, None))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        return PlacesCrateWalk(a_Stack, a_pUnit, Steps, Args.Self, Args.Other);
    }

    // Two halves of one movement with the load put into the hands between them. It ends without
    // touching the routine, because the interaction that called it still has its walk ahead.
    TSBool PickUp_CarryFront(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        gSInteractArgs const Args(a_Stack);
        gCScriptSteps        Steps(a_Stack);
        // The hands are still empty in this half, as the porter reaches for the load.
        if (Steps.Run(0) && !PlacesPlay(a_pUnit, Args.Self, PlacesAni(Args.Self, "TakeCrate", g_strPhase_Begin, 1)))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // A draw of 50 or more gives the small barrel, a lower one the crate.
            char const * const pcLoad = Entity::GetRandomNumber(100) >= 50 ? "Carry_SmallBarrel" : "Carry_Crate";
            PSInventory        Inventory(Args.Self);
            // The load takes the left hand and the right is cleared. The left is also the hand
            // that the approach tests to see whether a porter already carries something.
            Inventory.HoldStacks(Inventory.AssureItems(Template(bCString(pcLoad)), 1, gEStackType_Hidden), -1);
            if (!PlacesPlay(a_pUnit, Args.Self, PlacesAni(Args.Self, "TakeCrate", g_strPhase_End, 1)))
                return TSFalse;
        }
        return TSTrue;
    }

    // The reverse of lifting: first half of the movement, load out of the hands, second half, then
    // the routine.
    TSBool Interact_NPC_DropCarryCrate(bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                                       gCScriptProcessingUnit *                a_pUnit)
    {
        gSInteractArgs const Args(a_Stack);
        gCScriptSteps        Steps(a_Stack);
        if (Steps.Run(0) && !PlacesPlay(a_pUnit, Args.Self, PlacesAni(Args.Self, "DropCrate", g_strPhase_Begin, 1)))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        // The hands are emptied; the load's stack stays in the inventory.
        if (Steps.Run(1))
        {
            // Between the two animations, so the load is seen while the porter bends down and gone
            // when he rises. Without this the left hand would still count as loaded at the next
            // crate.
            PSInventory(Args.Self).HoldStacks(-1, -1);
            if (!PlacesPlay(a_pUnit, Args.Self, PlacesAni(Args.Self, "DropCrate", g_strPhase_End, 1)))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // The routine continues only when the second animation is done, so the porter does not
        // walk off half bent.
        if (Steps.Run(2))
            PSRoutine(Args.Self).AIContinueRoutine();
        return TSTrue;
    }

    // --- guard posts, spectators, attack places ---

    TSBool PreInteract_NPC_Guard(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCAICommand const s_Goto("PreInteract_NPC_Goto");
        gSInteractArgs const     Args(a_Stack);
        gCScriptSteps            Steps(a_Stack);
        // A guard who was sitting or lying is raised before a staff is put into his hand and he
        // sets out.
        if (Steps.Run(0) && !g_AIStandUp(a_Stack, a_pUnit, Args.Self))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // The staff of the melee slot into the left hand, unless one is
            // there already.
            PSInventory Inventory(Args.Self);
            // A negative index means an empty slot and is ruled out before the use type is asked.
            // Without a staff in the slot no order is given, the hands stay as they are and the
            // walk follows.
            int const   iStaff = Inventory.GetEquipSlotStack(gEEquipSlot_MeleeWeapon);
            if (iStaff >= 0 && Inventory.GetUseType(iStaff) == gEItemUseType_Staff &&
                g_AILeftUseType(Args.Self) != gEItemUseType_Staff &&
                !PlacesHoldStacks(a_Stack, a_pUnit, Args.Self, iStaff, -1))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // The way itself is the common walk to a place; it comes last so that the guard arrives
        // with his staff in hand.
        if (Steps.Run(2) && !PlacesCall(a_Stack, a_pUnit, s_Goto, Args.Self, Args.Other))
            return TSFalse;
        return TSTrue;
    }

    // One long stance, then the routine. It relies on the approach for the pose and the staff and
    // arranges neither itself.
    TSBool Interact_NPC_Guard(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCScriptByName const s_IsGateGuard("IsGateGuard");
        gSInteractArgs const        Args(a_Stack);
        gCScriptSteps               Steps(a_Stack);
        if (Steps.Run(0))
        {
            // The callback is set before the stance is ordered, so a gate guard has it for the
            // whole time he stands there. Only the answer 1 counts as a gate guard.
            if (s_IsGateGuard(Args.Self, None, 0) == 1)
                PSRoutine(Args.Self).AISetLocalCallback(bCString("OnGateGuard"));
            // The stance follows what is really in the left hand: with a staff the guard stance,
            // otherwise hands on hips, whatever the gender.
            bCString const & strStance =
                g_AILeftUseType(Args.Self) == gEItemUseType_Staff ? g_strAction_Guard : g_strAction_HandsOnHips;
            if (!PlacesAction(a_Stack, a_pUnit, Args.Self, Args.Other, strStance, ScriptActionTimer::ActLong()))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // When the long stance is over the routine decides where the guard goes next, which may be
        // a post again.
        if (Steps.Run(1))
            PSRoutine(Args.Self).AIContinueRoutine();
        return TSTrue;
    }

    // Hands free, on the feet, then arms crossed for a short time. No stance is drawn, so
    // spectators of either gender look alike.
    TSBool Interact_NPC_Spectator(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        gSInteractArgs const Args(a_Stack);
        gCScriptSteps        Steps(a_Stack);
        if (Steps.Run(0) && !PlacesHoldStacks(a_Stack, a_pUnit, Args.Self, -1, -1))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        // Standing up is needed because the following action carries no pose of its own.
        if (Steps.Run(1) && !g_AIStandUp(a_Stack, a_pUnit, Args.Self))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        // The place is passed along as the partner of the action, as at the other standing places.
        if (Steps.Run(2) && !PlacesAction(a_Stack, a_pUnit, Args.Self, Args.Other, g_strAction_ArmsCrossed,
                                          ScriptActionTimer::ActShort()))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
            PSRoutine(Args.Self).AIContinueRoutine();
        return TSTrue;
    }

    // Order matters: a delay, then the weapon, then the run. The weapon is chosen before the run,
    // so the NPC reaches the place armed.
    TSBool PreInteract_NPC_Attack(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCAICommand const s_Delay("_AI_Delay");
        static gCAICommand const s_SelectWeapon("SelectWeapon");
        gSInteractArgs const     Args(a_Stack);
        gCScriptSteps            Steps(a_Stack);
        if (Steps.Run(0))
        {
            // This record takes the NPC alone; no length of the delay is given here.
            auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_Delay>();
            if (pRecord)
                pRecord->Set(Args.Self);
            if (!s_Delay(a_Stack, a_pUnit, pRecord))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // None is passed as partner, since the choice of weapon is not tied to the place.
        if (Steps.Run(1) && !PlacesCall(a_Stack, a_pUnit, s_SelectWeapon, Args.Self, None))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            // Set before the run starts, so the callback is already there when something happens
            // on the way.
            PSRoutine(Args.Self).AISetTaskCallback(bCString("OnRoutine"));
            if (!PlacesGotoExt(a_Stack, a_pUnit, Args.Self, Args.Other, gEWalkMode_Run))
                return TSFalse;
        }
        return TSTrue;
    }

    // Stays while the place is where the NPC is heading; the frame runs
    // this again each frame until the destination changes.
    TSBool Interact_NPC_Attack(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
    {
        gSInteractArgs const Args(a_Stack);
        gCScriptSteps        Steps(a_Stack);
        // While the current destination is this very place, nothing is changed and no order is
        // given. Once it differs, the routine continues and leads the NPC away.
        if (Steps.Run(0) && PSNavigation(Args.Self).GetCurrentDestinationPoint() != Args.Other)
            PSRoutine(Args.Self).AIContinueRoutine();
        return TSTrue;
    }

    // --- the unconscious NPC ---

    TSBool Interact_NPC_Unconscious(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        gSInteractArgs const Args(a_Stack);
        gCScriptSteps        Steps(a_Stack);
        // Lays the NPC down in one go and then waits. The wait is 5000 plus a draw, so a draw of
        // 1200 makes 6200. Everything before the wait belongs to this step too, so it is not
        // repeated when the wait is resumed.
        if (Steps.Run(0))
        {
            // Args is constant, so the calls that change the NPC work on a local Entity for the
            // same NPC.
            Entity Npc = Args.Self;
            // Nothing may remain in the hands of an NPC that is about to lie on the ground.
            PSInventory(Npc).HoldStacks(-1, -1);
            // Pose and AI mode are both set to down: the first concerns the animation state, the
            // second the NPC's behaviour.
            PSRoutine(Npc).SetAniState(gEAniState_Down, gEAniState_Dummy0);
            ChangeAIMode(Npc, gEAIMode_Down);
            // Movement is stopped and collision switched off before the teleport, so the NPC is
            // set onto the place while neither is at work.
            PSCharacterMovement(Npc).StopMovement();
            PSNavigation(Npc).SetDCCEnabled(false);
            Npc.EnableCollision(false);
            Npc.Teleport(Args.Other);
            // The loop phase keeps the lying animation going during the wait. It is fetched after
            // the pose was set and started after the teleport, so it plays at the final position.
            Npc.StartPlayAni(Npc.GetAni(g_strAction_Ambient, g_strPhase_Loop, 1, false, 0, 30), -1, false, 1.0f, true,
                             0);
            // Drawn once: the resumed wait does not draw again.
            if (!g_AIWait(a_pUnit, Npc, 5000 + Entity::GetRandomNumber(5000)))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // Getting up waits for the end of the unconscious time; in the same step as the wait it
        // would cut that time short.
        if (Steps.Run(1) && !g_AIStandUp(a_Stack, a_pUnit, Args.Self))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        // The last step sends the NPC back into normal life, and it comes after standing up so
        // that a reaction starts from the feet.
        if (Steps.Run(2))
        {
            // The interaction with the place is ended before a new routine is set, so the NPC no
            // longer holds on to the place it lay on.
            PSInteraction(Args.Self).EndInteraction();
            // From here on the NPC follows the routine named GuardPortal, whichever it followed
            // before.
            PSNavigation(Args.Self).SetRoutine(bCString("GuardPortal"));
            // AssessActive is offered first. The routine is continued only if that reaction did
            // not start, because otherwise both would direct the NPC at once.
            if (!gSAIReaction::GetCurrent().TryStartAmongNPCs(Args.Self, g_ScriptOf("AssessActive")))
                PSRoutine(Args.Self).AIContinueRoutine();
        }
        return TSTrue;
    }

    // Each of these objects joins a script name to a function when it is constructed. The four
    // smithy stations have separate functions because their steps differ.
    gCScriptAIFunctionRegistration const s_RegInteract_NPC_Forge("Interact_NPC_Forge", &Interact_NPC_Forge, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_NPC_Anvil("Interact_NPC_Anvil", &Interact_NPC_Anvil, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_NPC_CoolWeapon("Interact_NPC_CoolWeapon",
                                                                      &Interact_NPC_CoolWeapon, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_NPC_GrindStone("Interact_NPC_GrindStone",
                                                                      &Interact_NPC_GrindStone, __FILE__);
    // The four labour names share one template, so a change to its steps affects picking, digging,
    // mining and dancing alike.
    gCScriptAIFunctionRegistration const s_RegInteract_NPC_PickGround("Interact_NPC_PickGround",
                                                                      &InteractNpcLabour<ELabour_PickGround>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_NPC_DigGround("Interact_NPC_DigGround",
                                                                     &InteractNpcLabour<ELabour_DigGround>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_NPC_PickOre("Interact_NPC_PickOre",
                                                                   &InteractNpcLabour<ELabour_PickOre>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_NPC_Dance("Interact_NPC_Dance",
                                                                 &InteractNpcLabour<ELabour_Dance>, __FILE__);
    // The name the bench dispatcher returns for every species but the lizard; renaming it here
    // alone would break that call.
    gCScriptAIFunctionRegistration const s_RegInteract_Human_Bench("Interact_Human_Bench",
                                                                   &InteractNpcSeat<ESeat_Bench>, __FILE__);
    // Reached through the dispatcher by species other than lizard, gnome and ogre.
    gCScriptAIFunctionRegistration const s_RegInteract_Human_SitGround("Interact_Human_SitGround",
                                                                       &InteractNpcSeat<ESeat_Ground>, __FILE__);
    // The stool has no species variants among the dispatchers, so it carries the generic name
    // directly.
    gCScriptAIFunctionRegistration const s_RegInteract_NPC_Stool("Interact_NPC_Stool", &InteractNpcSeat<ESeat_Stool>,
                                                                 __FILE__);
    // Fallback of the standing dispatcher, which is why it has the human name and not a generic
    // one.
    gCScriptAIFunctionRegistration const s_RegInteract_Human_Stand("Interact_Human_Stand", &Interact_Human_Stand,
                                                                   __FILE__);
    // Staff practice is registered under the generic name, while sword practice below is the
    // variant that the dispatcher gives to all but lizards.
    gCScriptAIFunctionRegistration const
        s_RegInteract_NPC_PracticeStaff("Interact_NPC_PracticeStaff", &InteractNpcPractice<EPractice_Staff>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_Human_PracticeSword("Interact_Human_PracticeSword",
                                                                           &InteractNpcPractice<EPractice_Sword>,
                                                                           __FILE__);
    // Approach and interaction are registered as a pair that differs in the prefix. Both names are
    // needed for each crate place, since the walk lies in the first and the rest in the second.
    gCScriptAIFunctionRegistration const s_RegPreInteract_NPC_TakeCarryCrate("PreInteract_NPC_TakeCarryCrate",
                                                                             &PreInteract_NPC_TakeCarryCrate, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_NPC_TakeCarryCrate("Interact_NPC_TakeCarryCrate",
                                                                          &Interact_NPC_TakeCarryCrate, __FILE__);
    gCScriptAIFunctionRegistration const s_RegPreInteract_NPC_DropCarryCrate("PreInteract_NPC_DropCarryCrate",
                                                                             &PreInteract_NPC_DropCarryCrate, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_NPC_DropCarryCrate("Interact_NPC_DropCarryCrate",
                                                                          &Interact_NPC_DropCarryCrate, __FILE__);
    // A command and not a place: it is called by name from the approach to the drop place.
    gCScriptAIFunctionRegistration const s_RegPickUp_CarryFront("PickUp_CarryFront", &PickUp_CarryFront, __FILE__);
    // The guard needs an approach of his own because of the staff; the other standing places have
    // none registered here.
    gCScriptAIFunctionRegistration const s_RegPreInteract_NPC_Guard("PreInteract_NPC_Guard", &PreInteract_NPC_Guard,
                                                                    __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_NPC_Guard("Interact_NPC_Guard", &Interact_NPC_Guard, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_NPC_Spectator("Interact_NPC_Spectator", &Interact_NPC_Spectator,
                                                                     __FILE__);
    // The approach carries the delay, the weapon and the run, and the interaction merely watches
    // the destination.
    gCScriptAIFunctionRegistration const s_RegPreInteract_NPC_Attack("PreInteract_NPC_Attack", &PreInteract_NPC_Attack,
                                                                     __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_NPC_Attack("Interact_NPC_Attack", &Interact_NPC_Attack,
                                                                  __FILE__);
    // Has no approach registered beside it: the interaction teleports the NPC onto the place
    // itself.
    gCScriptAIFunctionRegistration const s_RegInteract_NPC_Unconscious("Interact_NPC_Unconscious",
                                                                       &Interact_NPC_Unconscious, __FILE__);
} // namespace
