// The compiled navigation map file: the bytes of an empty world's file, the
// edges of a small world's graph with their zero padding, a round trip that
// restores the graph, the grid and the path ends, the version and magic
// rules, and damaged files that leave the map as it was.

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_messageadmin.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/io/archivesystem/ts_archivefile.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/navigation/admin/ts_navigationmap.h"
#include "game/navigation/admin/ts_navigationmap_compiler.h"
#include "game/navigation/admin/ts_navigationmaptester.h"
#include "game/navigation/propertysets/ts_aihelper_freepoint_ps.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/navigation/propertysets/ts_navpath_ps.h"
#include "game/navigation/propertysets/ts_navzone_ps.h"
#include "ts_gametesting.h"
#include "ts_navmapentities.h"
#include "ts_navtesting.h"
#include "winframe/ts_memorystream.h"

namespace
{
    // Zones and one path on entities, compiled in memory.
    class CNavFileWorld
    {
    public:
        CNavFileWorld() : m_bStarted(m_Game.Start() == bEResult_Ok), m_Tester(m_Map), m_Compiler(m_Map)
        {
            EXPECT_TRUE(m_bStarted);
            m_Compiler.SetNavigationTester(&m_Tester);
        }
        ~CNavFileWorld()
        {
            m_Map.Invalidate();
            g_NavMapDestroy(m_arrEntities);
        }

        gCNavZone_PS & AddZone(TSF32 a_fX, TSF32 a_fZ)
        {
            return g_NavMapAddZone(m_Map, m_arrEntities, a_fX, a_fZ, 1000);
        }

        // Two zones joined by a path.
        void MakeSmallWorld()
        {
            gCNavZone_PS & West = AddZone(0, 0);
            gCNavZone_PS & East = AddZone(30000, 0);
            m_pPath = &g_NavMapAddPath(m_Map, m_arrEntities, {bCVector(500, 0, 500), bCVector(30500, 0, 500)}, 50.0f,
                                       &West, &East);
        }

        void Compile() { ASSERT_EQ(m_Compiler.CompileStaticNavigationScene(TSFalse, "", TSTrue), bEResult_Ok); }

        // The file's archive bytes.
        std::string Written()
        {
            CFXMemoryStream Content;
            eCArchiveFile   File;
            EXPECT_TRUE(File.OpenFromStream(Content, bEArchiveFileAccessMode_Write));
            EXPECT_EQ(m_Compiler.WriteListsTo(File, bCDateTime()), bEResult_Ok);
            EXPECT_TRUE(File.Close());
            return std::string(reinterpret_cast<char const *>(Content.GetData()), Content.GetSize());
        }

        // The body of an archive: what follows its header, less the string
        // table at its end (guard, version, count, each string with its
        // 16-bit length).
        static std::string Body(std::string const & a_strArchive)
        {
            CFXMemoryStream Content(a_strArchive.data(), static_cast<TSU32>(a_strArchive.size()));
            eCArchiveFile   File;
            EXPECT_TRUE(File.OpenFromStream(Content, bEArchiveFileAccessMode_Read));
            std::size_t uTable = 4 + 1 + 4;
            if (bTObjArray<bCString> const * pTable = File.GetStringTable())
                for (TSI32 i = 0; i < pTable->GetCount(); ++i)
                    uTable += 2 + (*pTable)[i].GetLength();
            std::string strBody(static_cast<std::size_t>(File.GetRemainingSize()), '\0');
            File.Read(strBody.data(), static_cast<TSU32>(strBody.size()));
            File.Close();
            EXPECT_GE(strBody.size(), uTable);
            return strBody.substr(0, strBody.size() - uTable);
        }

        // Reads a whole archive.
        bEResult ReadArchive(std::string const & a_strArchive)
        {
            CFXMemoryStream Content(a_strArchive.data(), static_cast<TSU32>(a_strArchive.size()));
            eCArchiveFile   File;
            EXPECT_TRUE(File.OpenFromStream(Content, bEArchiveFileAccessMode_Read));
            bEResult const enuResult = m_Compiler.ReadListsFrom(File);
            File.Close();
            return enuResult;
        }

        // Reads an archive of the body given, with an empty string table.
        bEResult Read(std::string const & a_strBody)
        {
            CFXMemoryStream Written;
            {
                eCArchiveFile File;
                EXPECT_TRUE(File.OpenFromStream(Written, bEArchiveFileAccessMode_Write));
                if (!a_strBody.empty())
                    File.Write(a_strBody.data(), static_cast<TSU32>(a_strBody.size()));
                EXPECT_TRUE(File.Close());
            }
            CFXMemoryStream Content(Written.GetData(), Written.GetSize());
            eCArchiveFile   File;
            EXPECT_TRUE(File.OpenFromStream(Content, bEArchiveFileAccessMode_Read));
            bEResult const enuResult = m_Compiler.ReadListsFrom(File);
            File.Close();
            return enuResult;
        }

        // Whether the header of the archive given asks for a recompilation
        // at the time given.
        TSBool Stale(std::string const & a_strArchive, bCDateTime const & a_Time)
        {
            CFXMemoryStream Content(a_strArchive.data(), static_cast<TSU32>(a_strArchive.size()));
            eCArchiveFile   File;
            // An archive that does not open is stale, as a missing file.
            if (!File.OpenFromStream(Content, bEArchiveFileAccessMode_Read))
                return TSTrue;
            TSBool const bStale = m_Compiler.RecompilationNeededFor(File, a_Time);
            File.Close();
            return bStale;
        }

        gCNavigationMap &         Map() { return m_Map; }
        gCNavigationMapCompiler & Compiler() { return m_Compiler; }
        gCNavPath_PS &            Path() { return *m_pPath; }

    private:
        CGameSandbox                   m_Game;
        TSBool                         m_bStarted;
        gCNavigationMap                m_Map;
        gCNavigationMapTester          m_Tester;
        gCNavigationMapCompiler        m_Compiler;
        std::vector<eCDynamicEntity *> m_arrEntities;
        gCNavPath_PS *                 m_pPath = nullptr;
    };

    // The message boxes shown while it lives.
    class CNavFileBoxes
    {
    public:
        CNavFileBoxes() : m_Previous(g_SetMessageBoxSink(bSMessageBoxSink{&CNavFileBoxes::Show, this})) {}
        ~CNavFileBoxes() { g_SetMessageBoxSink(m_Previous); }

        struct SBox
        {
            std::string m_strText;
            std::string m_strCaption;
            TSU32       m_u32Style;
        };
        std::vector<SBox> m_arrBoxes;

    private:
        static TSI32 Show(void * a_pContext, char const * a_pcText, char const * a_pcCaption, TSU32 a_u32Style)
        {
            static_cast<CNavFileBoxes *>(a_pContext)->m_arrBoxes.push_back({a_pcText, a_pcCaption, a_u32Style});
            return IDIGNORE;
        }
        bSMessageBoxSink m_Previous;
    };

    // The fault lines logged while it lives.
    class CNavFileFaults
    {
    public:
        CNavFileFaults()
        {
            ms_arrLines.clear();
            bCMessageAdmin::GetInstance().RegisterCallback(&CNavFileFaults::Record, bEMessageCallbackPriority_Low, 0);
        }
        ~CNavFileFaults() { bCMessageAdmin::GetInstance().UnregisterCallback(&CNavFileFaults::Record); }
        std::vector<std::string> const & Lines() const { return ms_arrLines; }

    private:
        static TSBool Record(bEMessageTypes a_enuType, char const * a_pcText, char const *, std::uintptr_t,
                             char const *, TSI32, TSI32)
        {
            if (a_enuType == bEMessageTypes_FaultError && a_pcText)
                ms_arrLines.push_back(a_pcText);
            return TSTrue;
        }
        static inline std::vector<std::string> ms_arrLines;
    };

    CNavBytes & NavFileEmptyArray(CNavBytes & a_Bytes)
    {
        return a_Bytes.U8(1).U32(0);
    }

    std::string NavFileHeader(TSU32 a_u32Version)
    {
        CNavBytes Bytes;
        Bytes.Bytes("TS3-NAV-MAP").U32(a_u32Version).U32(0).U64(0);
        for (TSI32 i = 0; i < 6; ++i)
            Bytes.U32(0);
        return Bytes.Get();
    }

    // The body of an empty world: one column with one empty cell, the
    // bounds the grid starts from, then sixteen empty lists.
    std::string NavFileEmptyBody(TSU32 a_u32Version = 6)
    {
        CNavBytes Bytes;
        Bytes.Bytes(NavFileHeader(a_u32Version));
        Bytes.U8(1).U32(1).U8(1).U32(1);
        NavFileEmptyArray(NavFileEmptyArray(Bytes));
        Bytes.F32(10000000.0f).F32(-10000000.0f).F32(10000000.0f).F32(-10000000.0f).F32(10000.0f).F32(10000.0f);
        for (TSI32 i = 8; i <= 23; ++i)
            NavFileEmptyArray(Bytes);
        return Bytes.Get();
    }
} // namespace

TEST(NavigationMapFile, AnEmptyWorldWritesOneEmptyCellAndEmptyLists)
{
    CNavFileWorld World;
    World.Compile();
    EXPECT_EQ(CNavFileWorld::Body(World.Written()), NavFileEmptyBody());
    EXPECT_EQ(World.Read(NavFileEmptyBody()), bEResult_Ok);
    EXPECT_EQ(World.Map().GetQuadGrid().GetCount(), 1);
}

TEST(NavigationMapFile, TheEdgesOfASmallWorldEndTheFileWithZeroPadding)
{
    CNavFileWorld World;
    World.MakeSmallWorld();
    World.Compile();
    std::string const strBody = CNavFileWorld::Body(World.Written());
    TSF32 const       fCost   = World.Path().GetCosts();
    CNavBytes         Edges;
    Edges.U8(1).U32(2);
    Edges.U8(1).U32(1).F32(fCost).U8(1).U8(0).U8(0).U8(0).U32(1);
    Edges.U8(1).U32(1).F32(fCost).U8(1).U8(0).U8(0).U8(0).U32(0);
    ASSERT_GT(strBody.size(), Edges.Get().size());
    EXPECT_EQ(strBody.substr(strBody.size() - Edges.Get().size()), Edges.Get());
    // The zone and path proxies name their component types through the
    // string table.
    EXPECT_NE(World.Written().find("gCNavZone_PS"), std::string::npos);
    EXPECT_EQ(strBody.substr(0, 11), "TS3-NAV-MAP");
    // The counts: two zones, one path, nothing else.
    EXPECT_EQ(strBody.substr(27, 24), CNavBytes().U32(2).U32(1).U32(0).U32(0).U32(0).U32(0).Get());
}

TEST(NavigationMapFile, AReadRestoresTheGraphTheGridAndThePathEnds)
{
    CNavFileWorld World;
    World.MakeSmallWorld();
    World.Compile();
    std::string const strArchive = World.Written();
    std::string const strBody    = CNavFileWorld::Body(strArchive);
    bCVector const    vecCentre  = World.Path().GetZoneAIntersectionCenter();
    TSI32 const       iColumns   = World.Map().GetQuadGrid().GetCount();

    // The graph and the path ends are taken away, then read back.
    World.Map().AccessLinkList().RemoveAll();
    World.Map().AccessLinkAdjacencyLists().RemoveAll();
    World.Map().AccessAreaIndexList().RemoveAll();
    World.Map().AccessQuadGrid().RemoveAll();
    World.Path().SetZoneAIntersectionCenter(bCVector(0, 0, 0));
    World.Path().SetNetIndex(0);
    ASSERT_EQ(World.ReadArchive(strArchive), bEResult_Ok);
    EXPECT_TRUE(World.Map().IsRunningWithCompiledData());
    EXPECT_EQ(World.Map().GetQuadGrid().GetCount(), iColumns);
    EXPECT_EQ(World.Map().GetLinkList().GetCount(), 2);
    EXPECT_EQ(World.Map().GetAreaIndexList().GetCount(), 3);
    ASSERT_EQ(World.Map().GetLinkAdjacencyLists().GetCount(), 2);
    EXPECT_EQ(World.Map().GetLinkAdjacencyLists()[1][0].m_iTarget, 0);
    EXPECT_EQ(World.Path().GetZoneAIntersectionCenter().GetX(), vecCentre.GetX());
    EXPECT_EQ(World.Path().GetNetIndex(), 1u);
    // Written again, the same bytes.
    EXPECT_EQ(CNavFileWorld::Body(World.Written()), strBody);
}

TEST(NavigationMapFile, AnOldVersionShowsTheBoxANewerOneReadsAndAForeignMagicIsRefusedSilently)
{
    CNavFileWorld World;
    World.Compile();
    {
        CNavFileBoxes Boxes;
        EXPECT_EQ(World.Read(NavFileEmptyBody(5)), bEResult_False);
        ASSERT_EQ(Boxes.m_arrBoxes.size(), 1u);
        EXPECT_EQ(Boxes.m_arrBoxes[0].m_strText,
                  "gCNavigationMapCompiler::ReadLists - Failed => Unsupported xnav-file version!");
        EXPECT_EQ(Boxes.m_arrBoxes[0].m_strCaption, "ERROR");
        EXPECT_EQ(Boxes.m_arrBoxes[0].m_u32Style, 0x12u);
        EXPECT_FALSE(World.Map().IsRunningWithCompiledData());
    }
    EXPECT_EQ(World.Read(NavFileEmptyBody(7)), bEResult_Ok);
    EXPECT_TRUE(World.Map().IsRunningWithCompiledData());

    CNavFileBoxes  Boxes;
    CNavFileFaults Faults;
    std::string    strForeign = NavFileEmptyBody();
    strForeign[4]             = 'X';
    EXPECT_EQ(World.Read(strForeign), bEResult_False);
    EXPECT_TRUE(Boxes.m_arrBoxes.empty());
    EXPECT_TRUE(Faults.Lines().empty());
}

TEST(NavigationMapFile, ADamagedFileLeavesTheMapAsTheCompilationInMemoryMadeIt)
{
    CNavFileWorld World;
    World.MakeSmallWorld();
    World.Compile();
    std::string const strArchive = World.Written();
    std::string const strBody    = CNavFileWorld::Body(strArchive);
    std::size_t const uBody      = strArchive.find("TS3-NAV-MAP");
    ASSERT_NE(uBody, std::string::npos);
    TSI32 const iColumns = World.Map().GetQuadGrid().GetCount();
    TSF32 const fCost    = World.Path().GetCosts();
    // The archive with the bytes at a place of its body replaced.
    auto const Patched = [&](std::size_t a_uAt, std::string const & a_strBytes)
    {
        std::string strResult = strArchive;
        strResult.replace(uBody + a_uAt, a_strBytes.size(), a_strBytes);
        return strResult;
    };
    std::size_t const uEdges = strBody.size() - 2 * 17 - 5;

    struct SCase
    {
        char const * m_pcWhat;
        std::string  m_strArchive;
        TSBool       m_bWhole;
    };
    std::vector<SCase> arrCases;
    // Bodies that end inside the header, the grid or the bounds.
    for (std::size_t uLength : {std::size_t(40), std::size_t(60), std::size_t(90)})
        arrCases.push_back({"truncated", strBody.substr(0, uLength), TSFalse});
    arrCases.push_back({"grid count beyond the bytes left", Patched(52, CNavBytes().U32(0x7FFFFFFF).Get()), TSTrue});
    arrCases.push_back({"columns of no cells", Patched(57, CNavBytes().U32(0).Get()), TSTrue});
    std::string strCell = NavFileEmptyBody();
    strCell.replace(51 + 20 + 16, 4, CNavBytes().F32(0.0f).Get());
    arrCases.push_back({"cell size 0", strCell, TSFalse});
    std::string strNaN = NavFileEmptyBody();
    strNaN.replace(51 + 20 + 20, 4, CNavBytes().U32(0x7FC00000).Get());
    arrCases.push_back({"cell size not a number", strNaN, TSFalse});
    // The last field: an edge target outside the link list, more adjacency
    // lists than links.
    arrCases.push_back({"edge target", Patched(strBody.size() - 4, CNavBytes().U32(2).Get()), TSTrue});
    arrCases.push_back({"adjacency count", Patched(uEdges + 1, CNavBytes().U32(3).Get()), TSTrue});

    ASSERT_EQ(strBody.substr(uEdges, 5), CNavBytes().U8(1).U32(2).Get());
    ASSERT_EQ(strBody.substr(uEdges + 5 + 5, 4), CNavBytes().F32(fCost).Get());
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        CNavFileFaults Faults;
        EXPECT_EQ(Case.m_bWhole ? World.ReadArchive(Case.m_strArchive) : World.Read(Case.m_strArchive), bEResult_False);
        EXPECT_FALSE(World.Map().IsRunningWithCompiledData());
        EXPECT_EQ(World.Map().GetQuadGrid().GetCount(), iColumns);
        EXPECT_EQ(World.Map().GetLinkList().GetCount(), 2);
        EXPECT_EQ(World.Path().GetNetIndex(), 1u);
        TSBool bNamed = TSFalse;
        for (std::string const & strLine : Faults.Lines())
            bNamed = bNamed || strLine.find("compiled navigation map <stream>") != std::string::npos;
        EXPECT_TRUE(bNamed);
    }
    // The good archive still reads.
    EXPECT_EQ(World.ReadArchive(strArchive), bEResult_Ok);
}

TEST(NavigationMapFile, TheHeaderAsksForARecompilationWhenItsTimeCountsVersionOrMagicDiffer)
{
    CNavFileWorld World;
    World.MakeSmallWorld();
    World.Compile();
    std::string const strArchive = World.Written();
    std::size_t const uBody      = strArchive.find("TS3-NAV-MAP");
    ASSERT_NE(uBody, std::string::npos);
    auto const Patched = [&](std::size_t a_uAt, std::string const & a_strBytes)
    {
        std::string strResult = strArchive;
        strResult.replace(uBody + a_uAt, a_strBytes.size(), a_strBytes);
        return strResult;
    };
    EXPECT_FALSE(World.Stale(strArchive, bCDateTime()));
    bCDateTime Later;
    Later.AccessDateTime() = g_u64NavTestTime;
    EXPECT_TRUE(World.Stale(strArchive, Later));
    EXPECT_TRUE(World.Stale(Patched(0, "X"), bCDateTime()));
    EXPECT_TRUE(World.Stale(Patched(11, CNavBytes().U32(5).Get()), bCDateTime()));
    EXPECT_FALSE(World.Stale(Patched(11, CNavBytes().U32(7).Get()), bCDateTime()));
    // Each of the six counts.
    for (std::size_t u = 0; u < 6; ++u)
        EXPECT_TRUE(World.Stale(Patched(27 + 4 * u, CNavBytes().U32(9).Get()), bCDateTime())) << u;
}

TEST(NavigationMapFile, AMapWhoseSourcesDidNotChangeIsReadAtTheNextStartsAndNotCompiledAgain)
{
    CNavFileWorld World;
    CTestWorld    Test;
    World.MakeSmallWorld();
    // A start counts as a compilation when it did not run on the file.
    TSI32      iCompilations = 0;
    auto const Start         = [&](TSBool a_bForce)
    {
        ASSERT_EQ(World.Compiler().CompileStaticNavigationScene(a_bForce, "", TSFalse), bEResult_Ok);
        if (!World.Map().IsRunningWithCompiledData())
            ++iCompilations;
    };
    // The compilation writes the file; the starts after it find the
    // sources as the file saw them, however often they run: the values the
    // compilation and the reading store on the zones and paths (verdicts,
    // intersection points) are no change of them.
    bCDateTime const Sources = World.Path().GetLastModificationTime();
    Start(TSTrue);
    EXPECT_EQ(iCompilations, 1);
    EXPECT_EQ(World.Path().GetLastModificationTime(), Sources);
    for (TSI32 iStart = 0; iStart < 3; ++iStart)
        Start(TSFalse);
    EXPECT_EQ(iCompilations, 1) << "a map whose sources did not change is read, not compiled";
    EXPECT_EQ(World.Path().GetLastModificationTime(), Sources);

    // A new zone changes the sources: compiled once, then read again.
    World.AddZone(60000, 0);
    Start(TSFalse);
    EXPECT_EQ(iCompilations, 2);
    Start(TSFalse);
    EXPECT_EQ(iCompilations, 2);
}

namespace
{
    // A property-set proxy as the file holds it: the type name by its
    // index in the string table, then the entity's identifier; or empty.
    CNavBytes & NavFileSetProxy(CNavBytes & a_Bytes, TSU16 a_u16Name, eCEntity const * a_pEntity)
    {
        if (!a_pEntity)
            return a_Bytes.U16(1).U8(0).U16(1).U8(0);
        bCPropertyID const & ID = a_pEntity->GetID();
        a_Bytes.U16(1).U8(1).U16(a_u16Name).U16(1).U8(1);
        a_Bytes.Bytes(std::string(reinterpret_cast<char const *>(ID.GetCore().m_arrBytes), 16));
        return a_Bytes.U32(ID.GetCount());
    }
} // namespace

TEST(NavigationMapFile, InteractionsKeepTheirZoneOrPathAndFreePointsTheirVerdictThroughTheFile)
{
    CNavFileWorld World;
    World.MakeSmallWorld();
    gCNavZone_PS &                 West = *World.Map().GetNavZonePSList()[0];
    std::vector<eCDynamicEntity *> arrEntities;
    // A bench in the west zone, one on the path, a free point in the zone,
    // one outside every area, and an NPC.
    std::vector<gCInteraction_PS *> arrInteractions;
    for (TSI32 i = 0; i < 5; ++i)
        arrInteractions.push_back(new gCInteraction_PS);
    auto * const     pInZone      = new gCAIHelper_FreePoint_PS;
    auto * const     pOutside     = new gCAIHelper_FreePoint_PS;
    eCEntity * const arrOwners[5] = {
        g_NavMapPlace(arrEntities, bCVector(300, 0, 300), {arrInteractions[0]}),
        g_NavMapPlace(arrEntities, bCVector(15000, 0, 500), {arrInteractions[1]}),
        g_NavMapPlace(arrEntities, bCVector(400, 0, 800), {arrInteractions[2], pInZone}),
        g_NavMapPlace(arrEntities, bCVector(5000, 0, 5000), {arrInteractions[3], pOutside}),
        g_NavMapPlace(arrEntities, bCVector(200, 0, 200), {arrInteractions[4], new gCNavigation_PS})};
    for (gCInteraction_PS * pInteraction : arrInteractions)
        World.Map().RegisterInteractionPS(pInteraction);
    World.Map().RegisterFreePointPS(pInZone);
    World.Map().RegisterFreePointPS(pOutside);
    World.Compile();
    ASSERT_EQ(arrInteractions[1]->GetNavigationZone(), World.Path().GetEntity());

    // The type names enter the string table as they are met: zones, the
    // path, the interactions, the free points.
    CNavBytes Records;
    Records.U8(1).U32(5);
    NavFileSetProxy(NavFileSetProxy(Records, 2, arrOwners[0]), 0, West.GetEntity());
    NavFileSetProxy(NavFileSetProxy(Records, 2, arrOwners[1]), 1, World.Path().GetEntity());
    NavFileSetProxy(NavFileSetProxy(Records, 2, arrOwners[2]), 0, West.GetEntity());
    NavFileSetProxy(NavFileSetProxy(Records, 2, arrOwners[3]), 0, nullptr);
    NavFileSetProxy(NavFileSetProxy(Records, 0, nullptr), 0, nullptr);
    Records.U8(1).U32(2);
    NavFileSetProxy(Records, 3, arrOwners[2]).U32(0);
    NavFileSetProxy(Records, 3, arrOwners[3]).U32(12);
    Records.U8(1).U32(0);
    std::string const strArchive = World.Written();
    std::string const strBody    = CNavFileWorld::Body(strArchive);
    EXPECT_NE(strBody.find(Records.Get()), std::string::npos);
    EXPECT_NE(strArchive.find("gCAIHelper_FreePoint_PS"), std::string::npos);

    // Taken away, then read back: zones, paths and verdicts return; the
    // object outside every area has no zone, the NPC is left alone.
    for (gCInteraction_PS * pInteraction : arrInteractions)
    {
        pInteraction->SetNavigationZone(West.GetEntity());
        pInteraction->SetNavigationZoneIsPath(TSTrue);
    }
    arrInteractions[4]->SetNavigationZoneID(bCPropertyID());
    pInZone->SetNavTestResult(bTPropertyContainer<gENavTestResult>(gENavTestResult_FreePointInNegZone));
    pOutside->SetNavTestResult(bTPropertyContainer<gENavTestResult>(gENavTestResult_Succeeded));
    ASSERT_EQ(World.ReadArchive(strArchive), bEResult_Ok);
    struct SCase
    {
        eCEntity const * pZone;
        bool             bIsPath;
    };
    SCase const arrCases[] = {{West.GetEntity(), false},
                              {World.Path().GetEntity(), true},
                              {West.GetEntity(), false},
                              {nullptr, false},
                              {nullptr, true}}; // the NPC's record names nothing: it keeps what it had
    for (std::size_t i = 0; i < std::size(arrCases); ++i)
    {
        if (arrCases[i].pZone)
            EXPECT_EQ(arrInteractions[i]->GetNavigationZoneID(), arrCases[i].pZone->GetID()) << i;
        else
            EXPECT_FALSE(arrInteractions[i]->GetNavigationZoneID().IsValid()) << i;
        EXPECT_EQ(bool(arrInteractions[i]->GetNavigationZoneIsPath()), arrCases[i].bIsPath) << i;
    }
    EXPECT_EQ(static_cast<gENavTestResult>(pInZone->GetNavTestResult()), gENavTestResult_Succeeded);
    EXPECT_EQ(static_cast<gENavTestResult>(pOutside->GetNavTestResult()), gENavTestResult_FreePointOutOfNavArea);
    EXPECT_EQ(CNavFileWorld::Body(World.Written()), strBody);
    World.Map().Invalidate();
    g_NavMapDestroy(arrEntities);
}
