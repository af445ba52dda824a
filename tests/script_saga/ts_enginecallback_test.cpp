// The scripts the navigation calls by name for characters: the area events,
// the free jump limits, and the serving of characters outside the
// processing range.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script_Saga/Script/ts_scriptinit.h"
#include "bedrock/math/ts_matrix.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_party_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/npc/ts_skills_ps.h"
#include "game/quests/ts_quest.h"
#include "game/quests/ts_questmanager.h"
#include "game/script/ts_scriptadmin.h"
#include "game/script/ts_scriptregistry.h"
#include "game/session/ts_session.h"
#include "game/ts_gametesting.h"
#include "script_saga/ts_scriptworld.h"

namespace
{
    // The scripts other parts of the library own, as recording stubs with
    // answers the test sets: each call appends "name:self".
    std::vector<std::string>   g_arrCallbackCalls;
    std::map<std::string, int> g_mapCallbackAnswers;

    template <char const * NAME>
    std::intptr_t CallbackStub(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void *, std::intptr_t)
    {
        Entity const Self = a_pSelf ? *static_cast<Entity *>(a_pSelf) : Entity(a_pUnit->GetSelfEntity());
        g_arrCallbackCalls.push_back(std::string(NAME) + ":" +
                                     (Self.GetInstance() ? Self.GetInstance()->GetName().GetText() : "None"));
        return g_mapCallbackAnswers[NAME];
    }

    char constexpr g_acIsInPlayerParty[]          = "IsInPlayerParty";
    char constexpr g_acWaitPlayerParty[]          = "WaitPlayerParty";
    char constexpr g_acSelectRoutineTask[]        = "SelectRoutineTask";
    char constexpr g_acSelectRoutineDestination[] = "SelectRoutineDestination";
    char constexpr g_acGetTravellingWalkMode[]    = "GetTravellingWalkMode";

    template <char const * NAME> gSScriptRegistryEntry CallbackStubEntry()
    {
        gSScriptRegistryEntry Result;
        Result.m_strName       = NAME;
        Result.m_strSourcePath = __FILE__;
        Result.m_pfnFunction   = reinterpret_cast<gFScriptRegistryFunction>(&CallbackStub<NAME>);
        return Result;
    }

    // The library's AI functions too, so that a later test's stubs of
    // those names are not shadowed by this test's registration.
    void CallbackUnregister(gSScriptDLL & a_DLL)
    {
        scriptworld::Unregister(a_DLL);
    }

    // A game running with the library's record registered at the script
    // admin, as loading the library registers it; scripts run by name.
    class EngineCallback : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_EQ(m_Game.Start(), bEResult_Ok);
            m_Game.App().SetMode(gCTestGameApp::EMode::Game);
            gCScriptAdmin * const pAdmin = gCScriptAdmin::GetInstance();
            ASSERT_NE(pAdmin, nullptr);
            g_arrCallbackCalls.clear();
            g_mapCallbackAnswers.clear();
            Entity::ResetTestControls();
            PSNavigation::ForgetGotos();
            m_Stubs.m_arrScripts.Add(CallbackStubEntry<g_acIsInPlayerParty>());
            m_Stubs.m_arrScripts.Add(CallbackStubEntry<g_acWaitPlayerParty>());
            m_Stubs.m_arrScripts.Add(CallbackStubEntry<g_acSelectRoutineTask>());
            m_Stubs.m_arrScripts.Add(CallbackStubEntry<g_acSelectRoutineDestination>());
            m_Stubs.m_arrScripts.Add(CallbackStubEntry<g_acGetTravellingWalkMode>());
            ASSERT_TRUE(pAdmin->RegisterScriptDLL(m_StubsDLL, m_Stubs));
            ASSERT_TRUE(pAdmin->RegisterScriptDLL(m_DLL, *ScriptInit()));
        }
        void TearDown() override
        {
            for (eCDynamicEntity * pEntity : m_arrEntities)
            {
                pEntity->Destroy();
                pEntity->ReleaseReference();
            }
            if (gCSession * pSession = gCSession::GetInstance())
                pSession->SetPlayer(eCEntityProxy());
            CallbackUnregister(m_DLL);
            CallbackUnregister(m_StubsDLL);
            m_Stubs.Destroy();
            PSNavigation::ForgetGotos();
            Entity::ResetTestControls();
            m_Game.Stop();
        }

        eCDynamicEntity * Make(char const * a_pcName, bCVector const & a_vecPosition = bCVector(0.0f))
        {
            eCDynamicEntity * pEntity = new eCDynamicEntity;
            pEntity->Create();
            pEntity->SetName(bCString(a_pcName));
            bCMatrix matWorld;
            matWorld.SetToRotationAxisY(0.0f);
            matWorld.ModifyTranslation(a_vecPosition);
            pEntity->SetWorldMatrix(matWorld);
            m_arrEntities.push_back(pEntity);
            return pEntity;
        }
        // A character with a routine (in the AI mode), a navigation and a
        // party component.
        eCDynamicEntity * Character(char const * a_pcName, gEAIMode a_enuMode, bCVector const & a_vecPosition)
        {
            eCDynamicEntity * pEntity = Make(a_pcName, a_vecPosition);
            Add<gCScriptRoutine_PS>(pEntity)->SetAIMode(a_enuMode);
            Add<gCNavigation_PS>(pEntity);
            Add<gCParty_PS>(pEntity);
            Add<gCNPC_PS>(pEntity);
            return pEntity;
        }
        static gCParty_PS * Party(eCEntity * a_pEntity)
        {
            return static_cast<gCParty_PS *>(a_pEntity->GetPropertySet(eEPropertySetType_Party));
        }
        static gCNPC_PS * Npc(eCEntity * a_pEntity)
        {
            return static_cast<gCNPC_PS *>(a_pEntity->GetPropertySet(eEPropertySetType_NPC));
        }
        static gCScriptRoutine_PS * Routine(eCEntity * a_pEntity)
        {
            return static_cast<gCScriptRoutine_PS *>(a_pEntity->GetPropertySet(eEPropertySetType_ScriptRoutine));
        }
        static std::vector<std::string> Calls()
        {
            std::vector<std::string> arrCalls;
            arrCalls.swap(g_arrCallbackCalls);
            return arrCalls;
        }

        template <typename PS> PS * Add(eCEntity * a_pEntity)
        {
            PS * pComponent = new PS;
            EXPECT_TRUE(a_pEntity->AddPropertySet(pComponent));
            pComponent->ReleaseReference();
            return pComponent;
        }
        static TSI32 Call(char const * a_pcName, eCEntity * a_pSelf, eCEntity * a_pOther = nullptr)
        {
            return eCScriptProxyScript(bCString(a_pcName)).CallScript(a_pSelf, a_pOther, 0);
        }

        CGameSandbox                   m_Game;
        gSScriptDLL                    m_DLL;
        gSScriptRegistry               m_Stubs{};
        gSScriptDLL                    m_StubsDLL;
        std::vector<eCDynamicEntity *> m_arrEntities;
    };
} // namespace

// Entering an area counts for a quest that waits for the character there;
// another area, or leaving, does not. Both answer 1, with or without a
// quest manager's interest, and without an area.
TEST_F(EngineCallback, AreaEventsReachTheQuestsUnderTheAreasName)
{
    gCQuestManager * pManager = gCQuestManager::GetInstance();
    ASSERT_NE(pManager, nullptr);
    auto * pQuest = static_cast<gCQuest *>(gCQuest::CreateObject());
    pQuest->SetFileTitleA(bCString("Q_ReachCave"));
    pQuest->SetType(gEQuestType_EnterArea);
    pQuest->SetDestinationEntity(bCString("Cave"));
    gCQuest::gSDeliveryEntity Visitor;
    Visitor.m_strEntity = "Wolf";
    Visitor.m_u32Amount = 5;
    pQuest->AccessDeliveryEntities().Add(Visitor);
    ASSERT_TRUE(pManager->AddQuest(pQuest));
    pQuest->ReleaseReference();

    eCDynamicEntity * pWolf  = Make("Wolf");
    eCDynamicEntity * pCave  = Make("Cave");
    eCDynamicEntity * pField = Make("Field");
    EXPECT_EQ(Call("OnEnterArea", pWolf, pCave), 1);
    EXPECT_EQ(pQuest->GetDeliveryEntities()[0].m_u32Counter, 1u);
    EXPECT_EQ(Call("OnEnterArea", pWolf, pField), 1);
    EXPECT_EQ(Call("OnLeaveArea", pWolf, pCave), 1);
    EXPECT_EQ(Call("OnEnterArea", pCave, pCave), 1) << "another visitor";
    EXPECT_EQ(Call("OnEnterArea", pWolf, nullptr), 1);
    EXPECT_EQ(Call("OnLeaveArea", pWolf, nullptr), 1);
    EXPECT_EQ(pQuest->GetDeliveryEntities()[0].m_u32Counter, 1u);
    EXPECT_EQ(Call("OnEnterArea", pWolf, pCave), 1);
    EXPECT_EQ(pQuest->GetDeliveryEntities()[0].m_u32Counter, 2u);
}

// The jump height by species, a person without hit points lower; the
// reach across is the same for all.
TEST_F(EngineCallback, FreeJumpLimitsBySpecies)
{
    struct SCase
    {
        gESpecies m_enuSpecies;
        TSI32     m_iHeight;
    };
    SCase const arrCases[] = {
        {gESpecies_Human, 450},
        {gESpecies_Lizard, 300},
        {gESpecies_Ashbeast, 300},
        {gESpecies_Dragonfly, 300},
        {gESpecies_Skeleton, 300},
        {gESpecies_Swampmummy, 300},
        {gESpecies_Skeleton_Tame, 300},
        {gESpecies_Gnome, 300},
        {gESpecies_Vulture, 300},
        {gESpecies_Ogre, 300},
        {gESpecies_Ogre_Tame, 300},
        {gESpecies_Brontok, 200},
        {gESpecies_Wolf_Tame, 200},
        {gESpecies_Lurker, 200},
        {gESpecies_Mantis, 200},
        {gESpecies_Scorpion, 200},
        {gESpecies_Rotworm, 200},
        {gESpecies_Boar, 200},
        {gESpecies_Wolf, 200},
        {gESpecies_Stingrat, 200},
        {gESpecies_Zezarodizev, 200},
        {gESpecies_Nautilus, 50},
        {gESpecies_Cow, 50},
        {gESpecies_Ghost, 50},
        {gESpecies_None, 50},
        {static_cast<gESpecies>(99), 50},
    };
    eCDynamicEntity * pSelf   = Make("Jumper");
    gCNPC_PS *        pNpc    = Add<gCNPC_PS>(pSelf);
    gCSkills_PS *     pSkills = Add<gCSkills_PS>(pSelf);
    pSkills->SetSkillBaseValue(gESkill_Stat_HP, 40);
    pSkills->SetSkillBaseValue(gESkill_Atrib_HP, 40);
    ASSERT_EQ(pSkills->GetSkillValue(gESkill_Atrib_HP), 40);
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(static_cast<int>(Case.m_enuSpecies));
        pNpc->SetSpecies(bTPropertyContainer<gESpecies>(Case.m_enuSpecies));
        EXPECT_EQ(Call("GetMaxFreeNavJumpHeightDiff", pSelf), Case.m_iHeight);
        EXPECT_EQ(Call("GetMaxFreeNavJumpXZDiff", pSelf), 750);
    }
    pNpc->SetSpecies(bTPropertyContainer<gESpecies>(gESpecies_Human));
    pSkills->SetSkillBaseValue(gESkill_Atrib_HP, 0);
    ASSERT_EQ(pSkills->GetSkillValue(gESkill_Stat_HP), 40) << "the maximum stays";
    EXPECT_EQ(Call("GetMaxFreeNavJumpHeightDiff", pSelf), 200) << "a person without hit points";
    pNpc->SetSpecies(bTPropertyContainer<gESpecies>(gESpecies_Wolf));
    EXPECT_EQ(Call("GetMaxFreeNavJumpHeightDiff", pSelf), 200);
    // Without a character component the species is none.
    EXPECT_EQ(Call("GetMaxFreeNavJumpHeightDiff", Make("Stone")), 50);
    EXPECT_EQ(Call("GetMaxFreeNavJumpXZDiff", nullptr), 750);
}

// A companion keeps up with the player at a sprint; one already on its way
// is left alone; where the player stands outside its party area it stops
// and waits, to rejoin later. A waiting companion, or one not in routine,
// is no companion to serve, and its party is not asked.
TEST_F(EngineCallback, FollowingCompanionsSprintToThePlayerOrWaitOutsideTheirArea)
{
    eCDynamicEntity * pPlayer = Character("PC_Hero", gEAIMode_Routine, bCVector(0.0f));
    gCSession::GetInstance()->SetPlayer(eCEntityProxy(pPlayer));
    ASSERT_TRUE(Entity(pPlayer).IsPlayer());
    eCDynamicEntity * pFriend               = Character("Friend", gEAIMode_Routine, bCVector(500.0f, 0.0f, 0.0f));
    g_mapCallbackAnswers["IsInPlayerParty"] = 1;

    EXPECT_EQ(Call("OnProcessFollowing", pPlayer), 0) << "the player is never served";
    EXPECT_TRUE(Calls().empty());

    EXPECT_EQ(Call("OnProcessFollowing", pFriend), 1);
    EXPECT_EQ(Calls(), std::vector<std::string>{"IsInPlayerParty:Friend"});
    SScriptGoto Goto;
    ASSERT_TRUE(PSNavigation::GetGoto(Entity(pFriend), Goto));
    EXPECT_EQ(Goto.Target, Entity(pPlayer));
    EXPECT_EQ(Goto.iWalkMode, gEWalkMode_Sprint);
    // On its way already: the goto stays as it is.
    PSNavigation(Entity(pFriend)).StartGoto(bCVector(1.0f, 2.0f, 3.0f), gEWalkMode_Walk);
    EXPECT_EQ(Call("OnProcessFollowing", pFriend), 1);
    ASSERT_TRUE(PSNavigation::GetGoto(Entity(pFriend), Goto));
    EXPECT_EQ(Goto.iWalkMode, gEWalkMode_Walk);
    Calls();

    // The player in the party's area: followed; outside it: wait.
    Party(pFriend)->SetPartyArea(bCString("Harbour"));
    Entity::SetInAreaWithProperty(Entity(pPlayer), bCString("Harbour"), true);
    EXPECT_EQ(Call("OnProcessFollowing", pFriend), 1);
    EXPECT_TRUE(PSNavigation::GetGoto(Entity(pFriend), Goto));
    Calls();
    Entity::SetInAreaWithProperty(Entity(pPlayer), bCString("Harbour"), false);
    EXPECT_EQ(Call("OnProcessFollowing", pFriend), 0);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"IsInPlayerParty:Friend", "WaitPlayerParty:Friend"}));
    EXPECT_FALSE(PSNavigation::GetGoto(Entity(pFriend), Goto)) << "the goto stopped";
    EXPECT_FALSE(PSNavigation(Entity(pFriend)).IsTravelling());
    EXPECT_TRUE(Party(pFriend)->GetAutoRejoin());

    // Waiting, or not in routine, or in no party of the player: not served.
    Party(pFriend)->SetWaiting(true);
    EXPECT_EQ(Call("OnProcessFollowing", pFriend), 0);
    Party(pFriend)->SetWaiting(false);
    Routine(pFriend)->SetAIMode(gEAIMode_Sleep);
    EXPECT_EQ(Call("OnProcessFollowing", pFriend), 0);
    EXPECT_TRUE(Calls().empty());
    Routine(pFriend)->SetAIMode(gEAIMode_Routine);
    g_mapCallbackAnswers["IsInPlayerParty"] = 0;
    EXPECT_EQ(Call("OnProcessFollowing", pFriend), 0);
    EXPECT_EQ(Calls(), std::vector<std::string>{"IsInPlayerParty:Friend"});
    EXPECT_FALSE(PSNavigation::GetGoto(Entity(pFriend), Goto));
}

// An attacker of the player's side gives up when it stands still or its
// goal lies beyond 2000 of the player: a running fight becomes cancelled
// and it walks its routine again. An attacker of someone else, or of a
// target out of the fight, is not served.
TEST_F(EngineCallback, AttackersOfThePlayersSideGiveUpWhenLeftBehind)
{
    eCDynamicEntity * pPlayer = Character("PC_Hero", gEAIMode_Routine, bCVector(0.0f));
    gCSession::GetInstance()->SetPlayer(eCEntityProxy(pPlayer));
    eCDynamicEntity * pBandit = Character("Bandit", gEAIMode_Attack, bCVector(0.0f, 0.0f, 5000.0f));
    eCDynamicEntity * pHome   = Make("Bandit_Home", bCVector(0.0f, 0.0f, 9000.0f));
    static_cast<gCNavigation_PS *>(pBandit->GetPropertySet(eEPropertySetType_Navigation))
        ->SetCurrentDestinationPointProxy(eCEntityProxy(pHome));
    g_mapCallbackAnswers["GetTravellingWalkMode"] = gEWalkMode_Run;
    Npc(pBandit)->SetCurrentTargetEntity(eCEntityProxy(pPlayer));
    Npc(pBandit)->SetLastFightAgainstPlayer(bTPropertyContainer<gEFight>(gEFight_Running));

    // Chasing the player closely: served, nothing changes.
    PSNavigation(Entity(pBandit)).StartGoto(Entity(pPlayer), gEWalkMode_Run);
    EXPECT_EQ(Call("OnProcessFollowing", pBandit), 1);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(Npc(pBandit)->GetLastFightAgainstPlayer().GetValue(), gEFight_Running);

    // Its goal far from the player: gives up and goes home.
    PSNavigation(Entity(pBandit)).StartGoto(bCVector(0.0f, 0.0f, 2001.0f), gEWalkMode_Run);
    EXPECT_EQ(Call("OnProcessFollowing", pBandit), 1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"SelectRoutineTask:Bandit", "GetTravellingWalkMode:Bandit"}));
    EXPECT_EQ(Npc(pBandit)->GetLastFightAgainstPlayer().GetValue(), gEFight_Cancel);
    SScriptGoto Goto;
    ASSERT_TRUE(PSNavigation::GetGoto(Entity(pBandit), Goto));
    EXPECT_EQ(Goto.Target, Entity(pHome));
    EXPECT_EQ(Goto.iWalkMode, gEWalkMode_Run);
    EXPECT_EQ(Routine(pBandit)->GetAniState().GetValue(), gEAniState_Stand);

    // Within 2000 while on its way: kept.
    PSNavigation(Entity(pBandit)).StartGoto(bCVector(0.0f, 0.0f, 1999.0f), gEWalkMode_Run);
    EXPECT_EQ(Call("OnProcessFollowing", pBandit), 1);
    EXPECT_TRUE(Calls().empty());

    // A companion of the player as the target: the same (asked by name);
    // a target that is down, or of nobody's party: not served.
    eCDynamicEntity * pFriend = Character("Friend", gEAIMode_Routine, bCVector(0.0f));
    Npc(pBandit)->SetCurrentTargetEntity(eCEntityProxy(pFriend));
    PSNavigation::ForgetGotos();
    EXPECT_EQ(Call("OnProcessFollowing", pBandit), 0);
    EXPECT_EQ(Calls(), std::vector<std::string>{"IsInPlayerParty:Friend"});
    g_mapCallbackAnswers["IsInPlayerParty"] = 1;
    EXPECT_EQ(Call("OnProcessFollowing", pBandit), 1) << "standing still";
    EXPECT_EQ(Calls(), (std::vector<std::string>{"IsInPlayerParty:Friend", "SelectRoutineTask:Bandit",
                                                 "GetTravellingWalkMode:Bandit"}));
    Party(pFriend)->SetPartyMemberType(bTPropertyContainer<gEPartyMemberType>(gEPartyMemberType_PlayerGuide));
    g_mapCallbackAnswers["IsInPlayerParty"] = 0;
    EXPECT_EQ(Call("OnProcessFollowing", pBandit), 1) << "a guide of the player";
    Calls();
    for (gEAIMode enuOut : {gEAIMode_None, gEAIMode_Talk, gEAIMode_Down, gEAIMode_Dead})
    {
        Routine(pFriend)->SetAIMode(enuOut);
        EXPECT_EQ(Call("OnProcessFollowing", pBandit), 0) << enuOut;
    }
    Npc(pBandit)->SetCurrentTargetEntity(eCEntityProxy());
    EXPECT_EQ(Call("OnProcessFollowing", pBandit), 0);
    EXPECT_TRUE(Calls().empty());
}

// The routine walk starts when the routine's destination script finds
// one, toward the destination point or, without one, the start position;
// the player, characters without navigation and those idle, talking or
// dead are not asked.
TEST_F(EngineCallback, ProcessRoutineStartsTheWalkWhereADestinationIsChosen)
{
    eCDynamicEntity * pWalker = Character("Walker", gEAIMode_Routine, bCVector(0.0f));
    auto * pNavigation        = static_cast<gCNavigation_PS *>(pWalker->GetPropertySet(eEPropertySetType_Navigation));
    pNavigation->SetStartPosition(bCVector(10.0f, 0.0f, 20.0f));
    g_mapCallbackAnswers["GetTravellingWalkMode"] = gEWalkMode_Walk;

    EXPECT_EQ(Call("OnProcessRoutine", pWalker), 0) << "no destination chosen";
    EXPECT_EQ(Calls(), std::vector<std::string>{"SelectRoutineDestination:Walker"});
    SScriptGoto Goto;
    EXPECT_FALSE(PSNavigation::GetGoto(Entity(pWalker), Goto));

    g_mapCallbackAnswers["SelectRoutineDestination"] = 1;
    EXPECT_EQ(Call("OnProcessRoutine", pWalker), 1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"SelectRoutineDestination:Walker", "SelectRoutineTask:Walker",
                                                 "GetTravellingWalkMode:Walker"}));
    ASSERT_TRUE(PSNavigation::GetGoto(Entity(pWalker), Goto));
    EXPECT_EQ(Goto.Target, None);
    EXPECT_FLOAT_EQ(Goto.vecPoint.GetX(), 10.0f);
    EXPECT_FLOAT_EQ(Goto.vecPoint.GetZ(), 20.0f);
    EXPECT_EQ(Goto.iWalkMode, gEWalkMode_Walk);

    for (gEAIMode enuIdle : {gEAIMode_None, gEAIMode_Sender, gEAIMode_Talk, gEAIMode_Dead})
    {
        Routine(pWalker)->SetAIMode(enuIdle);
        EXPECT_EQ(Call("OnProcessRoutine", pWalker), 0) << enuIdle;
    }
    Routine(pWalker)->SetAIMode(gEAIMode_Sleep);
    EXPECT_EQ(Call("OnProcessRoutine", pWalker), 1);
    Calls();
    gCSession::GetInstance()->SetPlayer(eCEntityProxy(pWalker));
    EXPECT_EQ(Call("OnProcessRoutine", pWalker), 0) << "the player";
    eCDynamicEntity * pStone = Make("Stone");
    Add<gCScriptRoutine_PS>(pStone)->SetAIMode(gEAIMode_Routine);
    EXPECT_EQ(Call("OnProcessRoutine", pStone), 0) << "no navigation";
    gCSession::GetInstance()->SetPlayer(eCEntityProxy());
    EXPECT_EQ(Call("OnProcessRoutine", pWalker), 1);
    Calls();
    m_Game.App().SetMode(gCTestGameApp::EMode::Edit);
    EXPECT_EQ(Call("OnProcessRoutine", pWalker), 0) << "outside a game";
    EXPECT_TRUE(Calls().empty());
}
