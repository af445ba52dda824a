#include <gtest/gtest.h>

#include <string>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/ts_faultcapture.h"
#include "engine/io/archivesystem/ts_archivefile.h"
#include "engine/io/physical/ts_locadmin2.h"
#include "engine/ts_loctesting.h"
#include "game/infos/ts_svmadmin.h"
#include "winframe/ts_locstring.h"
#include "winframe/ts_memorystream.h"
#include "winframe/ts_table.h"

namespace
{
    // A table of its own, with the stream forms at hand.
    struct CSvmTable : gCSvmAdmin
    {
        using gCSvmAdmin::Read;
        using gCSvmAdmin::Write;
    };

    std::string SvmBytes(bCMemoryStream & a_Stream)
    {
        std::string strBytes(static_cast<std::size_t>(a_Stream.GetSize()), '\0');
        a_Stream.Seek(0, bEStreamSeekMode_Begin);
        a_Stream.Read(strBytes.data(), static_cast<TSU32>(strBytes.size()));
        return strBytes;
    }

    bool SvmReadBytes(CSvmTable & a_Table, std::string const & a_strBytes)
    {
        bCMemoryStream Stream;
        Stream.Write(a_strBytes.data(), static_cast<TSU32>(a_strBytes.size()));
        Stream.Seek(0, bEStreamSeekMode_Begin);
        return a_Table.Read(Stream);
    }

    std::string SvmU32(TSU32 a_u32Value)
    {
        return std::string{static_cast<char>(a_u32Value), static_cast<char>(a_u32Value >> 8),
                           static_cast<char>(a_u32Value >> 16), static_cast<char>(a_u32Value >> 24)};
    }

    std::string SvmText(std::string const & a_strText)
    {
        return std::string{static_cast<char>(a_strText.size()), '\0'} + a_strText;
    }

    // The lines Greet ("(nods)") and Bye, the groups Polite [0, 1] and
    // Short [1], the voice Hero [0, 1].
    void SvmFill(gCSvmAdmin & a_Table)
    {
        a_Table.AddSvm(bCString("Greet"));
        a_Table.AddSvm(bCString("Bye"));
        a_Table.SetSvmStageDirection(0, bCUnicodeString("(nods)"));
        a_Table.AddGroup(bCString("Polite"));
        a_Table.AddGroup(bCString("Short"));
        a_Table.GroupAddSvm(0, 0);
        a_Table.GroupAddSvm(0, 1);
        a_Table.GroupAddSvm(1, 1);
        a_Table.AddVoice(bCString("Hero"));
        a_Table.VoiceAddGroup(0, 0);
        a_Table.VoiceAddGroup(0, 1);
    }

    // The stored form of SvmFill's table with strings inline.
    std::string SvmFilledBytes()
    {
        return std::string("SVM0\x02\x00\x00\x00", 8) + SvmU32(2) + SvmText("Greet") +
               std::string("\x0C\x00(\x00n\x00o\x00"
                           "d\x00s\x00)\x00",
                           14) +
               SvmText("Bye") + std::string("\x00\x00", 2) + SvmU32(2) + SvmText("Polite") + "\x01" + SvmU32(2) +
               SvmU32(0) + SvmU32(1) + SvmText("Short") + "\x01" + SvmU32(1) + SvmU32(1) + SvmU32(1) + SvmText("Hero") +
               "\x01" + SvmU32(2) + SvmU32(0) + SvmU32(1);
    }

    std::string SvmState(gCSvmAdmin const & a_Table)
    {
        std::string strState;
        for (TSI32 i = 0; i < a_Table.GetVoiceCount(); ++i)
        {
            strState += std::string(a_Table.GetVoiceName(i).GetText()) + "[";
            for (TSI32 k = 0; k < a_Table.VoiceGetGroupCount(i); ++k)
                strState += std::to_string(a_Table.VoiceGetGroupIndex(i, k)) + ",";
            strState += "]";
        }
        for (TSI32 i = 0; i < a_Table.GetGroupCount(); ++i)
        {
            strState += std::string(" ") + a_Table.GetGroupName(i).GetText() + "[";
            for (TSI32 k = 0; k < a_Table.GroupGetSvmCount(i); ++k)
                strState += std::to_string(a_Table.GroupGetSvmIndex(i, k)) + ",";
            strState += "]";
        }
        for (TSI32 i = 0; i < a_Table.GetSvmCount(); ++i)
            strState += std::string(" ") + a_Table.GetSvmName(i).GetText();
        return strState;
    }
} // namespace

TEST(SvmAdmin, TheNamesAreFormedFromVoiceLineAndVoiceLanguageAsGiven)
{
    CSvmTable Table;
    eCLocAdmin2::GetInstance().SetVoiceLanguage(bCString("English"));
    struct SCase
    {
        char const * pcVoice;
        char const * pcKey;
        char const * pcTitle;
    };
    for (SCase const & Case :
         {SCase{"Hero", "SVM_Hero_Greet", "SVM_Hero_Greet_English"}, SCase{"", "SVM__Greet", "SVM__Greet_English"}})
    {
        bCString strOut;
        EXPECT_TRUE(Table.FormatTableKey(bCString(Case.pcVoice), bCString("Greet"), strOut));
        EXPECT_STREQ(strOut.GetText(), Case.pcKey);
        EXPECT_TRUE(Table.FormatSampleTitle(bCString(Case.pcVoice), bCString("Greet"), strOut));
        EXPECT_STREQ(strOut.GetText(), Case.pcTitle);
        EXPECT_TRUE(Table.FormatSampleFileName(bCString(Case.pcVoice), bCString("Greet"), strOut));
        EXPECT_EQ(std::string(strOut.GetText()), std::string(Case.pcTitle) + ".wav");
    }
    EXPECT_STREQ(Table.GetSvmFilePath().GetText(), "#K4:/data/common/library/k4.svm");
    EXPECT_STREQ(gCSvmAdmin::GetLanguageColumnSuffix(gCSvmAdmin::ETableLanguageColumn_StageDir), "_StageDir");
    EXPECT_STREQ(gCSvmAdmin::GetAppendixColumnName(gCSvmAdmin::ETableAppendixColumn_Svm), "Svm");
    eCLocAdmin2::Shutdown();
}

// Names are found and kept unique without regard to case; a rename to any
// present name fails, the item's own in another case too.
TEST(SvmAdmin, AddingAndRenamingKeepNamesUniqueWithoutCase)
{
    CSvmTable Table;
    EXPECT_EQ(Table.AddSvm(bCString("")), -1);
    EXPECT_EQ(Table.AddSvm(bCString("Greet")), 0);
    EXPECT_EQ(Table.FindSvmIndex(bCString("greet")), 0);
    EXPECT_EQ(Table.AddSvm(bCString("GREET")), 0) << "the existing line";
    EXPECT_EQ(Table.GetSvmCount(), 1);
    EXPECT_FALSE(Table.RenameSvm(0, bCString("greet")));
    EXPECT_FALSE(Table.RenameSvm(1, bCString("Hello")));
    EXPECT_FALSE(Table.RenameSvm(0, bCString("")));
    EXPECT_TRUE(Table.RenameSvm(0, bCString("Hello")));
    EXPECT_EQ(Table.FindSvmIndex(bCString("Greet")), -1);
    EXPECT_EQ(Table.FindSvmIndex(bCString("HELLO")), 0);
    EXPECT_STREQ(Table.GetSvmName(0).GetText(), "Hello");
    EXPECT_TRUE(Table.GetSvmName(-1).IsEmpty());
    EXPECT_TRUE(Table.GetSvmStageDirection(5).IsEmpty());
    EXPECT_FALSE(Table.SetSvmStageDirection(-1, bCUnicodeString("x")));
}

// Deleting renumbers the member arrays and the indexes; members are added
// in range only, repeats allowed, and removed at their last occurrence.
TEST(SvmAdmin, DeletingRenumbersMembersAndIndexes)
{
    CSvmTable Table;
    for (char const * pcGroup : {"A", "B", "C"})
        Table.AddGroup(bCString(pcGroup));
    Table.AddVoice(bCString("X"));
    Table.AddVoice(bCString("Y"));
    for (TSI32 iGroup : {0, 1, 2, 1})
        EXPECT_TRUE(Table.VoiceAddGroup(0, iGroup));
    EXPECT_FALSE(Table.VoiceAddGroup(0, -1));
    EXPECT_FALSE(Table.VoiceAddGroup(2, 0));
    EXPECT_FALSE(Table.GroupAddSvm(0, Table.GetSvmCount()));
    EXPECT_TRUE(Table.DeleteGroup(1));
    EXPECT_EQ(SvmState(Table), "X[0,1,]Y[] A[] C[]");
    EXPECT_EQ(Table.FindGroupIndex(bCString("C")), 1);
    EXPECT_EQ(Table.FindGroupIndex(bCString("B")), -1);
    EXPECT_FALSE(Table.DeleteGroup(2));
    EXPECT_TRUE(Table.DeleteVoice(0));
    EXPECT_EQ(Table.FindVoiceIndex(bCString("Y")), 0);
    EXPECT_EQ(Table.VoiceGetGroupIndex(0, 0), -1);
    EXPECT_EQ(Table.VoiceGetGroupCount(7), 0);

    Table.AddSvm(bCString("L0"));
    Table.AddSvm(bCString("L1"));
    for (TSI32 iSvm : {0, 1, 0})
        EXPECT_TRUE(Table.GroupAddSvm(0, iSvm));
    EXPECT_TRUE(Table.GroupRemoveSvm(0, 0));
    EXPECT_EQ(SvmState(Table), "Y[] A[0,1,] C[] L0 L1") << "the last occurrence went";
    EXPECT_FALSE(Table.GroupRemoveSvm(1, 0)) << "not a member";
    EXPECT_TRUE(Table.DeleteSvm(0));
    EXPECT_EQ(SvmState(Table), "Y[] A[0,] C[] L1");
    EXPECT_EQ(Table.FindSvmIndex(bCString("L1")), 0);
    Table.DeleteAll();
    EXPECT_EQ(SvmState(Table), "");
}

// The stored form, field by field with strings inline, reads back into the
// same table; through an archive file the strings are table indexes.
TEST(SvmAdmin, TheFileHoldsLinesGroupsAndVoicesInListOrder)
{
    CSvmTable Table;
    SvmFill(Table);
    bCMemoryStream Stream;
    ASSERT_TRUE(Table.Write(Stream));
    EXPECT_EQ(SvmBytes(Stream), SvmFilledBytes());

    CSvmTable Read;
    ASSERT_TRUE(SvmReadBytes(Read, SvmFilledBytes()));
    EXPECT_EQ(SvmState(Read), "Hero[0,1,] Polite[0,1,] Short[1,] Greet Bye");
    EXPECT_EQ(std::u16string(Read.GetSvmStageDirection(0).GetText()), u"(nods)");
    EXPECT_EQ(Read.FindVoiceIndex(bCString("hero")), 0);

    CFXMemoryStream Archive;
    {
        eCArchiveFile File;
        ASSERT_TRUE(File.OpenFromStream(Archive, bEArchiveFileAccessMode_Write));
        EXPECT_TRUE(Table.Write(File));
        EXPECT_TRUE(File.Close());
    }
    eCArchiveFile File;
    ASSERT_TRUE(File.OpenFromStream(Archive, bEArchiveFileAccessMode_Read));
    EXPECT_FALSE(File.IsInLegacyMode());
    CSvmTable FromArchive;
    EXPECT_TRUE(FromArchive.Read(File));
    EXPECT_EQ(SvmState(FromArchive), SvmState(Table));
}

// Another version or a reserved field not zero is refused before anything
// changes; a short or damaged payload fails with a fault report and the
// table keeps its content. Positions out of range are kept as read.
TEST(SvmAdmin, ARefusedOrDamagedFileLeavesTheTableAsItWas)
{
    CSvmTable Table;
    SvmFill(Table);
    std::string const strBefore   = SvmState(Table);
    std::string const strGood     = SvmFilledBytes();
    std::string       strVersion1 = strGood;
    strVersion1[4]                = '\x01';
    std::string strReserved       = strGood;
    strReserved[7]                = '\x01';
    std::string strOdd            = std::string("SVM0\x02\x00\x00\x00", 8) + SvmU32(1) + SvmText("A") + "\x03";
    std::string strHuge           = std::string("SVM0\x02\x00\x00\x00", 8) + SvmU32(0xFFFFFFFFu);
    std::string strMembers =
        std::string("SVM0\x02\x00\x00\x00", 8) + SvmU32(0) + SvmU32(1) + SvmText("G") + "\x01" + SvmU32(0x40000000u);
    for (std::string const & strBytes : {strVersion1, strReserved, std::string("SVM0\x02", 5)})
    {
        FaultCapture Capture;
        EXPECT_FALSE(SvmReadBytes(Table, strBytes));
        EXPECT_FALSE(Capture.Reported("voice-line table")) << "a header refusal is no fault";
        EXPECT_EQ(SvmState(Table), strBefore);
    }
    std::vector<std::string> arrDamaged = {strOdd + std::string(3, 'x'), strHuge, strMembers};
    for (std::size_t uCut = 9; uCut < strGood.size(); uCut += 5)
        arrDamaged.push_back(strGood.substr(0, uCut));
    for (std::string const & strBytes : arrDamaged)
    {
        FaultCapture Capture;
        EXPECT_FALSE(SvmReadBytes(Table, strBytes)) << strBytes.size();
        EXPECT_TRUE(Capture.Reported("voice-line table")) << strBytes.size();
        EXPECT_EQ(SvmState(Table), strBefore) << strBytes.size();
    }

    // A group naming line 5 of 0: read as it stands, refused where used.
    std::string const strOutside = std::string("SVM0\x02\x00\x00\x00", 8) + SvmU32(0) + SvmU32(1) + SvmText("G") +
                                   "\x01" + SvmU32(1) + SvmU32(5) + SvmU32(1) + SvmText("V") + "\x01" + SvmU32(1) +
                                   SvmU32(0);
    ASSERT_TRUE(SvmReadBytes(Table, strOutside));
    EXPECT_EQ(Table.GroupGetSvmIndex(0, 0), 5);
    bTObjArray<gCSvmAdmin::SCombination> arrCombinations;
    EXPECT_FALSE(Table.GenerateCombinations(arrCombinations));
    EXPECT_EQ(arrCombinations.GetCount(), 0);
}

// Voice by voice, group by group, line by line; a line reached through two
// groups gives two rows of the same key.
TEST(SvmAdmin, CombinationsFollowVoiceGroupAndLineOrder)
{
    CSvmTable Table;
    SvmFill(Table);
    bTObjArray<gCSvmAdmin::SCombination> arrCombinations;
    ASSERT_TRUE(Table.GenerateCombinations(arrCombinations));
    std::string strRows;
    for (TSI32 i = 0; i < arrCombinations.GetCount(); ++i)
        strRows +=
            std::string(arrCombinations[i].m_strKey.GetText()) + "/" + arrCombinations[i].m_strGroup.GetText() + " ";
    EXPECT_EQ(strRows, "SVM_Hero_Greet/Polite SVM_Hero_Bye/Polite SVM_Hero_Bye/Short ");
    EXPECT_EQ(std::u16string(arrCombinations[0].m_strWideKey.GetText()), u"SVM_Hero_Greet");
}

// The "svm" table gets a row per line a voice reaches, in the columns per
// language (text never written, stage direction for German only, sample
// file) and then Voice, Group and Svm; a line reached through two groups
// names the last. Rows no voice reaches go; texts stay.
TEST(SvmAdmin, PopulatingTheLocalisationTableFillsItsColumnsInOrder)
{
    CEngineFileSandbox Sandbox;
    ASSERT_TRUE(g_MountLocSandbox(Sandbox, g_LocIni("svm"),
                                  "ID|German_Text|English_Text\r\n"
                                  "SVM_Hero_Greet|Hallo|Hello\r\n"
                                  "SVM_Old_Line|Alt|Old\r\n"));
    eCLocAdmin2 & Loc = eCLocAdmin2::GetInstance();
    ASSERT_EQ(Loc.GetLanguageCount(), 2);
    CFXLocTable * pTables = CFXLocTable::FindInstance();
    ASSERT_NE(pTables, nullptr);
    CFXTable * pTable = pTables->FindTableByPrefix(bCUnicodeString(u"svm"));
    ASSERT_NE(pTable, nullptr);

    CSvmTable Table;
    SvmFill(Table);
    ASSERT_TRUE(Table.PopulateSvmTable());
    std::string strColumns;
    for (TSI32 i = 0; i < pTable->GetColumnCount(); ++i)
    {
        bCUnicodeString strLabel;
        pTable->GetColumnLabel(i, strLabel);
        strColumns += g_Narrow(strLabel) + " ";
    }
    EXPECT_EQ(strColumns, "ID German_Text English_Text German_StageDir German_WaveFile English_StageDir "
                          "English_WaveFile Voice Group Svm ");
    auto const Cell = [&pTable](char const * a_pcKey, char const * a_pcColumn)
    {
        TSI32 const     iRow = pTable->FindRowIndex(bCString(a_pcKey).GetUnicodeText());
        bCUnicodeString strValue;
        pTable->LookupValue(pTable->FindColumnIndex(bCString(a_pcColumn).GetUnicodeText()), iRow, strValue);
        return g_Narrow(strValue);
    };
    EXPECT_EQ(pTable->GetKeyCount(), 2) << "the old line went, Bye came";
    EXPECT_EQ(pTable->FindRowIndex(bCUnicodeString(u"SVM_Old_Line")), -1);
    EXPECT_EQ(Cell("SVM_Hero_Greet", "German_Text"), "Hallo");
    EXPECT_EQ(Cell("SVM_Hero_Greet", "German_StageDir"), "(nods)");
    EXPECT_EQ(Cell("SVM_Hero_Greet", "English_StageDir"), "");
    EXPECT_EQ(Cell("SVM_Hero_Greet", "English_WaveFile"), "SVM_Hero_Greet_English.wav");
    EXPECT_EQ(Cell("SVM_Hero_Bye", "German_WaveFile"), "SVM_Hero_Bye_German.wav");
    EXPECT_EQ(Cell("SVM_Hero_Bye", "Group"), "Short") << "the last group";
    EXPECT_EQ(Cell("SVM_Hero_Bye", "Voice"), "Hero");
    EXPECT_EQ(Cell("SVM_Hero_Bye", "Svm"), "Bye");

    // Exported and imported again, the filled table stays.
    EXPECT_TRUE(Table.WriteSvmTable());
    pTable->SetValue(pTable->FindColumnIndex(bCUnicodeString(u"Voice")),
                     pTable->FindRowIndex(bCUnicodeString(u"SVM_Hero_Bye")), bCUnicodeString(u"Changed"));
    EXPECT_TRUE(Table.ReadSvmTable());
    pTable = pTables->FindTableByPrefix(bCUnicodeString(u"svm"));
    ASSERT_NE(pTable, nullptr);
    EXPECT_EQ(Cell("SVM_Hero_Bye", "Voice"), "Hero");

    // A group position out of range: refused before any column is written.
    TSI32 const iColumns = pTable->GetColumnCount();
    CSvmTable   Broken;
    ASSERT_TRUE(SvmReadBytes(Broken, std::string("SVM0\x02\x00\x00\x00", 8) + SvmU32(0) + SvmU32(0) + SvmU32(1) +
                                         SvmText("V") + "\x01" + SvmU32(1) + SvmU32(3)));
    EXPECT_FALSE(Broken.PopulateSvmTable());
    EXPECT_EQ(pTable->GetColumnCount(), iColumns);
    EXPECT_EQ(pTable->GetKeyCount(), 2);
    eCLocAdmin2::Shutdown();
}

// The table file is written through the archive manager (beside the old
// one, then renamed over it) and read back whole; a damaged file on disk
// keeps the table as it was.
TEST(SvmAdmin, TheTableFileIsWrittenAndReadThroughTheArchiveManager)
{
    CEngineFileSandbox Sandbox;
    // An older table is there: it is replaced.
    Sandbox.Write("data/common/library/k4.svm",
                  std::string("SVM0\x02\x00\x00\x00", 8) + SvmU32(0) + SvmU32(0) + SvmU32(0));
    ASSERT_TRUE(Sandbox.Mount(CEngineFileSandbox::DataMountList()));
    CSvmTable Table;
    SvmFill(Table);
    ASSERT_TRUE(Table.Write());
    CSvmTable Read;
    ASSERT_TRUE(Read.Read());
    EXPECT_EQ(SvmState(Read), SvmState(Table));

    Sandbox.Write("data/common/library/k4.svm", SvmFilledBytes().substr(0, 20));
    FaultCapture Capture;
    EXPECT_FALSE(Read.Read());
    EXPECT_TRUE(Capture.Reported("k4.svm")) << "the report names the file";
    EXPECT_EQ(SvmState(Read), SvmState(Table));
}

// Without a table file the editor's first write creates it, and the
// library folder too; the table read back is the one written. With no data
// folder mounted there is nowhere to write: the write fails and makes
// nothing.
TEST(SvmAdmin, TheFirstWriteCreatesTheTableFileInTheMountedDataFolder)
{
    struct SCase
    {
        char const * pcFolder; // made before the volume is built; null for none
        bool         bWritten;
    };
    for (SCase const & Case : {SCase{"data/common/library", true}, SCase{"data", true}, SCase{nullptr, false}})
    {
        std::string const  strCase = Case.pcFolder ? Case.pcFolder : "no data folder";
        CEngineFileSandbox Sandbox;
        if (Case.pcFolder)
            Sandbox.MakeFolder(Case.pcFolder);
        ASSERT_TRUE(Sandbox.Mount(CEngineFileSandbox::DataMountList()));
        CSvmTable Table;
        SvmFill(Table);
        EXPECT_EQ(Table.Write(), Case.bWritten) << strCase;
        EXPECT_EQ(Sandbox.Exists("data/common/library/k4.svm"), Case.bWritten) << strCase;
        EXPECT_EQ(Sandbox.Exists("data"), Case.pcFolder != nullptr) << strCase;
        CSvmTable Read;
        EXPECT_EQ(Read.Read(), Case.bWritten) << strCase;
        if (Case.bWritten)
        {
            EXPECT_EQ(SvmState(Read), SvmState(Table)) << strCase;
        }
    }
}
