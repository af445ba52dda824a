/*
 * Turns the navigation components of a scene into the data the navigation map runs on: a grid of
 * cells, a list of areas, the links between paths and zones with their costs, and connected nets.
 * CompileStaticNavigationScene is the entry; it reads stored lists or compiles them anew through
 * RecompileStaticNavigationScene. Compilation runs in stages that hand results on through the
 * components: detection stores zone proxies, registration and crossing calculation read them, and
 * BuildMap turns the crossings into links. The compiler keeps no results of its own beyond the map
 * and the tester it was given, so the order of the stages matters.
 */
#include "game/navigation/admin/ts_navigationmap_compiler.h"

#include <algorithm>
#include <deque>
#include <unordered_map>
#include <vector>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/math/ts_line.h"
#include "bedrock/math/ts_matrix.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/navigation/admin/ts_navallocation.h"
#include "game/navigation/admin/ts_navigationmap.h"
#include "game/navigation/admin/ts_navigationmaptester.h"
#include "game/navigation/admin/ts_navregistrationlist.h"
#include "game/navigation/propertysetobjects/ts_collisioncircle_psobj.h"
#include "game/navigation/propertysetobjects/ts_negzone_psobj.h"
#include "game/navigation/propertysetobjects/ts_prefpath_psobj.h"
#include "game/navigation/propertysets/ts_aihelper_freepoint_ps.h"
#include "game/navigation/propertysets/ts_collisioncircle_ps.h"
#include "game/navigation/propertysets/ts_navmodificationtime.h"
#include "game/navigation/propertysets/ts_navoffset_ps.h"
#include "game/navigation/propertysets/ts_navpath_ps.h"
#include "game/navigation/propertysets/ts_navzone_ps.h"
#include "game/navigation/propertysets/ts_negzone_ps.h"
#include "game/navigation/propertysets/ts_prefpath_ps.h"

namespace
{
    // Cells of the quad grid are 100 m wide.
    constexpr TSF32 g_fNavCompilerCellSize = 10000.0f;
    // A grid larger than this many cells is clamped: points beyond it fall
    // into the border cells.
    constexpr TSI64 g_i64NavCompilerMaxCells = 1048576;
    // The free-point verdict for a point in the circle of an interactive
    // object.
    constexpr TSI32 g_iNavCompilerFreePointInInteractCircle = 15;

    // NaN fails the comparison with itself. An infinity passes that one but fails the second,
    // because infinity minus infinity is NaN and not 0. An ordinary value such as 5 gives 5 - 5 =
    // 0 and passes.
    TSBool NavCompilerFinite(TSF32 a_fValue)
    {
        return a_fValue == a_fValue && a_fValue - a_fValue == 0.0f;
    }

    TSBool NavCompilerFinite(bCVector const & a_vecValue)
    {
        return NavCompilerFinite(a_vecValue.GetX()) && NavCompilerFinite(a_vecValue.GetY()) &&
               NavCompilerFinite(a_vecValue.GetZ());
    }

    // Without a geometry entity the identity matrix is used, so the local coordinates of the
    // component then count as world coordinates.
    bCMatrix NavCompilerWorld(eCEntityPropertySet const & a_Set)
    {
        if (eCGeometryEntity const * const pGeometry = a_Set.GetGeometryEntity())
            return pGeometry->GetWorldMatrix();
        bCMatrix matIdentity;
        matIdentity.SetIdentity();
        return matIdentity;
    }

    // Ties every index to the same cell size that RunQuadDetection passes to SetBounds. Cells
    // filled with another size would not match the bounds the map has been told.
    TSI32 NavCompilerIndex(TSF32 a_fValue, TSF32 a_fMin, TSI32 a_iCount)
    {
        return gCNavigationMap::GetCellIndex(a_fValue, a_fMin, g_fNavCompilerCellSize, a_iCount);
    }

    // The number of cells along one axis: the cut extent plus one, 1 when
    // nothing widened the bounds.
    TSI64 NavCompilerCells(TSF32 a_fMin, TSF32 a_fMax)
    {
        // An extent of 25000 gives 2.5, cut to 2, and so 3 cells. An extent of exactly 20000 also
        // gives 3, which leaves the far border a cell of its own.
        TSI32 const iCut = g_TruncToI32(static_cast<TSF64>((a_fMax - a_fMin) / g_fNavCompilerCellSize));
        // Bounds that no circle has touched are still inverted: (-10000000 - 10000000) / 10000 =
        // -2000, which ends here as a single cell.
        if (iCut < 0)
            return 1;
        // The sum is formed in 64 bits so that the largest 32-bit cut does not overflow when one
        // is added.
        return static_cast<TSI64>(iCut) + 1;
    }

    // Resolves an ID through a temporary proxy. The result can be null even for a valid ID, so
    // callers test the entity as well as the ID.
    eCEntity * NavCompilerEntity(bCPropertyID const & a_ID)
    {
        eCEntityProxy Proxy;
        Proxy.SetEntity(a_ID);
        return Proxy.GetEntity();
    }

    void NavCompilerSetTestResult(gCNavZone_PS & a_Zone, gENavTestResult a_enuResult)
    {
        a_Zone.SetNavTestResult(bTPropertyContainer<gENavTestResult>(a_enuResult));
    }

    // A zone or path whose circle is not finite stays out of the grid.
    void NavCompilerReportNotFinite(eCEntityPropertySet const & a_Set)
    {
        bCString strText("gCNavigationMapCompiler::RunQuadDetection - a navigation area with a centre or radius that "
                         "is not finite is left out of the map: ");
        if (eCEntity const * const pEntity = a_Set.GetEntity())
            strText += pEntity->GetID().GetText();
        bCErrorAdmin::GetInstance().CallFaultError(strText.GetText(), "game/navigation/admin/ts_navigationmap_compiler",
                                                   __LINE__);
    }
} // namespace

// The tester starts as null. Until SetNavigationTester has supplied one,
// RecompileStaticNavigationScene returns bEResult_False before it touches the map.
gCNavigationMapCompiler::gCNavigationMapCompiler(gCNavigationMap & a_Map) : m_Map(a_Map), m_pTester(nullptr) {}

gCNavigationMapCompiler::~gCNavigationMapCompiler() = default;

bEResult gCNavigationMapCompiler::SetNavigationTester(gCNavigationMapTester * a_pTester)
{
    m_pTester = a_pTester;
    return bEResult_Ok;
}

// The map is compiled when the caller forces it, when the stale check asks for it, or when the
// stored lists cannot be read. In the first two cases bRecompile is set and files are written; in
// the last the map is built in memory only. The link proxies, the ID map and the flee list are
// brought up to date in every case.
bEResult gCNavigationMapCompiler::CompileStaticNavigationScene(TSBool a_bForceRecompile, bCString const & a_strFolder,
                                                               TSBool a_bSkipStaleCheck)
{
    // What the compilation or the file stores on the sources leaves their
    // modification times alone: the file's time stays theirs.
    gCNavModificationTimeHold const    Hold;
    bTValArray<gCNavZone_PS *> const & arrZones = m_Map.GetNavZonePSList();
    bTValArray<gCNavPath_PS *> const & arrPaths = m_Map.GetNavPathPSList();
    for (TSI32 i = 0; i < arrZones.GetCount(); ++i)
        if (arrZones[i])
            arrZones[i]->GameReset();
    for (TSI32 i = 0; i < arrPaths.GetCount(); ++i)
        if (arrPaths[i])
            arrPaths[i]->GameReset();
    // Taken before compilation starts and handed down to WriteLists, so the stale check and the
    // written file work with one and the same time.
    bCDateTime const Time       = GetLatestModificationTime();
    TSBool           bRecompile = a_bForceRecompile;
    // The stale check can only switch recompilation on. A forced recompilation stays forced even
    // when the check finds nothing to do or is skipped.
    if (!a_bSkipStaleCheck && RecompilationNeeded(a_strFolder, Time))
        bRecompile = TSTrue;
    // Emptied first so that a count of 0 further down means that neither ReadLists nor the
    // compilation has filled the map.
    m_Map.ClearIDMap();
    // A recompilation that was asked for and could not run, or whose file
    // could not be written, is a failure; a start that reads the file or
    // compiles in memory is not.
    bEResult enuResult = bEResult_Ok;
    // The order of the operands matters: the stored lists are not read at all when a recompilation
    // is due. If reading fails, bRecompile stays false, which keeps the fallback from writing
    // files or reporting a failure.
    if (bRecompile || ReadLists() != bEResult_Ok)
    {
        // Records of an earlier read leave the zones: after a compilation
        // in memory the components own every record.
        m_Map.DeletePSObjLists();
        m_Map.SetRunningWithCompiledData(TSFalse);
        // The records have to exist before the detection runs. Detection writes the zone IDs it
        // finds into them, and RegisterAllNavHelpers passes over a component that has none.
        CreatePSObjects();
        if (RecompileStaticNavigationScene(bRecompile, a_strFolder, Time) != bEResult_Ok && bRecompile)
            enuResult = bEResult_False;
    }
    // The returned entities are not used. The loop makes both proxies of each link look up their
    // entity here, once the lists are final, whether they were read or compiled.
    bTObjArray<gSNavZonePathLink> & arrLinks = m_Map.AccessLinkList();
    for (TSI32 i = 0; i < arrLinks.GetCount(); ++i)
    {
        arrLinks[i].m_Zone.GetEntity();
        arrLinks[i].m_Path.GetEntity();
    }
    // A full compilation has already called FillIDMap. This covers the other ways to get here,
    // such as a compilation that stopped early for want of a tester.
    if (m_Map.GetIDMapCount() == 0)
        m_Map.FillIDMap();
    bTValArray<gCInteraction_PS *> const & arrInteractions = m_Map.GetInteractionPSList();
    bTValArray<gCInteraction_PS *> &       arrFlee         = m_Map.AccessFleeList();
    // The flee list is rebuilt from nothing, so compiling the same map a second time does not
    // enter an interaction twice.
    arrFlee.RemoveAll();
    for (TSI32 i = 0; i < arrInteractions.GetCount(); ++i)
        if (arrInteractions[i] &&
            static_cast<gEInteractionUseType>(arrInteractions[i]->GetUseType()) == gEInteractionUseType_Flee)
            arrFlee.Add(arrInteractions[i]);
    return enuResult;
}

// The counts and lists are fetched from the map again on each pass, and null entries are skipped.
// A component can still be without a record afterwards, so later stages test GetPSObject again.
bEResult gCNavigationMapCompiler::CreatePSObjects()
{
    for (TSI32 i = 0; i < m_Map.GetNegZonePSList().GetCount(); ++i)
        if (gCNegZone_PS * const pNegZone = m_Map.GetNegZonePSList()[i])
            pNegZone->CreatePSObject();
    for (TSI32 i = 0; i < m_Map.GetCollisionCirclePSList().GetCount(); ++i)
        if (gCCollisionCircle_PS * const pCircle = m_Map.GetCollisionCirclePSList()[i])
            pCircle->CreatePSObject();
    for (TSI32 i = 0; i < m_Map.GetPrefPathPSList().GetCount(); ++i)
        if (gCPrefPath_PS * const pPath = m_Map.GetPrefPathPSList()[i])
            pPath->CreatePSObject();
    return bEResult_Ok;
}

// Takes the maximum over navigation zones, navigation paths, preferred paths and negative zones.
// With none of them present, the result is a default-constructed time.
bCDateTime gCNavigationMapCompiler::GetLatestModificationTime()
{
    bCDateTime Latest;
    auto const Widen = [&Latest](bCDateTime const & a_Time)
    {
        // Replaced only when strictly older, so equal times leave the value as it is.
        if (Latest < a_Time)
            Latest = a_Time;
    };
    for (TSI32 i = 0; i < m_Map.GetNavZonePSList().GetCount(); ++i)
        if (m_Map.GetNavZonePSList()[i])
            Widen(m_Map.GetNavZonePSList()[i]->GetLastModificationTime());
    for (TSI32 i = 0; i < m_Map.GetNavPathPSList().GetCount(); ++i)
        if (m_Map.GetNavPathPSList()[i])
            Widen(m_Map.GetNavPathPSList()[i]->GetLastModificationTime());
    for (TSI32 i = 0; i < m_Map.GetPrefPathPSList().GetCount(); ++i)
        if (m_Map.GetPrefPathPSList()[i])
            Widen(m_Map.GetPrefPathPSList()[i]->GetLastModificationTime());
    for (TSI32 i = 0; i < m_Map.GetNegZonePSList().GetCount(); ++i)
        if (m_Map.GetNegZonePSList()[i])
            Widen(m_Map.GetNegZonePSList()[i]->GetLastModificationTime());
    return Latest;
}

// Detection comes first because it stores the zone proxies that BuildLists depends on. ResetLists
// has to come directly before BuildLists, and DetectNetIndices after it, since it walks the
// finished area and link lists. The report arrays are filled along the way and written only when a
// file was asked for.
bEResult gCNavigationMapCompiler::RecompileStaticNavigationScene(TSBool a_bWriteFile, bCString const & a_strFolder,
                                                                 bCDateTime const & a_Time)
{
    if (!m_pTester)
        return bEResult_False;
    bTObjArray<bCString> arrCriticalPaths, arrIllegalPaths, arrCriticalNegZones, arrIllegalNegZones,
        arrCriticalPrefPaths, arrIllegalPrefPaths, arrCriticalFreePoints, arrCriticalCircles, arrTouchedPaths,
        arrIllegalZones;
    bTValArray<gCNavZone_PS *> const & arrZones = m_Map.GetNavZonePSList();
    for (TSI32 i = 0; i < arrZones.GetCount(); ++i)
    {
        gCNavZone_PS * const pZone = arrZones[i];
        if (!pZone)
            continue;
        // Only zones already marked as illegal or in conflict are tested again here; all other
        // zones keep the result they carry. A zone that passes this time loses its old mark, since
        // the new result is stored either way.
        gENavTestResult const enuOld = pZone->GetNavTestResult();
        if (enuOld != gENavTestResult_NavZoneIllegalBuild && enuOld != gENavTestResult_NavZoneInConflict)
            continue;
        gENavTestResult const enuResult = m_pTester->TestNavZone(*pZone);
        NavCompilerSetTestResult(*pZone, enuResult);
        if (enuResult == gENavTestResult_NavZoneIllegalBuild)
            arrIllegalZones.Add(ReportLine("\n  Illegal navigation zone", *pZone, TSFalse));
    }
    RunQuadDetection();
    RunZoneDetectionForAllNavPaths(arrCriticalPaths, arrIllegalPaths);
    RunZoneDetectionForAllNegZones(arrCriticalNegZones, arrIllegalNegZones);
    RunZoneDetectionForAllCCs();
    RunZoneDetectionForAllPrefPaths(arrCriticalPrefPaths, arrIllegalPrefPaths);
    // BuildLists returns at once when the area list still has entries, so without this reset an
    // earlier map would stay in place.
    ResetLists();
    BuildLists(arrCriticalCircles, arrTouchedPaths);
    RunZoneDetectionForAllInteracts(arrCriticalFreePoints);
    // The reports belong to the compilation that was asked for, as the file
    // does: a start that rebuilds the map in memory leaves the disk alone.
    bCString strFolder = a_strFolder;
    if (a_bWriteFile)
        WriteCriticalNavObjects(strFolder, arrCriticalPaths, arrIllegalPaths, arrCriticalNegZones, arrIllegalNegZones,
                                arrCriticalPrefPaths, arrIllegalPrefPaths, arrCriticalFreePoints, arrCriticalCircles,
                                arrTouchedPaths, arrIllegalZones);
    m_Map.FillIDMap();
    DetectNetIndices(a_strFolder, a_bWriteFile);
    // The outcome of writing the lists becomes the outcome of the compilation. The results of the
    // single stages are not passed on.
    if (a_bWriteFile)
        return WriteLists(a_strFolder, a_Time);
    return bEResult_Ok;
}

// Gives each stationary interaction object its navigation area. A free point is judged by
// TestFreePoint, an object with a navigation offset by TestNavOffset, and anything else by a
// lookup of the entity in the map. The first kind that applies decides, so an entity with both
// sets is treated as a free point. Where no area is found, the map's out-of-area ID is stored in
// its place.
bEResult gCNavigationMapCompiler::RunZoneDetectionForAllInteracts(bTObjArray<bCString> & a_arrCriticalFreePoints)
{
    bTValArray<gCInteraction_PS *> const & arrInteractions = m_Map.GetInteractionPSList();
    for (TSI32 i = 0; i < arrInteractions.GetCount(); ++i)
    {
        gCInteraction_PS * const pInteraction = arrInteractions[i];
        eCEntity * const         pEntity      = pInteraction ? pInteraction->GetEntity() : nullptr;
        // NPCs and items move: their zone is looked up when it is asked for.
        if (!pEntity || pEntity->GetPropertySet(eEPropertySetType_Navigation) ||
            pEntity->GetPropertySet(eEPropertySetType_Item))
            continue;
        bCPropertyID Found;
        bool         bIsPath = false;
        if (auto * const pPoint =
                static_cast<gCAIHelper_FreePoint_PS *>(pEntity->GetPropertySet(eEPropertySetType_AIHelper_FreePoint)))
        {
            gENavTestResult const enuResult = m_pTester->TestFreePoint(*pPoint, &Found, &bIsPath);
            pPoint->SetNavTestResult(bTPropertyContainer<gENavTestResult>(enuResult));
            // A valid ID may still name an entity that cannot be resolved. That case is handled
            // like a failed test, since SetNavigationZone is given an entity here and not an ID.
            eCEntity * const pArea = Found.IsValid() ? NavCompilerEntity(Found) : nullptr;
            // A free point needs full success. One that lies in an area but fails for another
            // reason, such as a negative zone, gets the out-of-area ID and a line in the report.
            if (enuResult == gENavTestResult_Succeeded && pArea)
            {
                pInteraction->SetNavigationZone(pArea);
                pInteraction->SetNavigationZoneIsPath(bIsPath);
                continue;
            }
            pInteraction->SetNavigationZoneID(m_Map.GetOutOfNavAreaID());
            // The marks at the start of the line tell the reasons apart in the report. Each takes
            // three characters after the line break, so the text behind them stays aligned. The
            // single star is the default and also covers a successful test whose area could not be
            // resolved.
            char const * pcStart = "\n*  Critical freepoint";
            if (enuResult == gENavTestResult_FreePointOutOfNavArea)
                pcStart = "\n   Critical freepoint";
            else if (enuResult == gENavTestResult_FreePointInNegZone)
                pcStart = "\n---Critical freepoint";
            else if (static_cast<TSI32>(enuResult) == g_iNavCompilerFreePointInInteractCircle)
                pcStart = "\n** Critical freepoint";
            a_arrCriticalFreePoints.Add(ReportLine(pcStart, *pPoint, TSTrue));
            continue;
        }
        if (auto * const pOffset = static_cast<gCNavOffset_PS *>(pEntity->GetPropertySet(eEPropertySetType_NavOffset)))
        {
            gENavTestResult const enuResult = m_pTester->TestNavOffset(*pOffset, &Found, &bIsPath);
            pOffset->SetNavTestResult(bTPropertyContainer<gENavTestResult>(enuResult));
            eCEntity * const pArea = Found.IsValid() ? NavCompilerEntity(Found) : nullptr;
            // This is looser than for free points: every result except out-of-area keeps the area
            // found, as long as its entity resolves. A failure here adds no line to the critical
            // report.
            if (enuResult != gENavTestResult_NavOffsetOutOfNavArea && pArea)
            {
                pInteraction->SetNavigationZone(pArea);
                pInteraction->SetNavigationZoneIsPath(bIsPath);
            }
            else
                pInteraction->SetNavigationZoneID(m_Map.GetOutOfNavAreaID());
            continue;
        }
        eCEntityProxy Area;
        // Success alone is not enough; the proxy must also lead to an entity, or the object counts
        // as outside every area.
        if (m_Map.GetZone(*pEntity, Area, bIsPath, false, false) == bEResult_Ok && Area.GetEntity())
        {
            pInteraction->SetNavigationZone(Area.GetEntity());
            pInteraction->SetNavigationZoneIsPath(bIsPath);
        }
        else
            pInteraction->SetNavigationZoneID(m_Map.GetOutOfNavAreaID());
    }
    return bEResult_Ok;
}

// Works in three steps: collect the circles and widen the bounds, size the grid from the bounds,
// then enter each zone and path into its cells. The steps cannot be merged, because a cell index
// depends on the final minimum and on the final number of cells.
bEResult gCNavigationMapCompiler::RunQuadDetection()
{
    // The bounds start inverted so that the first circle sets both ends. If no circle takes part
    // they stay inverted, and NavCompilerCells answers with one cell per axis.
    TSF32 fMinX = 10000000.0f, fMaxX = -10000000.0f, fMinZ = 10000000.0f, fMaxZ = -10000000.0f;
    // The circles that take part: zones by their bounding circle, paths by
    // their point circles over the common length of points and radii. A
    // circle that is not finite is left out of the grid.
    struct SCircle
    {
        bCVector m_vecCentre;
        TSF32    m_fRadius;
    };
    bTObjArray<bTObjArray<SCircle>> arrZoneCircles, arrPathCircles;
    // Only X and Z are widened. The grid lies in the horizontal plane, and height plays no part in
    // choosing a cell.
    auto const                      Widen = [&](SCircle const & a_Circle)
    {
        fMinX = std::min(fMinX, a_Circle.m_vecCentre.GetX() - a_Circle.m_fRadius);
        fMaxX = std::max(fMaxX, a_Circle.m_vecCentre.GetX() + a_Circle.m_fRadius);
        fMinZ = std::min(fMinZ, a_Circle.m_vecCentre.GetZ() - a_Circle.m_fRadius);
        fMaxZ = std::max(fMaxZ, a_Circle.m_vecCentre.GetZ() + a_Circle.m_fRadius);
    };
    bTValArray<gCNavZone_PS *> const & arrZones = m_Map.GetNavZonePSList();
    bTValArray<gCNavPath_PS *> const & arrPaths = m_Map.GetNavPathPSList();
    for (TSI32 i = 0; i < arrZones.GetCount(); ++i)
    {
        // The entry is added before the null test so that arrZoneCircles[i] always belongs to
        // arrZones[i]. Skipping it for a null zone would shift the circles of all later zones in
        // the entering step.
        bTObjArray<SCircle> & arrCircles = arrZoneCircles.AddNew();
        if (!arrZones[i])
            continue;
        // The centre is brought into world space by the matrix, while the radius is taken as
        // stored.
        SCircle const Circle = {NavCompilerWorld(*arrZones[i]) * arrZones[i]->GetRadiusOffset(),
                                arrZones[i]->GetRadius()};
        if (!NavCompilerFinite(Circle.m_vecCentre) || !NavCompilerFinite(Circle.m_fRadius))
        {
            NavCompilerReportNotFinite(*arrZones[i]);
            continue;
        }
        arrCircles.Add(Circle);
        Widen(Circle);
    }
    for (TSI32 i = 0; i < arrPaths.GetCount(); ++i)
    {
        // As with the zones, an empty entry keeps this list in step with arrPaths.
        bTObjArray<SCircle> & arrCircles = arrPathCircles.AddNew();
        if (!arrPaths[i])
            continue;
        bCMatrix const matWorld = NavCompilerWorld(*arrPaths[i]);
        TSI32 const    iCount   = std::min(arrPaths[i]->GetPoint().GetCount(), arrPaths[i]->GetRadius().GetCount());
        for (TSI32 j = 0; j < iCount; ++j)
        {
            SCircle const Circle = {matWorld * arrPaths[i]->GetPoint()[j], arrPaths[i]->GetRadius()[j]};
            if (!NavCompilerFinite(Circle.m_vecCentre) || !NavCompilerFinite(Circle.m_fRadius))
            {
                NavCompilerReportNotFinite(*arrPaths[i]);
                // Only this one circle is dropped. The remaining circles of the path still widen
                // the bounds and place the path in the grid.
                continue;
            }
            arrCircles.Add(Circle);
            Widen(Circle);
        }
    }
    TSI64 i64Columns = NavCompilerCells(fMinX, fMaxX);
    TSI64 i64Rows    = NavCompilerCells(fMinZ, fMaxZ);
    // Columns are capped on their own first. That keeps the product below within 64 bits and makes
    // the division yield at least one row.
    if (i64Columns > g_i64NavCompilerMaxCells)
        i64Columns = g_i64NavCompilerMaxCells;
    // The rows give way once the product is too large. With 2000 columns and 1000 rows the product
    // is 2000000, so the rows become 1048576 / 2000 = 524.
    if (i64Columns * i64Rows > g_i64NavCompilerMaxCells)
        i64Rows = std::max<TSI64>(1, g_i64NavCompilerMaxCells / i64Columns);
    TSI32 const                              iColumns = static_cast<TSI32>(i64Columns);
    TSI32 const                              iRows    = static_cast<TSI32>(i64Rows);
    bTObjArray<bTObjArray<gSNavQuadEntry>> & arrGrid  = m_Map.AccessQuadGrid();
    // Emptied before it is sized, so that no cell keeps entries from an earlier grid.
    arrGrid.RemoveAll();
    arrGrid.SetCount(iColumns);
    for (TSI32 i = 0; i < iColumns; ++i)
        arrGrid[i].SetCount(iRows);
    m_Map.SetBounds(fMinX, fMaxX, fMinZ, fMaxZ, g_fNavCompilerCellSize, g_fNavCompilerCellSize);
    // Enters the entity into every cell of the one rectangle that spans all its circles. Circles
    // over columns 0 to 1 and 3 to 4 put it into columns 0 to 4, including column 2, which neither
    // touches. In return an entity appears at most once per cell for each call, however many
    // circles overlap there.
    auto const Enter = [&](bTObjArray<SCircle> const & a_arrCircles, eCEntity * a_pEntity, TSBool a_bPath)
    {
        if (a_arrCircles.GetCount() == 0)
            return;
        // Inverted start values again: any index returned for a circle replaces them. The early
        // return above keeps an entity without circles from reaching the loops.
        TSI32 iColumn0 = iColumns, iColumn1 = -1, iRow0 = iRows, iRow1 = -1;
        for (TSI32 j = 0; j < a_arrCircles.GetCount(); ++j)
        {
            SCircle const & Circle = a_arrCircles[j];
            iColumn0 =
                std::min(iColumn0, NavCompilerIndex(Circle.m_vecCentre.GetX() - Circle.m_fRadius, fMinX, iColumns));
            iColumn1 =
                std::max(iColumn1, NavCompilerIndex(Circle.m_vecCentre.GetX() + Circle.m_fRadius, fMinX, iColumns));
            iRow0 = std::min(iRow0, NavCompilerIndex(Circle.m_vecCentre.GetZ() - Circle.m_fRadius, fMinZ, iRows));
            iRow1 = std::max(iRow1, NavCompilerIndex(Circle.m_vecCentre.GetZ() + Circle.m_fRadius, fMinZ, iRows));
        }
        for (TSI32 iColumn = iColumn0; iColumn <= iColumn1; ++iColumn)
            for (TSI32 iRow = iRow0; iRow <= iRow1; ++iRow)
            {
                gSNavQuadEntry & Cell = arrGrid[iColumn][iRow];
                (a_bPath ? Cell.m_arrPaths : Cell.m_arrZones).AddNew().SetEntity(a_pEntity);
            }
    };
    for (TSI32 i = 0; i < arrZones.GetCount(); ++i)
        if (arrZones[i])
            Enter(arrZoneCircles[i], arrZones[i]->GetEntity(), TSFalse);
    for (TSI32 i = 0; i < arrPaths.GetCount(); ++i)
        if (arrPaths[i])
            Enter(arrPathCircles[i], arrPaths[i]->GetEntity(), TSTrue);
    return bEResult_Ok;
}

// Finds the navigation zone for each negative zone and stores it twice: as a proxy in the
// component, which RegisterAllNavHelpers reads, and as an ID in the record. Both are written on
// every run, so an assignment from an earlier compilation does not survive.
bEResult gCNavigationMapCompiler::RunZoneDetectionForAllNegZones(bTObjArray<bCString> & a_arrCritical,
                                                                 bTObjArray<bCString> & a_arrIllegal)
{
    bTValArray<gCNegZone_PS *> const & arrNegZones = m_Map.GetNegZonePSList();
    for (TSI32 i = 0; i < arrNegZones.GetCount(); ++i)
    {
        gCNegZone_PS * const pNegZone = arrNegZones[i];
        if (!pNegZone)
            continue;
        bCPropertyID          Found;
        gENavTestResult const enuResult = m_pTester->TestNegZone(*pNegZone, &Found);
        pNegZone->SetNavTestResult(bTPropertyContainer<gENavTestResult>(enuResult));
        gCNegZone_PSObj * const pObject = pNegZone->GetPSObject();
        eCEntityProxy           Zone;
        if (enuResult == gENavTestResult_NegZoneIllegalBuild)
        {
            // The test may have filled in an ID before it judged the build illegal. Clearing it
            // keeps the record in agreement with the empty proxy.
            Found.Invalidate();
            a_arrIllegal.Add(ReportLine("\n  Illegal negative zone", *pNegZone, TSFalse));
        }
        else
        {
            Zone.SetEntity(Found);
            if (enuResult == gENavTestResult_NegZoneOutOfNavZone)
                a_arrCritical.Add(ReportLine("\n  Critical negative zone", *pNegZone, TSFalse));
        }
        pNegZone->SetZoneEntityProxy(Zone);
        // The component keeps its proxy and test result even when it has no record; only the copy
        // in the record is skipped.
        if (pObject)
            pObject->SetNavZoneEntityID(Found);
    }
    return bEResult_Ok;
}

// Finds the zones at the two ends of each path. An end without a zone keeps an empty proxy, and
// CalculatePathZoneIntersections then skips that end. A path with dead ends is reported as
// critical but keeps whichever zone was found, whereas an illegal path loses both.
bEResult gCNavigationMapCompiler::RunZoneDetectionForAllNavPaths(bTObjArray<bCString> & a_arrCritical,
                                                                 bTObjArray<bCString> & a_arrIllegal)
{
    bTValArray<gCNavPath_PS *> const & arrPaths = m_Map.GetNavPathPSList();
    for (TSI32 i = 0; i < arrPaths.GetCount(); ++i)
    {
        gCNavPath_PS * const pPath = arrPaths[i];
        if (!pPath)
            continue;
        bCPropertyID          ZoneA, ZoneB;
        gENavTestResult const enuResult = m_pTester->TestNavPath(*pPath, &ZoneA, &ZoneB);
        pPath->SetNavTestResult(bTPropertyContainer<gENavTestResult>(enuResult));
        eCEntityProxy ProxyA, ProxyB;
        if (enuResult == gENavTestResult_NavPathIllegalBuild)
            a_arrIllegal.Add(ReportLine("\n  Illegal navigation path", *pPath, TSFalse));
        else
        {
            if (ZoneA.IsValid())
                ProxyA.SetEntity(ZoneA);
            if (ZoneB.IsValid())
                ProxyB.SetEntity(ZoneB);
            if (enuResult == gENavTestResult_NavPathWithOneDeadEnd ||
                enuResult == gENavTestResult_NavPathWithTwoDeadEnds)
                a_arrCritical.Add(ReportLine("\n  Critical navigation path", *pPath, TSFalse));
        }
        // Written in every case, so that empty proxies replace what an earlier run has left
        // behind.
        pPath->SetZoneAEntityProxy(ProxyA);
        pPath->SetZoneBEntityProxy(ProxyB);
    }
    return bEResult_Ok;
}

// Follows the same pattern as the negative zones, with one zone per preferred path. An illegal
// path ends with an empty proxy and an invalid ID; one outside every zone is reported as critical.
bEResult gCNavigationMapCompiler::RunZoneDetectionForAllPrefPaths(bTObjArray<bCString> & a_arrCritical,
                                                                  bTObjArray<bCString> & a_arrIllegal)
{
    bTValArray<gCPrefPath_PS *> const & arrPrefPaths = m_Map.GetPrefPathPSList();
    for (TSI32 i = 0; i < arrPrefPaths.GetCount(); ++i)
    {
        gCPrefPath_PS * const pPrefPath = arrPrefPaths[i];
        if (!pPrefPath)
            continue;
        bCPropertyID          Found;
        gENavTestResult const enuResult = m_pTester->TestPrefPath(*pPrefPath, &Found);
        pPrefPath->SetNavTestResult(bTPropertyContainer<gENavTestResult>(enuResult));
        eCEntityProxy Zone;
        if (enuResult == gENavTestResult_PrefPathIllegalBuild)
        {
            Found.Invalidate();
            a_arrIllegal.Add(ReportLine("\n  Illegal preferred path", *pPrefPath, TSFalse));
        }
        else
        {
            if (Found.IsValid())
                Zone.SetEntity(Found);
            if (enuResult == gENavTestResult_PrefPathOutOfNavZone)
                a_arrCritical.Add(ReportLine("\n  Critical preferred path", *pPrefPath, TSFalse));
        }
        pPrefPath->SetZoneEntityProxy(Zone);
        if (gCPrefPath_PSObj * const pObject = pPrefPath->GetPSObject())
            pObject->SetNavZoneEntityID(Found);
    }
    return bEResult_Ok;
}

// Looks up the areas that each collision circle reaches into, which may be several and may include
// paths. They are stored as proxies in the component, for RegisterAllNavHelpers, and as IDs in the
// record.
bEResult gCNavigationMapCompiler::RunZoneDetectionForAllCCs()
{
    bTValArray<gCCollisionCircle_PS *> const & arrCircles = m_Map.GetCollisionCirclePSList();
    for (TSI32 i = 0; i < arrCircles.GetCount(); ++i)
    {
        gCCollisionCircle_PS * const    pCircle = arrCircles[i];
        gCCollisionCircle_PSObj * const pObject = pCircle ? pCircle->GetPSObject() : nullptr;
        // A component whose record could not be made is left alone.
        if (!pObject)
            continue;
        bCMatrix const               matWorld   = NavCompilerWorld(*pCircle);
        bTValArray<bCVector> const & arrOffsets = pCircle->GetOffset();
        bTValArray<TSF32> const &    arrRadii   = pObject->GetRadius();
        // Centres and radii are walked over their common length; a third
        // circle and more are not considered.
        TSI32 const              iCount = std::min(arrOffsets.GetCount(), arrRadii.GetCount());
        // Stays empty when there is no complete pair of centre and radius. The empty lists are
        // stored all the same and clear earlier areas.
        bTObjArray<bCPropertyID> arrAreas;
        bTValArray<bool>         arrIsPath;
        // The radius is reduced to 93 percent for the lookup: a circle of radius 100 is looked up
        // with 93. Its outermost rim therefore does not count as reaching into a neighbouring
        // area.
        if (iCount == 1)
            m_Map.GetZone(matWorld * arrOffsets[0], 0.93f * arrRadii[0], arrAreas, arrIsPath, false, false, nullptr);
        else if (iCount >= 2)
            m_Map.GetZone(matWorld * arrOffsets[0], 0.93f * arrRadii[0], matWorld * arrOffsets[1], 0.93f * arrRadii[1],
                          arrAreas, arrIsPath, false, false);
        bTObjArray<eCEntityProxy> arrProxies;
        for (TSI32 j = 0; j < arrAreas.GetCount(); ++j)
            arrProxies.AddNew().SetEntity(arrAreas[j]);
        pCircle->SetZoneEntityProxies(arrProxies);
        pObject->SetNavZoneEntityIDs(arrAreas);
    }
    return bEResult_Ok;
}

// The three lists are emptied together because they refer to each other by index: areas hold link
// numbers, and each adjacency list belongs to the link of the same number.
bEResult gCNavigationMapCompiler::ResetLists()
{
    m_Map.AccessAreaIndexList().RemoveAll();
    m_Map.AccessLinkList().RemoveAll();
    m_Map.AccessLinkAdjacencyLists().RemoveAll();
    return bEResult_Ok;
}

// The order is fixed. Negative zones must be registered with their zones before the crossings are
// calculated, since they can cut a path short, and the crossings must be known before BuildMap
// makes links of them.
bEResult gCNavigationMapCompiler::BuildLists(bTObjArray<bCString> & a_arrCriticalCircles,
                                             bTObjArray<bCString> & a_arrTouchedPaths)
{
    // Lists that are already there are kept. A caller that wants them rebuilt has to call
    // ResetLists first.
    if (m_Map.GetAreaIndexList().GetCount() != 0)
        return bEResult_Ok;
    RegisterAllNavHelpers(a_arrCriticalCircles, a_arrTouchedPaths);
    for (TSI32 i = 0; i < m_Map.GetNavZonePSList().GetCount(); ++i)
        if (m_Map.GetNavZonePSList()[i])
            m_Map.GetNavZonePSList()[i]->BuildClusterLists();
    CalculatePathZoneIntersections();
    BuildMap();
    return bEResult_Ok;
}

// Hands the records of negative zones, collision circles and preferred paths to the zones that
// detection has found for them. An area that turns out not to be a zone takes no negative zone or
// preferred path.
bEResult gCNavigationMapCompiler::RegisterAllNavHelpers(bTObjArray<bCString> & a_arrCriticalCircles,
                                                        bTObjArray<bCString> & a_arrTouchedPaths)
{
    // Negative zones join the zone their proxy names; a component whose
    // record could not be made is left out.
    bTValArray<gCNegZone_PS *> const & arrNegZones = m_Map.GetNegZonePSList();
    for (TSI32 i = 0; i < arrNegZones.GetCount(); ++i)
    {
        gCNegZone_PS * const pNegZone = arrNegZones[i];
        if (!pNegZone || !pNegZone->GetPSObject())
            continue;
        eCEntity * const pEntity = pNegZone->GetZoneEntityProxy().GetEntity();
        // The zone needs a geometry entity as well as an entity; otherwise the negative zone is
        // not registered.
        if (!pEntity || !pNegZone->GetZoneEntityProxy().GetGeometryEntity())
            continue;
        if (eCEntityPropertySet * const pSet = pEntity->GetPropertySet(eEPropertySetType_NavZone))
            static_cast<gCNavZone_PS *>(pSet)->RegisterNegZonePSObject(pNegZone->GetPSObject());
    }
    // Circles join the zones they reach into; one that reaches into a path
    // is critical, and the path with it.
    bTValArray<gCNavPath_PS *>                 arrTouched;
    bTValArray<gCCollisionCircle_PS *> const & arrCircles = m_Map.GetCollisionCirclePSList();
    for (TSI32 i = 0; i < arrCircles.GetCount(); ++i)
    {
        gCCollisionCircle_PS * const pCircle = arrCircles[i];
        if (!pCircle || !pCircle->GetPSObject())
            continue;
        bTObjArray<eCEntityProxy> const & arrZones = pCircle->GetZoneEntityProxies();
        for (TSI32 j = 0; j < arrZones.GetCount(); ++j)
        {
            eCEntity * const pEntity = arrZones[j].GetEntity();
            if (!pEntity)
                continue;
            if (eCEntityPropertySet * const pZone = pEntity->GetPropertySet(eEPropertySetType_NavZone))
                static_cast<gCNavZone_PS *>(pZone)->RegisterCollisionCirclePSObject(pCircle->GetPSObject());
            else if (eCEntityPropertySet * const pPath = pEntity->GetPropertySet(eEPropertySetType_NavPath))
            {
                // The line is added once per path reached: a circle that reaches into two paths
                // gives two lines here. The paths themselves are collected and reported after the
                // loop.
                a_arrCriticalCircles.Add(ReportLine("\n  Critical collision circle", *pCircle, TSTrue));
                g_NavListRegister(arrTouched, static_cast<gCNavPath_PS *>(pPath));
            }
        }
    }
    for (TSI32 i = 0; i < arrTouched.GetCount(); ++i)
        a_arrTouchedPaths.Add(ReportLine("\n  Critical nav path", *arrTouched[i], TSTrue));
    bTValArray<gCPrefPath_PS *> const & arrPrefPaths = m_Map.GetPrefPathPSList();
    for (TSI32 i = 0; i < arrPrefPaths.GetCount(); ++i)
    {
        gCPrefPath_PS * const pPrefPath = arrPrefPaths[i];
        if (!pPrefPath || !pPrefPath->GetPSObject())
            continue;
        eCEntity * const pEntity = pPrefPath->GetZoneEntityProxy().GetEntity();
        if (!pEntity)
            continue;
        if (eCEntityPropertySet * const pZone = pEntity->GetPropertySet(eEPropertySetType_NavZone))
            static_cast<gCNavZone_PS *>(pZone)->RegisterPrefPathPSObject(pPrefPath->GetPSObject());
    }
    return bEResult_Ok;
}

// Calculates where each path meets its two zones. A path with fewer than two points has no segment
// to cut, so its stored crossing points are left as they are.
bEResult gCNavigationMapCompiler::CalculatePathZoneIntersections()
{
    bTValArray<gCNavZone_PS *> const & arrZones = m_Map.GetNavZonePSList();
    bTValArray<gCNavPath_PS *> const & arrPaths = m_Map.GetNavPathPSList();
    // The first zone of the list for each entity, as a search of the list
    // in order finds it.
    std::unordered_map<eCEntity const *, gCNavZone_PS *> mapZones;
    // emplace leaves an existing key untouched, which is what makes the first zone win when two
    // list entries share an entity. An assignment through the index operator would let the last
    // one win.
    for (TSI32 j = 0; j < arrZones.GetCount(); ++j)
        if (arrZones[j] && arrZones[j]->GetEntity())
            mapZones.emplace(arrZones[j]->GetEntity(), arrZones[j]);
    auto const Find = [&mapZones](eCEntityProxy const & a_Proxy) -> gCNavZone_PS *
    {
        if (!a_Proxy.GetEntityID().IsValid())
            return nullptr;
        // A valid ID whose entity cannot be resolved searches for null. Null is never entered as a
        // key, so the answer is null as well.
        auto const It = mapZones.find(a_Proxy.GetEntity());
        return It == mapZones.end() ? nullptr : It->second;
    };
    for (TSI32 i = 0; i < arrPaths.GetCount(); ++i)
    {
        gCNavPath_PS * const pPath = arrPaths[i];
        if (!pPath || pPath->GetPoint().GetCount() <= 1)
            continue;
        if (gCNavZone_PS * const pZoneA = Find(pPath->GetZoneAEntityProxy()))
            RunIntersectionDetection(TSTrue, pPath, pZoneA);
        if (gCNavZone_PS * const pZoneB = Find(pPath->GetZoneBEntityProxy()))
            RunIntersectionDetection(TSFalse, pPath, pZoneB);
    }
    return bEResult_Ok;
}

// Works on the outermost segment at the chosen end of the path, looking from the end point towards
// its neighbour. Three parallel probes are made, along the centre line and along both edges of the
// path's width. The points found are stored in the path's local space; BuildMap applies the world
// matrix to the centre later.
bEResult gCNavigationMapCompiler::RunIntersectionDetection(TSBool a_bZoneA, gCNavPath_PS * a_pPath,
                                                           gCNavZone_PS * a_pZone)
{
    if (!a_pPath || !a_pZone)
        return bEResult_False;
    bTValArray<bCVector> const & arrPoints = a_pPath->GetPoint();
    bTValArray<TSF32> const &    arrRadii  = a_pPath->GetRadius();
    TSI32 const                  iCount    = std::min(arrPoints.GetCount(), arrRadii.GetCount());
    if (iCount < 2)
        return bEResult_False;
    bCMatrix const matWorld = NavCompilerWorld(*a_pPath);
    // Zone A belongs to the first point and zone B to the last. With four points, A uses points 0
    // and 1 and B uses points 3 and 2, so both look inwards along the path.
    TSI32 const    iEnd     = a_bZoneA ? 0 : iCount - 1;
    TSI32 const    iNext    = a_bZoneA ? 1 : iCount - 2;
    // The point 1.5 before the first crossing of the zone's border or of
    // one of its negative zones on the line from a to b; a itself when
    // nothing crosses before the line's end. A missing crossing counts as
    // distance 0.
    auto const Crossing = [&](bCVector const & a_vecA, bCVector const & a_vecB)
    {
        bCStretch const Stretch(matWorld * a_vecA, matWorld * a_vecB);
        // The line is taken 0.1 shorter than it is, so a crossing right at its far end counts as
        // none. The clamp keeps a very short segment from giving a negative length.
        TSF32           fLength = (Stretch.GetEnd() - Stretch.GetStart()).GetMagnitude() - 0.1f;
        if (fLength < 0.0f)
            fLength = 0.0f;
        TSF32 fDistance = 0.0f;
        a_pZone->IntersectsStretch(Stretch, fDistance, nullptr, TSTrue);
        // Suppose the line is 500 long, the zone's border is crossed at 200 and a negative zone at
        // 120. The length is 499.9, the first cut is 200, the negative zone lowers it to 120, and
        // the point ends up 118.5 from a.
        TSF32                                 fCut     = std::min(fLength, fDistance);
        bTValArray<gCNegZone_PSObj *> const & arrHoles = a_pZone->GetNegZonePSObjects();
        for (TSI32 i = 0; i < arrHoles.GetCount(); ++i)
        {
            TSF32 fHole = 0.0f;
            // A negative zone counts only when it is really hit and lies nearer than the cut so
            // far, so the order of the list does not matter.
            if (arrHoles[i] && arrHoles[i]->IntersectsStretch(Stretch, fHole, nullptr, TSTrue) && fHole < fCut)
                fCut = fHole;
        }
        if (fCut >= fLength)
            return a_vecA;
        return a_vecA + (a_vecB - a_vecA).GetNormalizedSafe() * (fCut - 1.5f);
    };
    bCVector const & vecE       = arrPoints[iEnd];
    bCVector const & vecK       = arrPoints[iNext];
    bCVector const   vecDir     = (vecK - vecE).GetNormalizedSafe();
    // The cross product with the Y axis has no Y part of its own, so the side vector lies flat and
    // at right angles to the segment.
    bCVector const   vecSide    = vecDir.GetCrossProduct(bCVector(0.0f, 1.0f, 0.0f)).GetNormalizedSafe();
    bCVector const   vecCentre  = Crossing(vecE, vecK);
    // Each end is moved sideways by its own radius. With radii 100 and 60 the edge line starts 100
    // beside the centre line and ends 60 beside it, so it follows the tapering of the path.
    bCVector const   vecMargin1 = Crossing(vecE + vecSide * arrRadii[iEnd], vecK + vecSide * arrRadii[iNext]);
    bCVector const   vecMargin2 = Crossing(vecE - vecSide * arrRadii[iEnd], vecK - vecSide * arrRadii[iNext]);
    if (a_bZoneA)
    {
        a_pPath->SetZoneAIntersectionCenter(vecCentre);
        a_pPath->SetZoneAIntersectionMargin1(vecMargin1);
        a_pPath->SetZoneAIntersectionMargin2(vecMargin2);
    }
    else
    {
        a_pPath->SetZoneBIntersectionCenter(vecCentre);
        a_pPath->SetZoneBIntersectionMargin1(vecMargin1);
        a_pPath->SetZoneBIntersectionMargin2(vecMargin2);
    }
    return bEResult_Ok;
}

// Builds the graph in which links are the nodes. Each path adds an area and one or two links, and
// each zone adds an area that gathers the links leading into it. Two links are joined either
// through their path, at the path's cost, or through a shared zone, at the zone's cost between the
// two points.
bEResult gCNavigationMapCompiler::BuildMap()
{
    ResetLists();
    bTObjArray<gSNavProxyIndexList> &        arrAreas     = m_Map.AccessAreaIndexList();
    bTObjArray<gSNavZonePathLink> &          arrLinks     = m_Map.AccessLinkList();
    bTObjArray<bTValArray<gSNavCellEntry>> & arrAdjacency = m_Map.AccessLinkAdjacencyLists();
    // Adds a link and its empty adjacency list together, so that both lists keep the same length
    // and numbering, and returns the new number. A link whose zone cannot be found is still added
    // with an empty zone; the path keeps its link, but no zone will gather it.
    auto const AddLink = [&](bCVector const & a_vecPoint, eCEntityProxy const & a_ZoneProxy, gCNavPath_PS * a_pPath)
    {
        gSNavZonePathLink & Link = arrLinks.AddNew();
        Link.m_vecPoint          = a_vecPoint;
        if (a_ZoneProxy.GetEntityID().IsValid())
            if (eCEntity * const pEntity = a_ZoneProxy.GetEntity())
                if (eCEntityPropertySet * const pZone = pEntity->GetPropertySet(eEPropertySetType_NavZone))
                    Link.m_Zone.SetPropertySetComfort(pZone);
        Link.m_Path.SetPropertySetComfort(a_pPath);
        arrAdjacency.AddNew();
        return arrLinks.GetCount() - 1;
    };
    bTValArray<gCNavPath_PS *> const & arrPaths = m_Map.GetNavPathPSList();
    for (TSI32 i = 0; i < arrPaths.GetCount(); ++i)
    {
        gCNavPath_PS * const pPath = arrPaths[i];
        if (!pPath)
            continue;
        bCMatrix const matWorld = NavCompilerWorld(*pPath);
        {
            gSNavProxyIndexList & Area = arrAreas.AddNew();
            Area.m_Area.SetPropertySetComfort(pPath);
            Area.m_bIsPath = TSTrue;
        }
        TSI32 const iLinkA =
            AddLink(matWorld * pPath->GetZoneAIntersectionCenter(), pPath->GetZoneAEntityProxy(), pPath);
        arrAreas[arrAreas.GetCount() - 1].m_arrLinks.Add(iLinkA);
        // A path with a single point gets only link A and has no edge through itself.
        if (pPath->GetPoint().GetCount() > 1)
        {
            TSF32 const fCost  = pPath->GetCosts();
            // AddLink appends, so the number of link B is known before the link exists. Link A can
            // therefore refer to it one step earlier.
            TSI32 const iLinkB = iLinkA + 1;
            arrAdjacency[iLinkA].Add(gSNavCellEntry{fCost, TSTrue, iLinkB});
            AddLink(matWorld * pPath->GetZoneBIntersectionCenter(), pPath->GetZoneBEntityProxy(), pPath);
            // The edge is entered in both directions at the same cost. The flag is true for an
            // edge through a path and false for one through a zone.
            arrAdjacency[iLinkB].Add(gSNavCellEntry{fCost, TSTrue, iLinkA});
            arrAreas[arrAreas.GetCount() - 1].m_arrLinks.Add(iLinkB);
        }
    }
    // The links of each zone, in link order.
    std::unordered_map<eCEntityPropertySet const *, std::vector<TSI32>> mapZoneLinks;
    // Grouping the links once spares a search through all links for every zone. Links without a
    // zone are left out here.
    for (TSI32 j = 0; j < arrLinks.GetCount(); ++j)
        if (eCEntityPropertySet const * const pZone = arrLinks[j].m_Zone.GetPropertySet())
            mapZoneLinks[pZone].push_back(j);
    bTValArray<gCNavZone_PS *> const & arrZones = m_Map.GetNavZonePSList();
    for (TSI32 i = 0; i < arrZones.GetCount(); ++i)
    {
        gCNavZone_PS * const pZone = arrZones[i];
        if (!pZone)
            continue;
        // A zone that no path leads into still gets its area, with an empty link list.
        gSNavProxyIndexList & Area = arrAreas.AddNew();
        Area.m_Area.SetPropertySetComfort(pZone);
        Area.m_bIsPath = TSFalse;
        auto const It  = mapZoneLinks.find(pZone);
        if (It != mapZoneLinks.end())
            for (TSI32 j : It->second)
                Area.m_arrLinks.Add(j);
        bTValArray<TSI32> const & arrZoneLinks = Area.m_arrLinks;
        // Visits each pair of links once. Links 4, 7 and 9 give the pairs 7-4, 9-4 and 9-7, and
        // with both directions six adjacency entries.
        for (TSI32 j = 1; j < arrZoneLinks.GetCount(); ++j)
            for (TSI32 k = 0; k < j; ++k)
            {
                TSI32 const iE    = arrZoneLinks[j];
                TSI32 const iG    = arrZoneLinks[k];
                // Measured between the link points in world space, as AddLink stored them. One
                // cost serves both directions.
                TSF32 const fCost = pZone->GetCosts(arrLinks[iE].m_vecPoint, arrLinks[iG].m_vecPoint);
                arrAdjacency[iE].Add(gSNavCellEntry{fCost, TSFalse, iG});
                arrAdjacency[iG].Add(gSNavCellEntry{fCost, TSFalse, iE});
            }
    }
    return bEResult_Ok;
}

// Numbers the connected parts of the map by a breadth-first walk from zone to path to zone. A net
// index of 0 means not yet visited, so zones and paths must carry 0 when the walk begins. If a
// path joins zones A and B and C stands alone, A starts net 1 with two zones, B is skipped as
// visited, and C starts net 2 with one.
bEResult gCNavigationMapCompiler::DetectNetIndices(bCString const & a_strFolder, TSBool a_bWriteReport)
{
    bTObjArray<bCString>                    arrLines;
    bTValArray<gCNavZone_PS *> const &      arrZones = m_Map.GetNavZonePSList();
    bTObjArray<gSNavProxyIndexList> const & arrAreas = m_Map.GetAreaIndexList();
    bTObjArray<gSNavZonePathLink> const &   arrLinks = m_Map.GetLinkList();
    TSU32                                   u32Net   = 1;
    for (TSI32 i = 0; i < arrZones.GetCount(); ++i)
    {
        gCNavZone_PS * const pSeed = arrZones[i];
        if (!pSeed || pSeed->GetNetIndex() != 0)
            continue;
        // A zone without an entity, or one not found in the area list, cannot be walked from. It
        // keeps net index 0 but still uses up a number and gets a report line with 0 zones.
        TSI32 const iSeedArea = pSeed->GetEntity() ? m_Map.GetNavAreaListIndex(pSeed->GetEntity()->GetID()) : -1;
        TSI32       iZones    = 0;
        if (iSeedArea >= 0)
        {
            // Areas are marked when they are queued and not when they are taken out. This keeps an
            // area reached over several links from being queued and counted more than once.
            pSeed->SetNetIndex(u32Net);
            iZones                  = 1;
            std::deque<TSI32> Queue = {iSeedArea};
            while (!Queue.empty())
            {
                gSNavProxyIndexList const & Area = arrAreas[Queue.front()];
                for (TSI32 j = 0; j < Area.m_arrLinks.GetCount(); ++j)
                {
                    gSNavZonePathLink const & Link = arrLinks[Area.m_arrLinks[j]];
                    // The walk alternates: from a path its links lead on to zones, from a zone to
                    // paths. Only zones are counted, but both receive the net index.
                    if (Area.m_bIsPath)
                    {
                        auto * const pZone = static_cast<gCNavZone_PS *>(Link.m_Zone.GetPropertySet());
                        if (pZone && pZone->GetNetIndex() == 0)
                        {
                            pZone->SetNetIndex(u32Net);
                            ++iZones;
                            Queue.push_back(m_Map.GetNavAreaListIndex(Link.m_Zone.GetEntityID()));
                        }
                    }
                    else
                    {
                        auto * const pPath = static_cast<gCNavPath_PS *>(Link.m_Path.GetPropertySet());
                        if (pPath && pPath->GetNetIndex() == 0)
                        {
                            pPath->SetNetIndex(u32Net);
                            Queue.push_back(m_Map.GetNavAreaListIndex(Link.m_Path.GetEntityID()));
                        }
                    }
                }
                Queue.pop_front();
                // The lookup of an area index can yield a negative number. Such entries are
                // dropped here, because the head of the loop uses the front of the queue as an
                // array index without a further test.
                while (!Queue.empty() && Queue.front() < 0)
                    Queue.pop_front();
            }
        }
        bCString strLine =
            bCString::GetFormattedString("\n  Cluster-No.: %u  ->  Number of clustered NavZones: %d", u32Net, iZones);
        // The zone's own line from its position on, without its start.
        strLine += ";";
        // Skips the first three characters, so the text returned by ReportLine must have at least
        // that many, even with an empty start.
        strLine += ReportLine("", *pSeed, TSFalse).GetText() + 3;
        arrLines.Add(strLine);
        ++u32Net;
    }
    // By now the net indices are set on the zones and paths, which is all a compilation in memory
    // needs. The collected lines are dropped.
    if (!a_bWriteReport)
        return bEResult_Ok;
    bCString strFolder = a_strFolder;
    return WriteNavZoneObjects(strFolder, arrLines);
}

TS_NAV_DEFINE_ALLOCATION(gCNavigationMapCompiler, "game\\navigation/admin/ts_navigationmap_compiler")
