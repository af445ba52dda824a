// The scripts the navigation calls by name for characters: the area events,
// the free jump limits, and the serving of characters outside the
// processing range.

#include <gtest/gtest.h>

#include <vector>

#include "Scripts/Script_Saga/Script/ts_scriptinit.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_skills_ps.h"
#include "game/quests/ts_quest.h"
#include "game/quests/ts_questmanager.h"
#include "game/script/ts_scriptadmin.h"
#include "game/script/ts_scriptregistry.h"
#include "game/ts_gametesting.h"

namespace
{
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
            ASSERT_TRUE(pAdmin->RegisterScriptDLL(m_DLL, *ScriptInit()));
        }
        void TearDown() override
        {
            for (eCDynamicEntity * pEntity : m_arrEntities)
            {
                pEntity->Destroy();
                pEntity->ReleaseReference();
            }
            for (TSI32 i = 0; i < m_DLL.m_arrScripts.GetCount(); ++i)
            {
                eSScriptBase * pRecord   = m_DLL.m_arrScripts[i];
                pRecord->m_pfnFunction   = nullptr;
                pRecord->m_pScriptModule = nullptr;
                eCScriptFunctionMap::GetInstance().UnRegisterScript(pRecord);
            }
            m_DLL.m_arrScripts.RemoveAll();
            m_Game.Stop();
        }

        eCDynamicEntity * Make(char const * a_pcName)
        {
            eCDynamicEntity * pEntity = new eCDynamicEntity;
            pEntity->Create();
            pEntity->SetName(bCString(a_pcName));
            m_arrEntities.push_back(pEntity);
            return pEntity;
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
    ASSERT_EQ(pSkills->GetSkillValue(gESkill_Stat_HP), 40);
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(static_cast<int>(Case.m_enuSpecies));
        pNpc->SetSpecies(bTPropertyContainer<gESpecies>(Case.m_enuSpecies));
        EXPECT_EQ(Call("GetMaxFreeNavJumpHeightDiff", pSelf), Case.m_iHeight);
        EXPECT_EQ(Call("GetMaxFreeNavJumpXZDiff", pSelf), 750);
    }
    pNpc->SetSpecies(bTPropertyContainer<gESpecies>(gESpecies_Human));
    pSkills->SetSkillBaseValue(gESkill_Stat_HP, 0);
    EXPECT_EQ(Call("GetMaxFreeNavJumpHeightDiff", pSelf), 200) << "a person without hit points";
    pNpc->SetSpecies(bTPropertyContainer<gESpecies>(gESpecies_Wolf));
    EXPECT_EQ(Call("GetMaxFreeNavJumpHeightDiff", pSelf), 200);
    // Without a character component the species is none.
    EXPECT_EQ(Call("GetMaxFreeNavJumpHeightDiff", Make("Stone")), 50);
    EXPECT_EQ(Call("GetMaxFreeNavJumpXZDiff", nullptr), 750);
}
