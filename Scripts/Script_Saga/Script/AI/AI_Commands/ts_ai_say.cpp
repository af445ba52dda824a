/*
 * Makes a character speak or think a line, and runs the pickpocket attempt that can go with it.
 * AI_Say and AI_SaySVM resolve a sample title and a text key and pass both through SayCallEx to
 * AI_Say_Ex, which does the timed work; AI_Think does the same with AI_Think_Ex. The two
 * pickpocket commands instead fill one SSayPickPocket record and share SayPickPocketSteps. The
 * step functions return TSFalse while a wait or an output is pending, and the talk display and
 * facial animation they start are stopped in a later step. The outcome of an attempt arrives
 * through the game variable "PickPocketResult".
 */
#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_psdialog.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psitem.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptachievement.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "game/infos/ts_svmadmin.h"
#include "game/script/ts_scriptprocessingunit.h"

// Speaking a line: a gesture of the Say action (none while preaching), the
// talk display, the facial animation, the line itself through the output
// instruction. Lines come from a dialogue key or from the standard voice
// lines of the speaker's voice ("NPC" when it has none, or when its sample
// is missing); the pickpocket variants open the pickpocket screen while the
// line is spoken and settle the attempt's result after it.

namespace
{
    // These values are compared with the use types of held items, and the matching one is then
    // passed on to GetAni to pick the animation's hand variant.
    constexpr int g_iSayUseStaff      = 12;
    constexpr int g_iSayUseTorch      = 16;
    constexpr int g_iSayUseCarryFront = 17;
    constexpr int g_iSayUse1H         = 1;
    constexpr int g_iSayAnyAniState   = 30;
    constexpr int g_iSayWaitMs        = 200;

    // 3 when asked, else 2 for the player and 0 for everybody else.
    gEOutputType SayOutputType(Entity const & a_Self, bool a_bOutputType3)
    {
        return gEOutputType(a_bOutputType3 ? 3 : (a_Self.IsPlayer() ? 2 : 0));
    }

    bool SayOutput(gCScriptProcessingUnit * a_pUnit, Entity const & a_Self, bCString const & a_strTitle,
                   bool a_bOutputType3)
    {
        gEOutputType const enuType = SayOutputType(a_Self, a_bOutputType3);
        // The log gets the title and the output type as a number, so a player's ordinary line
        // appears with 2 and one with OutputType3 set appears with 3, whoever speaks.
        ScriptLog::Record("Output", a_Self, {a_strTitle.GetText(), std::to_string(static_cast<int>(enuType))});
        gSAIOutputInstrArgs Args;
        Args.m_pSpeaker = a_Self.GetInstance();
        Args.m_strText  = a_strTitle;
        Args.m_enuType  = enuType;
        // The callers read false as "still speaking" and return TSFalse for it; true lets them go
        // on to their next step.
        return gCScriptProcessingUnit::sAIOutputInstr(&Args, a_pUnit, false);
    }

    int SayHeldUse(Entity const & a_Item)
    {
        return static_cast<int>(PSItem(a_Item).GetUseType());
    }

    // The gesture with the hands' variants: a standing speaker's staff,
    // torch or carried load in the left hand, one-hander in the right, and
    // the female human's own.
    void SayGesture(Entity const & a_Self, bCString const & a_strGesture)
    {
        if (a_strGesture == g_strPhase_Preach)
            return;
        // The state gates all three variants. A standing speaker with a staff on the left and a
        // one-hander on the right gets 12 and 1; the same speaker in another state gets 0 and 0,
        // and a one-hander in the left hand gives 0 as well.
        bool const        bStanding = static_cast<gEAniState>(PSRoutine(a_Self).PropertyAniState) == gEAniState_Stand;
        PSInventory const Inventory(a_Self);
        int const         iLeftHeld = SayHeldUse(Inventory.GetLeftHandItem());
        int const         iLeft     = bStanding && (iLeftHeld == g_iSayUseStaff || iLeftHeld == g_iSayUseTorch ||
                                        iLeftHeld == g_iSayUseCarryFront)
                                          ? iLeftHeld
                                          : 0;
        int const   iRight = bStanding && SayHeldUse(Inventory.GetRightHandItem()) == g_iSayUse1H ? g_iSayUse1H : 0;
        PSNpc const Npc(a_Self);
        bool const  bBabe = bStanding && static_cast<gESpecies>(Npc.PropertySpecies) == gESpecies_Human &&
                           static_cast<gEGender>(Npc.PropertyGender) == gEGender_Female;
        // The gesture is only started and not waited for, so it runs alongside the line and may
        // outlast it or end before it.
        a_Self.StartPlayAni(
            a_Self.GetAni(g_strAction_Say, iLeft, iRight, a_strGesture, 1, false, 0, g_iSayAnyAniState, bBabe), 1.0f,
            false);
    }

    void SayPlainGesture(Entity const & a_Self, bCString const & a_strGesture)
    {
        // Used for thinking and for the pickpocket lines: held items, stance and gender are not
        // looked at, but preaching is left out here too.
        if (a_strGesture != g_strPhase_Preach)
            a_Self.StartPlayAni(a_Self.GetAni(g_strAction_Say, a_strGesture, 1, false, 0, g_iSayAnyAniState), 1.0f,
                                false);
    }

    // The voice whose samples are spoken: the speaker's, or "NPC" when it
    // has none or its sample cannot be found.
    bCString SaySampleVoice(Entity const & a_Self, bCString const & a_strSvm)
    {
        bCString strVoice = PSNpc(a_Self).PropertyVoice;
        if (strVoice.IsEmpty())
            strVoice = "NPC";
        bCString strFile;
        // The file name is built for the voice chosen so far, and prefetching it doubles as the
        // test whether that sample exists.
        gCSvmAdmin::GetInstance().FormatSampleFileName(strVoice, a_strSvm, strFile);
        if (!a_Self.PrefetchResource(strFile))
            strVoice = "NPC";
        return strVoice;
    }

    bCString SaySvmTitle(Entity const & a_Self, bCString const & a_strSvm)
    {
        bCString strTitle;
        // Uses the voice that passed the prefetch, so the title names the fallback's sample when
        // the speaker's own is missing.
        gCSvmAdmin::GetInstance().FormatSampleTitle(SaySampleVoice(a_Self, a_strSvm), a_strSvm, strTitle);
        return strTitle;
    }

    // The text key keeps the speaker's own voice.
    bCString SaySvmKey(Entity const & a_Self, bCString const & a_strSvm)
    {
        bCString strKey;
        // Text and sound can therefore differ in voice: a speaker whose sample is missing is heard
        // as "NPC", while the key is still formatted from the speaker's own voice property.
        gCSvmAdmin::GetInstance().FormatTableKey(PSNpc(a_Self).PropertyVoice, a_strSvm, strKey);
        return strKey;
    }

    // The steps are gesture and talk display, then the face, then the output, then cleaning up.
    // Each one is followed by IsOver, which ends the command before the next step is tried.
    TSBool AI_Say_Ex(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        auto * pArgs = g_GetAIArgs<gSArgsFor__AI_Say_Ex>(a_Stack);
        if (!pArgs)
            return TSTrue;
        Entity const  Self = pArgs->Self;
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            SayGesture(Self, pArgs->Gesture);
            if (pArgs->ShowTalk)
                Panelkit::StartTalk(Self, pArgs->TextKey);
            // Gives the gesture and the talk display a lead of 200 ms before the face and the
            // voice start.
            if (!g_AIWait(a_pUnit, Self, g_iSayWaitMs))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            Self.StartFacialAni(pArgs->SampleTitle);
            return TSFalse; // one frame for the face
        }
        if (Steps.IsOver())
            return TSTrue;
        // The title given to the output is the same one the facial animation was started with,
        // which keeps the lips and the voice on one sample.
        if (Steps.Run(2) && !SayOutput(a_pUnit, Self, pArgs->SampleTitle, pArgs->OutputType3))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
        {
            // Reached only after the output is done. The talk display is closed under the same
            // ShowTalk condition that opened it, so a line without a display leaves one opened by
            // others alone.
            Self.StopFacialAni();
            if (pArgs->ShowTalk)
                Panelkit::StopTalk();
        }
        return TSTrue;
    }

    TSBool SayCallEx(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                     Entity const & a_Self, Entity const & a_Target, TSI32 a_iSayParam, bCString const & a_strGesture,
                     bCString const & a_strTitle, bCString const & a_strKey, bool a_bShowTalk, bool a_bOutputType3)
    {
        // Built on the first call and shared by all later ones; AI_Say_Ex is found by this name,
        // which has to match its registration.
        static gCAICommand const s_SayEx("_AI_Say_Ex");
        auto *                   pRecord = g_MakeAIArgs<gSArgsFor__AI_Say_Ex>();
        if (pRecord)
            pRecord->Set(a_Self, a_Target, a_iSayParam, a_strGesture, a_strTitle, a_strKey, a_bShowTalk,
                         a_bOutputType3);
        // The result is handed straight back, so AI_Say and AI_SaySVM stay pending as long as
        // AI_Say_Ex does.
        return s_SayEx(a_Stack, a_pUnit, pRecord);
    }

    TSBool AI_Say(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        auto * pArgs = g_GetAIArgs<gSArgsFor__AI_Say>(a_Stack);
        if (!pArgs)
            return TSTrue;
        gCScriptSteps Steps(a_Stack);
        // Line serves twice: as the text key, and as the source of the sample title. Since &&
        // stops at a false left side, the title is looked up and the sub-command called only when
        // step 0 runs.
        if (Steps.Run(0) &&
            !SayCallEx(a_Stack, a_pUnit, pArgs->Self, pArgs->Target, pArgs->SayParam, pArgs->Gesture,
                       pArgs->Self.GetSampleTitle(pArgs->Line), pArgs->Line, pArgs->ShowTalk, pArgs->OutputType3))
            return TSFalse;
        return TSTrue;
    }

    TSBool AI_SaySVM(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        auto * pArgs = g_GetAIArgs<gSArgsFor__AI_SaySVM>(a_Stack);
        if (!pArgs)
            return TSTrue;
        gCScriptSteps Steps(a_Stack);
        // Title and key are worked out inside the condition, so the sample is prefetched only when
        // step 0 runs and not each time the command is entered again.
        if (Steps.Run(0) && !SayCallEx(a_Stack, a_pUnit, pArgs->Self, pArgs->Target, pArgs->SayParam, pArgs->Gesture,
                                       SaySvmTitle(pArgs->Self, pArgs->SvmName), SaySvmKey(pArgs->Self, pArgs->SvmName),
                                       pArgs->ShowTalk, pArgs->OutputType3))
            return TSFalse;
        return TSTrue;
    }

    // Like AI_Say_Ex but without a facial animation, so the frame for the face falls away and the
    // output is already step 1.
    TSBool AI_Think_Ex(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        auto * pArgs = g_GetAIArgs<gSArgsFor__AI_Think_Ex>(a_Stack);
        if (!pArgs)
            return TSTrue;
        Entity const  Self = pArgs->Self;
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            SayPlainGesture(Self, pArgs->Gesture);
            if (pArgs->ShowTalk)
                Panelkit::StartTalk(Self, pArgs->TextKey);
            if (!g_AIWait(a_pUnit, Self, g_iSayWaitMs))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1) && !SayOutput(a_pUnit, Self, pArgs->SampleTitle, pArgs->OutputType3))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        // Nothing but the talk display has to be undone here, so the step does no work when
        // ShowTalk is off.
        if (Steps.Run(2) && pArgs->ShowTalk)
            Panelkit::StopTalk();
        return TSTrue;
    }

    TSBool AI_Think(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCAICommand const s_ThinkEx("_AI_Think_Ex");
        auto *                   pArgs = g_GetAIArgs<gSArgsFor__AI_Think>(a_Stack);
        if (!pArgs)
            return TSTrue;
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            // The thinking record takes no target and no say parameter, which is why SayCallEx
            // cannot be used for it.
            auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_Think_Ex>();
            if (pRecord)
                pRecord->Set(pArgs->Self, pArgs->Gesture, pArgs->Self.GetSampleTitle(pArgs->Line), pArgs->Line,
                             pArgs->ShowTalk, pArgs->OutputType3);
            if (!s_ThinkEx(a_Stack, a_pUnit, pRecord))
                return TSFalse;
        }
        return TSTrue;
    }

    // The pickpocket line of either record: the key the talk display shows
    // and the sample spoken.
    struct SSayPickPocket
    {
        // Both pickpocket commands fill this record with braces by position, so the order of the
        // fields is part of their contract; moving one means changing both initialisers.
        Entity   Self;
        Entity   Target;
        bCString Gesture;
        bCString TalkKey;
        bCString Title;
        bool     ShowTalk    = false;
        // Used twice: handed to the pickpocket screen when it opens, and again as the length of
        // the wait that may follow the line.
        TSI32    WaitTime    = 0;
        bool     OutputType3 = false;
    };

    // Step 0 starts the gesture and the display, step 1 opens the screen and speaks, step 2 waits
    // while the screen is still being browsed, and step 3 settles the result. The record is
    // rebuilt by the caller on each call, so nothing may be stored in it between steps.
    TSBool SayPickPocketSteps(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                              SSayPickPocket const & a_Line)
    {
        Entity const  Self   = a_Line.Self;
        // When the player speaks, the one being robbed is the target. When another character
        // speaks the line, that speaker is the victim.
        Entity const  Victim = Self.IsPlayer() ? a_Line.Target : Self;
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            SayPlainGesture(Self, a_Line.Gesture);
            if (a_Line.ShowTalk)
                Panelkit::StartTalk(Self, a_Line.TalkKey);
            if (!g_AIWait(a_pUnit, Self, g_iSayWaitMs))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // Set when the attempt begins and not when it succeeds, so the victim counts as picked
            // whatever the result in step 3 turns out to be.
            PSDialog(Victim).PropertyPickedPocket = true;
            // Opened before the output starts, because the output may leave this step pending and
            // the player is meant to browse during the line.
            Panelkit::OpenPickpocket(Victim, a_Line.WaitTime);
            Self.StartFacialAni(a_Line.Title);
            if (!SayOutput(a_pUnit, Self, a_Line.Title, a_Line.OutputType3))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            Self.StopFacialAni();
            if (a_Line.ShowTalk)
                Panelkit::StopTalk();
            // The line may end before the player has finished. Only then is the extra wait needed,
            // and its callback ends it once the screen is closed; if the screen is already closed,
            // the result is settled without waiting.
            if (Panelkit::IsBrowsingPickpocket())
            {
                if (a_pUnit)
                    a_pUnit->AISetLocalCallback(bCString("OnSayPickPocketWait"));
                if (!g_AIWait(a_pUnit, Self, a_Line.WaitTime))
                    return TSFalse;
            }
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
        {
            // Cleared whether or not step 2 installed it, so the callback cannot stop an
            // instruction that follows the wait.
            if (a_pUnit)
                a_pUnit->AISetLocalCallback(bCString("NULL"));
            bCString const strResult("PickPocketResult");
            // The variable may be missing, for example when no result was stored; then neither
            // outcome is handled.
            if (InfoSystem::ExistsGameVariable(strResult))
            {
                // A result of 3 makes the victim attack the player for theft and ends the info
                // system, 2 reports the speaker to the achievements, and any other value has no
                // effect here.
                TSI32 const iResult = InfoSystem::GetGameVariable(strResult);
                if (iResult == 3)
                {
                    StartAIReactionThenResume(Victim, Entity::GetPlayer(), gEAIMode_Attack, gEReason_Theft, 0, 200);
                    InfoSystem::EndInfoSystem(true);
                }
                else if (iResult == 2)
                    Achievement::OnHandlePickpocket(Self);
            }
            // Removed after each attempt, so that the next one cannot read this result as its own.
            InfoSystem::RemoveGameVariable(strResult);
        }
        return TSTrue;
    }

    TSBool AI_SayPickPocket(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        auto * pArgs = g_GetAIArgs<gSArgsFor__AI_SayPickPocket>(a_Stack);
        if (!pArgs)
            return TSTrue;
        // One text is both the key on the talk display and the source of the sample title. The
        // order follows the fields of SSayPickPocket.
        SSayPickPocket const Line{
            pArgs->Self,     pArgs->Target,   pArgs->Gesture,    pArgs->Line, pArgs->Self.GetSampleTitle(pArgs->Line),
            pArgs->ShowTalk, pArgs->WaitTime, pArgs->OutputType3};
        return SayPickPocketSteps(a_Stack, a_pUnit, Line);
    }

    TSBool AI_SaySVMPickPocket(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        auto * pArgs = g_GetAIArgs<gSArgsFor__AI_SaySVMPickPocket>(a_Stack);
        if (!pArgs)
            return TSTrue;
        // Key and title are resolved before the steps are looked at, so unlike in AI_SaySVM the
        // voice lookup and its prefetch are repeated on each call of this command.
        SSayPickPocket const Line{pArgs->Self,
                                  pArgs->Target,
                                  pArgs->Gesture,
                                  SaySvmKey(pArgs->Self, pArgs->SvmName),
                                  SaySvmTitle(pArgs->Self, pArgs->SvmName),
                                  pArgs->ShowTalk,
                                  pArgs->WaitTime,
                                  pArgs->OutputType3};
        return SayPickPocketSteps(a_Stack, a_pUnit, Line);
    }

    // While the pickpocket wait runs: the screen closed ends it.
    TSBool OnSayPickPocketWait(gCScriptProcessingUnit * a_pUnit)
    {
        // Stops the speaker's current wait, which lets the command go on to step 3. While the
        // screen is open, or without a unit, nothing happens.
        if (a_pUnit && !Panelkit::IsBrowsingPickpocket())
            PSRoutine(Entity(a_pUnit->GetSelfEntity())).AIFullStop();
        return TSTrue;
    }

    // The names are what the commands above are called by: SayCallEx and AI_Think look up the _Ex
    // variants, and step 2 of the pickpocket names its wait callback, so the spelling has to
    // agree.
    gCScriptAIFunctionRegistration const s_Reg_AI_Say("_AI_Say", &AI_Say, __FILE__);
    gCScriptAIFunctionRegistration const s_Reg_AI_Say_Ex("_AI_Say_Ex", &AI_Say_Ex, __FILE__);
    gCScriptAIFunctionRegistration const s_Reg_AI_Think("_AI_Think", &AI_Think, __FILE__);
    gCScriptAIFunctionRegistration const s_Reg_AI_Think_Ex("_AI_Think_Ex", &AI_Think_Ex, __FILE__);
    gCScriptAIFunctionRegistration const s_Reg_AI_SaySVM("_AI_SaySVM", &AI_SaySVM, __FILE__);
    gCScriptAIFunctionRegistration const s_Reg_AI_SayPickPocket("_AI_SayPickPocket", &AI_SayPickPocket, __FILE__);
    gCScriptAIFunctionRegistration const s_Reg_AI_SaySVMPickPocket("_AI_SaySVMPickPocket", &AI_SaySVMPickPocket,
                                                                   __FILE__);
    gCScriptAICallbackRegistration const s_RegOnSayPickPocketWait("OnSayPickPocketWait", &OnSayPickPocketWait,
                                                                  __FILE__);
} // namespace
