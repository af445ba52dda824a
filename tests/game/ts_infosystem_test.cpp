/*
 * Takes infos through their stored forms: raw documents, the compiled library and the exported
 * text table. The first fixture mounts empty folders, which the tests fill with raw documents for
 * a gCInfoSystem to load, reload and save. The second mounts a text table and lets the system
 * rewrite it from the keys its infos' commands report. Objects are counted: a test releases what
 * it made once the info or the library holds it, and checks command counts after each reading to
 * catch doubled content.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/io/archivesystem/ts_archivemanager.h"
#include "engine/io/physical/ts_locadmin2.h"
#include "engine/ts_filesandbox.h"
#include "engine/ts_loctesting.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infocommandsay.h"
#include "game/infos/ts_infosystem.h"
#include "ts_infotesting.h"

namespace
{
    char const * const g_pcRawFolder = "#K4:/data/raw/infos/";

    // A mounted data folder with the raw info folder and the compiled
    // library's.
    class InfoLibrary : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            m_Sandbox.MakeFolder("data/raw/infos");
            m_Sandbox.MakeFolder("data/compiled/library");
            ASSERT_TRUE(m_Sandbox.Mount(CEngineFileSandbox::DataMountList()));
        }

        // Saves an info with one Say command as a raw document.
        static void SaveInfo(char const * a_pcTitle, char const * a_pcOwner)
        {
            // The name is left empty, so a name found after loading can only come from the file
            // title.
            gCInfo * pInfo = NewInfo("");
            pInfo->SetOwner(bCString(a_pcOwner));
            pInfo->InsertComSeqItem(gEInfoCommand_Say);
            // EXPECT and not ASSERT: a fatal failure would return at once and skip the release
            // below.
            EXPECT_TRUE(pInfo->SaveRawAs(bCString(a_pcTitle), bCString(g_pcRawFolder)));
            pInfo->ReleaseReference();
        }

        static void WriteRaw(char const * a_pcName, std::string const & a_strText)
        {
            // The text is saved through the archive manager, so the same mounted path serves for
            // writing and for loading.
            std::string const strPath = std::string(g_pcRawFolder) + a_pcName;
            ASSERT_TRUE(eCArchiveManager::GetInstance().SaveFile(bCString(strPath.c_str()), a_strText.data(),
                                                                 static_cast<TSU32>(a_strText.size())));
        }

        CEngineFileSandbox m_Sandbox;
    };
} // namespace

TEST_F(InfoLibrary, LoadReadsEveryInfoDocumentNamedAfterItsFileAndSkipsABrokenOne)
{
    SaveInfo("Trader_Hello", "Trader");
    SaveInfo("Smith_Sword", "Smith");
    // The text ends inside its opening tag, so it can't be parsed; Load must still succeed with
    // the other two documents.
    WriteRaw("Broken.xinf", "<Document ClassName=\"gCInfo\"");
    gCInfoSystem System;
    // Set beforehand to show that Load clears the game variables of the system it fills.
    System.SetGameVariable(bCString("Gate"), 1);
    EXPECT_TRUE(System.Load());
    EXPECT_FALSE(System.GameVariableExists(bCString("Gate")));
    ASSERT_EQ(System.GetAllInfos().GetCount(), 2);
    // Names are found whatever their case: the document was saved as Trader_Hello.
    gCInfo * pInfo = System.GetInfoPS(bCString("TRADER_HELLO"));
    ASSERT_NE(pInfo, nullptr);
    EXPECT_STREQ(pInfo->GetName().GetText(), "Trader_Hello") << "the file title";
    EXPECT_STREQ(pInfo->GetOwner().GetText(), "Trader");
    EXPECT_EQ(pInfo->GetComSeqItemCount(), 1);
    EXPECT_EQ(System.GetInfoPS(bCString("Broken")), nullptr);

    // Importing the raw documents again replaces the infos; nothing doubles.
    EXPECT_TRUE(System.ReloadRawInfos());
    ASSERT_EQ(System.GetAllInfos().GetCount(), 2);
    // Looked up afresh, because the reload replaced the infos and the earlier pointer must not be
    // used any more.
    pInfo = System.GetInfoPS(bCString("smith_sword"));
    ASSERT_NE(pInfo, nullptr);
    EXPECT_EQ(pInfo->GetComSeqItemCount(), 1);

    // The document read again in place (an editor's reload) keeps one
    // command too.
    ASSERT_TRUE(pInfo->ReloadRaw());
    EXPECT_EQ(pInfo->GetComSeqItemCount(), 1);

    // A second load reads the compiled library the first one wrote.
    gCInfoSystem Again;
    EXPECT_TRUE(Again.Load());
    EXPECT_EQ(Again.GetAllInfos().GetCount(), 2);
    ASSERT_NE(Again.GetInfoPS(bCString("trader_hello")), nullptr);
    EXPECT_EQ(Again.GetInfoPS(bCString("trader_hello"))->GetComSeqItemCount(), 1);
}

namespace
{
    class InfoTableExport : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // One key that a command will confirm and two that none will; the second of these
            // lacks the INFO_ prefix.
            ASSERT_TRUE(g_MountLocSandbox(m_Sandbox, g_LocIni("info"),
                                          "ID|English_Text\r\nINFO_Line|Hi\r\nINFO_Stale|Old\r\nOther_Stale|Gone\r\n"));
            eCLocAdmin2::GetInstance().SetTextLanguage(bCString("English"), TSFalse, TSTrue);
        }
        void TearDown() override { eCLocAdmin2::Shutdown(); }

        CEngineFileSandbox m_Sandbox;
    };
} // namespace

TEST_F(InfoTableExport, TheExportWritesEveryConfirmedKeyDropsTheRestAndWritesTheFile)
{
    gCInfoSystem System;
    gCInfo *     pInfo = NewInfo("Info_Export");
    pInfo->SetFileTitleA(bCString("Info_Export"));
    // INFO_Line is already in the table and INFO_Fresh is not, so the export has to keep one row
    // and add another.
    for (char const * pcKey : {"INFO_Line", "INFO_Fresh"})
    {
        // The probe answers GetTableKeys with the key of its text, which makes it a command that
        // uses that key.
        auto * pProbe = NewObject<gCInfoCommandTestProbe>();
        pProbe->m_Text.SetID(bCString(pcKey));
        pInfo->InsertComSeqItem(pProbe);
        // The info holds the probe from here on; the loop gives up only its own reference.
        pProbe->ReleaseReference();
    }
    System.GetAllInfos().Add(pInfo);
    pInfo->ReleaseReference();
    ASSERT_TRUE(System.UpdateTable());

    std::string const strFile = m_Sandbox.Read("data/loc/doc.csv");
    EXPECT_NE(strFile.find("INFO_Line"), std::string::npos);
    EXPECT_NE(strFile.find("INFO_Fresh"), std::string::npos);
    EXPECT_EQ(strFile.find("INFO_Stale"), std::string::npos) << "no command confirmed it";
    // Shows that the clean-up is not limited to keys beginning with INFO_.
    EXPECT_EQ(strFile.find("Other_Stale"), std::string::npos);
    EXPECT_NE(strFile.find("Serial Number"), std::string::npos);
    // The mounted table did not contain this title; it comes from the info whose commands use the
    // keys.
    EXPECT_NE(strFile.find("Info_Export"), std::string::npos);

    // Without an "info" table there is nothing to export.
    eCLocAdmin2::Shutdown();
    // The library still holds the info and its keys, so the failure is due to the table alone.
    EXPECT_FALSE(System.UpdateTable());
}

// An info's raw document loaded into the library under its title, found
// again, read again on request and saved; a missing document or one whose
// own name is taken gives none.
TEST_F(InfoLibrary, RawInfosAreLoadedUnderTheirTitleAndSavedByName)
{
    SaveInfo("Trader_Hello", "Trader");
    gCInfoSystem System;
    gCInfo *     pInfo = System.LoadRawInfo(bCString("Trader_Hello"), false);
    ASSERT_NE(pInfo, nullptr);
    EXPECT_STREQ(pInfo->GetName().GetText(), "Trader_Hello");
    EXPECT_STREQ(pInfo->GetOwner().GetText(), "Trader");
    EXPECT_EQ(System.GetAllInfos().GetCount(), 1);
    EXPECT_EQ(System.LoadRawInfo(bCString("trader_hello"), false), pInfo) << "the one in the library";
    // With true the document is read again into the same object, so pointers to the info stay
    // valid.
    EXPECT_EQ(System.LoadRawInfo(bCString("Trader_Hello"), true), pInfo);
    EXPECT_EQ(pInfo->GetComSeqItemCount(), 1) << "read again, nothing doubled";
    EXPECT_EQ(System.LoadRawInfo(bCString("Missing"), false), nullptr);

    // A document whose own Name is that of an info in the library.
    gCInfo * pCopy = NewInfo("Trader_Hello");
    // Copy.xinf keeps the inner name Trader_Hello. SaveInfo's documents have no name and take the
    // file title, but here the stored name counts and collides with the info already loaded.
    EXPECT_TRUE(pCopy->SaveRawAs(bCString("Copy"), bCString(g_pcRawFolder)));
    pCopy->ReleaseReference();
    EXPECT_EQ(System.LoadRawInfo(bCString("Copy"), false), nullptr);
    EXPECT_EQ(System.GetAllInfos().GetCount(), 1);

    // Changed in memory only; the document on disk still says Trader until the save below.
    pInfo->SetOwner(bCString("Smith"));
    EXPECT_TRUE(System.SaveRawInfo(bCString("Trader_Hello")));
    EXPECT_FALSE(System.SaveRawInfo(bCString("Missing")));
    EXPECT_FALSE(System.SaveRawInfoAs(bCString("Missing"), bCString(g_pcRawFolder)));
    // Read straight from disk, outside the library, so the owner seen is the one SaveRawInfo
    // wrote. The caller owns this object and has to release it.
    gCInfo * pSaved = gCInfo::LoadRaw(bCString(g_pcRawFolder) + "Trader_Hello.xinf");
    ASSERT_NE(pSaved, nullptr);
    EXPECT_STREQ(pSaved->GetOwner().GetText(), "Smith");
    pSaved->ReleaseReference();
}
