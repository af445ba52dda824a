// The log and map pages end to end: the real log list and map views on HUD
// pages scripted as the sample's "Log" and "Map" pages script them (the
// log's selection scripts, the map views' location and detail filters), the
// log's filters set as its filter buttons set them, over the quests of the
// quest manager, a note of the info system and the player's map items: the
// rows a player sees, the map the log page shows for the quest picked there,
// and the world map of the map page.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/components/gui/ts_guidevice2.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "engine/io/archivesystem/ts_docarchive.h"
#include "game/hud/controls/ts_guifilter.h"
#include "game/hud/controls/ts_loglistctrl.h"
#include "game/hud/controls/ts_maplabel.h"
#include "game/hud/ts_hudpage2.h"
#include "game/infos/ts_infomodule.h"
#include "game/infos/ts_infosystem.h"
#include "game/infos/ts_npcinfo.h"
#include "game/inventory/ts_map_ps.h"
#include "game/quests/ts_quest.h"
#include "game/quests/ts_questmanager.h"
#include "panelkit/ts_guimodule.h"
#include "panelkit/ts_listctrl.h"
#include "platform/wintypes/ts_listviewdefs.h"
#include "script_saga/ts_reactiontesting.h"
#include "tests/panelkit/ts_recordingdevice.h"
#include "winframe/ts_gui.h"

namespace
{
    typedef std::vector<std::string> CLogMapRows;

    class LogMapPages : public CReactionWorld
    {
    protected:
        LogMapPages() : CReactionWorld({}) {}

        void SetUp() override
        {
            CReactionWorld::SetUp();
            m_pPanelkit = RKPanelkit_QueryModule();
            ASSERT_NE(m_pPanelkit, nullptr);
            m_pRecorder = g_RKNewObject<CRecordingDevice>();
            m_pRecorder->AddRef();
            m_pPanelkit->SetDevice(m_pRecorder);
            if (!eCGuiModule2::GetInstance())
                m_pGuiModule = std::make_unique<eCGuiModule2>();
            m_pGuiDevice = std::make_unique<eCGuiDevice2>();
            eCGuiModule2::GetInstance()->SetGuiDevice(m_pGuiDevice.get());
            m_pQuests = gCQuestManager::GetInstance();
            ASSERT_NE(m_pQuests, nullptr);

            // The log page: its log list and the map of what is picked
            // there; the map page: the world map.
            gCHudPage2 * pLog                  = AddPage("Log", gEHudPage_Log);
            m_pLogList                         = AddControl<gCLogListCtrl>(pLog, 360, 340);
            m_pLogList->AccessOnItemSelect()   = eCScriptProxyScript(bCString("LogEvent_OnItemSelect"));
            m_pLogList->AccessOnItemDeselect() = eCScriptProxyScript(bCString("LogEvent_OnItemDeselect"));
            m_pLogMap                          = AddControl<gCMapLabel>(pLog, 380, 560);
            SetFilter(m_pLogMap, "MapFilter_Local_LogInfo", gEGUIFilterType_Location);
            SetFilter(m_pLogMap, "MapFilter_Details_Yes", gEGUIFilterType_Details);
            gCHudPage2 * pMap = AddPage("Map", gEHudPage_Map);
            m_pWorldMap       = AddControl<gCMapLabel>(pMap, 760, 560);
            SetFilter(m_pWorldMap, "MapFilter_Location_World", gEGUIFilterType_Location);
            SetFilter(m_pWorldMap, "MapFilter_Details_Yes", gEGUIFilterType_Details);
            ASSERT_TRUE(m_Hud.CreateFromArchive(m_Archive));
        }
        void TearDown() override
        {
            m_Hud.Destroy();
            if (eCGuiModule2::GetInstance())
                eCGuiModule2::GetInstance()->SetGuiDevice(nullptr);
            m_pGuiDevice.reset();
            m_pGuiModule.reset();
            // The game's own windows (its console) go with the game, before
            // the framework and its device.
            CReactionWorld::TearDown();
            CFXGui::DestroyInstance();
            if (m_pPanelkit)
            {
                m_pPanelkit->SetDevice(nullptr);
                m_pPanelkit->Release();
            }
            if (m_pRecorder)
                m_pRecorder->Release();
        }

        gCHudPage2 * AddPage(char const * a_pcTitle, gEHudPage a_enuPage)
        {
            auto * pPage = new gCHudPage2;
            pPage->PostInitializeProperties();
            EXPECT_TRUE(pPage->Create(bCString(a_pcTitle), bCPoint(0, 0), static_cast<IRKGuiWnd2 *>(nullptr)));
            pPage->SetFileTitleA(bCString(a_pcTitle));
            pPage->SetName(bCString(a_pcTitle));
            pPage->AccessPageID() = a_enuPage;
            m_Archive.GetDocuments().Add(pPage);
            pPage->ReleaseReference();
            return pPage;
        }
        // A live control of the page; the page holds it.
        template <class T> static T * AddControl(gCHudPage2 * a_pPage, TSI32 a_iWidth, TSI32 a_iHeight)
        {
            T * pControl = new T;
            pControl->PostInitializeProperties();
            EXPECT_TRUE(pControl->Create(bCString(""), bCPoint(0, 0), a_pPage->GetHandle()));
            pControl->SetSize(bCPoint(a_iWidth, a_iHeight));
            pControl->ReleaseReference();
            return pControl;
        }
        // As a filter button sets a view's filter.
        static void SetFilter(eCGuiWindow2 * a_pView, char const * a_pcScript, gEGUIFilterType a_enuType)
        {
            bCString const strName(a_pcScript);
            EXPECT_TRUE(a_pView->OnGameMessage(gEGUIFilterMessage_SetFilterScript,
                                               reinterpret_cast<std::intptr_t>(&strName), a_enuType));
        }

        gCQuest * AddLogQuest(char const * a_pcName, gEQuestStatus a_enuStatus, gEInfoLocation a_enuLocation)
        {
            auto * pQuest = static_cast<gCQuest *>(gCQuest::CreateObject());
            pQuest->SetFileTitleA(bCString(a_pcName));
            pQuest->SetStatus(bTPropertyContainer<gEQuestStatus>(a_enuStatus));
            pQuest->AccessLocationInfo() = a_enuLocation;
            EXPECT_TRUE(m_pQuests->AddQuest(pQuest));
            pQuest->ReleaseReference();
            return m_pQuests->GetQuest(bCString(a_pcName));
        }
        // A written map item over the square of 200 around the origin (where
        // the hero stands) or far from it, of that priority, in the player's
        // inventory.
        eCTemplateEntity * GiveMapItem(Entity const & a_Player, char const * a_pcName, bool a_bAroundHero,
                                       TSU32 a_u32Priority)
        {
            eCTemplateEntity * pTemplate = MakeItemTemplate(a_pcName);
            auto *             pItem     = static_cast<gCItem_PS *>(pTemplate->GetPropertySet(eEPropertySetType_Item));
            pItem->AccessCategory()      = gEItemCategory_Written;
            auto *      pMap             = new gCMap_PS;
            float const fOff             = a_bAroundHero ? 0.0f : 5000.0f;
            pMap->AccessMapTopLeft()     = bCVector2(fOff - 100.0f, fOff + 100.0f);
            pMap->AccessMapBottomRight() = bCVector2(fOff + 100.0f, fOff - 100.0f);
            pMap->AccessPriority()       = a_u32Priority;
            pTemplate->AddPropertySet(pMap);
            pMap->ReleaseReference();
            auto * pInventory =
                static_cast<gCInventory_PS *>(a_Player.GetInstance()->GetPropertySet(eEPropertySetType_Inventory));
            EXPECT_GE(pInventory->CreateItems(pTemplate, 1, gEStackType_Normal), 0);
            return pTemplate;
        }
        // The subjects of the log list's rows as a player reads them down
        // the list: the quest's name, or "note:" and the character's.
        CLogMapRows Rows() const
        {
            CLogMapRows arrRows;
            for (TSI32 r = 0; r < m_pLogList->GetItemCount(); ++r)
            {
                tagUI_LVITEMW Item{};
                Item.mask  = LVIF_PARAM;
                Item.iItem = r;
                EXPECT_TRUE(m_pLogList->GetItem(Item));
                std::string strRow = "?";
                for (auto it = m_pQuests->QuestBegin(); it != m_pQuests->QuestEnd(); ++it)
                    if (reinterpret_cast<LPARAM>(*it) == Item.lParam)
                        strRow = (*it)->GetName().GetText();
                if (m_pNote && reinterpret_cast<LPARAM>(m_pNote) == Item.lParam)
                    strRow = std::string("note:") + m_pNote->m_Entity.GetEntity()->GetName().GetText();
                arrRows.push_back(strRow);
            }
            return arrRows;
        }
        TSI32 RowOf(std::string const & a_strSubject) const
        {
            CLogMapRows const arrRows = Rows();
            for (std::size_t r = 0; r < arrRows.size(); ++r)
                if (arrRows[r] == a_strSubject)
                    return static_cast<TSI32>(r);
            return -1;
        }
        // The item whose map a view shows: its name, "none" without one.
        static std::string Shown(gCMapLabel const * a_pView)
        {
            eCEntity const * pItem = a_pView->GetMapItem();
            return pItem ? pItem->GetName().GetText() : "none";
        }

        IRKModulePanelkit *           m_pPanelkit = nullptr;
        CRecordingDevice *            m_pRecorder = nullptr;
        std::unique_ptr<eCGuiModule2> m_pGuiModule;
        std::unique_ptr<eCGuiDevice2> m_pGuiDevice;
        eCDocArchive                  m_Archive;
        gCQuestManager *              m_pQuests   = nullptr;
        gCLogListCtrl *               m_pLogList  = nullptr;
        gCMapLabel *                  m_pLogMap   = nullptr;
        gCMapLabel *                  m_pWorldMap = nullptr;
        gSNPCInfo const *             m_pNote     = nullptr;
    };
} // namespace

// The log page opened shows every quest and the note; the log's filters,
// set as its buttons set them, leave the rows the scripts let through (only
// exactly -1 rejects; the notes pass the status filters); two filters both
// must let a row through.
TEST_F(LogMapPages, TheLogListShowsTheRowsItsFilterScriptsLetThrough)
{
    AddLogQuest("Q_Wolves", gEQuestStatus_Running, gEInfoLocation_Harbor);
    AddLogQuest("Q_Herbs", gEQuestStatus_Success, gEInfoLocation_Main);
    gCQuest * pSilent = AddLogQuest("Q_Secret", gEQuestStatus_Running, gEInfoLocation_Harbor);
    ASSERT_NE(pSilent, nullptr);
    pSilent->AccessSilent()    = true;
    gCInfoModule * pInfoModule = gCInfoModule::GetInstance();
    ASSERT_NE(pInfoModule, nullptr);
    ASSERT_NE(pInfoModule->GetSystem(), nullptr);
    gSNPCInfo Teacher;
    Teacher.m_Entity      = eCEntityProxy(Make("Teacher_Ann"));
    Teacher.m_enuType     = gEInfoNPCType_Teacher;
    Teacher.m_enuLocation = gEInfoLocation_Monastery;
    pInfoModule->GetSystem()->AddNPCInfo(Teacher);
    ASSERT_EQ(pInfoModule->GetSystem()->GetNPCInfoCount(), 1u);
    m_pNote = &pInfoModule->GetSystem()->GetNPCInfo(0);

    ASSERT_TRUE(m_Hud.Open(gEHudPage_Log));
    EXPECT_EQ(Rows(), (CLogMapRows{"Q_Wolves", "Q_Herbs", "Q_Secret", "note:Teacher_Ann"}));

    struct SCase
    {
        char const *    m_pcScript;
        gEGUIFilterType m_enuSlot;
        CLogMapRows     m_arrRows;
    };
    SCase const arrCases[] = {
        {"LogFilter_Type_Quest", gEGUIFilterType_InfoType, {"Q_Wolves", "Q_Herbs", "Q_Secret"}},
        {"LogFilter_Type_Teacher", gEGUIFilterType_InfoType, {"note:Teacher_Ann"}},
        {"LogFilter_Type_Vendor", gEGUIFilterType_InfoType, {}},
        {"LogFilter_None", gEGUIFilterType_InfoType, {"Q_Wolves", "Q_Herbs", "Q_Secret", "note:Teacher_Ann"}},
        {"LogFilter_Status_QuestRunning", gEGUIFilterType_Status, {"Q_Wolves", "note:Teacher_Ann"}},
        {"LogFilter_Status_QuestSuccess", gEGUIFilterType_Status, {"Q_Herbs", "note:Teacher_Ann"}},
        {"LogFilter_None", gEGUIFilterType_Status, {"Q_Wolves", "Q_Herbs", "Q_Secret", "note:Teacher_Ann"}},
        {"LogFilter_Loaction_Harbor", gEGUIFilterType_Location, {"Q_Wolves", "Q_Secret"}},
        {"LogFilter_Loaction_Monastery", gEGUIFilterType_Location, {"note:Teacher_Ann"}},
        // With the location filter still on the monastery, the quests'
        // type filter leaves nothing.
        {"LogFilter_Type_Quest", gEGUIFilterType_InfoType, {}},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcScript);
        SetFilter(m_pLogList, Case.m_pcScript, Case.m_enuSlot);
        EXPECT_EQ(Rows(), Case.m_arrRows);
    }
}

// Picking a quest in the log tells the log page's map, which shows the
// player's map with the hero on it of the highest priority; letting it go
// leaves the map empty; a finished quest, and a note about a character the
// maps do not hold, show none. The map page shows the world map: the
// second one once the player has it.
TEST_F(LogMapPages, TheLogsPickShowsItsMapAndTheMapPageTheWorldMap)
{
    Entity const Player = Hero();
    GiveMapItem(Player, "It_Map_World_OW1", true, 1);
    GiveMapItem(Player, "It_Map_Village", true, 5);
    GiveMapItem(Player, "It_Map_Harbor", true, 3);
    GiveMapItem(Player, "It_Map_Faraway", false, 9);
    AddLogQuest("Q_Wolves", gEQuestStatus_Running, gEInfoLocation_Harbor);
    AddLogQuest("Q_Herbs", gEQuestStatus_Success, gEInfoLocation_Main);

    ASSERT_TRUE(m_Hud.Open(gEHudPage_Log));
    ASSERT_EQ(Rows(), (CLogMapRows{"Q_Wolves", "Q_Herbs"}));
    EXPECT_EQ(Shown(m_pLogMap), "none") << "nothing picked";

    struct SCase
    {
        char const * m_pcPicked; // null: let go
        char const * m_pcQuest;  // the quest the map marks
        char const * m_pcShown;
    };
    SCase const arrCases[] = {
        {"Q_Wolves", "Q_Wolves", "It_Map_Village"},
        {nullptr, "", "none"},
        {"Q_Herbs", "Q_Herbs", "none"},
        {"Q_Wolves", "Q_Wolves", "It_Map_Village"},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcPicked ? Case.m_pcPicked : "let go");
        m_pLogList->SetSelectionIndex(Case.m_pcPicked ? RowOf(Case.m_pcPicked) : -1);
        EXPECT_STREQ(m_pLogMap->GetSelectedQuest().GetText(), Case.m_pcQuest);
        EXPECT_EQ(Shown(m_pLogMap), Case.m_pcShown);
        EXPECT_TRUE(m_pLogMap->GetDetails());
    }

    ASSERT_TRUE(m_Hud.Open(gEHudPage_Map));
    EXPECT_EQ(Shown(m_pWorldMap), "It_Map_World_OW1");
    GiveMapItem(Player, "It_Map_World_OW2", true, 1);
    ASSERT_TRUE(m_Hud.Open(gEHudPage_Log));
    ASSERT_TRUE(m_Hud.Open(gEHudPage_Map));
    EXPECT_EQ(Shown(m_pWorldMap), "It_Map_World_OW2");
}
