#ifndef TS_REACTIONTESTING_H_INCLUDED
#define TS_REACTIONTESTING_H_INCLUDED

// The world the NPC AI scripts' tests run in: a running game with the
// script library's record registered at the script admin, a HUD system that
// keeps its game log, characters made in memory with the components the
// scripts read, item templates made on the spot, and recording stubs for
// the scripts other parts of the library own. A stub answers what the test
// set for "Name:self" (self's name), else for "Name", else 0, and appends
// "Name:self:other" to the stub calls.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Scripts/Script_Saga/Script/ts_scriptinit.h"
#include "bedrock/math/ts_matrix.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/combat/ts_damage_ps.h"
#include "game/hud/ts_hudsystem2.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_party_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/npc/ts_skills_ps.h"
#include "game/script/ts_scriptadmin.h"
#include "game/script/ts_scriptregistry.h"
#include "game/session/ts_session.h"
#include "game/ts_gametesting.h"
#include "platform/script/ts_pscombatsystem.h"
#include "platform/script/ts_scriptentity.h"
#include "platform/script/ts_scriptlog.h"

namespace reactiontesting
{
    inline std::vector<std::string> & StubCalls()
    {
        static std::vector<std::string> s_arrCalls;
        return s_arrCalls;
    }
    inline std::map<std::string, int> & StubAnswers()
    {
        static std::map<std::string, int> s_mapAnswers;
        return s_mapAnswers;
    }

    inline std::string NameOf(void * a_pEntity, gCScriptProcessingUnit * a_pUnit, bool a_bSelf)
    {
        Entity const Handle =
            a_pEntity ? *static_cast<Entity *>(a_pEntity)
                      : Entity(a_pUnit ? (a_bSelf ? a_pUnit->GetSelfEntity() : a_pUnit->GetOtherEntity()) : nullptr);
        return ScriptLog::NameOf(Handle);
    }

    template <char const * NAME>
    TSI32 Stub(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        std::string const strSelf = NameOf(a_pSelf, a_pUnit, true);
        StubCalls().push_back(std::string(NAME) + ":" + strSelf + ":" + NameOf(a_pOther, a_pUnit, false));
        auto const & mapAnswers = StubAnswers();
        auto         It         = mapAnswers.find(std::string(NAME) + ":" + strSelf);
        if (It == mapAnswers.end())
            It = mapAnswers.find(NAME);
        return It == mapAnswers.end() ? 0 : It->second;
    }

    template <char const * NAME> gSScriptRegistryEntry StubEntry()
    {
        gSScriptRegistryEntry Result;
        Result.m_strName       = NAME;
        Result.m_strSourcePath = __FILE__;
        Result.m_pfnFunction   = reinterpret_cast<gFScriptRegistryFunction>(&Stub<NAME>);
        return Result;
    }

    inline void Unregister(gSScriptDLL & a_DLL)
    {
        for (TSI32 i = 0; i < a_DLL.m_arrScripts.GetCount(); ++i)
        {
            eSScriptBase * pRecord   = a_DLL.m_arrScripts[i];
            pRecord->m_pfnFunction   = nullptr;
            pRecord->m_pScriptModule = nullptr;
            eCScriptFunctionMap::GetInstance().UnRegisterScript(pRecord);
        }
        a_DLL.m_arrScripts.RemoveAll();
    }
} // namespace reactiontesting

class CReactionWorld : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_Game.Start(), bEResult_Ok);
        m_Game.App().SetMode(gCTestGameApp::EMode::Game);
        gCScriptAdmin * const pAdmin = gCScriptAdmin::GetInstance();
        ASSERT_NE(pAdmin, nullptr);
        reactiontesting::StubCalls().clear();
        reactiontesting::StubAnswers().clear();
        Entity::ResetTestControls();
        Entity::SetRandomSeed(7);
        PSCombatSystem::ForgetFakes();
        ScriptLog::Take();
        AddStubs(m_Stubs);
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
        for (eCTemplateEntity * pTemplate : m_arrTemplates)
            pTemplate->ReleaseReference();
        if (gCSession * pSession = gCSession::GetInstance())
            pSession->SetPlayer(eCEntityProxy());
        reactiontesting::Unregister(m_DLL);
        reactiontesting::Unregister(m_StubsDLL);
        m_Stubs.Destroy();
        PSCombatSystem::ForgetFakes();
        Entity::ResetTestControls();
        ScriptLog::Take();
        m_Game.Stop();
    }

    // The stubs a test file registers before the library (the library's own
    // names then stay with the stubs: the first registration keeps a name).
    virtual void AddStubs(gSScriptRegistry & a_Registry) = 0;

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
    // A character with routine, NPC, skills, party, navigation and
    // inventory components, of that species and guild.
    eCDynamicEntity * Character(char const * a_pcName, gESpecies a_enuSpecies = gESpecies_Human,
                                gEGuild a_enuGuild = gEGuild_None, bCVector const & a_vecPosition = bCVector(0.0f))
    {
        eCDynamicEntity * pEntity = Make(a_pcName, a_vecPosition);
        Add<gCScriptRoutine_PS>(pEntity);
        gCNPC_PS * pNpc = Add<gCNPC_PS>(pEntity);
        pNpc->SetSpecies(a_enuSpecies);
        pNpc->SetGuild(a_enuGuild);
        Add<gCSkills_PS>(pEntity);
        Add<gCParty_PS>(pEntity);
        Add<gCNavigation_PS>(pEntity);
        Add<gCInventory_PS>(pEntity);
        return pEntity;
    }
    eCDynamicEntity * Player(char const * a_pcName = "PC_Hero")
    {
        eCDynamicEntity * pPlayer  = Character(a_pcName);
        gCSession *       pSession = gCSession::GetInstance();
        EXPECT_NE(pSession, nullptr);
        if (pSession)
            pSession->SetPlayer(eCEntityProxy(pPlayer));
        return pPlayer;
    }

    // An item template of that name and use type; a damage component with
    // the amount when it is not below 0; the skill modifications given.
    eCTemplateEntity * MakeItem(char const * a_pcName, gEItemUseType a_enuUseType, TSI32 a_iDamage = -1,
                                std::initializer_list<std::pair<gESkill, TSI32>> a_Mods = {})
    {
        eCTemplateEntity * pRoot = eCTemplateEntity::CreateNewEntity();
        pRoot->SetAsHelperParent();
        eCTemplateEntity * pTemplate = eCTemplateEntity::CreateNewEntity();
        pTemplate->SetName(bCString(a_pcName));
        pRoot->AttachChild(pTemplate);
        pTemplate->ReleaseReference();
        auto * pItem = static_cast<gCItem_PS *>(gCItem_PS::CreateObject());
        pItem->SetUseType(a_enuUseType);
        bTObjArray<gCModifySkill> arrMods;
        for (auto const & Mod : a_Mods)
            arrMods.Add(gCModifySkill(Mod.first, Mod.second, gESkillModifier_AddValue));
        pItem->SetModifySkills(arrMods);
        pTemplate->AddPropertySet(pItem);
        pItem->ReleaseReference();
        auto * pInteraction = static_cast<gCInteraction_PS *>(gCInteraction_PS::CreateObject());
        pTemplate->AddPropertySet(pInteraction);
        pInteraction->ReleaseReference();
        if (a_iDamage >= 0)
        {
            auto * pDamage = static_cast<gCDamage_PS *>(gCDamage_PS::CreateObject());
            pDamage->SetDamageAmount(a_iDamage);
            pTemplate->AddPropertySet(pDamage);
            pDamage->ReleaseReference();
        }
        m_arrTemplates.push_back(pRoot);
        return pTemplate;
    }

    template <typename PS> PS * Add(eCEntity * a_pEntity)
    {
        PS * pComponent = static_cast<PS *>(PS::CreateObject());
        EXPECT_TRUE(a_pEntity->AddPropertySet(pComponent));
        pComponent->ReleaseReference();
        return pComponent;
    }
    template <typename PS> static PS * Get(eCEntity * a_pEntity)
    {
        return static_cast<PS *>(a_pEntity->GetPropertySet(PS::ms_enuPropertySetType));
    }
    static TSI32 Call(char const * a_pcName, eCEntity * a_pSelf, eCEntity * a_pOther = nullptr,
                      std::intptr_t a_iArgument = 0)
    {
        return eCScriptProxyScript(bCString(a_pcName)).CallScript(a_pSelf, a_pOther, a_iArgument);
    }
    static std::vector<std::string> StubCalls()
    {
        std::vector<std::string> arrCalls;
        arrCalls.swap(reactiontesting::StubCalls());
        return arrCalls;
    }
    static void Answer(std::string const & a_strKey, int a_iAnswer)
    {
        reactiontesting::StubAnswers()[a_strKey] = a_iAnswer;
    }

    CGameSandbox                    m_Game;
    gCHudSystem2                    m_Hud;
    gSScriptDLL                     m_DLL;
    gSScriptRegistry                m_Stubs{};
    gSScriptDLL                     m_StubsDLL;
    std::vector<eCDynamicEntity *>  m_arrEntities;
    std::vector<eCTemplateEntity *> m_arrTemplates;
};

#endif
