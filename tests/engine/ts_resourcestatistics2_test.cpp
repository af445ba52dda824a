/*
 * Checks what the resource cache reports about itself: byte sizes as text, the raw statistics
 * record, the statistic pages with their lists, the written report and the module-wide summary
 * page. Small helpers flatten pages and lists into string vectors, so each check compares whole
 * outputs, order included. Most tests start from one fixture state, built by Fill, whose sizes,
 * frames and buckets reappear as numbers in every expected text. A change to Fill, to the
 * fixture's limits or to the resource names therefore shifts the expectations of several tests at
 * once.
 */
#include "engine/components/resource/ts_resourcestatistics2.h"

#include "engine/components/gui/ts_statisticscreen.h"
#include "engine/components/resource/ts_resourcemodule2.h"
#include "engine/core/ts_configadmin.h"
#include "engine/io/archivesystem/ts_archivefile.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "ts_resourcetesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
    std::vector<std::string> NodeLines(eCStatisticText & a_Node)
    {
        // The lines are built by Update, so every call of this helper triggers a fresh build;
        // calling it twice on one node shows whether old lines are dropped.
        a_Node.Update();
        std::vector<std::string> arrLines;
        for (TSI32 i = 0; i < a_Node.GetItemCount(); ++i)
            arrLines.push_back(a_Node.GetItemAt(i).m_strText.GetText());
        return arrLines;
    }

    std::vector<std::string> ChildTitles(eCStatistic const & a_Node)
    {
        std::vector<std::string> arrTitles;
        // Follows the sibling chain from the first child, so the result also fixes the order in
        // which the children appear.
        for (eCStatistic * pChild = a_Node.GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
            arrTitles.push_back(pChild->GetTitle().GetText());
        return arrTitles;
    }

    // The rows of a list, each its cells joined by '|'.
    std::vector<std::string> Rows(eCStatisticList & a_List)
    {
        bTObjArray<eSStatisticRow> arrRows;
        a_List.BuildRows(arrRows);
        std::vector<std::string> arrTexts;
        for (TSI32 i = 0; i < arrRows.GetCount(); ++i)
        {
            std::string strRow;
            // The separator goes before every cell but the first, so an empty cell stays visible
            // as two adjacent bars, as in "Loaded||" for an unlocked resource.
            for (TSI32 c = 0; c < arrRows[i].m_arrTexts.GetCount(); ++c)
                strRow.append(c ? "|" : "").append(arrRows[i].m_arrTexts[c].GetText());
            arrTexts.push_back(strRow);
        }
        return arrTexts;
    }

    void RemovePresetKey()
    {
        eCConfigAdmin::GetInstance().CreateConfig(eECfgLayer_Global);
        eCConfigAdmin::GetInstance().RemoveValue(eECfgLayer_Global, bCString("/Engine/Cache/"));
    }
} // namespace

TEST(ResourceSizeText, BytesBelowOneKibibyteThenScaledWithTwoDecimals)
{
    struct SCase
    {
        TSU32        u32Bytes;
        char const * pcText;
    };
    // The values sit on both sides of each unit boundary. The unit is chosen from the byte count
    // before rounding: 1048575 is still below one MB, and 1048575 / 1024 = 1023.999 rounds up to
    // "1024.00 KB". In the same way 0x3FFFFFFF stays in MB, and the largest 32-bit value rounds to
    // "4.00 GB".
    SCase const arrCases[] = {
        {0, "0 bytes"},          {1023, "1023 bytes"},    {1024, "1.00 KB"},        {1536, "1.50 KB"},
        {1048575, "1024.00 KB"}, {1048576, "1.00 MB"},    {205520896, "196.00 MB"}, {0x3FFFFFFF, "1024.00 MB"},
        {0x40000000, "1.00 GB"}, {0xFFFFFFFF, "4.00 GB"},
    };
    for (SCase const & Case : arrCases)
        EXPECT_STREQ(Case.pcText, g_FormatResourceSize(Case.u32Bytes).GetText()) << Case.u32Bytes;
}

namespace
{
    // Five resources of the test kind: a (100 bytes, loaded in frame 1 and
    // locked), b (200, loaded in frame 1), c (50, loaded in frame 3), d (10,
    // unloaded) and e (no file: Failed); the cache is in frame 4. Their
    // one-letter names fall into buckets 34 to 38.
    class ResourceStatistics : public CResourceFolderTest
    {
    protected:
        void SetUp() override
        {
            CResourceFolderTest::SetUp();
            // A return in the base SetUp leaves only that function, so the stop has to be asked
            // for here before the cache is set up.
            if (SetUpStopped())
                return;
            // Without the key the preset is the default one, on which the "Preset: High" lines in
            // the report and on the module page depend.
            RemovePresetKey();
            eSResourceCache Description;
            Description.m_strKindName    = "Test";
            Description.m_strCompiledExt = "._xtst";
            Description.m_arrRawExts.Add(bCString(".txt"));
            Description.m_arrRawExts.Add(bCString(".raw"));
            Description.m_pClass          = &eCTestResource2::GetThisType();
            Description.m_u32DataRevision = eCTestResource2::GetClassDataRevision();
            // The 350 bytes that Fill loads stay well below both limits. The two values also
            // exercise two units in the texts: 1000 prints as bytes, while 1150 / 1024 = 1.123
            // prints as "1.12 KB".
            Description.m_u32SoftLimit    = 1000;
            Description.m_u32HardLimit    = 1150;
            m_Cache.Create(Description);
        }
        void TearDown() override { eCConfigAdmin::GetInstance().DropLayers(); }

        // Returns void because the fatal ASSERT macros leave the function with a plain return. The
        // cache has to be in its first frame on entry, or the frame numbers in the expected texts
        // no longer match.
        void Fill()
        {
            // No file is written for e, which is what makes it Failed later. d gets a file but is
            // never loaded, so its 10 bytes count as data and not as cached.
            for (auto const & [pcName, uSize] :
                 {std::pair<char const *, std::size_t>{"a", 100}, {"b", 200}, {"c", 50}, {"d", 10}})
                ASSERT_TRUE(WriteCompiled(pcName, std::string(uSize, 'x')));
            Rescan();
            ASSERT_EQ(eEResourceState_Loaded, Request("a")->RequestData(eEResourceLoadMode_Direct));
            ASSERT_EQ(eEResourceState_Loaded, Request("b")->RequestData(eEResourceLoadMode_Direct));
            // The lock keeps a in use although its last use lies three frames back by the end; b
            // has the same age without a lock and drops out.
            Request("a")->Lock();
            // Each Process call advances the frame counter by one: two calls lead from frame 1 to
            // 3, where c is loaded, and the third leads to 4.
            m_Cache.Process();
            m_Cache.Process();
            ASSERT_EQ(eEResourceState_Loaded, Request("c")->RequestData(eEResourceLoadMode_Direct));
            m_Cache.Process();
            // These two checks also do work: the request is what enters d and e into the cache.
            // Without them the hash would hold three resources instead of five.
            ASSERT_EQ(eEResourceState_Unloaded, Request("d")->GetResourceState());
            ASSERT_EQ(eEResourceState_Failed, Request("e")->GetResourceState());
            ASSERT_EQ(4u, m_Cache.GetFrameCounter());
        }
        // Requesting a name adds it to the cache without loading its data, and a name without a
        // file still yields a resource, in state Failed.
        eCResource2 * Request(char const * a_pcName) { return m_Cache.RequestResource(bCString(a_pcName)); }

        eCResourceCache2 m_Cache;
    };
} // namespace

TEST_F(ResourceStatistics, EmptyCacheHasOnlyItsOwnOverheadAndBucketZeroForFewestAndMost)
{
    eCResourceCache2::SStats Stats;
    // Filling the record with a non-zero pattern first shows that CollectStatistics sets every
    // field checked here itself, rather than relying on a cleared record from the caller.
    std::memset(&Stats, 0xAB, sizeof(Stats));
    m_Cache.CollectStatistics(Stats);
    TSU32 const au32Fields[] = {Stats.m_u32InUseCount,   Stats.m_u32LoadedCount, Stats.m_u32UnloadedCount,
                                Stats.m_u32PendingCount, Stats.m_u32FailedCount, Stats.m_u32InvalidCount,
                                Stats.m_u32HashedCount,  Stats.m_u32InUseBytes,  Stats.m_u32CachedBytes,
                                Stats.m_u32QueuedBytes,  Stats.m_u32DataBytes,   Stats.m_u32MinBucket,
                                Stats.m_u32MaxBucket,    Stats.m_u32MinCount,    Stats.m_u32MaxCount};
    for (TSU32 u32Field : au32Fields)
        EXPECT_EQ(0u, u32Field);
    EXPECT_EQ(596u, Stats.m_u32OverheadBytes);
}

TEST_F(ResourceStatistics, RecordCountsStatesInUseAndFootprints)
{
    Fill();
    // Guards the bucket numbers expected below and in the other tests: if the hash function
    // changes, this line fails first and names the cause.
    ASSERT_EQ(34u, eCResourceCache2::GetBucketIndex(bCString("a")));
    eCResourceCache2::SStats Stats;
    m_Cache.CollectStatistics(Stats);
    // In use: a (locked, used long ago) and c (used in the previous frame); not b (three frames ago).
    EXPECT_EQ(2u, Stats.m_u32InUseCount);
    // 100 bytes of a plus 50 of c.
    EXPECT_EQ(150u, Stats.m_u32InUseBytes);
    EXPECT_EQ(3u, Stats.m_u32LoadedCount);
    EXPECT_EQ(1u, Stats.m_u32UnloadedCount);
    EXPECT_EQ(0u, Stats.m_u32PendingCount);
    EXPECT_EQ(1u, Stats.m_u32FailedCount);
    EXPECT_EQ(0u, Stats.m_u32InvalidCount);
    // The three loaded, one unloaded and one failed resource add up to the hashed total.
    EXPECT_EQ(5u, Stats.m_u32HashedCount);
    // Cached bytes cover loaded data only: 100 + 200 + 50 = 350. The data total below also counts
    // d, which is known but not loaded, giving 360; e adds nothing.
    EXPECT_EQ(350u, Stats.m_u32CachedBytes);
    EXPECT_EQ(0u, Stats.m_u32QueuedBytes);
    EXPECT_EQ(360u, Stats.m_u32DataBytes);
    // Each resource adds 61 bytes to the 596 of an empty cache: 596 + 305 = 901, the overhead
    // shown on the page and in the report.
    EXPECT_EQ(596u + 5 * 61, Stats.m_u32OverheadBytes);
    // Ties go to the lowest index. Bucket 0 is the first of many empty ones, and 34 is the first
    // of the five buckets that hold one resource each.
    EXPECT_EQ(0u, Stats.m_u32MinBucket);
    EXPECT_EQ(0u, Stats.m_u32MinCount);
    EXPECT_EQ(34u, Stats.m_u32MaxBucket);
    EXPECT_EQ(1u, Stats.m_u32MaxCount);

    // Unlocked, a was last used three frames ago and leaves the in-use set.
    Request("a")->Unlock();
    m_Cache.CollectStatistics(Stats);
    EXPECT_EQ(1u, Stats.m_u32InUseCount);
    EXPECT_EQ(50u, Stats.m_u32InUseBytes);
}

TEST_F(ResourceStatistics, CachePageShowsItsSixListsAndItsTextLines)
{
    Fill();
    // The caller owns the returned node, hence the unique_ptr.
    std::unique_ptr<eCStatistic> pNode(m_Cache.CreateStatistics());
    ASSERT_NE(nullptr, pNode);
    EXPECT_STREQ("Test", pNode->GetTitle().GetText());
    EXPECT_EQ((std::vector<std::string>{"All Resources", "Failed Resources", "Unloaded Resources", "Pending Resources",
                                        "Loaded Resources", "Used Resources"}),
              ChildTitles(*pNode));
    eCStatisticText & Text = static_cast<eCStatisticText &>(*pNode);
    EXPECT_EQ((std::vector<std::string>{"Extensions:",
                                        "Compiled: ._xtst",
                                        "Raw: .txt; .raw",
                                        " ",
                                        "Limits:",
                                        "Soft limit: 1000 bytes",
                                        "Hard limit: 1.12 KB",
                                        " ",
                                        "Hash:",
                                        "Avg: 0.04 resources",
                                        "Min: 0 resources (Idx: 0)",
                                        "Max: 1 resources (Idx: 34)",
                                        "Total: 5 resources (901 bytes overhead, 360 bytes data)",
                                        " ",
                                        "Cache:",
                                        "Cached: 3 resources (350 bytes data)",
                                        "InUse: 2 resources (150 bytes data) [15.00% of 1000 bytes soft-limit]",
                                        " ",
                                        "Queue:",
                                        "Queued: 0 resources (0 bytes data)"}),
              NodeLines(Text));
    EXPECT_EQ(eCStatisticText::ms_u32ColorTopic, Text.GetItemAt(0).m_u32Color);
    EXPECT_EQ(eCStatisticText::ms_u32ColorValue, Text.GetItemAt(1).m_u32Color);
    // Item 16 is the "InUse" line. Its colour follows the share of the soft limit in use: 150 /
    // 1000 = 0.15.
    EXPECT_EQ(eCStatisticText::GetGradientColor(0.15f), Text.GetItemAt(16).m_u32Color);
    // Rebuilt, not appended, on the next update.
    EXPECT_EQ(20u, NodeLines(Text).size());
}

TEST_F(ResourceStatistics, ListsWalkBucketsInOrderAndFilterByStateOrUse)
{
    Fill();
    std::unique_ptr<eCStatistic>           pNode(m_Cache.CreateStatistics());
    std::vector<eCResourceListStatistic *> arrLists;
    for (eCStatistic * pChild = pNode->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        arrLists.push_back(static_cast<eCResourceListStatistic *>(pChild));
    ASSERT_EQ(6u, arrLists.size());
    std::vector<std::string> arrColumns;
    for (TSI32 c = 0; c < arrLists[0]->GetColumnCount(); ++c)
        arrColumns.push_back(arrLists[0]->GetColumnName(c).GetText());
    EXPECT_EQ((std::vector<std::string>{"Index", "Name", "State", "Lock", "Frame", "Data", "Cache", "Hash"}),
              arrColumns);

    // The index counts the walk over all resources, not the rows of one list: e keeps index 4 even
    // as the only row of the failed list. The lock cell is empty without a lock, and frame 0
    // stands for a resource that was never used.
    std::string const strA = "   0|a|Loaded|locked (  1)|       1|100 bytes|100 bytes|  34";
    std::string const strB = "   1|b|Loaded||       1|200 bytes|200 bytes|  35";
    std::string const strC = "   2|c|Loaded||       3|50 bytes|50 bytes|  36";
    std::string const strD = "   3|d|Unloaded||       0|10 bytes|0 bytes|  37";
    std::string const strE = "   4|e|Failed||       0|0 bytes|0 bytes|  38";
    EXPECT_EQ((std::vector<std::string>{strA, strB, strC, strD, strE}), Rows(*arrLists[0]));
    EXPECT_EQ((std::vector<std::string>{strE}), Rows(*arrLists[1]));
    EXPECT_EQ((std::vector<std::string>{strD}), Rows(*arrLists[2]));
    // Nothing is pending, since the direct loads in Fill have finished by the time RequestData
    // returns.
    EXPECT_TRUE(Rows(*arrLists[3]).empty());
    EXPECT_EQ((std::vector<std::string>{strA, strB, strC}), Rows(*arrLists[4]));
    // The "Used" list and the record's in-use count agree.
    eCResourceCache2::SStats Stats;
    m_Cache.CollectStatistics(Stats);
    EXPECT_EQ((std::vector<std::string>{strA, strC}), Rows(*arrLists[5]));
    EXPECT_EQ(Stats.m_u32InUseCount, Rows(*arrLists[5]).size());
}

TEST_F(ResourceStatistics, ReportListsCountsThenResourcesInUseThenFailedOnes)
{
    Fill();
    eCArchiveFile File;
    ASSERT_TRUE(eCArchiveManager::GetInstance().CreateFileA(bCString("#K4:/data/report.txt"), File));
    ASSERT_TRUE(File.Open(bEArchiveFileAccessMode_Write, TSFalse));
    m_Cache.Dump(File);
    // The report is read back from disk below, so the file is closed first.
    File.Close();

    std::string const strHeavy = "+" + std::string(62, '=');
    std::string const strLight = "+" + std::string(62, '-');
    std::string const strTable = "+" + std::string(124, '-');
    // A table row: the title in 50 columns, the sizes in 11.
    auto const Row = [](std::string a_strTitle, std::string a_strData, std::string a_strCached)
    {
        // Resizing pads the by-value copies with spaces. The last column is padded too, so the
        // rows end in trailing spaces that the exact comparison includes.
        a_strTitle.resize(50, ' ');
        a_strData.resize(11, ' ');
        a_strCached.resize(11, ' ');
        return "| " + a_strTitle + " | " + a_strData + " | " + a_strCached;
    };
    std::string const              strHead     = Row("File Title", "Data Size", "Cached Size");
    std::vector<std::string> const arrExpected = {
        strHeavy,
        "| >>>>>>>>>  TEST CACHE",
        strHeavy,
        "| Preset    : High",
        "| Soft-Limit: 1000 bytes",
        "| Hard-Limit: 1.12 KB",
        strHeavy,
        "| Frame     : 4",
        "| Hashed    : 5",
        "| Cached    : 350 bytes",
        "| Queued    : 0 bytes",
        strLight,
        "| Min       :    0 resources (Idx:   0)",
        "| Max       :    1 resources (Idx:  34)",
        "| Average   : 0.04 resources",
        "| Total     :    5 resources (901 bytes overhead, 360 bytes data)",
        strLight,
        "| InUse     :    2 resources (150 bytes data)",
        "| Loaded    :    3 resources (350 bytes data)",
        "| Pending   :    0 resources (0 bytes data)",
        "| Unloaded  :    1 resources",
        "| Failed    :    1 resources",
        "| Invalid   :    0 resources",
        strTable,
        "|             IN USE",
        strTable,
        strHead,
        strTable,
        Row("a", "100 bytes", "100 bytes"),
        Row("c", "50 bytes", "50 bytes"),
        strTable,
        "|             FAILED",
        strTable,
        strHead,
        strTable,
        Row("e", "0 bytes", "0 bytes"),
        strTable,
        "",
    };
    std::string strExpected;
    // Every entry gets a line break, so the final empty entry stands for a blank line at the end
    // of the report.
    for (std::string const & strLine : arrExpected)
        strExpected += strLine + "\n";
    EXPECT_EQ(strExpected, ReadFile("report.txt"));
    EXPECT_STREQ("High", eCResourceModule2::GetPreset().GetText()); // added when missing
}

TEST_F(ResourceStatistics, ModulePageSummarisesEveryCacheAndItsActionFlushes)
{
    eCResourceModule2 Module;
    ASSERT_EQ(bEResult_Ok, Module.Initialize());
    // The image cache made over for the test kind, so that it can hold loaded data.
    eCResourceCache2 * pImages = Module.GetCache(eEResourceType_Image);
    eSResourceCache    Description;
    Description.m_strKindName     = "Image";
    Description.m_strCompiledExt  = "._xtst";
    Description.m_pClass          = &eCTestResource2::GetThisType();
    Description.m_u32DataRevision = eCTestResource2::GetClassDataRevision();
    // With the 1024-byte file written below, this limit gives the expected 50.00% in use.
    Description.m_u32SoftLimit    = 2048;
    Description.m_u32HardLimit    = 4096;
    pImages->Create(Description);
    ASSERT_TRUE(WriteCompiled("a", std::string(1024, 'x')));
    Rescan();
    eCResource2 * pA = pImages->RequestResource(bCString("a"));
    ASSERT_EQ(eEResourceState_Loaded, pA->RequestData(eEResourceLoadMode_Direct));

    std::unique_ptr<eCStatistic> pNode(Module.CreateStatistics());
    ASSERT_NE(nullptr, pNode);
    EXPECT_STREQ("Cache", pNode->GetTitle().GetText());
    std::vector<std::string> arrTitles = {"=== [Flush Caches] ==="};
    // The flush action comes first, followed by one child per resource kind in the order of the
    // type table.
    for (char const * pcKind : g_ppszResourceTypes)
        arrTitles.push_back(pcKind);
    EXPECT_EQ(arrTitles, ChildTitles(*pNode));

    std::vector<std::string> const arrLines = NodeLines(static_cast<eCStatisticText &>(*pNode));
    // One summary heading, three lines for each of eight kinds, a blank line and the "Totals:"
    // heading, four totals, and three lines for the settings block: 34 in all. The last nine are
    // compared as one block below.
    ASSERT_EQ(1u + 8 * 3 + 2 + 4 + 3, arrLines.size());
    EXPECT_EQ((std::vector<std::string>{
                  "Summary:", "Image", "1 cached (1.00 KB data), 0 queued (0 bytes data), 1 total (657 bytes overhead)",
                  "1 in use (1.00 KB data) [50.00% of 2.00 KB soft-limit]", "Material",
                  "0 cached (0 bytes data), 0 queued (0 bytes data), 0 total (596 bytes overhead)",
                  "0 in use (0 bytes data) [0.00% of 1.00 MB soft-limit]"}),
              std::vector<std::string>(arrLines.begin(), arrLines.begin() + 7));
    // The overhead sums all eight caches: 8 * 596 + 61 = 4829 bytes, which is 4.72 KB.
    EXPECT_EQ((std::vector<std::string>{" ", "Totals:", "1 resources in use (1.00 KB data)",
                                        "1 resources cached (1.00 KB data)", "0 resources queued (0 bytes data)",
                                        "1 resources hashed (4.72 KB overhead)", " ", "Settings:", "Preset: High"}),
              std::vector<std::string>(arrLines.end() - 9, arrLines.end()));

    // Opening the action page flushes every cache and shows its (empty)
    // text view.
    eCStatisticText * pFlush = static_cast<eCStatisticText *>(pNode->GetFirstChild());
    // Creating the view is what triggers the flush; building the page or updating its text leaves
    // the caches loaded.
    eCStatisticView * pView  = pFlush->CreateView(nullptr);
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(pView->GetStatistic(), pFlush);
    // The view belongs to the caller and refers to the flush node, so it goes before the page that
    // owns that node.
    delete pView;
    // A flush drops the data but keeps the resource object, so the pointer obtained earlier can
    // still be asked for its state.
    EXPECT_EQ(eEResourceState_Unloaded, pA->GetResourceState());
    EXPECT_TRUE(NodeLines(*pFlush).empty());
    // Destroys the page while the module is still running; left to the end of the scope, it would
    // outlive Shutdown.
    pNode.reset();
    Module.Shutdown();
}
