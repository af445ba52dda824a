// The processing unit's goto instruction over the navigator's test map:
// the start's walk modes and goals (a position, an entity, a point beside
// it), the starts that fail with their statuses, the re-targets after
// 500 ms and at 200 beside a target, the time limit and the stop.

#include <cmath>
#include <limits>

#include "game/npc/ts_walkmode.h"
#include "game/script/ts_scriptprocessingunit.h"
#include "ts_navigatortesting.h"

namespace
{
    // The frame time lives at namespace scope because the source handed to the processing unit is
    // a plain function pointer and carries no state of its own. A test sets the value first and
    // then installs the function.
    TSF32 s_fScriptGotoFrameSeconds = 0.0f;
    TSF32 ScriptGotoFrameSeconds()
    {
        return s_fScriptGotoFrameSeconds;
    }

    class ScriptGoto : public CNavigatorGotoTest
    {
    protected:
        // The frame time source is set on the class, not on a unit, so it would outlive the test
        // that installed it. It is cleared here even when a test ends early on a failed ASSERT.
        void TearDown() override
        {
            gCScriptProcessingUnit::SetFrameSecondsSource(nullptr);
            CNavigatorGotoTest::TearDown();
        }
        // Builds a start by coordinates: the position flag is set and no target entity is given.
        // The walk mode is a plain integer so that a test can also pass values that are no
        // enumerator, such as 7.
        static gSAIGotoInstrArgs ToPosition(SGotoCharacter const & a_Who, bCVector const & a_vecAt,
                                            TSI32 a_iWalkMode = gEWalkMode_Walk)
        {
            gSAIGotoInstrArgs Args;
            Args.m_bUsePosition = true;
            Args.m_pEntity      = a_Who.m_pEntity;
            Args.m_vecPosition  = a_vecAt;
            Args.m_iWalkMode    = a_iWalkMode;
            Args.m_enuGotoKind  = gEDirection_Forward;
            return Args;
        }
        // Builds a start by target entity. The position flag and the position keep their defaults,
        // and the kind decides between going to the target (forward) and going to a point beside
        // the character.
        static gSAIGotoInstrArgs ToEntity(SGotoCharacter const & a_Who, eCEntity * a_pTarget, gEDirection a_enuKind)
        {
            gSAIGotoInstrArgs Args;
            Args.m_pEntity     = a_Who.m_pEntity;
            Args.m_pTarget     = a_pTarget;
            Args.m_iWalkMode   = gEWalkMode_Run;
            Args.m_enuGotoKind = a_enuKind;
            return Args;
        }
        // Reads the last entry of the navigation's destination list. An empty list gives (-1, -1,
        // -1), which none of the expected goals equals, so a missing goal shows up as a failed
        // comparison and not as an access out of range.
        static bCVector LastGoal(SGotoCharacter const & a_Who)
        {
            bTValArray<bCMotion> const & arrGoals = a_Who.m_pNavigation->GetDestination();
            return arrGoals.GetCount() > 0 ? arrGoals[arrGoals.GetCount() - 1].GetPosition()
                                           : bCVector(-1.0f, -1.0f, -1.0f);
        }
        // Shared by all calls within one test, so a running instruction can be continued by a
        // later call. Loops that start several instructions which keep running use a local unit
        // for each case.
        gCScriptProcessingUnit m_Unit;
    };
} // namespace

TEST_F(ScriptGoto, AGotoToAPositionStartsWithTheWalkModesMovementModeAndItsGoal)
{
    struct SCase
    {
        TSI32              m_iWalkMode;
        gECharMovementMode m_enuMode;
    };
    // Sneak shares the movement mode of walk, and the unknown walk mode 7 ends in run.
    for (SCase const & Case :
         {SCase{gEWalkMode_Sneak, gECharMovementMode_Walk}, SCase{gEWalkMode_Walk, gECharMovementMode_Walk},
          SCase{gEWalkMode_Run, gECharMovementMode_Run}, SCase{gEWalkMode_Sprint, gECharMovementMode_Sprint},
          SCase{7, gECharMovementMode_Run}})
    {
        SGotoCharacter const    Npc  = Character(bCVector(500, 0, 500));
        gSAIGotoInstrArgs const Args = ToPosition(Npc, bCVector(200, 0, 300), Case.m_iWalkMode);
        gCScriptProcessingUnit  Unit;
        // False means the instruction is still running and stays the unit's current one; true
        // means it is over, whether finished, failed or stopped.
        EXPECT_FALSE(gCScriptProcessingUnit::sAIGotoInstr(const_cast<gSAIGotoInstrArgs *>(&Args), &Unit, false));
        EXPECT_EQ(Unit.GetCurrentInstruction(), &gCScriptProcessingUnit::sAIGotoInstr);
        EXPECT_EQ(Npc.m_pMovement->GetMovementMode(), Case.m_enuMode) << Case.m_iWalkMode;
        EXPECT_EQ(Npc.m_pNavigation->GetWishedMovementMode(), Case.m_enuMode) << Case.m_iWalkMode;
        EXPECT_EQ(Npc.m_pNavigation->GetGotoStatus(), gEGotoStatus_GotoRunning);
        EXPECT_EQ(LastGoal(Npc), bCVector(200, 0, 300));
        // 501 lies just past the 500 ms wait between re-targets, so the next call need not wait.
        // After a re-target the time is 0 and the full wait applies.
        EXPECT_EQ(Unit.GetInstructionTime(), 501.0f) << "a moving target is followed from the first check on";
    }
}

TEST_F(ScriptGoto, StartsWithoutMovementPositionOrAUsableKindFailAndTheCallerGoesOn)
{
    TSF32 const fNaN = std::numeric_limits<TSF32>::quiet_NaN();
    struct SCase
    {
        char const * m_pcWhat;
        bool         m_bUsePosition;
        bCVector     m_vecAt;
        gEGotoStatus m_enuStatus;
    };
    // The first row has good coordinates but no flag, so the position must not be used. The second
    // has the flag but an x that is no number. Both count as having no target.
    for (SCase const & Case : {SCase{"no position", false, bCVector(200, 0, 300), gEGotoStatus_GotoNoTarget},
                               SCase{"no number", true, bCVector(fNaN, 0, 300), gEGotoStatus_GotoNoTarget}})
    {
        // A new character for each row keeps the status of the previous row from satisfying the
        // check.
        SGotoCharacter const Npc  = Character(bCVector(500, 0, 500));
        gSAIGotoInstrArgs    Args = ToPosition(Npc, Case.m_vecAt);
        Args.m_bUsePosition       = Case.m_bUsePosition;
        EXPECT_TRUE(gCScriptProcessingUnit::sAIGotoInstr(&Args, &m_Unit, false)) << Case.m_pcWhat;
        EXPECT_EQ(Npc.m_pNavigation->GetGotoStatus(), Case.m_enuStatus) << Case.m_pcWhat;
        EXPECT_EQ(m_Unit.GetCurrentInstruction(), nullptr) << Case.m_pcWhat;
    }
    // A character without movement.
    gCNavigation_PS * const pNavigation = static_cast<gCNavigation_PS *>(gCNavigation_PS::CreateObject());
    // The entity gets a navigation property set and nothing else, so the start can still report
    // its status there although there is no movement to drive.
    eCDynamicEntity * const pStatue     = g_NavMapPlace(m_arrEntities, bCVector(500, 0, 500), {pNavigation});
    gSAIGotoInstrArgs       Args;
    Args.m_bUsePosition = true;
    Args.m_pEntity      = pStatue;
    Args.m_vecPosition  = bCVector(200, 0, 300);
    EXPECT_TRUE(gCScriptProcessingUnit::sAIGotoInstr(&Args, &m_Unit, false));
    EXPECT_EQ(pNavigation->GetGotoStatus(), gEGotoStatus_GotoNoMovement);
    // A kind outside 1 to 8 sets no goal and leaves the status as it was.
    SGotoCharacter const    Npc     = Character(bCVector(500, 0, 500));
    eCDynamicEntity * const pTarget = g_NavMapPlace(m_arrEntities, bCVector(500, 0, 800), {});
    // Set beforehand so that a status written by the failing start would be noticed.
    Npc.m_pNavigation->SetGotoStatus(gEGotoStatus_GotoIdle);
    // 9 is the first value above the accepted range of 1 to 8.
    gSAIGotoInstrArgs Odd = ToEntity(Npc, pTarget, gEDirection(9));
    EXPECT_TRUE(gCScriptProcessingUnit::sAIGotoInstr(&Odd, &m_Unit, false));
    EXPECT_EQ(Npc.m_pNavigation->GetGotoStatus(), gEGotoStatus_GotoIdle);
    EXPECT_EQ(Npc.m_pNavigation->GetDestination().GetCount(), 0);
    // An evade point outside the area: status 5.
    SGotoCharacter const Edge = Character(bCVector(50, 0, 500));
    // The target lies along +x, so backward leads 100 towards -x: 50 - 100 gives x = -50, which is
    // off the map.
    gSAIGotoInstrArgs    Beside =
        ToEntity(Edge, g_NavMapPlace(m_arrEntities, bCVector(350, 0, 500), {}), gEDirection_Backward);
    EXPECT_TRUE(gCScriptProcessingUnit::sAIGotoInstr(&Beside, &m_Unit, false));
    EXPECT_EQ(Edge.m_pNavigation->GetGotoStatus(), gEGotoStatus_GotoFree);
}

TEST_F(ScriptGoto, AnEvadeBesideATargetAheadGoes100ToTheSideAndRetargetsAt200)
{
    SGotoCharacter const    Npc     = Character(bCVector(500, 0, 500));
    eCDynamicEntity * const pTarget = g_NavMapPlace(m_arrEntities, bCVector(500, 0, 800), {});
    // The direction to the target is d = (0, 0, 1), and d x up is (-1, 0, 0). At a distance of 100
    // the goal is therefore x = 500 - 100 = 400.
    gSAIGotoInstrArgs       Args    = ToEntity(Npc, pTarget, gEDirection_Left);
    ASSERT_FALSE(gCScriptProcessingUnit::sAIGotoInstr(&Args, &m_Unit, false));
    EXPECT_EQ(LastGoal(Npc), bCVector(400, 0, 500)) << "d x up for a target along +z";
    // An evade only takes its direction from the target; unlike a forward goto it does not record
    // the entity as the one to reach.
    EXPECT_FALSE(Npc.m_pNavigation->GetWishedTargetEntityProxy().GetEntity());
    // Every check of an evade re-targets, now at 200.
    EXPECT_FALSE(gCScriptProcessingUnit::sAIGotoInstr(nullptr, &m_Unit, false));
    EXPECT_EQ(LastGoal(Npc), bCVector(300, 0, 500));
    EXPECT_EQ(Npc.m_pNavigation->GetGotoStatus(), gEGotoStatus_GotoRunning);
    EXPECT_EQ(m_Unit.GetInstructionTime(), 0.0f);

    // The other kinds' directions at 100.
    struct SCase
    {
        gEDirection m_enuKind;
        bCVector    m_vecGoal;
    };
    // A diagonal goal is also 100 away in total, so each axis gets 100 / sqrt(2), about 70.71.
    // Forward left is then about (429.29, 0, 570.71).
    TSF32 const fDiagonal = 100.0f / std::sqrt(2.0f);
    for (SCase const & Case :
         {SCase{gEDirection_Backward, bCVector(500, 0, 400)}, SCase{gEDirection_Right, bCVector(600, 0, 500)},
          SCase{gEDirection_ForwardLeft, bCVector(500 - fDiagonal, 0, 500 + fDiagonal)},
          SCase{gEDirection_BackwardRight, bCVector(500 + fDiagonal, 0, 500 - fDiagonal)}})
    {
        SGotoCharacter const   Other = Character(bCVector(500, 0, 500));
        gSAIGotoInstrArgs      Kind  = ToEntity(Other, pTarget, Case.m_enuKind);
        gCScriptProcessingUnit Unit;
        ASSERT_FALSE(gCScriptProcessingUnit::sAIGotoInstr(&Kind, &Unit, false)) << Case.m_enuKind;
        // Compared with a tolerance because the diagonal directions are rounded.
        EXPECT_NEAR(LastGoal(Other).GetX(), Case.m_vecGoal.GetX(), 1e-3f) << Case.m_enuKind;
        EXPECT_NEAR(LastGoal(Other).GetZ(), Case.m_vecGoal.GetZ(), 1e-3f) << Case.m_enuKind;
    }
}

TEST_F(ScriptGoto, AGotoToAnEntityFollowsItOnceItMovedMoreThan25After500ms)
{
    SGotoCharacter const    Npc     = Character(bCVector(500, 0, 500));
    eCDynamicEntity * const pTarget = g_NavMapPlace(m_arrEntities, bCVector(800, 0, 500), {});
    gSAIGotoInstrArgs       Args    = ToEntity(Npc, pTarget, gEDirection_Forward);
    ASSERT_FALSE(gCScriptProcessingUnit::sAIGotoInstr(&Args, &m_Unit, false));
    // A forward goto records its target, which later checks compare with the goal.
    EXPECT_EQ(Npc.m_pNavigation->GetWishedTargetEntityProxy().GetEntity(), pTarget);
    EXPECT_EQ(LastGoal(Npc), bCVector(800, 0, 500));
    // 25 is not enough.
    pTarget->SetWorldMatrix(g_NavTranslation(800, 0, 525));
    EXPECT_FALSE(gCScriptProcessingUnit::sAIGotoInstr(nullptr, &m_Unit, false));
    EXPECT_EQ(LastGoal(Npc), bCVector(800, 0, 500));
    EXPECT_EQ(m_Unit.GetInstructionTime(), 501.0f);
    // More: the goal follows, the time starts again, the next move waits.
    pTarget->SetWorldMatrix(g_NavTranslation(800, 0, 530));
    EXPECT_FALSE(gCScriptProcessingUnit::sAIGotoInstr(nullptr, &m_Unit, false));
    EXPECT_EQ(LastGoal(Npc), bCVector(800, 0, 530));
    EXPECT_EQ(Npc.m_pNavigation->GetGotoStatus(), gEGotoStatus_GotoRunning);
    EXPECT_EQ(m_Unit.GetInstructionTime(), 0.0f);
    // The target is 170 away from the goal, but the time is still 0: calling the instruction
    // directly does not advance it, so the 500 ms have not passed.
    pTarget->SetWorldMatrix(g_NavTranslation(800, 0, 700));
    EXPECT_FALSE(gCScriptProcessingUnit::sAIGotoInstr(nullptr, &m_Unit, false));
    EXPECT_EQ(LastGoal(Npc), bCVector(800, 0, 530));

    // Arrived: the instruction finishes once the movement reached its goal,
    // the target reached.
    Npc.m_pNavigation->SetGotoStatus(gEGotoStatus_GotoIdle);
    Npc.m_pNavigation->SetIsOnDestination(TSTrue);
    Npc.m_pMovement->m_bGoalReachedCurrent = TSFalse;
    EXPECT_FALSE(gCScriptProcessingUnit::sAIGotoInstr(nullptr, &m_Unit, false));
    Npc.m_pMovement->m_bGoalReachedCurrent = TSTrue;
    EXPECT_TRUE(gCScriptProcessingUnit::sAIGotoInstr(nullptr, &m_Unit, false));
    EXPECT_EQ(Npc.m_pNavigation->GetReachedTargetEntityProxy().GetEntity(), pTarget);
    EXPECT_EQ(m_Unit.GetCurrentInstruction(), nullptr);
}

TEST_F(ScriptGoto, TheTimeLimitAndTheStopHaltTheCharacterAndLeaveNoMovingMode)
{
    // Two frames straddle the limit of 1000 ms: 600 ms is below it, 1200 ms above. The source
    // gives seconds, the limit is in milliseconds.
    s_fScriptGotoFrameSeconds = 0.6f;
    gCScriptProcessingUnit::SetFrameSecondsSource(&ScriptGotoFrameSeconds);
    SGotoCharacter const Npc  = Character(bCVector(500, 0, 500));
    gSAIGotoInstrArgs    Args = ToPosition(Npc, bCVector(200, 0, 300), gEWalkMode_Run);
    Args.m_iTimeLimitMs       = 1000;
    ASSERT_FALSE(gCScriptProcessingUnit::sAIGotoInstr(&Args, &m_Unit, false));
    // Unlike the direct calls, this advances the instruction's time by the frame time before the
    // limit is checked.
    m_Unit.ProcessScript();
    EXPECT_EQ(m_Unit.GetCurrentInstruction(), &gCScriptProcessingUnit::sAIGotoInstr) << "600 ms";
    // Neither the start nor a frame within the limit may send a stop, so the single one counted
    // below comes from the time limit.
    EXPECT_TRUE(Npc.m_pMovement->Commands("StopMovement").empty());
    m_Unit.ProcessScript();
    EXPECT_EQ(m_Unit.GetCurrentInstruction(), nullptr) << "1200 ms";
    EXPECT_EQ(Npc.m_pMovement->Commands("StopMovement").size(), 1u);
    EXPECT_EQ(Npc.m_pMovement->GetMovementMode(), gECharMovementMode_Stand);
    EXPECT_EQ(Npc.m_pNavigation->GetDestination().GetCount(), 0);

    // Stopped from outside: the same halt, the instruction gone.
    for (TSI32 iWalkMode : {gEWalkMode_Sneak, gEWalkMode_Sprint})
    {
        SGotoCharacter const   Other = Character(bCVector(500, 0, 500));
        gSAIGotoInstrArgs      Walk  = ToPosition(Other, bCVector(200, 0, 300), iWalkMode);
        gCScriptProcessingUnit Unit;
        ASSERT_FALSE(gCScriptProcessingUnit::sAIGotoInstr(&Walk, &Unit, false));
        // The last argument asks for the stop. No arguments are needed, since the unit still knows
        // the running goto and its character.
        EXPECT_TRUE(gCScriptProcessingUnit::sAIGotoInstr(nullptr, &Unit, true));
        EXPECT_EQ(Other.m_pMovement->Commands("StopMovement").size(), 1u);
        EXPECT_EQ(Other.m_pMovement->GetMovementMode(), gECharMovementMode_Stand) << iWalkMode;
        EXPECT_EQ(Unit.GetCurrentInstruction(), nullptr);
    }
}
