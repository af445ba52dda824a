// The way search over a link graph decoded from arbitrary bytes: six zones
// and six paths on entities, whose links, adjacency (arbitrary costs and
// target indices), area lists (arbitrary link indices) and path flags (open,
// unlimited height, player only, net) the bytes set, then one advanced build
// between two areas the bytes name. Whatever the graph holds, the search
// must end (its guard reads a clock that moves a second a reading, so it
// stops after a few thousand steps instead of after 3 s of wall time), fail
// only with a status of the build's table and, on success, leave one way
// point and one path entry for each step plus the goal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "bedrock/kernel/ts_timer.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "fuzz/engine/ts_fuzzscene.h"
#include "game/navigation/admin/ts_navigationmap.h"
#include "game/navigation/admin/ts_navigationmap_navigator.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/navigation/propertysets/ts_navpath_ps.h"
#include "game/navigation/propertysets/ts_navzone_ps.h"
#include "tests/game/ts_navmapentities.h"

namespace
{
    constexpr int s_iWaySearchAreas = 6;

    class CWaySearchFuzzNavigator : public gCNavigationMapNavigator
    {
    public:
        using gCNavigationMapNavigator::FindAndBuildWayAdvanced;
        using gCNavigationMapNavigator::gCNavigationMapNavigator;
    };

    // The bytes read in turn; zeros once they are used up.
    class CWaySearchBytes
    {
    public:
        CWaySearchBytes(std::uint8_t const * a_pData, std::size_t a_Size) : m_pData(a_pData), m_Size(a_Size) {}
        std::uint8_t Byte() { return m_Pos < m_Size ? m_pData[m_Pos++] : 0; }
        TSI32 Index(TSI32 a_iRange) { return static_cast<TSI32>(static_cast<std::int8_t>(Byte())) % (a_iRange + 3); }
        TSF32 Cost() { return static_cast<TSF32>(Byte()) * 37.0f - 500.0f; }

    private:
        std::uint8_t const * m_pData;
        std::size_t          m_Size;
        std::size_t          m_Pos = 0;
    };

    struct SWaySearchWorld
    {
        SWaySearchWorld() : m_Navigator(m_Map)
        {
            for (int i = 0; i < s_iWaySearchAreas; ++i)
                m_arrZones.push_back(&g_NavMapAddZone(m_Map, m_arrEntities, 2000.0f * i, 0, 1000));
            for (int i = 0; i < s_iWaySearchAreas; ++i)
                m_arrPaths.push_back(&g_NavMapAddPath(
                    m_Map, m_arrEntities, {bCVector(2000.0f * i + 900, 0, 500), bCVector(2000.0f * i + 2100, 0, 500)},
                    50.0f, m_arrZones[i], m_arrZones[(i + 1) % s_iWaySearchAreas]));
            m_pNavigation = new gCNavigation_PS;
            m_pNavigation->PostInitializeProperties();
        }

        std::vector<eCDynamicEntity *> m_arrEntities;
        gCNavigationMap                m_Map;
        CWaySearchFuzzNavigator        m_Navigator;
        std::vector<gCNavZone_PS *>    m_arrZones;
        std::vector<gCNavPath_PS *>    m_arrPaths;
        gCNavigation_PS *              m_pNavigation = nullptr;
    };

    SWaySearchWorld & WaySearchWorld()
    {
        static SWaySearchWorld * const s_pWorld = new SWaySearchWorld;
        return *s_pWorld;
    }

    // A second a reading: the guard, read every 1000 steps, ends a search
    // after 4000.
    TSU64 WaySearchStepClock(void * a_pContext)
    {
        TSU64 & u64Now = *static_cast<TSU64 *>(a_pContext);
        u64Now += 1000000000ull;
        return u64Now;
    }
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    g_PrepareFuzzScene();
    WaySearchWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    SWaySearchWorld & World = WaySearchWorld();
    CWaySearchBytes   Bytes(a_pData, a_Size);
    for (gCNavPath_PS * pPath : World.m_arrPaths)
    {
        std::uint8_t const u8Flags = Bytes.Byte();
        pPath->SetOpenStatus((u8Flags & 1) != 0);
        pPath->AccessUnlimitedHeight()    = (u8Flags & 2) != 0;
        pPath->AccessOnlyPlayerAsTarget() = (u8Flags & 4) != 0;
        pPath->SetNetIndex((u8Flags & 8) ? 2 : 1);
    }
    for (gCNavZone_PS * pZone : World.m_arrZones)
        pZone->SetNetIndex((Bytes.Byte() & 8) ? 2 : 1);

    TSI32 const                     iLinks   = Bytes.Byte() % 24;
    bTObjArray<gSNavZonePathLink> & arrLinks = World.m_Map.AccessLinkList();
    arrLinks.RemoveAll();
    for (TSI32 i = 0; i < iLinks; ++i)
    {
        gSNavZonePathLink & Link = arrLinks.AddNew();
        Link.m_vecPoint          = bCVector(static_cast<TSF32>(Bytes.Byte()) * 50.0f, 0, 500);
        Link.m_Zone.SetPropertySetComfort(World.m_arrZones[Bytes.Byte() % s_iWaySearchAreas]);
        Link.m_Path.SetPropertySetComfort(World.m_arrPaths[Bytes.Byte() % s_iWaySearchAreas]);
    }
    bTObjArray<bTValArray<gSNavCellEntry>> & arrAdjacency = World.m_Map.AccessLinkAdjacencyLists();
    arrAdjacency.RemoveAll();
    for (TSI32 i = 0; i < iLinks; ++i)
    {
        bTValArray<gSNavCellEntry> & arrEdges = arrAdjacency.AddNew();
        TSI32 const                  iEdges   = Bytes.Byte() % 6;
        for (TSI32 j = 0; j < iEdges; ++j)
        {
            gSNavCellEntry Edge;
            Edge.m_iTarget    = Bytes.Index(iLinks);
            Edge.m_bAlongPath = (Bytes.Byte() & 1) != 0;
            Edge.m_fCost      = Bytes.Cost();
            arrEdges.Add(Edge);
        }
    }
    bTObjArray<gSNavProxyIndexList> & arrAreas = World.m_Map.AccessAreaIndexList();
    arrAreas.RemoveAll();
    for (int i = 0; i < 2 * s_iWaySearchAreas; ++i)
    {
        gSNavProxyIndexList & Entry = arrAreas.AddNew();
        Entry.m_bIsPath             = i < s_iWaySearchAreas;
        Entry.m_Area.SetPropertySetComfort(Entry.m_bIsPath ? static_cast<eCEntityPropertySet *>(World.m_arrPaths[i])
                                                           : World.m_arrZones[i - s_iWaySearchAreas]);
        TSI32 const iCount = Bytes.Byte() % 5;
        for (TSI32 j = 0; j < iCount; ++j)
            Entry.m_arrLinks.Add(Bytes.Index(iLinks));
    }
    World.m_Map.FillIDMap();

    std::uint8_t const    u8Start    = Bytes.Byte();
    std::uint8_t const    u8Goal     = Bytes.Byte();
    TSBool const          bStartPath = (u8Start & 0x80) != 0;
    TSBool const          bGoalPath  = (u8Goal & 0x80) != 0;
    eCEntityPropertySet * pStartArea =
        bStartPath ? static_cast<eCEntityPropertySet *>(World.m_arrPaths[u8Start % 6]) : World.m_arrZones[u8Start % 6];
    eCEntityPropertySet * pGoalArea =
        bGoalPath ? static_cast<eCEntityPropertySet *>(World.m_arrPaths[u8Goal % 6]) : World.m_arrZones[u8Goal % 6];
    gCNavigation_PS & Nav = *World.m_pNavigation;
    Nav.AccessCurrentDestination().RemoveAll();
    Nav.AccessCurrentDestinationID().RemoveAll();
    Nav.AccessCurrentNavPath().RemoveAll();
    Nav.AccessDestination().RemoveAll();
    Nav.AccessDestination().Add(bCMotion(bCVector(11500, 0, 500), bCQuaternion(0, 0, 0, 1)));
    Nav.SetGotoStatus(gEGotoStatus_GotoRunning);

    TSU64              u64Now    = 0;
    bSTimeSource const Previous  = bCTimer::SetTimeSource({&WaySearchStepClock, &u64Now});
    bEResult const     enuResult = World.m_Navigator.FindAndBuildWayAdvanced(
            &Nav, pStartArea->GetEntity()->GetID(), pGoalArea->GetEntity()->GetID(), bCVector(500, 0, 500),
            bCVector(11500, 0, 500), bStartPath, bGoalPath, bCString("Goal"), (u8Goal & 0x40) != 0);
    bCTimer::SetTimeSource(Previous);
    World.m_Map.AccessWayBuffer().RemoveAll();
    if (enuResult == bEResult_Ok)
    {
        TSI32 const iPoints = Nav.GetCurrentDestination().GetCount();
        if (iPoints < 1 || Nav.GetCurrentDestinationID().GetCount() != iPoints ||
            Nav.GetCurrentNavPath().GetCount() != iPoints || Nav.GetDestination().GetCount() != iPoints)
            std::abort(); // the lists of a way disagree
        return 0;
    }
    switch (Nav.GetGotoStatus())
    {
    case gEGotoStatus_GotoStartOutsideArea:
    case gEGotoStatus_GotoTargetOutsideArea:
    case gEGotoStatus_GotoTargetInOtherNet:
    case gEGotoStatus_GotoNoWay:
    case gEGotoStatus_GotoCancelled:
    case gEGotoStatus_GotoKilledByDeadlock:
        break;
    default:
        std::abort(); // a status outside the build's table
    }
    return 0;
}
