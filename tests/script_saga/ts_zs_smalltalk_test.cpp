// Two loitering characters chatting: the ten lines in turn with their
// pauses, the silence during a dialogue that still lets the count run, and
// the end of the chat when one of them turns to somebody else, including
// the leader's wait for a partner that never comes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "game/interaction/ts_interaction_ps.h"
#include "script_saga/ts_reactiontesting.h"

namespace
{
    constexpr float g_fSmalltalkFrameSeconds = 0.125f;
    constexpr int   g_iSmalltalkFrameMs      = 125;

    TSF32 SmalltalkFrameSeconds()
    {
        return g_fSmalltalkFrameSeconds;
    }

    // Where the routine leads once the chat is over.
    TSBool SmalltalkAfterwards(bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit *)
    {
        return TSTrue;
    }

    class Smalltalk : public CReactionWorld
    {
    protected:
        Smalltalk()
            : CReactionWorld(
                  {"ContinueRoutine", "AssessActive", "_AI_HoldInventoryItems", "_AI_Goto_Ext", "_AI_SaySVM"})
        {
        }
        void SetUp() override
        {
            AddStubState("ZS_Afterwards", &SmalltalkAfterwards);
            CReactionWorld::SetUp();
            gCScriptProcessingUnit::SetFrameSecondsSource(&SmalltalkFrameSeconds);
            // The routine takes the character somewhere else, as the real one
            // would; the time of each continuation is kept.
            Answer("ContinueRoutine",
                   [this](Entity const & a_Self, Entity const &, std::intptr_t)
                   {
                       m_arrContinued.push_back(ScriptLog::NameOf(a_Self) + "@" + std::to_string(m_iNowMs));
                       PSRoutine(a_Self).AISetTask(bCString("ZS_Afterwards"));
                       return 1;
                   });
            scriptworld::AIAnswers()["_AI_SaySVM"] =
                [this](bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
            {
                auto * pRecord = g_GetAIArgs<gSArgsFor__AI_SaySVM>(a_Stack);
                if (pRecord)
                    m_arrSaid.push_back(ScriptLog::NameOf(pRecord->Self) + ">" + ScriptLog::NameOf(pRecord->Target) +
                                        ":" + pRecord->SvmName.GetText() + ":" + pRecord->Gesture.GetText() + ":" +
                                        std::to_string(pRecord->SayParam) + ":" + (pRecord->ShowTalk ? "1" : "0") +
                                        (pRecord->OutputType3 ? "1" : "0") + "@" + std::to_string(m_iNowMs));
                return TSTrue;
            };
            // A walk lasts until the test lets the walker arrive.
            scriptworld::AIAnswers()["_AI_Goto_Ext"] =
                [this](bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
            {
                auto * pRecord = g_GetAIArgs<gSArgsFor__AI_Goto_Ext>(a_Stack);
                if (!pRecord)
                    return TSTrue;
                std::string const strWalker = ScriptLog::NameOf(pRecord->Self);
                m_setWalks.insert(strWalker + ">" + ScriptLog::NameOf(pRecord->Target) + ":" +
                                  std::to_string(pRecord->WalkMode) + ":" + std::to_string(pRecord->GotoKind));
                if (!m_setArrived.count(strWalker))
                    return TSFalse;
                PSNavigation(pRecord->Self).SetIsOnDestination(true);
                return TSTrue;
            };

            m_Leader  = Fighter("Leader", gESpecies_Human, gEGuild_None, gEAIMode_Routine, bCVector(0.0f));
            m_Partner = Fighter("Partner", gESpecies_Human, gEGuild_None, gEAIMode_Routine, bCVector(300.0f, 0, 0));
            m_Place   = SmalltalkPoint("Smalltalk_A", bCVector(100.0f, 0, 0));
            m_Other   = SmalltalkPoint("Smalltalk_B", bCVector(200.0f, 0, 0));
        }
        void TearDown() override
        {
            gCScriptProcessingUnit::SetFrameSecondsSource(nullptr);
            CReactionWorld::TearDown();
        }

        Entity SmalltalkPoint(char const * a_pcName, bCVector const & a_vecPosition)
        {
            eCDynamicEntity * pPoint = Make(a_pcName, a_vecPosition);
            Add<gCInteraction_PS>(pPoint)->SetUseType(
                bTPropertyContainer<gEInteractionUseType>(gEInteractionUseType_Smalltalk));
            return Entity(pPoint);
        }
        // As the hang-around state starts a chat: the partner first, with
        // its point as its destination, then the leader.
        void StartChat()
        {
            PSRoutine(m_Partner).AIFullStop();
            PSNavigation(m_Partner).SetCurrentDestinationPoint(m_Other);
            StartAIState(m_Partner, m_Leader, gEAIMode_Routine, bCString("ZS_Smalltalk_Partner"));
            PSNavigation(m_Leader).SetCurrentDestinationPoint(m_Place);
            StartAIState(m_Leader, m_Partner, gEAIMode_Routine, bCString("ZS_Smalltalk_Leader"));
        }
        void Arrive(Entity const & a_Walker) { m_setArrived.insert(ScriptLog::NameOf(a_Walker)); }
        // One frame of the game for both characters.
        void Frame()
        {
            m_iNowMs += g_iSmalltalkFrameMs;
            gCScriptAdmin::GetInstance()->Process();
            for (Entity const & Who : {m_Leader, m_Partner})
            {
                gCScriptProcessingUnit & Unit = Routine(Who)->GetSPU();
                Unit.SetSelfEntity(Who.GetInstance());
                Unit.ProcessScript();
            }
        }
        void Frames(int a_iMilliseconds)
        {
            for (int i = 0; i < a_iMilliseconds / g_iSmalltalkFrameMs; ++i)
                Frame();
        }
        // Runs until both went back to their routine, at most a minute.
        void RunToTheEnd()
        {
            for (int i = 0; i < 60000 / g_iSmalltalkFrameMs && m_arrContinued.size() < 2; ++i)
                Frame();
        }
        // The lines said, without their gestures and times.
        std::vector<std::string> Lines() const
        {
            std::vector<std::string> arrLines;
            for (std::string const & strSaid : m_arrSaid)
            {
                std::size_t const uLine = strSaid.find(':');
                arrLines.push_back(strSaid.substr(0, strSaid.find(':', uLine + 1)));
            }
            return arrLines;
        }
        // The time of a record ("...@ms").
        static int At(std::string const & a_strRecord)
        {
            return std::stoi(a_strRecord.substr(a_strRecord.rfind('@') + 1));
        }

        Entity                   m_Leader;
        Entity                   m_Partner;
        Entity                   m_Place;
        Entity                   m_Other;
        int                      m_iNowMs = 0;
        std::vector<std::string> m_arrSaid;
        std::vector<std::string> m_arrContinued;
        std::set<std::string>    m_setWalks;
        std::set<std::string>    m_setArrived;
    };
} // namespace

// Both walk to their own points (walk mode 1, goto kind 1) with empty hands
// and face each other; once the partner stands on its point the leader says
// the even lines and the partner the odd ones, each with a fresh gesture,
// the say value 0 and both flags off, 2000 ms apart; after the tenth line's
// pause both go back to their routines: five rounds of 2 x 2000 ms.
TEST_F(Smalltalk, AFullChatSaysTheTenLinesInTurnWithAPauseAfterEach)
{
    Entity::PlayRandomNumbers({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    StartChat();
    Arrive(m_Leader);
    ScriptLog::Take();
    Frames(1000);
    EXPECT_TRUE(m_arrSaid.empty()) << "the partner is still on its way";
    EXPECT_EQ(State(m_Leader), "ZS_Smalltalk_Leader_WaitForPartner");
    EXPECT_EQ(State(m_Partner), "ZS_Smalltalk_Partner");
    EXPECT_EQ(m_setWalks, (std::set<std::string>{"Leader>Smalltalk_A:1:1", "Partner>Smalltalk_B:1:1"}));
    for (Entity const & Who : {m_Leader, m_Partner})
        EXPECT_EQ(Routine(Who)->AIGetTaskCallback(), bCString("OnSmalltalk")) << ScriptLog::NameOf(Who);
    std::vector<std::string> const arrCalls = Calls();
    EXPECT_EQ(std::count(arrCalls.begin(), arrCalls.end(), "_AI_HoldInventoryItems"), 2) << "both empty their hands";

    Arrive(m_Partner);
    RunToTheEnd();
    std::vector<std::string> const arrLog = ScriptLog::Take();
    for (char const * pcFacing : {"SetAlignmentTarget:Leader:Partner", "SetAlignmentTarget:Partner:Leader"})
        EXPECT_NE(std::find(arrLog.begin(), arrLog.end(), pcFacing), arrLog.end()) << pcFacing;
    for (Entity const & Who : {m_Leader, m_Partner})
        EXPECT_EQ(static_cast<gEAmbientAction>(Routine(Who)->GetAmbientAction()), gEAmbientAction_Listen);

    ASSERT_EQ(m_arrSaid.size(), 10u);
    int const iStart = At(m_arrSaid[0]);
    for (int i = 0; i < 10; ++i)
    {
        char acLine[64];
        std::snprintf(acLine, sizeof(acLine), "%s:Smalltalk%02i:Ambient%02i:0:00@%i",
                      i % 2 == 0 ? "Leader>Partner" : "Partner>Leader", i, i % 5, iStart + 2000 * i);
        EXPECT_EQ(m_arrSaid[static_cast<std::size_t>(i)], acLine);
    }
    std::string const strEnd = std::to_string(iStart + 20000);
    EXPECT_EQ(m_arrContinued, (std::vector<std::string>{"Leader@" + strEnd, "Partner@" + strEnd}));
    EXPECT_EQ(Routine(m_Leader)->GetCurrentTask(), bCString("ZS_Afterwards"));
    EXPECT_EQ(Routine(m_Partner)->GetCurrentTask(), bCString("ZS_Afterwards"));
}

// While a dialogue runs no line starts, but the pauses and the count go on:
// the lines after it carry the numbers they would have had, and the chat
// ends at the same time.
TEST_F(Smalltalk, NoLinesDuringADialogueButTheCountAdvances)
{
    StartChat();
    Arrive(m_Leader);
    Arrive(m_Partner);
    for (int i = 0; i < 80 && m_arrSaid.size() < 2; ++i)
        Frame();
    ASSERT_EQ(m_arrSaid.size(), 2u);
    int const iStart = At(m_arrSaid[0]);
    InfoSystem::SetRunning(true);
    Frames(7000);
    EXPECT_EQ(m_arrSaid.size(), 2u) << "silent while the dialogue runs";
    EXPECT_EQ(Routine(m_Leader)->GetStatePosition(), 5) << "the count goes on";
    InfoSystem::SetRunning(false);
    RunToTheEnd();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Leader>Partner:Smalltalk00", "Partner>Leader:Smalltalk01",
                                                 "Partner>Leader:Smalltalk05", "Leader>Partner:Smalltalk06",
                                                 "Partner>Leader:Smalltalk07", "Leader>Partner:Smalltalk08",
                                                 "Partner>Leader:Smalltalk09"}));
    ASSERT_EQ(m_arrContinued.size(), 2u);
    EXPECT_EQ(At(m_arrContinued[0]), iStart + 20000);
}

// A partner pulled away by a reaction (another task, somebody else as its
// target): the leader says no more and goes back to its routine at its next
// check, by its own step or by its callback, whichever comes first. The
// other way round the partner's callback notices the leader gone; while
// the chat holds, the callback lets the character perceive its
// surroundings.
TEST_F(Smalltalk, WhoeverIsPulledAwayEndsTheChatForTheOther)
{
    Entity const Stranger = Fighter("Stranger");
    StartChat();
    Arrive(m_Leader);
    Arrive(m_Partner);
    for (int i = 0; i < 80 && m_arrSaid.empty(); ++i)
        Frame();
    ASSERT_EQ(m_arrSaid.size(), 1u);
    int const iFirst = At(m_arrSaid[0]);
    StartAIState(m_Partner, Stranger, gEAIMode_Observe, bCString("ZS_Afterwards"));
    Frames(2000);
    EXPECT_EQ(Lines(), std::vector<std::string>{"Leader>Partner:Smalltalk00"});
    ASSERT_EQ(m_arrContinued.size(), 1u);
    EXPECT_EQ(m_arrContinued[0].substr(0, 7), "Leader@");
    EXPECT_LE(At(m_arrContinued[0]), iFirst + 2000);
    EXPECT_EQ(Routine(m_Leader)->GetCurrentTask(), bCString("ZS_Afterwards"));

    // The leader's own check, with its callback taken away: after the pause
    // of the line it said, instead of the partner's line.
    m_arrContinued.clear();
    m_arrSaid.clear();
    StartChat();
    for (int i = 0; i < 80 && m_arrSaid.empty(); ++i)
        Frame();
    ASSERT_EQ(m_arrSaid.size(), 1u);
    PSRoutine(m_Leader).AISetTaskCallback(bCString());
    StartAIState(m_Partner, Stranger, gEAIMode_Observe, bCString("ZS_Afterwards"));
    Frames(2500);
    EXPECT_EQ(Lines(), std::vector<std::string>{"Leader>Partner:Smalltalk00"});
    EXPECT_EQ(m_arrContinued, std::vector<std::string>{"Leader@" + std::to_string(At(m_arrSaid[0]) + 2000)});

    // A new chat; this time the leader is pulled away.
    m_arrContinued.clear();
    m_arrSaid.clear();
    StartChat();
    Calls();
    Frames(3000);
    EXPECT_FALSE(CallsOf("AssessActive").empty()) << "the callback perceives while the chat holds";
    EXPECT_TRUE(m_arrContinued.empty());
    EXPECT_FALSE(m_arrSaid.empty());
    StartAIState(m_Leader, Stranger, gEAIMode_Observe, bCString("ZS_Afterwards"));
    int const iPulled = m_iNowMs;
    Frames(2000);
    ASSERT_EQ(m_arrContinued.size(), 1u);
    EXPECT_EQ(m_arrContinued[0].substr(0, 8), "Partner@");
    EXPECT_LE(At(m_arrContinued[0]), iPulled + 2000) << "at the callback's next run";
}

// Kept as designed: the leader waits without a limit for a partner that
// never reaches its point. Ten minutes later it still waits and says
// nothing; only the callback, once the partner turned to somebody else,
// ends the wait.
TEST_F(Smalltalk, TheLeaderWaitsWithoutLimitForAPartnerThatNeverArrives)
{
    Entity const Stranger = Fighter("Stranger");
    StartChat();
    Arrive(m_Leader);
    Frames(600000);
    EXPECT_EQ(State(m_Leader), "ZS_Smalltalk_Leader_WaitForPartner");
    EXPECT_TRUE(m_arrSaid.empty());
    EXPECT_TRUE(m_arrContinued.empty());

    StartAIState(m_Partner, Stranger, gEAIMode_Observe, bCString("ZS_Afterwards"));
    int const iPulled = m_iNowMs;
    Frames(2000);
    ASSERT_EQ(m_arrContinued.size(), 1u);
    EXPECT_EQ(m_arrContinued[0].substr(0, 7), "Leader@");
    EXPECT_LE(At(m_arrContinued[0]), iPulled + 2000);
}
