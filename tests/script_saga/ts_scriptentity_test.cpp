// The scripting library's frame: entity handles, the world questions with
// their test controls, and the routine wrapper's properties.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psparty.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "Scripts/Script/ts_scriptquestmanager.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "bedrock/container/array/ts_refptrarray.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "bedrock/ts_faultcapture.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/core/ts_scriptproxy.h"
#include "engine/core/ts_timer.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infocommandcombat.h"
#include "game/infos/ts_infocommandsay.h"
#include "game/infos/ts_infolocstring.h"
#include "game/infos/ts_infomodule.h"
#include "game/infos/ts_infosystem.h"
#include "game/interaction/ts_clock_ps.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_party_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/quests/ts_quest.h"
#include "game/quests/ts_questmanager.h"
#include "game/script/ts_scriptadmin.h"
#include "game/script/ts_scriptregistry.h"
#include "game/session/ts_session.h"
#include "game/ts_gametesting.h"

namespace
{
    // Reaches the info system's protected rebuild of its lists by owner.
    struct CScriptInfoSystemAccess : gCInfoSystem
    {
        static void BuildByOwners(gCInfoSystem & a_System)
        {
            (a_System.*(&CScriptInfoSystemAccess::BuildMapInfosByOwners))();
        }
    };

    class ScriptFrame : public testing::Test
    {
    protected:
        void SetUp() override
        {
            Entity::ResetTestControls();
            ASSERT_EQ(m_Game.Start(), bEResult_Ok);
        }
        void TearDown() override
        {
            // The lists kept for the frame hold this test's entities: a later
            // test in the same frame and with as many entities would be
            // handed them. They go while the scene's registry that knows
            // their proxies is still there.
            Entity::ClearEntityLists();
            for (eCDynamicEntity * pEntity : m_arrEntities)
            {
                pEntity->Destroy();
                pEntity->ReleaseReference();
            }
            Entity::ResetTestControls();
            m_Game.Stop();
        }

        // An entity at the position, looking along +z turned by the angle
        // (degrees, about the y axis).
        eCDynamicEntity * Place(bCVector const & a_vecPosition, float a_fYawDegrees = 0.0f)
        {
            eCDynamicEntity * pEntity = new eCDynamicEntity;
            pEntity->Create();
            bCMatrix matWorld;
            matWorld.SetToRotationAxisY(a_fYawDegrees * 3.14159265f / 180.0f);
            matWorld.ModifyTranslation(a_vecPosition);
            pEntity->SetWorldMatrix(matWorld);
            m_arrEntities.push_back(pEntity);
            return pEntity;
        }

        CGameSandbox                   m_Game;
        std::vector<eCDynamicEntity *> m_arrEntities;
    };
} // namespace

TEST_F(ScriptFrame, HandlesCompareByEntityAndNoneIsEmpty)
{
    eCDynamicEntity * pA = Place(bCVector(0.0f));
    Entity            A(pA);
    Entity            Copy = A;
    EXPECT_EQ(Copy, A);
    EXPECT_EQ(Copy.GetInstance(), pA);
    EXPECT_NE(A, None);
    EXPECT_EQ(Entity(), None);
    EXPECT_EQ(None.GetInstance(), nullptr);
    Copy.AttachTo(nullptr);
    EXPECT_EQ(Copy, None);
    EXPECT_FALSE(A.IsPlayer());
    EXPECT_EQ(Entity::GetEntity(bCString("Nobody")), None);
    EXPECT_EQ(Entity::GetWorldTime(), 0.0f) << "no world";
}

// Whether a handle is the player follows the session's player through
// every change: each step is asked twice, the second answered from what
// the first resolved. The player's entity gone, no entity made after it
// is the player, and the session has none.
TEST_F(ScriptFrame, IsPlayerFollowsTheSessionsPlayer)
{
    gCSession * const pSession = gCSession::GetInstance();
    ASSERT_NE(pSession, nullptr);
    eCDynamicEntity * pA = Place(bCVector(0.0f));
    eCDynamicEntity * pB = Place(bCVector(100.0f, 0.0f, 0.0f));
    struct SStep
    {
        char const *      pcWhat;
        eCDynamicEntity * pPlayer;
        bool              bA;
        bool              bB;
    };
    SStep const arrSteps[] = {
        {"A the player", pA, true, false},
        {"B the player", pB, false, true},
        {"no player", nullptr, false, false},
        {"A again", pA, true, false},
    };
    for (SStep const & Step : arrSteps)
    {
        pSession->SetPlayer(eCEntityProxy(Step.pPlayer));
        for (int iAsk = 0; iAsk < 2; ++iAsk)
        {
            EXPECT_EQ(Entity(pA).IsPlayer(), Step.bA) << Step.pcWhat << ", ask " << iAsk;
            EXPECT_EQ(Entity(pB).IsPlayer(), Step.bB) << Step.pcWhat << ", ask " << iAsk;
        }
    }
    // A registration after the answer was kept leaves A the player.
    eCDynamicEntity * pC = Place(bCVector(200.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Entity(pA).IsPlayer());
    EXPECT_FALSE(Entity(pC).IsPlayer());
    // A goes while the session still names it.
    m_arrEntities.erase(std::find(m_arrEntities.begin(), m_arrEntities.end(), pA));
    pA->Destroy();
    pA->ReleaseReference();
    for (int i = 0; i < 4; ++i)
    {
        Entity const Later(Place(bCVector(300.0f + 100.0f * static_cast<float>(i), 0.0f, 0.0f)));
        EXPECT_FALSE(Later.IsPlayer()) << "entity " << i << " made after the player went";
    }
    EXPECT_FALSE(Entity(pB).IsPlayer());
    EXPECT_EQ(pSession->GetPlayer(), nullptr);
    pSession->SetPlayer(eCEntityProxy());
}

// The answer a held handle keeps follows every write of the session's
// player: each case starts with A the player, asks both handles (the answer
// kept), changes the player one way and asks twice more. Last, the player's
// entity goes while the session still names it.
TEST_F(ScriptFrame, IsPlayerKeptAnswerFollowsEveryWriteOfThePlayer)
{
    gCSession * const pSession = gCSession::GetInstance();
    ASSERT_NE(pSession, nullptr);
    eCDynamicEntity * pA = Place(bCVector(0.0f));
    eCDynamicEntity * pB = Place(bCVector(100.0f, 0.0f, 0.0f));
    Entity const      A(pA);
    Entity const      B(pB);
    bCMemoryStream    SavedWithB;
    pSession->SetPlayer(eCEntityProxy(pB));
    ASSERT_EQ(pSession->WriteSaveGame(SavedWithB), bEResult_Ok);
    struct SCase
    {
        char const *          pcWhat;
        std::function<void()> fnChange;
        bool                  bA;
        bool                  bB;
    };
    SCase const arrCases[] = {
        {"a reference handed in", [&] { pSession->SetPlayer(eCEntityProxy(pB)); }, false, true},
        {"an empty reference handed in", [&] { pSession->SetPlayer(eCEntityProxy()); }, false, false},
        {"another entity steered", [&] { pSession->OnControlEntity(pB); }, false, true},
        {"the session shut down", [&] { ASSERT_EQ(pSession->Shutdown(), bEResult_Ok); }, false, false},
        {"a save read",
         [&]
         {
             SavedWithB.Seek(0, bEStreamSeekMode_Begin);
             ASSERT_EQ(pSession->ReadSaveGame(SavedWithB), bEResult_Ok);
         },
         false, true},
        {"a save that fails to read",
         [&]
         {
             bCMemoryStream Cut;
             SavedWithB.Seek(0, bEStreamSeekMode_Begin);
             Cut.Write(SavedWithB.GetBuffer(3), 3);
             Cut.Seek(0, bEStreamSeekMode_Begin);
             EXPECT_NE(pSession->ReadSaveGame(Cut), bEResult_Ok);
         },
         true, false},
    };
    for (SCase const & Case : arrCases)
    {
        pSession->SetPlayer(eCEntityProxy(pA));
        ASSERT_TRUE(A.IsPlayer()) << Case.pcWhat;
        ASSERT_FALSE(B.IsPlayer()) << Case.pcWhat;
        Case.fnChange();
        for (int iAsk = 0; iAsk < 2; ++iAsk)
        {
            EXPECT_EQ(A.IsPlayer(), Case.bA) << Case.pcWhat << ", ask " << iAsk;
            EXPECT_EQ(B.IsPlayer(), Case.bB) << Case.pcWhat << ", ask " << iAsk;
            EXPECT_EQ(A.IsPlayer(), pSession->GetPlayer() == pA) << Case.pcWhat << ", ask " << iAsk;
        }
    }
    pSession->SetPlayer(eCEntityProxy(pA));
    ASSERT_TRUE(A.IsPlayer());
    m_arrEntities.erase(std::find(m_arrEntities.begin(), m_arrEntities.end(), pA));
    pA->Destroy();
    pA->ReleaseReference();
    EXPECT_FALSE(A.IsPlayer()) << "the player's entity went";
    EXPECT_EQ(A, None);
    pSession->SetPlayer(eCEntityProxy());
}

// An animation's name: "Ani_action_phase_L_R_D_F_P_S_B" with the numbers
// in decimal, for ordinary and extreme numbers, empty texts, a text that
// ends at an embedded null, and texts long enough to pass the short form.
TEST_F(ScriptFrame, AnimationNamesSpellEveryField)
{
    Entity const      Self(Place(bCVector(0.0f)));
    std::string const strLong(300, 'x');
    struct SCase
    {
        char const * pcAction;
        char const * pcPhase;
        int          iLeft, iRight, iDirection;
        bool         bFlag;
        int          iPose, iState;
        bool         bBabe;
        char const * pcName;
    };
    SCase const arrCases[] = {
        {"Ambient", "Loop", 0, 0, 1, false, 0, 0, false, "Ani_Ambient_Loop_L0_R0_D1_F0_P0_S0_B0"},
        {"Hold", "Begin", 3, 12, -1, true, 7, 255, true, "Ani_Hold_Begin_L3_R12_D-1_F1_P7_S255_B1"},
        {"", "", 0, 0, 0, false, 0, 0, false, "Ani___L0_R0_D0_F0_P0_S0_B0"},
        {"Stand", "Run", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), -100000, false, -1, -2,
         false, "Ani_Stand_Run_L-2147483648_R2147483647_D-100000_F0_P-1_S-2_B0"},
    };
    for (SCase const & Case : arrCases)
        EXPECT_STREQ(Self.GetAni(bCString(Case.pcAction), Case.iLeft, Case.iRight, bCString(Case.pcPhase),
                                 Case.iDirection, Case.bFlag, Case.iPose, Case.iState, Case.bBabe)
                         .GetText(),
                     Case.pcName);
    char const arrNull[] = {'S', 'a', 'y', '\0', 'X'};
    EXPECT_STREQ(Self.GetAni(bCString(arrNull, 5), bCString("End"), 1, false, 0, 0).GetText(),
                 "Ani_Say_End_L0_R0_D1_F0_P0_S0_B0");
    // Past the short form, in either text and together.
    for (auto const & Texts : {std::pair(strLong, std::string("Loop")), std::pair(std::string("Ambient"), strLong),
                               std::pair(strLong, strLong)})
        EXPECT_EQ(Self.GetAni(bCString(Texts.first.c_str()), bCString(Texts.second.c_str()), -7, true, 2, 3).GetText(),
                  "Ani_" + Texts.first + "_" + Texts.second + "_L0_R0_D-7_F1_P2_S3_B0");
}

// Distances and directions between world positions; a missing entity is
// never near.
TEST_F(ScriptFrame, DistanceDirectionAndFieldOfView)
{
    Entity Self(Place(bCVector(0.0f)));
    Entity Ahead(Place(bCVector(0.0f, 0.0f, 300.0f)));
    Entity Side(Place(bCVector(400.0f, 0.0f, 0.0f)));
    Entity Behind(Place(bCVector(0.0f, 0.0f, -100.0f)));
    EXPECT_FLOAT_EQ(Self.GetDistanceTo(Ahead), 300.0f);
    EXPECT_FLOAT_EQ(Ahead.GetDistanceTo(Side), 500.0f);
    EXPECT_GT(Self.GetDistanceTo(None), 1e30f);
    // A template has no place in the world: as far as a missing entity.
    eCTemplateEntity * pTemplate = new eCTemplateEntity;
    {
        Entity Template(pTemplate);
        EXPECT_GT(Self.GetDistanceTo(Template), 1e30f);
        EXPECT_GT(Template.GetDistanceTo(Self), 1e30f);
        EXPECT_EQ(Self.GetDirectionTo(Template).GetSquareMagnitude(), 0.0f);
        EXPECT_FALSE(Self.HasInFOV(Template));
    }
    pTemplate->ReleaseReference();
    bCVector const vecDirection = Self.GetDirectionTo(Side);
    EXPECT_FLOAT_EQ(vecDirection.GetX(), 400.0f);
    EXPECT_FLOAT_EQ(vecDirection.GetZ(), 0.0f);

    // The cone: 60 degrees either side of forward.
    struct
    {
        bCVector vecTarget;
        bool     bInView;
    } const arrCases[] = {
        {bCVector(0.0f, 0.0f, 300.0f), true},   {bCVector(100.0f, 0.0f, 100.0f), true},
        {bCVector(170.0f, 0.0f, 100.0f), true}, {bCVector(175.0f, 0.0f, 100.0f), false},
        {bCVector(400.0f, 0.0f, 0.0f), false},  {bCVector(0.0f, 0.0f, -100.0f), false},
        {bCVector(0.0f, 0.0f, 0.0f), true},
    };
    for (auto const & Case : arrCases)
        EXPECT_EQ(Self.HasInFOV(Entity(Place(Case.vecTarget))), Case.bInView)
            << Case.vecTarget.GetX() << " " << Case.vecTarget.GetZ();
    // Turned a quarter, one side is ahead and the old forward is not.
    Entity Turned(Place(bCVector(0.0f), 90.0f));
    Entity Opposite(Place(bCVector(-400.0f, 0.0f, 0.0f)));
    EXPECT_NE(Turned.HasInFOV(Side), Turned.HasInFOV(Opposite));
    EXPECT_FALSE(Turned.HasInFOV(Ahead));
    EXPECT_FALSE(Self.HasInFOV(None));
    // A test decides a pair, one way only.
    Entity::SetInFOV(Self, Behind, true);
    EXPECT_TRUE(Self.HasInFOV(Behind));
    Entity::SetInFOV(Behind, Self, false);
    EXPECT_FALSE(Behind.HasInFOV(Self));
    EXPECT_TRUE(Self.HasInFOV(Behind));
    Entity::SetInFOV(Self, Ahead, false);
    EXPECT_FALSE(Self.HasInFOV(Ahead));

    // Sight is free unless blocked, in both directions.
    EXPECT_TRUE(Self.IsFreeLOS(Side, false));
    Entity::BlockLOS(Side, Self, true);
    EXPECT_FALSE(Self.IsFreeLOS(Side, false));
    EXPECT_FALSE(Side.IsFreeLOS(Self, true));
    Entity::BlockLOS(Self, Side, false);
    EXPECT_TRUE(Self.IsFreeLOS(Side, false));

    EXPECT_EQ(Self.GetRoom(), None);
    Entity::SetRoom(Self, Ahead);
    EXPECT_EQ(Self.GetRoom(), Ahead);
}

// A pose set on a character the scene does not process (outside the
// processing range) that hangs under a parent moves it in its parent: its
// matrix there, its box and its sphere go with it (the scene's trees find
// it at its new place), and the parent's next move carries it from there,
// not from where it stood before. A character spawned at the world's
// origin and put beside the player is so found and processed there.
TEST_F(ScriptFrame, PoseMovesACharacterWithItsBoxInItsParent)
{
    eCDynamicEntity * pParent = Place(bCVector(0.0f));
    eCDynamicEntity * pChild  = Place(bCVector(0.0f));
    ASSERT_TRUE(pParent->AttachChild(pChild));
    bCBox Local;
    Local.SetBox(bCVector(0.0f), 50.0f);
    pChild->SetLocalNodeBoundary(Local);
    ASSERT_TRUE(pChild->GetWorldNodeSphere().GetPosition().IsEqual(bCVector(0.0f)));
    ASSERT_FALSE(pChild->IsInProcessingRange());

    bCMatrix matFar;
    matFar.SetToRotationAxisY(3.14159265f / 2.0f);
    matFar.ModifyTranslation(bCVector(-4600.0f, 0.0f, 2400.0f));
    Entity(pChild).SetPose(matFar);
    EXPECT_TRUE(Entity(pChild).GetPose().IsEqual(matFar));
    EXPECT_FLOAT_EQ(pChild->GetLocalMatrix().GetTranslation().GetX(), -4600.0f);
    bCVector const vecSphere = pChild->GetWorldNodeSphere().GetPosition();
    EXPECT_NEAR(vecSphere.GetX(), -4600.0f, 0.01f);
    EXPECT_NEAR(vecSphere.GetZ(), 2400.0f, 0.01f);
    EXPECT_TRUE(pChild->GetWorldNodeBoundary().Contains(bCVector(-4600.0f, 40.0f, 2400.0f)));
    EXPECT_FALSE(pChild->GetWorldNodeBoundary().Contains(bCVector(0.0f)));

    bCMatrix matParent;
    matParent.SetToTranslation(bCVector(100.0f, 0.0f, 0.0f));
    pParent->SetLocalMatrix(matParent);
    EXPECT_NEAR(Entity(pChild).GetPosition().GetX(), -4500.0f, 0.01f);
    EXPECT_NEAR(Entity(pChild).GetPosition().GetZ(), 2400.0f, 0.01f);
    pParent->DetachChild(pChild);
}

// The pose reads the world matrix a pose was set to (the identity for None
// and templates); a goto is started only for a character with navigation
// and a target, and the start position is written to the navigation.
TEST_F(ScriptFrame, PoseGotoAndStartPosition)
{
    Entity   Self(Place(bCVector(10.0f, 20.0f, 30.0f), 90.0f));
    bCMatrix matPose = Self.GetPose();
    EXPECT_FLOAT_EQ(matPose.GetTranslation().GetX(), 10.0f);
    EXPECT_FLOAT_EQ(matPose.GetTranslation().GetZ(), 30.0f);
    matPose.ModifyTranslation(bCVector(-5.0f, 0.0f, 7.0f));
    Self.SetPose(matPose);
    EXPECT_TRUE(Self.GetPose().IsEqual(matPose));
    EXPECT_FLOAT_EQ(Self.GetPosition().GetZ(), 7.0f);
    EXPECT_TRUE(None.GetPose().IsIdentity());
    eCTemplateEntity * pTemplate = new eCTemplateEntity;
    EXPECT_TRUE(Entity(pTemplate).GetPose().IsIdentity());
    pTemplate->ReleaseReference();

    Entity const Goal(Place(bCVector(500.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(Self.StartGoto(Goal, 1)) << "no navigation";
    auto * pNavigation = new gCNavigation_PS;
    ASSERT_TRUE(Self.GetInstance()->AddPropertySet(pNavigation));
    pNavigation->ReleaseReference();
    EXPECT_FALSE(Self.StartGoto(None, 1)) << "no target";
    EXPECT_TRUE(Self.StartGoto(Goal, 1));
    SScriptGoto Goto;
    ASSERT_TRUE(PSNavigation::GetGoto(Self, Goto));
    EXPECT_EQ(Goto.Target, Goal);
    EXPECT_EQ(Goto.iWalkMode, 1);
    PSNavigation::ForgetGotos();

    PSNavigation(Self).SetStartPosition(bCVector(1.0f, 2.0f, 3.0f));
    EXPECT_FLOAT_EQ(PSNavigation(Self).GetStartPosition().GetY(), 2.0f);
    PSNavigation(None).SetStartPosition(bCVector(1.0f));
    EXPECT_FLOAT_EQ(PSNavigation(None).GetStartPosition().GetX(), 0.0f);
}

// Random numbers: seeded, reproducible, within 0 ... n - 1; a played
// sequence comes first.
TEST_F(ScriptFrame, RandomNumbersAreSeededOrPlayed)
{
    Entity::SetRandomSeed(1234);
    std::vector<int> arrFirst;
    for (int i = 0; i < 50; ++i)
        arrFirst.push_back(Entity::GetRandomNumber(7));
    Entity::SetRandomSeed(1234);
    for (int i = 0; i < 50; ++i)
    {
        int const iNumber = Entity::GetRandomNumber(7);
        EXPECT_EQ(iNumber, arrFirst[static_cast<std::size_t>(i)]) << i;
        EXPECT_GE(iNumber, 0);
        EXPECT_LT(iNumber, 7);
    }
    EXPECT_EQ(Entity::GetRandomNumber(0), 0);
    EXPECT_EQ(Entity::GetRandomNumber(-3), 0);
    Entity::PlayRandomNumbers({2, 9, -1});
    EXPECT_EQ(Entity::GetRandomNumber(5), 2);
    EXPECT_EQ(Entity::GetRandomNumber(5), 4);
    EXPECT_EQ(Entity::GetRandomNumber(5), 4);
}

// The routine wrapper reads and writes the component's properties (with
// enumerations as themselves) and does nothing on an entity without one.
TEST_F(ScriptFrame, RoutineWrapperPropertiesReadAndWrite)
{
    eCDynamicEntity * pEntity  = Place(bCVector(0.0f));
    auto *            pRoutine = new gCScriptRoutine_PS;
    ASSERT_TRUE(pEntity->AddPropertySet(pRoutine));
    pRoutine->ReleaseReference();
    Entity    Self(pEntity);
    PSRoutine Routine(Self);
    ASSERT_TRUE(Routine.IsValid());
    EXPECT_FALSE(PSNpc(Self).IsValid());
    EXPECT_EQ(static_cast<gEAIMode>(Routine.PropertyAIMode), gEAIMode_None);
    Routine.PropertyAIMode = gEAIMode_Attack;
    EXPECT_EQ(pRoutine->GetAIMode().GetValue(), gEAIMode_Attack);
    Routine.PropertyLastAIMode = Routine.PropertyAIMode.Get();
    EXPECT_EQ(pRoutine->GetLastAIMode().GetValue(), gEAIMode_Attack);
    EXPECT_EQ(static_cast<gEAniState>(Routine.PropertyAniState), gEAniState_Stand);
    Routine.PropertyActionString = bCString("Fight");
    EXPECT_STREQ(pRoutine->GetActionString().GetText(), "Fight");
    Routine.PropertyAIDelay = 1500;
    EXPECT_EQ(static_cast<TSI32>(Routine.PropertyAIDelay), 1500);
    Routine.PropertyLockAIResult = true;
    EXPECT_TRUE(pRoutine->GetLockAIResult());

    Entity    Bare(Place(bCVector(0.0f)));
    PSRoutine Missing(Bare);
    EXPECT_FALSE(Missing.IsValid());
    Missing.PropertyAIMode = gEAIMode_Dead;
    EXPECT_EQ(static_cast<gEAIMode>(Missing.PropertyAIMode), gEAIMode_None);
    Missing.AISetTask(bCString("ZS_Anything"));
    EXPECT_FALSE(PSRoutine(None).IsValid());
}

namespace
{
    // A combat component whose move runs until it is stopped.
    class CScriptFrameCombat : public gCCombatSystem_PS
    {
    public:
        bool m_bMoving = false;

        TSBool StartMove(gECombatMove) override
        {
            m_bMoving = true;
            return TSTrue;
        }
        gCCombatMove * GetCurrentMove() const override
        {
            // Any address stands for "a move runs".
            return m_bMoving ? reinterpret_cast<gCCombatMove *>(const_cast<CScriptFrameCombat *>(this)) : nullptr;
        }
        void StopCurrentMove() override { m_bMoving = false; }
    };
} // namespace

// The routine wrapper's stops end only the instruction they name: a combat
// move is not ended by the play-animation stop, a wait not by the combat
// move stop. The callbacks are cleared by an empty name, and the routine's
// script is read back by name.
TEST_F(ScriptFrame, RoutineWrapperStopsOnlyTheInstructionItNames)
{
    eCDynamicEntity * pEntity = Place(bCVector(0.0f));
    pEntity->SetName(bCString("Fighter"));
    auto * pRoutine = new gCScriptRoutine_PS;
    ASSERT_TRUE(pEntity->AddPropertySet(pRoutine));
    pRoutine->ReleaseReference();
    auto * pCombat = new CScriptFrameCombat;
    ASSERT_TRUE(pEntity->AddPropertySet(pCombat));
    pCombat->ReleaseReference();
    Entity const             Self(pEntity);
    PSRoutine                Routine(Self);
    gCScriptProcessingUnit & Unit = pRoutine->GetSPU();
    Unit.SetSelfEntity(pEntity);

    gSAICombatMoveInstrArgs Move{pEntity, nullptr, gECombatMove(1), gECombatMove(0)};
    ASSERT_FALSE(gCScriptProcessingUnit::sAICombatMoveInstr(&Move, &Unit, false));
    ASSERT_TRUE(pCombat->m_bMoving);
    Routine.StopAIPlayAnimation();
    EXPECT_NE(Unit.GetCurrentInstruction(), nullptr) << "not a play-animation instruction";
    ScriptLog::Take();
    Routine.StopAICombatMove();
    EXPECT_EQ(ScriptLog::Take(), std::vector<std::string>{"StopAICombatMove:Fighter"});
    EXPECT_EQ(Unit.GetCurrentInstruction(), nullptr);
    EXPECT_FALSE(pCombat->m_bMoving);

    gSAIWaitInstrArgs Wait;
    Wait.m_pEntity     = pEntity;
    Wait.m_iDurationMs = 1000;
    ASSERT_FALSE(gCScriptProcessingUnit::sAIWaitInstr(&Wait, &Unit, false));
    Routine.StopAICombatMove();
    EXPECT_EQ(Unit.GetCurrentInstruction(), &gCScriptProcessingUnit::sAIWaitInstr) << "a wait goes on";

    Routine.AISetTaskCallback(bCString("OnRoutine"));
    EXPECT_EQ(Unit.AIGetTaskCallback(), bCString("OnRoutine"));
    Routine.AISetTaskCallback(bCString());
    EXPECT_EQ(Unit.AIGetTaskCallback(), bCString());
    EXPECT_EQ(Routine.GetRoutine(), bCString(gCScriptRoutine_PS::ms_pcDefaultRoutine)) << "a new component's routine";
    Routine.SetRoutine(bCString("Rtn_Dead"));
    EXPECT_EQ(Routine.GetRoutine(), bCString("Rtn_Dead"));
    EXPECT_EQ(PSRoutine(None).GetRoutine(), bCString());
    PSRoutine(None).StopAICombatMove();
}

// The character wrapper: PropertyGuild is the component's Guild, and the
// other properties read and write theirs; dead and down come from the
// routine component's AI mode.
TEST_F(ScriptFrame, CharacterWrapperPropertiesReadAndWrite)
{
    eCDynamicEntity * pEntity = Place(bCVector(0.0f));
    auto *            pNPC    = static_cast<gCNPC_PS *>(gCNPC_PS::CreateObject());
    ASSERT_TRUE(pEntity->AddPropertySet(pNPC));
    pNPC->ReleaseReference();
    Entity Self(pEntity);
    PSNpc  NPC(Self);
    ASSERT_TRUE(NPC.IsValid());
    EXPECT_EQ(static_cast<gEGuild>(NPC.PropertyGuild), gEGuild_None);
    NPC.PropertyGuild = gEGuild_Pir;
    EXPECT_EQ(pNPC->GetGuild().GetValue(), gEGuild_Pir);
    NPC.PropertyReason = gEReason_Theft;
    EXPECT_EQ(pNPC->GetReason().GetValue(), gEReason_Theft);
    NPC.PropertyGroup = bCString("Bandits");
    EXPECT_STREQ(pNPC->GetGroup().GetText(), "Bandits");
    NPC.PropertyLastFightTimestamp = 12.5f;
    EXPECT_EQ(pNPC->GetLastFightTimestamp(), 12.5f);
    NPC.PropertyCurrentTargetEntity = eCEntityProxy(pEntity);
    EXPECT_EQ(pNPC->GetCurrentTargetEntity().GetEntity(), pEntity);
    EXPECT_FALSE(NPC.IsDead());
    auto * pRoutine = new gCScriptRoutine_PS;
    ASSERT_TRUE(pEntity->AddPropertySet(pRoutine));
    pRoutine->ReleaseReference();
    pRoutine->SetAIMode(gEAIMode_Dead);
    EXPECT_TRUE(NPC.IsDead());
    EXPECT_FALSE(NPC.IsDown());

    PSNpc Missing(None);
    EXPECT_FALSE(Missing.IsValid());
    Missing.PropertyGuild = gEGuild_Mag;
    EXPECT_EQ(static_cast<gEGuild>(Missing.PropertyGuild), gEGuild_None);
    EXPECT_FALSE(Missing.IsDead());
}

// The party wrapper: the member settings as properties, and joining,
// leading and listing through the party component; nothing without one.
TEST_F(ScriptFrame, PartyWrapperPropertiesAndOperations)
{
    std::vector<Entity> arrHandles;
    for (char const * pcName : {"Boss", "Grunt"})
    {
        eCDynamicEntity * pEntity = Place(bCVector(0.0f));
        pEntity->SetName(bCString(pcName));
        auto * pParty = static_cast<gCParty_PS *>(gCParty_PS::CreateObject());
        ASSERT_TRUE(pEntity->AddPropertySet(pParty));
        pParty->ReleaseReference();
        arrHandles.emplace_back(pEntity);
    }
    PSParty Boss(arrHandles[0]);
    PSParty Grunt(arrHandles[1]);
    ASSERT_TRUE(Boss.IsValid());
    Grunt.PropertyPartyMemberType = gEPartyMemberType_Mob;
    Grunt.PropertyWaiting         = true;
    Grunt.PropertyPartyArea       = bCString("Camp");
    EXPECT_EQ(Grunt.GetComponent()->GetPartyMemberType().GetValue(), gEPartyMemberType_Mob);
    EXPECT_TRUE(static_cast<bool>(Grunt.PropertyWaiting));
    EXPECT_FALSE(static_cast<bool>(Grunt.PropertyAutoRejoin));
    EXPECT_STREQ(Grunt.GetComponent()->GetPartyArea().GetText(), "Camp");

    Grunt.SetPartyLeader(arrHandles[0]);
    EXPECT_STREQ(Grunt.GetPartyName().GetText(), "Boss_0");
    EXPECT_TRUE(Boss.IsLeader());
    EXPECT_EQ(Grunt.GetPartyLeader(), arrHandles[0]);
    EXPECT_EQ(Boss.GetMembers(), arrHandles);
    Grunt.SetPartyName(bCString());
    EXPECT_EQ(Boss.GetMembers(), std::vector<Entity>{arrHandles[0]});

    PSParty Missing(None);
    EXPECT_FALSE(Missing.IsValid());
    Missing.PropertyWaiting = true;
    EXPECT_FALSE(static_cast<bool>(Missing.PropertyWaiting));
    EXPECT_TRUE(Missing.GetPartyName().IsEmpty());
    EXPECT_FALSE(Missing.AddToParty(arrHandles[0]));
    EXPECT_TRUE(Missing.GetMembers().empty());
}

// The world entity and its clock: hours with the minutes as a fraction.
TEST_F(ScriptFrame, WorldEntityAndWorldTime)
{
    CTestWorld World;
    ASSERT_TRUE(World.IsActivated());
    Entity WorldEntity = Entity::GetEntity(bCString("World_MCP"));
    ASSERT_NE(WorldEntity, None);
    auto * pClock = static_cast<gCClock_PS *>(WorldEntity.GetInstance()->GetPropertySet(eEPropertySetType_Clock));
    ASSERT_NE(pClock, nullptr);
    pClock->SetHour(14);
    pClock->SetMinute(30);
    EXPECT_FLOAT_EQ(Entity::GetWorldTime(), 14.5f);
}

// The scripting library's info-system access reaches the game's info
// system: game variables (0 for an unknown one), a dialogue's start and
// end, its partner and its current command.
TEST_F(ScriptFrame, TheInfoSystemAccessReachesTheGamesDialogueRuntime)
{
    ASSERT_NE(gCInfoModule::GetInstance(), nullptr);
    InfoSystem::SetGameVariable(bCString("Gate"), 3);
    EXPECT_EQ(InfoSystem::GetGameVariable(bCString("Gate")), 3);
    EXPECT_EQ(InfoSystem::GetGameVariable(bCString("Nothing")), 0);
    EXPECT_TRUE(InfoSystem::ExistsGameVariable(bCString("Gate")));
    EXPECT_TRUE(InfoSystem::RemoveGameVariable(bCString("Gate")));
    EXPECT_FALSE(InfoSystem::ExistsGameVariable(bCString("Gate")));

    // Two characters without infos: the dialogue ends at once.
    eCDynamicEntity * pSmith = Place(bCVector(0.0f));
    Entity            A(pSmith);
    Entity            B(Place(bCVector(100.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(InfoSystem::StartInfoSystem(A, B));
    EXPECT_FALSE(InfoSystem::IsRunning());
    EXPECT_FALSE(InfoSystem::GetCurrentCommandIsValid());
    EXPECT_EQ(InfoSystem::GetCurrentCommandType(), static_cast<int>(gEInfoCommand_None));
    EXPECT_FALSE(InfoSystem::GetCurrentInfoIsComment());
    EXPECT_FALSE(InfoSystem::GetCurrentCommandSay().IsValid());
    EXPECT_FALSE(InfoSystem::OnCommandCompleted(false)) << "no current info";
    EXPECT_EQ(InfoSystem::GetNPC(), Entity());
    EXPECT_FALSE(InfoSystem::StartInfoSystem(A, Entity())) << "no second entity";

    // A character with a line of its own: the line is the current command.
    pSmith->SetName(bCString("Smith"));
    auto * pInfo = static_cast<gCInfo *>(gCInfo::CreateObject());
    pInfo->SetName(bCString("Info_Script"));
    pInfo->SetFileTitleA(bCString("Info_Script"));
    pInfo->SetOwner(bCString("Smith"));
    pInfo->SetConditionType(gEInfoCondType_General);
    pInfo->InsertComSeqItem(gEInfoCommand_Say);
    auto * pSay = dynamic_cast<gCInfoCommandSay *>(pInfo->GetComSeqItem(0));
    ASSERT_NE(pSay, nullptr);
    pSay->SetSpeaker(bCString("Smith"));
    pSay->SetText(gCInfoLocString(bCString("INFO_SMITH_00000001")));
    pSay->SetGesture(gEInfoGesture_Threaten);
    gCInfoSystem * pSystem = gCInfoModule::GetInstance()->GetSystem();
    pSystem->GetAllInfos().Add(pInfo);
    pInfo->ReleaseReference();
    CScriptInfoSystemAccess::BuildByOwners(*pSystem);
    EXPECT_TRUE(InfoSystem::StartInfoSystem(A, B));
    EXPECT_TRUE(InfoSystem::IsRunning());
    EXPECT_TRUE(InfoSystem::GetCurrentCommandIsValid());
    EXPECT_EQ(InfoSystem::GetCurrentCommandType(), static_cast<int>(gEInfoCommand_Say));
    EXPECT_EQ(InfoSystem::GetNPC(), A) << "no player takes part: the first partner";
    // The line's values through the accessor of its kind; the others give
    // an empty wrapper.
    InfoCommandSay const Say = InfoSystem::GetCurrentCommandSay();
    ASSERT_TRUE(Say.IsValid());
    // Keywords name entities only while a game session runs, which this
    // frame has not started: the speaker stays none.
    EXPECT_EQ(Say.GetSpeaker(), Entity());
    EXPECT_STREQ(Say.GetTextID().GetText(), "INFO_SMITH_00000001");
    EXPECT_EQ(Say.GetGesture(), static_cast<int>(gEInfoGesture_Threaten));
    EXPECT_FALSE(InfoSystem::GetCurrentCommandThink().IsValid());
    EXPECT_FALSE(InfoSystem::GetCurrentCommandHeal().IsValid());
    EXPECT_EQ(InfoSystem::GetCurrentCommandHeal().GetEntity1(), Entity());
    EXPECT_TRUE(InfoSystem::OnCommandCompleted(false));
    EXPECT_FALSE(InfoSystem::IsRunning()) << "the line was the last command and nothing else is offered";
    EXPECT_TRUE(pInfo->GetInfoGiven());
}

// The scripting library's quest access reaches the game's quests by name.
TEST_F(ScriptFrame, TheQuestAccessChangesAndAsksTheGamesQuestsByName)
{
    gCQuestManager * pManager = gCQuestManager::GetInstance();
    ASSERT_NE(pManager, nullptr);
    auto * pQuest = static_cast<gCQuest *>(gCQuest::CreateObject());
    pQuest->SetFileTitleA(bCString("Q_Script"));
    ASSERT_TRUE(pManager->AddQuest(pQuest));
    pQuest->ReleaseReference();
    bCString const strQuest("Q_Script");
    // The story scripts that answer a status change are not registered in
    // this frame: the script admin reports each call.
    FaultCapture Faults;
    EXPECT_FALSE(QuestManager::IsRunning(strQuest));
    EXPECT_FALSE(QuestManager::RunQuest(strQuest)) << "no world clock in this frame";
    EXPECT_FALSE(QuestManager::IsFinished(strQuest));
    EXPECT_TRUE(QuestManager::SucceedQuest(strQuest));
    EXPECT_TRUE(QuestManager::IsSucceeded(strQuest));
    EXPECT_TRUE(QuestManager::IsFinished(strQuest));
    EXPECT_FALSE(QuestManager::CloseQuest(strQuest)) << "a succeeded quest is not closed";
    EXPECT_TRUE(QuestManager::OpenQuest(strQuest));
    EXPECT_TRUE(QuestManager::CancelQuest(strQuest));
    EXPECT_EQ(pQuest->GetStatus().GetValue(), gEQuestStatus_Obsolete) << "an open quest becomes obsolete";
    EXPECT_TRUE(QuestManager::OpenQuest(strQuest));
    EXPECT_TRUE(QuestManager::FailQuest(strQuest));
    EXPECT_FALSE(QuestManager::IsSucceeded(strQuest));
    EXPECT_TRUE(QuestManager::InsertQuestActor(strQuest, bCString("Smith"), gEQuestActor_Target));
    EXPECT_FALSE(QuestManager::InsertQuestActor(strQuest, bCString("Smith"), gEQuestActor_Target));
    for (bool bAnswer : {QuestManager::RunQuest(bCString("Q_None")), QuestManager::IsFinished(bCString("Q_None")),
                         QuestManager::CancelQuest(bCString("Q_None"))})
        EXPECT_FALSE(bAnswer);
    EXPECT_TRUE(Faults.Reported("Script is not registered: OnQuestChange"));

    // The game events reach the quests of the entity.
    eCDynamicEntity * pWolf = Place(bCVector(0.0f));
    pWolf->SetName(bCString("Wolf"));
    auto * pHunt = static_cast<gCQuest *>(gCQuest::CreateObject());
    pHunt->SetFileTitleA(bCString("Q_ScriptHunt"));
    pHunt->SetType(gEQuestType_Defeat);
    gCQuest::gSDeliveryEntity Prey;
    Prey.m_strEntity = "Wolf";
    Prey.m_u32Amount = 5;
    pHunt->AccessDeliveryEntities().Add(Prey);
    ASSERT_TRUE(pManager->AddQuest(pHunt));
    pHunt->ReleaseReference();
    EXPECT_TRUE(QuestManager::OnNPCKilled(pWolf));
    EXPECT_TRUE(QuestManager::OnNPCDefeated(pWolf));
    EXPECT_EQ(pHunt->GetDeliveryEntities()[0].m_u32Counter, 2u) << "a kill and a defeat";
    EXPECT_TRUE(QuestManager::OnEnter(pWolf, bCString("Cave")));
    EXPECT_TRUE(QuestManager::OnLeave(pWolf, bCString("Cave")));
    for (bool bAnswer :
         {QuestManager::OnNPCKilled(nullptr), QuestManager::OnNPCDefeated(nullptr),
          QuestManager::OnEnter(nullptr, bCString("Cave")), QuestManager::OnLeave(nullptr, bCString("Cave"))})
        EXPECT_FALSE(bAnswer);
}

// The entity and NPC lists are gathered once a frame: in the same frame a
// character component added to a known entity is not seen, a new entity
// is, and so is the component after the next frame or a clearing. Ordered
// by name.
TEST_F(ScriptFrame, EntityListsAreKeptForAFrame)
{
    auto Names = [](std::vector<Entity> const & a_arrEntities)
    {
        std::vector<std::string> arrNames;
        for (Entity const & Each : a_arrEntities)
            arrNames.emplace_back(Each.GetInstance()->GetName().GetText());
        return arrNames;
    };
    auto Has = [&Names](std::vector<Entity> const & a_arrEntities, char const * a_pcName)
    {
        std::vector<std::string> const arrNames = Names(a_arrEntities);
        return std::find(arrNames.begin(), arrNames.end(), a_pcName) != arrNames.end();
    };
    eCTimer::GetInstance().IncreaseMasterFrameCounter();
    eCDynamicEntity * pBeta = Place(bCVector(0.0f));
    pBeta->SetName(bCString("ListBeta"));
    eCDynamicEntity * pAlpha = Place(bCVector(0.0f));
    pAlpha->SetName(bCString("ListAlpha"));
    std::vector<Entity> const arrAll = Entity::GetEntities();
    ASSERT_TRUE(Has(arrAll, "ListAlpha") && Has(arrAll, "ListBeta"));
    std::vector<std::string> const arrNames = Names(arrAll);
    EXPECT_TRUE(std::is_sorted(arrNames.begin(), arrNames.end()));
    EXPECT_FALSE(Has(Entity::GetNPCs(), "ListAlpha"));

    auto * pNpc = static_cast<gCNPC_PS *>(gCNPC_PS::CreateObject());
    ASSERT_TRUE(pAlpha->AddPropertySet(pNpc));
    pNpc->ReleaseReference();
    EXPECT_FALSE(Has(Entity::GetNPCs(), "ListAlpha")) << "kept for the frame";
    eCDynamicEntity * pGamma = Place(bCVector(0.0f));
    pGamma->SetName(bCString("ListGamma"));
    EXPECT_TRUE(Has(Entity::GetEntities(), "ListGamma")) << "a new entity makes the lists be gathered again";
    EXPECT_TRUE(Has(Entity::GetNPCs(), "ListAlpha"));

    gCNPC_PS * pSecond = static_cast<gCNPC_PS *>(gCNPC_PS::CreateObject());
    ASSERT_TRUE(pBeta->AddPropertySet(pSecond));
    pSecond->ReleaseReference();
    EXPECT_FALSE(Has(Entity::GetNPCs(), "ListBeta"));
    eCTimer::GetInstance().IncreaseMasterFrameCounter();
    EXPECT_TRUE(Has(Entity::GetNPCs(), "ListBeta")) << "the next frame";

    pGamma->Destroy();
    EXPECT_FALSE(Has(Entity::GetEntities(), "ListGamma")) << "a destroyed entity leaves the lists";
    Entity::ClearEntityLists();
    EXPECT_TRUE(Has(Entity::GetNPCs(), "ListBeta"));
}

// Every handle of an entity shares one record with one registration: copies
// and new handles of the entity register nothing more, and the record goes
// with its last handle. A handle that outlives its entity answers as a
// handle of none, and so do its copies.
TEST_F(ScriptFrame, HandlesShareOneRecordAndOutliveTheirEntity)
{
    eCDynamicEntity * pEntity = Place(bCVector(100.0f, 0.0f, 0.0f));
    pEntity->SetName(bCString("Outlived"));
    eCDynamicEntity *  pOther   = Place(bCVector(0.0f));
    unsigned int const uRecords = Entity::GetHandleRecordCount();
    {
        Entity const First(pEntity);
        EXPECT_EQ(Entity::GetHandleRecordCount(), uRecords + 1);
        Entity const Copy = First;
        Entity const Again(pEntity);
        EXPECT_EQ(Entity::GetHandleRecordCount(), uRecords + 1) << "copies and new handles share the record";
        EXPECT_EQ(First.GetShareCount(), 3u);
        EXPECT_TRUE(First == Copy && Copy == Again);
        EXPECT_EQ(Again.GetInstance(), pEntity);
        Entity const Near(pOther);
        EXPECT_NEAR(First.GetDistanceTo(Near), 100.0f, 1e-3f);

        // The entity goes for good (the fixture no longer holds it); the
        // engine's own reference answers none from then on, as the handles do.
        eCEntityProxy const Reference(pEntity);
        m_arrEntities.erase(std::find(m_arrEntities.begin(), m_arrEntities.end(), pEntity));
        pEntity->Destroy();
        pEntity->ReleaseReference();
        ASSERT_EQ(Reference.GetEntity(), nullptr);
        for (Entity const * pHandle : {&First, &Copy, &Again})
        {
            EXPECT_EQ(pHandle->GetInstance(), nullptr);
            EXPECT_TRUE(*pHandle == None);
            EXPECT_TRUE(pHandle->GetName().IsEmpty());
            EXPECT_EQ(pHandle->GetDistanceTo(Near), 3.4e38f) << "a missing entity is never near";
            EXPECT_FALSE(pHandle->IsPlayer());
        }
        Entity const Late = First;
        EXPECT_TRUE(Late == None) << "a copy of a dead handle is none as well";
        EXPECT_FALSE(Late == Near);
    }
    EXPECT_EQ(Entity::GetHandleRecordCount(), uRecords) << "no handle holds the record once its last handle went";

    // A new entity gets a record of its own, also where a dead one's
    // record is still held.
    Entity Held(pOther);
    Entity Moved;
    Moved = Held;
    Moved.AttachTo(nullptr);
    EXPECT_TRUE(Moved == None);
    EXPECT_EQ(Held.GetShareCount(), 1u);
    EXPECT_EQ(Held.GetInstance(), pOther);
}

// Handles made again and again from more entities than the recently found
// records have places (1,024) each find their own entity's record: some
// share a place, and each then finds its record in the table.
TEST_F(ScriptFrame, HandlesOfManyEntitiesEachFindTheirOwnRecord)
{
    std::vector<eCDynamicEntity *> arrPlaced;
    std::vector<Entity>            arrHeld;
    for (int i = 0; i < 1200; ++i)
    {
        arrPlaced.push_back(Place(bCVector(static_cast<float>(i), 0.0f, 0.0f)));
        arrHeld.emplace_back(arrPlaced.back());
    }
    unsigned int const uRecords = Entity::GetHandleRecordCount();
    for (int iRound = 0; iRound < 2; ++iRound)
        for (std::size_t i = 0; i < arrPlaced.size(); ++i)
        {
            Entity const Again(arrPlaced[i]);
            ASSERT_EQ(Again.GetInstance(), arrPlaced[i]);
            ASSERT_EQ(Again.GetShareCount(), 2u) << "the held handle's record, not a new one";
        }
    EXPECT_EQ(Entity::GetHandleRecordCount(), uRecords);
}

// A record whose last handle went keeps its one registration for the next
// handle of its entity (as a script called by name makes its handles from
// the pointers it is given), until the frame ends or the lists are cleared;
// a kept record of an entity that went is never handed out again.
TEST_F(ScriptFrame, ARecordLetGoIsKeptForItsEntityUntilTheFrameEnds)
{
    eCDynamicEntity * pEntity = Place(bCVector(0.0f));
    eCDynamicEntity * pOther  = Place(bCVector(50.0f, 0.0f, 0.0f));
    Entity::ClearEntityLists();
    eSEntityID const * pEntry = pEntity->GetEntityID();
    ASSERT_NE(pEntry, nullptr);
    unsigned int const uRecords = Entity::GetHandleRecordCount();
    TSU16 const        u16Free  = pEntry->m_u16ReferenceCount;

    {
        Entity const First(pEntity);
    }
    EXPECT_EQ(Entity::GetHandleRecordCount(), uRecords) << "a kept record is held by no handle";
    EXPECT_EQ(pEntry->m_u16ReferenceCount, u16Free + 1) << "the kept record keeps its registration";
    {
        Entity const Again(pEntity);
        EXPECT_EQ(Entity::GetHandleRecordCount(), uRecords + 1);
        EXPECT_EQ(Again.GetShareCount(), 1u);
        EXPECT_EQ(pEntry->m_u16ReferenceCount, u16Free + 1) << "the next handle takes the kept record back";
        EXPECT_EQ(Again.GetInstance(), pEntity);
    }

    // The next frame's first let-go handle lets the last frame's records go.
    eCTimer::GetInstance().IncreaseMasterFrameCounter();
    {
        Entity const Other(pOther);
    }
    EXPECT_EQ(pEntry->m_u16ReferenceCount, u16Free) << "no record is kept past its frame";

    {
        Entity const Last(pEntity);
    }
    EXPECT_EQ(pEntry->m_u16ReferenceCount, u16Free + 1);
    Entity::ClearEntityLists();
    EXPECT_EQ(pEntry->m_u16ReferenceCount, u16Free) << "clearing the lists lets the kept records go";

    // The entity goes while its record is kept: a new entity answers for
    // itself, never through the kept record.
    {
        Entity const Kept(pOther);
    }
    m_arrEntities.erase(std::find(m_arrEntities.begin(), m_arrEntities.end(), pOther));
    pOther->Destroy();
    pOther->ReleaseReference();
    eCDynamicEntity * pNew = Place(bCVector(0.0f, 0.0f, 75.0f));
    Entity const      New(pNew);
    EXPECT_EQ(New.GetInstance(), pNew);
    EXPECT_NEAR(New.GetDistanceTo(Entity(pEntity)), 75.0f, 1e-3f);
}

// The sets a handle's record keeps are what the entity answers after every
// kind of change of its sets, asked through the record (each kind asked
// before the change) and through the wrappers that read them; a record of
// an entity that went answers none.
TEST_F(ScriptFrame, KeptSetsFollowEveryChangeOfTheEntitysSets)
{
    static constexpr eEPropertySetType s_arrTypes[] = {eEPropertySetType_NPC, eEPropertySetType_ScriptRoutine,
                                                       eEPropertySetType_Navigation, eEPropertySetType_Party,
                                                       eEPropertySetType_Interaction};
    static_assert(sizeof(s_arrTypes) / sizeof(s_arrTypes[0]) == Entity::EKeptSet_Count, "one type per kind kept");
    auto const Routine = [](gEAIMode a_enuMode)
    {
        auto * pRoutine = new gCScriptRoutine_PS;
        pRoutine->SetAIMode(a_enuMode);
        return pRoutine;
    };
    // Adds the set, the entity holding the one reference.
    auto const Give = [](eCEntity & a_Entity, eCEntityPropertySet * a_pSet)
    {
        EXPECT_TRUE(a_Entity.AddPropertySet(a_pSet));
        a_pSet->ReleaseReference();
    };
    struct SCase
    {
        char const *                    pcChange;
        std::function<void(eCEntity &)> Change;
    };
    for (SCase const & Case :
         std::initializer_list<SCase>{
             {"a set of a missing kind added",
              [&](eCEntity & a_Entity) { Give(a_Entity, static_cast<gCParty_PS *>(gCParty_PS::CreateObject())); }},
             {"a set replaced by one of its type",
              [&](eCEntity & a_Entity)
              {
                  gCScriptRoutine_PS * pNew = Routine(gEAIMode_Dead);
                  EXPECT_TRUE(a_Entity.SetPropertySet(pNew));
                  pNew->ReleaseReference();
              }},
             {"a set removed", [](eCEntity & a_Entity)
              { EXPECT_TRUE(a_Entity.RemovePropertySet(a_Entity.GetPropertySet(eEPropertySetType_NPC))); }},
             {"a set removed by its class",
              [](eCEntity & a_Entity) { EXPECT_TRUE(a_Entity.RemovePropertySet(bCString("gCNavigation_PS"))); }},
             {"a set removed at its place", [](eCEntity & a_Entity) { EXPECT_TRUE(a_Entity.RemovePropertySetAt(0)); }},
             {"every set removed", [](eCEntity & a_Entity) { a_Entity.RemoveAllPropertySets(); }},
             {"every set given anew", [&](eCEntity & a_Entity)
              {
                  bTRefPtrArray<eCEntityPropertySet *> arrSets;
                  gCScriptRoutine_PS *                 pNew = Routine(gEAIMode_Down);
                  arrSets.Add(pNew);
                  pNew->ReleaseReference();
                  auto * pInteraction = static_cast<gCInteraction_PS *>(gCInteraction_PS::CreateObject());
                  arrSets.Add(pInteraction);
                  pInteraction->ReleaseReference();
                  EXPECT_TRUE(a_Entity.SetPropertySets(arrSets));
              }}})
    {
        eCDynamicEntity * pEntity = Place(bCVector(0.0f));
        Give(*pEntity, static_cast<gCNPC_PS *>(gCNPC_PS::CreateObject()));
        Give(*pEntity, Routine(gEAIMode_Routine));
        Give(*pEntity, new gCNavigation_PS);
        Entity const Self(pEntity);
        for (int i = 0; i < Entity::EKeptSet_Count; ++i)
            ASSERT_EQ(Self.GetKeptPropertySet(static_cast<Entity::EKeptSet>(i)),
                      pEntity->GetPropertySet(s_arrTypes[i]));
        ASSERT_EQ(PSRoutine::GetAIModeOf(Self), gEAIMode_Routine);

        // The sets taken out stay alive to the end of the case: a set that
        // went would let its references go, and the registry's entries
        // would move for them, not for the change.
        eCEntityPropertySet * arrBefore[Entity::EKeptSet_Count];
        for (int i = 0; i < Entity::EKeptSet_Count; ++i)
            if ((arrBefore[i] = pEntity->GetPropertySet(s_arrTypes[i])) != nullptr)
                arrBefore[i]->AddReference();
        TSU32 const u32Generation = g_u32EntityEntryGeneration;
        Case.Change(*pEntity);
        EXPECT_EQ(g_u32EntityEntryGeneration, u32Generation) << Case.pcChange << " moved the registry's entries";
        bool bMoved = false;
        for (int i = 0; i < Entity::EKeptSet_Count; ++i)
        {
            eCEntityPropertySet * const pNow = pEntity->GetPropertySet(s_arrTypes[i]);
            bMoved                           = bMoved || pNow != arrBefore[i];
            EXPECT_EQ(Self.GetKeptPropertySet(static_cast<Entity::EKeptSet>(i)), pNow)
                << Case.pcChange << ", kind " << i;
        }
        EXPECT_TRUE(bMoved) << Case.pcChange << " changed no kind kept";
        auto const * pRoutine =
            static_cast<gCScriptRoutine_PS const *>(pEntity->GetPropertySet(eEPropertySetType_ScriptRoutine));
        EXPECT_EQ(PSRoutine::GetAIModeOf(Self), pRoutine ? pRoutine->GetAIMode().GetValue() : gEAIMode())
            << Case.pcChange;
        EXPECT_EQ(PSNpc::ComponentOf(Self), pEntity->GetPropertySet(eEPropertySetType_NPC)) << Case.pcChange;
        EXPECT_EQ(PSNavigation::IsValidFor(Self), pEntity->GetPropertySet(eEPropertySetType_Navigation) != nullptr)
            << Case.pcChange;
        EXPECT_EQ(PSParty(Self).IsValid(), pEntity->GetPropertySet(eEPropertySetType_Party) != nullptr)
            << Case.pcChange;
        EXPECT_EQ(PSInteraction(Self).IsValid(), pEntity->GetPropertySet(eEPropertySetType_Interaction) != nullptr)
            << Case.pcChange;
        for (eCEntityPropertySet * pSet : arrBefore)
            if (pSet)
                pSet->ReleaseReference();
    }

    // The entity goes while a handle holds its record with every kind kept.
    eCDynamicEntity * pGoing = Place(bCVector(0.0f));
    Give(*pGoing, static_cast<gCNPC_PS *>(gCNPC_PS::CreateObject()));
    Give(*pGoing, Routine(gEAIMode_Attack));
    Entity const Held(pGoing);
    ASSERT_NE(PSNpc::ComponentOf(Held), nullptr);
    ASSERT_EQ(PSRoutine::GetAIModeOf(Held), gEAIMode_Attack);
    m_arrEntities.erase(std::find(m_arrEntities.begin(), m_arrEntities.end(), pGoing));
    pGoing->Destroy();
    pGoing->ReleaseReference();
    for (int i = 0; i < Entity::EKeptSet_Count; ++i)
        EXPECT_EQ(Held.GetKeptPropertySet(static_cast<Entity::EKeptSet>(i)), nullptr) << "kind " << i;
    EXPECT_EQ(PSRoutine::GetAIModeOf(Held), gEAIMode());
    EXPECT_EQ(None.GetKeptPropertySet(Entity::EKeptSet_NPC), nullptr);
}

// A view of a kept list stays whole while the lists are gathered anew; the
// new lists are another block.
TEST_F(ScriptFrame, EntityListViewsStayWholeAcrossAGathering)
{
    eCTimer::GetInstance().IncreaseMasterFrameCounter();
    Place(bCVector(0.0f))->SetName(bCString("ViewFirst"));
    EntityList const  Before  = Entity::GetEntities();
    std::size_t const uBefore = Before.size();
    ASSERT_GT(uBefore, 0u);
    Entity const Kept = Before.back();
    Place(bCVector(0.0f))->SetName(bCString("ViewSecond"));
    EntityList const After = Entity::GetEntities();
    EXPECT_EQ(After.size(), uBefore + 1) << "a new entity makes the lists be gathered again";
    EXPECT_EQ(Before.size(), uBefore) << "the view held keeps its list";
    EXPECT_TRUE(Before.back() == Kept);
    std::vector<Entity> const arrCopy = After;
    EXPECT_EQ(arrCopy.size(), After.size());
}

namespace
{
    int g_iLateScriptCalls = 0;

    std::intptr_t Test_LateScript(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        ++g_iLateScriptCalls;
        return static_cast<TSI32>(a_iArgument) + 1;
    }

    std::size_t CountOf(std::string const & a_strText, char const * a_pcPart)
    {
        std::size_t uCount = 0;
        for (std::size_t uAt = a_strText.find(a_pcPart); uAt != std::string::npos;
             uAt             = a_strText.find(a_pcPart, uAt + 1))
            ++uCount;
        return uCount;
    }
} // namespace

// A script named by a fixed text is resolved once: later calls find the
// same proxy. Before any library registers the name, a call answers 0 and
// the admin logs the name once however often it is called; a registration
// that comes afterwards is reached through the proxy resolved before it.
// An entity's animation direction stays with that entity: another entity
// at the address of one that went starts at 1, not with the other's
// direction. The entity here takes a new identifier, which the scene's
// registry sees as the one that went and another one in its place.
TEST_F(ScriptFrame, AnAnimationDirectionStaysWithItsEntity)
{
    eCDynamicEntity * pEntity = Place(bCVector(0.0f));
    eCDynamicEntity * pOther  = Place(bCVector(10.0f, 0.0f, 0.0f));
    Entity(pEntity).SetCurrentAniDirection(2);
    Entity(pOther).SetCurrentAniDirection(3);
    EXPECT_EQ(Entity(pEntity).GetCurrentAniDirection(), 2);
    bCPropertyID const  Before = pEntity->GetID();
    eCEntityProxy const Reference(pEntity);
    pEntity->SetID(pOther->GetID()); // held by the other: a fresh one
    ASSERT_NE(pEntity->GetID(), Before);
    ASSERT_EQ(Reference.GetEntity(), nullptr);
    ASSERT_EQ(Entity(pEntity).GetInstance(), pEntity);
    EXPECT_EQ(Entity(pEntity).GetCurrentAniDirection(), 1) << "another entity at the same address";
    EXPECT_EQ(Entity(pOther).GetCurrentAniDirection(), 3);
    Entity(pEntity).SetCurrentAniDirection(4);
    EXPECT_EQ(Entity(pEntity).GetCurrentAniDirection(), 4);
}

TEST_F(ScriptFrame, ScriptNamesResolveOnceAndReachALaterRegistration)
{
    gCScriptAdmin * pAdmin = gCScriptAdmin::GetInstance();
    ASSERT_NE(pAdmin, nullptr);
    eCScriptProxyScript const & Late = g_ScriptOf("Test_LateScript");
    EXPECT_EQ(&g_ScriptOf("Test_LateScript"), &Late) << "resolved once";
    char acName[] = "Test_LateScript";
    EXPECT_TRUE(g_ScriptOf(acName) == Late) << "the same name from another text";
    std::strcpy(acName, "Test_LateOther");
    EXPECT_EQ(g_ScriptOf(acName).GetScriptName(), bCString("Test_LateOther")) << "a text that changed is resolved anew";

    eCDynamicEntity * pSelf = Place(bCVector(0.0f));
    {
        FaultCapture Faults;
        EXPECT_EQ(Late.CallScript(pSelf, nullptr, 4), 0);
        EXPECT_EQ(Late.CallScript(pSelf, nullptr, 5), 0);
        EXPECT_EQ(g_CallScriptProxy(Late, Entity(pSelf), nullptr, 6), 0);
        EXPECT_EQ(CountOf(g_strReport, "not registered: Test_LateScript"), 1u) << g_strReport;
    }

    static gSScriptDLL    s_LateDLL;
    gSScriptRegistry      Registry{};
    gSScriptRegistryEntry Entry;
    Entry.m_strName     = "Test_LateScript";
    Entry.m_pfnFunction = reinterpret_cast<gFScriptRegistryFunction>(&Test_LateScript);
    Registry.m_arrScripts.Add(Entry);
    ASSERT_TRUE(pAdmin->RegisterScriptDLL(s_LateDLL, Registry));
    Registry.Destroy();
    g_iLateScriptCalls = 0;
    EXPECT_EQ(Late.CallScript(pSelf, nullptr, 4), 5);
    EXPECT_EQ(g_ScriptOf("Test_LateScript").CallScript(pSelf, nullptr, 1), 2);
    EXPECT_EQ(g_iLateScriptCalls, 2);

    // The function map is the process's: the binding goes with the test, as
    // a library's goes when it is unloaded.
    for (eSScriptBase * pRecord : s_LateDLL.m_arrScripts)
    {
        pRecord->m_pfnFunction   = nullptr;
        pRecord->m_pScriptModule = nullptr;
        pRecord->m_strSourceFile.Clear();
        eCScriptFunctionMap::GetInstance().UnRegisterScript(pRecord);
    }
    s_LateDLL.m_arrScripts.RemoveAll();
    FaultCapture Faults;
    EXPECT_EQ(Late.CallScript(pSelf, nullptr, 4), 0) << "unbound again";
}

// The dialogue state reads an attack's reason from the game's own command.
// (A pickpocket command is carried out as it starts while no session runs,
// so it never stands as the current command in this frame.)
TEST_F(ScriptFrame, TheAttackCommandGivesItsReason)
{
    ASSERT_NE(gCInfoModule::GetInstance(), nullptr);
    eCDynamicEntity * pThief = Place(bCVector(0.0f));
    pThief->SetName(bCString("Thief"));
    Entity A(pThief);
    Entity B(Place(bCVector(100.0f, 0.0f, 0.0f)));
    auto * pInfo = static_cast<gCInfo *>(gCInfo::CreateObject());
    pInfo->SetName(bCString("Info_Attack"));
    pInfo->SetFileTitleA(bCString("Info_Attack"));
    pInfo->SetOwner(bCString("Thief"));
    pInfo->SetConditionType(gEInfoCondType_General);
    ASSERT_GE(pInfo->InsertComSeqItem(gEInfoCommand_Attack), 0);
    gCInfoCommand * pFirst = pInfo->GetComSeqItem(0);
    ASSERT_TRUE(pFirst && pFirst->IsKindOf(&gCInfoCommandAttack::GetThisType()));
    static_cast<gCInfoCommandAttack *>(pFirst)->SetReason(bCString("Kill"));
    gCInfoSystem * pSystem = gCInfoModule::GetInstance()->GetSystem();
    pSystem->GetAllInfos().Add(pInfo);
    pInfo->ReleaseReference();
    CScriptInfoSystemAccess::BuildByOwners(*pSystem);
    ASSERT_TRUE(InfoSystem::StartInfoSystem(A, B));
    ASSERT_EQ(InfoSystem::GetCurrentCommandType(), static_cast<int>(gEInfoCommand_Attack));
    InfoCommand const Attack = InfoSystem::GetCurrentCommandAttack();
    ASSERT_TRUE(Attack.IsValid());
    EXPECT_STREQ(Attack.GetName().GetText(), "Kill");
    EXPECT_FALSE(InfoSystem::GetCurrentCommandPickPocket().IsValid());
    InfoSystem::EndInfoSystem(true);
}

// The places a kept list names for the entities asked: each entry that
// resolves to one of them (or to none, for a null one asked) once, in the
// list's order, as the whole walk finds them; so across a new frame, after
// a name that changes the list's order, and in a view held while an entity
// of it went and another came.
TEST_F(ScriptFrame, ListPlacesNameEveryEntryOfTheEntitiesAsked)
{
    eCTimer::GetInstance().IncreaseMasterFrameCounter();
    for (int i = 0; i < 30; ++i)
        Place(bCVector(static_cast<float>(i) * 100.0f, 0.0f, 0.0f))
            ->SetName(bCString::GetFormattedString("Place_%02d", i));
    std::uint32_t uSeed = 20270102u;
    auto          Next  = [&uSeed](std::uint32_t a_uBound)
    {
        uSeed = uSeed * 1664525u + 1013904223u;
        return (uSeed >> 8) % a_uBound;
    };
    auto Check = [&](EntityList const & a_arrList, char const * a_pcWhen)
    {
        for (int q = 0; q < 20; ++q)
        {
            std::vector<eCEntity *> arrAsk;
            for (eCDynamicEntity * pEntity : m_arrEntities)
                if (Next(3) == 0)
                    arrAsk.push_back(pEntity);
            if (q % 2 == 0)
                arrAsk.push_back(nullptr);
            if (!arrAsk.empty() && q % 4 == 1)
                arrAsk.push_back(arrAsk.front()); // asked twice, named once
            std::vector<TSU32> arrExpected;
            for (std::size_t i = 0; i < a_arrList.size(); ++i)
                if (std::find(arrAsk.begin(), arrAsk.end(), a_arrList[i].GetInstance()) != arrAsk.end())
                    arrExpected.push_back(static_cast<TSU32>(i));
            std::vector<TSU32> arrPlaces;
            ASSERT_TRUE(a_arrList.CollectIndicesOf(arrAsk, arrPlaces)) << a_pcWhen;
            EXPECT_EQ(arrPlaces, arrExpected) << a_pcWhen << " " << q;
        }
    };
    Check(Entity::GetEntities(), "placed");
    eCTimer::GetInstance().IncreaseMasterFrameCounter();
    Check(Entity::GetEntities(), "a frame later");
    m_arrEntities[3]->SetName(bCString("Place_99"));
    eCTimer::GetInstance().IncreaseMasterFrameCounter();
    Check(Entity::GetEntities(), "renamed");
    EntityList const arrHeld = Entity::GetEntities();
    m_arrEntities[7]->Destroy();
    Place(bCVector(50.0f, 0.0f, 0.0f))->SetName(bCString("Place_Late"));
    Check(arrHeld, "held while one went and one came");
    Check(Entity::GetEntities(), "one gone, one come");
    std::vector<TSU32> arrPlaces{1};
    EXPECT_FALSE(EntityList().CollectIndicesOf({nullptr}, arrPlaces)) << "an empty view";
    EXPECT_TRUE(arrPlaces.empty());
}

// The candidates a kept list names for a search of the nearest: on a random
// village of 160 entities (on a coarse lattice, so that many lie equally
// far, some far out of the grid), for random origins and reaches, every
// entity the whole walk finds within reach is among them, in the list's
// order; and so after random moves through each way a position is written,
// across new frames, after a name that changes the list's order, an entity
// gone, and another come.
TEST_F(ScriptFrame, NearCandidatesHoldEveryEntityTheWholeWalkFinds)
{
    eCTimer::GetInstance().IncreaseMasterFrameCounter();
    std::uint32_t uSeed = 20261229u;
    auto          Next  = [&uSeed](std::uint32_t a_uBound)
    {
        uSeed = uSeed * 1664525u + 1013904223u;
        return (uSeed >> 8) % a_uBound;
    };
    auto Lattice = [&Next]()
    {
        return bCVector(static_cast<float>(Next(60)) * 50.0f - 1500.0f, static_cast<float>(Next(3)) * 10.0f,
                        static_cast<float>(Next(60)) * 50.0f - 1500.0f);
    };
    for (int i = 0; i < 160; ++i)
        Place(i % 40 == 39 ? bCVector(2.0e9f, 0.0f, 0.0f) : Lattice())
            ->SetName(bCString::GetFormattedString("Near_%03d", i));
    float const arrReaches[] = {0.0f, 50.0f, 100.0f, 255.9f, 256.0f, 499.9f, 500.0f, 1000.0f, 2500.0f, 1.0e7f};
    int         iAnswered    = 0;
    auto        Check        = [&](char const * a_pcWhen)
    {
        EntityList const   arrList = Entity::GetEntities();
        std::vector<TSU32> arrNear;
        for (int q = 0; q < 60; ++q)
        {
            Entity const & Origin = arrList[Next(static_cast<std::uint32_t>(arrList.size()))];
            float const    fReach = arrReaches[Next(10)] + (q % 3 == 0 ? static_cast<float>(Next(1000)) : 0.0f);
            if (!arrList.CollectNear(Origin, fReach, arrNear))
            {
                // Only an origin out of the grid's range leaves it to the
                // whole walk.
                ASSERT_GE(std::fabs(Origin.GetPosition().GetX()), 1.0e9f) << a_pcWhen;
                continue;
            }
            ++iAnswered;
            ASSERT_TRUE(std::is_sorted(arrNear.begin(), arrNear.end())) << a_pcWhen;
            ASSERT_TRUE(std::adjacent_find(arrNear.begin(), arrNear.end()) == arrNear.end()) << a_pcWhen;
            for (std::size_t i = 0; i < arrList.size(); ++i)
            {
                if (!(Origin.GetDistanceTo(arrList[i]) > fReach))
                {
                    ASSERT_TRUE(std::binary_search(arrNear.begin(), arrNear.end(), static_cast<TSU32>(i)))
                        << a_pcWhen << ": " << arrList[i].GetInstance()->GetName().GetText() << " at "
                        << Origin.GetDistanceTo(arrList[i]) << " of reach " << fReach;
                }
            }
        }
    };
    Check("placed");
    for (int i = 0; i < 80; ++i)
    {
        eCDynamicEntity * pEntity = m_arrEntities[Next(static_cast<std::uint32_t>(m_arrEntities.size()))];
        bCMatrix          matWorld;
        matWorld.SetToTranslation(Lattice());
        if (i % 2 == 0)
            pEntity->SetWorldMatrix(matWorld);
        else
            pEntity->SetWorldPosition(matWorld.GetTranslation());
        if (i % 20 == 0)
            Check("while moving");
        // A new frame gathers the lists anew: the same entities in the
        // same order keep their grid, which goes on following the moves.
        if (i % 20 == 10)
        {
            eCTimer::GetInstance().IncreaseMasterFrameCounter();
            Check("a frame later");
        }
    }
    Check("moved");
    // A name that puts its entity elsewhere in the list's order.
    m_arrEntities[3]->SetName(bCString("Near_999"));
    eCTimer::GetInstance().IncreaseMasterFrameCounter();
    Check("renamed");
    m_arrEntities[7]->Destroy();
    Place(Lattice())->SetName(bCString("Near_Late"));
    Check("one gone, one come");
    EntityList const   arrList = Entity::GetEntities();
    std::vector<TSU32> arrNear;
    EXPECT_FALSE(arrList.CollectNear(None, 100.0f, arrNear)) << "an origin without a position";
    EXPECT_FALSE(arrList.CollectNear(arrList[0], std::numeric_limits<float>::infinity(), arrNear));
    EXPECT_FALSE(arrList.CollectNear(arrList[0], -1.0f, arrNear));
    EXPECT_GT(iAnswered, 250) << "most origins lie in the grid";
}
