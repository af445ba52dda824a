#ifndef TS_HUDINVENTORYTESTING_H_INCLUDED
#define TS_HUDINVENTORYTESTING_H_INCLUDED

// The inventory screens' world: a running game with its world, the player
// "PC_Hero" with an inventory of item templates made on the spot, the GUI
// module on the recording device with a panel to put controls under, and
// scripts bound by name that record every call (self, other and the
// record the integer points at, copied during the call) and answer what
// the test set.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/components/gui/resources/window/ts_guiwindow2.h"
#include "engine/components/gui/ts_guidevice2.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/hud/ts_hudrecords.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/world/ts_world.h"
#include "tests/game/hud/ts_hudfixture.h"
#include "tests/game/ts_inventory_testing.h"

class CInventoryScreenWorld : public ::testing::Test
{
protected:
    struct SCall
    {
        std::string m_strName;
        eCEntity *  m_pSelf;
        eCEntity *  m_pOther;
        TSI32       m_iFirst;
        TSI32       m_iSecond;
    };

    void SetUp() override
    {
        m_pModule = RKPanelkit_QueryModule();
        ASSERT_NE(m_pModule, nullptr);
        m_pDevice = g_RKNewObject<CRecordingDevice>();
        m_pDevice->AddRef();
        m_pModule->SetDevice(m_pDevice);
        gCInventoryStack::AccessNextRuntimeID() = 0;
        m_pGame                                 = std::make_unique<CGameSandbox>();
        BeforeGameStart(*m_pGame);
        ASSERT_EQ(m_pGame->Start(""), bEResult_Ok);
        ASSERT_TRUE(g_WriteSampleWorld());
        ASSERT_NE(m_pGame->App().StartWorld(bCString("Projects"), bCString("K4_Startup")), nullptr);
        if (!eCGuiModule2::GetInstance())
            m_pGuiModule = std::make_unique<eCGuiModule2>();
        m_pGuiDevice = std::make_unique<eCGuiDevice2>();
        eCGuiModule2::GetInstance()->SetGuiDevice(m_pGuiDevice.get());
        m_pParent = new eCGuiPanel2;
        ASSERT_TRUE(m_pParent->Create("parent", bCPoint(0, 0), nullptr));

        m_pHero = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
        ASSERT_NE(m_pHero, nullptr);
        m_pHero->SetName(bCString("PC_Hero"));
        auto * pInventory = static_cast<gCInventory_PS *>(gCInventory_PS::CreateObject());
        ASSERT_TRUE(m_pHero->AddPropertySet(pInventory));
        pInventory->ReleaseReference();
        m_pInventory = pInventory;
    }
    void TearDown() override
    {
        for (eCGuiWindow2 * pWindow : m_arrOwned)
            pWindow->ReleaseReference();
        m_arrOwned.clear();
        if (m_pParent)
            m_pParent->ReleaseReference();
        m_pParent = nullptr;
        if (eCGuiModule2::GetInstance())
            eCGuiModule2::GetInstance()->SetGuiDevice(nullptr);
        m_pGuiDevice.reset();
        m_pGuiModule.reset();
        for (eCTemplateEntity * pTemplate : m_arrTemplates)
            pTemplate->ReleaseReference();
        m_arrTemplates.clear();
        // The game holds the GUI module's windows too: it ends before the
        // module, so that no window outlives this test.
        m_pGame.reset();
        CFXGui::DestroyInstance();
        m_pModule->SetDevice(nullptr);
        m_pModule->Release();
        m_pDevice->Release();
    }

    // Files a test adds to the game's folders before it starts.
    virtual void BeforeGameStart(CGameSandbox &) {}

    // A control made live under the panel; the fixture releases it.
    template <class T> T * MakeLive()
    {
        T * pControl = new T;
        m_arrOwned.push_back(pControl);
        pControl->PostInitializeProperties();
        EXPECT_TRUE(pControl->Create("", bCPoint(0, 0), m_pParent->GetHandle()));
        return pControl;
    }
    // An item template with its icon image name.
    eCTemplateEntity * MakeItem(char const * a_pcName, gEItemUseType a_enuUseType, char const * a_pcIcon = "")
    {
        eCTemplateEntity * pRoot     = nullptr;
        eCTemplateEntity * pTemplate = g_MakeItemTemplate(a_pcName, a_enuUseType, pRoot);
        m_arrTemplates.push_back(pRoot);
        auto * pItem = static_cast<gCItem_PS *>(pTemplate->GetPropertySet(eEPropertySetType_Item));
        pItem->AccessIconImage().SetName(bCString(a_pcIcon));
        return pTemplate;
    }
    // A stack of the template on the quick slot (-1 none), in the equip
    // slot; its index.
    TSI32 AddStack(eCTemplateEntity * a_pTemplate, TSU32 a_u32Amount, TSI32 a_iQuickSlot,
                   gEEquipSlot a_enuEquipSlot = gEEquipSlot_None)
    {
        TSI32 const iIndex = m_pInventory->CreateItems(a_pTemplate, a_u32Amount, gEStackType_Normal);
        EXPECT_GE(iIndex, 0);
        if (iIndex < 0)
            return iIndex;
        m_pInventory->GetStack(iIndex)->SetQuickSlot(a_iQuickSlot);
        m_pInventory->GetStack(iIndex)->AccessEquipSlot() = a_enuEquipSlot;
        return iIndex;
    }
    // The name becomes a valid script that records its calls and answers
    // the value set for it. With a record the integer is read as the
    // address of a stack-and-slot record (0: none), else kept as it is.
    void Record(char const * a_pcName, bool a_bRecord = true)
    {
        std::string const strName = a_pcName;
        m_Scripts.Bind(strName,
                       [this, strName, a_bRecord](std::intptr_t a_iParam) -> std::intptr_t
                       {
                           SCall Call{strName, m_Scripts.m_pLastSelf, m_Scripts.m_pLastOther, 0, 0};
                           if (!a_bRecord)
                               Call.m_iFirst = static_cast<TSI32>(a_iParam);
                           else if (auto const * pRecord = reinterpret_cast<gSStackSlotArg const *>(a_iParam))
                           {
                               Call.m_iFirst  = pRecord->m_iStackIndex;
                               Call.m_iSecond = pRecord->m_iSlot;
                           }
                           m_arrCalls.push_back(Call);
                           return m_mapAnswers[strName];
                       });
    }
    std::vector<SCall> Calls(char const * a_pcName) const
    {
        std::vector<SCall> arrFound;
        for (SCall const & Call : m_arrCalls)
            if (Call.m_strName == a_pcName)
                arrFound.push_back(Call);
        return arrFound;
    }

    IRKModulePanelkit *           m_pModule = nullptr;
    CRecordingDevice *            m_pDevice = nullptr;
    std::unique_ptr<CGameSandbox> m_pGame;
    // Made before the game starts, so that the game takes it as its script
    // admin.
    CHudTestScripts                      m_Scripts;
    std::unique_ptr<eCGuiModule2>        m_pGuiModule;
    std::unique_ptr<eCGuiDevice2>        m_pGuiDevice;
    eCGuiPanel2 *                        m_pParent    = nullptr;
    eCDynamicEntity *                    m_pHero      = nullptr;
    gCInventory_PS *                     m_pInventory = nullptr;
    std::vector<eCGuiWindow2 *>          m_arrOwned;
    std::vector<eCTemplateEntity *>      m_arrTemplates;
    std::vector<SCall>                   m_arrCalls;
    std::map<std::string, std::intptr_t> m_mapAnswers;
};

#endif
