/*
 * Runs the player's casting as a chain of AI states and, for the joke spell, the target's reaction
 * to it. PS_Cast sets up camera, focus and hands, installs OnCastHandleInput as the key script and
 * passes to PS_Cast_Loop, which turns buffered requests into state changes. The interact and joke
 * states check the cost, act and pay; a failed check leads through PS_Cast_Fail back to PS_Cast.
 * The focus functions rate possible targets for different spells. States with several steps keep
 * their place on the state stack, so a step's number is part of its control flow.
 */
#include <cstdint>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_pscastinfo.h"
#include "Scripts/Script/ts_pscombatsystem.h"
#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psitem.h"
#include "Scripts/Script/ts_pslock.h"
#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psstategraph.h"
#include "Scripts/Script/ts_scriptachievement.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script/ts_scriptfocus.h"
#include "Scripts/Script/ts_scriptinput.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/Player/Player_States/ts_ps_ranged.h"
#include "Scripts/Script_Saga/Script/Player/ts_playeraction.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/core/ts_locstring.h"
#include "game/interaction/ts_interaction.h"
#include "game/npc/ts_npc_ps.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptprocessingunit.h"

// The cast states: the spell of the cast slot (10) is readied in the left
// hand and the loop waits for the cast key; the spell's start task carries
// it out (on an object, on a character as the joke spell, or a summoning).
// A spell that cannot be paid gets the no-mana reaction. The joked
// character wonders, laughs and, unless something else draws it away,
// goes back to its routine.

namespace
{
    constexpr int g_iCastSlot = 10;

    // The slot is read afresh on each call and nothing is cached. Cost check, focus mode and
    // payment therefore each see the spell equipped at that moment.
    int CastSpellStack(Entity const & a_Self)
    {
        return PSInventory(a_Self).GetEquipSlotStack(g_iCastSlot);
    }

    // Goes from the slot to the stack and from the stack to the item's template, since cast data
    // such as the focus mode and the start task is read from the template.
    Template CastSpell(Entity const & a_Self)
    {
        return PSInventory(a_Self).GetTemplateItem(CastSpellStack(a_Self));
    }

    // "CanCast" asked for the caster and the spell's template item.
    bool CastCanCast(Entity const & a_Self)
    {
        // Goes through the proxy because the second argument is a template entity, while the usual
        // call by name is given two scene entities.
        static gCScriptByName const s_CanCast("CanCast");
        eCTemplateEntity *          pSpell = CastSpell(a_Self).GetInstance();
        return s_CanCast.GetProxy().CallScript(a_Self.GetInstance(), pSpell, 0) != 0;
    }

    // Key script while a spell is readied. When CanHandleInput refuses, the key is consumed with
    // 1; while the player stumbles it is handed on with 0 and nothing is queued. Keys not claimed
    // here get the answer of the general key handler.
    std::intptr_t OnCastHandleInput(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                    std::intptr_t a_iArgument)
    {
        static gCScriptByName const s_CanHandle("CanHandleInput");
        static gCScriptByName const s_KeyPressed("OnPlayerGameKeyPressed");
        gSScriptCall                Call(a_pUnit, a_pSelf, a_pOther);
        if (s_CanHandle(Call.Self, Call.Other, a_iArgument) == 0)
            return 1;
        if (PSCombatSystem(Call.Self).IsStumbling())
            return 0;
        gSAction const Event = Input::GetCurrentActionEvent();
        // Limited to presses so that one push of the key queues one request. Held and released
        // events of the same keys run on to the general handler, which consumes them.
        if (Event.m_u32Kind == gEActionKind_Pressed)
        {
            if (Event.m_u32ActionKey == gEActionKey_PrimaryAction)
            {
                gSPlayerActionBuffer::SetAction(Call.Self, gEPlayerAction_Cast);
                return 1;
            }
            // Has to come before the general handler, which would queue a weapon mode request for
            // the first of these keys. Here both keys mean the same: leave casting.
            if (Event.m_u32ActionKey == gEActionKey_WeaponMode || Event.m_u32ActionKey == gEActionKey_SecondaryAction)
            {
                gSPlayerActionBuffer::SetAction(Call.Self, gEPlayerAction_Secondary);
                return 1;
            }
        }
        return s_KeyPressed(Call.Self, Call.Other, a_iArgument);
    }

    // Entry state of casting, in two steps: prepare and fill the hands, then switch on the cast
    // keys and go to the loop. PS_Cast_Interact returns here when it has no target, and the fail
    // states when their animation is over, so the setup has to bear being repeated.
    TSBool PS_Cast(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCAICommand const s_Hold("_AI_HoldInventoryItems");
        Entity                   Self = AIUnitSelf(a_pUnit);
        gCScriptSteps            Steps(a_Stack);
        if (Steps.Run(0))
        {
            static bCVector const s_vecOffset(0.0f, 200.0f, 0.0f);
            Panelkit::Open(1);
            Panelkit::RestoreUserPageMode();
            Entity::SetCameraTarget(Self, Self, false, s_vecOffset, false, None, -1.0f);
            Self.SetCurrentCameraByName(bCString("cam_normal"), false);
            // The stack to be held is not the equipped one itself but the cast stack found from
            // it; this is what the hold command below is given.
            int const iCast = PSCastInfo(Self).GetCastStack(CastSpellStack(Self));
            Self.SetLookAtTarget(None);
            Self.SetAlignmentTarget(None);
            // The mode comes from the spell, so that the focus search suits it. The focused entity
            // is cleared afterwards, so that a target picked under the former mode does not carry
            // over.
            Focus::SetFocusMode(PSCastInfo(CastSpell(Self)).GetFocusMode());
            Focus::SetFocusEntity(None);
            auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_HoldInventoryItems>();
            // The record is filled in just when it could be made; a null one is still passed to
            // the command.
            if (pRecord)
                pRecord->Set(Self, iCast, -1, false);
            // While the command reports false, the state returns here and the second step is not
            // reached. The loop thus does not start before the hold command has gone through.
            if (!s_Hold(a_Stack, a_pUnit, pRecord))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // From here on, the primary action key queues a cast request instead of its general
            // meaning.
            Input::SetActionKeyScript(bCString("OnCastHandleInput"));
            PSRoutine Routine(Self);
            Routine.AISetTaskCallback(bCString("OnPlayer"));
            Routine.AISetState(bCString("PS_Cast_Loop"));
            return TSFalse;
        }
        return TSTrue;
    }

    // Handles at most one buffered request per run and returns TSTrue on each path.
    TSBool PS_Cast_Loop(bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit * a_pUnit)
    {
        static gCScriptByName const s_AntiMagic("IsInAntiMagicZone");
        static gCScriptByName const s_Resume("ResumePlayerTaskAfterInteract");
        Entity const                Self = AIUnitSelf(a_pUnit);
        // Tested before the buffer is read: inside an anti-magic zone a waiting cast request is
        // not carried out, and the player goes back to normal.
        if (s_AntiMagic.CallWithoutOther(Self) != 0)
        {
            g_RangedBackToNormal(Self);
            return TSTrue;
        }
        UpdatePlayerMovementMode(Self, false, false);
        TSI32 const iAction = gSPlayerActionBuffer::GetAction(Self);
        // Removed whether or not a branch below knows the action. A request of no use here, such
        // as a jump, is dropped and cannot block those queued behind it.
        gSPlayerActionBuffer::RemoveFirst(Self);
        // A cast goes to whatever start task the spell names, so the loop needs no knowledge of
        // single spells. The range tests rest on the order of the enum: the slot requests run from
        // QuickUse1 up to QuickUse0, with 0 as the last, unlike the keys, where 0 comes first.
        if (iAction == gEPlayerAction_Cast)
            PSRoutine(Self).AISetState(PSCastInfo(CastSpell(Self)).GetStartTask());
        else if (iAction == gEPlayerAction_Secondary || iAction == gEPlayerAction_WeaponMode)
            s_Resume.CallWithoutOther(Self);
        else if ((iAction >= gEPlayerAction_QuickUse1 && iAction <= gEPlayerAction_QuickUse0) ||
                 (iAction >= gEPlayerAction_QuickBar && iAction <= gEPlayerAction_Equipment))
            g_RangedCommonRequest(Self, iAction);
        return TSTrue;
    }

    // Shared body of the two fail states; the action name selects whose fail animation is played.
    // The remark and the log line come before the animation in the same step, so the player learns
    // the reason at once.
    TSBool CastFail(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                    char const * a_pcAction)
    {
        Entity        Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            PlayerSaySVM(bCString("NoMana"), 3);
            Panelkit::PrintGameLog(eCLocString(bCString("GO_NoMana00")).GetText(), 1, true);
            if (!g_AIPlay(a_pUnit, Self, None, Self.GetOverlayAni(bCString(a_pcAction), 1, g_strPhase_Fail, 0), false,
                          1.0f, true))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // Both variants end in PS_Cast, which readies the spell again, so the player can try once
        // more without drawing it anew.
        if (Steps.Run(1))
            PSRoutine(Self).AISetState(bCString("PS_Cast"));
        return TSTrue;
    }

    TSBool PS_Cast_Fail(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        return CastFail(a_Stack, a_pUnit, "Cast");
    }

    TSBool PS_Summon_Fail(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        return CastFail(a_Stack, a_pUnit, "Summon");
    }

    // Casting on nothing, or on himself, puts the spell back unspent; a
    // spell is cast at an object through the object's magic use, never its
    // use by hand.
    TSBool PS_Cast_Interact(bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const Self = AIUnitSelf(a_pUnit);
        PSRoutine    Routine(Self);
        // The cost is checked before the target. Without mana the fail reaction plays even when
        // nothing is in focus.
        if (!CastCanCast(Self))
        {
            Routine.AISetState(bCString("PS_Cast_Fail"));
            return TSTrue;
        }
        Entity const Target = Focus::GetFocusEntity();
        // BeginInteraction stands last because it acts and does not merely test. The short circuit
        // keeps it from being called with an empty target or with the caster himself.
        if (!Target.GetInstance() || Target == Self ||
            !PSInteraction(Self).BeginInteraction(Target, gEInteractionType_Magic))
        {
            Routine.AISetState(bCString("PS_Cast"));
            return TSTrue;
        }
        // Payment follows a successful start, so each of the returns above leaves the spell
        // unspent. No state is set on this path, as the interaction has just been begun.
        PSCastInfo(CastSpell(Self)).Consume(Self, CastSpellStack(Self));
        return TSTrue;
    }

    // Rates an object 3 when its use type is in the list and 0 otherwise. With the list {61}, an
    // object of use type 61 gets 3 and one of type 62 gets 0.
    TSI32 ObjectPriority(Entity const & a_Self, std::initializer_list<int> a_arrUseTypes)
    {
        int const iUse = PSInteraction(a_Self).GetUseType();
        for (int const iWanted : a_arrUseTypes)
            if (iUse == iWanted)
                return 3;
        return 0;
    }

    // Self is the object being rated and Other is the one who would cast on it. An item is judged
    // by whether Other can use magic on it, and the list of use types is not consulted; for the
    // rest, type 53 gives 3 and type 55 gives 0.
    std::intptr_t OnGetTelekinesisFocusPriority(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                                std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        if (PSItem(Call.Self).IsValid())
            return PSInteraction(Call.Other).CanInteractWith(Call.Self, gEInteractionType_Magic) ? 3 : 0;
        return ObjectPriority(Call.Self, {52, 53, 54, 59});
    }

    // Magic opens what is locked; a door only while it is closed.
    std::intptr_t OnGetMagicOpenFocusPriority(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                              std::intptr_t)
    {
        // Without a lock property set the object gets 0 whatever its use type. The state is asked
        // for use type 49 alone; other objects with a lock get 3 straight away.
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        if (!PSLock(Call.Self).IsValid())
            return 0;
        if (PSInteraction(Call.Self).GetUseType() == 49)
            return PSStateGraph(Call.Self).IsInState(bCString("Closed")) ? 3 : 0;
        return 3;
    }

    std::intptr_t OnGetRedBarrierFocusPriority(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                               std::intptr_t)
    {
        // The temporary call object lives until the end of the full expression, so its Self stays
        // valid throughout ObjectPriority.
        return ObjectPriority(gSScriptCall(a_pUnit, a_pSelf, a_pOther).Self, {61});
    }

    std::intptr_t OnGetBlueBarrierFocusPriority(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                                std::intptr_t)
    {
        return ObjectPriority(gSScriptCall(a_pUnit, a_pSelf, a_pOther).Self, {62});
    }

    // Navigation is checked before the species, so things without it drop out early. A human who
    // can perceive the caster rates 1, below the 3 the object spells give; the condition as a
    // whole, not just the perception, picks between 1 and 0.
    std::intptr_t OnGetJokeFocusPriority(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                         std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        if (!PSNavigation::IsValidFor(Call.Self))
            return 0;
        gESpecies const enuSpecies = static_cast<gESpecies>(static_cast<TSI32>(PSNpc(Call.Self).PropertySpecies));
        return enuSpecies == gESpecies_Human && CanPerceive(Call.Self, Call.Other) ? 1 : 0;
    }

    // Four steps: check and slow down, pay and begin the gesture, start the joke on the target and
    // end the gesture, then resume the player's former task.
    TSBool PS_Cast_Joke(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCAICommand const    s_SlowDown("SlowDown");
        static gCScriptByName const s_StartJoke("StartJoke");
        static gCScriptByName const s_Resume("ResumePlayerTaskAfterInteract");
        Entity                      Self = AIUnitSelf(a_pUnit);
        gCScriptSteps               Steps(a_Stack);
        if (Steps.Run(0))
        {
            // Checked before slowing down, so a cast that cannot be paid goes to the fail state
            // with camera and movement untouched.
            if (!CastCanCast(Self))
            {
                PSRoutine(Self).AISetState(bCString("PS_Cast_Fail"));
                return TSTrue;
            }
            // The nothrow form gives null when memory runs out instead of throwing through the
            // script machine; the command is then called with null.
            if (!s_SlowDown(a_Stack, a_pUnit, new (std::nothrow) gSAIScriptArgs(Self.GetInstance(), nullptr)))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            static bCVector const s_vecOffset(0.0f, 200.0f, 0.0f);
            Entity::SetCameraTarget(Self, Self, false, s_vecOffset, false, None, -1.0f);
            Self.SetCurrentCameraByName(bCString("cam_ranged_fix"), false);
            // Paid before the target may refuse.
            PSCastInfo(CastSpell(Self)).Consume(Self, CastSpellStack(Self));
            if (!g_AIPlay(a_pUnit, Self, None, Self.GetAni(bCString("Joke"), g_strPhase_Begin, 0, false, 0, 0), false,
                          1.0f))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            // The target is read here, after the opening gesture, and not when the cast key was
            // pressed, so a change of focus in between counts. StartJoke answers 0 for an empty
            // target; its result is not looked at, and the closing gesture plays in either case.
            s_StartJoke(Focus::GetFocusEntity(), Self);
            if (!g_AIPlay(a_pUnit, Self, None, Self.GetAni(bCString("Joke"), g_strPhase_End, 0, false, 0, 0), false,
                          1.0f))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
            s_Resume.CallWithoutOther(Self);
        return TSTrue;
    }

    // Called with the target as Self and the caster as Other. It answers 1 when the reaction was
    // started and 0 for an empty or sleeping target.
    std::intptr_t StartJoke(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        if (!Call.Self.GetInstance())
            return 0;
        // A sleeper gives a refusal line and is left asleep: neither the reaction nor the
        // achievement call is reached.
        if (PSRoutine::GetAIModeOf(Call.Self) == gEAIMode_Sleep)
        {
            SaySVMLimitedByReasonSingle(Call.Self, Call.Other, bCString("RefuseSleep"), 1, 0.0f);
            return 0;
        }
        // The reaction is handed the name of a script, not of a task. StartJokeTask runs under
        // that name and sets ZS_Joke, so these strings and the registrations below have to match.
        StartAIReaction(Call.Self, Call.Other, gEAIMode_Sender, gEReason_Joke, 0, 0, bCString("StartJokeTask"));
        Achievement::OnHandleJokeSpell(Call.Self);
        return 1;
    }

    std::intptr_t StartJokeTask(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        PSRoutine(gSScriptCall(a_pUnit, a_pSelf, a_pOther).Self).AISetTask(bCString("ZS_Joke"));
        return 1;
    }

    // The target's side of the joke, run on the joked character: free the hands, stand up, wonder,
    // laugh, look for something else to react to, then return to the routine.
    TSBool ZS_Joke(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCAICommand const s_Hold("_AI_HoldInventoryItems");
        static gCAICommand const s_StandUp("_AI_StandUp");
        Entity                   Self   = AIUnitSelf(a_pUnit);
        // The caster is the unit's other entity. A null unit gives an empty entity here instead of
        // a null access.
        Entity const             Caster = Entity(a_pUnit ? a_pUnit->GetOtherEntity() : nullptr);
        gCScriptSteps            Steps(a_Stack);
        if (Steps.Run(0))
        {
            EffectSystem::StartEffect(bCString("eff_magic_joke_target_01"), Self);
            auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_HoldInventoryItems>();
            // Both stack places get -1, where PS_Cast names the cast stack in the first: no item
            // is asked for.
            if (pRecord)
                pRecord->Set(Self, -1, -1, false);
            if (!s_Hold(a_Stack, a_pUnit, pRecord))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // Standing up is a step of its own ahead of the gestures, so a character who was sitting
        // or lying is on his feet before the wonder animation starts.
        if (Steps.Run(1))
        {
            auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_StandUp>();
            if (pRecord)
                pRecord->Set(Self);
            if (!s_StandUp(a_Stack, a_pUnit, pRecord))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            SaySVMLimitedByReasonSingle(Self, Caster, bCString("Wonder"), 1, 0.0f);
            if (!g_AIPlay(a_pUnit, Self, None, Self.GetAni(bCString("Wonder"), g_strPhase_Begin, 0, false, 0, 0), false,
                          1.0f))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
        {
            SaySVMLimitedByReasonSingle(Self, Caster, bCString("JokeBegin"), 1, 0.0f);
            if (!g_AIPlay(a_pUnit, Self, None, Self.GetAni(bCString("Laugh"), g_strPhase_Begin, 0, false, 0, 0), false,
                          1.0f))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(4))
        {
            // The memory of the player is reset before the two attempts, so they start from a
            // clean slate. Other characters are tried first and the caster second; the short
            // circuit skips the caster when the first attempt succeeds. On success the state ends
            // at once, as the closing line and the return to the routine would cut across the
            // reaction just begun.
            ResetPlayerMemory(Self);
            gSAIReaction Reaction;
            if (Reaction.TryStartAmongNPCs(Self, bCString("AssessActive")) ||
                gSAIReaction().TryStart(Self, Caster, bCString("AssessPlayer")))
                return TSTrue;
            SaySVMLimitedByReasonSingle(Self, Caster, bCString("JokeEnd"), 1, 0.0f);
            if (!g_AIWait(a_pUnit, Self, 2000))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // Reached when neither reaction took over and the wait is through; the character then
        // picks up his routine.
        if (Steps.Run(5))
            PSRoutine(Self).AIContinueRoutine();
        return TSTrue;
    }

    // Two kinds of entry: plain scripts take unit, self, other and an argument, while AI states
    // take the state stack and the unit. AISetState and AISetTask are given the names of the
    // second kind, so a state has to be entered there to be started by name.
    gCScriptRegistration const s_RegOnCastHandleInput("OnCastHandleInput", &OnCastHandleInput, __FILE__);
    gCScriptRegistration const s_RegOnGetTelekinesisFocusPriority("OnGetTelekinesisFocusPriority",
                                                                  &OnGetTelekinesisFocusPriority, __FILE__);
    gCScriptRegistration const s_RegOnGetMagicOpenFocusPriority("OnGetMagicOpenFocusPriority",
                                                                &OnGetMagicOpenFocusPriority, __FILE__);
    gCScriptRegistration const s_RegOnGetRedBarrierFocusPriority("OnGetRedBarrierFocusPriority",
                                                                 &OnGetRedBarrierFocusPriority, __FILE__);
    gCScriptRegistration const s_RegOnGetBlueBarrierFocusPriority("OnGetBlueBarrierFocusPriority",
                                                                  &OnGetBlueBarrierFocusPriority, __FILE__);
    gCScriptRegistration const s_RegOnGetJokeFocusPriority("OnGetJokeFocusPriority", &OnGetJokeFocusPriority, __FILE__);
    gCScriptRegistration const s_RegStartJoke("StartJoke", &StartJoke, __FILE__);
    gCScriptRegistration const s_RegStartJokeTask("StartJokeTask", &StartJokeTask, __FILE__);
    gCScriptAIStateRegistration const s_RegPS_Cast("PS_Cast", &PS_Cast, __FILE__);
    gCScriptAIStateRegistration const s_RegPS_Cast_Loop("PS_Cast_Loop", &PS_Cast_Loop, __FILE__);
    gCScriptAIStateRegistration const s_RegPS_Cast_Fail("PS_Cast_Fail", &PS_Cast_Fail, __FILE__);
    gCScriptAIStateRegistration const s_RegPS_Summon_Fail("PS_Summon_Fail", &PS_Summon_Fail, __FILE__);
    gCScriptAIStateRegistration const s_RegPS_Cast_Interact("PS_Cast_Interact", &PS_Cast_Interact, __FILE__);
    gCScriptAIStateRegistration const s_RegPS_Cast_Joke("PS_Cast_Joke", &PS_Cast_Joke, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Joke("ZS_Joke", &ZS_Joke, __FILE__);
} // namespace
