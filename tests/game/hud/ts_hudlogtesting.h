/*
 * Builds a complete game for each test and takes it down again in reverse. SetUp writes
 * configuration, string tables and mounts into a sandbox before the game starts, then enters the
 * sample world, attaches a GUI device and looks up the quest manager and info system. The helpers
 * fill those two systems and hang controls under one shared parent panel. Controls collect in a
 * list that TearDown releases before the panel, the GUI device and the game; the recording device
 * and its module go last.
 */
#ifndef TS_HUDLOGTESTING_H_INCLUDED
#define TS_HUDLOGTESTING_H_INCLUDED

// The log page's world: a running game in the sample start world with a
// string table of the test's texts, the quest manager and the info system
// of the game, the GUI module on the recording device with a panel to put
// controls under, and scripts bound by name that run what the test gives.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/components/gui/resources/window/ts_guiwindow2.h"
#include "engine/components/gui/ts_guidevice2.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/io/physical/ts_locadmin2.h"
#include "game/hud/ts_hudrecords.h"
#include "game/infos/ts_infomodule.h"
#include "game/infos/ts_infosystem.h"
#include "game/infos/ts_npcinfo.h"
#include "game/quests/ts_quest.h"
#include "game/quests/ts_questmanager.h"
#include "game/world/ts_world.h"
#include "tests/game/hud/ts_hudfixture.h"
#include "tests/game/ts_gametesting.h"
#include "tests/support/ts_headlessmountlist.h"
#include "tools/sampleworld/ts_sampleworldwriter.h"

class CHudLogWorld : public ::testing::Test
{
protected:
    // Every text the tests show, by key.
    static char const * LocTable()
    {
        // The first row names the columns and each later row is a key, a bar and its English text.
        // LOG_Long is 44 characters in five groups of eight, so it gives a test a long text with
        // four spaces at which it can be wrapped.
        return "ID|English_Text\r\n"
               "HUD2_Location_Harbor|Harbor\r\n"
               "HUD2_Location_Main|Main island\r\n"
               "FO_Trader_Bob|Bob\r\n"
               "FO_Teacher_Ann|Ann\r\n"
               "FO_Vip_Cyrus|Cyrus\r\n"
               "TOPIC_Wolves|Wolves at the farm\r\n"
               "TOPIC_Herbs|Herbs for the healer\r\n"
               "TOPIC_Ghost|A ghost\r\n"
               "NOTE_Bob|Sells weapons\r\n"
               "NOTE_Ann|Teaches archery\r\n"
               "NOTE_Cyrus|Knows the way\r\n"
               "NOTE_Gone|Has left\r\n"
               "LOG_Author|Farmer\r\n"
               "LOG_First|The farmer lost sheep.\r\n"
               "LOG_Second|Wolves were seen.\r\n"
               "LOG_Said|Kill them all.\r\n"
               "LOG_Long|aaaaaaaa bbbbbbbb cccccccc dddddddd eeeeeeee\r\n";
    }

    void SetUp() override
    {
        m_pModule = RKPanelkit_QueryModule();
        ASSERT_NE(m_pModule, nullptr);
        // The reference taken here is the fixture's own and is given back by the last line of
        // TearDown, so tests can read the recording even after a control has drawn and gone.
        m_pDevice = g_RKNewObject<CRecordingDevice>();
        m_pDevice->AddRef();
        m_pModule->SetDevice(m_pDevice);
        m_pGame = std::make_unique<CGameSandbox>();
        m_pGame->Files().Write(
            "bin/mountlist.ini",
            g_HeadlessMountList("..",
                                {"ini=data/ini", "appdata=data/appdata", "save=data/save", "statistics=data/statistics",
                                 "data/common/workspace", "data/common/projects", "data/common/templates",
                                 "data/common/meshes", "data/common/materials", "data/common/images",
                                 "data/common/effects", "data/common/physics", "data/compiled", "data/loc"}));
        // Two tables are set up, one per section. FO_MAP_Trader_Bob in focus.csv reads "Bob's
        // stall" while FO_Trader_Bob in doc.csv reads "Bob", so a test can tell which key was
        // shown.
        m_pGame->Files().Write("data/loc/loc.ini", "[strings]\r\nprefix=document\r\ncsv=#K4:/data/loc/doc.csv\r\n"
                                                   "bin=#K4:/data/loc/doc.bin\r\n"
                                                   "[focus]\r\nprefix=focus_unique\r\ncsv=#K4:/data/loc/focus.csv\r\n"
                                                   "bin=#K4:/data/loc/focus.bin\r\n");
        m_pGame->Files().Write("data/loc/focus.csv", "ID|English_Text\r\nFO_MAP_Trader_Bob|Bob's stall\r\n");
        m_pGame->Files().Write("data/loc/doc.csv", LocTable());
        ASSERT_EQ(m_pGame->Start(""), bEResult_Ok);
        // The admin used during Start is dropped first, so the language is set on the instance
        // that GetInstance hands out afterwards.
        eCLocAdmin2::Shutdown();
        eCLocAdmin2::GetInstance().SetTextLanguage(bCString("English"), TSFalse, TSTrue);
        // The world files must exist before StartWorld enters them; AddEntity later relies on
        // there being a current world.
        ASSERT_TRUE(g_WriteSampleWorld());
        ASSERT_NE(m_pGame->App().StartWorld(bCString("Projects"), bCString("K4_Startup")), nullptr);
        // The GUI module is a singleton. If the game already made one, m_pGuiModule stays empty
        // and TearDown leaves that module to its owner.
        if (!eCGuiModule2::GetInstance())
            m_pGuiModule = std::make_unique<eCGuiModule2>();
        m_pGuiDevice = std::make_unique<eCGuiDevice2>();
        eCGuiModule2::GetInstance()->SetGuiDevice(m_pGuiDevice.get());
        // The game's start puts its own device in: the drawing is watched
        // on the recording one.
        m_pModule->SetDevice(m_pDevice);
        // The reference from new stays with the fixture until TearDown. The panel has no parent
        // itself and serves as the parent window for MakeLive.
        m_pParent = new eCGuiPanel2;
        ASSERT_TRUE(m_pParent->Create("parent", bCPoint(0, 0), nullptr));
        // Both pointers are borrowed from the running game and are never released here; they are
        // of no use once m_pGame is reset.
        m_pQuests = gCQuestManager::GetInstance();
        ASSERT_NE(m_pQuests, nullptr);
        ASSERT_NE(gCInfoModule::GetInstance(), nullptr);
        m_pInfos = gCInfoModule::GetInstance()->GetSystem();
        ASSERT_NE(m_pInfos, nullptr);
    }
    void TearDown() override
    {
        // The controls are children of m_pParent, so their references are given up while the panel
        // still exists.
        for (eCGuiWindow2 * pWindow : m_arrOwned)
            pWindow->ReleaseReference();
        m_arrOwned.clear();
        if (m_pParent)
            m_pParent->ReleaseReference();
        m_pParent = nullptr;
        // The module holds a plain pointer to the device, so it is cleared before the unique_ptr
        // destroys the device. The module may be the game's own and still be alive at that point.
        if (eCGuiModule2::GetInstance())
            eCGuiModule2::GetInstance()->SetGuiDevice(nullptr);
        m_pGuiDevice.reset();
        m_pGuiModule.reset();
        m_pGame.reset();
        eCLocAdmin2::Shutdown();
        CFXGui::DestroyInstance();
        // The recording device is taken out of the module before either reference is dropped.
        m_pModule->SetDevice(nullptr);
        m_pModule->Release();
        m_pDevice->Release();
    }

    // A control made live under the panel at the size; the fixture releases
    // it.
    template <class T> T * MakeLive(TSI32 a_iWidth = 400, TSI32 a_iHeight = 200)
    {
        T * pControl = new T;
        // Listed before Create is tried, so TearDown releases the control even when the
        // expectation below fails.
        m_arrOwned.push_back(pControl);
        pControl->PostInitializeProperties();
        EXPECT_TRUE(pControl->Create("", bCPoint(0, 0), m_pParent->GetHandle()));
        pControl->SetSize(bCPoint(a_iWidth, a_iHeight));
        return pControl;
    }
    // A quest of the manager with its topic key, region and log entries
    // (author key, text key; empty for none).
    gCQuest * AddQuest(char const * a_pcName, char const * a_pcTopic, gEInfoLocation a_enuLocation,
                       std::vector<std::pair<std::string, std::string>> const & a_arrLog = {})
    {
        auto * pQuest = static_cast<gCQuest *>(gCQuest::CreateObject());
        pQuest->SetFileTitleA(bCString(a_pcName));
        pQuest->AccessLogTopic().SetID(bCString(a_pcTopic));
        pQuest->AccessLocationInfo() = a_enuLocation;
        // The first string of a pair becomes the speaker and the second the text: {"LOG_Author",
        // "LOG_First"} gives Farmer saying "The farmer lost sheep."
        for (auto const & Line : a_arrLog)
        {
            gCQuest::SLogEntry Entry;
            Entry.m_Speaker.SetID(bCString(Line.first.c_str()));
            Entry.m_Text.SetID(bCString(Line.second.c_str()));
            pQuest->AccessLogText().Add(Entry);
        }
        EXPECT_TRUE(m_pQuests->AddQuest(pQuest));
        // The manager has the quest by now, so the creation reference is given up. The pointer
        // returned is borrowed from the manager; callers must not release it.
        pQuest->ReleaseReference();
        return pQuest;
    }
    eCDynamicEntity * AddEntity(char const * a_pcName)
    {
        eCDynamicEntity * pEntity = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
        pEntity->SetName(bCString(a_pcName));
        return pEntity;
    }
    // A note about the entity of that name (none: a character that is gone).
    void AddNote(eCEntity * a_pEntity, gEInfoLocation a_enuLocation, TSI32 a_iType, char const * a_pcDescription)
    {
        gSNPCInfo Info;
        // A null entity gives a proxy that refers to nobody, which is how a test describes a
        // character that is gone.
        Info.m_Entity      = eCEntityProxy(a_pEntity);
        Info.m_enuLocation = a_enuLocation;
        Info.m_enuType     = static_cast<gEInfoNPCType>(a_iType);
        Info.m_Description.SetID(bCString(a_pcDescription));
        m_pInfos->AddNPCInfo(Info);
    }
    void Bind(char const * a_pcName, CHudTestScripts::FHandler a_fnHandler)
    {
        m_Scripts.Bind(a_pcName, std::move(a_fnHandler));
    }
    // The std::string is built while the temporary bCString still lives, so the result does not
    // depend on its buffer.
    static std::string Narrow(bCUnicodeString const & a_strText) { return bCString(a_strText).GetText(); }
    static std::string Narrow(std::u16string const & a_strText) { return Narrow(bCUnicodeString(a_strText.c_str())); }

    IRKModulePanelkit *           m_pModule = nullptr;
    CRecordingDevice *            m_pDevice = nullptr;
    // Empty until SetUp, whereas m_Scripts is a plain member that is built together with the
    // fixture.
    std::unique_ptr<CGameSandbox> m_pGame;
    // Made before the game starts, so that the game takes it as its script
    // admin.
    CHudTestScripts               m_Scripts;
    std::unique_ptr<eCGuiModule2> m_pGuiModule;
    std::unique_ptr<eCGuiDevice2> m_pGuiDevice;
    eCGuiPanel2 *                 m_pParent = nullptr;
    gCQuestManager *              m_pQuests = nullptr;
    gCInfoSystem *                m_pInfos  = nullptr;
    // Each entry stands for one reference, released once in TearDown.
    std::vector<eCGuiWindow2 *>   m_arrOwned;
};

#endif
