// The follow-state, stop and trigger-target actions: their registration
// tables and texts, the follow state by default and at an event, the stop's
// held time and cleared path, the trigger's targets and time offset, the
// target graphs sent toward a state, and the dispatcher with its table by
// event type and its guard against dispatch loops.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/physics/admin/ts_contactiterator.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/core/ts_timer.h"
#include "game/stategraph/ts_stategraphactionfollowstate.h"
#include "game/stategraph/ts_stategraphactiontrigger.h"
#include "ts_gametesting.h"
#include "ts_propertytable.h"
#include "ts_stategraphtesting.h"

namespace
{
    // Simulated time in milliseconds, read by the timer through SGActionClock. SGActionFrame adds
    // to it and nothing resets it between tests, so the timer never sees time run backwards.
    TSU32 g_u32SGActionClock = 0;

    TSU32 SGActionClock(void *)
    {
        return g_u32SGActionClock;
    }
    // Replaces the timer's sleep with nothing, so a frame costs no real waiting and the tests
    // don't depend on the machine's speed.
    void SGActionNoSleep(TSU32, void *) {}

    // Runs one timer update with a fixed frame length. With 100, the states then add 0.1 s to
    // their state time on each OnProcess, because OnProcess reads the timer's frame time but
    // doesn't advance the timer. One call in SetUp therefore serves a whole test: successive
    // OnProcess calls see state times 0.0, 0.1, 0.2, 0.3.
    void SGActionFrame(TSU32 a_u32Milliseconds)
    {
        eCTimer & Timer = eCTimer::GetInstance();
        Timer.SetClock(&SGActionClock, nullptr);
        Timer.SetSleep(&SGActionNoSleep, nullptr);
        Timer.SetFixedFrameTime(static_cast<TSF32>(a_u32Milliseconds));
        // The clock has to move before Update reads it, by the same amount as the fixed frame
        // time, so that both ways of measuring the frame agree.
        g_u32SGActionClock += a_u32Milliseconds;
        Timer.Update(TSFalse);
    }

    // An entity that records its notifications ("<name>:<call>(...)") and
    // passes them on to its components.
    class CSGRecordingEntity : public eCDynamicEntity
    {
    public:
        explicit CSGRecordingEntity(std::string a_strName) : m_strName(std::move(a_strName)) {}

        // Logs before calling the base class. The base passes the call to the components, where a
        // dispatcher may notify further entities at once, so logging first keeps nested
        // notifications in the order in which they were caused.
        void OnTrigger(eCEntity * a_pEntity, eCEntity * a_pOther) override
        {
            Log("Trigger", a_pEntity, a_pOther);
            eCDynamicEntity::OnTrigger(a_pEntity, a_pOther);
        }
        void OnUntrigger(eCEntity * a_pEntity, eCEntity * a_pOther) override
        {
            Log("Untrigger", a_pEntity, a_pOther);
            eCDynamicEntity::OnUntrigger(a_pEntity, a_pOther);
        }
        // A touch has one entity argument, so the second name in the entry is always "null". The
        // iterator goes to Log by address because Log compares its identity as well as its
        // validity.
        void OnTouch(eCEntity * a_pOther, eCContactIterator & a_Contacts) override
        {
            Log("Touch", a_pOther, nullptr, &a_Contacts);
            eCDynamicEntity::OnTouch(a_pOther, a_Contacts);
        }
        void OnUntouch(eCEntity * a_pOther, eCContactIterator & a_Contacts) override
        {
            Log("Untouch", a_pOther, nullptr, &a_Contacts);
            eCDynamicEntity::OnUntouch(a_pOther, a_Contacts);
        }
        // The two integers are joined as text, 12 and 3 giving "12,3", so that a test can see
        // whether a dispatcher passed them on unchanged.
        void OnDamage(eCEntity * a_pEntity, eCEntity * a_pOther, TSI32 a_iDamage, TSI32 a_iKind,
                      eCContactIterator & a_Contacts) override
        {
            Log("Damage", a_pEntity, a_pOther, &a_Contacts, std::to_string(a_iDamage) + "," + std::to_string(a_iKind));
            eCDynamicEntity::OnDamage(a_pEntity, a_pOther, a_iDamage, a_iKind, a_Contacts);
        }

        // Tells three cases apart: "null" for no entity, "?" for an entity of another class,
        // otherwise the recorded name. The cast comes before the null test, which is fine because
        // dynamic_cast of a null pointer gives null.
        static std::string NameOf(eCEntity * a_pEntity)
        {
            auto * pRecording = dynamic_cast<CSGRecordingEntity *>(a_pEntity);
            return a_pEntity ? (pRecording ? pRecording->m_strName : "?") : "null";
        }

    private:
        // Builds one entry from the parts that are present, for example
        // "target:Damage(owner,owner,12,3,own invalid)". Without values and contacts it ends after
        // the two names, as in "t1:Trigger(owner,null)". The expected lists compare whole strings,
        // so a change to the format touches all of them.
        void Log(char const * a_pcCall, eCEntity * a_pEntity, eCEntity * a_pOther,
                 eCContactIterator * a_pContacts = nullptr, std::string const & a_strValues = "")
        {
            std::string strEntry = m_strName + ":" + a_pcCall + "(" + NameOf(a_pEntity) + "," + NameOf(a_pOther);
            if (!a_strValues.empty())
                strEntry += "," + a_strValues;
            // "shared" means the very object g_InvalidContact, found by comparing addresses; "own"
            // means any other iterator. The second word is the iterator's own answer to IsValid.
            if (a_pContacts)
                strEntry += std::string(",") + (a_pContacts == &g_InvalidContact ? "shared" : "own") +
                            (a_pContacts->IsValid() ? " valid" : " invalid");
            // Test log actions and filter gates write to this same list, so their entries and the
            // entities' appear interleaved in the order in which they happened.
            g_StateGraphLog().push_back(strEntry + ")");
        }

        std::string m_strName;
    };

    // Gives each test a started sandbox, an entity "owner" with an empty state graph, and helpers
    // to build further states, actions and entities. The two arrays hold the references that
    // TearDown gives back, so whatever MakeEntity returns needs no release in a test.
    class StateGraphActions : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // A fatal assertion in SetUp makes the test body be skipped, but TearDown still runs;
            // the arrays are empty then, so its loops do nothing.
            ASSERT_EQ(m_Game.Start(""), bEResult_Ok);
            // The log is global and may still hold entries from an earlier test.
            g_StateGraphLog().clear();
            m_pOwner = MakeEntity("owner", &m_pGraph);
            SGActionFrame(100);
        }
        void TearDown() override
        {
            // Gives back the references from CreateObject. The graphs were also added to their
            // entities as property sets, which are torn down with the entities below.
            for (gCStateGraph_PS * pGraph : m_arrGraphs)
                pGraph->ReleaseReference();
            for (CSGRecordingEntity * pEntity : m_arrEntities)
            {
                // Destroy has to come before the release, since the release may drop the last
                // reference and leave the pointer dangling.
                pEntity->Destroy();
                pEntity->ReleaseReference();
            }
            // The timer is a single instance shared by all tests in the process, so it is
            // restarted after use.
            eCTimer::GetInstance().Restart();
        }
        // Creates an entity and, when a_ppGraph is given, attaches a new state graph and returns
        // it through that pointer. Without it the entity has no graph, which suits plain targets.
        // The caller gets borrowed pointers, valid until TearDown.
        CSGRecordingEntity * MakeEntity(char const * a_pcName, gCStateGraph_PS ** a_ppGraph = nullptr)
        {
            auto * pEntity = new CSGRecordingEntity(a_pcName);
            pEntity->Create();
            m_arrEntities.push_back(pEntity);
            if (a_ppGraph)
            {
                *a_ppGraph = static_cast<gCStateGraph_PS *>(gCStateGraph_PS::CreateObject());
                EXPECT_TRUE(pEntity->AddPropertySet(*a_ppGraph));
                m_arrGraphs.push_back(*a_ppGraph);
            }
            return pEntity;
        }
        // Finds the state or inserts it on first use, so State("B") can be written repeatedly in a
        // test and means the same object each time. A misspelt name therefore creates a new state
        // instead of failing.
        static gCStateGraphState * State(gCStateGraph_PS * a_pGraph, char const * a_pcName)
        {
            gCStateGraphState * pState = a_pGraph->GetStateByName(bCString(a_pcName));
            return pState ? pState : a_pGraph->InsertNewState(bCString(a_pcName));
        }
        gCStateGraphState *       State(char const * a_pcName) { return State(m_pGraph, a_pcName); }
        // Appends a new action to the state. The order of the Add calls matters, because the
        // actions are handled in that order and GetActionAt counts by it.
        template <typename T> T * Add(gCStateGraphState * a_pState)
        {
            auto * pAction = static_cast<T *>(T::CreateObject());
            a_pState->AddAction(pAction);
            // Drops the creation reference, leaving the state to keep the action alive. The
            // returned pointer is borrowed and must not be used after the action has been removed
            // from its state.
            pAction->ReleaseReference();
            return pAction;
        }
        // A graph without a current state gives "-", so comparisons need no null check and a
        // failure prints readable text.
        static std::string Current(gCStateGraph_PS * a_pGraph)
        {
            return a_pGraph->GetCurrentState() ? a_pGraph->GetCurrentState()->GetName().GetText() : "-";
        }
        // Swapping with an empty list returns the entries and clears the log in one step, so each
        // call yields just what happened since the one before. A call whose result is ignored
        // discards setup noise.
        static std::vector<std::string> TakeLog()
        {
            std::vector<std::string> arrLog;
            arrLog.swap(g_StateGraphLog());
            return arrLog;
        }
        // The position in a_arrTargets becomes the target index: with {t1, t2, t3}, index 1 means
        // t2 and index 3 is already past the end.
        void AddTargets(gCStateGraph_PS * a_pGraph, std::vector<eCEntity *> const & a_arrTargets)
        {
            bTObjArray<eCEntityProxy> arrTargets;
            for (eCEntity * pTarget : a_arrTargets)
                arrTargets.Add(eCEntityProxy(pTarget));
            a_pGraph->SetTriggerTargets(arrTargets);
        }

    protected:
        // Declared first and so destroyed last, after the other members; TearDown has released the
        // entities and graphs by then.
        CGameSandbox                      m_Game;
        std::vector<CSGRecordingEntity *> m_arrEntities;
        std::vector<gCStateGraph_PS *>    m_arrGraphs;
        CSGRecordingEntity *              m_pOwner = nullptr;
        gCStateGraph_PS *                 m_pGraph = nullptr;
    };
} // namespace

TEST_F(StateGraphActions, RegistrationTablesDefaultsAndTexts)
{
    g_ExpectProperties(
        gCStateGraphActionFollowState::GetThisType(),
        {{"InteruptCurrentState", "Event", "Determines weather the current state should be interupted", 0},
         {"FollowStateName", "Action", "The state to change to", 1}});
    g_ExpectProperties(gCStateGraphActionStop::GetThisType(),
                       {{"TimeOffset", "Time", "The time offset for this action", 0}});
    g_ExpectProperties(
        gCStateGraphActionTrigger::GetThisType(),
        {{"TimeOffset", "Time", "The time offset for this action", 0},
         {"TriggerTargetIndex", "Action", "The index of the target to trigger. -1 to trigger all targets.", 0, "long"},
         {"UnTriggerOnExit", "Action", "Determines wheather the target should be untriggered when state was left", 0}});
    g_ExpectProperties(gCStateGraphActionTriggerState::GetThisType(),
                       {{"TimeOffset", "Time", "The time offset for this action", 0},
                        {"TriggerStateTargetIndex", "Action",
                         "The index of the target to triggerstate. -1 to triggerstate all targets.", 0, "long"},
                        {"TriggerStateName", "Action", "Determines the target state to trigger", 0}});
    g_ExpectProperties(gCStateGraphActionEventDispatcher::GetThisType(),
                       {{"TriggerTargetIndex", "Action",
                         "The index of the target to eventdispatcher. -1 to eventdispatcher all targets.", 0, "long"},
                        {"DispatchEventSource", "Action",
                         "Dispatch the event source entity and not the owner of this state graph.", 0}});
    // The table comparison above is followed by a separate check of this property's patchable
    // flag, looked up by name.
    EXPECT_TRUE(
        gCStateGraphActionFollowState::GetThisType().FindPropertyTemplate(bCString("FollowStateName"))->IsPatchable());

    // Made by the registry: the non-zero defaults.
    auto * pTrigger =
        static_cast<gCStateGraphActionTrigger *>(bCPropertyObjectTypeBase::QueryNewObject("gCStateGraphActionTrigger"));
    ASSERT_NE(pTrigger, nullptr);
    EXPECT_EQ(pTrigger->GetTriggerTargetIndex(), -1);
    EXPECT_TRUE(pTrigger->GetUnTriggerOnExit());
    // One string is reused for all the texts, so each call must replace the former content rather
    // than append to it.
    bCString strText;
    pTrigger->GetActionDescription(strText);
    EXPECT_STREQ(strText.GetText(), "-1");
    pTrigger->GetDescription(strText);
    EXPECT_STREQ(strText.GetText(), "This action triggers an other entity.");
    pTrigger->ReleaseReference();
    gCStateGraphActionTriggerState TriggerState;
    EXPECT_EQ(TriggerState.GetTriggerStateTargetIndex(), -1);
    TriggerState.GetDescription(strText);
    EXPECT_STREQ(strText.GetText(), "This action triggerstates an other entity.");
    gCStateGraphActionEventDispatcher Dispatcher;
    EXPECT_EQ(Dispatcher.GetTriggerTargetIndex(), -1);
    EXPECT_FALSE(Dispatcher.GetDispatchEventSource());
    Dispatcher.GetDescription(strText);
    EXPECT_STREQ(strText.GetText(), "This action dispatches events to other entities.");
    gCStateGraphActionStop Stop;
    Stop.GetDescription(strText);
    EXPECT_STREQ(strText.GetText(), "This action stops the state graphs current state way.");
    // Filled beforehand so that the check proves GetActionDescription writes an empty text; an
    // untouched string would still read "x".
    strText = "x";
    Stop.GetActionDescription(strText);
    EXPECT_STREQ(strText.GetText(), "");

    // The follow state's summary names the event type.
    gCStateGraphActionFollowState Follow;
    Follow.AccessFollowStateName() = "Open";
    // Indexed by the numeric value of the event type, from 0 for None, shown as "Follow", to 9.
    // The order must match the enumeration: Trigger is 1 and Damage is 5, as the "Event1" and
    // "Gate5" log entries in later tests also show.
    char const * arrNames[]        = {"Follow", "Trigger",      "Untrigger",     "Touch",      "Untouch",
                                      "Damage", "FirstTrigger", "LastUntrigger", "FirstTouch", "LastUntouch"};
    for (TSI32 i = 0; i < 10; ++i)
    {
        Follow.AccessEventType() = static_cast<gEStateGraphEventType>(i);
        Follow.GetActionDescription(strText);
        EXPECT_EQ(std::string(strText.GetText()), std::string(arrNames[i]) + " State: Open");
    }
    Follow.GetDescription(strText);
    EXPECT_STREQ(strText.GetText(), "This action allows you to trigger an other state if an event occures. If event "
                                    "type is none the state is the default follow state.");

    // Times as written.
    struct STime
    {
        TSF32        fSeconds;
        char const * pcText;
    };
    // Whole seconds are padded to two digits, but fractional ones are not, so 2.5 gives
    // "00:00:2.5". 3725 s is 1 * 3600 + 2 * 60 + 5, hence "01:02:05".
    for (STime const & Time : {STime{5.0f, "00:00:05"}, STime{2.5f, "00:00:2.5"}, STime{3725.0f, "01:02:05"}})
    {
        bCPropertyTypeConverterTimeInSec::ValueToText(Time.fSeconds, strText);
        EXPECT_STREQ(strText.GetText(), Time.pcText);
    }
}

// Event type None: at the end of the owning state the graph walks the
// transitions state by state; without a path it clears every path and
// jumps.
TEST_F(StateGraphActions, TheDefaultFollowStateWalksOrJumps)
{
    gCStateGraphState * pA = State("A");
    pA->AddTransition(State("B"));
    State("B")->AddTransition(State("C"));
    // C is two transitions away from A, so the walk needs two frames and has to pass through B.
    Add<gCStateGraphActionFollowState>(pA)->AccessFollowStateName() = "C";
    g_AddTestLog(State("B"), "b");
    // The graph has no current state yet, and naming the default enters it at once, as the
    // assertion below confirms.
    m_pGraph->SetDefaultState(bCString("A"));
    ASSERT_EQ(Current(m_pGraph), "A");
    m_pGraph->OnProcess();
    EXPECT_EQ(Current(m_pGraph), "B");
    // B has been entered but not processed: a state change ends the frame's work, and B's first
    // process comes with the next OnProcess.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"b:Enter"})) << "the intermediate state runs its actions";
    m_pGraph->OnProcess();
    EXPECT_EQ(Current(m_pGraph), "C");

    // Unreachable: every path cleared, the follow state current directly.
    gCStateGraphState * pD                                          = State("D");
    // D has no transitions, so no path to A can be found and the action has to jump.
    Add<gCStateGraphActionFollowState>(pD)->AccessFollowStateName() = "A";
    State("C")->SetNextState(State("B")); // a stale path elsewhere
    m_pGraph->SetCurrentState(pD);
    m_pGraph->OnProcess();
    EXPECT_EQ(Current(m_pGraph), "A");
    EXPECT_EQ(State("C")->GetNextState(), nullptr) << "every path is cleared";

    // The owning state itself: no path, no new entry.
    gCStateGraphState * pE                                          = State("E");
    Add<gCStateGraphActionFollowState>(pE)->AccessFollowStateName() = "E";
    g_AddTestLog(pE, "e");
    m_pGraph->SetCurrentState(pE);
    // Discards the entry's own log, so that a second "e:Enter" would show up in the comparison
    // below.
    TakeLog();
    m_pGraph->OnProcess();
    m_pGraph->OnProcess();
    EXPECT_EQ(Current(m_pGraph), "E");
    // The state time runs on from 0.00 to 0.10, which shows that following to itself neither
    // restarts the state nor enters it again.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"e:Process@0.00", "e:Finished", "e:Process@0.10", "e:Finished"}));
}

// An interrupting FollowState moves one step at the event, even while the
// state is held; the actions after it still get that event (and enter)
// after their state was left.
TEST_F(StateGraphActions, AnInterruptingFollowStateMovesAtTheEvent)
{
    gCStateGraphState * pA = State("A");
    pA->AddTransition(State("B"));
    State("B")->AddTransition(State("C"));
    // Holds A, so that an ordinary end of the state can't explain the move to B.
    g_AddTestLog(pA, "hold", gEStateGraphEventType_None, TSTrue);
    auto * pFollow                        = Add<gCStateGraphActionFollowState>(pA);
    pFollow->AccessFollowStateName()      = "C";
    pFollow->AccessEventType()            = gEStateGraphEventType_Trigger;
    pFollow->AccessInteruptCurrentState() = TSTrue;
    // Added after the follow state on purpose: it is reached in the same pass over the actions,
    // once A has already been left.
    g_AddTestLog(pA, "late", gEStateGraphEventType_Trigger);
    m_pGraph->SetDefaultState(bCString("A"));
    TakeLog();

    CSGRecordingEntity * pOther = MakeEntity("other");
    m_pGraph->OnTrigger(pOther, nullptr);
    EXPECT_EQ(Current(m_pGraph), "B") << "one step along the path";
    // "hold:Exit" comes first because the follow state changes the state from inside the event
    // handling. The loop over A's actions then goes on to "late", which receives the event, number
    // 1 for Trigger, and becomes active. "late" has no exit entry, as it was not yet active when A
    // was left.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"hold:Exit", "late:Event1", "late:Enter"}));

    // Without interruption the event only marks the action; the change comes
    // when the state has finished, directly when there is no path.
    gCStateGraphState * pX          = State("X");
    auto *              pLater      = Add<gCStateGraphActionFollowState>(pX);
    pLater->AccessFollowStateName() = "A";
    pLater->AccessEventType()       = gEStateGraphEventType_Untrigger;
    // Second action of X, which is why it is found at index 1 below. While it holds, X can't
    // finish, so the marked follow state has to wait.
    g_AddTestLog(pX, "x", gEStateGraphEventType_None, TSTrue);
    m_pGraph->SetCurrentState(pX);
    m_pGraph->OnUntrigger(pOther, nullptr);
    EXPECT_EQ(Current(m_pGraph), "X");
    // Releasing the hold lets X finish in the next frame. X has no transitions, so the graph goes
    // straight to A.
    static_cast<gCStateGraphActionTestLog *>(pX->GetActionAt(1))->m_bHold = TSFalse;
    m_pGraph->OnProcess();
    EXPECT_EQ(Current(m_pGraph), "A");
}

// Stop holds its state for TimeOffset after the entry, then clears the path
// once per visit.
TEST_F(StateGraphActions, StopHoldsThenClearsThePathOncePerVisit)
{
    gCStateGraphState * pA = State("A");
    pA->AddTransition(State("B"));
    Add<gCStateGraphActionStop>(pA)->AccessTimeOffset() = 0.25f;
    m_pGraph->SetDefaultState(bCString("A"));
    // GoToState lays the path and reports success, but doesn't leave A; the move would come when A
    // has finished.
    ASSERT_TRUE(m_pGraph->GoToState(bCString("B")));
    m_pGraph->OnProcess();
    m_pGraph->OnProcess();
    EXPECT_EQ(Current(m_pGraph), "A") << "held for 0.25 s";
    EXPECT_EQ(pA->GetNextState(), State("B"));
    // The frames see state times 0.0, 0.1, 0.2 and 0.3. This third one is still below 0.25, so the
    // path remains; the fourth is the first to reach the offset.
    m_pGraph->OnProcess();
    EXPECT_EQ(pA->GetNextState(), State("B"));
    m_pGraph->OnProcess();
    EXPECT_EQ(pA->GetNextState(), nullptr) << "cleared when the state time reached the offset";
    EXPECT_EQ(Current(m_pGraph), "A") << "and the state does not move on";
    // Lays the path anew within the same visit. The action has already done its work for this
    // visit and its offset has passed, so it neither holds A nor clears the path again.
    m_pGraph->GoToState(bCString("B"));
    m_pGraph->OnProcess();
    EXPECT_EQ(Current(m_pGraph), "B") << "cleared once per visit";
}

// Index -1 with three targets: each triggered once, in list order, at the
// first frame whose state time reaches TimeOffset; leaving untriggers them.
// Index equal to the count: nothing, and the action is done.
TEST_F(StateGraphActions, TheTriggerActionTriggersItsTargetsOnceAndUntriggersOnExit)
{
    std::vector<eCEntity *> arrTargets = {MakeEntity("t1"), MakeEntity("t2"), MakeEntity("t3")};
    AddTargets(m_pGraph, arrTargets);
    gCStateGraphState * pA       = State("A");
    auto *              pTrigger = Add<gCStateGraphActionTrigger>(pA);
    // With 0.1 s per frame the offset falls between the second frame at 0.1 and the third at 0.2.
    // The fourth frame is there to show that nothing is triggered twice.
    pTrigger->AccessTimeOffset() = 0.15f;
    m_pGraph->SetDefaultState(bCString("A"));
    m_pGraph->OnProcess();
    m_pGraph->OnProcess();
    EXPECT_TRUE(TakeLog().empty()) << "before the offset";
    m_pGraph->OnProcess();
    m_pGraph->OnProcess();
    EXPECT_EQ(TakeLog(),
              (std::vector<std::string>{"t1:Trigger(owner,null)", "t2:Trigger(owner,null)", "t3:Trigger(owner,null)"}));
    // Leaving A is what sends the untriggers; nothing has to be processed for it.
    m_pGraph->SetCurrentState(State("B"));
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"t1:Untrigger(owner,null)", "t2:Untrigger(owner,null)",
                                                   "t3:Untrigger(owner,null)"}));

    // One index; past the end nothing, and the state is not held.
    pTrigger->AccessTriggerTargetIndex() = 1;
    pTrigger->AccessTimeOffset()         = 0.0f;
    m_pGraph->SetCurrentState(pA);
    m_pGraph->OnProcess();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"t2:Trigger(owner,null)"}));
    // Three targets have the indexes 0 to 2, so 3 is the first one outside the list.
    pTrigger->AccessTriggerTargetIndex() = 3;
    pTrigger->AccessUnTriggerOnExit()    = TSFalse;
    m_pGraph->SetCurrentState(State("B"));
    // Leaving A may have logged notifications for the earlier trigger; they don't belong to the
    // next check.
    TakeLog();
    // Gives A somewhere to go, so that a finished action shows as a move to B. If the action held
    // the state, A would stay current.
    pA->SetNextState(State("B"));
    m_pGraph->SetCurrentState(pA);
    m_pGraph->OnProcess();
    EXPECT_EQ(Current(m_pGraph), "B") << "done at once";
    EXPECT_TRUE(TakeLog().empty());
}

// TriggerState sends the targets' graphs toward the named state: a path
// there, at once without a current state, nothing without a path.
TEST_F(StateGraphActions, TriggerStateSendsTheTargetGraphs)
{
    gCStateGraph_PS *    pTargetGraph = nullptr;
    CSGRecordingEntity * pTarget      = MakeEntity("target", &pTargetGraph);
    State(pTargetGraph, "Off")->AddTransition(State(pTargetGraph, "On"));
    State(pTargetGraph, "Broken");
    // "plain" has no state graph, so the action also has to cope with a target that it can't send
    // anywhere.
    AddTargets(m_pGraph, {pTarget, MakeEntity("plain")});
    auto * pAction                    = Add<gCStateGraphActionTriggerState>(State("A"));
    pAction->AccessTriggerStateName() = "On";
    m_pGraph->SetDefaultState(bCString("A"));
    m_pGraph->OnProcess();
    // The target graph was given no default state, so there is nowhere to start a path from and On
    // becomes current directly.
    EXPECT_EQ(Current(pTargetGraph), "On") << "no current state: entered at once";

    pTargetGraph->SetCurrentState(State(pTargetGraph, "Off"));
    // Going to B and back begins a new visit of A, so that the action runs again for the target's
    // changed state.
    m_pGraph->SetCurrentState(State("B"));
    m_pGraph->SetCurrentState(State("A"));
    m_pGraph->OnProcess();
    // The target graph itself is not processed in this test, so it stays in Off and the laid path
    // can be read from Off's next state.
    EXPECT_EQ(State(pTargetGraph, "Off")->GetNextState(), State(pTargetGraph, "On")) << "a path is laid";

    // Broken has no transitions, so On can't be reached from it. Here the action leaves the target
    // alone, unlike the default follow state, which jumps when it finds no path.
    pTargetGraph->SetCurrentState(State(pTargetGraph, "Broken"));
    m_pGraph->SetCurrentState(State("B"));
    m_pGraph->SetCurrentState(State("A"));
    m_pGraph->OnProcess();
    EXPECT_EQ(Current(pTargetGraph), "Broken") << "no path: unchanged";
}

// The dispatcher passes every event of its state on by the table; damage
// with a filter passes only what the filter takes, with the same integers
// and a fresh invalid contact iterator; two dispatchers pointing at each
// other end after one round.
TEST_F(StateGraphActions, TheDispatcherPassesEventsOnAndEndsLoops)
{
    CSGRecordingEntity * pTarget = MakeEntity("target");
    CSGRecordingEntity * pOther  = MakeEntity("other");
    AddTargets(m_pGraph, {pTarget});
    auto * pDispatcher = Add<gCStateGraphActionEventDispatcher>(State("A"));
    m_pGraph->SetDefaultState(bCString("A"));

    eCContactIterator Contacts;
    // The events go straight to the graph, past the owner entity, so the owner logs nothing and
    // the list holds just what the dispatcher sent.
    m_pGraph->OnTrigger(pOther, nullptr);
    m_pGraph->OnUntrigger(pOther, nullptr);
    m_pGraph->OnTouch(pOther, Contacts);
    m_pGraph->OnUntouch(pOther, Contacts);
    m_pGraph->OnDamage(pOther, nullptr, 12, 3, Contacts);
    // Five events give five entries. The receiver sees the owner as the source instead of "other",
    // and for damage the owner stands in both entity places.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"target:Trigger(owner,null)", "target:Untrigger(owner,null)",
                                                   "target:Touch(owner,null,own invalid)",
                                                   "target:Untouch(owner,null,own invalid)",
                                                   "target:Damage(owner,owner,12,3,own invalid)"}))
        << "the first and last companions are not passed on";

    pDispatcher->AccessDispatchEventSource() = TSTrue;
    // With DispatchEventSource the source itself is passed on, and a null source stays null rather
    // than being replaced by the owner.
    m_pGraph->OnTrigger(nullptr, nullptr);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"target:Trigger(null,null)"}));

    // Damage only, through a filter.
    pDispatcher->AccessDispatchEventSource() = TSFalse;
    pDispatcher->AccessEventType()           = gEStateGraphEventType_Damage;
    auto * pGate = static_cast<gCStateGraphEventFilterTestGate *>(gCStateGraphEventFilterTestGate::CreateObject());
    pDispatcher->AccessEventFilter().Add(pGate);
    // The filter list keeps its own reference, so the creation reference can go while pGate is
    // still used below.
    pGate->ReleaseReference();
    m_pGraph->SetCurrentState(State("B"));
    // Entering A again lets the changed event type and filter take effect from a fresh entry.
    m_pGraph->SetCurrentState(State("A"));
    m_pGraph->OnTrigger(pOther, nullptr);
    m_pGraph->OnDamage(pOther, pOther, 40, 9, Contacts);
    // A single "Gate5" proves two things: the trigger was dropped by its type before the filter
    // was asked, and the damage was asked about but refused.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Gate5"}));
    pGate->m_bPass = TSTrue;
    m_pGraph->OnDamage(pOther, pOther, 40, 9, Contacts);
    // A second event with other integers shows that the dispatcher is ready again and doesn't
    // repeat the values 40 and 9.
    m_pGraph->OnDamage(pOther, pOther, 41, 8, Contacts);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Gate5", "target:Damage(owner,owner,40,9,own invalid)", "Gate5",
                                                   "target:Damage(owner,owner,41,8,own invalid)"}))
        << "inactive again after each dispatch";

    // Two graphs dispatching every event to each other.
    gCStateGraph_PS *    pFirstGraph  = nullptr;
    gCStateGraph_PS *    pSecondGraph = nullptr;
    CSGRecordingEntity * pFirst       = MakeEntity("first", &pFirstGraph);
    CSGRecordingEntity * pSecond      = MakeEntity("second", &pSecondGraph);
    AddTargets(pFirstGraph, {pSecond});
    AddTargets(pSecondGraph, {pFirst});
    Add<gCStateGraphActionEventDispatcher>(State(pFirstGraph, "S"));
    Add<gCStateGraphActionEventDispatcher>(State(pSecondGraph, "S"));
    pFirstGraph->SetDefaultState(bCString("S"));
    pSecondGraph->SetDefaultState(bCString("S"));
    // Called on the entity, not on its graph, so that "first" logs the event as well and the whole
    // round can be read from the list.
    pFirst->OnTouch(pOther, Contacts);
    pFirst->OnDamage(pOther, pOther, 5, 1, Contacts);
    pFirst->OnTrigger(pOther, nullptr);
    // For the touch: "first" is touched by "other" and dispatches to "second", which dispatches
    // back to "first" with itself as source. The first dispatcher is still busy with its own
    // dispatch at that point, so it sends nothing more. The events that follow get through again,
    // so the guard is lifted once a dispatch has returned.
    EXPECT_EQ(TakeLog(),
              (std::vector<std::string>{
                  "first:Touch(other,null,own invalid)", "second:Touch(first,null,own invalid)",
                  "first:Touch(second,null,own invalid)", "first:Damage(other,other,5,1,own invalid)",
                  "second:Damage(first,first,5,1,own invalid)", "first:Damage(second,second,5,1,own invalid)",
                  "first:Trigger(other,null)", "second:Trigger(first,null)", "first:Trigger(second,null)"}))
        << "each loop ends after one round";
}
