#include <gtest/gtest.h>

#include <string>

#include "engine/io/archivesystem/ts_archivemanager.h"
#include "engine/ts_filesandbox.h"
#include "game/quests/ts_quest.h"
#include "game/quests/ts_questmanager.h"
#include "ts_gametesting.h"

namespace
{
    char const * const g_pcQuestRawFolder = "#K4:/data/raw/quests/";

    // A mounted data folder with the raw quest folder and the compiled
    // library's, and a manager of its own.
    class QuestLibrary : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            m_Sandbox.MakeFolder("data/raw/quests");
            m_Sandbox.MakeFolder("data/compiled/library");
            ASSERT_TRUE(m_Sandbox.Mount(CEngineFileSandbox::DataMountList()));
            m_pManager = new gCQuestManager;
        }
        void TearDown() override { m_pManager->ReleaseReference(); }

        static void SaveQuest(char const * a_pcTitle, gEQuestType a_enuType, char const * a_pcDelivery)
        {
            auto * pQuest = static_cast<gCQuest *>(gCQuest::CreateObject());
            pQuest->SetType(a_enuType);
            gCQuest::gSDeliveryEntity Entity;
            Entity.m_strEntity = a_pcDelivery;
            Entity.m_u32Amount = 4;
            pQuest->AccessDeliveryEntities().Add(Entity);
            EXPECT_TRUE(pQuest->SaveRawAs(bCString(a_pcTitle), bCString(g_pcQuestRawFolder)));
            pQuest->ReleaseReference();
        }

        CEngineFileSandbox m_Sandbox;
        gCQuestManager *   m_pManager = nullptr;
    };
} // namespace

TEST_F(QuestLibrary, TheLibraryFindsQuestsByNameInAnyCaseAndListsThemByType)
{
    SaveQuest("Q_Wolves", gEQuestType_Kill, "Wolf");
    SaveQuest("Q_Herbs", gEQuestType_HasItems, "It_Herb");
    SaveQuest("Q_Bears", gEQuestType_Kill, "Bear");
    std::string const strBroken = "<Document ClassName=\"gCQuest\"";
    ASSERT_TRUE(eCArchiveManager::GetInstance().SaveFile(bCString("#K4:/data/raw/quests/Broken.xqst"), strBroken.data(),
                                                         static_cast<TSU32>(strBroken.size())));
    EXPECT_EQ(m_pManager->GetQuest(bCString("Q_Wolves")), nullptr) << "nothing read yet";
    ASSERT_TRUE(m_pManager->ReadQuests());
    EXPECT_EQ(m_pManager->GetQuestCount(), 3);
    gCQuest * pWolves = m_pManager->GetQuest(bCString("Q_WOLVES"));
    ASSERT_NE(pWolves, nullptr);
    EXPECT_EQ(m_pManager->GetQuest(bCString("q_wolves")), pWolves);
    EXPECT_STREQ(pWolves->GetName().GetText(), "Q_Wolves");
    ASSERT_EQ(pWolves->GetDeliveryEntities().GetCount(), 1);
    EXPECT_STREQ(pWolves->GetDeliveryEntities()[0].m_strEntity.GetText(), "Wolf");
    EXPECT_EQ(pWolves->GetDeliveryEntities()[0].m_u32Amount, 4u);
    EXPECT_EQ(m_pManager->GetQuest(bCString("Broken")), nullptr);

    EXPECT_EQ(m_pManager->GetQuestCount(gEQuestType_Kill), 2);
    EXPECT_EQ(m_pManager->GetQuestCount(gEQuestType_HasItems), 1);
    for (TSI32 iType : {-1, 9, 14, 1000})
        EXPECT_EQ(m_pManager->GetQuestCount(static_cast<gEQuestType>(iType)), 0) << iType;
    // All quests, the type lists in type order.
    ASSERT_NE(m_pManager->GetQuestAt(0), nullptr);
    EXPECT_STREQ(m_pManager->GetQuestAt(0)->GetName().GetText(), "Q_Herbs");
    ASSERT_NE(m_pManager->GetQuestAt(2), nullptr);
    EXPECT_EQ(m_pManager->GetQuestAt(2)->GetType().GetValue(), gEQuestType_Kill);
    EXPECT_EQ(m_pManager->GetQuestAt(3), nullptr);
    EXPECT_EQ(m_pManager->GetQuestAt(-1), nullptr);
    EXPECT_EQ(m_pManager->GetCurrentChapter(), 0u);

    // A second manager reads the compiled library the first one wrote.
    auto * pAgain = new gCQuestManager;
    EXPECT_TRUE(pAgain->ReadQuests());
    EXPECT_EQ(pAgain->GetQuestCount(), 3);
    ASSERT_NE(pAgain->GetQuest(bCString("q_herbs")), nullptr);
    EXPECT_EQ(pAgain->GetQuest(bCString("q_herbs"))->GetDeliveryEntities()[0].m_u32Amount, 4u);
    pAgain->ReleaseReference();
}

// The game makes the quest manager at start-up.
TEST(QuestManager, TheGameStartsTheQuestManager)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    gCQuestManager * pManager = gCQuestManager::GetInstance();
    ASSERT_NE(pManager, nullptr);
    EXPECT_EQ(pManager->GetQuestCount(), 0) << "the sample data has no quests";
    EXPECT_EQ(pManager->GetQuest(bCString("Anything")), nullptr);
}
