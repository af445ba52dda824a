// The untrigger, visibility and wait actions: registration tables, initial
// values and texts, the untrigger's targets and its trigger at exit, the
// fade of the render alpha with the rendering switch, and waiting for a time
// and while touched or triggered.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/physics/admin/ts_contactiterator.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/core/ts_timer.h"
#include "game/stategraph/ts_stategraph_ps.h"
#include "game/stategraph/ts_stategraphactionwait.h"
#include "ts_gametesting.h"
#include "ts_propertytable.h"

namespace
{
    // Fake time in milliseconds. Nothing sets it back, so it keeps growing from one test to the
    // next and never runs backwards for the timer.
    TSU32 g_u32SGWaitClock = 0;

    TSU32 SGWaitClock(void *)
    {
        return g_u32SGWaitClock;
    }
    void SGWaitNoSleep(TSU32, void *) {}

    // Puts the fake clock and the empty sleep in place before the update, so that no real time
    // passes. The fixed frame time and the clock step get the same value: with 1000, the clock has
    // moved on by exactly one frame when Update reads it.
    void SGWaitFrameTime(TSU32 a_u32Milliseconds)
    {
        eCTimer & Timer = eCTimer::GetInstance();
        Timer.SetClock(&SGWaitClock, nullptr);
        Timer.SetSleep(&SGWaitNoSleep, nullptr);
        Timer.SetFixedFrameTime(static_cast<TSF32>(a_u32Milliseconds));
        g_u32SGWaitClock += a_u32Milliseconds;
        Timer.Update(TSFalse);
    }

    // One log shared by all targets, so that the order of calls across different entities can be
    // checked, not just the calls of each one.
    std::vector<std::string> & SGWaitLog()
    {
        static std::vector<std::string> s_arrLog;
        return s_arrLog;
    }

    // Records the trigger notifications it receives: "<name>:<call>".
    class CSGWaitTarget : public eCDynamicEntity
    {
    public:
        explicit CSGWaitTarget(std::string a_strName) : m_strName(std::move(a_strName)) {}
        void OnTrigger(eCEntity * a_pEntity, eCEntity * a_pOther) override
        {
            // Logs before calling the base method, so this entry precedes any that the base call
            // might cause. The "+" appears only when a second entity is passed; an expected text
            // without it therefore also checks that a_pOther was null.
            SGWaitLog().push_back(m_strName + ":Trigger" + (a_pOther ? "+" : ""));
            eCDynamicEntity::OnTrigger(a_pEntity, a_pOther);
        }
        void OnUntrigger(eCEntity * a_pEntity, eCEntity * a_pOther) override
        {
            SGWaitLog().push_back(m_strName + ":Untrigger" + (a_pOther ? "+" : ""));
            eCDynamicEntity::OnUntrigger(a_pEntity, a_pOther);
        }

    private:
        std::string m_strName;
    };

    // Gives each test one entity carrying a state graph and a timer with frames of one second.
    // Tests build states through State and Add, enter one with SetCurrentState, and step it with
    // OnProcess.
    class StateGraphWaitActions : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_EQ(m_Game.Start(""), bEResult_Ok);
            SGWaitLog().clear();
            m_pEntity = Keep(new eCDynamicEntity);
            m_pGraph  = static_cast<gCStateGraph_PS *>(gCStateGraph_PS::CreateObject());
            ASSERT_TRUE(m_pEntity->AddPropertySet(m_pGraph));
            // The only timer update of a test. Each later OnProcess sees the same frame of one
            // second, so after a state is entered the first call runs at state time 0, the second
            // at 1 and the third at 2.
            SGWaitFrameTime(1000);
        }
        void TearDown() override
        {
            // Gives up the reference the fixture has held since CreateObject; m_pGraph must not be
            // used after this.
            m_pGraph->ReleaseReference();
            for (eCDynamicEntity * pEntity : m_arrEntities)
            {
                pEntity->Destroy();
                pEntity->ReleaseReference();
            }
            eCTimer::GetInstance().Restart();
        }
        // Creates the entity and hands it to the fixture, which destroys and releases it in
        // TearDown. Tests must not release what they pass in here.
        eCDynamicEntity * Keep(eCDynamicEntity * a_pEntity)
        {
            a_pEntity->Create();
            m_arrEntities.push_back(a_pEntity);
            return a_pEntity;
        }
        // Looks the state up and inserts it only if it is missing, so repeated calls with one name
        // give the same state and tests need no variables for them.
        gCStateGraphState * State(char const * a_pcName)
        {
            gCStateGraphState * pState = m_pGraph->GetStateByName(bCString(a_pcName));
            return pState ? pState : m_pGraph->InsertNewState(bCString(a_pcName));
        }
        template <typename T> T * Add(gCStateGraphState * a_pState)
        {
            auto * pAction = static_cast<T *>(T::CreateObject());
            a_pState->AddAction(pAction);
            // Drops the creator's reference once the state has the action. The returned pointer is
            // borrowed: it is good only as long as the state keeps the action.
            pAction->ReleaseReference();
            return pAction;
        }
        std::string Current() const
        {
            return m_pGraph->GetCurrentState() ? m_pGraph->GetCurrentState()->GetName().GetText() : "-";
        }
        // Swapping leaves the shared log empty, so each check sees only the calls made since the
        // previous one.
        static std::vector<std::string> TakeLog()
        {
            std::vector<std::string> arrLog;
            arrLog.swap(SGWaitLog());
            return arrLog;
        }

        CGameSandbox                   m_Game;
        std::vector<eCDynamicEntity *> m_arrEntities;
        eCDynamicEntity *              m_pEntity = nullptr;
        gCStateGraph_PS *              m_pGraph  = nullptr;
    };
} // namespace

TEST_F(StateGraphWaitActions, RegistrationTablesDefaultsAndTexts)
{
    g_ExpectProperties(gCStateGraphActionUnTrigger::GetThisType(),
                       {{"TimeOffset", "Time", "The time offset for this action", 0, "float"},
                        {"TriggerTargetIndex", "Action",
                         "The index of the target to trigger. -1 to trigger all targets.", 0, "long"}});
    g_ExpectProperties(gCStateGraphActionVisibility::GetThisType(),
                       {{"TimeOffset", "Time", "The time to wait in this state", 0},
                        {"Alpha", "Visibility", "The target alpha value", 0, "float"},
                        {"FadeTime", "Visibility", "The fading time to reach the other state", 0}});
    g_ExpectProperties(gCStateGraphActionWait::GetThisType(),
                       {{"WaitTime", "Time", "The time to wait in this state", 0},
                        {"WaitWhileTouching", "Flag", "Waits for touch event count == 0", 0, "bool"},
                        {"WaitWhileTriggered", "Flag", "Waits for trigger event count == 0", 0, "bool"}});
    for (bCPropertyObjectTypeBase const * pType :
         {&gCStateGraphActionUnTrigger::GetThisType(), &gCStateGraphActionVisibility::GetThisType(),
          &gCStateGraphActionWait::GetThisType()})
        for (TSI32 i = 0; i < pType->GetPropertyTypeCount(); ++i)
            EXPECT_TRUE(pType->GetPropertyType(i).IsPatchable()) << pType->GetClassName().GetText() << " " << i;

    auto * pUnTrigger = static_cast<gCStateGraphActionUnTrigger *>(
        bCPropertyObjectTypeBase::QueryNewObject("gCStateGraphActionUnTrigger"));
    // The static_cast leaves a null pointer null, so this check still catches a class name that
    // was not registered.
    ASSERT_NE(pUnTrigger, nullptr);
    EXPECT_EQ(pUnTrigger->GetTriggerTargetIndex(), -1);
    EXPECT_FALSE(pUnTrigger->GetTriggerOnExit()) << "not a property; false unless set";
    // One string serves all the checks below: each description call must replace its content, as
    // text left from the call before would fail the comparison.
    bCString strText;
    pUnTrigger->GetActionDescription(strText);
    EXPECT_STREQ(strText.GetText(), "-1");
    pUnTrigger->GetDescription(strText);
    EXPECT_STREQ(strText.GetText(), "This action untriggers an other entity.");
    pUnTrigger->ReleaseReference();

    gCStateGraphActionVisibility Visibility;
    Visibility.GetDescription(strText);
    EXPECT_STREQ(strText.GetText(), "This action changes object visibility.");
    gCStateGraphActionWait Wait;
    EXPECT_FALSE(Wait.GetWaitWhileTouching() || Wait.GetWaitWhileTriggered());
    Wait.GetDescription(strText);
    EXPECT_STREQ(strText.GetText(), "This action waits the given time to keep the state working.");
    // One alpha and one duration with the texts expected from both actions. The same seconds go
    // into FadeTime and WaitTime, since both are printed in the same format.
    struct SText
    {
        TSF32        fAlpha;
        TSF32        fSeconds;
        char const * pcVisibility;
        char const * pcWait;
    };
    // 3725 s is 1 h (3600) + 2 min (120) + 5 s, hence 01:02:05. Whole seconds are padded to two
    // digits, but 2.5 is printed as it is, without a leading zero.
    for (SText const & Text :
         {SText{0.0f, 5.0f, "0 00:00:05", "00:00:05"}, SText{0.5f, 2.5f, "0.5 00:00:2.5", "00:00:2.5"},
          SText{1.0f, 3725.0f, "1 01:02:05", "01:02:05"}})
    {
        Visibility.AccessAlpha()    = Text.fAlpha;
        Visibility.AccessFadeTime() = Text.fSeconds;
        Visibility.GetActionDescription(strText);
        EXPECT_STREQ(strText.GetText(), Text.pcVisibility);
        Wait.AccessWaitTime() = Text.fSeconds;
        Wait.GetActionDescription(strText);
        EXPECT_STREQ(strText.GetText(), Text.pcWait);
    }
}

// Index -1 untriggers every target in list order, once per activation, in
// the first frame whose state time reaches TimeOffset; an entry that is no
// dynamic entity is skipped; TriggerOnExit triggers them again at exit; an
// index equal to the count untriggers none and still ends.
TEST_F(StateGraphWaitActions, UnTriggerReachesItsTargetsOncePerActivation)
{
    // The list becomes t1, an empty proxy, t2, so index 0 is t1, index 1 resolves to no entity,
    // index 2 is t2, and 3 equals the count.
    CSGWaitTarget *           pFirst  = static_cast<CSGWaitTarget *>(Keep(new CSGWaitTarget("t1")));
    CSGWaitTarget *           pSecond = static_cast<CSGWaitTarget *>(Keep(new CSGWaitTarget("t2")));
    bTObjArray<eCEntityProxy> arrTargets;
    arrTargets.Add(eCEntityProxy(pFirst));
    arrTargets.Add(eCEntityProxy());
    arrTargets.Add(eCEntityProxy(pSecond));
    m_pGraph->SetTriggerTargets(arrTargets);

    auto * pAction              = Add<gCStateGraphActionUnTrigger>(State("A"));
    pAction->AccessTimeOffset() = 1.0f;
    m_pGraph->SetCurrentState(State("A"));
    // State time 0, still below the offset of 1.
    m_pGraph->OnProcess();
    EXPECT_TRUE(TakeLog().empty()) << "before the offset";
    // State time 1 sends the calls; the frame after it, at 2, must not send them again. A has no
    // next state yet, so it stays current although the action is done.
    m_pGraph->OnProcess();
    m_pGraph->OnProcess();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"t1:Untrigger", "t2:Untrigger"}));
    EXPECT_TRUE(pAction->IsUntriggerSent());
    m_pGraph->SetCurrentState(State("B"));
    EXPECT_TRUE(TakeLog().empty()) << "TriggerOnExit is off";

    pAction->AccessTimeOffset() = 0.0f;
    // Stays on until it is switched off for the event case below, so the checks in between also
    // cover what happens at exit.
    pAction->SetTriggerOnExit(TSTrue);
    pAction->AccessTriggerTargetIndex() = 2;
    State("A")->SetNextState(State("B"));
    m_pGraph->SetCurrentState(State("A"));
    // A single call covers the whole path: the action untriggers t2 and ends, A moves on to B, and
    // leaving A triggers t2. That is why both entries are in the log, in this order.
    m_pGraph->OnProcess();
    EXPECT_EQ(Current(), "B") << "ends in its first frame";
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"t2:Untrigger", "t2:Trigger"}));

    // Left before the offset: nothing sent, so nothing triggered at exit.
    pAction->AccessTimeOffset() = 5.0f;
    // The activation before this one did send its untrigger. An empty log at the end therefore
    // also shows that entering A again clears that memory.
    m_pGraph->SetCurrentState(State("A"));
    m_pGraph->OnProcess();
    m_pGraph->SetCurrentState(State("B"));
    EXPECT_TRUE(TakeLog().empty());

    // 3 is one past the last entry and 1 is the empty proxy. Neither reaches an entity, yet the
    // action has to end, or A would never move on to B.
    for (TSI32 iIndex : {3, 1})
    {
        pAction->AccessTimeOffset()         = 0.0f;
        pAction->AccessTriggerTargetIndex() = iIndex;
        m_pGraph->SetCurrentState(State("A"));
        m_pGraph->OnProcess();
        EXPECT_EQ(Current(), "B") << iIndex;
        EXPECT_TRUE(TakeLog().empty()) << iIndex;
    }

    // Activated by an event long after the offset: at the next frame.
    pAction->AccessEventType()          = gEStateGraphEventType_Trigger;
    pAction->AccessTriggerTargetIndex() = 0;
    pAction->SetTriggerOnExit(TSFalse);
    pAction->AccessTimeOffset() = 1.0f;
    // Takes back the next state set earlier, so A has nowhere to go while the frames below pass.
    State("A")->SetNextState(nullptr);
    m_pGraph->SetCurrentState(State("A"));
    // Runs state times 0 to 3, well past the offset of 1. Nothing may be sent, because the action
    // still waits for its event.
    for (int i = 0; i < 4; ++i)
        m_pGraph->OnProcess();
    EXPECT_TRUE(TakeLog().empty());
    // Calls the graph directly instead of the entity, so the event itself adds nothing to the log.
    m_pGraph->OnTrigger(pSecond, nullptr);
    // State time is now 4. The offset counts from entering the state, not from the event, so 4 >=
    // 1 holds and t1 is untriggered at once.
    m_pGraph->OnProcess();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"t1:Untrigger"}));
}

// Alpha 0, FadeTime 2, TimeOffset 1 from alpha 1 at state times 0 to 3:
// 1, 1 (the fade starts), 0.5, 0 (rendering off, the action ends).
TEST_F(StateGraphWaitActions, VisibilityFadesLinearlyAndSwitchesRendering)
{
    auto * pAction              = Add<gCStateGraphActionVisibility>(State("A"));
    pAction->AccessTimeOffset() = 1.0f;
    pAction->AccessFadeTime()   = 2.0f;
    pAction->AccessAlpha()      = 0.0f;
    // The fade runs from the alpha the entity has when it starts, so the starting value and the
    // rendering switch are set explicitly.
    m_pEntity->SetRenderAlphaValue(1.0f);
    m_pEntity->EnableRendering(TSTrue);
    State("A")->SetNextState(State("B"));
    m_pGraph->SetCurrentState(State("A"));
    // The values expected after one OnProcess. The third row is halfway: 1 s into a fade of 2 s
    // from 1 to 0 gives 1 - 1/2 = 0.5.
    struct SFrame
    {
        TSF32        fAlpha;
        TSBool       bRendered;
        char const * pcState;
    };
    for (SFrame const & Frame :
         {SFrame{1.0f, TSTrue, "A"}, SFrame{1.0f, TSTrue, "A"}, SFrame{0.5f, TSTrue, "A"}, SFrame{0.0f, TSFalse, "B"}})
    {
        // Read before OnProcess, which advances the state time, so a failure message names the
        // time the frame was evaluated at.
        TSF32 const fTime = State("A")->GetStateTime();
        m_pGraph->OnProcess();
        EXPECT_FLOAT_EQ(m_pEntity->GetRenderAlphaValue(), Frame.fAlpha) << fTime;
        EXPECT_EQ(m_pEntity->IsRenderingEnabled(), Frame.bRendered) << fTime;
        EXPECT_EQ(Current(), Frame.pcState) << fTime;
    }
    EXPECT_EQ(pAction->GetFadeStart(), 1.0f);

    // From 0 up to 1: rendering stays off in the fade's first frame.
    pAction->AccessAlpha()      = 1.0f;
    pAction->AccessTimeOffset() = 0.0f;
    pAction->AccessFadeTime()   = 2.0f;
    // The alpha is still 0 and rendering still off from the fade above, which is the starting
    // point this part needs.
    m_pGraph->SetCurrentState(State("A"));
    m_pGraph->OnProcess();
    EXPECT_EQ(m_pEntity->GetRenderAlphaValue(), 0.0f);
    EXPECT_FALSE(m_pEntity->IsRenderingEnabled());
    m_pGraph->OnProcess();
    // State time 1 of a fade of 2 s: 0 + 1 * 1/2 = 0.5. Rendering comes on with the first alpha
    // above 0.
    EXPECT_FLOAT_EQ(m_pEntity->GetRenderAlphaValue(), 0.5f);
    EXPECT_TRUE(m_pEntity->IsRenderingEnabled());

    // A fade time of 0 or less sets the alpha at once and ends.
    for (TSF32 fFade : {0.0f, -3.0f})
    {
        // Resets both values in each pass, since the pass before leaves alpha 0 and rendering off
        // and the checks would otherwise hold without the action doing anything.
        m_pEntity->SetRenderAlphaValue(1.0f);
        m_pEntity->EnableRendering(TSTrue);
        pAction->AccessAlpha()    = 0.0f;
        pAction->AccessFadeTime() = fFade;
        // In the first pass A is still current, in the middle of its fade; setting it again has to
        // start the action afresh.
        m_pGraph->SetCurrentState(State("A"));
        m_pGraph->OnProcess();
        EXPECT_EQ(m_pEntity->GetRenderAlphaValue(), 0.0f) << fFade;
        EXPECT_FALSE(m_pEntity->IsRenderingEnabled()) << fFade;
        EXPECT_EQ(Current(), "B") << fFade;
    }
}

// WaitTime, then as long as an entity touches or triggers, by its flags.
TEST_F(StateGraphWaitActions, WaitHoldsForItsTimeAndWhileTouchedOrTriggered)
{
    eCDynamicEntity * pOther  = Keep(new eCDynamicEntity);
    auto *            pAction = Add<gCStateGraphActionWait>(State("A"));
    State("A")->SetNextState(State("B"));
    m_pGraph->SetCurrentState(State("A"));
    m_pGraph->OnProcess();
    EXPECT_EQ(Current(), "B") << "WaitTime 0, no flags: the first frame";

    pAction->AccessWaitTime() = 2.0f;
    m_pGraph->SetCurrentState(State("A"));
    // State times 0 and 1 are both below 2, so A holds; the third call runs at 2 and lets it go.
    m_pGraph->OnProcess();
    m_pGraph->OnProcess();
    EXPECT_EQ(Current(), "A");
    m_pGraph->OnProcess();
    EXPECT_EQ(Current(), "B") << "at 2 s";

    struct SCase
    {
        char const * pcName;
        TSBool       bTouching;
        TSBool       bTriggered;
    };
    for (SCase const & Case : {SCase{"touching", TSTrue, TSFalse}, SCase{"triggered", TSFalse, TSTrue}})
    {
        // With no time to wait, the first frame would leave A, as shown above. Only the flag under
        // test can hold it.
        pAction->AccessWaitTime()           = 0.0f;
        pAction->AccessWaitWhileTouching()  = Case.bTouching;
        pAction->AccessWaitWhileTriggered() = Case.bTriggered;
        // A is entered before the contact is made, so the touch or trigger arrives while the
        // action is running.
        m_pGraph->SetCurrentState(State("A"));
        eCContactIterator Contacts;
        if (Case.bTouching)
            m_pGraph->OnTouch(pOther, Contacts);
        else
            m_pGraph->OnTrigger(pOther, nullptr);
        // The other kind of contact does not hold this flag.
        if (Case.bTouching)
            m_pGraph->OnTrigger(m_pEntity, nullptr);
        // Three frames, to show that the flag holds A for as long as the contact lasts and not
        // just for one frame.
        for (int i = 0; i < 3; ++i)
            m_pGraph->OnProcess();
        EXPECT_EQ(Current(), "A") << Case.pcName;
        // Ends only the contact that the flag waits for. In the touching case the trigger from
        // m_pEntity is still open, and A must leave all the same.
        if (Case.bTouching)
            m_pGraph->OnUntouch(pOther, Contacts);
        else
            m_pGraph->OnUntrigger(pOther, nullptr);
        m_pGraph->OnProcess();
        EXPECT_EQ(Current(), "B") << Case.pcName;
        // Closes the extra trigger of the touching case. Left open, it could keep the trigger
        // count above 0 in the next case, which waits for that count to reach 0.
        if (Case.bTouching)
            m_pGraph->OnUntrigger(m_pEntity, nullptr);
    }
}
