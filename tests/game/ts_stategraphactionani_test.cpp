// The play-ani and pause-ani actions on a mover whose test animation
// records its starts, pauses and stops: registration tables and texts, the
// start at entry or after the time offset, Wait, PauseAnimation and a later
// resume, StopAnimation at exit, an event that starts the animation before
// the offset, and names the mover does not hold.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/mover/ts_mover_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/core/ts_timer.h"
#include "game/stategraph/ts_stategraph_ps.h"
#include "game/stategraph/ts_stategraphactionani.h"
#include "ts_gametesting.h"
#include "ts_propertytable.h"

namespace
{
    TSU32 g_u32SGAniClock = 0;

    TSU32 SGAniClock(void *)
    {
        return g_u32SGAniClock;
    }
    void SGAniNoSleep(TSU32, void *) {}

    void SGAniFrameTime(TSU32 a_u32Milliseconds)
    {
        eCTimer & Timer = eCTimer::GetInstance();
        Timer.SetClock(&SGAniClock, nullptr);
        Timer.SetSleep(&SGAniNoSleep, nullptr);
        Timer.SetFixedFrameTime(static_cast<TSF32>(a_u32Milliseconds));
        g_u32SGAniClock += a_u32Milliseconds;
        Timer.Update(TSFalse);
    }

    std::vector<std::string> & SGAniLog()
    {
        static std::vector<std::string> s_arrLog;
        return s_arrLog;
    }

    // One second long, valid; records Start, Pause and Stop by its name.
    class CSGAniTestAnimation : public eCMoverAnimationBase
    {
    public:
        TSBool IsAnimationValid() const override { return TSTrue; }
        TSF32  GetEndTime() const override { return 1.0f; }
        TSBool Start() override
        {
            SGAniLog().push_back(std::string("start ") + GetName().GetText());
            return eCMoverAnimationBase::Start();
        }
        TSBool Stop() override
        {
            SGAniLog().push_back(std::string("stop ") + GetName().GetText());
            return eCMoverAnimationBase::Stop();
        }
        TSBool Pause(TSBool a_bPause) override
        {
            SGAniLog().push_back(std::string(a_bPause ? "pause " : "resume ") + GetName().GetText());
            return eCMoverAnimationBase::Pause(a_bPause);
        }
    };

    class StateGraphAni : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_EQ(m_Game.Start(""), bEResult_Ok);
            SGAniLog().clear();
            m_pEntity = new eCDynamicEntity;
            m_pEntity->Create();
            m_pGraph = static_cast<gCStateGraph_PS *>(gCStateGraph_PS::CreateObject());
            ASSERT_TRUE(m_pEntity->AddPropertySet(m_pGraph));
            m_pMover = static_cast<eCMover_PS *>(eCMover_PS::CreateObject());
            ASSERT_TRUE(m_pEntity->AddPropertySet(m_pMover));
            m_pDoor                = new CSGAniTestAnimation;
            m_pDoor->AccessName()  = "Open";
            m_pDoor->AccessSpeed() = 1.0f;
            m_pMover->AddAnimation(m_pDoor);
            SGAniFrameTime(500);
        }
        void TearDown() override
        {
            m_pDoor->ReleaseReference();
            m_pGraph->ReleaseReference();
            m_pMover->ReleaseReference();
            m_pEntity->Destroy();
            m_pEntity->ReleaseReference();
            eCTimer::GetInstance().Restart();
        }
        gCStateGraphState * State(char const * a_pcName)
        {
            gCStateGraphState * pState = m_pGraph->GetStateByName(bCString(a_pcName));
            return pState ? pState : m_pGraph->InsertNewState(bCString(a_pcName));
        }
        template <typename T> T * Add(gCStateGraphState * a_pState, char const * a_pcAnimation = "Open")
        {
            auto * pAction             = static_cast<T *>(T::CreateObject());
            pAction->AccessAnimation() = a_pcAnimation;
            a_pState->AddAction(pAction);
            pAction->ReleaseReference();
            return pAction;
        }
        std::string Current() const
        {
            return m_pGraph->GetCurrentState() ? m_pGraph->GetCurrentState()->GetName().GetText() : "-";
        }
        // One frame: the graph, then the mover's clock.
        void Frame()
        {
            m_pGraph->OnProcess();
            m_pDoor->UpdateTime();
        }
        static std::vector<std::string> TakeLog()
        {
            std::vector<std::string> arrLog;
            arrLog.swap(SGAniLog());
            return arrLog;
        }

        CGameSandbox          m_Game;
        eCDynamicEntity *     m_pEntity = nullptr;
        gCStateGraph_PS *     m_pGraph  = nullptr;
        eCMover_PS *          m_pMover  = nullptr;
        CSGAniTestAnimation * m_pDoor   = nullptr;
    };
} // namespace

TEST_F(StateGraphAni, RegistrationTablesAndTexts)
{
    g_ExpectProperties(gCStateGraphActionPlayAni::GetThisType(),
                       {{"TimeOffset", "Time", "The time offset for this action", 0},
                        {"Animation", "Action", "The animation to play could be a node or a character animation", 0},
                        {"Wait", "Time", "Determines if the state should wait if the ani is still playing", 0},
                        {"PauseAnimation", "Action", "Determines if the ani should be paused at frame zero", 0},
                        {"StopAnimation", "Action", "Determines if the ani should be stoped when state was left", 0}});
    g_ExpectProperties(gCStateGraphActionPauseAni::GetThisType(),
                       {{"TimeOffset", "Time", "The time offset for this action", 0},
                        {"Animation", "Action", "The animation to play could be a node or a character animation", 0},
                        {"Pause", "Action", "Determines if the ani should be paused or unpaused", 0}});
    auto * pPlay =
        static_cast<gCStateGraphActionPlayAni *>(bCPropertyObjectTypeBase::QueryNewObject("gCStateGraphActionPlayAni"));
    ASSERT_NE(pPlay, nullptr);
    EXPECT_FALSE(pPlay->GetWait() || pPlay->GetPauseAnimation() || pPlay->GetStopAnimation());
    EXPECT_EQ(pPlay->GetTimeOffset(), 0.0f);
    bCString strText;
    pPlay->GetDescription(strText);
    EXPECT_STREQ(strText.GetText(), "This action plays an animation from the mover property set.");
    pPlay->AccessAnimation() = "Lift_Up";
    pPlay->GetActionDescription(strText);
    EXPECT_STREQ(strText.GetText(), "Lift_Up");
    pPlay->ReleaseReference();
    gCStateGraphActionPauseAni Pause;
    Pause.GetDescription(strText);
    EXPECT_STREQ(strText.GetText(), "This action pause or unpause an animation from the mover property set.");
}

// TimeOffset 0, Wait: started on entry (then its pause flag set to false),
// the state held until the animation has reached its end.
TEST_F(StateGraphAni, PlayAniStartsOnEntryAndWaitsForTheEnd)
{
    auto * pPlay        = Add<gCStateGraphActionPlayAni>(State("A"));
    pPlay->AccessWait() = TSTrue;
    State("A")->SetNextState(State("B"));
    m_pGraph->SetCurrentState(State("A"));
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"start Open", "resume Open"}));
    EXPECT_TRUE(pPlay->IsAnimationStarted());
    Frame();
    Frame();
    EXPECT_EQ(Current(), "A") << "one second of animation";
    Frame();
    EXPECT_EQ(Current(), "B");
    EXPECT_TRUE(TakeLog().empty()) << "started once, not stopped";
}

// TimeOffset 1.5: held for 1.5 s, then started in the processing; with
// StopAnimation leaving stops it; a new visit starts it anew.
TEST_F(StateGraphAni, PlayAniAfterItsOffsetAndStopAtExit)
{
    auto * pPlay                 = Add<gCStateGraphActionPlayAni>(State("A"));
    pPlay->AccessTimeOffset()    = 1.5f;
    pPlay->AccessStopAnimation() = TSTrue;
    State("A")->SetNextState(State("B"));
    m_pGraph->SetCurrentState(State("A"));
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_FALSE(pPlay->IsAnimationStarted());
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(Current(), "A") << "held at 0, 0.5 and 1 s";
    EXPECT_TRUE(TakeLog().empty());
    Frame();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"start Open", "resume Open", "stop Open"}))
        << "started at 1.5 s; the state then ends and the exit stops it";
    EXPECT_EQ(Current(), "B");
    EXPECT_FALSE(m_pDoor->IsPlaying());

    // Without StopAnimation it plays on after the state is left.
    pPlay->AccessStopAnimation() = TSFalse;
    pPlay->AccessTimeOffset()    = 0.0f;
    m_pGraph->SetCurrentState(State("A"));
    m_pGraph->SetCurrentState(State("B"));
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"start Open", "resume Open"}));
    EXPECT_TRUE(m_pDoor->IsPlaying());
}

// PauseAnimation with Wait: the animation stands at frame zero and holds
// the state until a PauseAni in the same state resumes it after its offset;
// it then runs to its end. PauseAni holds until its own offset.
TEST_F(StateGraphAni, APausedStartHeldUntilAPauseAniResumesIt)
{
    auto * pPlay                  = Add<gCStateGraphActionPlayAni>(State("A"));
    pPlay->AccessWait()           = TSTrue;
    pPlay->AccessPauseAnimation() = TSTrue;
    auto * pResume                = Add<gCStateGraphActionPauseAni>(State("A"));
    pResume->AccessTimeOffset()   = 1.0f;
    State("A")->SetNextState(State("B"));
    m_pGraph->SetCurrentState(State("A"));
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"start Open", "pause Open"}));
    Frame();
    Frame();
    EXPECT_EQ(m_pDoor->GetElapsedTime(), 0.0f) << "stands while paused";
    EXPECT_TRUE(TakeLog().empty());
    Frame();
    Frame();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"resume Open", "resume Open"}))
        << "resumed at 1 s and in every later frame";
    EXPECT_EQ(Current(), "A") << "until the animation has run its second";
    Frame();
    EXPECT_EQ(Current(), "B");

    // Pause true after 0.5 s: paused in every processed frame from then on.
    pResume->AccessPause()        = TSTrue;
    pResume->AccessTimeOffset()   = 0.5f;
    pPlay->AccessPauseAnimation() = TSFalse;
    m_pDoor->Stop();
    m_pGraph->SetCurrentState(State("A"));
    TakeLog();
    Frame();
    EXPECT_TRUE(TakeLog().empty()) << "held before the offset";
    Frame();
    Frame();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"pause Open", "pause Open"}));
    EXPECT_EQ(Current(), "A") << "the paused animation still counts as playing";
}

// Event type Trigger, TimeOffset 5: inactive until the trigger, which
// comes 1 s after the entry and starts the animation at once; the action
// then holds the state until 5 s have passed since the entry.
TEST_F(StateGraphAni, AnEventStartsTheAnimationBeforeItsOffset)
{
    auto * pPlay              = Add<gCStateGraphActionPlayAni>(State("A"));
    pPlay->AccessEventType()  = gEStateGraphEventType_Trigger;
    pPlay->AccessTimeOffset() = 5.0f;
    m_pGraph->SetCurrentState(State("A"));
    m_pGraph->OnProcess();
    m_pGraph->OnProcess();
    EXPECT_TRUE(TakeLog().empty());
    State("A")->SetNextState(State("B"));
    m_pGraph->OnTrigger(m_pEntity, nullptr);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"start Open", "resume Open"})) << "at the trigger, 1 s in";
    for (int i = 0; i < 8; ++i)
        m_pGraph->OnProcess();
    EXPECT_EQ(Current(), "A") << "held until 5 s";
    m_pGraph->OnProcess();
    EXPECT_EQ(Current(), "B");
    EXPECT_TRUE(TakeLog().empty()) << "not started again";
}

// A name the mover does not hold, and an entity without a mover: nothing
// played or paused, and the state is not held.
TEST_F(StateGraphAni, NoMoverOrNoAnimationOfThatNameHoldsNothing)
{
    auto * pPlay              = Add<gCStateGraphActionPlayAni>(State("A"), "Close");
    pPlay->AccessWait()       = TSTrue;
    pPlay->AccessTimeOffset() = 2.0f;
    Add<gCStateGraphActionPauseAni>(State("A"), "Close")->AccessTimeOffset() = 2.0f;
    State("A")->SetNextState(State("B"));
    m_pGraph->SetCurrentState(State("A"));
    m_pGraph->OnProcess();
    EXPECT_EQ(Current(), "B");
    EXPECT_TRUE(TakeLog().empty());

    pPlay->AccessAnimation()  = "Open";
    pPlay->AccessTimeOffset() = 0.0f;
    ASSERT_TRUE(m_pEntity->RemovePropertySet(m_pMover));
    m_pGraph->SetCurrentState(State("A"));
    m_pGraph->OnProcess();
    EXPECT_EQ(Current(), "B");
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(g_GetStateGraphMover(*pPlay), nullptr);
}
