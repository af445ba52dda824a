#include <new>

#include "Scripts/Script/ts_pscharactermovement.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psitem.h"
#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script/ts_scriptfocus.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script/ts_scriptinput.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/AI/AI_Tasks/Reaction_Tasks/ts_reactioncommands.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "game/inventory/ts_item_ps.h"
#include "game/npc/ts_walkmode.h"
#include "game/script/ts_argsforscriptbase.h"

// The two sides of a conversation with the player. The NPC (ZS_Talk) stops,
// puts its things away, stands up unless it can talk seated, may first
// comment on the player's recent deeds, then opens the dialogue and waits
// for its end. The player (PS_Talk) stops, keeps only a torch, steps back
// when he stands too close, and gets his camera and routine back when the
// NPC leaves the conversation.

namespace
{
    // Set while the NPC speaks its opening comment, so that the player's
    // skip key may cut it short.
    bool s_bTalkCommentSkippable = false;
    // Set when the player need not step back from the NPC.
    bool s_bTalkPlayerKeepsPlace = false;

    // A deed or a fight outcome older than this is not commented on.
    float const s_fTalkCommentMemory = 600.0f;
    // The player steps back from 180 or less until beyond 200.
    float const s_fTalkTooClose      = 180.0f;
    float const s_fTalkStepBackUntil = 200.0f;
    // The skip key, and the kind of its event when pressed.
    TSU32 const s_u32TalkSkipKey     = 17;
    TSU32 const s_u32TalkSkipPressed = 1;

    gCScriptByName const s_TalkCanObserveSitting("CanObserveSitting");
    gCAICommand const    s_TalkSayComment("SayComment");
    gCAICommand const    s_TalkSaySVM("_AI_SaySVM");
    gCAICommand const    s_TalkTransferItem("_AI_TransferItem");

    bool TalkIsSitting(Entity const & a_Self)
    {
        gEAniState const enuState = PSRoutine(a_Self).PropertyAniState.Get();
        return enuState >= gEAniState_SitGround && enuState <= gEAniState_SitThrone;
    }

    // Seated, self only looks at the other; standing, it turns to it.
    void TalkFace(Entity const & a_Self, Entity const & a_Target)
    {
        Entity Self = a_Self;
        if (TalkIsSitting(a_Self))
        {
            Self.SetLookAtTarget(a_Target);
            return;
        }
        Self.SetLookAtTarget(None);
        AIAlignTo(a_Self, a_Target);
    }

    // The use type of what the hand's stack holds; 0 for an empty hand.
    int TalkUseTypeOf(PSInventory const & a_Inventory, int a_iStack)
    {
        return a_iStack < 0 ? 0 : static_cast<int>(PSItem(a_Inventory.GetTemplateItem(a_iStack)).GetUseType());
    }

    bool TalkIsOutcome(gEFight a_enuFight)
    {
        return a_enuFight == gEFight_Lost || a_enuFight == gEFight_Won || a_enuFight == gEFight_Cancel;
    }

    // --- scripts -------------------------------------------------------------------------------------------

    std::intptr_t StartSayComment(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        if (!SaySVMLimitedByReasonSingle(Call.Self, Call.Other, GetCommentLine(Call.Self), 0, 0.0f))
            return 0;
        RememberFightAgainstPlayer(Call.Self, gEFight_None);
        PSNpc(Call.Self).PropertyLastPlayerComment = gEComment_None;
        return 1;
    }

    // The player's action-key script while he talks: the skip key pressed
    // during the opening comment stops the NPC's comment.
    std::intptr_t OnTalkHandleInput(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        gSAction const     Event = Input::GetCurrentActionEvent();
        if (s_bTalkCommentSkippable && Event.m_u32ActionKey == s_u32TalkSkipKey &&
            Event.m_u32Kind == s_u32TalkSkipPressed)
        {
            PSRoutine(AITargetOf(Call.Self)).AIFullStop();
            s_bTalkCommentSkippable = false;
        }
        return 1;
    }

    // --- AI function ---------------------------------------------------------------------------------------

    // The deed is forgotten once chosen, even when an info of the NPC for
    // the listener keeps the line unsaid.
    TSBool SayComment(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        auto * pArgs = a_Stack.GetCount() ? dynamic_cast<gSAIScriptArgs *>(a_Stack.Top().m_pArguments) : nullptr;
        if (!pArgs)
            return TSTrue;
        Entity const  Self(pArgs->SelfProxy.GetEntity());
        Entity const  Other(pArgs->OtherProxy.GetEntity());
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            bCString const strLine = GetCommentLine(Self);
            if (strLine.IsEmpty())
                return TSTrue;
            RememberFightAgainstPlayer(Self, gEFight_None);
            PSNpc(Self).PropertyLastPlayerComment = gEComment_None;
            if (Self.HasImportantInfo(Other) || Self.HasNewsInfo(Other) || Self.HasRefuseInfo(Other))
                return TSTrue;
            auto * pSay = g_MakeAIArgs<gSArgsFor__AI_SaySVM>();
            if (pSay)
                pSay->Set(Self, Other, 0, g_strPhase_Ambient, strLine, true, true);
            if (!s_TalkSaySVM(a_Stack, a_pUnit, pSay))
                return TSFalse;
        }
        return TSTrue;
    }

    // --- the NPC's side ------------------------------------------------------------------------------------

    TSBool ZS_Talk(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self   = AIUnitSelf(a_pUnit);
        Entity const  Target = AIUnitTarget(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            PSRoutine Routine(Self);
            Routine.PropertyLockAIResult = false;
            if (Routine.PropertyLastAIMode.Get() == gEAIMode_Sleep)
                SaySVMLimitedByReasonSingle(Self, Target, bCString("WakeUp"), 0, 0.0f);
            // A staff or a carried load in the left hand stays; else the
            // hands are emptied, a staff in the right hand taken to the left.
            PSInventory Inventory(Self);
            int const   iLeftUse = TalkUseTypeOf(Inventory, Inventory.GetLeftHoldStack());
            if (iLeftUse != gEItemUseType_Staff && iLeftUse != gEItemUseType_CarryFront)
            {
                int const iRight = Inventory.GetRightHoldStack();
                if (TalkUseTypeOf(Inventory, iRight) == gEItemUseType_Staff)
                {
                    auto * pArgs = g_MakeAIArgs<gSArgsFor__AI_TransferItem>();
                    if (pArgs)
                        pArgs->Set(Self, iRight);
                    if (!s_TalkTransferItem(a_Stack, a_pUnit, pArgs))
                        return TSFalse;
                }
                else
                    Inventory.HoldStacks(-1, -1);
            }
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1) && s_TalkCanObserveSitting(Self, Target) == 0 && !ReactionStandUp(a_Stack, a_pUnit, Self))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            TalkFace(Self, Target);
            s_bTalkCommentSkippable = false;
            if (AIReasonOf(Self) == gEReason_PlayerTalk)
            {
                s_bTalkCommentSkippable = true;
                auto * pArgs            = new (std::nothrow) gSAIScriptArgs(Self.GetInstance(), Target.GetInstance());
                if (!s_TalkSayComment(a_Stack, a_pUnit, pArgs))
                    return TSFalse;
            }
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
        {
            s_bTalkCommentSkippable = false;
            InfoSystem::StartInfoSystem(Self, Target);
            PSRoutine(Self).AISetState(bCString("ZS_Talk_Loop"));
        }
        return TSTrue;
    }

    TSBool ZS_Talk_Loop(bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit * a_pUnit)
    {
        if (InfoSystem::IsRunning())
            return TSTrue;
        PSRoutine Routine(AIUnitSelf(a_pUnit));
        Routine.AIFullStop();
        Routine.AIContinueRoutine();
        return TSTrue;
    }

    // --- the player's side ---------------------------------------------------------------------------------

    TSBool PS_Talk(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self   = AIUnitSelf(a_pUnit);
        Entity const  Target = AIUnitTarget(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            s_bTalkPlayerKeepsPlace = false;
            Input::SetActionKeyScript(bCString("OnTalkHandleInput"));
            PSCharacterMovement(Self).StopMovement();
            Focus::SetFocusMode(bCString("interact"));
            Focus::SetFocusEntity(None);
            Entity Player = Self;
            Player.SetLookAtTarget(None);
            Player.SetAlignmentTarget(None);
            PSInventory const Inventory(Self);
            int const         iHeld = Inventory.GetLeftHoldStack();
            int const         iLeft = TalkUseTypeOf(Inventory, iHeld) == gEItemUseType_Torch ? iHeld : -1;
            if (!ReactionHold(a_Stack, a_pUnit, Self, iLeft, -1))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            s_bTalkPlayerKeepsPlace = s_TalkCanObserveSitting(Self, Target) != 0;
            if (!PSNavigation(Target).IsValid())
                s_bTalkPlayerKeepsPlace = true;
            else if (!s_bTalkPlayerKeepsPlace && !ReactionStandUp(a_Stack, a_pUnit, Self))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            TalkFace(Self, Target);
            bool const bStepBack = !s_bTalkPlayerKeepsPlace && Self.GetDistanceTo(Target) <= s_fTalkTooClose;
            PSRoutine(Self).AISetState(bCString(bStepBack ? "PS_Talk_GoBack" : "PS_Talk_Loop"));
        }
        return TSTrue;
    }

    TSBool PS_Talk_GoBack(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            PSRoutine(Self).AISetLocalCallback(bCString("OnTalk_GoBack"));
            if (!ReactionGotoExt(a_Stack, a_pUnit, Self, AIUnitTarget(a_pUnit), gEWalkMode_Walk, 2))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
            PSRoutine(Self).AISetState(bCString("PS_Talk_Loop"));
        return TSTrue;
    }

    TSBool OnTalk_GoBack(gCScriptProcessingUnit * a_pUnit)
    {
        Entity const Self = AIUnitSelf(a_pUnit);
        if (Self.GetDistanceTo(AIUnitTarget(a_pUnit)) <= s_fTalkStepBackUntil)
            return TSTrue;
        PSRoutine Routine(Self);
        Routine.AISetLocalCallback(bCString());
        Routine.StopAIGoto(true);
        Routine.AISetState(bCString("PS_Talk_Loop"));
        return TSTrue;
    }

    // Once the NPC has left the conversation the camera follows the player
    // again, and the NPC looks whether he stands where he may not.
    TSBool PS_Talk_Loop(bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const Self   = AIUnitSelf(a_pUnit);
        Entity const Target = AIUnitTarget(a_pUnit);
        if (AIModeOf(Target) == gEAIMode_Talk)
            return TSTrue;
        Entity::SetCameraTarget(Self, Self, false, bCVector(0.0f), false, None, -1.0f);
        Entity Player = Self;
        Player.SetCurrentCameraByName(bCString("cam_normal_fix"), true);
        gSAIReaction::GetCurrent().TryStart(Target, Self, g_ScriptOf("AssessPlayerRoom"));
        PSRoutine Routine(Self);
        Routine.AIFullStop();
        Routine.AIContinueRoutine();
        return TSTrue;
    }

    gCScriptRegistration const           s_RegStartSayComment("StartSayComment", &StartSayComment, __FILE__);
    gCScriptRegistration const           s_RegOnTalkHandleInput("OnTalkHandleInput", &OnTalkHandleInput, __FILE__);
    gCScriptAIFunctionRegistration const s_RegSayComment("SayComment", &SayComment, __FILE__);
    gCScriptAIStateRegistration const    s_RegZS_Talk("ZS_Talk", &ZS_Talk, __FILE__);
    gCScriptAIStateRegistration const    s_RegZS_Talk_Loop("ZS_Talk_Loop", &ZS_Talk_Loop, __FILE__);
    gCScriptAIStateRegistration const    s_RegPS_Talk("PS_Talk", &PS_Talk, __FILE__);
    gCScriptAIStateRegistration const    s_RegPS_Talk_GoBack("PS_Talk_GoBack", &PS_Talk_GoBack, __FILE__);
    gCScriptAIStateRegistration const    s_RegPS_Talk_Loop("PS_Talk_Loop", &PS_Talk_Loop, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnTalk_GoBack("OnTalk_GoBack", &OnTalk_GoBack, __FILE__);
} // namespace

bCString GetCommentLine(Entity const & a_Npc)
{
    PSNpc          Npc(a_Npc);
    gEFight const  enuFight  = Npc.PropertyLastFightAgainstPlayer.Get();
    gEReason const enuReason = Npc.PropertyLastPlayerAR.Get();
    // A sporting fight gets no comment.
    if ((enuReason == gEReason_Duel || enuReason == gEReason_Arena) && TalkIsOutcome(enuFight))
        return bCString();
    float const   fNow = Entity::GetPlayingTimeInSeconds();
    gEFight const enuRecent =
        TalkIsOutcome(enuFight) && fNow - Npc.PropertyLastFightTimestamp.Get() < s_fTalkCommentMemory ? enuFight
                                                                                                      : gEFight_None;
    gEComment const enuStored = Npc.PropertyLastPlayerComment.Get();
    gEComment const enuComment =
        enuStored != gEComment_None && fNow - Npc.PropertyLastCommentTimestamp.Get() < s_fTalkCommentMemory
            ? enuStored
            : gEComment_None;
    if (enuRecent == gEFight_Lost)
        return bCString("CommentFightLost");
    // The Inquisition does not remark on its own defeat; it goes on with
    // the fight's outcome.
    if (enuComment == gEComment_DefeatInquisition && Npc.PropertyGuild.Get() != gEGuild_Inq)
        return bCString("CommentDefeatInquisition");
    if (enuComment == gEComment_Theft)
        return bCString("CommentTheft");
    if (enuComment == gEComment_Livestock)
        return bCString("CommentLivestock");
    if (enuRecent == gEFight_Won)
        return bCString("CommentFightWon");
    if (enuRecent == gEFight_Cancel)
        return bCString("CommentFightCancel");
    return bCString();
}
