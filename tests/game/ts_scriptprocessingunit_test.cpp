// The processing unit's frame: the stepping protocol of AI states and
// functions on a real routine component, task-callback throttling, task and
// routine selection, stopping instructions, the world time, and the wait,
// output and combat-move instructions.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/components/animation2/ts_animation2admin.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/animation2/ts_animationactorfactory.h"
#include "engine/components/audio/objects/ts_audiochannel.h"
#include "engine/components/audio/objects/ts_audiochannelgroup.h"
#include "engine/components/audio/objects/ts_audiomodule.h"
#include "engine/components/audio/objects/ts_audiosystem.h"
#include "engine/components/resource/ts_motionactorresource2.h"
#include "engine/components/resource/ts_motionresource2.h"
#include "engine/components/resource/ts_resourcemodule2.h"
#include "engine/components/resource/ts_resourcestream2.h"
#include "engine/components/resource/ts_soundresource2.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/ts_resourcetesting.h"
#include "fmod/ts_fmodtesthelp.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "game/interaction/ts_clock_ps.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptadmin.h"
#include "game/script/ts_scriptregistry.h"
#include "platform/emfx/ts_emfx.h"
#include "platform/emfx/ts_emfxfile.h"
#include "ts_actortesting.h"
#include "ts_gametesting.h"

namespace
{
    using SStack = bTObjStack<gScriptRunTimeSingleState>;

    std::vector<std::string> g_arrUnitRuns;
    TSF32                    g_fFrameSeconds = 0.1f;
    // How the test states behave.
    TSI32 g_iFinishAtStep = 0;

    TSF32 UnitFrameSeconds()
    {
        return g_fFrameSeconds;
    }

    void UnitNote(std::string const & a_strWhat)
    {
        g_arrUnitRuns.push_back(a_strWhat);
    }

    // A state that finishes on every call.
    TSBool ZS_Loop(SStack & a_Stack, gCScriptProcessingUnit *)
    {
        UnitNote("ZS_Loop@" + std::to_string(a_Stack.Top().m_iStep));
        return TSTrue;
    }

    // A state of steps 0, 1, 2, 3: it waits in step g_iFinishAtStep - 1 (so
    // it is resumed there) and finishes when it passes that step again.
    TSBool ZS_Steps(SStack & a_Stack, gCScriptProcessingUnit *)
    {
        UnitNote("ZS_Steps@" + std::to_string(a_Stack.Top().m_iStep));
        for (TSI32 iStep = 0; iStep < 4; ++iStep)
        {
            if (a_Stack.Top().m_iStep > iStep)
                continue;
            a_Stack.Top().m_iStep = iStep + 1;
            if (iStep == 2)
                return TSFalse; // waits here once
        }
        return TSTrue;
    }

    // A function that finishes at once; one that never does; one that sets a
    // new state in its last step.
    TSBool AF_Done(SStack &, gCScriptProcessingUnit *)
    {
        UnitNote("AF_Done");
        return TSTrue;
    }

    TSBool AF_Hold(SStack & a_Stack, gCScriptProcessingUnit *)
    {
        UnitNote("AF_Hold");
        a_Stack.Top().m_iStep = 1;
        return TSFalse;
    }

    TSBool AF_SwitchState(SStack &, gCScriptProcessingUnit * a_pUnit)
    {
        UnitNote("AF_SwitchState");
        a_pUnit->AISetState(bCString("ZS_Loop"));
        return TSTrue;
    }

    // A function that moves its own element off the stack and lets it end.
    TSBool AF_MoveOut(SStack & a_Stack, gCScriptProcessingUnit *)
    {
        UnitNote("AF_MoveOut");
        gScriptRunTimeSingleState Out;
        a_Stack.Pop(Out);
        return TSTrue;
    }

    // A state that calls AF_Done then AF_Hold, holding a reference to its own
    // element across both calls (and across the stack's growth).
    TSBool ZS_Caller(SStack & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        gScriptRunTimeSingleState & Mine = a_Stack.Top();
        UnitNote("ZS_Caller@" + std::to_string(Mine.m_iStep));
        if (Mine.m_iStep == 0)
        {
            Mine.m_iStep = 1;
            if (!a_pUnit->CallAIFunction(gCScriptProxyAIFunction(bCString("AF_Done")), a_Stack, a_pUnit, nullptr))
                return TSFalse;
            Mine.m_iStep = 2;
            if (!a_pUnit->CallAIFunction(gCScriptProxyAIFunction(bCString("AF_Hold")), a_Stack, a_pUnit, nullptr))
                return TSFalse;
        }
        return TSTrue;
    }

    // What Test_Entities saw of the admin's unit: self and other, each call
    // (and again after its inner call, when its parameter asks for one).
    std::vector<std::pair<eCEntity *, eCEntity *>> g_arrEntitiesSeen;

    // With a parameter of 1 it calls itself by name with its other as self
    // and no other.
    std::intptr_t Test_Entities(gCScriptProcessingUnit * a_pUnit, void *, void *, std::intptr_t a_iParam)
    {
        g_arrEntitiesSeen.emplace_back(a_pUnit->GetSelfEntity(), a_pUnit->GetOtherEntity());
        if (a_iParam == 1)
        {
            gCScriptAdmin::GetInstance()->CallScript(bCString("Test_Entities"), a_pUnit->GetOtherEntity(), nullptr, 0);
            g_arrEntitiesSeen.emplace_back(a_pUnit->GetSelfEntity(), a_pUnit->GetOtherEntity());
        }
        return 1;
    }

    // The routine script: chooses "ZS_Loop" and stops what runs, through
    // its character's routine component as scripts do.
    std::intptr_t Test_Routine(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void *, std::intptr_t)
    {
        UnitNote("Test_Routine");
        eCEntity * pSelf = a_pSelf ? static_cast<eCEntity *>(a_pSelf) : a_pUnit->GetSelfEntity();
        auto *     pRoutine =
            pSelf ? static_cast<gCScriptRoutine_PS *>(pSelf->GetPropertySet(eEPropertySetType_ScriptRoutine)) : nullptr;
        if (!pRoutine)
            return 0;
        pRoutine->AISetTask(bCString("ZS_Loop"));
        pRoutine->AIFullStop();
        return 1;
    }

    std::vector<gCScriptProcessingUnit *> g_arrCallbackUnits;

    TSBool CB_Task(gCScriptProcessingUnit * a_pUnit)
    {
        UnitNote("CB_Task");
        g_arrCallbackUnits.push_back(a_pUnit);
        return TSTrue;
    }

    TSBool CB_Local(gCScriptProcessingUnit *)
    {
        UnitNote("CB_Local");
        return TSTrue;
    }

    template <typename F> gSScriptRegistryEntry UnitEntry(char const * a_pcName, F a_pfnFunction)
    {
        gSScriptRegistryEntry Result;
        Result.m_strName       = a_pcName;
        Result.m_strSourcePath = __FILE__;
        Result.m_pfnFunction   = reinterpret_cast<gFScriptRegistryFunction>(a_pfnFunction);
        return Result;
    }

    // A combat system that records how moves were started and keeps a move
    // current until the test ends it.
    class gCRecordingCombat_PS : public gCCombatSystem_PS
    {
    public:
        std::vector<std::string> m_arrCalls;
        bool                     m_bMoving = false;

        TSBool StartMove(gECombatMove a_enuMove) override
        {
            m_arrCalls.push_back("StartMove " + std::to_string(a_enuMove));
            m_bMoving = true;
            return TSTrue;
        }
        TSBool StartStumble(eCEntity * a_pAttacker, gECombatMove a_enuMove, gECombatMove a_enuSecond) override
        {
            m_arrCalls.push_back(std::string("StartStumble ") + (a_pAttacker ? "other " : "none ") +
                                 std::to_string(a_enuMove) + " " + std::to_string(a_enuSecond));
            m_bMoving = true;
            return TSTrue;
        }
        TSBool StartStumble(eCEntity * a_pAttacker) override
        {
            m_arrCalls.push_back(std::string("StartStumble ") + (a_pAttacker ? "other" : "none"));
            m_bMoving = true;
            return TSTrue;
        }
        gCCombatMove * GetCurrentMove() const override
        {
            // Any non-null address stands for "a move runs".
            return m_bMoving ? reinterpret_cast<gCCombatMove *>(const_cast<gCRecordingCombat_PS *>(this)) : nullptr;
        }
        void StopCurrentMove() override
        {
            m_arrCalls.push_back("StopCurrentMove");
            m_bMoving = false;
        }
    };

    class ScriptUnit : public testing::Test
    {
    protected:
        void SetUp() override
        {
            g_arrUnitRuns.clear();
            g_fFrameSeconds = 0.1f;
            g_iFinishAtStep = 0;
            ASSERT_EQ(m_Game.Start(), bEResult_Ok);
            m_Game.App().SetGameRunning(TSTrue);
            m_pAdmin = gCScriptAdmin::GetInstance();
            ASSERT_NE(m_pAdmin, nullptr);
            gCScriptProcessingUnit::SetFrameSecondsSource(&UnitFrameSeconds);
            // Counts of earlier frames do not carry over.
            gCScriptProcessingUnit::sSetNewFrame(0);
            gCScriptProcessingUnit::sSetNewFrame(0);
            m_Own.m_arrAIStates.Add(UnitEntry("ZS_Loop", &ZS_Loop));
            m_Own.m_arrAIStates.Add(UnitEntry("ZS_Steps", &ZS_Steps));
            m_Own.m_arrAIStates.Add(UnitEntry("ZS_Caller", &ZS_Caller));
            m_Own.m_arrAIFunctions.Add(UnitEntry("AF_Done", &AF_Done));
            m_Own.m_arrAIFunctions.Add(UnitEntry("AF_Hold", &AF_Hold));
            m_Own.m_arrAIFunctions.Add(UnitEntry("AF_SwitchState", &AF_SwitchState));
            m_Own.m_arrAIFunctions.Add(UnitEntry("AF_MoveOut", &AF_MoveOut));
            m_Own.m_arrAICallbacks.Add(UnitEntry("CB_Task", &CB_Task));
            m_Own.m_arrAICallbacks.Add(UnitEntry("CB_Local", &CB_Local));
            m_Own.m_arrScripts.Add(UnitEntry("Test_Routine", &Test_Routine));
            m_Own.m_arrScripts.Add(UnitEntry("Test_Entities", &Test_Entities));
            ASSERT_TRUE(m_pAdmin->RegisterScriptDLL(m_OwnDLL, m_Own));
            m_OwnDLL.m_strFileName = "own";
        }
        void TearDown() override
        {
            for (eCDynamicEntity * pEntity : m_arrEntities)
            {
                pEntity->Destroy();
                pEntity->ReleaseReference();
            }
            m_arrEntities.clear();
            Unbind();
            gCScriptProcessingUnit::SetFrameSecondsSource(nullptr);
            m_Game.Stop();
        }

        void Unbind()
        {
            eCScriptFunctionMap &              Map        = eCScriptFunctionMap::GetInstance();
            bTPtrArray<eSScriptBase *> * const arrLists[] = {&m_OwnDLL.m_arrAIStates, &m_OwnDLL.m_arrAIFunctions,
                                                             &m_OwnDLL.m_arrAICallbacks, &m_OwnDLL.m_arrScripts};
            for (TSI32 iKind = 0; iKind < 4; ++iKind)
            {
                for (TSI32 i = 0; i < arrLists[iKind]->GetCount(); ++i)
                {
                    eSScriptBase * pRecord   = (*arrLists[iKind])[i];
                    pRecord->m_pfnFunction   = nullptr;
                    pRecord->m_pScriptModule = nullptr;
                    if (iKind == 0)
                        Map.UnRegisterScriptAIState(pRecord);
                    else if (iKind == 1)
                        Map.UnRegisterScriptAIFunction(pRecord);
                    else if (iKind == 2)
                        Map.UnRegisterScriptAICallback(pRecord);
                    else
                        Map.UnRegisterScript(pRecord);
                }
                arrLists[iKind]->RemoveAll();
            }
            m_Own.Destroy();
        }

        // A character in memory with a routine component whose routine is
        // the test's; its unit knows it as self.
        gCScriptRoutine_PS * MakeNPC(eCDynamicEntity ** a_ppEntity = nullptr)
        {
            eCDynamicEntity * pEntity = new eCDynamicEntity;
            pEntity->Create();
            auto * pRoutine = new gCScriptRoutine_PS;
            EXPECT_TRUE(pEntity->AddPropertySet(pRoutine));
            pRoutine->ReleaseReference();
            pRoutine->SetRoutine(eCScriptProxyScript(bCString("Test_Routine")));
            pRoutine->GetSPU().SetSelfEntity(pEntity);
            m_arrEntities.push_back(pEntity);
            if (a_ppEntity)
                *a_ppEntity = pEntity;
            return pRoutine;
        }

        // One frame: the admin's new frame, then the units.
        void Frame(std::vector<gCScriptRoutine_PS *> const & a_arrRoutines)
        {
            m_pAdmin->Process();
            for (gCScriptRoutine_PS * pRoutine : a_arrRoutines)
                pRoutine->GetSPU().ProcessScript();
        }

        // Saves a compiled resource file of the kind under data/compiled;
        // RemountCompiled makes the files written so far known.
        template <typename TKind, typename TBytes>
        void WriteCompiled(std::string const & a_strFile, TBytes const & a_Bytes)
        {
            TKind Resource;
            eCResource2TestAccess::SetName(Resource, a_strFile.substr(0, a_strFile.find('.')).c_str());
            eCResourceOutputStream2 Data;
            Data.Write(a_Bytes.data(), static_cast<TSU32>(a_Bytes.size()));
            ASSERT_TRUE(eCResource2TestAccess::Save(Resource, bCString("#K4:/data/compiled/") + a_strFile.c_str(), "",
                                                    SRKFileTime{}, Data));
        }
        void RemountCompiled()
        {
            ASSERT_TRUE(CFXVirtualFileSystem::GetInstance().RemountDirectory(
                bCString("#K4:/data/compiled"), m_Game.Files().PathText("data/compiled"), RK_MOUNT_NO_WATCH));
        }

        CGameSandbox                   m_Game;
        gCScriptAdmin *                m_pAdmin = nullptr;
        gSScriptRegistry               m_Own{};
        gSScriptDLL                    m_OwnDLL;
        std::vector<eCDynamicEntity *> m_arrEntities;
    };

    TSI32 UnitCount(char const * a_pcWhat)
    {
        TSI32 iCount = 0;
        for (std::string const & strRun : g_arrUnitRuns)
            iCount += strRun == a_pcWhat ? 1 : 0;
        return iCount;
    }
} // namespace

// With nothing to run the routine script is asked; it sets a task whose
// state then runs once per frame, firing the task callback each time it is
// due, and the unit's times reach the component.
TEST_F(ScriptUnit, ALoopingStateRunsOncePerFrameAfterTheRoutineChoseIt)
{
    gCScriptRoutine_PS *     pRoutine = MakeNPC();
    gCScriptProcessingUnit & Unit     = pRoutine->GetSPU();
    Frame({pRoutine});
    EXPECT_EQ(g_arrUnitRuns, (std::vector<std::string>{"Test_Routine"}));
    EXPECT_STREQ(pRoutine->GetCurrentTask().GetText(), "ZS_Loop");
    EXPECT_STREQ(pRoutine->GetCurrentState().GetText(), "ZS_Loop");
    EXPECT_STREQ(Unit.GetCurrentTask().GetText(), "ZS_Loop");

    Unit.AISetTaskCallback(bCString("CB_Task"));
    g_arrUnitRuns.clear();
    for (int i = 0; i < 3; ++i)
        Frame({pRoutine});
    EXPECT_EQ(UnitCount("ZS_Loop@0"), 3);
    // Due at once, then every 1000 ms: frames of 100 ms run it once.
    EXPECT_EQ(UnitCount("CB_Task"), 1);
    EXPECT_EQ(Unit.GetStack().GetCount(), 1);
    EXPECT_NEAR(pRoutine->GetTaskTime(), 0.3f, 1e-4f);
    EXPECT_NEAR(pRoutine->GetStateTime(), 0.3f, 1e-4f);

    // "NULL" clears the callback; the game not running stops everything.
    Unit.AISetTaskCallback(bCString("NULL"));
    EXPECT_TRUE(Unit.AIGetTaskCallback().IsEmpty());
    m_Game.App().SetGameRunning(TSFalse);
    g_arrUnitRuns.clear();
    Frame({pRoutine});
    EXPECT_TRUE(g_arrUnitRuns.empty());
    EXPECT_NEAR(pRoutine->GetTaskTime(), 0.3f, 1e-4f);
}

// A state resumed in the middle that finishes runs once more from step 0 in
// the same frame; one that starts at 0 and finishes runs once.
TEST_F(ScriptUnit, AStateResumedMidwayAndFinishingRunsTwiceInItsFrame)
{
    gCScriptRoutine_PS * pRoutine = MakeNPC();
    pRoutine->AISetTask(bCString("ZS_Steps"));
    Frame({pRoutine});
    EXPECT_EQ(g_arrUnitRuns, (std::vector<std::string>{"ZS_Steps@0"}));
    EXPECT_EQ(pRoutine->GetSPU().GetStack().Top().m_iStep, 3);
    EXPECT_EQ(pRoutine->GetCurrentBreakBlock(), 0) << "the cursor as it was when the state started";

    g_arrUnitRuns.clear();
    Frame({pRoutine});
    // Resumed at 3, finished; from 0 it waits at step 2 again.
    EXPECT_EQ(g_arrUnitRuns, (std::vector<std::string>{"ZS_Steps@3", "ZS_Steps@0"}));
    EXPECT_EQ(pRoutine->GetSPU().GetStack().Top().m_iStep, 3);
}

// CallAIFunction: finishing at once leaves the stack as it was; a function
// that holds adds one element, and its caller resumes only after it. The
// caller's element keeps its address although the stack grows.
TEST_F(ScriptUnit, CalledFunctionsStackAndTheCallersElementStaysPut)
{
    gCScriptRoutine_PS *     pRoutine = MakeNPC();
    gCScriptProcessingUnit & Unit     = pRoutine->GetSPU();
    SStack &                 Stack    = Unit.GetStack();
    pRoutine->AISetTask(bCString("ZS_Caller"));
    gScriptRunTimeSingleState * pBase = &Stack.Top();
    EXPECT_EQ(Stack.GetCapacity(), 5);
    Frame({pRoutine});
    EXPECT_EQ(g_arrUnitRuns, (std::vector<std::string>{"ZS_Caller@0", "AF_Done", "AF_Hold"}));
    ASSERT_EQ(Stack.GetCount(), 2);
    EXPECT_EQ(&Stack[0], pBase);
    EXPECT_EQ(pBase->m_iStep, 2);

    // Growing past the reserved room moves no element; the capacities are
    // the array rule's (5, then 6 + 4).
    gCScriptProxyAIFunction const            Hold(bCString("AF_Hold"));
    std::vector<gScriptRunTimeSingleState *> arrAddresses;
    for (TSI32 i = 0; i < Stack.GetCount(); ++i)
        arrAddresses.push_back(&Stack[i]);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(Unit.CallAIFunction(Hold, nullptr));
    ASSERT_EQ(Stack.GetCount(), 6);
    EXPECT_EQ(Stack.GetCapacity(), 10);
    for (std::size_t i = 0; i < arrAddresses.size(); ++i)
        EXPECT_EQ(&Stack[static_cast<TSI32>(i)], arrAddresses[i]) << i;

    // The held functions run (top only) while the state waits.
    g_arrUnitRuns.clear();
    Frame({pRoutine});
    EXPECT_EQ(g_arrUnitRuns, (std::vector<std::string>{"AF_Hold"}));
}

// A command's element holds a reference on its function's record of its
// own exactly when it outlives the call: one that stays to be resumed keeps
// naming the function after the command's proxy went; one that finished,
// was moved off the stack or unwound by a new state leaves every count as
// it was.
TEST_F(ScriptUnit, ACommandsElementHoldsItsFunctionOfItsOwnOnlyWhenItOutlivesTheCall)
{
    gCScriptRoutine_PS *     pRoutine = MakeNPC();
    gCScriptProcessingUnit & Unit     = pRoutine->GetSPU();
    SStack &                 Stack    = Unit.GetStack();
    ASSERT_EQ(Stack.GetCount(), 1);

    for (char const * pcName : {"AF_Done", "AF_MoveOut", "AF_SwitchState"})
    {
        gCScriptProxyAIFunction const Function{bCString(pcName)};
        TSI32 const                   iHolders = Function.GetScript()->m_iRefCount;
        EXPECT_TRUE(Unit.CallAIFunction(Function, new (std::nothrow) gSAIScriptArgs(nullptr, nullptr)));
        EXPECT_EQ(Stack.GetCount(), 1) << pcName;
        EXPECT_EQ(Function.GetScript()->m_iRefCount, iHolders) << pcName;
    }

    eSScriptBase const * pHold    = nullptr;
    TSI32                iHolders = 0;
    {
        gCScriptProxyAIFunction const Passing{bCString("AF_Hold")};
        pHold    = Passing.GetScript();
        iHolders = pHold->m_iRefCount;
        EXPECT_FALSE(Unit.CallAIFunction(Passing, nullptr));
        EXPECT_EQ(pHold->m_iRefCount, iHolders + 1) << "the staying element's own";
    }
    ASSERT_EQ(Stack.GetCount(), 2);
    EXPECT_EQ(Stack.Top().m_AIFunction.GetScript(), pHold);
    EXPECT_EQ(pHold->m_iRefCount, iHolders);
    Stack.Pop();
    EXPECT_EQ(pHold->m_iRefCount, iHolders - 1) << "given back with its element";
}

// A chain of finishing functions unwinds within one frame, and a function
// that sets a new state in its last step leaves exactly that state.
TEST_F(ScriptUnit, FinishingFunctionsUnwindAndANewStateReplacesTheStack)
{
    gCScriptRoutine_PS *     pRoutine = MakeNPC();
    gCScriptProcessingUnit & Unit     = pRoutine->GetSPU();
    SStack &                 Stack    = Unit.GetStack();
    pRoutine->AISetTask(bCString("ZS_Steps"));
    // Two functions pushed by hand above the state, the top one finishing.
    Stack.PushNew().m_AIFunction.SetScript(bCString("AF_Done"));
    Stack.PushNew().m_AIFunction.SetScript(bCString("AF_Done"));
    Frame({pRoutine});
    EXPECT_EQ(g_arrUnitRuns, (std::vector<std::string>{"AF_Done", "AF_Done", "ZS_Steps@0"}));
    EXPECT_EQ(Stack.GetCount(), 1);

    Stack.PushNew().m_AIFunction.SetScript(bCString("AF_SwitchState"));
    g_arrUnitRuns.clear();
    Frame({pRoutine});
    // The function finished on top of the new state, which resumes at once.
    EXPECT_EQ(g_arrUnitRuns, (std::vector<std::string>{"AF_SwitchState", "ZS_Loop@0"}));
    ASSERT_EQ(Stack.GetCount(), 1);
    EXPECT_STREQ(Stack.Top().m_AIState.GetScriptName().GetText(), "ZS_Loop");
    EXPECT_EQ(Stack.Top().m_iStep, 0);
    EXPECT_STREQ(pRoutine->GetCurrentState().GetText(), "ZS_Loop");
    g_arrUnitRuns.clear();
    Frame({pRoutine});
    EXPECT_EQ(g_arrUnitRuns, (std::vector<std::string>{"ZS_Loop@0"}));
}

// 100 units with due task callbacks: in the next frame at most 100 / 20 + 1
// run; one that has waited 2000 ms runs whatever the budget.
TEST_F(ScriptUnit, TaskCallbacksAreThrottledWithATwoSecondCeiling)
{
    std::vector<gCScriptRoutine_PS *> arrRoutines;
    for (int i = 0; i < 100; ++i)
    {
        gCScriptRoutine_PS * pRoutine = MakeNPC();
        pRoutine->AISetTask(bCString("ZS_Loop"));
        arrRoutines.push_back(pRoutine);
    }
    g_fFrameSeconds = 0.0f;
    Frame(arrRoutines); // no budget yet beyond 1: the checks are counted
    EXPECT_EQ(UnitCount("CB_Task"), 0);
    for (gCScriptRoutine_PS * pRoutine : arrRoutines)
        pRoutine->AISetTaskCallback(bCString("CB_Task"));
    g_arrUnitRuns.clear();
    Frame(arrRoutines);
    EXPECT_EQ(gCScriptProcessingUnit::s_u32MaxTaskCallbacks, 1u);
    EXPECT_EQ(UnitCount("CB_Task"), 1);
    g_arrUnitRuns.clear();
    Frame(arrRoutines);
    EXPECT_EQ(gCScriptProcessingUnit::s_u32MaxTaskCallbacks, 6u);
    EXPECT_EQ(UnitCount("CB_Task"), 6);

    // Frames of two seconds: the budget still lets 6 due callbacks run,
    // then every callback that has waited 2000 ms runs whatever the budget;
    // over the two frames each unit's callback runs exactly once.
    g_fFrameSeconds = 2.0f;
    g_arrUnitRuns.clear();
    g_arrCallbackUnits.clear();
    Frame(arrRoutines);
    EXPECT_EQ(UnitCount("CB_Task"), 6);
    Frame(arrRoutines);
    EXPECT_EQ(gCScriptProcessingUnit::s_u32MaxTaskCallbacks, 6u);
    EXPECT_EQ(UnitCount("CB_Task"), 100);
    std::sort(g_arrCallbackUnits.begin(), g_arrCallbackUnits.end());
    EXPECT_EQ(std::unique(g_arrCallbackUnits.begin(), g_arrCallbackUnits.end()), g_arrCallbackUnits.end());
}

// The wait: 0 or less finishes in its start call; a wait runs over frames,
// and while it runs the scripts do not. AIFullStop stops only the
// instruction its value names (0 and values above 7 any), and nothing while
// the routine is being detected.
TEST_F(ScriptUnit, WaitsAndTheStopTable)
{
    gCScriptRoutine_PS *     pRoutine = MakeNPC();
    gCScriptProcessingUnit & Unit     = pRoutine->GetSPU();
    pRoutine->AISetTask(bCString("ZS_Loop"));
    eCEntity * pSelf = Unit.GetSelfEntity();
    for (TSI32 iDuration : {0, -5})
    {
        gSAIWaitInstrArgs Args{pSelf, iDuration};
        EXPECT_TRUE(gCScriptProcessingUnit::sAIWaitInstr(&Args, &Unit, false)) << iDuration;
        EXPECT_EQ(Unit.GetCurrentInstruction(), nullptr);
    }
    gSAIWaitInstrArgs Wait{pSelf, 250};
    EXPECT_FALSE(gCScriptProcessingUnit::sAIWaitInstr(&Wait, &Unit, false));
    EXPECT_EQ(Unit.GetCurrentInstruction(), &gCScriptProcessingUnit::sAIWaitInstr);
    EXPECT_EQ(Unit.GetInstructionEntity(), pSelf);
    Frame({pRoutine}); // 100 ms
    Frame({pRoutine}); // 200 ms
    EXPECT_TRUE(g_arrUnitRuns.empty());
    Frame({pRoutine}); // 300 ms: done, and the state resumes in this frame
    EXPECT_EQ(g_arrUnitRuns, (std::vector<std::string>{"ZS_Loop@0"}));
    EXPECT_EQ(Unit.GetCurrentInstruction(), nullptr);
    EXPECT_EQ(Unit.GetInstructionEntity(), nullptr);
    gSAIWaitInstrArgs Any{pSelf, 0};
    EXPECT_TRUE(gCScriptProcessingUnit::sAIHUDWaitInstr(&Any, &Unit, false));
    EXPECT_TRUE(gCScriptProcessingUnit::sAIHUDWaitInstr(nullptr, &Unit, false));

    struct
    {
        TSI32 iValue;
        bool  bStops;
    } const arrCases[] = {{0, true},  {1, true},  {2, false}, {3, false}, {4, false},
                          {5, false}, {6, false}, {7, false}, {8, true},  {42, true}};
    for (auto const & Case : arrCases)
    {
        gSAIWaitInstrArgs Long{pSelf, 100000};
        ASSERT_FALSE(gCScriptProcessingUnit::sAIWaitInstr(&Long, &Unit, false));
        Unit.AIFullStop(static_cast<gCScriptProcessingUnit::gEAIInstruction>(Case.iValue));
        EXPECT_EQ(Unit.GetCurrentInstruction() == nullptr, Case.bStops) << Case.iValue;
    }
    // The routine script's AIFullStop (Test_Routine) is ignored while
    // detecting: the wait goes on, and only the caught task changes.
    gSAIWaitInstrArgs Long{pSelf, 100000};
    ASSERT_FALSE(gCScriptProcessingUnit::sAIWaitInstr(&Long, &Unit, false));
    pRoutine->SetCurrentTask(bCString("ZS_Steps"));
    Unit.AISetTask(bCString("ZS_Steps"), false);
    EXPECT_EQ(Unit.DetectDailyRoutineTask(true), bEResult_Ok);
    EXPECT_STREQ(Unit.GetCaughtTask().GetText(), "ZS_Loop");
    EXPECT_STREQ(pRoutine->GetCurrentTask().GetText(), "ZS_Steps");
    EXPECT_EQ(Unit.GetCurrentInstruction(), &gCScriptProcessingUnit::sAIWaitInstr);
    // Not detecting: the routine applies its task and its stop.
    EXPECT_EQ(Unit.DetectDailyRoutineTask(false), bEResult_Ok);
    EXPECT_STREQ(pRoutine->GetCurrentTask().GetText(), "ZS_Loop");
    EXPECT_STREQ(pRoutine->GetLastTask().GetText(), "ZS_Steps");
    EXPECT_EQ(Unit.GetCurrentInstruction(), nullptr);
}

// Without a routine script a library provides, the routine gives no task:
// the unit asks again each frame and nothing runs.
TEST_F(ScriptUnit, ARoutineNoLibraryProvidesGivesNoTask)
{
    gCScriptRoutine_PS * pRoutine = MakeNPC();
    pRoutine->SetRoutine(eCScriptProxyScript(bCString("Nobody_Routine")));
    EXPECT_TRUE(pRoutine->GetRoutine().IsValid());
    EXPECT_FALSE(pRoutine->GetRoutine().IsScriptValid());
    EXPECT_EQ(pRoutine->GetSPU().DetectDailyRoutineTask(false), bEResult_False);
    Frame({pRoutine});
    Frame({pRoutine});
    EXPECT_TRUE(g_arrUnitRuns.empty());
    EXPECT_TRUE(pRoutine->GetCurrentTask().IsEmpty());
    gCScriptProcessingUnit Loose;
    EXPECT_EQ(Loose.DetectDailyRoutineTask(false), bEResult_False) << "no self entity";
}

// The output of a sound that does not exist lasts as long as its text
// (length * 100 + 1000 ms); one without a speaker ends at once.
TEST_F(ScriptUnit, AnOutputWithoutItsSoundIsAPauseOfTheTextsLength)
{
    gCScriptRoutine_PS *     pRoutine = MakeNPC();
    gCScriptProcessingUnit & Unit     = pRoutine->GetSPU();
    pRoutine->AISetTask(bCString("ZS_Loop"));
    gSAIOutputInstrArgs Nobody;
    Nobody.m_strText = "SVM_Nobody";
    EXPECT_TRUE(gCScriptProcessingUnit::sAIOutputInstr(&Nobody, &Unit, false));
    EXPECT_EQ(Unit.GetCurrentInstruction(), nullptr);

    // An empty text still gets its second.
    gSAIOutputInstrArgs Empty;
    Empty.m_pSpeaker = Unit.GetSelfEntity();
    EXPECT_FALSE(gCScriptProcessingUnit::sAIOutputInstr(&Empty, &Unit, false));
    EXPECT_FLOAT_EQ(Unit.GetInstructionTimeLimit(), 1000.0f);
    Unit.AIFullStop(gCScriptProcessingUnit::gEAIInstruction_Output);
    EXPECT_EQ(Unit.GetCurrentInstruction(), nullptr);

    gSAIOutputInstrArgs Args;
    Args.m_pSpeaker = Unit.GetSelfEntity();
    Args.m_strText  = "SVM_Missing_Line_020"; // 20 characters
    ASSERT_EQ(Args.m_strText.GetLength(), 20);
    EXPECT_FALSE(gCScriptProcessingUnit::sAIOutputInstr(&Args, &Unit, false));
    EXPECT_FLOAT_EQ(Unit.GetInstructionTimeLimit(), 3000.0f);
    EXPECT_FALSE(Unit.IsOutputPlaying());
    g_fFrameSeconds = 0.5f;
    for (int i = 0; i < 5; ++i)
        Frame({pRoutine});
    EXPECT_EQ(Unit.GetCurrentInstruction(), &gCScriptProcessingUnit::sAIOutputInstr) << "2500 ms";
    EXPECT_TRUE(g_arrUnitRuns.empty());
    Frame({pRoutine});
    EXPECT_EQ(Unit.GetCurrentInstruction(), nullptr) << "3000 ms";
    EXPECT_TRUE(Unit.GetInstructionText().IsEmpty());
    EXPECT_EQ(g_arrUnitRuns, (std::vector<std::string>{"ZS_Loop@0"}));

    // Stopped: at once, through the speaker's output.
    EXPECT_FALSE(gCScriptProcessingUnit::sAIOutputInstr(&Args, &Unit, false));
    pRoutine->AIStopOutput();
    EXPECT_EQ(Unit.GetCurrentInstruction(), nullptr);
}

// The combat move's four start forms, its end when the move is over, and
// its stop.
TEST_F(ScriptUnit, CombatMovesStartInTheirFourFormsAndEndWithTheMove)
{
    eCDynamicEntity *        pEntity  = nullptr;
    gCScriptRoutine_PS *     pRoutine = MakeNPC(&pEntity);
    gCScriptProcessingUnit & Unit     = pRoutine->GetSPU();
    eCDynamicEntity *        pOther   = nullptr;
    MakeNPC(&pOther);
    gCScriptProcessingUnit::gFInstruction const pfnMove = &gCScriptProcessingUnit::sAICombatMoveInstr;

    // Without entity or combat component it ends at once.
    gSAICombatMoveInstrArgs None;
    EXPECT_TRUE(pfnMove(&None, &Unit, false));
    gSAICombatMoveInstrArgs NoCombat{pEntity, nullptr, gECombatMove(3), gECombatMove(0)};
    EXPECT_TRUE(pfnMove(&NoCombat, &Unit, false));

    auto * pCombat = new gCRecordingCombat_PS;
    ASSERT_TRUE(pEntity->AddPropertySet(pCombat));
    pCombat->ReleaseReference();
    auto * pNavigation = new gCNavigation_PS;
    ASSERT_TRUE(pEntity->AddPropertySet(pNavigation));
    pNavigation->ReleaseReference();
    struct
    {
        eCEntity *   pOther;
        TSI32        iMove;
        TSI32        iSecond;
        char const * pcCall;
    } const arrCases[] = {
        {nullptr, 3, 0, "StartMove 3"},
        {pOther, 26, 27, "StartStumble other 26 27"},
        {pOther, 0, 0, "StartStumble other"},
        {pOther, 0, 32, "StartStumble other 0 32"},
    };
    for (auto const & Case : arrCases)
    {
        pCombat->m_arrCalls.clear();
        pNavigation->SetIsOnDestination(TSTrue);
        pNavigation->SetInteractObject(pOther);
        gSAICombatMoveInstrArgs Args{pEntity, Case.pOther, gECombatMove(Case.iMove), gECombatMove(Case.iSecond)};
        EXPECT_FALSE(pfnMove(&Args, &Unit, false)) << Case.pcCall;
        EXPECT_EQ(pCombat->m_arrCalls, (std::vector<std::string>{Case.pcCall}));
        EXPECT_FALSE(pNavigation->GetIsOnDestination());
        EXPECT_EQ(pNavigation->GetInteractObject(), nullptr);
        // Runs while the move does, ends with it.
        EXPECT_FALSE(pfnMove(nullptr, &Unit, false));
        pCombat->m_bMoving = false;
        EXPECT_TRUE(pfnMove(nullptr, &Unit, false));
        EXPECT_EQ(Unit.GetCurrentInstruction(), nullptr);
    }
    gSAICombatMoveInstrArgs Args{pEntity, nullptr, gECombatMove(1), gECombatMove(0)};
    ASSERT_FALSE(pfnMove(&Args, &Unit, false));
    pRoutine->AIStopCombatMove();
    EXPECT_EQ(pCombat->m_arrCalls.back(), "StopCurrentMove");
    EXPECT_EQ(Unit.GetCurrentInstruction(), nullptr);
}

// The world time from "World_MCP"'s clock: hour + minute / 100 + 0.0001; 0
// without a world; a new world is found again.
TEST_F(ScriptUnit, WorldTimeComesFromTheWorldClock)
{
    gCScriptProcessingUnit Unit;
    EXPECT_EQ(Unit.GetWorldTime(), 0.0f);
    struct
    {
        TSF64 dSeconds;
        TSF32 fTime;
    } const arrCases[] = {{6 * 3600 + 5 * 60, 6.0501f}, {14 * 3600 + 30 * 60, 14.3001f}, {0, 0.0001f}};
    {
        CTestWorld World;
        ASSERT_TRUE(World.IsActivated());
        auto * pClock =
            static_cast<gCClock_PS *>(World.World().GetWorldEntity()->GetPropertySet(eEPropertySetType_Clock));
        ASSERT_NE(pClock, nullptr);
        for (auto const & Case : arrCases)
        {
            TSU32 const u32Seconds = static_cast<TSU32>(Case.dSeconds);
            pClock->SetHour(u32Seconds / 3600u);
            pClock->SetMinute((u32Seconds % 3600u) / 60u);
            EXPECT_NEAR(Unit.GetWorldTime(), Case.fTime, 1e-5f) << Case.dSeconds;
        }
    }
    EXPECT_EQ(Unit.GetWorldTime(), 0.0f) << "the world is gone";
    CTestWorld Other({"Sector_B"}, "OtherWorld");
    auto * pClock = static_cast<gCClock_PS *>(Other.World().GetWorldEntity()->GetPropertySet(eEPropertySetType_Clock));
    ASSERT_NE(pClock, nullptr);
    pClock->SetHour(9);
    EXPECT_NEAR(Unit.GetWorldTime(), 9.0001f, 1e-5f);
}

// The target scripts see: the character component's current target; none
// without self entity or character component.
TEST_F(ScriptUnit, TheTargetIsTheCharactersCurrentTarget)
{
    eCDynamicEntity *        pEntity  = nullptr;
    gCScriptRoutine_PS *     pRoutine = MakeNPC(&pEntity);
    gCScriptProcessingUnit & Unit     = pRoutine->GetSPU();
    eCDynamicEntity *        pTarget  = nullptr;
    MakeNPC(&pTarget);
    EXPECT_EQ(Unit.GetTargetEntity(), nullptr) << "no character component";
    auto * pNPC = new gCNPC_PS;
    ASSERT_TRUE(pEntity->AddPropertySet(pNPC));
    pNPC->ReleaseReference();
    EXPECT_EQ(Unit.GetTargetEntity(), nullptr) << "no target";
    pNPC->SetCurrentTargetEntity(eCEntityProxy(pTarget));
    EXPECT_EQ(Unit.GetTargetEntity(), pTarget);
    EXPECT_EQ(gCScriptProcessingUnit().GetTargetEntity(), nullptr) << "no self entity";
}

// The admin's calls set its unit's self and other entity for the call and
// give the caller's back afterwards, through nested calls too; a reference
// set to none gives its entity up, and an empty one set to none stays empty.
TEST_F(ScriptUnit, AnAdminCallSetsSelfAndOtherAndGivesTheCallersBack)
{
    eCDynamicEntity * pFirst  = nullptr;
    eCDynamicEntity * pSecond = nullptr;
    MakeNPC(&pFirst);
    MakeNPC(&pSecond);
    gCScriptProcessingUnit & Unit = m_pAdmin->GetUnit();
    EXPECT_EQ(Unit.GetSelfEntity(), nullptr);
    EXPECT_EQ(Unit.GetOtherEntity(), nullptr);
    g_arrEntitiesSeen.clear();
    EXPECT_EQ(m_pAdmin->CallScript(bCString("Test_Entities"), pFirst, pSecond, 1), 1);
    std::vector<std::pair<eCEntity *, eCEntity *>> const arrExpected = {
        {pFirst, pSecond}, {pSecond, nullptr}, {pFirst, pSecond}};
    EXPECT_EQ(g_arrEntitiesSeen, arrExpected);
    EXPECT_EQ(Unit.GetSelfEntity(), nullptr) << "the caller had none";
    EXPECT_EQ(Unit.GetOtherEntity(), nullptr);

    // A caller's own entities come back after a call with none.
    Unit.SetSelfEntity(pSecond);
    Unit.SetOtherEntity(pFirst);
    g_arrEntitiesSeen.clear();
    EXPECT_EQ(m_pAdmin->CallScript(bCString("Test_Entities"), nullptr, nullptr, 0), 1);
    std::vector<std::pair<eCEntity *, eCEntity *>> const arrNone = {{nullptr, nullptr}};
    EXPECT_EQ(g_arrEntitiesSeen, arrNone);
    EXPECT_EQ(Unit.GetSelfEntity(), pSecond);
    EXPECT_EQ(Unit.GetOtherEntity(), pFirst);

    for (TSI32 iTime = 0; iTime < 2; ++iTime)
    {
        Unit.SetSelfEntity(nullptr);
        Unit.SetOtherEntity(nullptr);
        EXPECT_EQ(Unit.GetSelfEntity(), nullptr) << iTime;
        EXPECT_EQ(Unit.GetOtherEntity(), nullptr) << iTime;
    }
}

// The task and state times move on by every game frame, an idle unit's (no
// task, nothing on its stack) too; a new task starts both again.
TEST_F(ScriptUnit, TheTaskAndStateTimesMoveOnEveryFrame)
{
    gCScriptRoutine_PS * pRoutine = MakeNPC();
    pRoutine->SetRoutine(eCScriptProxyScript(bCString("Nobody_Routine")));
    for (int i = 0; i < 3; ++i)
        Frame({pRoutine});
    EXPECT_NEAR(pRoutine->GetTaskTime(), 0.3f, 1e-5f);
    EXPECT_NEAR(pRoutine->GetStateTime(), 0.3f, 1e-5f);
    pRoutine->AISetTask(bCString("ZS_Loop"));
    Frame({pRoutine});
    EXPECT_NEAR(pRoutine->GetTaskTime(), 0.1f, 1e-5f);
    EXPECT_NEAR(pRoutine->GetStateTime(), 0.1f, 1e-5f);
}

namespace
{
    // The 3D settings a started output channel shows: group, volume,
    // distances, spread and pan level, and where it plays.
    struct SOutputChannel
    {
        eEAudioChannelGroup enuGroup = eEAudioChannelGroup_Master;
        TSF32               fVolume = 0.0f, fMin = 0.0f, fMax = 0.0f, fSpread = -1.0f, fPan = -1.0f;
        bCVector            vecAt{0.0f};
    };

    SOutputChannel ReadOutputChannel(eCAudioChannel & a_Channel)
    {
        SOutputChannel Result;
        a_Channel.GetVolume(Result.fVolume);
        a_Channel.GetMinMaxDistance(Result.fMin, Result.fMax);
        a_Channel.Get3DPanLevel(Result.fPan);
        a_Channel.GetLocation(Result.vecAt);
        FMOD::Channel * pHandle = a_Channel.GetHandle();
        if (!pHandle)
            return Result;
        pHandle->get3DSpread(&Result.fSpread);
        FMOD::ChannelGroup * pGroup = nullptr;
        pHandle->getChannelGroup(&pGroup);
        eCAudioModule * pAudio = eCAudioModule::GetInstance();
        for (TSI32 i = 0; pAudio && i < eEAudioChannelGroup_Count; ++i)
        {
            eCAudioChannelGroup * pOwn = pAudio->GetChannelGroup(static_cast<eEAudioChannelGroup>(i));
            if (pOwn && pOwn->GetHandle() == pGroup)
                Result.enuGroup = static_cast<eEAudioChannelGroup>(i);
        }
        return Result;
    }
} // namespace

// A speaker's output plays as a 3D sound whose settings follow the output
// type (types outside 1 to 3 as 0), 150 above the speaker or, for type 2, 25
// in front of the listener; the channel follows the speaker each frame, and
// an output whose sound has ended ends its instruction.
TEST_F(ScriptUnit, OutputSoundsFollowTheTypeTableAndEndWithTheirSound)
{
    eCAudioModule *     pAudio     = eCAudioModule::GetInstance();
    eCResourceModule2 * pResources = eCResourceModule2::GetInstance();
    ASSERT_NE(pAudio, nullptr);
    ASSERT_NE(pResources, nullptr);
    ASSERT_NE(pAudio->GetSystem(), nullptr);
    FMOD::System * pLibrary = pAudio->GetSystem()->GetHandle();
    FMOD_System_SetClock(pLibrary, nullptr, nullptr);
    pResources->SetImmediateMode(true);
    WriteCompiled<eCSoundResource2>("SVM_Test_Line._xsnd", fmodtest::FloatWav(fmodtest::Constant(48u * 300u, 0.5f)));
    RemountCompiled();

    eCDynamicEntity *        pEntity  = nullptr;
    gCScriptRoutine_PS *     pRoutine = MakeNPC(&pEntity);
    gCScriptProcessingUnit & Unit     = pRoutine->GetSPU();
    pEntity->SetWorldPosition(bCVector(100.0f, 0.0f, 300.0f));
    bCVector const vecListener(1000.0f, 50.0f, 0.0f), vecForward(0.0f, 0.0f, 1.0f), vecUp(0.0f, 1.0f, 0.0f);
    ASSERT_EQ(pAudio->GetSystem()->SetListenerAttributes(0, &vecListener, nullptr, &vecForward, &vecUp),
              eEAudioResult_Ok);

    bCVector const vecRaised(100.0f, 150.0f, 300.0f);
    bCVector const vecFront(1000.0f, 50.0f, 25.0f);
    struct
    {
        TSI32               iType;
        eEAudioChannelGroup enuGroup;
        TSF32               fVolume, fMin, fMax, fSpread, fPan;
        bCVector            vecAt;
    } const arrCases[] = {
        {0, eEAudioChannelGroup_SVM, 0.75f, 200.0f, 2000.0f, 0.0f, 1.0f, vecRaised},
        {1, eEAudioChannelGroup_Voice_NoOcclusion, 1.0f, 500.0f, 4000.0f, 45.0f, 0.5f, vecRaised},
        {2, eEAudioChannelGroup_Voice_NoOcclusion, 1.0f, 500.0f, 4000.0f, 90.0f, 0.1f, vecFront},
        {3, eEAudioChannelGroup_Voice_NoOcclusion, 1.0f, 1000.0f, 4000.0f, 45.0f, 0.5f, vecRaised},
        {4, eEAudioChannelGroup_SVM, 0.75f, 200.0f, 2000.0f, 0.0f, 1.0f, vecRaised},
        {-1, eEAudioChannelGroup_SVM, 0.75f, 200.0f, 2000.0f, 0.0f, 1.0f, vecRaised},
    };
    for (auto const & Case : arrCases)
    {
        ASSERT_TRUE(Unit.StartOutput(bCString("SVM_Test_Line"), gEOutputType(Case.iType))) << Case.iType;
        EXPECT_TRUE(Unit.IsOutputPlaying());
        EXPECT_EQ(Unit.GetSoundChannel(), nullptr) << "it plays from the next update on";
        Frame({pRoutine});
        ASSERT_NE(Unit.GetSoundChannel(), nullptr) << Case.iType;
        SOutputChannel const Seen = ReadOutputChannel(*Unit.GetSoundChannel());
        EXPECT_EQ(Seen.enuGroup, Case.enuGroup) << Case.iType;
        EXPECT_FLOAT_EQ(Seen.fVolume, Case.fVolume) << Case.iType;
        EXPECT_FLOAT_EQ(Seen.fMin, Case.fMin) << Case.iType;
        EXPECT_FLOAT_EQ(Seen.fMax, Case.fMax) << Case.iType;
        EXPECT_FLOAT_EQ(Seen.fSpread, Case.fSpread) << Case.iType;
        EXPECT_FLOAT_EQ(Seen.fPan, Case.fPan) << Case.iType;
        EXPECT_EQ(Seen.vecAt, Case.vecAt) << Case.iType;
        EXPECT_TRUE(Unit.StopOutput());
        EXPECT_FALSE(Unit.IsOutputPlaying());
        EXPECT_EQ(Unit.GetSoundChannel(), nullptr);
    }

    // The output instruction: the sound starts, follows its speaker and, once
    // it has ended, the instruction ends although its time limit is far off.
    pRoutine->AISetTask(bCString("ZS_Loop"));
    g_arrUnitRuns.clear();
    g_fFrameSeconds = 0.01f;
    gSAIOutputInstrArgs Args;
    Args.m_pSpeaker = pEntity;
    Args.m_strText  = "SVM_Test_Line";
    Args.m_enuType  = gEOutputType(1);
    EXPECT_FALSE(gCScriptProcessingUnit::sAIOutputInstr(&Args, &Unit, false));
    Frame({pRoutine});
    ASSERT_NE(Unit.GetSoundChannel(), nullptr);
    pEntity->SetWorldPosition(bCVector(-50.0f, 10.0f, 0.0f));
    Frame({pRoutine});
    bCVector vecAt(0.0f);
    Unit.GetSoundChannel()->GetLocation(vecAt);
    EXPECT_EQ(vecAt, bCVector(-50.0f, 160.0f, 0.0f)) << "moved with the speaker";
    EXPECT_EQ(Unit.GetCurrentInstruction(), &gCScriptProcessingUnit::sAIOutputInstr);
    ASSERT_EQ(FMODTest_Advance(pLibrary, 400), FMOD_OK);
    ASSERT_EQ(pLibrary->update(), FMOD_OK);
    Frame({pRoutine}); // the channel has stopped: the output ends
    EXPECT_FALSE(Unit.IsOutputPlaying());
    EXPECT_TRUE(g_arrUnitRuns.empty());
    Frame({pRoutine}); // and the instruction with it; the state resumes
    EXPECT_EQ(Unit.GetCurrentInstruction(), nullptr);
    EXPECT_EQ(g_arrUnitRuns, (std::vector<std::string>{"ZS_Loop@0"}));
    EXPECT_LT(Unit.GetInstructionTime(), Unit.GetInstructionTimeLimit()) << "the sound, not the limit, ended it";
    pResources->SetImmediateMode(false);
}

// The speech follows the speaker's head bone. A speaker not drawn last frame
// may hold a stale pose, so its bone counts only within 200 of the point 150
// above the speaker; a drawn speaker's bone counts wherever it is, and a
// speaker without that bone speaks from the raised point.
TEST_F(ScriptUnit, OutputSoundsFollowTheHeadBoneTrustedNearTheRaisedPointWhileNotDrawn)
{
    eCAudioModule *     pAudio     = eCAudioModule::GetInstance();
    eCResourceModule2 * pResources = eCResourceModule2::GetInstance();
    ASSERT_NE(pAudio, nullptr);
    ASSERT_NE(pResources, nullptr);
    ASSERT_NE(eCAnimation2Admin::GetInstance(), nullptr);
    ASSERT_TRUE(AnimKit::IsSystemStarted());
    pResources->SetImmediateMode(true);
    WriteCompiled<eCSoundResource2>("SVM_Test_Line._xsnd", fmodtest::FloatWav(fmodtest::Constant(48u * 300u, 0.5f)));

    // Speakers whose head bone sits at a height above their feet: 190 and
    // 340 are 40 and 190 from the raised point, 360 is 210 from it.
    struct SSpeaker
    {
        char const * pcActor;
        char const * pcHead;
        TSF32        fHeight;
    } const arrSpeakers[] = {{"spk_near", "Bone_Head_Head_1", 190.0f},
                             {"spk_edge", "Bone_Head_Head_1", 340.0f},
                             {"spk_far", "Bone_Head_Head_1", 360.0f},
                             {"spk_low", "Bone_Head_Head_1", -80.0f},
                             {"spk_other", "bone_head_head_1", 190.0f}};
    std::vector<AnimKit::Actor *> arrActors;
    for (SSpeaker const & Speaker : arrSpeakers)
    {
        auto * pActor = AnimKit::New<AnimKit::Actor>(AnimKit::MemoryCategory_Default);
        arrActors.push_back(pActor);
        pActor->AddNode("Bone_Root", -1, AnimKit::Vec3(0.0f, 0.0f, 0.0f));
        pActor->AddNode(Speaker.pcHead, 0, AnimKit::Vec3(0.0f, Speaker.fHeight, 0.0f));
        ASSERT_TRUE(pActor->Finalize());
        WriteCompiled<eCMotionActorResource2>(std::string(Speaker.pcActor) + "._xmac", g_ActorDataBlock(*pActor));
    }
    for (AnimKit::Actor * pActor : arrActors)
        AnimKit::Delete(pActor);
    RemountCompiled();

    bCVector const vecRaised(100.0f, 150.0f, 300.0f);
    struct
    {
        char const * pcActor;
        TSBool       bDrawn;
        bCVector     vecAt;
    } const arrCases[] = {
        {"spk_near", TSFalse, bCVector(100.0f, 190.0f, 300.0f)}, {"spk_near", TSTrue, bCVector(100.0f, 190.0f, 300.0f)},
        {"spk_edge", TSFalse, bCVector(100.0f, 340.0f, 300.0f)}, {"spk_far", TSFalse, vecRaised},
        {"spk_far", TSTrue, bCVector(100.0f, 360.0f, 300.0f)},   {"spk_low", TSFalse, vecRaised},
        {"spk_low", TSTrue, bCVector(100.0f, -80.0f, 300.0f)},   {"spk_other", TSTrue, vecRaised},
    };
    for (auto const & Case : arrCases)
    {
        std::string const        strCase  = std::string(Case.pcActor) + (Case.bDrawn ? " drawn" : " not drawn");
        eCDynamicEntity *        pEntity  = nullptr;
        gCScriptRoutine_PS *     pRoutine = MakeNPC(&pEntity);
        gCScriptProcessingUnit & Unit     = pRoutine->GetSPU();
        pEntity->SetWorldPosition(bCVector(100.0f, 0.0f, 300.0f));
        auto * pAnimation = new eCAnimation_PS;
        pAnimation->PostInitializeProperties();
        pAnimation->Create();
        pAnimation->SetResourceFilePath(bCString(Case.pcActor));
        ASSERT_TRUE(pEntity->AddPropertySet(pAnimation));
        pAnimation->ReleaseReference();
        eCMotionActorResource2 * pActor = eCResource2::GetMotionActor(bCString(Case.pcActor));
        ASSERT_NE(pActor, nullptr) << strCase;
        ASSERT_EQ(pActor->RequestData(eEResourceLoadMode_Direct), eEResourceState_Loaded) << strCase;
        // The factory makes instances of registered master actors only.
        eCAnimationActorFactory::RegisterMasterActor(pActor->GetActor());
        ASSERT_TRUE(pAnimation->RequestResources()) << strCase;
        pAnimation->Process(0.0f, Case.bDrawn);
        ASSERT_EQ(pAnimation->IsVisible(), Case.bDrawn) << strCase;

        ASSERT_TRUE(Unit.StartOutput(bCString("SVM_Test_Line"), gEOutputType(1))) << strCase;
        Frame({pRoutine});
        ASSERT_NE(Unit.GetSoundChannel(), nullptr) << strCase;
        bCVector vecAt(0.0f);
        Unit.GetSoundChannel()->GetLocation(vecAt);
        EXPECT_EQ(vecAt, Case.vecAt) << strCase << ": where it starts";
        // The speaker moves on: the channel follows the bone (or the point).
        pEntity->SetWorldPosition(bCVector(-100.0f, 0.0f, 300.0f));
        Frame({pRoutine});
        Unit.GetSoundChannel()->GetLocation(vecAt);
        EXPECT_EQ(vecAt, Case.vecAt - bCVector(200.0f, 0.0f, 0.0f)) << strCase << ": where it moves";
        EXPECT_TRUE(Unit.StopOutput());
        pAnimation->ReleaseResources();
    }
    pResources->SetImmediateMode(false);
}

namespace
{
    // Characters for the play-animation instruction: the actor "aniguy" and
    // motions of one second under the names given, in the compiled
    // animation folder the motion cache reads.
    class ScriptPlayAni : public ScriptUnit
    {
    protected:
        void SetUp() override
        {
            ScriptUnit::SetUp();
            if (HasFatalFailure())
                return;
            m_pResources = eCResourceModule2::GetInstance();
            ASSERT_NE(m_pResources, nullptr);
            ASSERT_NE(eCAnimation2Admin::GetInstance(), nullptr);
            m_pResources->SetImmediateMode(true);
            auto * pActor = AnimKit::New<AnimKit::Actor>(AnimKit::MemoryCategory_Default);
            pActor->AddNode("b0", -1, AnimKit::Vec3(0.0f, 0.0f, 0.0f));
            pActor->AddNode("b1", 0, AnimKit::Vec3(10.0f, 0.0f, 0.0f));
            ASSERT_TRUE(pActor->Finalize());
            WriteCompiled<eCMotionActorResource2>("aniguy._xmac", g_ActorDataBlock(*pActor));
            AnimKit::Delete(pActor);
            for (char const * pcMotion : {"aniguy_wave_n_x", "aniguy_nod_o_x", "aniguy_open_n_x", "aniguy_open_i_x"})
                WriteMotion(pcMotion);
            RemountCompiled();
            eCAnimation2Admin::GetInstance()->PostInitialize();
        }
        void TearDown() override
        {
            for (eCAnimation_PS * pAnimation : m_arrAnimations)
                pAnimation->ReleaseResources();
            if (m_pResources)
                m_pResources->SetImmediateMode(false);
            ScriptUnit::TearDown();
        }
        void WriteMotion(char const * a_pcName)
        {
            auto * pMotion                   = AnimKit::New<AnimKit::SkeletalMotion>(AnimKit::MemoryCategory_Default);
            AnimKit::SkeletalSubMotion & Sub = pMotion->AddSubMotion("b1");
            Sub.m_arrPosKeys.push_back(AnimKit::PositionKey{0.0f, AnimKit::Vec3(0, 0, 0)});
            Sub.m_arrPosKeys.push_back(AnimKit::PositionKey{1.0f, AnimKit::Vec3(0, 10, 0)});
            ASSERT_TRUE(pMotion->Finalize());
            AnimKit::ByteArray arrBytes;
            AnimKit::WriteSkeletalMotion(*pMotion, arrBytes);
            AnimKit::Delete(pMotion);
            eCMotionResource2       Resource;
            eCResourceOutputStream2 Data;
            eCMotionResource2::WriteDataBlock(AnimKit::Motion::Type_Skeletal, arrBytes.data(),
                                              static_cast<TSU32>(arrBytes.size()), Data);
            eCResource2TestAccess::SetName(Resource, a_pcName);
            ASSERT_TRUE(eCResource2TestAccess::Save(
                Resource, bCString("#K4:/data/compiled/animations/") + a_pcName + "._xmot", "", SRKFileTime{}, Data));
        }
        // A character with a routine component and an animation component of
        // the actor, its kit instance made.
        eCAnimation_PS * Animated(gCScriptRoutine_PS ** a_ppRoutine = nullptr)
        {
            eCDynamicEntity *          pEntity    = nullptr;
            gCScriptRoutine_PS * const pRoutine   = MakeNPC(&pEntity);
            auto * const               pAnimation = new eCAnimation_PS;
            pAnimation->PostInitializeProperties();
            pAnimation->Create();
            pAnimation->SetResourceFilePath(bCString("aniguy"));
            EXPECT_TRUE(pEntity->AddPropertySet(pAnimation));
            pAnimation->ReleaseReference();
            eCMotionActorResource2 * pActor = eCResource2::GetMotionActor(bCString("aniguy"));
            EXPECT_NE(pActor, nullptr);
            if (pActor)
            {
                EXPECT_EQ(pActor->RequestData(eEResourceLoadMode_Direct), eEResourceState_Loaded);
                eCAnimationActorFactory::RegisterMasterActor(pActor->GetActor());
            }
            EXPECT_TRUE(pAnimation->RequestResources());
            m_arrAnimations.push_back(pAnimation);
            if (a_ppRoutine)
                *a_ppRoutine = pRoutine;
            return pAnimation;
        }
        static gSAIPlayAniInstrArgs Play(eCAnimation_PS * a_pAnimation, char const * a_pcMotion, TSU32 a_u32Time)
        {
            gSAIPlayAniInstrArgs Args;
            Args.m_pEntity     = a_pAnimation->GetEntity();
            Args.m_strMotion   = a_pcMotion;
            Args.m_u32PlayTime = a_u32Time;
            return Args;
        }
        static TSI32 Owner(eCAnimation_PS * a_pAnimation, eAnimShared::eEMotionType a_enuLayer)
        {
            return static_cast<TSI32>(a_pAnimation->GetMotionOwner(a_enuLayer));
        }

        eCResourceModule2 *           m_pResources = nullptr;
        std::vector<eCAnimation_PS *> m_arrAnimations;
    };
} // namespace

TEST_F(ScriptPlayAni, APlayTimeOfNoneOnceFiveLoopsForItsTimeAndMinusOneForAbout49Days)
{
    struct SCase
    {
        TSU32 m_u32Time;
        TSI32 m_iLoops;
        TSF32 m_fLimitMs;
    };
    for (SCase const & Case :
         {SCase{0, 1, 0.0f}, SCase{5, -1, 5000.0f}, SCase{static_cast<TSU32>(-1), -1, 4294966296.0f}})
    {
        gCScriptRoutine_PS *     pRoutine   = nullptr;
        eCAnimation_PS * const   pAnimation = Animated(&pRoutine);
        gCScriptProcessingUnit & Unit       = pRoutine->GetSPU();
        gSAIPlayAniInstrArgs     Args       = Play(pAnimation, "Aniguy_Wave_N_X", Case.m_u32Time);
        ASSERT_FALSE(gCScriptProcessingUnit::sAIPlayAniInstr(&Args, &Unit, false)) << Case.m_u32Time;
        EXPECT_EQ(Unit.GetCurrentInstruction(), &gCScriptProcessingUnit::sAIPlayAniInstr);
        EXPECT_EQ(Unit.GetPlayBackDesc().m_iLoopCount, Case.m_iLoops) << Case.m_u32Time;
        EXPECT_EQ(Unit.GetInstructionTimeLimit(), Case.m_fLimitMs) << Case.m_u32Time;
        EXPECT_EQ(Owner(pAnimation, eAnimShared::eEMotionType_Primary1), 4);
        EXPECT_TRUE(pAnimation->HasMotion(eAnimShared::eEMotionType_Primary1));
    }
}

TEST_F(ScriptPlayAni, AMotionPlayedOnceEndsWithItsMotionAndHandsTheBodyLayerToSeven)
{
    gCScriptRoutine_PS *     pRoutine   = nullptr;
    eCAnimation_PS * const   pAnimation = Animated(&pRoutine);
    gCScriptProcessingUnit & Unit       = pRoutine->GetSPU();
    gSAIPlayAniInstrArgs     Args       = Play(pAnimation, "Aniguy_Wave_N_X", 0);
    ASSERT_FALSE(gCScriptProcessingUnit::sAIPlayAniInstr(&Args, &Unit, false));
    TSI32 iFrames = 0;
    for (; iFrames < 20 && Unit.GetCurrentInstruction(); ++iFrames)
    {
        pAnimation->Process(0.25f, TSTrue);
        gCScriptProcessingUnit::sAIPlayAniInstr(nullptr, &Unit, false);
    }
    EXPECT_GE(iFrames, 4) << "a second of motion at a quarter a frame";
    EXPECT_LT(iFrames, 20);
    EXPECT_EQ(Unit.GetCurrentInstruction(), nullptr);
    EXPECT_EQ(Owner(pAnimation, eAnimShared::eEMotionType_Primary1), 7);

    // Stopped instead: owner 8.
    ASSERT_FALSE(gCScriptProcessingUnit::sAIPlayAniInstr(&Args, &Unit, false));
    EXPECT_TRUE(gCScriptProcessingUnit::sAIPlayAniInstr(nullptr, &Unit, true));
    EXPECT_EQ(Owner(pAnimation, eAnimShared::eEMotionType_Primary1), 8);
    EXPECT_EQ(Unit.GetCurrentInstruction(), nullptr);
}

TEST_F(ScriptPlayAni, AnOverlayNameOrFlagPlaysOnLayerFourAndAnInteractObjectPlaysTheIName)
{
    gCScriptRoutine_PS *     pRoutine   = nullptr;
    eCAnimation_PS * const   pAnimation = Animated(&pRoutine);
    gCScriptProcessingUnit & Unit       = pRoutine->GetSPU();
    gSAIPlayAniInstrArgs     Nod        = Play(pAnimation, "Aniguy_Nod_O_X", 0);
    ASSERT_FALSE(gCScriptProcessingUnit::sAIPlayAniInstr(&Nod, &Unit, false));
    EXPECT_TRUE(pAnimation->HasMotion(eAnimShared::eEMotionType_Overlay1));
    EXPECT_FALSE(pAnimation->HasMotion(eAnimShared::eEMotionType_Primary1));
    EXPECT_EQ(Owner(pAnimation, eAnimShared::eEMotionType_Overlay1), 4);
    EXPECT_TRUE(gCScriptProcessingUnit::sAIPlayAniInstr(nullptr, &Unit, true));
    EXPECT_EQ(Owner(pAnimation, eAnimShared::eEMotionType_Overlay1), 2);

    eCAnimation_PS * const pChest = Animated();
    gSAIPlayAniInstrArgs   Open   = Play(pAnimation, "Aniguy_Open_N_X", 0);
    Open.m_pInteractObject        = pChest->GetEntity();
    ASSERT_FALSE(gCScriptProcessingUnit::sAIPlayAniInstr(&Open, &Unit, false));
    EXPECT_TRUE(pAnimation->HasMotion(eAnimShared::eEMotionType_Primary1));
    ASSERT_TRUE(pChest->HasMotion(eAnimShared::eEMotionType_Primary1));
    EXPECT_EQ(pChest->GetMotion(eAnimShared::eEMotionType_Primary1),
              eCAnimation2Admin::GetInstance()->FindMotion(bCString("aniguy_open_i_x")));

    // A name no motion has does not start; a duration of 0 to fit plays at
    // the motion's own speed.
    gSAIPlayAniInstrArgs Missing = Play(pAnimation, "Aniguy_None_N_X", 0);
    EXPECT_TRUE(gCScriptProcessingUnit::sAIPlayAniInstr(&Missing, &Unit, false));
    EXPECT_EQ(Unit.GetCurrentInstruction(), nullptr);
    gSAIPlayAniInstrArgs Fit = Play(pAnimation, "Aniguy_Wave_N_X", 0);
    Fit.m_bFitDuration       = true;
    Fit.m_fSpeed             = 0.0f;
    ASSERT_FALSE(gCScriptProcessingUnit::sAIPlayAniInstr(&Fit, &Unit, false));
    EXPECT_EQ(pAnimation->GetActorWrapper().GetPlaySpeed(eAnimShared::eEMotionType_Primary1), 1.0f);
    Fit.m_fSpeed = 4.0f;
    ASSERT_FALSE(gCScriptProcessingUnit::sAIPlayAniInstr(&Fit, &Unit, false));
    EXPECT_NEAR(pAnimation->GetActorWrapper().GetPlaySpeed(eAnimShared::eEMotionType_Primary1), 0.25f, 1e-4f);
}

TEST_F(ScriptPlayAni, TheMotionNameComposesActorStateHandsAndTheRequest)
{
    gCScriptRoutine_PS *   pRoutine   = nullptr;
    eCAnimation_PS * const pAnimation = Animated(&pRoutine);
    pRoutine->AccessAniState()        = gEAniState_Stand;
    bCString strName;
    gCScriptProcessingUnit::GetAniName(strName, pAnimation->GetEntity(), bCString("Wave"), bCString("Loop"),
                                       bCString("Fwd"), false);
    EXPECT_EQ(strName, bCString("aniguy_Stand_None_None_P0_Wave_Loop_N_Fwd_00_"));
    gCScriptProcessingUnit::GetAniName(strName, pAnimation->GetEntity(), bCString("Fall"), bCString("Begin"),
                                       bCString("Bwd"), true);
    EXPECT_EQ(strName, bCString("aniguy_Stand_None_None_P0_Fall_Begin_O_Bwd_00_"));
}
