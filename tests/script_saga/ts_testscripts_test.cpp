// The scripts of test worlds: the routines walking NPCs between named
// waypoints, the navigation evaluation, the test effect and the statistics
// run.

#include "Scripts/Script/ts_scriptlog.h"
#include "bedrock/math/ts_vector.h"
#include "ts_scriptworld.h"

namespace
{
    class TestScripts : public CScriptWorld
    {
    protected:
        TestScripts() : CScriptWorld({"_AI_StandUp", "Fixture_Task"}) {}

        // The state's next frame on the NPC's unit: the state runs (again)
        // from its cursor; whether it finished.
        static TSBool StateFrame(Entity const & a_Npc)
        {
            gCScriptProcessingUnit & Unit = Routine(a_Npc)->GetSPU();
            gCScriptProcessingUnit::sAIWaitInstr(nullptr, &Unit, true);
            return gCScriptAdmin::GetInstance()->RunScriptState(Unit.GetStack().Top().m_AIState.GetScript(),
                                                                Unit.GetStack(), &Unit);
        }
        static TSBool StartState(Entity const & a_Npc, char const * a_pcState)
        {
            gCScriptProcessingUnit & Unit = Routine(a_Npc)->GetSPU();
            Unit.SetSelfEntity(a_Npc.GetInstance());
            Unit.AISetState(bCString(a_pcState));
            return StateFrame(a_Npc);
        }
        // The log lines with the stub calls after them.
        static std::vector<std::string> Log()
        {
            std::vector<std::string> arrLines = ScriptLog::Take();
            for (std::string const & strCall : Calls())
                arrLines.push_back(strCall);
            return arrLines;
        }
    };
} // namespace

// A test routine sets its state unless the NPC runs another task.
TEST_F(TestScripts, TestRoutinesKeepAForeignTask)
{
    for (char const * pcName : {"Relief", "Idle", "Rest", "Nap", "Gather", "Meal"})
    {
        std::string const strRoutine = std::string("TA_TestRoutine_") + pcName;
        bCString const    strState((std::string("ZS_Test_") + pcName).c_str());
        Entity const      Fresh = Character("Fresh", gEAIMode_Routine);
        EXPECT_EQ(Call(strRoutine.c_str(), Fresh), 1) << pcName;
        EXPECT_EQ(Routine(Fresh)->GetCurrentTask(), strState) << pcName;
        EXPECT_EQ(Call(strRoutine.c_str(), Fresh), 1);
        EXPECT_EQ(Routine(Fresh)->GetCurrentTask(), strState) << "its own state again";
        Entity const Busy = Character("Busy", gEAIMode_Routine);
        Routine(Busy)->SetCurrentTask(bCString("ZS_Smith"));
        EXPECT_EQ(Call(strRoutine.c_str(), Busy), 1);
        EXPECT_EQ(Routine(Busy)->GetCurrentTask(), bCString("ZS_Smith")) << pcName;
    }
    Entity const Npc = Character("Npc", gEAIMode_Routine);
    EXPECT_EQ(Call("TA_TEST_NavOffset", Npc), 1);
    EXPECT_EQ(Routine(Npc)->GetCurrentTask(), bCString("ZS_NavOffset"));
}

// Back and forth between the two waypoints, each without collision first;
// a waypoint the world lacks is passed over at once.
TEST_F(TestScripts, TestStatesWalkBetweenWaypoints)
{
    Entity const Npc = Character("Walker", gEAIMode_Routine);
    Make("TA_TestFP_Nap_SleepGround_01", bCVector(500.0f, 0.0f, 0.0f));
    ScriptLog::Take();
    TSBool bDone = StartState(Npc, "ZS_Test_Nap");
    if (!bDone)
        bDone = StateFrame(Npc);
    EXPECT_TRUE(bDone) << "the second waypoint is missing";
    EXPECT_EQ(Log(), (std::vector<std::string>{"EnableCollision:TA_TestFP_Nap_SleepGround_01:0",
                                               "Goto:Walker:TA_TestFP_Nap_SleepGround_01:2:1"}));

    // The navigation offset test: standing up, then the two objects (here
    // only the statue is there).
    Make("K4_Object_Interact_Beliar_Statue_NAV", bCVector(0.0f, 0.0f, 800.0f));
    bDone = StartState(Npc, "ZS_NavOffset");
    for (int i = 0; i < 3 && !bDone; ++i)
        bDone = StateFrame(Npc);
    EXPECT_TRUE(bDone);
    // (The stand-up itself is the command's own; only the walk is read.)
    std::vector<std::string> arrWalk;
    for (std::string const & strLine : Log())
        if (strLine.find("_NAV") != std::string::npos)
            arrWalk.push_back(strLine);
    EXPECT_EQ(arrWalk, (std::vector<std::string>{"EnableCollision:K4_Object_Interact_Beliar_Statue_NAV:0",
                                                 "Goto:Walker:K4_Object_Interact_Beliar_Statue_NAV:2:1"}));
}

// The evaluation stops the NPC and waits in its loop state; after five
// seconds without a goto the routine goes on.
TEST_F(TestScripts, NavigationEvaluation)
{
    Entity const Npc = Character("Tester", gEAIMode_Routine);
    Routine(Npc)->SetRoutine(eCScriptProxyScript(bCString("Fixture_Task")));
    EXPECT_TRUE(StartState(Npc, "ZS_NavEval"));
    EXPECT_EQ(Routine(Npc)->GetCurrentState(), bCString("ZS_NavEval_Loop"));
    Calls();
    // The state's clock as the unit keeps it: set after the state starts.
    gCScriptProcessingUnit & Unit = Routine(Npc)->GetSPU();
    for (float fSeconds : {5.0f, 5.5f})
    {
        Unit.AISetState(bCString("ZS_NavEval_Loop"));
        Routine(Npc)->SetStateTime(fSeconds);
        EXPECT_TRUE(StateFrame(Npc));
        if (fSeconds == 5.0f)
        {
            EXPECT_EQ(Calls(), std::vector<std::string>{}) << "not yet above five seconds";
        }
    }
    EXPECT_EQ(Calls(), std::vector<std::string>{"Fixture_Task:Tester:None:0"}) << "the routine goes on";
}

// The effect on the player; the statistics run: ten seconds, then in each
// of the three places the statistics and ten seconds more, then the end.
TEST_F(TestScripts, EffectAndStatisticsRun)
{
    Player();
    ScriptLog::Take();
    EXPECT_EQ(Call("OnTestEffect", None), 1);
    EXPECT_EQ(ScriptLog::Take(), std::vector<std::string>{"StartEffect:PC_Hero:fx_test_01"});

    Entity const Runner = Character("Runner", gEAIMode_Routine);
    Make("SP_Monastery");
    Make("SP_Harbour");
    EXPECT_EQ(Call("Routine_Statistics", Runner), 1);
    EXPECT_EQ(Routine(Runner)->GetAIMode(), gEAIMode_None);
    EXPECT_EQ(Routine(Runner)->GetCurrentTask(), bCString("ZS_Statistics"));
    ScriptLog::Take();
    TSBool bDone = StartState(Runner, "ZS_Statistics");
    for (int i = 0; i < 6 && !bDone; ++i)
        bDone = StateFrame(Runner);
    EXPECT_TRUE(bDone);
    EXPECT_EQ(ScriptLog::Take(),
              (std::vector<std::string>{"Wait:Runner:10000", "Teleport:Runner:SP_Monastery", "SaveStatistics:None",
                                        "Wait:Runner:10000", "Teleport:Runner:None", "SaveStatistics:None",
                                        "Wait:Runner:10000", "Teleport:Runner:SP_Harbour", "SaveStatistics:None",
                                        "Wait:Runner:10000", "ExitGame:None"}));
}
