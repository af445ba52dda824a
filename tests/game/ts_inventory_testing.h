#ifndef TS_INVENTORY_TESTING_H_INCLUDED
#define TS_INVENTORY_TESTING_H_INCLUDED

// The inventory tests' world: a running game with its world, item
// templates made on the spot (each with an item component and, as every
// item entity needs, an interaction component), an owner with an
// inventory, and a script admin that records every call and lets a test
// act inside a script (the player's amount record is read during the call).

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/world/ts_world.h"
#include "tools/sampleworld/ts_sampleworldwriter.h"
#include "ts_gamescripts.h"
#include "ts_gametesting.h"

// Records every script call; "OnPlayer_Change_ItemAmount" records the
// record it points at. A test may act inside a named script.
class gCInventoryScripts : public gCRecordingScriptAdmin
{
public:
    std::intptr_t CallScript(gSScript * a_pScript, eCEntity * a_pSelf, eCEntity * a_pOther,
                             std::intptr_t a_iParam) override
    {
        std::string const strName = a_pScript && a_pScript->m_pName ? a_pScript->m_pName->GetText() : "";
        if (strName == "OnPlayer_Change_ItemAmount" && a_iParam)
        {
            TSI32 const * pRecord = reinterpret_cast<TSI32 const *>(a_iParam);
            m_arrChanges.push_back({pRecord[0], pRecord[1]});
        }
        TSI32 const iAnswer  = gCRecordingScriptAdmin::CallScript(a_pScript, a_pSelf, a_pOther, a_iParam);
        auto const  itAction = m_mapActions.find(strName);
        if (itAction != m_mapActions.end() && itAction->second)
            itAction->second();
        return iAnswer;
    }
    // The names of the calls in order.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> arrNames;
        for (SCall const & Call : m_arrCalls)
            arrNames.push_back(Call.strName);
        return arrNames;
    }

    std::vector<std::pair<TSI32, TSI32>>         m_arrChanges;
    std::map<std::string, std::function<void()>> m_mapActions;
};

// An item template of that name and use type with its item component and
// the interaction component every item entity needs. It is the one child of
// a helper parent, as loaded templates are, so that names find it; the
// parent is handed back for the caller to release.
inline eCTemplateEntity * g_MakeItemTemplate(char const * a_pcName, gEItemUseType a_enuUseType,
                                             eCTemplateEntity *& a_pRoot)
{
    a_pRoot = eCTemplateEntity::CreateNewEntity();
    a_pRoot->SetAsHelperParent();
    eCTemplateEntity * pTemplate = eCTemplateEntity::CreateNewEntity();
    pTemplate->SetName(bCString(a_pcName));
    a_pRoot->AttachChild(pTemplate);
    pTemplate->ReleaseReference();
    auto * pItem = static_cast<gCItem_PS *>(gCItem_PS::CreateObject());
    pItem->SetUseType(a_enuUseType);
    pTemplate->AddPropertySet(pItem);
    pItem->ReleaseReference();
    auto * pInteraction = static_cast<gCInteraction_PS *>(gCInteraction_PS::CreateObject());
    pTemplate->AddPropertySet(pInteraction);
    pInteraction->ReleaseReference();
    return pTemplate;
}

// Records what an inventory tells it, as "create 0", "change 1" ...
class CInventoryLog : public gCInventoryListener
{
public:
    void OnStackCreate(TSI32 a_iIndex, gCInventoryStack const *) override { Add("create", a_iIndex); }
    void OnStackChange(TSI32 a_iIndex, gCInventoryStack const *) override
    {
        Add("change", a_iIndex);
        if (m_pfnOnChange)
            m_pfnOnChange();
    }
    void OnStackDelete(TSI32 a_iIndex, gCInventoryStack const *) override { Add("delete", a_iIndex); }
    void OnSortInventory() override { Add("sort", -1); }
    void OnDestroyInventory() override { Add("destroy", -1); }

    void Add(char const * a_pcWhat, TSI32 a_iIndex)
    {
        m_arrEvents.push_back(a_iIndex < 0 ? std::string(a_pcWhat)
                                           : std::string(a_pcWhat) + " " + std::to_string(a_iIndex));
    }

    std::vector<std::string> m_arrEvents;
    std::function<void()>    m_pfnOnChange;
};

class CInventoryWorld : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gCInventoryStack::AccessNextRuntimeID() = 0;
        ASSERT_EQ(m_Game.Start(""), bEResult_Ok);
        ASSERT_TRUE(g_WriteSampleWorld());
        ASSERT_NE(m_Game.App().StartWorld(bCString("Projects"), bCString("K4_Startup")), nullptr);
        m_pOwner = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
        ASSERT_NE(m_pOwner, nullptr);
        m_pInventory = AddInventory(m_pOwner);
        ASSERT_NE(m_pInventory, nullptr);
        // A character: items are linked to its skeleton.
        m_pAnimation = static_cast<eCAnimation_PS *>(eCAnimation_PS::CreateObject());
        ASSERT_TRUE(m_pOwner->AddPropertySet(m_pAnimation));
        m_pAnimation->ReleaseReference();
    }
    void TearDown() override
    {
        for (auto const & pProxy : m_arrBound)
            pProxy->GetScript()->m_pScriptModule = nullptr;
        m_arrBound.clear();
        for (eCTemplateEntity * pTemplate : m_arrTemplates)
            pTemplate->ReleaseReference();
    }

    static gCInventory_PS * AddInventory(eCEntity * a_pEntity)
    {
        auto * pInventory = static_cast<gCInventory_PS *>(gCInventory_PS::CreateObject());
        if (!a_pEntity->AddPropertySet(pInventory))
            return nullptr;
        pInventory->ReleaseReference();
        return pInventory;
    }

    // An item template of that name and use type; its item component.
    eCTemplateEntity * MakeItem(char const * a_pcName, gEItemUseType a_enuUseType = gEItemUseType_None,
                                TSI32 a_iGoldValue = 0, gEItemCategory a_enuCategory = gEItemCategory_Misc)
    {
        eCTemplateEntity * pRoot     = nullptr;
        eCTemplateEntity * pTemplate = g_MakeItemTemplate(a_pcName, a_enuUseType, pRoot);
        gCItem_PS *        pItem     = ItemOf(pTemplate);
        pItem->SetGoldValue(a_iGoldValue);
        pItem->SetCategory(a_enuCategory);
        m_arrTemplates.push_back(pRoot);
        return pTemplate;
    }
    static gCItem_PS * ItemOf(eCEntity * a_pEntity)
    {
        return static_cast<gCItem_PS *>(a_pEntity->GetPropertySet(eEPropertySetType_Item));
    }
    // Makes the script count as loaded, so that proxies of the name call it;
    // the fixture's own proxy keeps the entry alive.
    void BindScript(char const * a_pcName)
    {
        m_arrBound.push_back(std::make_unique<eCScriptProxyScript>(bCString(a_pcName)));
        eSScriptBase * pEntry = m_arrBound.back()->GetScript();
        ASSERT_NE(pEntry, nullptr);
        pEntry->m_pScriptModule = &m_iLibrary;
    }

    CGameSandbox                                      m_Game;
    gCInventoryScripts                                m_Scripts;
    eCDynamicEntity *                                 m_pOwner     = nullptr;
    gCInventory_PS *                                  m_pInventory = nullptr;
    eCAnimation_PS *                                  m_pAnimation = nullptr;
    std::vector<eCTemplateEntity *>                   m_arrTemplates;
    std::vector<std::unique_ptr<eCScriptProxyScript>> m_arrBound;
    int                                               m_iLibrary = 0;
};

#endif
