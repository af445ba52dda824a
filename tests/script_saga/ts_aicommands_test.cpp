// The argument records of the AI commands and the goto, stand-up, action,
// animation-state, interaction and delay commands: what each hands to the
// game (instructions, sub-commands) and what it sets on the NPC.

#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "bedrock/ts_faultcapture.h"
#include "game/input/ts_actionadmin.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/ts_testmovement.h"
#include "platform/script/ts_pscharactermovement.h"
#include "platform/script/ts_psnavigation.h"
#include "platform/script/ts_psnpc.h"
#include "platform/script/ts_psroutine.h"
#include "platform/script/ts_scriptactions.h"
#include "platform/script/ts_scriptanimation.h"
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
            // The wait in progress ends.
            gCScriptProcessingUnit::sAIWaitInstr(nullptr, &Unit, true);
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
            return std::string("Ani|") + a_pcAction + "|" + a_pcPhase + "|L" + std::to_string(a_iLeft) +
                   "|R0|D0|F0|P0|S" + std::to_string(a_iAniState) + "|B0";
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
    Entity const Self = Character("Self", gEAIMode_Routine);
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
    EXPECT_NE(arrOdd[0].find("Ani||Begin"), std::string::npos);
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
        EXPECT_EQ(ScriptLog::Take(), std::vector<std::string>{"PlayAni:Self:Ani|Jump|" + std::string(Case.m_pcPhase) +
                                                              "|L0|R0|D1|F0|P0|S30|B0:None:0:0.75:0:1"});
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
              std::vector<std::string>{"PlayAni:Self:Ani|Jump|Begin|L0|R0|D1|F0|P0|S30|B0:None:0:1:0:0"})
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
        return "PlayAni:" + std::string(a_pcName) + ":Ani|ClimbHigh|" + a_pcPhase + "|L0|R0|D" +
               std::to_string(a_iSide) + "|F0|P0|S30|B0:None:0:" + a_pcSpeed + ":0:" + a_pcFit;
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
    EXPECT_EQ(arrLow[3], "PlayAni:Other:Ani|ClimbLow|Begin|L0|R0|D1|F0|P0|S30|B0:None:0:1:0:0");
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
