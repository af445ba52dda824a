// The state graph's building blocks and component: registration tables,
// the action protocol, the events with their first and last companions,
// path planning, the save-game record, the data blocks and their bad input,
// the editor's "New:" entry, the class switch, copies, and actions whose
// calls change the graph under the walk.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "bedrock/propertysystem/converters/ts_propertyconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/ts_faultcapture.h"
#include "engine/components/physics/admin/ts_contactiterator.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/core/ts_processor.h"
#include "engine/core/ts_timer.h"
#include "ts_gamescripts.h"
#include "ts_gametesting.h"
#include "ts_navtesting.h"
#include "ts_propertytable.h"
#include "ts_stategraphtesting.h"

namespace
{
    TSU32 g_u32StateGraphClock = 0;

    TSU32 StateGraphClock(void *)
    {
        return g_u32StateGraphClock;
    }
    void StateGraphNoSleep(TSU32, void *) {}

    // Advances the frame timer by the milliseconds: the frame time the
    // states add to their state time.
    void StateGraphFrame(TSU32 a_u32Milliseconds)
    {
        eCTimer & Timer = eCTimer::GetInstance();
        Timer.SetClock(&StateGraphClock, nullptr);
        Timer.SetSleep(&StateGraphNoSleep, nullptr);
        Timer.SetFixedFrameTime(static_cast<TSF32>(a_u32Milliseconds));
        g_u32StateGraphClock += a_u32Milliseconds;
        Timer.Update(TSFalse);
    }

    std::vector<std::string> TakeLog()
    {
        std::vector<std::string> arrLog;
        arrLog.swap(g_StateGraphLog());
        return arrLog;
    }

    class StateGraph : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The scene admin makes entity references resolve.
            ASSERT_EQ(m_Game.Start(""), bEResult_Ok);
            g_StateGraphLog().clear();
            gCStateGraph_PS::SetClassProcessing(TSTrue);
            m_pEntity = new eCDynamicEntity;
            m_pEntity->Create();
            m_pGraph = static_cast<gCStateGraph_PS *>(bCPropertyObjectTypeBase::QueryNewObject("gCStateGraph_PS"));
            ASSERT_NE(m_pGraph, nullptr);
            ASSERT_TRUE(m_pEntity->AddPropertySet(m_pGraph));
            m_pOther  = NewEntity();
            m_pSecond = NewEntity();
            StateGraphFrame(100);
        }
        void TearDown() override
        {
            gCStateGraphActionTestLog::ms_pfnOnProcess = nullptr;
            m_pGraph->ReleaseReference();
            for (eCDynamicEntity * pEntity : {m_pEntity, m_pOther, m_pSecond})
            {
                pEntity->Destroy();
                pEntity->ReleaseReference();
            }
            eCTimer::GetInstance().Restart();
            gCStateGraph_PS::SetClassProcessing(TSTrue);
        }
        static eCDynamicEntity * NewEntity()
        {
            auto * pEntity = new eCDynamicEntity;
            pEntity->Create();
            return pEntity;
        }
        gCStateGraphState * State(char const * a_pcName)
        {
            gCStateGraphState * pState = m_pGraph->GetStateByName(bCString(a_pcName));
            return pState ? pState : m_pGraph->InsertNewState(bCString(a_pcName));
        }
        // A → B → C, entered in A.
        void Chain()
        {
            State("A")->AddTransition(State("B"));
            State("B")->AddTransition(State("C"));
            m_pGraph->SetDefaultState(bCString("A"));
        }
        std::string Current() const
        {
            return m_pGraph->GetCurrentState() ? m_pGraph->GetCurrentState()->GetName().GetText() : "-";
        }
        static std::string Name(gCStateGraphState * a_pState) { return a_pState ? a_pState->GetName().GetText() : "-"; }
        std::string        SaveRecord()
        {
            bCMemoryStream Stream;
            EXPECT_EQ(m_pGraph->WriteSaveGame(Stream), bEResult_Ok);
            return g_NavContents(Stream);
        }

    protected:
        CGameSandbox           m_Game;
        gCRecordingScriptAdmin m_Scripts; // made before the game starts, so that it takes it
        eCDynamicEntity *      m_pEntity = nullptr;
        eCDynamicEntity *      m_pOther  = nullptr;
        eCDynamicEntity *      m_pSecond = nullptr;
        gCStateGraph_PS *      m_pGraph  = nullptr;
    };

    std::string StringBytes(char const * a_pcText)
    {
        bCMemoryStream Stream;
        Stream.Write(bCString(a_pcText));
        return g_NavContents(Stream);
    }
} // namespace

TEST_F(StateGraph, RegistrationTablesAndClassFacts)
{
    g_ExpectProperties(
        gCStateGraph_PS::GetThisType(),
        {
            {"States", "States", "The state's of this graph", 1},
            {"DefaultState", "States", "The graph's default state name", 0},
            {"TriggerTargets", "States", "The graph's trigger targets to use within the stagegraph actions", 0},
            {"OnEnterState", "States", "Script which is called right after a state change", 0},
            {"OnExitState", "States", "Script which is called right before a state change", 0},
            {"TriggerEventFilter", "Event", "The the filter for the given event", 0},
            {"TouchEventFilter", "Event", "The the filter for the given event", 0},
        });
    g_ExpectProperties(gCStateGraphState::GetThisType(), {{"Name", "State", "The name of the State", 0}});
    g_ExpectProperties(gCStateGraphAction::GetThisType(),
                       {{"EventType", "Event", "The type of the event to activate this action", 0},
                        {"EventFilter", "Event", "The the filter for the given event", 0}});
    EXPECT_EQ(gCStateGraphEventFilter::GetThisType().GetPropertyTypeCount(), 0);
    for (char const * pcPatchable : {"TriggerEventFilter", "TouchEventFilter"})
        EXPECT_TRUE(gCStateGraph_PS::GetThisType().FindPropertyTemplate(bCString(pcPatchable))->IsPatchable())
            << pcPatchable;
    EXPECT_FALSE(gCStateGraph_PS::GetThisType().FindPropertyTemplate(bCString("DefaultState"))->IsPatchable());
    EXPECT_TRUE(gCStateGraphState::GetThisType().FindPropertyTemplate(bCString("Name"))->IsPatchable());
    EXPECT_TRUE(gCStateGraphAction::GetThisType().FindPropertyTemplate(bCString("EventType"))->IsPatchable());

    EXPECT_EQ(m_pGraph->GetPropertySetType(), eEPropertySetType_StateGraph);
    EXPECT_EQ(static_cast<int>(eEPropertySetType_StateGraph), 80);
    EXPECT_EQ(m_pGraph->GetVersion(), 1);
    EXPECT_EQ(m_pGraph->GetSaveGameRelevance(), eCEntityPropertySet::eEPSSaveGameRelevance_Data);
    EXPECT_FALSE(m_pGraph->IsReferencedByTemplate());
    EXPECT_TRUE(m_pGraph->IsClassProcessible());
    gCStateGraph_PS::CProcessor Processor;
    EXPECT_EQ(Processor.GetProcessingPriority(), 66);
    EXPECT_EQ(Processor.GetProcessingMask(), 0x10u);

    // The six registered names; the first and last companions are sent,
    // never named.
    bCPropertyTypeBase const * pEventType =
        gCStateGraphAction::GetThisType().FindPropertyTemplate(bCString("EventType"));
    ASSERT_NE(pEventType, nullptr);
    ASSERT_EQ(pEventType->GetEnumCount(), 6);
    char const * arrNames[] = {"gEStateGraphEventType_None",      "gEStateGraphEventType_Trigger",
                               "gEStateGraphEventType_Untrigger", "gEStateGraphEventType_Touch",
                               "gEStateGraphEventType_Untouch",   "gEStateGraphEventType_Damage"};
    for (TSI32 i = 0; i < 6; ++i)
    {
        EXPECT_STREQ(pEventType->GetEnumEntry(i)->m_strName.GetText(), arrNames[i]);
        EXPECT_EQ(pEventType->GetEnumEntry(i)->m_iValue, i);
    }
}

// The default state is entered on the first processed frame (actions first);
// an event action waits for its event, fires once per visit, and a running
// action holds the state, whose time grows by the frame time.
TEST_F(StateGraph, TheActionProtocolAndTheStateTime)
{
    gCStateGraphState * pA = State("A");
    g_AddTestLog(pA, "idle");
    gCStateGraphActionTestLog * pOnTrigger = g_AddTestLog(pA, "trig", gEStateGraphEventType_Trigger, TSTrue);
    m_pGraph->AccessDefaultState()         = "A";

    m_pGraph->OnTrigger(m_pOther, nullptr);
    EXPECT_TRUE(TakeLog().empty()) << "no current state yet: the trigger is ignored";
    EXPECT_EQ(m_pGraph->GetTriggerEventCount(), 0);

    m_pGraph->OnProcess();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"idle:Enter"}));
    EXPECT_EQ(Current(), "A");

    m_pGraph->OnProcess();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"idle:Process@0.00", "idle:Finished"}))
        << "the trigger action is inactive: no process, nothing holds the state";
    EXPECT_FLOAT_EQ(pA->GetStateTime(), 0.1f);

    m_pGraph->OnTrigger(m_pOther, nullptr);
    m_pGraph->OnTrigger(m_pSecond, nullptr);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"trig:Event1", "trig:Enter"})) << "once per visit";
    EXPECT_TRUE(pOnTrigger->IsActive());

    m_pGraph->OnProcess();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"idle:Process@0.10", "trig:Process@0.10"}))
        << "the held state does not finish";
    EXPECT_FLOAT_EQ(pA->GetStateTime(), 0.2f);

    // Leaving and entering again: the event action is inactive again.
    gCStateGraphState * pB = State("B");
    m_pGraph->SetCurrentState(pB);
    m_pGraph->SetCurrentState(pA);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"idle:Exit", "trig:Exit", "idle:Enter"}));
    EXPECT_FALSE(pOnTrigger->IsActive());
    EXPECT_FLOAT_EQ(pA->GetStateTime(), 0.0f);
}

// A state whose actions all wait sleeps: its frames only count its time, to
// the same sum a full pass gives; an event, or a next state, wakes it.
TEST_F(StateGraph, AWaitingStateSleepsUntilAnEventOrANextStateWakesIt)
{
    gCStateGraphState * pA = State("A");
    gCStateGraphState * pB = State("B");
    g_AddTestLog(pA, "trig", gEStateGraphEventType_Trigger, TSTrue);
    m_pGraph->SetDefaultState(bCString("A"));
    ASSERT_EQ(Current(), "A");
    EXPECT_FALSE(pA->IsAsleep()) << "a state just entered has had no pass";

    TSF32 fExpected = 0.0f;
    for (TSU32 u32Milliseconds : {100u, 50u, 50u, 100u})
    {
        StateGraphFrame(u32Milliseconds);
        m_pGraph->OnProcess();
        fExpected += eCTimer::GetInstance().GetFrameTimeInSeconds();
        EXPECT_TRUE(pA->IsAsleep());
        EXPECT_EQ(pA->GetStateTime(), fExpected) << "the same sum, frame by frame";
    }
    EXPECT_TRUE(TakeLog().empty());

    m_pGraph->OnTrigger(m_pOther, nullptr);
    EXPECT_FALSE(pA->IsAsleep());
    m_pGraph->OnProcess();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"trig:Event1", "trig:Enter", "trig:Process@0.30"}));
    EXPECT_FALSE(pA->IsAsleep()) << "the active action holds the state";

    m_pGraph->SetCurrentState(pB);
    m_pGraph->SetCurrentState(pA);
    m_pGraph->OnProcess();
    TakeLog();
    ASSERT_TRUE(pA->IsAsleep());
    pA->SetNextState(pB);
    EXPECT_FALSE(pA->IsAsleep());
    m_pGraph->OnProcess();
    EXPECT_EQ(Current(), "B") << "the woken state hands over to its next state";
}

// A processible of the frame walk that calls a function, to wake a graph
// from another bucket.
class CStateGraphWalkHook : public eCProcessible
{
public:
    CStateGraphWalkHook(TSU8 a_u8Priority, std::function<void()> a_fnCall)
        : m_u8Priority(a_u8Priority), m_fnCall(std::move(a_fnCall))
    {
        eCProcessor::GetInstance().Register(this);
    }
    TSU8  GetProcessingPriority() const override { return m_u8Priority; }
    TSU32 GetProcessingMask() const override { return 0x10; }
    void  OnProcess() override
    {
        if (m_bArmed)
            m_fnCall();
        m_bArmed = TSFalse;
    }
    TSU8                  m_u8Priority;
    TSBool                m_bArmed = TSFalse;
    std::function<void()> m_fnCall;
};

// In processing range a sleeping graph is passed over by the frame walks,
// and its state time is still the frame-by-frame sum of the walks that
// process the class, read while it sleeps, across many more frames than the
// sleepers' record holds, and when an event wakes it from ahead of the
// graph in the walk (which then processes it awake), before or after the
// frame is recorded, or from behind it (the walk has counted it asleep).
TEST_F(StateGraph, ASleepingGraphInProcessingRangeCountsEveryFrameItSleptThrough)
{
    gCStateGraphState * pA = State("A");
    g_AddTestLog(pA, "trig", gEStateGraphEventType_Trigger);
    m_pGraph->SetDefaultState(bCString("A"));
    m_pGraph->EnterProcessingRange();
    eCProcessor & Processor = eCProcessor::GetInstance();
    TSF32         fExpected = 0.0f;
    for (TSU32 u = 0; u < 2600; ++u)
    {
        StateGraphFrame(10 + u % 7 * 3);
        // Walks that do not process the class count nothing.
        TSBool const bOff = u % 500 == 3;
        gCStateGraph_PS::SetClassProcessing(!bOff);
        Processor.Process(u % 500 == 4 ? 0x20 : 0x10);
        gCStateGraph_PS::SetClassProcessing(TSTrue);
        if (!bOff && u % 500 != 4)
            fExpected += eCTimer::GetInstance().GetFrameTimeInSeconds();
        ASSERT_TRUE(m_pGraph->IsSleeping()) << u;
        if (u == 900)
            EXPECT_EQ(pA->GetStateTime(), fExpected) << "read while asleep";
    }
    EXPECT_EQ(pA->GetStateTime(), fExpected);
    EXPECT_TRUE(TakeLog().empty()) << "no action was called";

    // The hook in the graph's bucket, registered after it, runs before it.
    for (TSU8 u8Bucket : {30, 66, 120})
    {
        CStateGraphWalkHook Hook(u8Bucket, [&] { m_pGraph->OnTrigger(m_pOther, nullptr); });
        StateGraphFrame(40);
        Processor.Process(0x10);
        fExpected += eCTimer::GetInstance().GetFrameTimeInSeconds();
        StateGraphFrame(17);
        Hook.m_bArmed = TSTrue;
        Processor.Process(0x10);
        fExpected += eCTimer::GetInstance().GetFrameTimeInSeconds();
        EXPECT_FALSE(m_pGraph->IsSleeping());
        EXPECT_EQ(pA->GetStateTime(), fExpected) << int(u8Bucket);
        std::vector<std::string> const arrLog = TakeLog();
        ASSERT_GE(arrLog.size(), 2u);
        EXPECT_EQ(arrLog[0], "trig:Event1");
        // Woken ahead of its bucket, the same walk processes the action.
        EXPECT_EQ(arrLog.back() == "trig:Enter", u8Bucket > 66) << arrLog.back();
        // Entered anew, the state sleeps again after its first pass.
        m_pGraph->SetCurrentState(nullptr);
        Processor.Process(0x10);
        fExpected = 0.0f;
        Processor.Process(0x10);
        fExpected += eCTimer::GetInstance().GetFrameTimeInSeconds();
        ASSERT_TRUE(m_pGraph->IsSleeping());
        TakeLog();
    }
    m_pGraph->ExitProcessingRange();
    EXPECT_FALSE(m_pGraph->IsSleeping());
    EXPECT_EQ(pA->GetStateTime(), fExpected);
}

// Two triggerers: FirstTrigger once before the first Trigger; the first
// untrigger gives Untrigger only, the second Untrigger then LastUntrigger.
// Touches likewise; damage carries the two integers; a refusing filter
// suppresses the companion and the recording alike.
TEST_F(StateGraph, EventsWithTheirFirstAndLastCompanions)
{
    gCStateGraphState * pA = State("A");
    g_AddTestSpy(pA, "spy");
    m_pGraph->SetDefaultState(bCString("A"));
    ASSERT_EQ(Current(), "A");

    m_pGraph->OnTrigger(m_pOther, m_pSecond);
    m_pGraph->OnTrigger(m_pSecond, nullptr);
    m_pGraph->OnTrigger(m_pOther, nullptr);
    EXPECT_EQ(m_pGraph->GetTriggerEventCount(), 2);
    m_pGraph->OnUntrigger(m_pOther, nullptr);
    m_pGraph->OnUntrigger(m_pEntity, nullptr);
    m_pGraph->OnUntrigger(m_pSecond, nullptr);
    m_pGraph->OnTrigger(nullptr, nullptr);
    m_pGraph->OnUntrigger(nullptr, nullptr);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"spy:Saw6", "spy:Saw1", "spy:Saw1", "spy:Saw1", "spy:Saw2",
                                                   "spy:Saw2", "spy:Saw2", "spy:Saw7", "spy:Saw1", "spy:Saw2"}));
    EXPECT_EQ(m_pGraph->GetTriggerEventCount(), 0) << "a trigger without an entity records nothing";

    eCContactIterator Contacts;
    m_pGraph->OnTouch(m_pOther, Contacts);
    m_pGraph->OnTouch(nullptr, Contacts);
    m_pGraph->OnUntouch(m_pOther, Contacts);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"spy:Saw8", "spy:Saw3", "spy:Saw4", "spy:Saw9"}));

    // Damage: the second entity (else the first) and the pair of integers.
    struct CDamageSpy : gCStateGraphAction
    {
        TSBool FilterEvent(gEStateGraphEventType a_enuType, eCEntity * a_pOther, void * a_pData) override
        {
            if (a_enuType == gEStateGraphEventType_Damage)
            {
                m_pOther     = a_pOther;
                m_arrData[0] = static_cast<TSI32 *>(a_pData)[0];
                m_arrData[1] = static_cast<TSI32 *>(a_pData)[1];
            }
            return TSFalse;
        }
        eCEntity * m_pOther     = nullptr;
        TSI32      m_arrData[2] = {};
    };
    auto * pDamage = new CDamageSpy;
    pA->AddAction(pDamage);
    pDamage->ReleaseReference();
    m_pGraph->OnDamage(m_pOther, m_pSecond, 25, 7, Contacts);
    EXPECT_EQ(pDamage->m_pOther, m_pSecond);
    EXPECT_EQ(pDamage->m_arrData[0], 25);
    EXPECT_EQ(pDamage->m_arrData[1], 7);
    m_pGraph->OnDamage(m_pOther, nullptr, 3, -1, Contacts);
    EXPECT_EQ(pDamage->m_pOther, m_pOther);
    TakeLog();

    auto * pGate = static_cast<gCStateGraphEventFilterTestGate *>(gCStateGraphEventFilterTestGate::CreateObject());
    m_pGraph->AccessTriggerEventFilter().Add(pGate);
    pGate->ReleaseReference();
    m_pGraph->OnTrigger(m_pOther, nullptr);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Gate1"}));
    EXPECT_EQ(m_pGraph->GetTriggerEventCount(), 0);
    pGate->m_bPass = TSTrue;
    m_pGraph->OnTrigger(m_pOther, nullptr);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Gate1", "spy:Saw6", "spy:Saw1"}));
}

// An action with a filter takes only what every filter accepts; the base
// never takes the first and last companions.
TEST_F(StateGraph, TheBaseFilterTestAndTheCompanions)
{
    gCStateGraphState *         pA      = State("A");
    gCStateGraphActionTestLog * pAction = g_AddTestLog(pA, "act", gEStateGraphEventType_Trigger);
    auto * pGate = static_cast<gCStateGraphEventFilterTestGate *>(gCStateGraphEventFilterTestGate::CreateObject());
    pAction->AccessEventFilter().Add(pGate);
    pGate->ReleaseReference();
    for (TSI32 iType = 0; iType <= 9; ++iType)
        EXPECT_FALSE(pAction->FilterEvent(static_cast<gEStateGraphEventType>(iType), nullptr, nullptr) &&
                     iType != gEStateGraphEventType_Trigger)
            << iType;
    EXPECT_FALSE(pAction->FilterEvent(gEStateGraphEventType_Trigger, nullptr, nullptr)) << "the gate refuses";
    pGate->m_bPass = TSTrue;
    EXPECT_TRUE(pAction->FilterEvent(gEStateGraphEventType_Trigger, nullptr, nullptr));
    EXPECT_FALSE(pAction->FilterEvent(gEStateGraphEventType_FirstTrigger, nullptr, nullptr));
}

// GoToState lays the shortest path (the first found among equals); each
// state moves on when its actions are done; the save game writes the end of
// the chain and the load enters it at once.
TEST_F(StateGraph, PathsAndTheSaveGameTarget)
{
    g_AddTestLog(State("A"), "a", gEStateGraphEventType_None, TSTrue);
    Chain();
    State("A")->AddTransition(State("D"));
    State("D")->AddTransition(State("C"));
    gCStateGraphState * pB = State("B");
    ASSERT_EQ(Current(), "A");

    EXPECT_TRUE(m_pGraph->CanGoToState(bCString("C")));
    EXPECT_EQ(Name(State("A")->GetNextState()), "-") << "asking lays no path";
    EXPECT_TRUE(m_pGraph->GoToState(bCString("C")));
    EXPECT_EQ(Name(State("A")->GetNextState()), "B") << "B is found before D";
    EXPECT_EQ(Name(pB->GetNextState()), "C");
    EXPECT_EQ(Current(), "A");
    EXPECT_EQ(SaveRecord(), StringBytes("C"));

    EXPECT_TRUE(m_pGraph->GoToState(bCString("A"))) << "the current state: already there";
    EXPECT_EQ(Name(State("A")->GetNextState()), "B") << "the path stays";
    EXPECT_FALSE(m_pGraph->GoToState(bCString("Nowhere")));
    EXPECT_FALSE(m_pGraph->CanGoToState(bCString("Nowhere")));

    m_pGraph->OnProcess();
    EXPECT_EQ(Current(), "A") << "held by its action";
    State("A")->GetActionAt(0)->SetEventType(gEStateGraphEventType_Trigger);
    m_pGraph->SetCurrentState(State("D"));
    m_pGraph->GoToState(bCString("C"));
    m_pGraph->OnProcess();
    EXPECT_EQ(Current(), "C");
    EXPECT_FALSE(m_pGraph->CanGoToState(bCString("A"))) << "no transition leads back";

    // The load: no exit, the saved state current at once, DefaultState set.
    m_pGraph->SetCurrentState(State("A"));
    TakeLog();
    bCMemoryStream Stream;
    Stream.Write(bCString("B"));
    Stream.Seek(0, bEStreamSeekMode_Begin);
    EXPECT_EQ(m_pGraph->ReadSaveGame(Stream), bEResult_Ok);
    EXPECT_EQ(Current(), "B");
    EXPECT_STREQ(m_pGraph->GetDefaultState().GetText(), "B");
    EXPECT_TRUE(TakeLog().empty()) << "A's actions are not exited";

    // A cycle of next states ends at the last new state.
    State("B")->SetNextState(State("C"));
    State("C")->SetNextState(State("D"));
    State("D")->SetNextState(State("B"));
    EXPECT_EQ(SaveRecord(), StringBytes("D"));
    State("B")->SetNextState(State("B"));
    EXPECT_EQ(SaveRecord(), StringBytes("B"));
    m_pGraph->SetCurrentState(nullptr);
    EXPECT_EQ(SaveRecord(), StringBytes(""));
}

TEST_F(StateGraph, AnUnreachableDefaultStateIsEnteredAtOnceAndAMissingSavedStateIsRefused)
{
    Chain();
    State("Island");
    m_pGraph->SetDefaultState(bCString("Island"));
    EXPECT_EQ(Current(), "Island") << "no path: the default state is entered at once";
    m_pGraph->SetDefaultState(bCString("Missing"));
    EXPECT_EQ(Current(), "Island");

    FaultCapture   Faults;
    bCMemoryStream Stream;
    Stream.Write(bCString("Missing"));
    Stream.Seek(0, bEStreamSeekMode_Begin);
    EXPECT_EQ(m_pGraph->ReadSaveGame(Stream), bEResult_False);
    EXPECT_TRUE(Faults.Reported("Missing"));
    EXPECT_EQ(Current(), "Island") << "the graph keeps its state";

    bCMemoryStream Short;
    Short.Write(static_cast<TSU16>(3));
    Short.Seek(0, bEStreamSeekMode_Begin);
    EXPECT_EQ(m_pGraph->ReadSaveGame(Short), bEResult_False);
    EXPECT_TRUE(Short.IsFailed());
    EXPECT_EQ(Current(), "Island");
}

// The enter script runs after the state's actions entered, the exit script
// before the old state's actions exit; both only while a game runs.
TEST_F(StateGraph, TheEnterAndExitScriptsRunAroundTheChangeInAGame)
{
    CGameSandbox &           Game    = m_Game;
    gCRecordingScriptAdmin & Scripts = m_Scripts;
    FaultCapture             Faults; // the fixture's entry without function
    char                     acFolder[4096];
    g_GetModuleFolder(acFolder, sizeof(acFolder));
    ASSERT_TRUE(Scripts.LoadScriptDLL(bCString((std::string(acFolder) + "/libscript_fixture_a.so").c_str())));
    struct CScriptLog : gCStateGraphAction
    {
        gCRecordingScriptAdmin * m_pScripts = nullptr;
        void                     OnEnter() override { g_StateGraphLog().push_back("enter, scripts " + Count()); }
        void                     OnExit() override { g_StateGraphLog().push_back("exit, scripts " + Count()); }
        std::string              Count() const { return std::to_string(m_pScripts->m_arrCalls.size()); }
    };
    for (char const * pcName : {"A", "B"})
    {
        auto * pAction      = new CScriptLog;
        pAction->m_pScripts = &Scripts;
        State(pcName)->AddAction(pAction);
        pAction->ReleaseReference();
    }
    m_pGraph->SetOnEnterState(eCScriptProxyScript(bCString("Fixture_Which")));
    m_pGraph->SetOnExitState(eCScriptProxyScript(bCString("Fixture_Echo")));

    Game.App().SetGameRunning(TSFalse);
    m_pGraph->SetCurrentState(State("A"));
    EXPECT_EQ(Current(), "A");
    EXPECT_TRUE(Scripts.m_arrCalls.empty()) << "no game runs";

    Game.App().SetGameRunning(TSTrue);
    TakeLog();
    m_pGraph->SetCurrentState(State("B"));
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"exit, scripts 1", "enter, scripts 1"}));
    ASSERT_EQ(Scripts.m_arrCalls.size(), 2u);
    EXPECT_EQ(Scripts.m_arrCalls[0].strName, "Fixture_Echo");
    EXPECT_EQ(Scripts.m_arrCalls[1].strName, "Fixture_Which");
    for (auto const & Call : Scripts.m_arrCalls)
    {
        EXPECT_EQ(Call.pSelf, m_pEntity);
        EXPECT_EQ(Call.pOther, nullptr);
        EXPECT_EQ(Call.iParam, 0);
    }
}

// State data block: u16 1, the layout as four i32, the actions, then the
// transitions; a transition to a missing state is written with an empty
// name, and one whose target was renamed with the new name.
TEST_F(StateGraph, TheStateDataBlockBytes)
{
    gCStateGraphState * pA = State("A");
    gCStateGraphState * pB = State("B");
    ASSERT_TRUE(pA->AddTransition(pB));
    pB->SetName(bCString("Renamed"));

    bCMemoryStream Stream;
    ASSERT_TRUE(pA->OnWrite(Stream));
    bCMemoryStream Expected;
    Expected.Write(static_cast<TSU16>(1));
    for (TSI32 iValue : {0, 0, 128, 128})
        Expected.Write(iValue);
    Expected.Write(static_cast<TSU32>(0));
    Expected.Write(static_cast<TSU32>(1));
    Expected.Write(static_cast<TSU16>(1));
    Expected.Write(bCString("Renamed"));
    EXPECT_EQ(g_NavContents(Stream), g_NavContents(Expected));

    // Read back: the transition resolves by name on first use.
    Stream.Seek(0, bEStreamSeekMode_Begin);
    gCStateGraphState * pC = State("C");
    ASSERT_TRUE(pC->OnRead(Stream));
    EXPECT_EQ(pC->GetTransitionCount(), 1);
    EXPECT_EQ(pC->GetTransitionAt(0).GetTargetState(), pB);

    // A transition read with a name no state has resolves to none and is
    // written with an empty name.
    bCMemoryStream Missing;
    Missing.Write(static_cast<TSU16>(1));
    for (TSI32 iValue : {1, 2, 3, 4})
        Missing.Write(iValue);
    Missing.Write(static_cast<TSU32>(0));
    Missing.Write(static_cast<TSU32>(1));
    Missing.Write(static_cast<TSU16>(1));
    Missing.Write(bCString("Gone"));
    Missing.Seek(0, bEStreamSeekMode_Begin);
    gCStateGraphState * pD = State("D");
    ASSERT_TRUE(pD->OnRead(Missing));
    EXPECT_EQ(pD->GetEditorLayout().GetRight(), 3);
    EXPECT_EQ(pD->GetTransitionAt(0).GetTargetState(), nullptr);
    bCMemoryStream Written;
    pD->OnWrite(Written);
    std::string const strBytes = g_NavContents(Written);
    std::string const strTail  = std::string("\x01\x00", 2) + StringBytes("");
    ASSERT_GE(strBytes.size(), strTail.size());
    EXPECT_EQ(strBytes.substr(strBytes.size() - strTail.size()), strTail) << "u16 1 and an empty name";

    // Out of range: an empty transition, no action, no state.
    EXPECT_EQ(pD->GetTransitionAt(5).GetTargetState(), nullptr);
    EXPECT_EQ(pD->GetTransitionAt(-1).GetOwner(), nullptr);
    EXPECT_EQ(pD->GetActionAt(0), nullptr);
    EXPECT_EQ(m_pGraph->GetStateAt(99), nullptr);
    EXPECT_EQ(m_pGraph->GetStateAt(-1), nullptr);

    // Transitions refused: to itself, twice, to another graph's state.
    EXPECT_FALSE(pA->AddTransition(pA));
    EXPECT_FALSE(pA->AddTransition(pB));
    gCStateGraphState * pStray = static_cast<gCStateGraphState *>(gCStateGraphState::CreateObject());
    EXPECT_FALSE(pA->AddTransition(pStray));
    pStray->ReleaseReference();
    EXPECT_EQ(pA->GetTransitionCount(), 1);
}

// The component's stream carries the states with their actions, filters
// and transitions; read into a new component they come back in order and
// bound to it.
TEST_F(StateGraph, TheComponentStreamRoundTrips)
{
    Chain();
    gCStateGraphActionTestLog * pLog = g_AddTestLog(State("A"), "first", gEStateGraphEventType_Touch);
    auto * pGate   = static_cast<gCStateGraphEventFilterTestGate *>(gCStateGraphEventFilterTestGate::CreateObject());
    pGate->m_bPass = TSTrue;
    pLog->AccessEventFilter().Add(pGate);
    pGate->ReleaseReference();
    g_AddTestLog(State("A"), "second");

    bCMemoryStream Stream;
    bCPropertyObjectTypeBase::WriteObject(Stream, m_pGraph);
    Stream.Seek(0, bEStreamSeekMode_Begin);
    bCObjectBase * pObject = bCPropertyObjectTypeBase::ReadObject(Stream);
    ASSERT_NE(pObject, nullptr);
    ASSERT_TRUE(pObject->IsKindOf(&gCStateGraph_PS::GetThisType()));
    auto * pRead = static_cast<gCStateGraph_PS *>(pObject);
    ASSERT_EQ(pRead->GetStateCount(), 3);
    EXPECT_STREQ(pRead->GetDefaultState().GetText(), "A");
    gCStateGraphState * pA = pRead->GetStateAt(0);
    EXPECT_EQ(pA->GetGraph(), pRead);
    ASSERT_EQ(pA->GetActionCount(), 2);
    auto * pFirst = static_cast<gCStateGraphActionTestLog *>(pA->GetActionAt(0));
    EXPECT_STREQ(pFirst->m_strTag.GetText(), "first");
    EXPECT_EQ(pFirst->GetEventType().GetValue(), gEStateGraphEventType_Touch);
    EXPECT_EQ(pFirst->GetState(), pA);
    ASSERT_EQ(pFirst->GetEventFilter().GetCount(), 1);
    EXPECT_TRUE(static_cast<gCStateGraphEventFilterTestGate *>(pFirst->GetEventFilter()[0])->m_bPass);
    EXPECT_EQ(pA->GetTransitionAt(0).GetTargetState(), pRead->GetStateAt(1));
    pRead->OnProcess();
    EXPECT_EQ(pRead->GetCurrentState(), pA);
    pRead->ReleaseReference();
}

// Counts beyond the bytes left or 65,536 fail the stream with a report; an
// unknown action class is left out by name, the rest keeps its order.
TEST_F(StateGraph, BadDataBlocksFailClearly)
{
    struct SCase
    {
        char const * pcWhat;
        TSU32        u32Count;
    };
    for (SCase const & Case :
         {SCase{"beyond the bytes left", 1000}, SCase{"beyond the cap", 70000}, SCase{"the largest u32", 0xFFFFFFFFu}})
    {
        FaultCapture   Faults;
        bCMemoryStream Stream;
        Stream.Write(static_cast<TSU16>(1));
        Stream.Write(Case.u32Count);
        Stream.Write(std::string(64, '\0').data(), 64);
        Stream.Seek(0, bEStreamSeekMode_Begin);
        auto * pGraph = static_cast<gCStateGraph_PS *>(gCStateGraph_PS::CreateObject());
        EXPECT_FALSE(pGraph->OnRead(Stream)) << Case.pcWhat;
        EXPECT_TRUE(Stream.IsFailed()) << Case.pcWhat;
        EXPECT_TRUE(Faults.Reported("states do not fit")) << Case.pcWhat;
        EXPECT_EQ(pGraph->GetStateCount(), 0);
        pGraph->ReleaseReference();

        FaultCapture   ActionFaults;
        bCMemoryStream Actions;
        Actions.Write(static_cast<TSU16>(1));
        Actions.Write(Case.u32Count);
        Actions.Seek(0, bEStreamSeekMode_Begin);
        auto * pAction = static_cast<gCStateGraphAction *>(gCStateGraphActionTestLog::CreateObject());
        EXPECT_FALSE(pAction->OnRead(Actions));
        EXPECT_TRUE(ActionFaults.Reported("event filters do not fit")) << Case.pcWhat;
        pAction->ReleaseReference();
    }

    // A state with three actions, the middle one of a class renamed to one
    // the registry does not know.
    gCStateGraphState * pA = State("A");
    g_AddTestLog(pA, "one");
    g_AddTestSpy(pA, "two");
    g_AddTestLog(pA, "three");
    bCMemoryStream Stream;
    ASSERT_TRUE(pA->OnWrite(Stream));
    std::string       strBytes = g_NavContents(Stream);
    std::string const strClass = "gCStateGraphActionTestSpy";
    std::size_t const uAt      = strBytes.find(strClass);
    ASSERT_NE(uAt, std::string::npos);
    strBytes.replace(uAt, strClass.size(), "gCStateGraphActionTestSpx");
    bCMemoryStream Changed;
    Changed.Write(strBytes.data(), static_cast<TSU32>(strBytes.size()));
    Changed.Seek(0, bEStreamSeekMode_Begin);
    FaultCapture        Faults;
    gCStateGraphState * pRead = State("B");
    EXPECT_TRUE(pRead->OnRead(Changed));
    EXPECT_FALSE(Changed.IsFailed());
    EXPECT_TRUE(Faults.Reported("gCStateGraphActionTestSpx"));
    ASSERT_EQ(pRead->GetActionCount(), 2);
    EXPECT_STREQ(static_cast<gCStateGraphActionTestLog *>(pRead->GetActionAt(0))->m_strTag.GetText(), "one");
    EXPECT_STREQ(static_cast<gCStateGraphActionTestLog *>(pRead->GetActionAt(1))->m_strTag.GetText(), "three");

    // Every cut of the block fails without a crash.
    std::string const strWhole = g_NavContents(Stream);
    for (std::size_t uCut = 0; uCut < strWhole.size(); ++uCut)
    {
        FaultCapture   CutFaults;
        bCMemoryStream Cut;
        Cut.Write(strWhole.data(), static_cast<TSU32>(uCut));
        Cut.Seek(0, bEStreamSeekMode_Begin);
        auto * pState = static_cast<gCStateGraphState *>(gCStateGraphState::CreateObject());
        EXPECT_FALSE(pState->OnRead(Cut) && !Cut.IsFailed()) << uCut;
        pState->ReleaseReference();
    }
}

// "New:" offers the classes derived from the action base without the
// prefix; a text matches without regard to case; unknown text adds nothing
// and still succeeds. Entries are numbered "%02i: <name>".
TEST_F(StateGraph, TheNewEntryAddsActionsByTheirShortName)
{
    gCStateGraphState *  pA = State("A");
    bTObjArray<bCString> arrChoices;
    gSNewStateGraphActionProperty::GetChoices(arrChoices);
    std::vector<std::string> arrNames;
    for (TSI32 i = 0; i < arrChoices.GetCount(); ++i)
        arrNames.push_back(arrChoices[i].GetText());
    EXPECT_NE(std::find(arrNames.begin(), arrNames.end(), "TestLog"), arrNames.end());
    EXPECT_NE(std::find(arrNames.begin(), arrNames.end(), "TestSpy"), arrNames.end());
    EXPECT_EQ(std::find(arrNames.begin(), arrNames.end(), ""), arrNames.end()) << "the base is not offered";
    EXPECT_EQ(std::find(arrNames.begin(), arrNames.end(), "gCStateGraphEventFilterTestGate"), arrNames.end());

    ASSERT_EQ(pA->GetNativePropertyCount(), 1);
    bCPropertyConverterPtr pNew = pA->GetNativePropertyAt(0);
    ASSERT_TRUE(pNew);
    EXPECT_STREQ(pNew->GetPropertyName().GetText(), "New:");
    bCString strText;
    pNew->GetPropertyCategory(strText);
    EXPECT_STREQ(strText.GetText(), "Actions");
    pNew->GetPropertyDescription(strText);
    EXPECT_STREQ(strText.GetText(), "Insert a new action");

    EXPECT_TRUE(pNew->SetValueFromString(bCString("tEsTlOg")));
    EXPECT_TRUE(pNew->SetValueFromString(bCString("NoSuchAction")));
    EXPECT_TRUE(pNew->SetValueFromString(bCString("TESTSPY")));
    ASSERT_EQ(pA->GetActionCount(), 2);
    EXPECT_TRUE(pA->GetActionAt(0)->IsKindOf(&gCStateGraphActionTestLog::GetThisType()));
    EXPECT_EQ(pA->GetActionAt(1)->GetState(), pA);
    EXPECT_EQ(pA->GetActionAt(1)->GetReferenceCount(), 1u) << "the state's reference only";

    ASSERT_EQ(pA->GetNativePropertyCount(), 3);
    EXPECT_STREQ(pA->GetNativePropertyAt(0)->GetPropertyName().GetText(), "01: TestLog");
    EXPECT_STREQ(pA->GetNativePropertyAt(1)->GetPropertyName().GetText(), "02: TestSpy");
    pA->GetNativePropertyAt(0)->GetPropertyDescription(strText);
    EXPECT_STREQ(strText.GetText(), "This action logs its calls.");
    EXPECT_STREQ(pA->GetNativePropertyAt(2)->GetPropertyName().GetText(), "New:");
    EXPECT_FALSE(pA->GetNativePropertyAt(3));
}

// The class switch of any one component stops the processing of all;
// events still arrive.
TEST_F(StateGraph, TheClassSwitchStopsEveryComponentsProcessing)
{
    g_AddTestLog(State("A"), "a", gEStateGraphEventType_Trigger);
    m_pGraph->AccessDefaultState() = "A";
    auto * pOtherGraph             = static_cast<gCStateGraph_PS *>(gCStateGraph_PS::CreateObject());

    m_pGraph->EnterProcessingRange();
    pOtherGraph->EnableClassProcessing(TSFalse);
    EXPECT_FALSE(m_pGraph->IsClassProcessingEnabled());
    eCProcessor::GetInstance().Process(0x10);
    EXPECT_EQ(Current(), "-") << "not processed";
    m_pGraph->OnProcess();
    m_pGraph->OnTrigger(m_pOther, nullptr);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"a:Event1", "a:Enter"})) << "events still arrive";
    pOtherGraph->EnableClassProcessing(TSTrue);
    m_pGraph->SetCurrentState(nullptr);
    eCProcessor::GetInstance().Process(0x10);
    EXPECT_EQ(Current(), "A");
    m_pGraph->ExitProcessingRange();
    pOtherGraph->ReleaseReference();
}

// An action whose call deletes its own state, replaces the states or copies
// over the graph: the pass ends, the graph stays usable.
TEST_F(StateGraph, AnActionThatDeletesItsStateLeavesTheGraphUsable)
{
    g_AddTestLog(State("A"), "doomed");
    g_AddTestLog(State("A"), "after");
    Chain();
    ASSERT_EQ(Current(), "A");
    TakeLog();
    gCStateGraphActionTestLog::ms_pfnOnProcess = [](gCStateGraphActionTestLog & a_Action)
    {
        if (a_Action.m_strTag == bCString("doomed") && a_Action.GetGraph())
            a_Action.GetGraph()->DeleteState(bCString("A"));
    };
    m_pGraph->OnProcess();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"doomed:Process@0.00", "doomed:Exit", "after:Exit"}))
        << "the exit runs; the pass of the deleted state ends";
    EXPECT_EQ(Current(), "-");
    EXPECT_EQ(m_pGraph->GetStateCount(), 2);
    gCStateGraphActionTestLog::ms_pfnOnProcess = nullptr;
    m_pGraph->SetDefaultState(bCString("B"));
    EXPECT_EQ(Current(), "B");

    // Copying another graph over this one from inside a pass.
    g_AddTestLog(State("B"), "copier", gEStateGraphEventType_None, TSTrue);
    m_pGraph->SetCurrentState(State("C"));
    m_pGraph->SetCurrentState(State("B"));
    static gCStateGraph_PS * s_pSource = nullptr;
    s_pSource                          = static_cast<gCStateGraph_PS *>(gCStateGraph_PS::CreateObject());
    s_pSource->InsertNewState(bCString("X"));
    gCStateGraphActionTestLog::ms_pfnOnProcess = [](gCStateGraphActionTestLog & a_Action)
    {
        if (gCStateGraph_PS * pGraph = a_Action.GetGraph())
            *pGraph = *s_pSource;
    };
    m_pGraph->OnProcess();
    gCStateGraphActionTestLog::ms_pfnOnProcess = nullptr;
    EXPECT_EQ(m_pGraph->GetStateCount(), 1);
    EXPECT_EQ(Current(), "-");
    m_pGraph->SetDefaultState(bCString("X"));
    EXPECT_EQ(Current(), "X") << "the copied states belong to this graph";
    EXPECT_NE(m_pGraph->GetStateAt(0), s_pSource->GetStateAt(0)) << "copied deeply";
    s_pSource->ReleaseReference();
    s_pSource = nullptr;
}

// Delete, insert and the deep copies of the copy constructor and of
// assignment.
TEST_F(StateGraph, StatesAreInsertedDeletedAndCopiedDeeply)
{
    Chain();
    EXPECT_EQ(m_pGraph->InsertNewState(bCString("A")), nullptr) << "the name exists";
    g_AddTestLog(State("B"), "b");
    m_pGraph->GoToState(bCString("C"));
    TakeLog();
    EXPECT_FALSE(m_pGraph->DeleteState(bCString("Nope")));
    EXPECT_TRUE(m_pGraph->DeleteState(bCString("B")));
    EXPECT_EQ(State("A")->GetTransitionIndex(m_pGraph->GetStateByName(bCString("C"))), -1);
    EXPECT_EQ(State("A")->GetTransitionCount(), 0) << "the transition to B is gone";
    EXPECT_EQ(State("A")->GetNextState(), nullptr) << "the path is cleared";
    EXPECT_EQ(Current(), "A");
    EXPECT_TRUE(m_pGraph->DeleteState(bCString("A")));
    EXPECT_EQ(Current(), "-");
    m_pGraph->SetDefaultState(bCString("C"));

    g_AddTestLog(State("C"), "c");
    State("D")->AddTransition(State("C"));
    gCStateGraph_PS Copy(*m_pGraph);
    ASSERT_EQ(Copy.GetStateCount(), 2);
    EXPECT_NE(Copy.GetStateAt(0), m_pGraph->GetStateAt(0));
    EXPECT_EQ(Copy.GetStateAt(0)->GetGraph(), &Copy);
    EXPECT_EQ(Copy.GetStateAt(1)->GetTransitionAt(0).GetTargetState(), Copy.GetStateAt(0));
    EXPECT_NE(Copy.GetStateAt(0)->GetActionAt(0), m_pGraph->GetStateAt(0)->GetActionAt(0));

    gCStateGraph_PS Assigned;
    Assigned = *m_pGraph;
    ASSERT_EQ(Assigned.GetStateCount(), 2);
    EXPECT_EQ(Assigned.GetStateAt(0)->GetGraph(), &Assigned);
    Assigned.SetCurrentState(Assigned.GetStateAt(1));
    EXPECT_EQ(Assigned.GetCurrentState(), Assigned.GetStateAt(1)) << "the assigned graph can enter its states";
    EXPECT_EQ(m_pGraph->GetStateAt(0)->GetGraph(), m_pGraph) << "the source's states stay its own";
    Assigned.SetCurrentState(m_pGraph->GetStateAt(0));
    EXPECT_EQ(Assigned.GetCurrentState(), Assigned.GetStateAt(1)) << "another graph's state is ignored";
}
