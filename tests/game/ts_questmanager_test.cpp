/*
 * Tests the quest manager as a library of quests: reading raw and compiled quests, finding them by
 * name, listing them by type, editing them, closing them by chapter and keeping their state in the
 * save block. The QuestLibrary fixture gives each test a mounted data folder and a manager with no
 * quests. SaveQuest puts a quest on disk only, while QuestOfManager adds one straight to a manager
 * without a file. The last tests import old ini quests through a quest itself and check the player
 * keyword without a running game.
 */
#include <gtest/gtest.h>

#include <string>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/ts_faultcapture.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "engine/ts_filesandbox.h"
#include "game/quests/ts_quest.h"
#include "game/quests/ts_questmanager.h"
#include "ts_gametesting.h"

namespace
{
    // Ends with a slash, since the file name is put right behind it. It names the same place as
    // the "data/raw/quests" folder that SetUp makes in the sandbox.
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
        // Runs before the members are destroyed, so the manager goes while the sandbox is still
        // there.
        void TearDown() override { m_pManager->ReleaseReference(); }

        // The quest object is gone after the call; a manager knows the quest only after ReadQuests
        // or LoadRawQuest. The amount is 4 for every quest, which the tests rely on when they
        // check what was read.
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
    // The start tag isn't closed, so this is no complete XML document. One unreadable file mustn't
    // stop the library: ReadQuests still succeeds with the other three.
    std::string const strBroken = "<Document ClassName=\"gCQuest\"";
    ASSERT_TRUE(eCArchiveManager::GetInstance().SaveFile(bCString("#K4:/data/raw/quests/Broken.xqst"), strBroken.data(),
                                                         static_cast<TSU32>(strBroken.size())));
    EXPECT_EQ(m_pManager->GetQuest(bCString("Q_Wolves")), nullptr) << "nothing read yet";
    ASSERT_TRUE(m_pManager->ReadQuests());
    EXPECT_EQ(m_pManager->GetQuestCount(), 3);
    gCQuest * pWolves = m_pManager->GetQuest(bCString("Q_WOLVES"));
    ASSERT_NE(pWolves, nullptr);
    // Both spellings lead to the same object, while its name keeps the case it was saved with.
    EXPECT_EQ(m_pManager->GetQuest(bCString("q_wolves")), pWolves);
    EXPECT_STREQ(pWolves->GetName().GetText(), "Q_Wolves");
    ASSERT_EQ(pWolves->GetDeliveryEntities().GetCount(), 1);
    EXPECT_STREQ(pWolves->GetDeliveryEntities()[0].m_strEntity.GetText(), "Wolf");
    EXPECT_EQ(pWolves->GetDeliveryEntities()[0].m_u32Amount, 4u);
    EXPECT_EQ(m_pManager->GetQuest(bCString("Broken")), nullptr);

    EXPECT_EQ(m_pManager->GetQuestCount(gEQuestType_Kill), 2);
    EXPECT_EQ(m_pManager->GetQuestCount(gEQuestType_HasItems), 1);
    // Values without a list of their own, below the types, in a gap between them or beyond the
    // end, count as 0.
    for (TSI32 iType : {-1, 9, 14, 1000})
        EXPECT_EQ(m_pManager->GetQuestCount(static_cast<gEQuestType>(iType)), 0) << iType;
    // All quests, the type lists in type order.
    ASSERT_NE(m_pManager->GetQuestAt(0), nullptr);
    // Q_Wolves was saved first, yet Q_Herbs has index 0, because the list of gEQuestType_HasItems
    // comes before that of gEQuestType_Kill. The two Kill quests take indexes 1 and 2.
    EXPECT_STREQ(m_pManager->GetQuestAt(0)->GetName().GetText(), "Q_Herbs");
    ASSERT_NE(m_pManager->GetQuestAt(2), nullptr);
    EXPECT_EQ(m_pManager->GetQuestAt(2)->GetType().GetValue(), gEQuestType_Kill);
    // An index outside 0 to 2 gives null, so a loop over the quests may also end on that.
    EXPECT_EQ(m_pManager->GetQuestAt(3), nullptr);
    EXPECT_EQ(m_pManager->GetQuestAt(-1), nullptr);
    EXPECT_EQ(m_pManager->GetCurrentChapter(), 0u);

    // A second manager reads the compiled library the first one wrote.
    auto * pAgain = new gCQuestManager;
    EXPECT_TRUE(pAgain->ReadQuests());
    EXPECT_EQ(pAgain->GetQuestCount(), 3);
    ASSERT_NE(pAgain->GetQuest(bCString("q_herbs")), nullptr);
    // The delivery list survives the way through the compiled library, not just the name and the
    // type.
    EXPECT_EQ(pAgain->GetQuest(bCString("q_herbs"))->GetDeliveryEntities()[0].m_u32Amount, 4u);
    pAgain->ReleaseReference();
}

// The game makes the quest manager at start-up.
TEST(QuestManager, TheGameStartsTheQuestManager)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    // The instance exists once Start has succeeded. The test only borrows it and doesn't release
    // it.
    gCQuestManager * pManager = gCQuestManager::GetInstance();
    ASSERT_NE(pManager, nullptr);
    EXPECT_EQ(pManager->GetQuestCount(), 0) << "the sample data has no quests";
    EXPECT_EQ(pManager->GetQuest(bCString("Anything")), nullptr);
}

namespace
{
    // Reaches the manager's save block.
    struct CQuestManagerSaveAccess : gCQuestManager
    {
        // Protected members can be named through the derived struct only, hence the pointer to
        // member. It is then called on the manager passed in, which needn't be a
        // CQuestManagerSaveAccess; no object of that struct is ever made.
        static bEResult Write(gCQuestManager & a_Manager, bCOStream & a_Stream)
        {
            return (a_Manager.*(&CQuestManagerSaveAccess::WriteSaveGame))(a_Stream);
        }
        static bEResult Read(gCQuestManager & a_Manager, bCIStream & a_Stream)
        {
            return (a_Manager.*(&CQuestManagerSaveAccess::ReadSaveGame))(a_Stream);
        }
    };

    // Makes a quest with one delivery entity, adds it and gives up its own reference. The returned
    // pointer is borrowed: it stays good because the manager holds the quest, so it mustn't be
    // released or used after the manager is gone.
    gCQuest * QuestOfManager(gCQuestManager & a_Manager, char const * a_pcName, TSI32 a_iEndChapter = -1)
    {
        auto * pQuest = static_cast<gCQuest *>(gCQuest::CreateObject());
        pQuest->SetFileTitleA(bCString(a_pcName));
        pQuest->SetEndChapter(a_iEndChapter);
        gCQuest::gSDeliveryEntity Entity;
        Entity.m_strEntity = "Wolf";
        pQuest->AccessDeliveryEntities().Add(Entity);
        EXPECT_TRUE(a_Manager.AddQuest(pQuest));
        pQuest->ReleaseReference();
        return pQuest;
    }
} // namespace

// The block: version, chapter, count, then each quest's key and runtime
// record; a record of a quest the library lost is passed over.
TEST_F(QuestLibrary, TheSaveBlockKeepsEveryQuestsStateAndPassesOverLostQuests)
{
    gCQuest * pWolves = QuestOfManager(*m_pManager, "Q_Wolves");
    gCQuest * pHerbs  = QuestOfManager(*m_pManager, "Q_Herbs");
    pWolves->SetStatus(gEQuestStatus_Running);
    pWolves->AccessDeliveryEntities()[0].m_u32Counter = 2;
    pHerbs->SetStatus(gEQuestStatus_Failed);
    // The quests have no last chapter, so the change doesn't touch the states set above.
    m_pManager->SetCurrentChapter(2, TSTrue);
    bCMemoryStream Block;
    ASSERT_EQ(CQuestManagerSaveAccess::Write(*m_pManager, Block), bEResult_Ok);

    bCMemoryStream Expected;
    Expected.Write(static_cast<TSU16>(3));
    // The first 2 is the chapter, the second the number of quests.
    Expected.Write(static_cast<TSU32>(2));
    Expected.Write(static_cast<TSU32>(2));
    // Records stand in the order in which the quests were added; both have the same type.
    for (gCQuest * pQuest : {pWolves, pHerbs})
    {
        Expected.Write(pQuest->GetFileKey());
        pQuest->WriteRuntimeData(Expected);
    }
    // Compared first and fatally, so a wrong length is reported as such before the bytes are
    // compared.
    ASSERT_EQ(Block.GetSize(), Expected.GetSize());
    Block.Seek(0, bEStreamSeekMode_Begin);
    Expected.Seek(0, bEStreamSeekMode_Begin);
    EXPECT_EQ(std::string(reinterpret_cast<char const *>(Block.GetBuffer(static_cast<TSU32>(Block.GetSize()))),
                          static_cast<std::size_t>(Block.GetSize())),
              std::string(reinterpret_cast<char const *>(Expected.GetBuffer(static_cast<TSU32>(Expected.GetSize()))),
                          static_cast<std::size_t>(Expected.GetSize())));

    // Another library that lost Q_Herbs and knows Q_Bears reads the block.
    auto *    pOther      = new gCQuestManager;
    // Spelled differently from the key in the block, which must still find this quest.
    gCQuest * pOtherWolf  = QuestOfManager(*pOther, "Q_WOLVES");
    gCQuest * pOtherBears = QuestOfManager(*pOther, "Q_Bears");
    pOtherBears->SetStatus(gEQuestStatus_Won);
    // The lost quest's record stands first.
    bCMemoryStream Swapped;
    Swapped.Write(static_cast<TSU16>(3));
    Swapped.Write(static_cast<TSU32>(2));
    Swapped.Write(static_cast<TSU32>(2));
    // The reader has no quest to fill with this record but must consume exactly its length. If it
    // took too few or too many bytes, the record of Q_Wolves behind it would be read from the
    // wrong place.
    Swapped.Write(pHerbs->GetFileKey());
    pHerbs->WriteRuntimeData(Swapped);
    Swapped.Write(bCString("Q_Wolves"));
    pWolves->WriteRuntimeData(Swapped);
    Swapped.Seek(0, bEStreamSeekMode_Begin);
    EXPECT_EQ(CQuestManagerSaveAccess::Read(*pOther, Swapped), bEResult_Ok);
    EXPECT_FALSE(Swapped.IsFailed());
    EXPECT_EQ(Swapped.GetRemainingSize(), 0);
    EXPECT_EQ(pOther->GetCurrentChapter(), 2u);
    EXPECT_EQ(pOtherWolf->GetStatus().GetValue(), gEQuestStatus_Running);
    EXPECT_EQ(pOtherWolf->GetDeliveryEntities()[0].m_u32Counter, 2u);
    EXPECT_EQ(pOtherBears->GetStatus().GetValue(), gEQuestStatus_Won) << "not in the block: kept";

    // Version 2 has no chapter, version 1 nothing at all.
    for (TSU16 u16Version : {1, 2})
    {
        bCMemoryStream Old;
        Old.Write(u16Version);
        Old.Write(static_cast<TSU32>(0));
        Old.Seek(0, bEStreamSeekMode_Begin);
        pOther->SetCurrentChapter(5, TSTrue);
        EXPECT_EQ(CQuestManagerSaveAccess::Read(*pOther, Old), bEResult_Ok);
        EXPECT_EQ(pOther->GetCurrentChapter(), 5u) << u16Version;
        EXPECT_EQ(Old.GetRemainingSize(), u16Version == 1 ? 4 : 0) << u16Version;
    }

    // A count beyond the block fails the read with a report.
    {
        FaultCapture   Faults;
        bCMemoryStream Damaged;
        Damaged.Write(static_cast<TSU16>(3));
        Damaged.Write(static_cast<TSU32>(1));
        // No byte follows this count, so not even one of the million records can be there.
        Damaged.Write(static_cast<TSU32>(1000000));
        Damaged.Seek(0, bEStreamSeekMode_Begin);
        // As with a quest's runtime record, the result is bEResult_Ok and the damage shows only on
        // the stream and in the report.
        EXPECT_EQ(CQuestManagerSaveAccess::Read(*pOther, Damaged), bEResult_Ok);
        EXPECT_TRUE(Damaged.IsFailed());
        EXPECT_TRUE(Faults.Reported("the quest count exceeds it"));
        EXPECT_EQ(pOtherWolf->GetStatus().GetValue(), gEQuestStatus_Running);
    }
    pOther->ReleaseReference();
}

// A chapter after a quest's last one closes it: an open quest becomes
// obsolete, a running one cancelled; others and quests without a last
// chapter stay.
TEST_F(QuestLibrary, AChapterAfterAQuestsLastOneClosesIt)
{
    // Chapter 3 comes after 2, so quests ending with 2 are closed, while Q_Current, ending with 3,
    // may still run. Q_Endless has -1, which must be taken as no end and not as a number below 3,
    // or it would be cancelled here.
    gCQuest * pOpen    = QuestOfManager(*m_pManager, "Q_Open", 2);
    gCQuest * pRunning = QuestOfManager(*m_pManager, "Q_Running", 2);
    gCQuest * pDone    = QuestOfManager(*m_pManager, "Q_Done", 2);
    gCQuest * pCurrent = QuestOfManager(*m_pManager, "Q_Current", 3);
    gCQuest * pEndless = QuestOfManager(*m_pManager, "Q_Endless");
    pRunning->SetStatus(gEQuestStatus_Running);
    pDone->SetStatus(gEQuestStatus_Success);
    pEndless->SetStatus(gEQuestStatus_Running);
    // The states must be set before this call, since it is the change of chapter that looks at
    // them and closes quests.
    m_pManager->SetCurrentChapter(3, TSTrue);
    EXPECT_EQ(m_pManager->GetCurrentChapter(), 3u);
    EXPECT_EQ(pOpen->GetStatus().GetValue(), gEQuestStatus_Obsolete);
    EXPECT_EQ(pRunning->GetStatus().GetValue(), gEQuestStatus_Cancelled);
    EXPECT_EQ(pDone->GetStatus().GetValue(), gEQuestStatus_Success);
    EXPECT_EQ(pCurrent->GetStatus().GetValue(), gEQuestStatus_Open);
    EXPECT_EQ(pEndless->GetStatus().GetValue(), gEQuestStatus_Running);
}

// Editing the library: a raw document loads under its name (a known quest
// only on reload), is saved by name, a quest is renamed with every finished
// quest list following, and removed.
TEST_F(QuestLibrary, RawQuestsLoadSaveRenameAndLeaveTheLibrary)
{
    SaveQuest("Q_Wolves", gEQuestType_Kill, "Wolf");
    ASSERT_TRUE(m_pManager->ReadQuests());
    // Saved after the library was read, so the manager doesn't know it until it is loaded by name.
    SaveQuest("Q_Later", gEQuestType_HasItems, "It_Herb");
    EXPECT_EQ(m_pManager->GetQuest(bCString("Q_Later")), nullptr);
    gCQuest * pLater = m_pManager->LoadRawQuest(bCString("Q_Later"), TSFalse);
    ASSERT_NE(pLater, nullptr);
    EXPECT_EQ(m_pManager->GetQuest(bCString("q_later")), pLater);
    EXPECT_EQ(m_pManager->GetQuestCount(gEQuestType_HasItems), 1);
    // Without the reload flag a known quest comes back as the same object, so changes made in
    // memory aren't lost.
    EXPECT_EQ(m_pManager->LoadRawQuest(bCString("Q_Later"), TSFalse), pLater) << "known: unchanged";
    EXPECT_EQ(m_pManager->LoadRawQuest(bCString("Q_Missing"), TSFalse), nullptr);

    // Saved by name; reloading reads the saved document.
    pLater->AccessDeliveryEntities()[0].m_u32Amount = 9;
    // The quest is looked up in any case, as in GetQuest; a name the library doesn't know saves
    // nothing and returns false.
    EXPECT_TRUE(m_pManager->SaveRawQuest(bCString("Q_LATER")));
    EXPECT_FALSE(m_pManager->SaveRawQuest(bCString("Q_Missing")));
    // From here on the test uses the returned pointer and no longer pLater; a pointer from before
    // a reload shouldn't be counted on.
    gCQuest * pReloaded = m_pManager->LoadRawQuest(bCString("Q_Later"), TSTrue);
    ASSERT_NE(pReloaded, nullptr);
    EXPECT_EQ(pReloaded->GetDeliveryEntities()[0].m_u32Amount, 9u);
    EXPECT_EQ(m_pManager->GetQuestCount(gEQuestType_HasItems), 1) << "listed once";
    m_Sandbox.MakeFolder("data/raw/other");
    // Takes a folder and not a file name; the file becomes the quest's name with the raw
    // extension, here Q_Later.xqst.
    EXPECT_TRUE(m_pManager->SaveRawQuestAs(bCString("Q_Later"), bCString("#K4:/data/raw/other/")));
    gCQuest * pCopy = gCQuest::LoadRaw(bCString("#K4:/data/raw/other/Q_Later.xqst"));
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(pCopy->GetDeliveryEntities()[0].m_u32Amount, 9u);
    // This copy was loaded past the manager, so the test has to release it itself.
    pCopy->ReleaseReference();

    // Renaming: refused for equal, unknown and taken names.
    gCQuest * pWolves = m_pManager->GetQuest(bCString("Q_Wolves"));
    ASSERT_NE(pWolves, nullptr);
    pWolves->AccessFinishedQuests().Add(bCString("Q_Later"));
    EXPECT_FALSE(m_pManager->RenameQuest(bCString("Q_Later"), bCString("Q_Later")));
    EXPECT_FALSE(m_pManager->RenameQuest(bCString("Q_Nobody"), bCString("Q_New")));
    // The new name is taken by Q_Wolves, although in another case: names that differ only in case
    // are one name to the library.
    EXPECT_FALSE(m_pManager->RenameQuest(bCString("Q_Later"), bCString("q_wolves")));
    EXPECT_TRUE(m_pManager->RenameQuest(bCString("Q_Later"), bCString("Q_Herbs")));
    EXPECT_EQ(m_pManager->GetQuest(bCString("Q_Later")), nullptr);
    // The object stays the same and is only filed under the new name, so pointers to it outlive a
    // rename.
    EXPECT_EQ(m_pManager->GetQuest(bCString("Q_Herbs")), pReloaded);
    EXPECT_STREQ(pReloaded->GetName().GetText(), "Q_Herbs");
    EXPECT_EQ(m_pManager->GetQuestCount(gEQuestType_HasItems), 1);
    // Q_Wolves named Q_Later as a quest to finish first. Without this update it would wait for a
    // name that no longer exists.
    EXPECT_STREQ(pWolves->GetFinishedQuests()[0].GetText(), "Q_Herbs");

    EXPECT_TRUE(m_pManager->RemoveQuest(bCString("Q_HERBS")));
    EXPECT_FALSE(m_pManager->RemoveQuest(bCString("Q_Herbs")));
    // The cast picks the overload that takes a quest; a null there is refused and not followed.
    EXPECT_FALSE(m_pManager->RemoveQuest(static_cast<gCQuest *>(nullptr)));
    EXPECT_EQ(m_pManager->GetQuestCount(), 1);
    EXPECT_EQ(m_pManager->GetQuestCount(gEQuestType_HasItems), 0);
    EXPECT_EQ(m_pManager->GetQuestAt(1), nullptr);
}

// An old ini quest: the section "Quest" fills the quest; the delivery
// lists line up by position, and a longer list of amounts or counters
// extends the entities. Lists longer than 1,024 entries are cut.
TEST_F(QuestLibrary, AnOldIniQuestFillsTheQuestAndLongListsAreCut)
{
    // By position this gives Wolf with amount 3 and counter 1, then Bear, then a third entity that
    // has the amount 2 but no name. The blanks around Q_A and Q_B aren't part of the names. Type 2
    // is gEQuestType_Kill.
    std::string const strIni = "[Quest]\r\nName=Q_Old\r\nType=2\r\nFinishedQuests= Q_A ; Q_B\r\nLogTopic=QUEST_Old\r\n"
                               "ExperiencePoints=150\r\nDeliveryEntities=Wolf;Bear\r\nDeliveryAmounts=3;1;2\r\n"
                               "DeliveryCounter=1\r\nDestinationEntity=Camp\r\nRunningTimeYears=1\r\n"
                               "RunningTimeDays=2\r\nRunningTimeHours=3\r\n";
    ASSERT_TRUE(eCArchiveManager::GetInstance().SaveFile(bCString("#K4:/data/raw/quests/Old.ini"), strIni.data(),
                                                         static_cast<TSU32>(strIni.size())));
    auto *   pQuest = static_cast<gCQuest *>(gCQuest::CreateObject());
    bCString strName;
    // The name in the file is handed back through the second argument, for the caller to file the
    // quest under.
    ASSERT_TRUE(pQuest->ImportOldData(bCString("#K4:/data/raw/quests/Old.ini"), strName));
    EXPECT_STREQ(strName.GetText(), "Q_Old");
    EXPECT_EQ(pQuest->GetType().GetValue(), gEQuestType_Kill);
    ASSERT_EQ(pQuest->GetFinishedQuests().GetCount(), 2);
    EXPECT_STREQ(pQuest->GetFinishedQuests()[1].GetText(), "Q_B");
    EXPECT_STREQ(pQuest->GetLogTopic().GetID().GetText(), "QUEST_Old");
    EXPECT_EQ(pQuest->GetExperiencePoints(), 150u);
    auto const & arrEntities = pQuest->GetDeliveryEntities();
    ASSERT_EQ(arrEntities.GetCount(), 3);
    EXPECT_STREQ(arrEntities[1].m_strEntity.GetText(), "Bear");
    EXPECT_EQ(arrEntities[0].m_u32Amount, 3u);
    EXPECT_EQ(arrEntities[0].m_u32Counter, 1u);
    EXPECT_EQ(arrEntities[2].m_u32Amount, 2u);
    EXPECT_TRUE(arrEntities[2].m_strEntity.IsEmpty());
    EXPECT_STREQ(pQuest->GetDestinationEntity().GetText(), "Camp");
    EXPECT_EQ(pQuest->GetRunningTimeYears(), 1u);
    EXPECT_EQ(pQuest->GetRunningTimeDays(), 2u);
    EXPECT_EQ(pQuest->GetRunningTimeHours(), 3u);
    EXPECT_FALSE(pQuest->ImportOldData(bCString("#K4:/data/raw/quests/Missing.ini"), strName));

    std::string strLong = "[Quest]\r\nDeliveryEntities=";
    // Builds E0;E1; and so on up to E1099, with a separator before every entry but the first. Of
    // these 1,100 entries the last 76 are cut.
    for (int i = 0; i < 1100; ++i)
        strLong += (i ? ";E" : "E") + std::to_string(i);
    strLong += "\r\n";
    ASSERT_TRUE(eCArchiveManager::GetInstance().SaveFile(bCString("#K4:/data/raw/quests/Long.ini"), strLong.data(),
                                                         static_cast<TSU32>(strLong.size())));
    {
        FaultCapture Faults;
        // The quest still holds three entities from the first import. The count is 1024 and not
        // 1027, so an import starts the list over.
        ASSERT_TRUE(pQuest->ImportOldData(bCString("#K4:/data/raw/quests/Long.ini"), strName));
        EXPECT_EQ(pQuest->GetDeliveryEntities().GetCount(), 1024);
        EXPECT_TRUE(Faults.Reported("cut at 1024 entries"));
    }
    pQuest->ReleaseReference();
}

// Without a session there is no player: the keyword names nothing and two
// keywords are not equal.
TEST(QuestKeyword, WithoutAPlayerTheKeywordNamesNothing)
{
    // The keyword matches in any case but only as a whole word, so a longer word that begins with
    // it is no keyword.
    EXPECT_TRUE(gCQuest::IsValidEntityKeyword(bCString("PlAyEr")));
    EXPECT_FALSE(gCQuest::IsValidEntityKeyword(bCString("players")));
    EXPECT_EQ(gCQuest::GetEntityByKeyword(bCString("player")), nullptr);
    // The keyword stands for an entity, not for its own text. With no player it stands for none,
    // and two missing entities don't count as the same one.
    EXPECT_FALSE(gCQuest::IsEqualEntity(bCString("player"), bCString("player")));
    EXPECT_FALSE(gCQuest::IsEqualEntity(bCString("player"), bCString("PC_Hero")));
    // Names that are no keywords are equal by their text, even though no such entity exists here.
    EXPECT_TRUE(gCQuest::IsEqualEntity(bCString("Wolf"), bCString("Wolf")));
}
