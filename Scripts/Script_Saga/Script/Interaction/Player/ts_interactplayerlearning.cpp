/*
 * Registers the scripted functions that carry the player through reading a bookstand or lizard
 * book and touching a magic orb. For each kind of object a pre-interaction walks him there, sets
 * camera and page mode and starts the animation; an interaction function then gives the effect and
 * closes the scene. The plain-named interactions only forward by name to one default variant. Each
 * of these functions is cut into numbered steps kept on the run-time stack, and returns TSFalse as
 * soon as the call a step depends on returns false. What one function sets up, another undoes: the
 * page mode and camera set on approach are put back only near the end, so the two halves must be
 * changed together.
 */
#include <cstdint>
#include <new>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/Interaction/ts_interactsteps.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptprocessingunit.h"

// What the player learns from: bookstands (intelligence once, or one that
// talks through a dialogue), lizard books (intelligence or a map, once
// each) and magic orbs (touching one casts its spell through a hidden orb
// item, as often as the player likes). An object remembers that its
// reward is taken in its interaction counter.

namespace
{
    // The player's animation of the action for what his left hand holds.
    TSBool LearningPlayHand(gCScriptProcessingUnit * a_pUnit, Entity const & a_Player, Entity const & a_Partner,
                            bCString const & a_strAction, bCString const & a_strPhase)
    {
        // The use type of the left hand goes into GetAni, so the same action and phase can give a
        // different clip depending on what he carries. The result is that of g_InteractPlay, and
        // callers must return TSFalse when it is false instead of going on to the next step.
        return g_InteractPlay(
            a_pUnit, a_Player, a_Partner,
            a_Player.GetAni(a_strAction, g_AILeftUseType(a_Player), 0, a_strPhase, 1, true, 0, 30, false));
    }

    // The first step of every pre-interaction here: the cancel callback,
    // the page mode UserMin, the camera, then the walk.
    TSBool LearningApproach(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                            Entity const & a_Player, Entity const & a_Object, Entity const & a_CameraOn,
                            float a_fHeight, char const * a_pcCamera)
    {
        // The callback is set before the walk starts, so it is in place while the player is still
        // on his way. Each pre-interaction replaces it with an empty string in step 1, once the
        // walk is done; a new caller has to do the same or the cancel callback stays set during
        // the animations.
        PSRoutine(a_Player).AISetLocalCallback(bCString("OnPlayerInteract_Cancel"));
        Panelkit::SetPageMode(4, false);
        // The camera looks at a_CameraOn, which need not be the object: bookstands and orbs pass
        // the object, lizard books pass the player. The offset is purely vertical, for example (0,
        // 140, 0) for a bookstand and (0, 110, 0) for an orb.
        Entity::SetCameraTarget(a_CameraOn, a_CameraOn, false, bCVector(0.0f, a_fHeight, 0.0f), false, None, -1.0f);
        Entity Camera = a_Player;
        Camera.SetCurrentCameraByName(bCString(a_pcCamera), false);
        // The walk comes last because its result is the result of the whole helper; page mode and
        // camera are already set when it begins.
        return g_InteractGoto(a_Stack, a_pUnit, a_Player, a_Object);
    }

    // The reward of wisdom: intelligence + 3 and its line in the game log.
    void LearningGrantWisdom(Entity const & a_Player)
    {
        // There is no check here whether the reward was already taken; the caller must test the
        // interaction counter first. The amount stands twice, as the number given to Modify and as
        // text in the log line, so both have to be changed together.
        PSSkills(a_Player).Modify(gESkill_Stat_INT, 3, gESkillModifier_AddValue);
        Panelkit::PrintGameLog(PSSkills::GetName(gESkill_Stat_INT) + bCUnicodeString(u" + 3"), 0);
    }

    // Hands over to the named AI function with (player, object, 0).
    TSBool LearningHandOver(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                            gCAICommand const & a_Callee, Entity const & a_Self, Entity const & a_Other, TSI32 a_iParam)
    {
        // The third argument is whatever the caller gives: the plain-named interactions pass 0,
        // while an orb passes the value it got from AssureItems. The callee works on the same
        // stack and unit, and its result is handed straight back, so a false one must end the
        // caller's step too.
        return a_Callee(a_Stack, a_pUnit,
                        new (std::nothrow) gSAIScriptArgs(a_Self.GetInstance(), a_Other.GetInstance(), a_iParam));
    }

    // An orb adds no condition of its own: the answer is that of the general CanInteract_Player
    // script for the same two entities. The fourth parameter is ignored and 0 is passed on in its
    // place.
    std::intptr_t CanInteract_Player_MagicOrb(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                              std::intptr_t)
    {
        // As a function-local static this is built on the first call and then reused, not built
        // while the file's registrations are being constructed.
        static gCScriptByName const s_CanInteract("CanInteract_Player");
        gSScriptCall const          Call(a_pUnit, a_pSelf, a_pOther);
        return s_CanInteract(Call.Self, Call.Other, 0);
    }

    // --- bookstands ---

    TSBool PreInteract_Player_Bookstand(bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                                        gCScriptProcessingUnit *                a_pUnit)
    {
        // Step 0 walks, step 1 drops the cancel callback and plays the Begin phase, step 2 starts
        // the Loop phase. The first two wait on a result; the loop's is not checked, so the
        // function ends with the book still open. The End phase is played later by
        // LearningCloseBookstand.
        gSInteractArgs const Args(a_Stack);
        gCScriptSteps        Steps(a_Stack);
        // The order within the condition matters: the approach is called only when Run(0) says
        // that this step is due. Otherwise control drops to the IsOver test and the later steps.
        if (Steps.Run(0) &&
            !LearningApproach(a_Stack, a_pUnit, Args.Self, Args.Other, Args.Other, 140.0f, "cam_interact_fix"))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            PSRoutine(Args.Self).AISetLocalCallback(bCString());
            if (!LearningPlayHand(a_pUnit, Args.Self, None, g_strAction_Bookstand, g_strPhase_Begin))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // The reading loop goes on under the interaction.
        if (Steps.Run(2))
            Args.Self.StartPlayAni(Args.Self.GetAni(g_strAction_Bookstand, g_AILeftUseType(Args.Self), 0,
                                                    g_strPhase_Loop, 1, true, 0, 30, false),
                                   -1, false, 1.0f, true, 0);
        return TSTrue;
    }

    // The closing of a bookstand: page mode and camera back, the book shut.
    TSBool LearningCloseBookstand(gCScriptProcessingUnit * a_pUnit, Entity const & a_Player)
    {
        // The player's routine is not resumed here. Each caller does that with AIContinueRoutine
        // in a later step, after the End animation has returned true; resuming it earlier would
        // let the routine compete with the closing animation.
        g_InteractEndWithoutRoutine(a_Player);
        return LearningPlayHand(a_pUnit, a_Player, None, g_strAction_Bookstand, g_strPhase_End);
    }

    // Gives the reward between two waits, then closes the stand and resumes the routine. The
    // closing steps are the same whether or not there was anything to learn.
    TSBool Interact_Player_Bookstand_Wisdom(bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                                            gCScriptProcessingUnit *                a_pUnit)
    {
        gSInteractArgs const Args(a_Stack);
        gCScriptSteps        Steps(a_Stack);
        if (Steps.Run(0) && !g_AIWait(a_pUnit, Args.Self, 500))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            PSInteraction Bookstand(Args.Other);
            // The counter is the only guard against a second reward. With a counter of 0 and an
            // intelligence of 10, the first reading gives 13 and sets the counter to 1; the next
            // one finds 1, says NothingNew and leaves the 13 alone.
            if (Bookstand.GetInteractionCounter() == 0)
            {
                LearningGrantWisdom(Args.Self);
                Bookstand.SetInteractionCounter(1);
                PlayerSaySVM(bCString("Wisdom"), 3);
            }
            else
                PlayerSaySVM(bCString("NothingNew"), 3);
            if (!g_AIWait(a_pUnit, Args.Self, 500))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2) && !LearningCloseBookstand(a_pUnit, Args.Self))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
            PSRoutine(Args.Self).AIContinueRoutine();
        return TSTrue;
    }

    // Has two ways out. If the stand has something to tell, the dialogue starts and the state
    // PS_Read takes over the closing; if not, steps 1 to 3 say NothingNew, shut the book and
    // resume the routine. The interaction counter plays no part, since HasInfo alone decides.
    TSBool Interact_Player_Bookstand_Talk(bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                                          gCScriptProcessingUnit *                a_pUnit)
    {
        gSInteractArgs const Args(a_Stack);
        gCScriptSteps        Steps(a_Stack);
        if (Steps.Run(0))
        {
            // Both entities are compared with None before HasInfo is called on the stand. If
            // either is None, the reading is treated like a stand with nothing to say.
            if (Args.Other != None && Args.Self != None && Args.Other.HasInfo(Args.Self))
            {
                // The dialogue must be started before the state is: PS_Read closes the stand as
                // soon as it finds InfoSystem no longer running, so entering it earlier could shut
                // the book at once.
                InfoSystem::StartInfoSystem(Args.Other, Args.Self);
                EffectSystem::StartImageEffect(bCString("OverlayMovieStrips"), 0.0f, 0.0f, 0.0f);
                PSRoutine(Args.Self).AIFullStop();
                // The name has to match the one PS_Read is registered under at the end of the
                // file. None is passed as the other entity, so the state does not get the
                // bookstand.
                StartAIState(Args.Self, None, gEAIMode_Talk, bCString("PS_Read"));
                // Leaves without reaching the closing steps below. Running them as well would shut
                // the book while the dialogue is still going on.
                return TSTrue;
            }
            if (!g_AIWait(a_pUnit, Args.Self, 500))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            PlayerSaySVM(bCString("NothingNew"), 3);
            if (!g_AIWait(a_pUnit, Args.Self, 500))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2) && !LearningCloseBookstand(a_pUnit, Args.Self))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
            PSRoutine(Args.Self).AIContinueRoutine();
        return TSTrue;
    }

    // The player's state while a talking bookstand's dialogue runs; once
    // it has ended, the interaction is closed.
    TSBool PS_Read(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        // The player comes from the processing unit here, not from interaction arguments as in the
        // other functions.
        Entity const  Player = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            // While the dialogue runs, nothing of the scene is touched: movie strips, page mode
            // and camera stay as they are.
            if (InfoSystem::IsRunning())
                return TSTrue;
            // Takes away the OverlayMovieStrips effect that Interact_Player_Bookstand_Talk
            // started. Whoever changes how the dialogue is entered has to keep this pair matched.
            EffectSystem::StopImageEffect();
            // The talk function has already returned by now, so the state ends the interaction
            // itself. The other closings in this file make no such call.
            PSInteraction(Player).EndInteraction();
            if (!LearningCloseBookstand(a_pUnit, Player))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
            PSRoutine(Player).AIContinueRoutine();
        return TSTrue;
    }

    // --- lizard books ---

    TSBool PreInteract_Player_LizardBook(bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                                         gCScriptProcessingUnit *                a_pUnit)
    {
        // Unlike at a bookstand, the camera is aimed at the player, and the Loop phase is played
        // through LearningPlayHand with the book as partner. Its result is checked, so the
        // function does not report success until that call has.
        gSInteractArgs const Args(a_Stack);
        gCScriptSteps        Steps(a_Stack);
        if (Steps.Run(0) &&
            !LearningApproach(a_Stack, a_pUnit, Args.Self, Args.Other, Args.Self, 140.0f, "cam_interact_cauldron"))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            PSRoutine(Args.Self).AISetLocalCallback(bCString());
            if (!LearningPlayHand(a_pUnit, Args.Self, None, g_strAction_LizardBook, g_strPhase_Begin))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2) && !LearningPlayHand(a_pUnit, Args.Self, Args.Other, g_strAction_LizardBook, g_strPhase_Loop))
            return TSFalse;
        return TSTrue;
    }

    // A lizard book's reward: intelligence, or the map of that template.
    template <int MAP>
    TSBool InteractLizardBook(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        // Each instantiation has its own name: InteractLizardBook<1> holds It_Map_BD_Waterfall and
        // <2> holds It_Map_BD_VulcanRight. With MAP 0 the name is never used, because that value
        // takes the intelligence branch.
        static char const * const s_pcMap = MAP == 1 ? "It_Map_BD_Waterfall" : MAP == 2 ? "It_Map_BD_VulcanRight" : "";
        gSInteractArgs const      Args(a_Stack);
        gCScriptSteps             Steps(a_Stack);
        if (Steps.Run(0))
        {
            // This step reads the counter only to choose the spoken line. It must not set it, or
            // step 1 would take the book for one already used and give nothing.
            bool const bLearnt = PSInteraction(Args.Other).GetInteractionCounter() != 0;
            if (bLearnt)
                PlayerSaySVM(bCString("NothingNew"), 3);
            else if (MAP == 0)
                PlayerSaySVM(bCString("Wisdom"), 3);
            else
                PlayerSaySVMLine(bCString("WisdomMap"));
            // The Ambient phase is played for a used book as well, so a second reading runs
            // through the same animations and differs only in the line and the missing reward.
            if (!LearningPlayHand(a_pUnit, Args.Self, None, g_strAction_LizardBook, g_strPhase_Ambient))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // The reward comes after the Ambient phase. If IsOver ends the function before this
            // step, the counter is still 0 and the book can be learnt from another time.
            PSInteraction Book(Args.Other);
            if (Book.GetInteractionCounter() == 0)
            {
                Book.SetInteractionCounter(1);
                // Every MAP other than 0 takes the inventory branch, so a further map needs its
                // own name in s_pcMap as well as a registration. For MAP 1 a first reading sets
                // the counter to 1 and calls AssureItems for one It_Map_BD_Waterfall.
                if (MAP == 0)
                    LearningGrantWisdom(Args.Self);
                else
                    PSInventory(Args.Self).AssureItems(Template(bCString(s_pcMap)), 1, gEStackType_Normal);
            }
            // Page mode and camera are put back before the End animation, in the same order as for
            // a bookstand, and the routine again waits for the last step.
            g_InteractEndWithoutRoutine(Args.Self);
            if (!LearningPlayHand(a_pUnit, Args.Self, None, g_strAction_LizardBook, g_strPhase_End))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
            PSRoutine(Args.Self).AIContinueRoutine();
        return TSTrue;
    }

    // --- magic orbs ---

    TSBool PreInteract_Player_MagicOrb(bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                                       gCScriptProcessingUnit *                a_pUnit)
    {
        // Step 1 empties the player's hands before the orb is touched, and step 2 takes its clip
        // from g_InteractPlainAni, not from the use type of the left hand. Step 3 undoes only the
        // camera part of the approach; the page mode is given back by InteractMagicOrb, so a
        // variant that leaves that out would keep UserMin.
        gSInteractArgs const Args(a_Stack);
        gCScriptSteps        Steps(a_Stack);
        if (Steps.Run(0) &&
            !LearningApproach(a_Stack, a_pUnit, Args.Self, Args.Other, Args.Other, 110.0f, "cam_interact_fix"))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            PSRoutine(Args.Self).AISetLocalCallback(bCString());
            if (!g_InteractEmptyHands(a_Stack, a_pUnit, Args.Self))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2) && !g_InteractPlay(a_pUnit, Args.Self, None,
                                            g_InteractPlainAni(Args.Self, g_strAction_MagicOrb, g_strPhase_Begin)))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        // The camera goes back to the player; the page mode stays UserMin
        // until the orb's interaction has cast.
        if (Steps.Run(3))
        {
            Entity::SetCameraTarget(Args.Self, Args.Self, false, g_vecCameraOffset, false, None, -1.0f);
            Entity Camera = Args.Self;
            Camera.SetCurrentCameraByName(bCString("cam_normal_fix"), true);
        }
        return TSTrue;
    }

    // The values serve as indices into g_arrOrbs, counting from 0, so the order here and the order
    // of the rows there must stay the same.
    enum EOrb
    {
        EOrb_Levitate,
        EOrb_OpenLock,
        EOrb_Telekinesis,
        EOrb_Nautilus
    };

    // One row of the orb table: the template name of the item to put into the inventory, and the
    // name of the AI function that uses it.
    struct SOrb
    {
        char const * pcItem;
        char const * pcUse;
    };

    // Row n belongs to the EOrb constant of value n. OpenLock and Telekinesis share the same use
    // function and differ only in their item; the other two have a use function of their own.
    SOrb const g_arrOrbs[] = {
        {"It_Orb_Levitate", "InventoryUse_Player_Levitate"},
        {"It_Orb_OpenLock", "InventoryUse_Player_Cast"},
        {"It_Orb_Telekinesis", "InventoryUse_Player_Cast"},
        {"It_Orb_Nautilus", "InventoryUse_Player_Nautilus"},
    };

    // Casts by way of the inventory: the orb's item is put in the player's hidden stacks and the
    // use function from the table is run on it. EOrb_Nautilus, for example, is 3 and so picks
    // It_Orb_Nautilus and InventoryUse_Player_Nautilus. No interaction counter is read or set,
    // which is why the orb is not used up.
    template <EOrb ORB>
    TSBool InteractMagicOrb(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        // Every instantiation has its own static, so each orb keeps its own callee.
        static gCAICommand const s_Use(g_arrOrbs[ORB].pcUse);
        gSInteractArgs const     Args(a_Stack);
        gCScriptSteps            Steps(a_Stack);
        if (Steps.Run(0))
        {
            // The value AssureItems returns is what tells the use function which stack to use, so
            // the item must be there before the hand-over. None stands in the place of the other
            // entity: the callee learns of the spell through the item, not through the orb that
            // was touched.
            int const iStack =
                PSInventory(Args.Self).AssureItems(Template(bCString(g_arrOrbs[ORB].pcItem)), 1, gEStackType_Hidden);
            if (!LearningHandOver(a_Stack, a_pUnit, s_Use, Args.Self, None, iStack))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // The orb's pre-interaction left the page mode UserMin for the cast.
        if (Steps.Run(1))
            Panelkit::RestoreUserPageMode();
        return TSTrue;
    }

    // The two-step hand-overs: the callee runs for (player, object, 0).
    TSBool Interact_Player_Bookstand(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        // A bookstand without a variant of its own gives intelligence. The name must match the
        // registration below, for it is looked up as text and the compiler cannot notice a
        // mismatch.
        static gCAICommand const s_Wisdom("Interact_Player_Bookstand_Wisdom");
        gSInteractArgs const     Args(a_Stack);
        gCScriptSteps            Steps(a_Stack);
        if (Steps.Run(0) && !LearningHandOver(a_Stack, a_pUnit, s_Wisdom, Args.Self, Args.Other, 0))
            return TSFalse;
        return TSTrue;
    }

    TSBool Interact_Player_LizardBook(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        // The intelligence variant, InteractLizardBook<0>, is the default for lizard books; the
        // map variants are reached only under their own names.
        static gCAICommand const s_Wisdom("Interact_Player_LizardBook_Wisdom");
        gSInteractArgs const     Args(a_Stack);
        gCScriptSteps            Steps(a_Stack);
        if (Steps.Run(0) && !LearningHandOver(a_Stack, a_pUnit, s_Wisdom, Args.Self, Args.Other, 0))
            return TSFalse;
        return TSTrue;
    }

    // An orb without a spell of its own casts levitation.
    TSBool Interact_Player_MagicOrb(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        // The registered name ends in Levitation although the constant is EOrb_Levitate; only the
        // text counts for the hand-over.
        static gCAICommand const s_Levitation("Interact_Player_MagicOrb_Levitation");
        gSInteractArgs const     Args(a_Stack);
        gCScriptSteps            Steps(a_Stack);
        if (Steps.Run(0) && !LearningHandOver(a_Stack, a_pUnit, s_Levitation, Args.Self, Args.Other, 0))
            return TSFalse;
        return TSTrue;
    }

    // These objects are built during static initialisation and tie each script name to its
    // function. The functions have internal linkage, so other code reaches them through these
    // names, and renaming a string breaks every caller that uses it. This one takes a different
    // registration type because its function has the plain script signature, without a stack.
    gCScriptRegistration const           s_RegCanInteract_Player_MagicOrb("CanInteract_Player_MagicOrb",
                                                                          &CanInteract_Player_MagicOrb, __FILE__);
    gCScriptAIFunctionRegistration const s_RegPreInteract_Player_Bookstand("PreInteract_Player_Bookstand",
                                                                           &PreInteract_Player_Bookstand, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_Player_Bookstand("Interact_Player_Bookstand",
                                                                        &Interact_Player_Bookstand, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_Player_Bookstand_Wisdom("Interact_Player_Bookstand_Wisdom",
                                                                               &Interact_Player_Bookstand_Wisdom,
                                                                               __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_Player_Bookstand_Talk("Interact_Player_Bookstand_Talk",
                                                                             &Interact_Player_Bookstand_Talk, __FILE__);
    // Registered as a state, not as a function, because it is entered through StartAIState.
    gCScriptAIStateRegistration const    s_RegPS_Read("PS_Read", &PS_Read, __FILE__);
    gCScriptAIFunctionRegistration const s_RegPreInteract_Player_LizardBook("PreInteract_Player_LizardBook",
                                                                            &PreInteract_Player_LizardBook, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_Player_LizardBook("Interact_Player_LizardBook",
                                                                         &Interact_Player_LizardBook, __FILE__);
    // The template number is tied to its meaning here: 0 is intelligence, 1 and 2 are the two
    // maps. The number must agree with the choice made in s_pcMap.
    gCScriptAIFunctionRegistration const s_RegInteract_Player_LizardBook_Wisdom("Interact_Player_LizardBook_Wisdom",
                                                                                &InteractLizardBook<0>, __FILE__);
    gCScriptAIFunctionRegistration const
        s_RegInteract_Player_LizardBook_Map_BD_Waterfall("Interact_Player_LizardBook_Map_BD_Waterfall",
                                                         &InteractLizardBook<1>, __FILE__);
    gCScriptAIFunctionRegistration const
        s_RegInteract_Player_LizardBook_Map_BD_VulcanRight("Interact_Player_LizardBook_Map_BD_VulcanRight",
                                                           &InteractLizardBook<2>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegPreInteract_Player_MagicOrb("PreInteract_Player_MagicOrb",
                                                                          &PreInteract_Player_MagicOrb, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_Player_MagicOrb("Interact_Player_MagicOrb",
                                                                       &Interact_Player_MagicOrb, __FILE__);
    // The orb variants are one template under four names. A further orb needs a constant, a table
    // row at the same position and a registration like these.
    gCScriptAIFunctionRegistration const s_RegInteract_Player_MagicOrb_Levitation("Interact_Player_MagicOrb_Levitation",
                                                                                  &InteractMagicOrb<EOrb_Levitate>,
                                                                                  __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_Player_MagicOrb_OpenLock("Interact_Player_MagicOrb_OpenLock",
                                                                                &InteractMagicOrb<EOrb_OpenLock>,
                                                                                __FILE__);
    gCScriptAIFunctionRegistration const
        s_RegInteract_Player_MagicOrb_Telekinesis("Interact_Player_MagicOrb_Telekinesis",
                                                  &InteractMagicOrb<EOrb_Telekinesis>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_Player_MagicOrb_Nautilus("Interact_Player_MagicOrb_Nautilus",
                                                                                &InteractMagicOrb<EOrb_Nautilus>,
                                                                                __FILE__);
} // namespace
