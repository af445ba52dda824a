// The tutorial admin with its events and hints: starting by name and by
// themselves, the running event's completion and time limit, follow-ups,
// switching the system off, the hint rotation and its position in the
// user's configuration, the library of raw documents and the save chunk.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "archivist/ts_physicalfolder.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_messageadmin.h"
#include "bedrock/kernel/ts_timer.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_timer.h"
#include "game/session/ts_savegame.h"
#include "game/session/ts_savegamemanager.h"
#include "game/session/ts_session.h"
#include "game/tutorial/ts_tutorialadmin.h"
#include "game/tutorial/ts_tutorialevent.h"
#include "game/tutorial/ts_tutorialhint.h"
#include "tools/sampleworld/ts_sampleworldwriter.h"
#include "ts_gamescripts.h"
#include "ts_gametesting.h"
#include "winframe/ts_virtualfilesystem.h"

namespace
{
    // Scripts answer what the test set; "TutAddTime" also reads the elapsed
    // seconds through its integer and adds one.
    class CTutorialScripts : public gCRecordingScriptAdmin
    {
    public:
        // The answer passes through a TSI32 on its way back, so the tests set small signed numbers
        // such as -4 and 2.
        std::intptr_t CallScript(gSScript * a_pScript, eCEntity * a_pSelf, eCEntity * a_pOther,
                                 std::intptr_t a_iParam) override
        {
            TSI32 const iAnswer = gCRecordingScriptAdmin::CallScript(a_pScript, a_pSelf, a_pOther, a_iParam);
            // The base call has to come first, since it appends the record that back() reads here.
            // A condition script is called with 0 as its integer, so the pointer is checked before
            // it is used.
            if (m_arrCalls.back().strName == "TutAddTime" && a_iParam)
            {
                // The integer carries the address of the caller's TSF32, so the addition below
                // changes the caller's own elapsed time.
                auto * pElapsed = reinterpret_cast<TSF32 *>(a_iParam);
                // Kept before the addition, so a test sees the value that was handed in. With 3.0
                // in the caller's variable, 3.0 is stored here and 4.0 is left in the variable.
                m_arrSeenElapsed.push_back(*pElapsed);
                *pElapsed += 1.0f;
            }
            return iAnswer;
        }
        std::vector<TSF32> m_arrSeenElapsed;
    };

    // The using declarations make the single steps public, so a test can run StartNextEvent or
    // ProcessEvents alone and check its answer instead of going through a whole Process.
    class CTutorialAdminUnderTest : public gCTutorialAdmin
    {
    public:
        using gCTutorialAdmin::DefaultHintsFrom;
        using gCTutorialAdmin::Invalidate;
        using gCTutorialAdmin::ProcessEvents;
        using gCTutorialAdmin::SpecialHintsFrom;
        using gCTutorialAdmin::StartNextEvent;
        using gCTutorialAdmin::UpdateEvent;

        // Returns a borrowed pointer: the creation reference is released once the map holds the
        // document, so the event lives as long as the admin keeps it. Callers must not release it,
        // and must not use it after m_pAdmin has been reset.
        gCTutorialEvent * AddEvent(char const * a_pcName)
        {
            auto * pEvent = static_cast<gCTutorialEvent *>(gCTutorialEvent::CreateObject());
            pEvent->SetName(bCString(a_pcName));
            m_mapEvents.AddDoc(pEvent);
            pEvent->ReleaseReference();
            return pEvent;
        }
        // One collection of these hints, split as the library's are.
        void TakeHints(std::vector<gCTutorialHint> const & a_arrHints)
        {
            // The collection and its map are gone when this method returns, while tests go on
            // showing the hints. The admin's two lists therefore cannot depend on this map. Both
            // splitting calls are needed, because one takes the hints without a condition and the
            // other those with one.
            auto * pCollection = static_cast<gCTutorialHintCollection *>(gCTutorialHintCollection::CreateObject());
            pCollection->SetName(bCString("Hints"));
            for (gCTutorialHint const & Hint : a_arrHints)
                pCollection->AccessHints().Add(Hint);
            eTDocObjectMap<gCTutorialHintCollection> mapCollections;
            mapCollections.AddDoc(pCollection);
            pCollection->ReleaseReference();
            DefaultHintsFrom(mapCollections);
            SpecialHintsFrom(mapCollections);
        }
    };

    // Fault lines of the error admin while it lives.
    class CTutorialFaults
    {
    public:
        // Record is a static function and writes to a static list, so the list is emptied here of
        // what an earlier instance left behind. Two instances alive at once would share their
        // lines, so a test keeps one at a time, made just before the call it watches.
        CTutorialFaults()
        {
            ms_Lines.clear();
            bCMessageAdmin::GetInstance().RegisterCallback(&CTutorialFaults::Record, bEMessageCallbackPriority_Low, 0);
        }
        ~CTutorialFaults() { bCMessageAdmin::GetInstance().UnregisterCallback(&CTutorialFaults::Record); }
        // Looks for a part of a line, so a test names a few telling words and does not depend on
        // the rest of the message.
        bool Logged(char const * a_pcText) const
        {
            for (std::string const & strLine : ms_Lines)
                if (strLine.find(a_pcText) != std::string::npos)
                    return true;
            return false;
        }
        std::size_t Count() const { return ms_Lines.size(); }

    private:
        // Other message types and faults without text are passed over, so Count stays 0 when the
        // code under test merely logs information.
        static TSBool Record(bEMessageTypes a_enuType, char const * a_pcText, char const *, std::uintptr_t,
                             char const *, TSI32, TSI32)
        {
            if (a_enuType == bEMessageTypes_FaultError && a_pcText)
                ms_Lines.push_back(a_pcText);
            return TSTrue;
        }
        static inline std::vector<std::string> ms_Lines;
    };

    // Every byte of the stream; the position ends at its end.
    std::string TutorialBytes(bCMemoryStream & a_Stream)
    {
        TSU32 const u32Size = static_cast<TSU32>(a_Stream.GetSize());
        // After writing, the position stands at the end of the stream. Without this step the read
        // of u32Size bytes would start there and not at the first byte.
        a_Stream.SetPosition(0, bEStreamSeekMode_Begin);
        TSU8 const * pBytes = a_Stream.GetBuffer(u32Size);
        return pBytes ? std::string(reinterpret_cast<char const *>(pBytes), u32Size) : std::string();
    }

    // Milliseconds, read by the frame timer. SetUp sets the stamp below back to 0 but not this
    // clock, so the time the timer reads never runs backwards from one test to the next.
    TSU32 g_u32TutorialClock = 0;
    TSU64 g_u64TutorialStamp = 0; // nanoseconds

    TSU32 TutorialClock(void *)
    {
        return g_u32TutorialClock;
    }
    // Replaces the timer's waiting, so hundreds of frames pass without real time going by.
    void  TutorialNoSleep(TSU32, void *) {}
    TSU64 TutorialCounter(void *)
    {
        return g_u64TutorialStamp;
    }

    class Tutorials : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The game has to run before anything else here, since the session and the other
            // single instances used below belong to a started game. If this fails, the test body
            // is skipped but TearDown still runs.
            ASSERT_EQ(m_Game.Start(), bEResult_Ok);
            m_pAdmin = std::make_unique<CTutorialAdminUnderTest>();
            // Constructing an admin makes it the instance. The tests that replace m_pAdmin rely on
            // this as well.
            ASSERT_EQ(gCTutorialAdmin::GetInstance(), m_pAdmin.get());
            m_pAdmin->Enable(true);
            // The member holds the creation reference, which TearDown gives back after Destroy.
            m_pPlayer = new eCDynamicEntity;
            m_pPlayer->Create();
            m_pPlayer->SetName(bCString("Tutorial_Player"));
            // Running events are processed only while the session has a player, so the fixture
            // provides one for the tests.
            gCSession::GetInstance()->SetPlayer(eCEntityProxy(m_pPlayer));
            ASSERT_EQ(gCSession::GetInstance()->GetPlayer(), m_pPlayer);
            eCTimer & Timer = eCTimer::GetInstance();
            // Two separate time sources are replaced: eCTimer gives the frame times that running
            // events add up, bCTimer the stamps that hint delays are measured with. SetFrameTime
            // moves the first, AdvanceHintClock the second.
            Timer.SetClock(&TutorialClock, nullptr);
            Timer.SetSleep(&TutorialNoSleep, nullptr);
            g_u64TutorialStamp = 0;
            bCTimer::SetTimeSource(bSTimeSource{&TutorialCounter, nullptr});
            SetFrameTime(100);
        }
        void TearDown() override
        {
            // The timers outlive the fixture, so their own sources are put back first. Otherwise
            // later tests would run on the frozen clocks of this one.
            bCTimer::SetTimeSource(bSTimeSource{nullptr, nullptr});
            eCTimer & Timer = eCTimer::GetInstance();
            Timer.SetFixedFrameTime(0.0f);
            Timer.SetClock(nullptr, nullptr);
            Timer.SetSleep(nullptr, nullptr);
            // The session lets go of the player before the entity is destroyed below. Both
            // pointers are checked because TearDown also runs after a SetUp that failed halfway.
            if (gCSession * pSession = gCSession::GetInstance())
                pSession->SetPlayer(eCEntityProxy());
            m_pAdmin.reset();
            if (m_pPlayer)
            {
                m_pPlayer->Destroy();
                m_pPlayer->ReleaseReference();
            }
        }
        // The frames from now on last this long (the last frame's time, which
        // the admin adds, included).
        static void SetFrameTime(TSU32 a_u32Milliseconds)
        {
            eCTimer & Timer = eCTimer::GetInstance();
            Timer.SetFixedFrameTime(static_cast<TSF32>(a_u32Milliseconds));
            // Two updates are needed because the admin adds the time of the last frame. After a
            // change from 100 to 250 ms, a single update would still leave a 100 ms frame behind
            // the current one.
            for (int i = 0; i < 2; ++i)
            {
                g_u32TutorialClock += a_u32Milliseconds;
                Timer.IncreaseMasterFrameCounter();
                Timer.Update(TSFalse);
            }
        }
        static void AdvanceHintClock(TSU32 a_u32Milliseconds)
        {
            // The cast comes before the multiplication: 5000 ms are 5,000,000,000 ns, which no
            // longer fits into 32 bits.
            g_u64TutorialStamp += static_cast<TSU64>(a_u32Milliseconds) * 1000000u;
        }
        // Naming a script is not enough to reach the test's answers: the script found under the
        // name must also point to m_Scripts. A failed assertion leaves just this method, so the
        // calling test goes on with an unbound script.
        void Bind(eCScriptProxyScript & a_Proxy, char const * a_pcScript)
        {
            a_Proxy = eCScriptProxyScript(bCString(a_pcScript));
            ASSERT_NE(a_Proxy.GetScript(), nullptr);
            a_Proxy.GetScript()->m_pScriptModule = &m_Scripts;
        }
        // An automatic event with both scripts bound.
        gCTutorialEvent * AutoEvent(char const * a_pcName, char const * a_pcCondition, char const * a_pcCompleted)
        {
            // Relies on AutoTrigger being on in a new event. Both scripts are bound because an
            // automatic event with one of them missing is not valid. A script name without an
            // answer in m_mapAnswers gives 0, so "TutRunning" keeps an event going and "TutNo"
            // refuses a start.
            gCTutorialEvent * pEvent = m_pAdmin->AddEvent(a_pcName);
            Bind(pEvent->AccessCondition(), a_pcCondition);
            Bind(pEvent->AccessCompleted(), a_pcCompleted);
            return pEvent;
        }
        static gCTutorialHint Hint(char const * a_pcText, char const * a_pcImage, char const * a_pcCondition = "")
        {
            // The condition is merely named here, not bound to m_Scripts. A special hint needs a
            // Bind on top before its script can answer, and a hint without a condition name counts
            // as a default one.
            gCTutorialHint Result;
            Result.AccessHintText().SetID(bCString(a_pcText));
            Result.AccessHintImage().SetName(bCString(a_pcImage));
            if (*a_pcCondition)
                Result.AccessHintCondition() = eCScriptProxyScript(bCString(a_pcCondition));
            return Result;
        }
        std::string CurrentName() const
        {
            gCTutorialEvent * pEvent = m_pAdmin->GetCurrentEvent();
            return pEvent ? pEvent->GetName().GetText() : "<none>";
        }

        // Members are destroyed in reverse order, so the game and the script answers outlive the
        // admin that uses them.
        CGameSandbox                             m_Game;
        CTutorialScripts                         m_Scripts;
        std::unique_ptr<CTutorialAdminUnderTest> m_pAdmin;
        eCDynamicEntity *                        m_pPlayer = nullptr;
    };
} // namespace

TEST(TutorialEvent, ANewEventStartsByItselfAgainAndAgainWithoutTimeLimitAndTheDefaultDescription)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    // The factory and the plain constructor are two ways to a new event, and both must give the
    // same defaults. The loop checks one object of each kind.
    auto *          pMade = static_cast<gCTutorialEvent *>(gCTutorialEvent::CreateObject());
    gCTutorialEvent Constructed;
    for (gCTutorialEvent const * pEvent :
         {static_cast<gCTutorialEvent const *>(pMade), static_cast<gCTutorialEvent const *>(&Constructed)})
    {
        EXPECT_FALSE(pEvent->GetIsCompleted());
        EXPECT_TRUE(pEvent->GetIsPermanent());
        EXPECT_TRUE(pEvent->GetAutoTrigger());
        // -1 stands for no time limit. 0 is a real limit, which ends the event on its first
        // update.
        EXPECT_EQ(pEvent->GetDuration(), -1);
        EXPECT_EQ(pEvent->GetSortValue(), 0u);
        EXPECT_STREQ(pEvent->GetDescription().GetID().GetText(), "TUT_Desc_Default");
        EXPECT_FALSE(pEvent->GetShowAlways());
        EXPECT_TRUE(pEvent->GetEventSuccess().IsEmpty());
        EXPECT_TRUE(pEvent->GetEventFailed().IsEmpty());
    }
    EXPECT_STREQ(pMade->GetRawExt().GetText(), ".xcs");
    EXPECT_STREQ(pMade->GetRawPath().GetText(), "#K4:/data/raw/library/tutorial/events/");

    // A copy carries every property and the name.
    pMade->SetName(bCString("Tut_Copy"));
    // The values differ from the defaults (0, empty, false), so a copy that dropped one of them
    // would show it.
    pMade->SetSortValue(7);
    pMade->SetEventFailed(bCString("Tut_Again"));
    pMade->SetShowAlways(true);
    gCTutorialEvent Copy(*pMade);
    EXPECT_STREQ(Copy.GetName().GetText(), "Tut_Copy");
    EXPECT_EQ(Copy.GetSortValue(), 7u);
    EXPECT_STREQ(Copy.GetEventFailed().GetText(), "Tut_Again");
    EXPECT_TRUE(Copy.GetShowAlways());
    // Gives back the factory's reference. The other two events live on the stack and are not
    // released.
    pMade->ReleaseReference();
}

TEST_F(Tutorials, ValidityScriptAnswersAndTheFollowUpOfAnEvent)
{
    struct SCase
    {
        bool bAutoTrigger;
        bool bCondition;
        bool bCompleted;
        bool bValid;
    };
    // An automatic event is valid with both scripts and invalid with one or none. An event started
    // by name is valid either way, as the first and last case show: it may have a condition, but
    // needs none.
    for (SCase const & Case :
         {SCase{false, false, false, true}, SCase{true, true, false, false}, SCase{true, false, true, false},
          SCase{true, true, true, true}, SCase{true, false, false, false}, SCase{false, true, false, true}})
    {
        gCTutorialEvent Event;
        Event.SetAutoTrigger(Case.bAutoTrigger);
        if (Case.bCondition)
            Bind(Event.AccessCondition(), "TutCondition");
        if (Case.bCompleted)
            Bind(Event.AccessCompleted(), "TutCompleted");
        EXPECT_EQ(Event.IsValid(), Case.bValid) << Case.bAutoTrigger << Case.bCondition << Case.bCompleted;
    }

    // Without scripts: the condition holds, the event keeps running.
    gCTutorialEvent Event;
    // A local variable takes the place of the admin's elapsed time, so the test can see whether
    // the script really changes the caller's value.
    TSF32           fElapsed = 3.0f;
    EXPECT_EQ(Event.GetConditionResult(m_pPlayer), 1);
    EXPECT_EQ(Event.GetCompletedResult(m_pPlayer, fElapsed), 0);
    // A missing script is answered by the event itself, without any call to the script admin.
    EXPECT_TRUE(m_Scripts.m_arrCalls.empty());
    // With them: their answers; the completion script gets the address of
    // the elapsed time and may change it.
    m_Scripts.m_mapAnswers["TutCondition"] = -4;
    // Neither answer is 0 or 1, so the checks also show that the number is handed on as it is and
    // not turned into yes or no.
    m_Scripts.m_mapAnswers["TutAddTime"]   = 2;
    Bind(Event.AccessCondition(), "TutCondition");
    Bind(Event.AccessCompleted(), "TutAddTime");
    EXPECT_EQ(Event.GetConditionResult(m_pPlayer), -4);
    EXPECT_EQ(Event.GetCompletedResult(m_pPlayer, fElapsed), 2);
    EXPECT_EQ(m_Scripts.m_arrSeenElapsed, std::vector<TSF32>{3.0f});
    // 3.0 went in and the script added 1.0, so the change reached the caller's variable.
    EXPECT_EQ(fElapsed, 4.0f);
    // The condition script gets the player as self, no other entity and 0 as its integer. Only the
    // completion script is given the elapsed time.
    ASSERT_EQ(m_Scripts.Calls("TutCondition").size(), 1u);
    EXPECT_EQ(m_Scripts.Calls("TutCondition")[0].pSelf, m_pPlayer);
    EXPECT_EQ(m_Scripts.Calls("TutCondition")[0].pOther, nullptr);
    EXPECT_EQ(m_Scripts.Calls("TutCondition")[0].iParam, 0);

    // The follow-up depends on the completed flag alone. An event that has not been completed
    // names its failure event, even before it has run.
    Event.SetEventSuccess(bCString("Tut_Next"));
    Event.SetEventFailed(bCString("Tut_Retry"));
    EXPECT_STREQ(Event.GetFollowEvent().GetText(), "Tut_Retry");
    Event.SetIsCompleted(true);
    EXPECT_STREQ(Event.GetFollowEvent().GetText(), "Tut_Next");
}

TEST_F(Tutorials, StartingByNameObeysTheRunningEventTheSwitchAndPermanence)
{
    m_Scripts.m_mapAnswers["TutYes"] = 1;
    gCTutorialEvent * pFirst         = AutoEvent("Tut_First", "TutYes", "TutRunning");
    gCTutorialEvent * pSecond        = AutoEvent("Tut_Second", "TutYes", "TutRunning");
    // Starting, stopping and GetEvent find an event whatever the case of its letters, while
    // IsRunning compares the name exactly.
    ASSERT_TRUE(m_pAdmin->StartEvent(bCString("TUT_FIRST"), false));
    EXPECT_EQ(m_pAdmin->GetCurrentEvent(), pFirst);
    EXPECT_TRUE(m_pAdmin->IsRunning(bCString("Tut_First")));
    EXPECT_FALSE(m_pAdmin->IsRunning(bCString("tut_first"))) << "running asks for the exact name";
    EXPECT_FALSE(m_pAdmin->StartEvent(bCString("Tut_Second"), true)) << "one event at a time";
    EXPECT_EQ(m_pAdmin->GetCurrentEvent(), pFirst);
    // Stopping another name does nothing; the running one in other letters
    // stops it.
    m_pAdmin->StopEvent(bCString("Tut_Second"), true);
    EXPECT_EQ(m_pAdmin->GetCurrentEvent(), pFirst);
    m_pAdmin->StopEvent(bCString("tut_FIRST"), true);
    EXPECT_EQ(m_pAdmin->GetCurrentEvent(), nullptr);
    // The flag passed to StopEvent decides the result: true marks the event as completed.
    EXPECT_TRUE(pFirst->GetIsCompleted());
    EXPECT_FALSE(m_pAdmin->StartEvent(bCString("Tut_Nowhere"), true));
    EXPECT_EQ(m_pAdmin->GetEvent(bCString("tut_second")), pSecond);
    EXPECT_EQ(m_pAdmin->GetEvent(bCString("Tut_Nowhere")), nullptr);

    // A completed event that runs once does not start again, by name or
    // by itself; a permanent one does.
    pFirst->SetIsPermanent(false);
    pSecond->SetIsPermanent(false);
    // The first event was completed by the stop above and the second is marked by hand. With
    // neither permanent, no candidate is left for StartNextEvent.
    pSecond->SetIsCompleted(true);
    EXPECT_FALSE(m_pAdmin->StartEvent(bCString("Tut_First"), true));
    EXPECT_FALSE(m_pAdmin->StartNextEvent());
    pFirst->SetIsPermanent(true);
    EXPECT_TRUE(m_pAdmin->StartNextEvent());
    EXPECT_EQ(m_pAdmin->GetCurrentEvent(), pFirst);
    m_pAdmin->StopEvent(false);

    // Off: only an event that shows always starts, by name and by itself;
    // switching off drops a running event without it (unmarked) and keeps
    // one with it.
    pFirst->SetIsCompleted(false);
    m_pAdmin->Enable(false);
    // Starts as true, so the false checked below must come from the configuration. Enable
    // therefore stores the switch as well as setting it in the admin.
    bool bStored = true;
    EXPECT_TRUE(
        eCConfigAdmin::GetInstance().GetValue<bool>(bCString("options:/Game/EnableTutorialSystem"), bStored, true));
    EXPECT_FALSE(bStored);
    EXPECT_FALSE(m_pAdmin->StartEvent(bCString("Tut_First"), true));
    EXPECT_FALSE(m_pAdmin->StartNextEvent());
    pFirst->SetShowAlways(true);
    EXPECT_TRUE(m_pAdmin->StartNextEvent());
    m_pAdmin->StopEvent(false);
    EXPECT_TRUE(m_pAdmin->StartEvent(bCString("Tut_First"), false));
    m_pAdmin->Enable(false);
    EXPECT_EQ(m_pAdmin->GetCurrentEvent(), pFirst) << "shows always";
    // Enable(false) looks at the running event again even when the system is off already. The same
    // call that kept the event above drops it once it no longer shows always.
    pFirst->SetShowAlways(false);
    m_pAdmin->Enable(false);
    EXPECT_EQ(m_pAdmin->GetCurrentEvent(), nullptr);
    EXPECT_FALSE(pFirst->GetIsCompleted()) << "dropped, not failed";
    EXPECT_EQ(m_pAdmin->GetElapsedTime(), 0.0f);
}

TEST_F(Tutorials, TheRunningEventEndsByItsScriptOrItsTimeLimitAndLeadsToItsFollowUp)
{
    // A quarter of a second is exact in binary floating point, as are its sums. The elapsed times
    // below can therefore be compared with EXPECT_EQ.
    SetFrameTime(250);
    // The sign of the completion answer decides: above 0 the event succeeds, below 0 it fails, and
    // with 0 it runs on until its time limit, if it has one.
    m_Scripts.m_mapAnswers["TutYes"]  = 1;
    m_Scripts.m_mapAnswers["TutWin"]  = 1;
    m_Scripts.m_mapAnswers["TutLose"] = -1;
    // Used just to label failure messages. What a case expects stands in bCompleted and pcFollow.
    enum EEnd
    {
        EEnd_Success,
        EEnd_Failure,
        EEnd_Timeout
    };
    struct SCase
    {
        EEnd         enuEnd;
        char const * pcCompleted;
        TSI32        iDuration;
        int          iFrames; // of 250 ms until the event ends
        bool         bCompleted;
        char const * pcFollow;
    };
    // A timeout counts as a failure, so it leaves the event uncompleted and leads to the failure
    // event, just as a negative script answer does.
    SCase const arrCases[] = {
        {EEnd_Success, "TutWin", -1, 1, true, "Tut_Next"},
        {EEnd_Failure, "TutLose", -1, 1, false, "Tut_Retry"},
        // 0.25 s is above a limit of 0 on the first update.
        {EEnd_Timeout, "TutRunning", 0, 1, false, "Tut_Retry"},
        // 1 s is not above 1 s: the fifth frame ends it.
        {EEnd_Timeout, "TutRunning", 1, 5, false, "Tut_Retry"},
    };
    for (SCase const & Case : arrCases)
    {
        // The reset on its own line matters. With the assignment alone, the new admin would be
        // built while the old one still exists and is the instance.
        m_pAdmin.reset();
        m_pAdmin = std::make_unique<CTutorialAdminUnderTest>();
        m_pAdmin->Enable(true);
        gCTutorialEvent * pEvent = AutoEvent("Tut_Main", "TutYes", Case.pcCompleted);
        pEvent->SetDuration(Case.iDuration);
        pEvent->SetEventSuccess(bCString("Tut_Next"));
        pEvent->SetEventFailed(bCString("Tut_Retry"));
        for (char const * pcName : {"Tut_Next", "Tut_Retry"})
        {
            gCTutorialEvent * pFollow = m_pAdmin->AddEvent(pcName);
            // The follow-up runs though it could never start: completed, run
            // once, automatic without scripts.
            pFollow->SetIsCompleted(true);
            pFollow->SetIsPermanent(false);
        }
        ASSERT_TRUE(m_pAdmin->StartEvent(bCString("Tut_Main"), false));
        // Runs all frames but the last. With a limit of 1 s these are four frames, which reach
        // 0.25, 0.5, 0.75 and 1.0 s. The Process after the loop brings 1.25 s and ends the event.
        for (int i = 1; i < Case.iFrames; ++i)
        {
            m_pAdmin->Process();
            ASSERT_EQ(m_pAdmin->GetCurrentEvent(), pEvent) << Case.enuEnd << " frame " << i;
        }
        m_pAdmin->Process();
        EXPECT_EQ(pEvent->GetIsCompleted(), Case.bCompleted) << Case.enuEnd;
        EXPECT_EQ(CurrentName(), Case.pcFollow) << Case.enuEnd;
        // The follow-up has started within the same Process, and its time begins at 0 instead of
        // carrying on the time of the event before it.
        EXPECT_EQ(m_pAdmin->GetElapsedTime(), 0.0f);
        // Permanent by default: it may run again.
        m_pAdmin->StopEvent(true);
        // The follow-up had to be stopped first, since one event runs at a time. In the success
        // case this start also repeats an event that is already completed.
        EXPECT_TRUE(m_pAdmin->StartEvent(bCString("Tut_Main"), false)) << Case.enuEnd;
    }

    // No time limit: it runs on; the follow-up whose condition fails does
    // not start.
    m_pAdmin.reset();
    m_pAdmin = std::make_unique<CTutorialAdminUnderTest>();
    m_pAdmin->Enable(true);
    gCTutorialEvent * pEvent = AutoEvent("Tut_Main", "TutYes", "TutRunning");
    pEvent->SetEventFailed(bCString("Tut_Blocked"));
    // The follow-ups in the loop above have no condition script, which counts as a condition that
    // holds. This one has a script that answers 0, and so a failing event leads nowhere.
    AutoEvent("Tut_Blocked", "TutNo", "TutRunning")->SetAutoTrigger(false);
    ASSERT_TRUE(m_pAdmin->StartEvent(bCString("Tut_Main"), false));
    // 600 frames of 0.25 s make the 150 s checked below, without the event ending.
    for (int i = 0; i < 600; ++i)
        m_pAdmin->Process();
    EXPECT_EQ(m_pAdmin->GetCurrentEvent(), pEvent);
    EXPECT_EQ(m_pAdmin->GetElapsedTime(), 150.0f);
    m_pAdmin->StopEvent(false);
    EXPECT_EQ(m_pAdmin->GetCurrentEvent(), nullptr);

    // Without a player nothing runs and the time stands.
    ASSERT_TRUE(m_pAdmin->StartEvent(bCString("Tut_Main"), false));
    m_pAdmin->Process();
    // The frame without a player is not made up for later: the time stays at 0.25 s and goes on to
    // 0.5 s with the next frame that has one.
    gCSession::GetInstance()->SetPlayer(eCEntityProxy());
    EXPECT_FALSE(m_pAdmin->ProcessEvents());
    EXPECT_EQ(m_pAdmin->GetElapsedTime(), 0.25f);
    gCSession::GetInstance()->SetPlayer(eCEntityProxy(m_pPlayer));
    EXPECT_TRUE(m_pAdmin->ProcessEvents());
    EXPECT_EQ(m_pAdmin->GetElapsedTime(), 0.5f);

    // The completion script sees the elapsed time and may move it.
    m_pAdmin->StopEvent(false);
    pEvent->SetCompleted(eCScriptProxyScript());
    // This test sets no answer for the script, so it gives 0 and the event keeps running while its
    // time is moved.
    Bind(pEvent->AccessCompleted(), "TutAddTime");
    m_Scripts.m_arrSeenElapsed.clear();
    ASSERT_TRUE(m_pAdmin->StartEvent(bCString("Tut_Main"), false));
    m_pAdmin->Process();
    m_pAdmin->Process();
    ASSERT_EQ(m_Scripts.m_arrSeenElapsed.size(), 2u);
    EXPECT_EQ(m_Scripts.m_arrSeenElapsed[0], 0.25f);
    // The admin adds the frame before it asks the script. The first frame makes 0.25, which the
    // script raises to 1.25. The second makes 1.5, which the script sees and raises to 2.5.
    EXPECT_EQ(m_Scripts.m_arrSeenElapsed[1], 1.5f);
    EXPECT_EQ(m_pAdmin->GetElapsedTime(), 2.5f);
}

TEST_F(Tutorials, AutomaticCandidatesThatRunOnceComeFirstThenTheSmallerSortValue)
{
    m_Scripts.m_mapAnswers["TutYes"] = 1;
    struct SEvent
    {
        char const * pcName;
        bool         bPermanent;
        TSU32        u32Sort;
        char const * pcCondition;
    };
    struct SCase
    {
        std::vector<SEvent> arrEvents;
        char const *        pcStarted;
    };
    // Running once outweighs the sort value: in the first case 50 starts before a permanent event
    // with 1. The value 4000000000 is above the largest signed 32-bit number. Compared as signed
    // it would turn negative and come first, so those cases hold the comparison to unsigned.
    std::vector<SCase> const arrCases = {
        {{{"Tut_Permanent", true, 1, "TutYes"}, {"Tut_Once", false, 50, "TutYes"}}, "Tut_Once"},
        {{{"Tut_B", true, 9, "TutYes"}, {"Tut_A", true, 3, "TutYes"}, {"Tut_C", true, 4000000000u, "TutYes"}}, "Tut_A"},
        // The first in order whose condition fails gives way.
        {{{"Tut_B", true, 9, "TutYes"}, {"Tut_A", true, 3, "TutNo"}}, "Tut_B"},
        {{{"Tut_B", true, 9, "TutNo"}, {"Tut_A", true, 3, "TutNo"}}, "<none>"},
        {{{"Tut_Low", false, 4000000000u, "TutYes"}, {"Tut_High", false, 2, "TutYes"}}, "Tut_High"},
    };
    for (SCase const & Case : arrCases)
    {
        m_pAdmin.reset();
        m_pAdmin = std::make_unique<CTutorialAdminUnderTest>();
        m_pAdmin->Enable(true);
        for (SEvent const & Event : Case.arrEvents)
        {
            gCTutorialEvent * pEvent = AutoEvent(Event.pcName, Event.pcCondition, "TutRunning");
            pEvent->SetIsPermanent(Event.bPermanent);
            pEvent->SetSortValue(Event.u32Sort);
        }
        // An event that does not start by itself is never a candidate.
        gCTutorialEvent * pManual = m_pAdmin->AddEvent("Tut_Manual");
        // This event runs once and has the default sort value 0, so it would come before the
        // others if it were a candidate. Only the automatic start being off keeps it out.
        pManual->SetAutoTrigger(false);
        pManual->SetIsPermanent(false);
        // With no event running, Process itself picks the next one.
        m_pAdmin->Process();
        EXPECT_EQ(CurrentName(), Case.pcStarted) << Case.arrEvents.size();
        EXPECT_FALSE(m_pAdmin->StartNextEvent()) << "an event runs, or none may";
    }
}

TEST_F(Tutorials, HintsRotateDefaultsInTurnAndShowEachSpecialHintOnce)
{
    // None: nothing to show.
    AdvanceHintClock(5000);
    // 5 s are well past the delay, so the refusal comes from the lack of hints and not from the
    // time.
    EXPECT_FALSE(m_pAdmin->ProcessHints());
    EXPECT_TRUE(m_pAdmin->GetHintImage().IsEmpty());
    EXPECT_EQ(m_pAdmin->GetHintCount(), 0);
    EXPECT_EQ(m_pAdmin->GetHintDelay(), 2.0f);

    gCTutorialHint Special = Hint("TXT_Special", "img_special", "TutHintSpecial");
    Bind(Special.AccessHintCondition(), "TutHintSpecial");
    // Its script cannot be resolved: never shown.
    gCTutorialHint Unbound = Hint("TXT_Unbound", "img_unbound", "TutHintUnbound");
    // Three default hints and two with a condition, mixed to show that the split does not depend
    // on their places. The count takes in the hint that cannot be shown.
    m_pAdmin->TakeHints({Hint("TXT_A", "img_a"), Unbound, Special, Hint("TXT_B", "img_b"), Hint("TXT_C", "img_c")});
    EXPECT_EQ(m_pAdmin->GetHintCount(), 5);

    // The special hint withholds itself (-1) and stays eligible.
    m_Scripts.m_mapAnswers["TutHintSpecial"] = -1;
    std::vector<std::string> arrShown;
    // Moves the clock by exactly the delay of 2.0 s, so a hint is due once the delay is reached
    // and not just after it.
    auto const               Next = [&]()
    {
        AdvanceHintClock(2000);
        EXPECT_TRUE(m_pAdmin->ProcessHints());
        arrShown.push_back(m_pAdmin->GetHintImage().GetText());
    };
    Next();
    Next();
    // From 0 upwards the answer lets the hint be shown. It appears on the third turn, between
    // img_b and img_c, without using up a place in the default cycle: img_c still follows, and
    // then the cycle wraps to img_a.
    m_Scripts.m_mapAnswers["TutHintSpecial"] = 0;
    Next();
    Next();
    Next();
    Next();
    Next();
    EXPECT_EQ(arrShown, (std::vector<std::string>{"img_a", "img_b", "img_special", "img_c", "img_a", "img_b", "img_c"}))
        << "shown once, then never again";
    // Two calls answered with -1 and one with 0. The four turns after that no longer call the
    // script.
    EXPECT_EQ(m_Scripts.Calls("TutHintSpecial").size(), 3u) << "not asked once it was shown";

    // Within the delay: nothing changes.
    AdvanceHintClock(1999);
    EXPECT_FALSE(m_pAdmin->ProcessHints());
    EXPECT_STREQ(m_pAdmin->GetHintImage().GetText(), "img_c");
    EXPECT_EQ(m_pAdmin->GetDefaultHintIndex(), 2);
    AdvanceHintClock(1);
    // The new delay applies at once to the time already running. The refused call at 1999 ms did
    // not restart that time, otherwise just 1 ms would have passed here and the hint would not be
    // due.
    m_pAdmin->SetHintDelay(1.0f);
    EXPECT_TRUE(m_pAdmin->ProcessHints());
    AdvanceHintClock(999);
    EXPECT_FALSE(m_pAdmin->ProcessHints());
}

TEST_F(Tutorials, TheDefaultHintPositionReadFromTheConfigurationContinuesTheCycle)
{
    m_pAdmin->TakeHints({Hint("TXT_A", "img_a"), Hint("TXT_B", "img_b"), Hint("TXT_C", "img_c")});
    struct SCase
    {
        char const * pcStored;
        // The index of the default hint shown last, with -1 for none. The next one is index + 1
        // and wraps at the number of hints: with three hints, 2 leads to img_a, 0 to img_b and 1
        // to img_c. From -1 the cycle begins with img_a.
        TSI32        iIndex;
        char const * pcNext;
    };
    // Past the hints, negative or no number: the cycle starts over.
    for (SCase const & Case : {SCase{"2", 2, "img_a"}, SCase{"0", 0, "img_b"}, SCase{"1", 1, "img_c"},
                               SCase{"3", -1, "img_a"}, SCase{"-1", -1, "img_a"}, SCase{"-7", -1, "img_a"},
                               SCase{"abc", -1, "img_a"}, SCase{"1x", -1, "img_a"}, SCase{"99999999999", -1, "img_a"}})
    {
        ASSERT_TRUE(eCConfigAdmin::GetInstance().SetValue(
            eECfgLayer_Options, bCString("/Game/Tutorial/DefaultHintDone"), bCString(Case.pcStored)));
        // Puts a known position in place first. A read that changed nothing would leave 1 and fail
        // every case except the one that stores 1.
        m_pAdmin->SetDefaultHintIndex(1);
        // A stored text that cannot be used still counts as a successful read. It shows just in
        // the index, which falls back to -1.
        EXPECT_TRUE(m_pAdmin->ReadConfigUser()) << Case.pcStored;
        EXPECT_EQ(m_pAdmin->GetDefaultHintIndex(), Case.iIndex) << Case.pcStored;
        AdvanceHintClock(5000);
        ASSERT_TRUE(m_pAdmin->ProcessHints());
        EXPECT_STREQ(m_pAdmin->GetHintImage().GetText(), Case.pcNext) << Case.pcStored;
    }
    // Written and read back.
    m_pAdmin->SetDefaultHintIndex(2);
    EXPECT_TRUE(m_pAdmin->WriteConfigUser());
    // Moves away from 2, so the value checked at the end must come from the configuration.
    m_pAdmin->SetDefaultHintIndex(0);
    EXPECT_TRUE(m_pAdmin->ReadConfigUser());
    EXPECT_EQ(m_pAdmin->GetDefaultHintIndex(), 2);
}

TEST_F(Tutorials, TheSaveChunkHoldsTheSwitchAndEveryEventsFlag)
{
    // Empty: the flag, version 1 and a count of 0.
    {
        bCMemoryStream Stream;
        ASSERT_EQ(m_pAdmin->WriteSaveGame(Stream), bEResult_Ok);
        // The bytes are the switch (on, from SetUp), the version as two bytes and the count as
        // four, lowest byte first. The length is given because the text contains zero bytes, at
        // which a plain C string would end.
        EXPECT_EQ(TutorialBytes(Stream), std::string("\x01\x01\x00\x00\x00\x00\x00", 7));
    }
    m_pAdmin->AddEvent("Tut_Done")->SetIsCompleted(true);
    m_pAdmin->AddEvent("Tut_Open");
    m_pAdmin->Enable(false);
    bCMemoryStream Stream;
    ASSERT_EQ(m_pAdmin->WriteSaveGame(Stream), bEResult_Ok);
    // Seven bytes of head, then for each event two bytes of name length, eight letters and one
    // byte for the flag: 7 + 2 * 11 = 29.
    EXPECT_EQ(Stream.GetSize(), 1 + 2 + 4 + (2 + 8 + 1) * 2);

    // A second admin beside the fixture's own one, so nothing but the chunk can carry the flags
    // over. Its switch and its flags for the two saved events start out opposite to what the chunk
    // holds.
    CTutorialAdminUnderTest Other;
    // Names in other letters find their events; an event the save does not
    // name keeps its flag.
    Other.AddEvent("TUT_done");
    // Starts completed, so the read must also clear a flag and not just set one.
    Other.AddEvent("tut_open")->SetIsCompleted(true);
    gCTutorialEvent * pKept = Other.AddEvent("Tut_New");
    pKept->SetIsCompleted(true);
    Other.Enable(true);
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    CTutorialFaults Faults;
    ASSERT_EQ(Other.ReadSaveGame(Stream), bEResult_Ok);
    EXPECT_EQ(Faults.Count(), 0u);
    EXPECT_TRUE(Other.GetEvent(bCString("tut_done"))->GetIsCompleted());
    EXPECT_FALSE(Other.GetEvent(bCString("tut_open"))->GetIsCompleted());
    EXPECT_TRUE(pKept->GetIsCompleted());
    EXPECT_FALSE(Other.IsEnabled());
    // Other.Enable(true) had stored true in the options. The false found here shows that reading a
    // save stores the switch there, too.
    bool bStored = true;
    EXPECT_TRUE(
        eCConfigAdmin::GetInstance().GetValue<bool>(bCString("options:/Game/EnableTutorialSystem"), bStored, true));
    EXPECT_FALSE(bStored);
}

TEST_F(Tutorials, ADamagedSaveChunkIsReportedAndKeepsWhatWasReadBeforeTheDamage)
{
    // Writes the layout by hand. The count is passed apart from the entries, so it can promise
    // more events than follow.
    auto const Chunk = [](bool a_bEnabled, TSU32 a_u32Count, std::vector<std::pair<std::string, bool>> const & a_arr)
    {
        bCMemoryStream Stream;
        Stream.Write(a_bEnabled);
        Stream.Write(static_cast<TSU16>(1));
        Stream.Write(a_u32Count);
        for (auto const & Entry : a_arr)
        {
            Stream.Write(bCString(Entry.first.c_str()));
            Stream.Write(Entry.second);
        }
        return TutorialBytes(Stream);
    };
    // 23 bytes: a head of seven and two entries of eight, made of two bytes of length, five
    // letters and a flag. Five bytes less leave the second entry with its length and one letter.
    // One byte less leaves the whole name but no flag.
    std::string const strTwo = Chunk(false, 2, {{"Tut_A", true}, {"Tut_B", true}});
    struct SCase
    {
        char const * pcName;
        std::string  strBytes;
        bool         bA;
        bool         bB;
        bool         bEnabled;
        char const * pcFault; // null: none
    };
    // The switch is taken as soon as its byte is there, whatever follows. The count is checked
    // before any entry is read, so Tut_A stays open in the case that promises three events, though
    // its entry is complete. Entries before a cut keep their effect. A chunk that ends before or
    // right after the switch is not reported.
    std::vector<SCase> const arrCases = {
        {"empty", std::string(), false, false, true, nullptr},
        {"flag only", std::string("\x00", 1), false, false, false, nullptr},
        {"count above the bytes", Chunk(false, 3, {{"Tut_A", true}}), false, false, false, "counts more events"},
        {"count above the cap", Chunk(true, 65537, {}), false, false, true, "counts more events"},
        {"huge count", Chunk(true, 0xFFFFFFFFu, {{"Tut_A", true}}), false, false, true, "counts more events"},
        {"second name cut", strTwo.substr(0, strTwo.size() - 5), true, false, false, "is cut short"},
        {"second flag cut", strTwo.substr(0, strTwo.size() - 1), true, false, false, "is cut short"},
        {"whole", strTwo, true, true, false, nullptr},
    };
    for (SCase const & Case : arrCases)
    {
        // Each case gets a fresh admin with both events open and the system on, so any difference
        // afterwards comes from the chunk.
        CTutorialAdminUnderTest Admin;
        gCTutorialEvent *       pA = Admin.AddEvent("Tut_A");
        gCTutorialEvent *       pB = Admin.AddEvent("Tut_B");
        Admin.Enable(true);
        bCMemoryStream Stream;
        if (!Case.strBytes.empty())
            Stream.Write(Case.strBytes.data(), static_cast<TSU32>(Case.strBytes.size()));
        Stream.SetPosition(0, bEStreamSeekMode_Begin);
        CTutorialFaults Faults;
        // Damage is reported as a logged fault and not through the result, so the caller goes on
        // loading in all of these cases.
        EXPECT_EQ(Admin.ReadSaveGame(Stream), bEResult_Ok) << Case.pcName;
        EXPECT_EQ(pA->GetIsCompleted(), Case.bA) << Case.pcName;
        EXPECT_EQ(pB->GetIsCompleted(), Case.bB) << Case.pcName;
        EXPECT_EQ(Admin.IsEnabled(), Case.bEnabled) << Case.pcName;
        if (Case.pcFault)
            EXPECT_TRUE(Faults.Logged(Case.pcFault)) << Case.pcName;
        else
            EXPECT_EQ(Faults.Count(), 0u) << Case.pcName;
    }
}

TEST_F(Tutorials, TheLibraryLoadsEventsAndSplitsTheHintsOfItsCollections)
{
    m_Game.Files().MakeFolder("data/raw/library/tutorial/events");
    m_Game.Files().MakeFolder("data/raw/library/tutorial/hints");
    m_Game.Files().MakeFolder("data/compiled/library");
    // The virtual folders are made from the outside in, so each parent exists before the next one
    // is created and before the mount below it.
    for (char const * pcFolder : {"#K4:/data/raw", "#K4:/data/raw/library", "#K4:/data/raw/library/tutorial"})
        CFXVirtualFileSystem::GetInstance().CreateDirectoryA(bCString(pcFolder));
    // Used twice: the test writes files straight to the disk, and the second mount makes the
    // virtual file system take in those added after the first.
    auto const Mount = [&]()
    {
        return CFXVirtualFileSystem::GetInstance().RemountDirectory(
            bCString("#K4:/data/raw/library/tutorial"), m_Game.Files().PathText("data/raw/library/tutorial"),
            RK_MOUNT_NO_WATCH);
    };
    ASSERT_TRUE(Mount());
    // The templates land in their classes' raw folders.
    ASSERT_TRUE(m_pAdmin->SaveDummies());
    ASSERT_TRUE(m_Game.Files().Exists("data/raw/library/tutorial/events/EventDummy.xcs"));
    ASSERT_TRUE(m_Game.Files().Exists("data/raw/library/tutorial/hints/HintCollection.xcs"));
    std::string const strHints = m_Game.Files().Read("data/raw/library/tutorial/hints/HintCollection.xcs");
    // A child other than "Item" between two items is passed over.
    std::string       strMixed = strHints;
    // The search for the second item starts one character past the first. If there is no first
    // item, npos + 1 wraps to 0, the search fails again and the assertion below catches it.
    std::size_t const uSecond  = strMixed.find("<Item", strMixed.find("<Item") + 1);
    ASSERT_NE(uSecond, std::string::npos) << strHints;
    strMixed.insert(uSecond, "<Other/>\n");
    std::string strSpecial = strHints;
    // Each search goes on behind the replaced text, at u + 10 + 8 for "HintImage_". Starting at u
    // again would find the same name inside "Special_HintImage_" and never end. The prefix does
    // not make these special hints, as their condition is left alone.
    for (std::string const strFrom : {"HintTextID_", "HintImage_"})
        for (std::size_t u = strSpecial.find(strFrom); u != std::string::npos;
             u             = strSpecial.find(strFrom, u + strFrom.size() + 8))
            strSpecial.replace(u, strFrom.size(), "Special_" + strFrom);
    m_Game.Files().Write("data/raw/library/tutorial/hints/Mixed.xcs", strMixed);
    m_Game.Files().Write("data/raw/library/tutorial/hints/Special.xcs", strSpecial);
    std::string const strEvent = m_Game.Files().Read("data/raw/library/tutorial/events/EventDummy.xcs");
    // The content is the same as in EventDummy.xcs. The event is found as Tut_Second further down,
    // so its name comes from the file name.
    m_Game.Files().Write("data/raw/library/tutorial/events/Tut_Second.xcs", strEvent);
    ASSERT_TRUE(Mount());

    // A file of the other class gives null through each loader.
    for (char const * pcPath : {"#K4:/data/raw/library/tutorial/hints/HintCollection.xcs",
                                "#K4:/data/raw/library/tutorial/events/EventDummy.xcs"})
    {
        // The general loader can read both files. The null results that follow therefore come from
        // the class check and not from a path or text that fails to load. Each object loaded here
        // carries a reference that has to be released.
        eCDocObject * pAny = eCDocObject::LoadRaw(bCString(pcPath));
        ASSERT_NE(pAny, nullptr) << pcPath;
        pAny->ReleaseReference();
    }
    gCTutorialEvent * pWrong =
        gCTutorialEvent::LoadRaw(bCString("#K4:/data/raw/library/tutorial/hints/HintCollection.xcs"));
    EXPECT_EQ(pWrong, nullptr);
    gCTutorialHintCollection * pWrongHints =
        gCTutorialHintCollection::LoadRaw(bCString("#K4:/data/raw/library/tutorial/events/EventDummy.xcs"));
    EXPECT_EQ(pWrongHints, nullptr);
    gCTutorialHintCollection * pMixed =
        gCTutorialHintCollection::LoadRaw(bCString("#K4:/data/raw/library/tutorial/hints/Mixed.xcs"));
    ASSERT_NE(pMixed, nullptr);
    // The stray element adds no empty hint and does not end the reading: the items on both sides
    // of it arrive in their order.
    ASSERT_EQ(pMixed->GetHints().GetCount(), 3);
    EXPECT_STREQ(pMixed->GetHints()[1].GetHintImage().GetName().GetText(), "HintImage_B");
    EXPECT_STREQ(pMixed->GetHints()[2].GetHintText().GetID().GetText(), "HintTextID_C");
    pMixed->ReleaseReference();

    ASSERT_TRUE(m_pAdmin->LoadDocuments());
    EXPECT_EQ(m_pAdmin->GetEventCount(), 2);
    gCTutorialEvent * pDummy = m_pAdmin->GetEvent(bCString("eventdummy"));
    ASSERT_NE(pDummy, nullptr);
    EXPECT_TRUE(pDummy->GetAutoTrigger());
    EXPECT_EQ(pDummy->GetDuration(), -1);
    EXPECT_NE(m_pAdmin->GetEvent(bCString("Tut_Second")), nullptr);
    // Three collections of three hints, all default ones.
    EXPECT_EQ(m_pAdmin->GetHintCount(), 9);
    // Loading shows nothing yet, so no default hint counts as shown.
    EXPECT_EQ(m_pAdmin->GetDefaultHintIndex(), -1);
    AdvanceHintClock(5000);
    EXPECT_TRUE(m_pAdmin->ProcessHints());
    // Asks just for some image, so the test does not depend on the order in which the collections
    // were loaded.
    EXPECT_FALSE(m_pAdmin->GetHintImage().IsEmpty());
}

TEST_F(Tutorials, SpecialHintsAreThoseWithAConditionWhicheverCollectionHoldsThem)
{
    gCTutorialHint First  = Hint("TXT_Same", "img_same");
    gCTutorialHint Second = Hint("TXT_Same", "img_same", "TutHintSome");
    // Equality looks at the text ID and the image, and the ID has to match letter for letter.
    EXPECT_TRUE(First == Second) << "the condition is not compared";
    EXPECT_FALSE(First == Hint("TXT_Same", "img_other"));
    EXPECT_FALSE(First == Hint("TXT_same", "img_same"));
    Bind(Second.AccessHintCondition(), "TutHintSome");
    m_Scripts.m_mapAnswers["TutHintSome"] = 1;
    // The special hint is put in front of a default one that equals it. A split that worked by
    // equality would mix the two up, so the condition has to decide.
    m_pAdmin->TakeHints({Second, First});
    EXPECT_EQ(m_pAdmin->GetHintCount(), 2);
    AdvanceHintClock(5000);
    ASSERT_TRUE(m_pAdmin->ProcessHints());
    EXPECT_EQ(m_pAdmin->GetDefaultHintIndex(), -1) << "the special one came first";
    AdvanceHintClock(5000);
    ASSERT_TRUE(m_pAdmin->ProcessHints());
    // The special hint has had its one showing, so the second turn goes to the first default hint.
    EXPECT_EQ(m_pAdmin->GetDefaultHintIndex(), 0);
    // Text and image are the same in both hints, so the empty script name is what proves that the
    // default one is current.
    EXPECT_EQ(m_pAdmin->GetCurrentHint()->GetHintCondition().GetScriptName().GetText(), std::string());
}

TEST_F(Tutorials, TheEventTextIsTheRunningEventsDescription)
{
    EXPECT_TRUE(m_pAdmin->GetEventText().IsEmpty());
    gCTutorialEvent * pEvent = m_pAdmin->AddEvent("Tut_Text");
    // An event started by name is valid without scripts, so none have to be bound here.
    pEvent->SetAutoTrigger(false);
    ASSERT_TRUE(m_pAdmin->StartEvent(bCString("Tut_Text"), false));
    EXPECT_EQ(m_pAdmin->GetEventText(), pEvent->GetDescription().GetPlainText());
    // Keeps the event running through Enable(false). Invalidate must then drop it all the same,
    // and the event text goes with it.
    pEvent->SetShowAlways(true);
    m_pAdmin->Enable(false);
    ASSERT_EQ(m_pAdmin->GetCurrentEvent(), pEvent);
    m_pAdmin->Invalidate();
    EXPECT_EQ(m_pAdmin->GetCurrentEvent(), nullptr);
    EXPECT_EQ(m_pAdmin->GetModuleLevel(), 40) << "the registry's level stays";
    EXPECT_FALSE(m_pAdmin->IsEnabled());
    EXPECT_TRUE(m_pAdmin->GetEventText().IsEmpty());
}

// The game's own admin, made at start-up: it loads the raw library it finds
// and its chunk goes through a real save and load.
TEST(TutorialSaveGame, TheGamesAdminLoadsTheLibraryAndItsChunkComesBackWithTheSave)
{
    CGameSandbox Game;
    // The files must be on the disk before the start, because the admin loads its library while
    // the game comes up. Automatic start is off, which makes the events valid without scripts and
    // keeps them from starting and changing their flags during the session.
    for (char const * pcName : {"Tut_Move", "Tut_Fight"})
        Game.Files().Write(std::string("data/raw/library/tutorial/events/") + pcName + ".xcs",
                           "<Document ClassName=\"gCTutorialEvent\" AutoTrigger=\"False\" IsPermanent=\"False\"/>\n");
    Game.Files().Write(
        "data/raw/library/tutorial/hints/Hints.xcs",
        "<Document ClassName=\"gCTutorialHintCollection\"><Hints><Item><Value ClassName=\"gCTutorialHint\" "
        "HintImage=\"img_a\" HintText=\"TXT_A\" HintCondition=\"\"/></Item></Hints></Document>\n");
    Game.MountRawLibraries();
    // Asks for the admin before Start. The test never constructs one itself and takes the instance
    // the game made.
    Game.App().m_bTutorialAdmin = TSTrue;
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    gCTutorialAdmin * pAdmin = gCTutorialAdmin::GetInstance();
    ASSERT_NE(pAdmin, nullptr);
    EXPECT_EQ(pAdmin->GetEventCount(), 2);
    EXPECT_EQ(pAdmin->GetHintCount(), 1);
    EXPECT_TRUE(pAdmin->IsEnabled()) << "the game option's default";
    ASSERT_TRUE(g_WriteSampleWorld());
    ASSERT_NE(Game.App().StartWorld(bCString("Projects"), bCString("K4_Startup")), nullptr);
    gCSession * pSession = gCSession::GetInstance();
    // The save below needs a world and a running session, so both are set up first.
    ASSERT_TRUE(pSession->Start(gESession_StartMode_NewGame));

    // The two events get different flags and the system is switched off, so a load that mixed them
    // up or fell back to defaults would be noticed.
    pAdmin->GetEvent(bCString("tut_fight"))->SetIsCompleted(true);
    pAdmin->Enable(false);
    gCSaveGameManager & Manager = gCSaveGameManager::GetInstance();
    gCSaveGame          Info;
    ASSERT_TRUE(Manager.Save(bCString("Tutorial"), bCString("Tutorial"), TSTrue, Info));
    // The write is deferred, so it has to be finished before its result is asked for and the file
    // is read.
    ASSERT_TRUE(Manager.CompleteDeferredWrite(TSTrue));
    ASSERT_TRUE(Manager.GetLastWriteResult());
    std::string const strSave  = Game.Files().Read("data/save/Tutorial.save");
    // The length is given because the head begins with a zero byte and an ordinary C string would
    // come out empty. The search covers the whole file and does not assume where the chunk lies.
    std::string const strChunk = std::string("\x00\x01\x00\x02\x00\x00\x00", 7); // off, version 1, two events
    EXPECT_NE(strSave.find(strChunk), std::string::npos) << "the chunk is in the save";

    // Turns all three values round, so the checks at the end can pass only if the load brings back
    // the saved state.
    pAdmin->GetEvent(bCString("tut_fight"))->SetIsCompleted(false);
    pAdmin->GetEvent(bCString("tut_move"))->SetIsCompleted(true);
    pAdmin->Enable(true);
    // The old session is stopped and lets go of its player before the save is loaded. The state is
    // checked after both Load and the start in load mode.
    pSession->Stop();
    pSession->SetPlayer(eCEntityProxy());
    ASSERT_TRUE(Manager.Load(bCString("Tutorial")));
    ASSERT_TRUE(pSession->Start(gESession_StartMode_LoadGame));
    EXPECT_TRUE(pAdmin->GetEvent(bCString("Tut_Fight"))->GetIsCompleted());
    EXPECT_FALSE(pAdmin->GetEvent(bCString("Tut_Move"))->GetIsCompleted());
    EXPECT_FALSE(pAdmin->IsEnabled());
    // Finishes any write still waiting while the game and its folders exist. The sandbox ends with
    // the test.
    Manager.CompleteDeferredWrite(TSTrue);
    pSession->Stop();
}
