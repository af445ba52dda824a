// The argument records of the AI commands and the goto, stand-up, action,
// animation-state, interaction and delay commands: what each hands to the
// game (instructions, sub-commands) and what it sets on the NPC.

#include <limits>
#include <string>
#include <vector>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_pscharactermovement.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptactions.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "bedrock/ts_faultcapture.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/infos/ts_svmadmin.h"
#include "game/input/ts_actionadmin.h"
#include "game/interaction/ts_dialog_ps.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/ts_combatactortesting.h"
#include "game/ts_testmovement.h"
#include "game/world/ts_world.h"
#include "script_saga/ts_animatedbody.h"
#include "ts_scriptworld.h"

namespace
{
    class AICommandFixture : public CScriptWorld
    {
    protected:
        explicit AICommandFixture(std::vector<std::string> a_arrStubs) : CScriptWorld(std::move(a_arrStubs)) {}
        void SetUp() override
        {
            CScriptWorld::SetUp();
            PSRoutine::ForgetAmbientLoops();
            PSCharacterMovement::ForgetWishes();
        }
        void TearDown() override
        {
            PSRoutine::ForgetAmbientLoops();
            PSCharacterMovement::ForgetWishes();
            CScriptWorld::TearDown();
        }
        // Runs the command on the NPC's own unit, as a state of it would.
        static TSBool Run(Entity const & a_Self, char const * a_pcCommand, gSArgsForScriptBase * a_pRecord)
        {
            gCScriptProcessingUnit & Unit = Routine(a_Self)->GetSPU();
            Unit.SetSelfEntity(a_Self.GetInstance());
            return Unit.CallAIFunction(gCScriptProxyAIFunction(bCString(a_pcCommand)), a_pRecord);
        }
        // The command on top of the NPC's stack runs again, as the next
        // frame would once its instruction ended.
        static TSBool Resume(Entity const & a_Self)
        {
            gCScriptProcessingUnit & Unit = Routine(a_Self)->GetSPU();
            // The instruction in progress (a wait, a line) ends.
            if (gCScriptProcessingUnit::gFInstruction const pfnRunning = Unit.GetCurrentInstruction())
                pfnRunning(nullptr, &Unit, true);
            gScriptRunTimeSingleState & Top = Unit.GetStack().Top();
            return gCScriptAdmin::GetInstance()->RunScriptFunction(
                const_cast<eSScriptBase *>(Top.m_AIFunction.GetScript()), Unit.GetStack(), &Unit);
        }
        static TSI32 StackSize(Entity const & a_Self) { return Routine(a_Self)->GetSPU().GetStack().GetCount(); }
        // The log lines of the stand-in and the stub calls since the last
        // look, stand-in lines first.
        static std::vector<std::string> Log()
        {
            std::vector<std::string> arrLines = ScriptLog::Take();
            for (std::string const & strCall : Calls())
                arrLines.push_back(strCall);
            return arrLines;
        }
        static std::string Ani(char const * a_pcAction, char const * a_pcPhase, int a_iAniState = 30, int a_iLeft = 0)
        {
            return std::string("Ani_") + a_pcAction + "_" + a_pcPhase + "_L" + std::to_string(a_iLeft) +
                   "_R0_D0_F0_P0_S" + std::to_string(a_iAniState) + "_B0";
        }
    };

    // The sub-commands answered by stubs, so that one command shows what
    // it hands on.
    class AICommandAlone : public AICommandFixture
    {
    protected:
        AICommandAlone()
            : AICommandFixture({"_AI_HoldInventoryItems", "_AI_HoldItems", "_AI_StandUp", "_AI_ChangeAction",
                                "_AI_LoopAction", "_AI_AniStateAction", "_AI_Action", "IsSitting", "CanSneak"})
        {
        }
    };

    // Standing up with the action change and the state change answered by
    // stubs.
    class AICommandStandUp : public AICommandFixture
    {
    protected:
        AICommandStandUp()
            : AICommandFixture({"_AI_HoldInventoryItems", "_AI_ChangeAction", "_AI_AniStateAction", "CanSneak"})
        {
        }
    };

    // Speech, with the reaction start's scripts stubbed.
    class AICommandSpeech : public AICommandFixture
    {
    protected:
        AICommandSpeech() : AICommandFixture({"Interrupt", "ResumeTask", "StartSayBeginTask", "SendStartDialog"}) {}
        void TearDown() override
        {
            Panelkit::ClosePickpocket();
            AICommandFixture::TearDown();
        }
        // Runs the command and resumes it until it is done; the log.
        std::vector<std::string> Speak(Entity const & a_Self, char const * a_pcCommand, gSArgsForScriptBase * a_pRecord)
        {
            TSBool bDone = Run(a_Self, a_pcCommand, a_pRecord);
            for (int i = 0; i < 10 && (!bDone || StackSize(a_Self) > 1); ++i)
                bDone = Resume(a_Self);
            EXPECT_EQ(StackSize(a_Self), 1);
            return ScriptLog::Take();
        }
    };

    // Only the commands of other parts stubbed: the commands run together.
    class AICommandTogether : public AICommandFixture
    {
    protected:
        AICommandTogether()
            : AICommandFixture(
                  {"_AI_HoldInventoryItems", "_AI_HoldItems", "IsSitting", "CanSneak", "OnMovementModeChanged"})
        {
        }
    };
} // namespace

// Set fills the proxies only; Resolve gives the handles, none for an entity
// that went; the interaction record takes its two numbers crosswise; the
// generic record's integer is 0 unless given.
TEST_F(AICommandAlone, RecordsSetResolveAndOrders)
{
    Entity const           Self = Character("Self", gEAIMode_Routine);
    Entity const           Goal(Make("Goal"));
    gSArgsFor__AI_Goto_Ext Goto;
    Goto.Set(Self, Goal, 2, 1);
    EXPECT_EQ(Goto.Self, None) << "not resolved yet";
    EXPECT_EQ(Goto.SelfProxy.GetEntity(), Self.GetInstance());
    Goto.Resolve();
    EXPECT_EQ(Goto.Self, Self);
    EXPECT_EQ(Goto.Target, Goal);
    EXPECT_EQ(Goto.WalkMode, 2);
    EXPECT_EQ(Goto.GotoKind, 1);
    eCDynamicEntity * pGoal = m_arrEntities.back();
    m_arrEntities.pop_back();
    pGoal->Destroy();
    pGoal->ReleaseReference();
    Goto.Resolve();
    EXPECT_EQ(Goto.Target, None) << "the goal went";
    EXPECT_EQ(Goto.Self, Self);

    gSArgsFor__AI_InteractAction Interact;
    Interact.Set(Self, None, bCString("Sit"), 2, 4, Template(), Template(), 7);
    EXPECT_EQ(Interact.AniState, 4);
    EXPECT_EQ(Interact.InteractParam, 2);
    EXPECT_EQ(Interact.Time, 7);

    gSArgsFor__AI_Think_Ex Think;
    Think.Set(Self, bCString("Gesture"), bCString("Title"), bCString("Key"), true, false);
    EXPECT_EQ(Think.ThinkParam, 0);
    EXPECT_EQ(Think.TextKey, bCString("Key"));

    gSAIScriptArgs const Plain(Self.GetInstance(), nullptr);
    EXPECT_EQ(Plain.Param, 0);
    EXPECT_EQ(Plain.SelfProxy.GetEntity(), Self.GetInstance());
    EXPECT_EQ(Plain.OtherProxy.GetEntity(), nullptr);
}

// A record that could not be made: the command counts as finished, with one
// fault line; a record of another kind leaves the command nothing to do.
TEST_F(AICommandAlone, MissingOrForeignRecordFinishesTheCommand)
{
    Entity const             Self = Character("Self", gEAIMode_Routine);
    gCAICommand const        StandUp("_AI_StandUp");
    gCScriptProcessingUnit & Unit = Routine(Self)->GetSPU();
    Unit.SetSelfEntity(Self.GetInstance());
    {
        FaultCapture Capture;
        EXPECT_TRUE(StandUp(Unit.GetStack(), &Unit, nullptr));
        EXPECT_TRUE(Capture.Reported("_AI_StandUp"));
    }
    EXPECT_TRUE(Calls().empty()) << "nothing ran";
    EXPECT_TRUE(Run(Self, "_AI_Goto_Ext", new gSAIScriptArgs(Self.GetInstance(), nullptr)));
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(StackSize(Self), 1);
}

// A play's speed is logged as "%g" prints it: whole speeds as their
// digits, and every other speed (fractions, the negative zero, a million
// and beyond, the smallest and the ones that are no number) as well.
TEST_F(AICommandAlone, PlayLogsItsSpeedAsPrinted)
{
    Entity const             Self = Character("Self", gEAIMode_Routine);
    gCScriptProcessingUnit & Unit = Routine(Self)->GetSPU();
    Unit.SetSelfEntity(Self.GetInstance());
    struct SCase
    {
        float        fSpeed;
        char const * pcText;
    };
    SCase const arrCases[] = {{1.0f, "1"},
                              {0.0f, "0"},
                              {-0.0f, "-0"},
                              {2.0f, "2"},
                              {-3.0f, "-3"},
                              {0.5f, "0.5"},
                              {1.25f, "1.25"},
                              {999999.0f, "999999"},
                              {-999999.0f, "-999999"},
                              {1.0e6f, "1e+06"},
                              {-1.0e6f, "-1e+06"},
                              {3.0e9f, "3e+09"},
                              {1.0e-5f, "1e-05"},
                              {std::numeric_limits<float>::infinity(), "inf"},
                              {-std::numeric_limits<float>::infinity(), "-inf"},
                              {std::numeric_limits<float>::quiet_NaN(), "nan"}};
    for (SCase const & Case : arrCases)
    {
        ScriptLog::Take();
        g_AIPlay(&Unit, Self, None, bCString("Motion"), false, Case.fSpeed);
        std::vector<std::string> const arrLines = ScriptLog::Take();
        ASSERT_FALSE(arrLines.empty()) << Case.pcText;
        EXPECT_EQ(arrLines.front(), std::string("PlayAni:Self:Motion:None:0:") + Case.pcText + ":0:0");
        // The play in progress ends before the next.
        if (gCScriptProcessingUnit::gFInstruction const pfnRunning = Unit.GetCurrentInstruction())
            pfnRunning(nullptr, &Unit, true);
    }
}

// The goal it stands on already: finished at once. Otherwise it stands up,
// empties its hands (it may not walk with them), walks with collision
// toward the goal off, and makes the goal its destination point.
TEST_F(AICommandAlone, GotoStandsUpEmptiesHandsAndWalks)
{
    Entity const Self = Character("Self", gEAIMode_Routine);
    Entity const Goal(Make("Bench"));
    Add<gCInteraction_PS>(Goal);
    PSNavigation Navigation(Self);
    Navigation.SetCurrentDestinationPoint(Goal);
    Navigation.SetIsOnDestination(true);
    auto * pRecord = new gSArgsFor__AI_Goto_Ext;
    pRecord->Set(Self, Goal, 1, 0);
    EXPECT_TRUE(Run(Self, "_AI_Goto_Ext", pRecord));
    EXPECT_TRUE(Log().empty()) << "on the goal already";

    Navigation.SetIsOnDestination(false);
    pRecord = new gSArgsFor__AI_Goto_Ext;
    pRecord->Set(Self, Goal, 1, 2);
    EXPECT_TRUE(Run(Self, "_AI_Goto_Ext", pRecord));
    EXPECT_EQ(Log(),
              (std::vector<std::string>{"SetAlignmentTarget:Self:None", "EnableCollisionWith:Self:Bench:0",
                                        "CanBePushedWhileIdle:Self:1", "Goto:Self:Bench:1:2",
                                        "EnableCollisionWith:Self:Bench:1", "_AI_StandUp", "_AI_HoldInventoryItems"}));
    EXPECT_EQ(Navigation.GetCurrentDestinationPoint(), Goal);
    EXPECT_TRUE(PSCharacterMovement(Self).GetCanBePushedWhileIdle());
    EXPECT_EQ(StackSize(Self), 1);

    // Sneaking toward a walking target: the sneak state, no collision
    // change, the destination point kept.
    Entity const Friend = Character("Friend", gEAIMode_Routine);
    pRecord             = new gSArgsFor__AI_Goto_Ext;
    pRecord->Set(Self, Friend, 0, 0);
    EXPECT_TRUE(Run(Self, "_AI_Goto_Ext", pRecord));
    EXPECT_EQ(Log(), (std::vector<std::string>{"CanBePushedWhileIdle:Self:1", "Goto:Self:Friend:0:0", "_AI_StandUp",
                                               "_AI_HoldInventoryItems"}));
    EXPECT_EQ(Routine(Self)->GetAniState().GetValue(), gEAniState_Sneak);
    EXPECT_EQ(Routine(Self)->GetFallbackAniState().GetValue(), gEAniState_Stand);
    EXPECT_EQ(Navigation.GetCurrentDestinationPoint(), Goal);
}

// After a goto: a timed-out search sends the NPC to hang around; a blocked
// goal lets the player's routine go on; an idle goto ends the pushing; the
// goal was reached when the target walks or is an item, or the NPC stands
// on its destination.
TEST_F(AICommandAlone, EndGotoByStatus)
{
    Entity const      Hero  = Player();
    Entity const      Self  = Character("Self", gEAIMode_Attack);
    Entity const      Other = Character("Other", gEAIMode_Routine);
    gCNavigation_PS * pNavigation =
        static_cast<gCNavigation_PS *>(Self.GetInstance()->GetPropertySet(eEPropertySetType_Navigation));
    pNavigation->SetGotoStatus(gEGotoStatus(15));
    EXPECT_EQ(Call("EndGoto", Self), 0);
    EXPECT_EQ(Routine(Self)->GetAIMode().GetValue(), gEAIMode_Routine);
    EXPECT_EQ(Routine(Self)->GetCurrentTask(), bCString("ZS_HangAround"));
    EXPECT_EQ(PSNpc(Self).GetCurrentTarget(), None);

    pNavigation->SetGotoStatus(gEGotoStatus_GotoBlockedAtTarget);
    EXPECT_EQ(Call("EndGoto", Self), 0);
    ScriptLog::Take();
    pNavigation->SetGotoStatus(gEGotoStatus_GotoIdle);
    PSCharacterMovement(Self).SetCanBePushedWhileIdle(true);
    EXPECT_EQ(Call("EndGoto", Self), 0) << "not on its destination";
    EXPECT_FALSE(PSCharacterMovement(Self).GetCanBePushedWhileIdle());
    PSNavigation(Self).SetIsOnDestination(true);
    EXPECT_EQ(Call("EndGoto", Self), 1);
    PSNavigation(Self).SetIsOnDestination(false);
    PSNpc(Self).SetCurrentTarget(Other);
    pNavigation->SetGotoStatus(gEGotoStatus_GotoRunning);
    EXPECT_EQ(Call("EndGoto", Self), 1) << "a walking target";
    EXPECT_TRUE(PSCharacterMovement(Self).GetCanBePushedWhileIdle() == false);
    (void)Hero;
}

// Standing up: the action ends, the hands are emptied of a non-fighter,
// and the stand state is taken; one standing already stops after the
// action; the player holding the sneak key, who may sneak, sneaks.
TEST_F(AICommandStandUp, StandUpEndsTheActionAndTakesTheStandState)
{
    Entity const Hero = Player();
    Entity const Self = Character("Self", gEAIMode_Routine);
    Routine(Self)->SetActionString(bCString("SweepFloor"));
    Routine(Self)->SetAniState(bTPropertyContainer<gEAniState>(gEAniState_SitStool));
    std::vector<std::string> arrRecords;
    scriptworld::AIAnswers()["_AI_AniStateAction"] =
        [&arrRecords](bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
    {
        auto * pArgs = g_GetAIArgs<gSArgsFor__AI_AniStateAction>(a_Stack);
        arrRecords.push_back(std::string("AniState:") + pArgs->Action.GetText() + ":" +
                             std::to_string(pArgs->AniState) + ":" + std::to_string(pArgs->AniStateParam));
        return TSTrue;
    };
    scriptworld::AIAnswers()["_AI_ChangeAction"] =
        [&arrRecords](bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
    {
        auto * pArgs = g_GetAIArgs<gSArgsFor__AI_ChangeAction>(a_Stack);
        arrRecords.push_back(std::string("Change:") + pArgs->NewAction.GetText() + ":" + pArgs->OldAction.GetText());
        return TSTrue;
    };
    auto * pRecord = new gSArgsFor__AI_StandUp;
    pRecord->Set(Self);
    EXPECT_TRUE(Run(Self, "_AI_StandUp", pRecord));
    EXPECT_EQ(arrRecords, (std::vector<std::string>{"Change:None:SweepFloor", "AniState:Stand:2:2"}));
    EXPECT_EQ(Calls(), std::vector<std::string>{"_AI_HoldInventoryItems"});

    arrRecords.clear();
    Routine(Self)->SetAniState(bTPropertyContainer<gEAniState>(gEAniState_Stand));
    pRecord = new gSArgsFor__AI_StandUp;
    pRecord->Set(Self);
    EXPECT_TRUE(Run(Self, "_AI_StandUp", pRecord));
    EXPECT_EQ(arrRecords, std::vector<std::string>{"Change:None:SweepFloor"}) << "standing already";
    EXPECT_TRUE(Calls().empty());

    arrRecords.clear();
    Answer("CanSneak", 1);
    gCActionAdmin::GetInstance()->KeyPressed(gEActionKey_MoveDown);
    Routine(Hero)->SetAniState(bTPropertyContainer<gEAniState>(gEAniState_Kneel));
    pRecord = new gSArgsFor__AI_StandUp;
    pRecord->Set(Hero);
    EXPECT_TRUE(Run(Hero, "_AI_StandUp", pRecord));
    EXPECT_EQ(arrRecords.back(), "AniState:Stand:3:3");
    gCActionAdmin::GetInstance()->KeyReleased(gEActionKey_MoveDown);
}

// Changing actions: equal ones only lock and unlock the interrupt; from a
// neutral action nothing ends, the new one begins; from a real one its end
// plays and its begin backwards. An open container keeps the NPC from being
// interrupted while it ends or begins.
TEST_F(AICommandTogether, ChangeActionPlaysEndAndBegin)
{
    Entity const Self = Character("Self", gEAIMode_Routine);
    Entity const Chest(Make("Chest"));
    Add<gCInteraction_PS>(Chest);
    PSNavigation(Self).SetCurrentDestinationPoint(Chest);
    std::vector<bool> arrLocks;
    auto              Change = [&](char const * a_pcNew, char const * a_pcOld)
    {
        auto * pRecord = new gSArgsFor__AI_ChangeAction;
        pRecord->Set(Self, None, bCString(a_pcNew), bCString(a_pcOld));
        return Run(Self, "_AI_ChangeAction", pRecord);
    };

    Routine(Self)->SetLockAIInterrupt(true);
    EXPECT_TRUE(Change("SweepFloor", "SweepFloor"));
    EXPECT_TRUE(Log().empty());
    EXPECT_FALSE(Routine(Self)->GetLockAIInterrupt());

    EXPECT_TRUE(Change("OpenChest", "Ambient"));
    EXPECT_EQ(Log(), std::vector<std::string>{"PlayAni:Self:" + Ani("OpenChest", "Begin") + ":Chest:0:1:0:0"});
    EXPECT_EQ(Routine(Self)->GetActionString(), bCString("OpenChest"));
    EXPECT_EQ(PSRoutine(Self).GetActionTarget(), Chest);
    EXPECT_FALSE(Routine(Self)->GetLockAIInterrupt());

    EXPECT_TRUE(Change("None", "OpenChest"));
    EXPECT_EQ(Log(), (std::vector<std::string>{"PlayAni:Self:" + Ani("OpenChest", "End") + ":Chest:0:1:0:0",
                                               "PlayAni:Self:" + Ani("OpenChest", "Begin") + ":Chest:1:1:0:0"}));
    EXPECT_EQ(Routine(Self)->GetActionString(), bCString("None"));
}

// An action: changed to, stamped, then looped until its time has passed
// since the stamp; after a loop one draw in five (below 20) gives an
// ambient variation other than the last; sitting never does.
TEST_F(AICommandTogether, ActionLoopsUntilItsTimeAndVariesAmbient)
{
    Entity const Self       = Character("Self", gEAIMode_Routine);
    auto * const pAnimation = Add<eCAnimation_PS>(Self);
    Routine(Self)->SetStateTime(12.7f);
    Entity::PlayRandomNumbers({50, 19});
    auto * pRecord = new gSArgsFor__AI_Action;
    pRecord->Set(Self, None, bCString("SweepFloor"), 3);
    EXPECT_FALSE(Run(Self, "_AI_Action", pRecord)) << "three seconds to go";
    EXPECT_EQ(Routine(Self)->GetCommandTime(), 12);
    EXPECT_EQ(ScriptLog::Take(),
              (std::vector<std::string>{"PlayAni:Self:" + Ani("SweepFloor", "Begin") + ":None:0:1:0:0",
                                        "PlayAni:Self:" + Ani("SweepFloor", "Loop") + ":None:0:1:0:0"}))
        << "from no action nothing ends";
    Routine(Self)->SetStateTime(13.5f);
    EXPECT_FALSE(Resume(Self));
    EXPECT_EQ(ScriptLog::Take(),
              std::vector<std::string>{"PlayAni:Self:" + Ani("SweepFloor", "Loop") + ":None:0:1:0:0"})
        << "a draw of 50 keeps looping";
    Routine(Self)->SetStateTime(14.99f);
    EXPECT_FALSE(Resume(Self)) << "2.99 s after the stamp";
    EXPECT_EQ(ScriptLog::Take(),
              (std::vector<std::string>{"UseAmbientVariationExclusion:Self",
                                        "PlayAni:Self:" + Ani("SweepFloor", "Ambient") + ":None:0:1:0:0"}))
        << "a draw of 19 after a loop";
    EXPECT_TRUE(pAnimation->GetUseAmbientVariationExclusionForNextAnimation())
        << "the play instruction of a body without an actor leaves the flag to the next";
    Routine(Self)->SetStateTime(15.0f);
    EXPECT_TRUE(Resume(Self)) << "one more animation, then the time has passed";
    EXPECT_EQ(StackSize(Self), 2);
    EXPECT_TRUE(Resume(Self)) << "the action ends with its loop";
    EXPECT_EQ(StackSize(Self), 1);
    EXPECT_EQ(CallsOf("IsSitting").size(), 4u) << "asked before every animation";
    ScriptLog::Take();

    // Sitting: loops only, and no number is drawn.
    Answer("IsSitting", 1);
    Entity::PlayRandomNumbers({0});
    PSRoutine(Self).SetLastAmbientWasLoop(true);
    auto * pLoop = new gSArgsFor__AI_LoopAction;
    pLoop->Set(Self, bCString("Sit"), 0);
    EXPECT_TRUE(Run(Self, "_AI_LoopAction", pLoop)) << "a time of 0 plays once";
    EXPECT_EQ(ScriptLog::Take(), std::vector<std::string>{"PlayAni:Self:" + Ani("Sit", "Loop") + ":None:0:1:0:0"});
    EXPECT_EQ(Entity::GetRandomNumber(100), 0) << "the number was not drawn";
}

// The last ambient's loop stays with its entity: another entity at the
// address of one that went starts without it. The entity here takes a new
// identifier, which the scene's registry sees as the one that went and
// another one in its place.
TEST_F(AICommandTogether, TheLastAmbientLoopStaysWithItsEntity)
{
    Entity const Self  = Character("Self", gEAIMode_Routine);
    Entity const Other = Character("Other", gEAIMode_Routine);
    PSRoutine(Self).SetLastAmbientWasLoop(true);
    PSRoutine(Other).SetLastAmbientWasLoop(true);
    ASSERT_TRUE(PSRoutine(Self).GetLastAmbientWasLoop());
    eCDynamicEntity * const pSelf  = Self.GetInstance()->QueryDynamicEntity();
    eCDynamicEntity * const pOther = Other.GetInstance()->QueryDynamicEntity();
    ASSERT_NE(pSelf, nullptr);
    ASSERT_NE(pOther, nullptr);
    bCPropertyID const Before = pSelf->GetID();
    pSelf->SetID(pOther->GetID()); // held by the other: a fresh one
    ASSERT_NE(pSelf->GetID(), Before);
    Entity const Successor(pSelf);
    ASSERT_EQ(Successor.GetInstance(), pSelf);
    EXPECT_FALSE(PSRoutine(Successor).GetLastAmbientWasLoop()) << "another entity at the same address";
    EXPECT_TRUE(PSRoutine(Other).GetLastAmbientWasLoop());
    PSRoutine(Successor).SetLastAmbientWasLoop(true);
    EXPECT_TRUE(PSRoutine(Successor).GetLastAmbientWasLoop());
    PSRoutine(Successor).SetLastAmbientWasLoop(false);
    EXPECT_FALSE(PSRoutine(Successor).GetLastAmbientWasLoop());
    EXPECT_TRUE(PSRoutine(Other).GetLastAmbientWasLoop());
}

// Taking up an animation state: from the state before, for the left
// hand's use, on the object; the same state plays nothing. An interaction
// empties the hands when the state changes, takes the state by its name,
// holds its items and runs its action.
TEST_F(AICommandTogether, AniStateAndInteraction)
{
    Entity const Self = Character("Self", gEAIMode_Routine);
    Entity const Bench(Make("Bench"));
    Add<gCInteraction_PS>(Bench)->SetGroundBias(true);
    Routine(Self)->SetAniState(bTPropertyContainer<gEAniState>(gEAniState_Stand));
    auto * pRecord = new gSArgsFor__AI_AniStateAction;
    pRecord->Set(Self, Bench, bCString("SitBench"), gEAniState_SitBench, 0);
    EXPECT_TRUE(Run(Self, "_AI_AniStateAction", pRecord));
    EXPECT_EQ(Log(), std::vector<std::string>{"PlayAni:Self:" + Ani("SitBench", "Begin", gEAniState_Stand) +
                                              ":Bench:0:1:0:0"});
    EXPECT_EQ(Routine(Self)->GetAniState().GetValue(), gEAniState_SitBench);
    EXPECT_FALSE(Routine(Self)->GetLockAIInterrupt());
    pRecord = new gSArgsFor__AI_AniStateAction;
    pRecord->Set(Self, Bench, bCString("SitBench"), gEAniState_SitBench, 0);
    EXPECT_TRUE(Run(Self, "_AI_AniStateAction", pRecord));
    EXPECT_TRUE(Log().empty());

    Routine(Self)->SetAniState(bTPropertyContainer<gEAniState>(gEAniState_Stand));
    auto * pInteract = new gSArgsFor__AI_InteractAction;
    pInteract->Set(Self, Bench, bCString("Drink"), 0, gEAniState_SitBench, Template(), Template(), 0);
    EXPECT_TRUE(Run(Self, "_AI_InteractAction", pInteract));
    EXPECT_EQ(ScriptLog::Take(),
              (std::vector<std::string>{
                  "PlayAni:Self:" + Ani(g_GetAniStateString(gEAniState_SitBench), "Begin", gEAniState_Stand) +
                      ":Bench:0:1:0:0",
                  "PlayAni:Self:" + Ani("Drink", "Begin") + ":None:0:1:0:0",
                  "PlayAni:Self:" + Ani("Drink", "Loop") + ":None:0:1:0:0"}));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"_AI_HoldInventoryItems", "_AI_HoldItems", "IsSitting:Self:None:0"}));
    EXPECT_EQ(Routine(Self)->GetActionString(), bCString("Drink"));

    // A state outside the table (from data) has no name and plays nothing
    // wrong.
    pInteract = new gSArgsFor__AI_InteractAction;
    pInteract->Set(Self, Bench, bCString("Drink"), 0, 99, Template(), Template(), 0);
    EXPECT_TRUE(Run(Self, "_AI_InteractAction", pInteract));
    std::vector<std::string> const arrOdd = ScriptLog::Take();
    ASSERT_FALSE(arrOdd.empty());
    EXPECT_NE(arrOdd[0].find("Ani__Begin"), std::string::npos);
    Calls();
}

// The delay: the NPC's AIDelay waited, then spent.
TEST_F(AICommandTogether, DelayWaitsTheNPCsDelay)
{
    Entity const Self = Character("Self", gEAIMode_Routine);
    Routine(Self)->SetAIDelay(0);
    auto * pRecord = new gSArgsFor__AI_Delay;
    pRecord->Set(Self);
    EXPECT_TRUE(Run(Self, "_AI_Delay", pRecord)) << "no delay";
    Routine(Self)->SetAIDelay(300);
    pRecord = new gSArgsFor__AI_Delay;
    pRecord->Set(Self);
    EXPECT_FALSE(Run(Self, "_AI_Delay", pRecord));
    EXPECT_EQ(ScriptLog::Take(), (std::vector<std::string>{"Wait:Self:0", "Wait:Self:300"}));
    EXPECT_EQ(Routine(Self)->GetAIDelay(), 300);
    EXPECT_TRUE(Resume(Self));
    EXPECT_EQ(Routine(Self)->GetAIDelay(), 0);
    EXPECT_EQ(StackSize(Self), 1);
}

// A jump from standing, sideways beyond 60 degrees or slower than 10 begins
// from the stand; running straight on it starts in the run. The animation
// is stretched over the flight (one of no time plays at its own speed);
// landing sets the jump's end state, a jump that did not reach its end
// falls.
TEST_F(AICommandTogether, JumpPhasesAndLanding)
{
    Entity const Self      = Character("Self", gEAIMode_Routine);
    auto *       pMovement = Add<gCCharacterMovement_PS>(Self);
    struct SCase
    {
        char const * m_pcWhat;
        int          m_iModeBefore;
        bCVector     m_vecVelocity;
        char const * m_pcPhase;
    };
    float const fCos50     = std::cos(50.0f * 3.14159265f / 180.0f);
    float const fSin50     = std::sin(50.0f * 3.14159265f / 180.0f);
    float const fCos70     = std::cos(70.0f * 3.14159265f / 180.0f);
    float const fSin70     = std::sin(70.0f * 3.14159265f / 180.0f);
    SCase const arrCases[] = {
        {"running straight", gECharMovementMode_Run, bCVector(0.0f, 0.0f, 300.0f), "Run"},
        {"from standing", gECharMovementMode_Stand, bCVector(0.0f, 0.0f, 300.0f), "Begin"},
        {"too slow", gECharMovementMode_Run, bCVector(0.0f, 0.0f, 9.0f), "Begin"},
        {"50 degrees off", gECharMovementMode_Run, bCVector(300.0f * fSin50, 0.0f, 300.0f * fCos50), "Run"},
        {"70 degrees off", gECharMovementMode_Run, bCVector(300.0f * fSin70, 0.0f, 300.0f * fCos70), "Begin"},
        {"fast upward only", gECharMovementMode_Run, bCVector(0.0f, 500.0f, 5.0f), "Begin"},
    };
    PSCharacterMovement::SJumpReport Report;
    Report.m_iJumpMode = 1;
    Report.m_fFlight   = 0.75f;
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        pMovement->SetMovementMode(static_cast<gECharMovementMode>(Case.m_iModeBefore));
        Entity::SetVelocity(Self, Case.m_vecVelocity);
        PSCharacterMovement::SetReport(Self, Report);
        auto * pRecord = new gSArgsFor__AI_Jump;
        pRecord->Set(Self, None);
        EXPECT_TRUE(Run(Self, "_AI_Jump", pRecord));
        EXPECT_EQ(ScriptLog::Take(), std::vector<std::string>{"PlayAni:Self:Ani_Jump_" + std::string(Case.m_pcPhase) +
                                                              "_L0_R0_D1_F0_P0_S30_B0:None:0:0.75:0:1"});
        EXPECT_EQ(pMovement->GetMovementMode(), gECharMovementMode_Fall) << "the end not reached";
        EXPECT_TRUE(pMovement->IsGravitationEnabled());
    }

    Report.m_fFlight         = 0.0f;
    Report.m_bJumpEndReached = true;
    PSCharacterMovement::SetReport(Self, Report);
    pMovement->SetMovementMode(gECharMovementMode_Run);
    auto * pRecord = new gSArgsFor__AI_Jump;
    pRecord->Set(Self, None);
    EXPECT_TRUE(Run(Self, "_AI_Jump", pRecord));
    EXPECT_EQ(ScriptLog::Take(),
              std::vector<std::string>{"PlayAni:Self:Ani_Jump_Begin_L0_R0_D1_F0_P0_S30_B0:None:0:1:0:0"})
        << "a flight of no time is not stretched";
    EXPECT_EQ(pMovement->GetMovementMode(), gECharMovementMode_Jump);
    EXPECT_EQ(Routine(Self)->GetCurrentState(), bCString("ZS_Jump_End"));

    Report.m_iJumpMode = 0;
    PSCharacterMovement::SetReport(Self, Report);
    pRecord = new gSArgsFor__AI_Jump;
    pRecord->Set(Self, None);
    EXPECT_TRUE(Run(Self, "_AI_Jump", pRecord));
    EXPECT_TRUE(ScriptLog::Take().empty()) << "no jump detected";
}

// The climb's dispatch by mode; a high climb tries the edge's side and then
// the other for every phase (no animation plays here, so both are asked);
// interrupted in the air its exit script lets the climber fall, and it
// stands one within its step height on the ground.
TEST_F(AICommandTogether, ClimbsAndTheirExit)
{
    auto Climber = [this](char const * a_pcName, float a_fHeight)
    {
        Entity const Self      = Character(a_pcName, gEAIMode_Routine, bCVector(0.0f, a_fHeight, 0.0f));
        auto *       pMovement = new CFloorMovement;
        EXPECT_TRUE(Self.GetInstance()->AddPropertySet(pMovement));
        pMovement->ReleaseReference();
        pMovement->SetStepHeight(50.0f);
        return std::make_pair(Self, pMovement);
    };
    auto High = [](char const * a_pcName, char const * a_pcPhase, int a_iSide, char const * a_pcSpeed = "1",
                   char const * a_pcFit = "0")
    {
        return "PlayAni:" + std::string(a_pcName) + ":Ani_ClimbHigh_" + a_pcPhase + "_L0_R0_D" +
               std::to_string(a_iSide) + "_F0_P0_S30_B0:None:0:" + a_pcSpeed + ":0:" + a_pcFit;
    };
    PSCharacterMovement::SJumpReport Report;
    Report.m_iClimbMode   = 3;
    Report.m_fClimbFlight = 0.5f;

    auto [Self, pMovement] = Climber("Self", 300.0f);
    PSCharacterMovement::SetReport(Self, Report);
    auto * pRecord = new gSArgsFor__AI_JumpUp;
    pRecord->Set(Self, None);
    EXPECT_FALSE(Run(Self, "_AI_JumpUp", pRecord)) << "waits a millisecond after the loop";
    EXPECT_EQ(ScriptLog::Take(),
              (std::vector<std::string>{"GoalToSelf:Self", "StopMovement:Self", "EnableCollision:Self:0",
                                        "SetClimbLoopPlayed:Self:0", High("Self", "Begin", 2), High("Self", "Begin", 1),
                                        "SetClimbBeginPlayed:Self:1", High("Self", "Jump", 2, "0.5", "1"),
                                        High("Self", "Jump", 1, "0.5", "1"), High("Self", "Loop", 2),
                                        High("Self", "Loop", 1), "SetClimbLoopPlayed:Self:1", "Wait:Self:1"}));
    EXPECT_EQ(pMovement->GetMovementMode(), gECharMovementMode_JumpUp);
    EXPECT_FALSE(pMovement->IsGravitationEnabled());
    EXPECT_TRUE(pMovement->GetDisableRotation());

    // Interrupted in the air (a new state cuts the stack back), 300 above
    // the floor: collision, gravitation and rotation come back and the
    // climber falls.
    Routine(Self)->GetSPU().AISetState(bCString("ZS_Interrupted"));
    EXPECT_EQ(pMovement->GetMovementMode(), gECharMovementMode_Fall);
    EXPECT_TRUE(pMovement->IsGravitationEnabled());
    EXPECT_FALSE(pMovement->GetDisableRotation());
    EXPECT_EQ(ScriptLog::Take(), std::vector<std::string>{"EnableCollision:Self:1"});
    // Within its step height it stands.
    pMovement->m_Floor = [](bCVector const &) { return 280.0f; };
    EXPECT_EQ(Call("AI_JumpUpExit", Self), 1);
    EXPECT_NE(pMovement->GetMovementMode(), gECharMovementMode_Fall);
    EXPECT_EQ(ScriptLog::Take(),
              (std::vector<std::string>{"EnableCollision:Self:1", "GoalToSelf:Self", "StopMovement:Self"}));

    // A whole high climb from the ground, with the edge on side 1.
    auto [Other, pOtherMovement] = Climber("Other", 0.0f);
    Report.m_bEdgeDetected       = true;
    PSCharacterMovement::SetReport(Other, Report);
    pRecord = new gSArgsFor__AI_JumpUp;
    pRecord->Set(Other, None);
    EXPECT_FALSE(Run(Other, "_AI_JumpUp", pRecord));
    EXPECT_EQ(ScriptLog::Take()[4], High("Other", "Begin", 1));
    EXPECT_FALSE(Resume(Other)) << "waits after the end";
    EXPECT_EQ(ScriptLog::Take(),
              (std::vector<std::string>{"StopAni:Other:1:0", High("Other", "End", 1), High("Other", "End", 2),
                                        "PutToGround:Other", "Wait:Other:1"}));
    EXPECT_TRUE(Resume(Other));
    EXPECT_TRUE(Resume(Other)) << "the dispatch ends with the climb";
    EXPECT_EQ(StackSize(Other), 1);
    EXPECT_TRUE(pOtherMovement->IsGravitationEnabled()) << "the exit script ran at the end";
    ScriptLog::Take();

    // A standard climb, and no climb at all.
    Report.m_iClimbMode = 1;
    PSCharacterMovement::SetReport(Other, Report);
    pRecord = new gSArgsFor__AI_JumpUp;
    pRecord->Set(Other, None);
    EXPECT_FALSE(Run(Other, "_AI_JumpUp", pRecord));
    std::vector<std::string> const arrLow = ScriptLog::Take();
    ASSERT_GE(arrLow.size(), 5u);
    EXPECT_EQ(arrLow[3], "PlayAni:Other:Ani_ClimbLow_Begin_L0_R0_D1_F0_P0_S30_B0:None:0:1:0:0");
    EXPECT_EQ(arrLow.back(), "Wait:Other:1");
    Routine(Other)->GetSPU().AISetState(bCString("ZS_Interrupted"));
    ScriptLog::Take();
    Report.m_iClimbMode = 0;
    PSCharacterMovement::SetReport(Other, Report);
    pRecord = new gSArgsFor__AI_JumpUp;
    pRecord->Set(Other, None);
    EXPECT_TRUE(Run(Other, "_AI_JumpUp", pRecord));
    EXPECT_TRUE(ScriptLog::Take().empty());
}

// A line: the gesture (a standing human woman's own), the talk display, the
// pause, the face, the line with its output type (3 when asked, 2 for the
// player, else 0), then face and display stopped. Preaching keeps its own
// animation; a thought has no face.
TEST_F(AICommandSpeech, SayGestureOutputTypesAndThoughts)
{
    Entity const Hero  = Player();
    Entity const Woman = Character("Woman", gEAIMode_Routine);
    Npc(Woman)->SetSpecies(bTPropertyContainer<gESpecies>(gESpecies_Human));
    Npc(Woman)->SetGender(bTPropertyContainer<gEGender>(gEGender_Female));
    Routine(Woman)->SetAniState(bTPropertyContainer<gEAniState>(gEAniState_Stand));
    auto * pRecord = new gSArgsFor__AI_Say;
    pRecord->Set(Woman, Hero, 0, bCString("Wave"), bCString("Hello_Key"), true, false);
    EXPECT_EQ(Speak(Woman, "_AI_Say", pRecord),
              (std::vector<std::string>{"StartPlayAni:Woman:Ani_Say_Wave_L0_R0_D1_F0_P0_S30_B1:1:0",
                                        "StartTalk:Woman:Hello_Key", "Wait:Woman:200", "StartFacialAni:Woman:Hello_Key",
                                        "Output:Woman:Hello_Key:0", "StopFacialAni:Woman", "StopTalk"}));

    // Sitting: the plain gesture; asked for type 3.
    Routine(Woman)->SetAniState(bTPropertyContainer<gEAniState>(gEAniState_SitBench));
    pRecord = new gSArgsFor__AI_Say;
    pRecord->Set(Woman, Hero, 0, bCString("Wave"), bCString("Hi"), false, true);
    std::vector<std::string> arrLog = Speak(Woman, "_AI_Say", pRecord);
    EXPECT_EQ(arrLog.front(), "StartPlayAni:Woman:Ani_Say_Wave_L0_R0_D1_F0_P0_S30_B0:1:0");
    EXPECT_NE(std::find(arrLog.begin(), arrLog.end(), "Output:Woman:Hi:3"), arrLog.end());

    // The player, preaching: no gesture, type 2.
    pRecord = new gSArgsFor__AI_Say;
    pRecord->Set(Hero, Woman, 0, g_strPhase_Preach, bCString("Sermon"), false, false);
    EXPECT_EQ(Speak(Hero, "_AI_Say", pRecord),
              (std::vector<std::string>{"Wait:PC_Hero:200", "StartFacialAni:PC_Hero:Sermon", "Output:PC_Hero:Sermon:2",
                                        "StopFacialAni:PC_Hero"}));

    auto * pThink = new gSArgsFor__AI_Think;
    pThink->Set(Woman, bCString("Ponder"), bCString("Hmm"), true, false);
    EXPECT_EQ(Speak(Woman, "_AI_Think", pThink),
              (std::vector<std::string>{"StartPlayAni:Woman:Ani_Say_Ponder_L0_R0_D1_F0_P0_S30_B0:1:0",
                                        "StartTalk:Woman:Hmm", "Wait:Woman:200", "Output:Woman:Hmm:0", "StopTalk"}));
    // A key of a table is spoken as the sound of its name alone.
    EXPECT_EQ(std::string(Woman.GetSampleTitle(bCString("info:INFO_Greeting")).GetText()), "INFO_Greeting");
}

// On a body, the line's gesture plays with the pause, the face from the
// frame after it while the line is spoken, and the face stops with the
// line; the gesture holds on.
TEST_F(AICommandSpeech, TheGestureAndTheFacePlayOnTheBody)
{
    char const * const pcGesture = "Ani_Say_Wave_L0_R0_D1_F0_P0_S30_B0";
    g_WriteCombatTestActor(m_Game, {{pcGesture, 1.0f}, {"Hello_Key", 1.0f}});
    Entity const Hero = Player();
    Entity const Man  = Character("Man", gEAIMode_Routine);
    g_GiveAnimatedBody(Man);
    Routine(Man)->SetAniState(bTPropertyContainer<gEAniState>(gEAniState_Stand));
    auto * pRecord = new gSArgsFor__AI_Say;
    pRecord->Set(Man, Hero, 0, bCString("Wave"), bCString("Hello_Key"), false, false);
    EXPECT_FALSE(Run(Man, "_AI_Say", pRecord)) << "the pause";
    EXPECT_EQ(g_BodyMotion(Man), pcGesture);
    EXPECT_EQ(g_BodyMotion(Man, eAnimShared::eEMotionType_Extra), "none");
    EXPECT_FALSE(Resume(Man)) << "a frame for the face";
    EXPECT_EQ(g_BodyMotion(Man, eAnimShared::eEMotionType_Extra), "Hello_Key");
    for (int i = 0; i < 10 && StackSize(Man) > 1; ++i)
        Resume(Man);
    EXPECT_EQ(StackSize(Man), 1);
    EXPECT_EQ(g_BodyMotion(Man, eAnimShared::eEMotionType_Extra), "none") << "the line is over";
    EXPECT_EQ(g_BodyMotion(Man), pcGesture);
}

// A standard voice line: the speaker's voice, or "NPC" without one or when
// its sample is missing; the text key keeps the speaker's own voice.
TEST_F(AICommandSpeech, SaySVMFallsBackToTheNPCVoice)
{
    Entity const Guard = Character("Guard", gEAIMode_Routine);
    gCSvmAdmin & Svm   = gCSvmAdmin::GetInstance();
    auto         Title = [&Svm](char const * a_pcVoice)
    {
        bCString strTitle;
        Svm.FormatSampleTitle(bCString(a_pcVoice), bCString("Hello"), strTitle);
        return std::string(strTitle.GetText());
    };
    auto Key = [&Svm](char const * a_pcVoice)
    {
        bCString strKey;
        Svm.FormatTableKey(bCString(a_pcVoice), bCString("Hello"), strKey);
        return std::string(strKey.GetText());
    };
    EXPECT_EQ(Key("Guard"), "SVM_Guard_Hello");

    auto Output = [&](void)
    {
        auto * pRecord = new gSArgsFor__AI_SaySVM;
        pRecord->Set(Guard, None, 0, g_strPhase_Preach, bCString("Hello"), true, false);
        std::vector<std::string> arrLines;
        for (std::string const & strLine : Speak(Guard, "_AI_SaySVM", pRecord))
            if (strLine.compare(0, 7, "Output:") == 0 || strLine.compare(0, 10, "StartTalk:") == 0)
                arrLines.push_back(strLine);
        return arrLines;
    };
    EXPECT_EQ(Output(), (std::vector<std::string>{"StartTalk:Guard:" + Key(""), "Output:Guard:" + Title("NPC") + ":0"}))
        << "no voice";
    Npc(Guard)->SetVoice(bCString("Guard"));
    EXPECT_EQ(Output(),
              (std::vector<std::string>{"StartTalk:Guard:" + Key("Guard"), "Output:Guard:" + Title("Guard") + ":0"}));
    bCString strFile;
    Svm.FormatSampleFileName(bCString("Guard"), bCString("Hello"), strFile);
    Entity::SetResourceMissing(strFile, true);
    EXPECT_EQ(Output(),
              (std::vector<std::string>{"StartTalk:Guard:" + Key("Guard"), "Output:Guard:" + Title("NPC") + ":0"}))
        << "the own sample is missing";
    Entity::SetResourceMissing(strFile, false);
}

// Picking a pocket: the victim's pocket marked, the screen opened for the
// wait; caught (3), the victim attacks for theft after 200 ms; 2 reaches the
// achievements; the result is removed in every case.
TEST_F(AICommandSpeech, PickPocketResults)
{
    Entity const  Hero    = Player();
    Entity const  Victim  = Character("Victim", gEAIMode_Routine);
    gCDialog_PS * pDialog = Add<gCDialog_PS>(Victim);
    auto          Attempt = [&](int a_iResult)
    {
        InfoSystem::SetGameVariable(bCString("PickPocketResult"), a_iResult);
        auto * pRecord = new gSArgsFor__AI_SayPickPocket;
        pRecord->Set(Hero, Victim, 0, bCString("Talk"), bCString("Distract"), false, 1500, false);
        return Speak(Hero, "_AI_SayPickPocket", pRecord);
    };

    std::vector<std::string> arrLog = Attempt(3);
    EXPECT_TRUE(pDialog->GetPickedPocket());
    EXPECT_NE(std::find(arrLog.begin(), arrLog.end(), "OpenPickpocket:Victim:1500"), arrLog.end());
    EXPECT_NE(std::find(arrLog.begin(), arrLog.end(), "Wait:PC_Hero:1500"), arrLog.end()) << "the screen is open";
    EXPECT_EQ(Routine(Victim)->GetAIMode().GetValue(), gEAIMode_Attack);
    EXPECT_EQ(Npc(Victim)->GetReason().GetValue(), gEReason_Theft);
    EXPECT_EQ(Routine(Victim)->GetAIDelay(), 200);
    EXPECT_EQ(PSNpc(Victim).GetCurrentTarget(), Hero);
    EXPECT_FALSE(InfoSystem::ExistsGameVariable(bCString("PickPocketResult")));

    Routine(Victim)->SetAIMode(gEAIMode_Routine);
    Panelkit::ClosePickpocket();
    arrLog = Attempt(2);
    EXPECT_EQ(arrLog.back(), "OnHandlePickpocket:PC_Hero");
    EXPECT_EQ(Routine(Victim)->GetAIMode().GetValue(), gEAIMode_Routine);
    EXPECT_FALSE(InfoSystem::ExistsGameVariable(bCString("PickPocketResult")));
    Panelkit::ClosePickpocket();
    arrLog = Attempt(1);
    EXPECT_EQ(arrLog.back(), "Wait:PC_Hero:1500") << "nothing more for 1";
    EXPECT_FALSE(InfoSystem::ExistsGameVariable(bCString("PickPocketResult")));
}

namespace
{
    // The item commands with real inventories and item templates; only the
    // scripts of other parts stubbed.
    class AICommandItems : public AICommandFixture
    {
    protected:
        AICommandItems()
            : AICommandFixture({"IsSitting", "CanSneak", "OnMovementModeChanged", "OnTorchUpdate", "AssessTheft",
                                "Interrupt", "ResumeTask", "StartSayBeginTask"})
        {
        }
        void TearDown() override
        {
            // The characters (and the items they hold) go first, the
            // templates while the game still runs.
            for (eCDynamicEntity * pEntity : m_arrEntities)
            {
                pEntity->Destroy();
                pEntity->ReleaseReference();
            }
            m_arrEntities.clear();
            for (eCTemplateEntity * pTemplate : m_arrTemplates)
                pTemplate->ReleaseReference();
            m_arrTemplates.clear();
            AICommandFixture::TearDown();
        }
        Template MakeItem(char const * a_pcName, gEItemUseType a_enuUse, gEItemHoldType a_enuHold,
                          char const * a_pcMaterial = "")
        {
            eCTemplateEntity * pRoot = eCTemplateEntity::CreateNewEntity();
            pRoot->SetAsHelperParent();
            eCTemplateEntity * pTemplate = eCTemplateEntity::CreateNewEntity();
            pTemplate->SetName(bCString(a_pcName));
            pRoot->AttachChild(pTemplate);
            pTemplate->ReleaseReference();
            auto * pItem = static_cast<gCItem_PS *>(gCItem_PS::CreateObject());
            pItem->SetUseType(a_enuUse);
            pItem->SetHoldType(bTPropertyContainer<gEItemHoldType>(a_enuHold));
            pItem->SetEffectMaterial(bCString(a_pcMaterial));
            pTemplate->AddPropertySet(pItem);
            pItem->ReleaseReference();
            auto * pInteraction = static_cast<gCInteraction_PS *>(gCInteraction_PS::CreateObject());
            pTemplate->AddPropertySet(pInteraction);
            pInteraction->ReleaseReference();
            m_arrTemplates.push_back(pRoot);
            return Template(pTemplate);
        }
        Entity Carrier(char const * a_pcName, bCVector const & a_vecPosition = bCVector(0.0f), bool a_bSkeleton = true)
        {
            Entity const Npc = Character(a_pcName, gEAIMode_Routine, a_vecPosition);
            // Held items hang on the skeleton of the animation (without one
            // the game's inventory cannot take them off the hands again,
            // but drops them into the world).
            if (a_bSkeleton)
                Add<eCAnimation_PS>(Npc);
            Add<gCInventory_PS>(Npc);
            return Npc;
        }
        static TSI32 Give(Entity const & a_Npc, Template const & a_Item, int a_iAmount = 1,
                          gEStackType a_enuType = gEStackType_Hidden)
        {
            return PSInventory(a_Npc).AssureItems(a_Item, a_iAmount, a_enuType);
        }
        // The plays and the moves of the hands, without the hold queries.
        static std::vector<std::string> Moves()
        {
            std::vector<std::string> arrMoves;
            for (std::string const & strLine : ScriptLog::Take())
                if (strLine.compare(0, 8, "PlayAni:") == 0 || strLine.compare(0, 13, "StartPlayAni:") == 0 ||
                    strLine.compare(0, 12, "StartEffect:") == 0 || strLine.find("Stack") != std::string::npos ||
                    strLine.compare(0, 14, "SwapHoldSlots:") == 0)
                    arrMoves.push_back(strLine);
            return arrMoves;
        }
        TSBool Hold(Entity const & a_Npc, TSI32 a_iLeft, TSI32 a_iRight)
        {
            auto * pRecord = new gSArgsFor__AI_HoldInventoryItems;
            pRecord->Set(a_Npc, a_iLeft, a_iRight, false);
            TSBool bDone = Run(a_Npc, "_AI_HoldInventoryItems", pRecord);
            EXPECT_EQ(StackSize(a_Npc), 1);
            return bDone;
        }

        std::vector<eCTemplateEntity *> m_arrTemplates;
    };
} // namespace

// Sword and shield put away together, the both-hands animation played
// backwards and not silent; from a sword to a bow the sword goes silently,
// the bow comes out with its animation and the draw effect; arrows in the
// right hand go at once without animation.
TEST_F(AICommandItems, HoldPutAwayAndSwitch)
{
    Entity const   Self    = Carrier("Self");
    Template const Sword   = MakeItem("It_Sword", gEItemUseType_1H, gEItemHoldType_1H, "Steel");
    Template const Shield  = MakeItem("It_Shield", gEItemUseType(9), gEItemHoldType_Shield, "Wood");
    Template const Bow     = MakeItem("It_Bow", gEItemUseType(5), gEItemHoldType_Bow, "Yew");
    TSI32 const    iSword  = Give(Self, Sword);
    TSI32 const    iShield = Give(Self, Shield);
    PSInventory    Inventory(Self);
    ASSERT_TRUE(Inventory.HoldStacks(iShield, iSword));
    ScriptLog::Take();

    EXPECT_TRUE(Hold(Self, -1, -1));
    std::string const strHold = "HoldOverlayAni_Hold_";
    EXPECT_EQ(Moves(), (std::vector<std::string>{"StartEffect:Self:eff_ani_human_fight_undrawweapon_Steel_01",
                                                 "StartPlayAni:Self:HoldAni_Hold_End_L9_R1_D1_F0_P2:1:1",
                                                 "PlayAni:Self:" + strHold + "End_L9_R1_D1_F0_P2:None:1:1:1:0",
                                                 "HoldStacks:Self:-1:-1",
                                                 "StartPlayAni:Self:HoldAni_Hold_Begin_L9_R1_D1_F0_P2:1:1",
                                                 "PlayAni:Self:" + strHold + "Begin_L9_R1_D1_F0_P2:None:1:1:1:0",
                                                 "HoldStacks:Self:-1:-1", "MergeStacks:Self"}))
        << "the both-hands animation backwards, then the exit script's hold and merge";
    EXPECT_EQ(Inventory.GetLeftHoldStack(), -1);
    EXPECT_EQ(Inventory.GetRightHoldStack(), -1);

    // Sword to bow.
    TSI32 const iBow = Give(Self, Bow);
    ASSERT_TRUE(Inventory.HoldStacks(-1, iSword));
    ScriptLog::Take();
    EXPECT_TRUE(Hold(Self, -1, iBow));
    EXPECT_EQ(Moves(), (std::vector<std::string>{
                           "StartEffect:Self:eff_ani_human_fight_undrawweapon_Steel_01", "HoldRightStack:Self:-1",
                           "StartPlayAni:Self:HoldAni_HoldRight_Begin_L0_R5_D1_F0_P3:1:0",
                           "PlayAni:Self:HoldOverlayAni_HoldRight_Begin_L0_R5_D1_F0_P3:None:0:1:1:0",
                           "HoldRightStack:Self:" + std::to_string(iBow),
                           "StartEffect:Self:eff_ani_human_fight_drawweapon_Yew_01",
                           "StartPlayAni:Self:HoldAni_HoldRight_End_L0_R5_D1_F0_P3:1:0",
                           "PlayAni:Self:HoldOverlayAni_HoldRight_End_L0_R5_D1_F0_P3:None:0:1:1:0",
                           "HoldStacks:Self:-1:" + std::to_string(iBow), "MergeStacks:Self"}));
    EXPECT_TRUE(Inventory.IsHoldingRight(iBow));

    // Arrows in the right hand, nothing wanted: emptied at once.
    Template const Arrow   = MakeItem("It_Arrow", gEItemUseType(4), gEItemHoldType_Arrow);
    TSI32 const    iArrows = Give(Self, Arrow, 20);
    ASSERT_TRUE(Inventory.HoldStacks(-1, iArrows));
    ScriptLog::Take();
    EXPECT_TRUE(Hold(Self, -1, -1));
    EXPECT_EQ(Moves(),
              (std::vector<std::string>{"HoldRightStack:Self:-1", "HoldStacks:Self:-1:-1", "MergeStacks:Self"}));
}

// The wanted right-hand item lying in the left hand moves across; a torch
// dropped while a single one is held: two first, one in the world, one
// kept.
TEST_F(AICommandItems, TransferAndDropTorch)
{
    Entity const   Self   = Carrier("Self");
    Template const Sword  = MakeItem("It_Sword", gEItemUseType_1H, gEItemHoldType_1H, "Steel");
    Template const Torch  = MakeItem("It_Torch", gEItemUseType_Torch, gEItemHoldType_Torch, "Fire");
    TSI32 const    iSword = Give(Self, Sword);
    PSInventory    Inventory(Self);
    ASSERT_TRUE(Inventory.HoldStacks(iSword, -1));
    ScriptLog::Take();
    EXPECT_TRUE(Hold(Self, -1, iSword));
    std::vector<std::string> const arrMoves = Moves();
    EXPECT_NE(std::find(arrMoves.begin(), arrMoves.end(), "SwapHoldSlots:Self"), arrMoves.end());
    EXPECT_TRUE(Inventory.IsHoldingRight(iSword));
    EXPECT_EQ(Inventory.GetLeftHoldStack(), -1);

    // A torch falls into the world the carrier stands in.
    eCDynamicEntity * pLighter = m_pWorld->World().CreateDynamicEntity();
    ASSERT_NE(pLighter, nullptr);
    pLighter->SetName(bCString("Lighter"));
    Add<gCScriptRoutine_PS>(pLighter)->SetAIMode(gEAIMode_Routine);
    Add<gCNPC_PS>(pLighter);
    Add<gCInventory_PS>(pLighter);
    Entity const Lighter(pLighter);
    PSInventory  Hands(Lighter);
    TSI32 const  iTorch = Give(Lighter, Torch, 1, gEStackType_Normal);
    ASSERT_TRUE(Hands.HoldStacks(iTorch, -1));
    ASSERT_EQ(Hands.GetAmount(iTorch), 1);
    ScriptLog::Take();
    EXPECT_TRUE(Run(Lighter, "DropTorch", new gSAIScriptArgs(Lighter.GetInstance(), nullptr)));
    std::vector<std::string> const arrLog = ScriptLog::Take();
    EXPECT_NE(std::find(arrLog.begin(), arrLog.end(), "SetAmount:Lighter:" + std::to_string(iTorch) + ":2"),
              arrLog.end());
    auto const itTorch =
        std::find_if(arrLog.begin(), arrLog.end(),
                     [](std::string const & a_strLine) { return a_strLine.rfind("SetWorldTorch:", 0) == 0; });
    ASSERT_NE(itTorch, arrLog.end());
    EXPECT_NE(*itTorch, "SetWorldTorch:None") << "a torch lies in the world";
    int iKept = 0;
    for (int i = 0; i < Hands.GetStackCount(); ++i)
        if (Hands.GetTemplateItem(i) == Torch)
            iKept += Hands.GetAmount(i);
    EXPECT_EQ(iKept, 1) << "one stays";
    EXPECT_EQ(CallsOf("OnTorchUpdate").size(), 1u);

    // Without a torch in the left hand nothing happens; without a record
    // neither.
    ScriptLog::Take();
    EXPECT_TRUE(Run(Self, "DropTorch", new gSAIScriptArgs(Self.GetInstance(), nullptr))) << "holds no torch";
    EXPECT_TRUE(Run(Self, "DropTorch", new gSArgsFor__AI_Delay)) << "a record of another kind";
    EXPECT_TRUE(ScriptLog::Take().empty());
}

// Taking: from the floor Take, from head height Reach; the player's take is
// a theft every NPC may perceive; an item gone takes nothing. Two of one
// template are held as two items.
TEST_F(AICommandItems, TakeAndHoldTwoOfOneKind)
{
    Entity const Hero = Player();
    Add<gCInventory_PS>(Hero);
    Entity const Guard = Carrier("Guard", bCVector(300.0f, 0.0f, 0.0f));
    Entity const Floor(Make("Apple", bCVector(50.0f, 10.0f, 0.0f)));
    Entity const Shelf(Make("Pear", bCVector(50.0f, 160.0f, 0.0f)));
    auto         Take = [&](Entity const & a_Taker, Entity const & a_Item)
    {
        auto * pRecord = new gSArgsFor__AI_TakeItem;
        pRecord->Set(a_Taker, a_Item);
        EXPECT_TRUE(Run(a_Taker, "_AI_TakeItem", pRecord));
        std::vector<std::string> arrPlays;
        for (std::string const & strLine : ScriptLog::Take())
            if (strLine.rfind("PlayAni:", 0) == 0 || strLine.rfind("InsertStack:", 0) == 0)
                arrPlays.push_back(strLine);
        return arrPlays;
    };
    EXPECT_EQ(Take(Guard, Floor)[0], "PlayAni:Guard:Ani_Take_Begin_L0_R0_D1_F0_P0_S30_B0:None:0:1:0:0");
    EXPECT_TRUE(CallsOf("AssessTheft").empty()) << "an NPC steals unseen";
    std::vector<std::string> const arrReach = Take(Hero, Shelf);
    EXPECT_EQ(arrReach[0], "PlayAni:PC_Hero:Ani_Reach_Begin_L0_R0_D1_F0_P0_S30_B0:None:0:1:0:0");
    EXPECT_EQ(arrReach[1], "InsertStack:PC_Hero:Pear");
    EXPECT_EQ(CallsOf("AssessTheft"), std::vector<std::string>{"AssessTheft:Guard:Pear:0"})
        << "the guard may perceive the theft";
    auto * pGone = new gSArgsFor__AI_TakeItem;
    pGone->Set(Guard, None);
    EXPECT_TRUE(Run(Guard, "_AI_TakeItem", pGone));
    for (std::string const & strLine : ScriptLog::Take())
        EXPECT_EQ(strLine.rfind("InsertStack:", 0), std::string::npos) << "nothing to insert";

    Template const Stick = MakeItem("It_Stick", gEItemUseType(22), gEItemHoldType_Joint);
    auto *         pHold = new gSArgsFor__AI_HoldItems;
    pHold->Set(Guard, Stick, Stick);
    EXPECT_TRUE(Run(Guard, "_AI_HoldItems", pHold));
    PSInventory const Inventory(Guard);
    TSI32 const       iLeft  = Inventory.GetLeftHoldStack();
    TSI32 const       iRight = Inventory.GetRightHoldStack();
    EXPECT_GE(iLeft, 0);
    EXPECT_GE(iRight, 0);
    EXPECT_NE(iLeft, iRight) << "two separate items of one template";
    EXPECT_EQ(Inventory.GetTemplateItem(iLeft), Stick);
    EXPECT_EQ(Inventory.GetTemplateItem(iRight), Stick);
}

// May the character walk with what it holds: carrying with a staff only to
// the work that staff is for (a broom to sweep, a rake to the field) or to
// guard; another carried item always; a fighter in its routine only to an
// attack point, otherwise always; empty-handed never.
TEST_F(AICommandItems, CanWalkWithItemsByWhatIsHeldAndWhereTo)
{
    Entity const   Self  = Carrier("Self");
    Template const Broom = MakeItem("It_Broom", gEItemUseType_Staff, gEItemHoldType_Staff);
    Template const Rake  = MakeItem("It_Rake", gEItemUseType_Staff, gEItemHoldType_Staff);
    Template const Sack  = MakeItem("It_Sack", gEItemUseType_CarryFront, gEItemHoldType_CarryFront);
    Template const Torch = MakeItem("It_Torch", gEItemUseType_Torch, gEItemHoldType_Torch);
    Template const Sword = MakeItem("It_Sword", gEItemUseType_1H, gEItemHoldType_1H);
    Entity const   Point(Make("Point"));
    auto *         pPoint = Add<gCInteraction_PS>(Point);
    PSNavigation(Self).SetCurrentDestinationPoint(Point);
    PSInventory Inventory(Self);
    auto        Ask = [&](TSI32 a_iLeft, TSI32 a_iRight, int a_iPointUse)
    {
        Inventory.HoldStacks(a_iLeft, a_iRight);
        pPoint->SetUseType(bTPropertyContainer<gEInteractionUseType>(static_cast<gEInteractionUseType>(a_iPointUse)));
        return Call("CanWalkWithItems", Self);
    };
    TSI32 const iBroom = Give(Self, Broom);
    TSI32 const iRake  = Give(Self, Rake);
    TSI32 const iSack  = Give(Self, Sack);
    TSI32 const iTorch = Give(Self, Torch);
    TSI32 const iSword = Give(Self, Sword);
    EXPECT_EQ(Ask(iBroom, iSack, 24), 1) << "a broom to sweep";
    EXPECT_EQ(Ask(iRake, iSack, 24), 0) << "a rake does not sweep";
    EXPECT_EQ(Ask(iRake, iSack, 18), 1) << "a rake to the field";
    EXPECT_EQ(Ask(iBroom, iSack, 18), 0);
    EXPECT_EQ(Ask(iRake, iSack, 43), 1) << "guarding with a staff";
    EXPECT_EQ(Ask(iBroom, iSack, 5), 0) << "a staff elsewhere";
    EXPECT_EQ(Ask(iTorch, -1, 5), 1) << "carrying a torch";
    EXPECT_EQ(Ask(-1, iSword, 5), 0) << "a fighter in its routine";
    EXPECT_EQ(Ask(-1, iSword, 68), 1) << "to an attack point";
    Routine(Self)->SetAIMode(gEAIMode_Threaten);
    EXPECT_EQ(Ask(-1, iSword, 5), 1) << "out of its routine";
    EXPECT_EQ(Ask(-1, -1, 5), 0) << "empty hands";
}

// Eating: an item of the stack is held (with a torch kept in the left
// hand), its use effect starts, one is consumed, and it is put away
// silently; an item only held for the show is not consumed.
TEST_F(AICommandItems, ConsumeUsesUpOneUnlessHidden)
{
    Entity const   Self   = Carrier("Self");
    Template const Apple  = MakeItem("It_Apple", gEItemUseType(19), gEItemHoldType_Apple, "Fruit");
    TSI32 const    iApple = Give(Self, Apple, 3, gEStackType_Normal);
    auto           Eat    = [&](TSI32 a_iStack)
    {
        auto * pRecord = new gSArgsFor__AI_Consume;
        pRecord->Set(Self, bCString("Eat"), a_iStack, -1);
        EXPECT_TRUE(Run(Self, "_AI_Consume", pRecord));
        EXPECT_EQ(StackSize(Self), 1);
        return ScriptLog::Take();
    };
    std::vector<std::string> arrLog = Eat(iApple);
    EXPECT_NE(std::find(arrLog.begin(), arrLog.end(), "StartEffect:Self:eff_item_Fruit_use_01"), arrLog.end());
    EXPECT_NE(std::find(arrLog.begin(), arrLog.end(), "ConsumeItems:Self:" + std::to_string(iApple) + ":1"),
              arrLog.end());
    EXPECT_NE(std::find(arrLog.begin(), arrLog.end(), "PlayAni:Self:OverlayAni_Eat_Begin_L0_P0:None:0:1:1:0"),
              arrLog.end());
    EXPECT_EQ(PSInventory(Self).GetRightHoldStack(), -1) << "put away after";

    TSI32 const iShow = Give(Self, Apple, 1, gEStackType_Hidden);
    arrLog            = Eat(iShow);
    for (std::string const & strLine : arrLog)
        EXPECT_EQ(strLine.rfind("ConsumeItems:", 0), std::string::npos) << "a hidden stack is not used up";
}

// The pickpocket wait ends (the routine stopped) once the screen is
// closed, not before.
TEST_F(AICommandSpeech, PickPocketWaitEndsWithTheScreen)
{
    Entity const             Victim = Character("Victim", gEAIMode_Routine);
    gCScriptProcessingUnit & Unit   = Routine(Victim)->GetSPU();
    Unit.SetSelfEntity(Victim.GetInstance());
    ASSERT_FALSE(g_AIWait(&Unit, Victim, 5000));
    ASSERT_NE(Unit.GetCurrentInstruction(), nullptr);
    Panelkit::OpenPickpocket(Victim, 5000);
    gCScriptAdmin::GetInstance()->RunScriptCallback(bCString("OnSayPickPocketWait"), &Unit);
    EXPECT_NE(Unit.GetCurrentInstruction(), nullptr) << "the screen is open";
    Panelkit::ClosePickpocket();
    gCScriptAdmin::GetInstance()->RunScriptCallback(bCString("OnSayPickPocketWait"), &Unit);
    EXPECT_EQ(Unit.GetCurrentInstruction(), nullptr) << "the wait was stopped";
}

// Enjoying (hold animations in the pose of the held item, loops in the
// animation's current direction): a man takes the item in the right hand, plays the enjoy action
// of its hold type, loops it and puts the item away; a woman only stands
// about with her own ambient action.
TEST_F(AICommandItems, EnjoyBySex)
{
    Entity const   Man   = Carrier("Man");
    Template const Joint = MakeItem("It_Joint", gEItemUseType(22), gEItemHoldType_Joint);
    auto           Enjoy = [&](Entity const & a_Who)
    {
        auto * pRecord = new gSArgsFor__AI_Enjoy;
        pRecord->Set(a_Who, Template(), Joint, 0);
        TSBool bDone = Run(a_Who, "_AI_Enjoy", pRecord);
        Routine(a_Who)->SetStateTime(100.0f);
        for (int i = 0; i < 6 && (!bDone || StackSize(a_Who) > 1); ++i)
            bDone = Resume(a_Who);
        EXPECT_EQ(StackSize(a_Who), 1);
        std::vector<std::string> arrPlays;
        for (std::string const & strLine : ScriptLog::Take())
            if (strLine.rfind("PlayAni:", 0) == 0 || strLine.rfind("HoldRightStack:", 0) == 0)
                arrPlays.push_back(strLine.substr(0, strLine.find(":None")));
        return arrPlays;
    };
    std::vector<std::string> const arrMan = Enjoy(Man);
    ASSERT_GE(arrMan.size(), 6u);
    EXPECT_EQ(arrMan.front(), "PlayAni:Man:HoldOverlayAni_HoldRight_Begin_L0_R22_D1_F0_P4");
    EXPECT_EQ(arrMan[2], "PlayAni:Man:Ani_EnjoyJoint_Begin_L0_R0_D1_F0_P0_S30_B0");
    EXPECT_EQ(arrMan[3], "PlayAni:Man:Ani_EnjoyJoint_Loop_L0_R0_D0_F0_P0_S30_B0");
    EXPECT_EQ(arrMan[arrMan.size() - 2], "HoldRightStack:Man:-1");
    EXPECT_EQ(arrMan.back(), "PlayAni:Man:HoldOverlayAni_HoldRight_Begin_L0_R22_D1_F0_P4");

    Entity const Woman = Carrier("Woman");
    Npc(Woman)->SetGender(bTPropertyContainer<gEGender>(gEGender_Female));
    Npc(Woman)->SetSpecies(bTPropertyContainer<gESpecies>(gESpecies_Human));
    std::vector<std::string> const arrWoman = Enjoy(Woman);
    ASSERT_FALSE(arrWoman.empty());
    EXPECT_EQ(arrWoman.front(), "PlayAni:Woman:Ani_BabeAmbient_Loop_L0_R0_D0_F0_P0_S30_B0");
    for (std::string const & strLine : arrWoman)
        EXPECT_EQ(strLine.find("Enjoy"), std::string::npos) << "no enjoy action for her";
}
