// The library's stepping helper and script entry on a real unit's stack.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/ts_gametesting.h"

namespace
{
    std::vector<std::string> g_arrSteps;
    bool                     g_bWaitInStep1  = true;
    bool                     g_bEmptyInStep1 = false;

    // Three steps; step 1 waits once (or empties the stack).
    TSBool AF_ThreeSteps(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
    {
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
            g_arrSteps.push_back("0");
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            g_arrSteps.push_back("1");
            if (g_bEmptyInStep1)
                while (a_Stack.GetCount() > 0)
                    a_Stack.Pop();
            if (g_bWaitInStep1)
            {
                g_bWaitInStep1 = false;
                return TSFalse;
            }
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
            g_arrSteps.push_back("2");
        return TSTrue;
    }
} // namespace

// A fresh element runs every step; resumed at cursor 2 only the last; a
// stack emptied in a step ends the function before the next.
TEST(ScriptSteps, StepsRunFromTheCursorAndStopOnAnEmptyStack)
{
    gCScriptProcessingUnit                  Unit;
    bTObjStack<gScriptRunTimeSingleState> & Stack = Unit.GetStack();
    g_arrSteps.clear();
    g_bWaitInStep1 = true;
    EXPECT_FALSE(AF_ThreeSteps(Stack, &Unit));
    EXPECT_EQ(g_arrSteps, (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(Stack.Top().m_iStep, 2);
    EXPECT_TRUE(AF_ThreeSteps(Stack, &Unit));
    EXPECT_EQ(g_arrSteps, (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_EQ(Stack.Top().m_iStep, 3);

    Stack.Top().m_iStep = 0;
    g_arrSteps.clear();
    g_bWaitInStep1  = false;
    g_bEmptyInStep1 = true;
    EXPECT_TRUE(AF_ThreeSteps(Stack, &Unit));
    EXPECT_EQ(g_arrSteps, (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(Stack.GetCount(), 0);
    g_bEmptyInStep1 = false;
    gCScriptSteps Steps(Stack);
    EXPECT_FALSE(Steps.Run(0)) << "nothing runs on an empty stack";
    Unit.Invalidate();
    EXPECT_EQ(Stack.GetCount(), 1);
}

// A script's self and other: the handles passed, else the unit's.
TEST(ScriptSteps, AScriptRunsForThePassedEntitiesElseTheUnits)
{
    // Entity references resolve through the started engine's scene.
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    std::vector<eCDynamicEntity *> arrEntities;
    for (int i = 0; i < 3; ++i)
    {
        arrEntities.push_back(new eCDynamicEntity);
        arrEntities.back()->Create();
    }
    {
        gCScriptProcessingUnit Unit;
        Unit.SetSelfEntity(arrEntities[0]);
        Unit.SetOtherEntity(arrEntities[1]);
        gSScriptCall const FromUnit(&Unit, nullptr, nullptr);
        EXPECT_EQ(FromUnit.Self.GetInstance(), arrEntities[0]);
        EXPECT_EQ(FromUnit.Other.GetInstance(), arrEntities[1]);
        Entity             Passed(arrEntities[2]);
        Entity             Nobody;
        gSScriptCall const FromCaller(&Unit, &Passed, &Nobody);
        EXPECT_EQ(FromCaller.Self.GetInstance(), arrEntities[2]);
        EXPECT_EQ(FromCaller.Other, None);
        gSScriptCall const Alone(nullptr, nullptr, nullptr);
        EXPECT_EQ(Alone.Self, None);
    }
    for (eCDynamicEntity * pEntity : arrEntities)
    {
        pEntity->Destroy();
        pEntity->ReleaseReference();
    }
    Game.Stop();
}
