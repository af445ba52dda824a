/*
 * Judges hand-placed navigation objects against the zones, paths and collision circles registered
 * with one map, and gives one verdict per object. The public tests run their checks in a fixed
 * order and answer with the first that fails, so an object with several faults reports only one.
 * Two tools carry the work: GetZone, which finds the area at a world point, and BuildPolygon,
 * which turns stakes into a horizontal polygon whose differences and intersections show overlap or
 * overhang. Stakes, path points and poses are stored in entity space, so they pass through the
 * entity's world matrix before being compared.
 */
#include "game/navigation/admin/ts_navigationmaptester.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/core/ts_runtimestate.h"
#include "game/navigation/admin/ts_navallocation.h"
#include "game/navigation/admin/ts_navigationmap.h"
#include "game/navigation/admin/ts_polygon2d.h"
#include "game/navigation/propertysetobjects/ts_collisioncircle_psobj.h"
#include "game/navigation/propertysetobjects/ts_negzone_psobj.h"
#include "game/navigation/propertysets/ts_aihelper_freepoint_ps.h"
#include "game/navigation/propertysets/ts_collisioncircle_ps.h"
#include "game/navigation/propertysets/ts_navoffset_ps.h"
#include "game/navigation/propertysets/ts_navpath_ps.h"
#include "game/navigation/propertysets/ts_navzone_ps.h"
#include "game/navigation/propertysets/ts_negzone_ps.h"
#include "game/navigation/propertysets/ts_prefpath_ps.h"

namespace
{
    // World extent of a set of stakes.
    struct SExtent
    {
        TSF32 m_fMinX = 0.0f, m_fMinY = 0.0f, m_fMinZ = 0.0f;
        TSF32 m_fMaxX = 0.0f, m_fMaxY = 0.0f, m_fMaxZ = 0.0f;
        // Stays false until the first Add, so the zeros above are never taken for a real point at
        // the origin.
        bool  m_bValid = false;

        void Add(bCVector const & a_vecPoint)
        {
            // The first point sets both bounds. Starting from the zeros instead would stretch the
            // box to the origin: stakes at x 50 and 60 would give 0 to 60, not 50 to 60.
            if (!m_bValid)
            {
                m_fMinX = m_fMaxX = a_vecPoint.GetX();
                m_fMinY = m_fMaxY = a_vecPoint.GetY();
                m_fMinZ = m_fMaxZ = a_vecPoint.GetZ();
                m_bValid          = true;
                return;
            }
            m_fMinX = std::min(m_fMinX, a_vecPoint.GetX());
            m_fMaxX = std::max(m_fMaxX, a_vecPoint.GetX());
            m_fMinY = std::min(m_fMinY, a_vecPoint.GetY());
            m_fMaxY = std::max(m_fMaxY, a_vecPoint.GetY());
            m_fMinZ = std::min(m_fMinZ, a_vecPoint.GetZ());
            m_fMaxZ = std::max(m_fMaxZ, a_vecPoint.GetZ());
        }

        // Bounds are inclusive, so boxes that only touch still meet: 0 to 10 and 10 to 20 do, 0 to
        // 10 and 11 to 20 do not. An extent without points meets nothing. This is a coarse filter;
        // the polygons decide afterwards.
        bool Meets(SExtent const & a_Other) const
        {
            return m_bValid && a_Other.m_bValid && m_fMinX <= a_Other.m_fMaxX && a_Other.m_fMinX <= m_fMaxX &&
                   m_fMinY <= a_Other.m_fMaxY && a_Other.m_fMinY <= m_fMaxY && m_fMinZ <= a_Other.m_fMaxZ &&
                   a_Other.m_fMinZ <= m_fMaxZ;
        }
    };

    // The stakes in world space (the entity's matrix; identity without one).
    template <typename TZone> std::vector<bCVector> WorldStakes(TZone const & a_Zone)
    {
        bCMatrix matWorld;
        matWorld.SetIdentity();
        if (eCGeometryEntity const * const pGeometry = a_Zone.GetGeometryEntity())
            matWorld = pGeometry->GetWorldMatrix();
        std::vector<bCVector> arrWorld;
        arrWorld.reserve(static_cast<std::size_t>(a_Zone.GetPoint().GetCount()));
        for (TSI32 i = 0; i < a_Zone.GetPoint().GetCount(); ++i)
            arrWorld.push_back(matWorld * a_Zone.GetPoint()[i]);
        return arrWorld;
    }

    // A zone without stakes yields an extent with m_bValid false, which callers must respect
    // before reading the bounds; Meets does so itself.
    template <typename TZone> SExtent StakeExtent(TZone const & a_Zone)
    {
        SExtent Extent;
        for (bCVector const & vecStake : WorldStakes(a_Zone))
            Extent.Add(vecStake);
        return Extent;
    }

    // The horizontal polygon of the stakes: edges from each stake to the
    // next (the last to the first), reversed for a clockwise zone; an edge
    // from a vertex to itself is left out.
    template <typename TZone> void BuildPolygon(TZone const & a_Zone, gCPolygon2D & a_Polygon)
    {
        // The output is reset first, so a polygon the caller has already used carries nothing over
        // into the new one.
        a_Polygon                            = gCPolygon2D();
        std::vector<bCVector> const arrWorld = WorldStakes(a_Zone);
        std::vector<TSI32>          arrIndices;
        for (bCVector const & vecStake : arrWorld)
        {
            // World Z becomes the second polygon coordinate and the height is dropped. One index
            // is kept per stake, in stake order, because the edges below are built from
            // neighbouring entries.
            TSI32 const iIndex = a_Polygon.InsertVertex(gSPolygonVertex{vecStake.GetX(), vecStake.GetZ()});
            // A stake that is not a number leaves no polygon.
            if (iIndex < 0)
            {
                a_Polygon = gCPolygon2D();
                return;
            }
            arrIndices.push_back(iIndex);
        }
        TSBool const bCCW = a_Zone.GetZoneIsCCW();
        for (std::size_t i = 0; i < arrIndices.size(); ++i)
        {
            // Adding the size before taking the remainder keeps the unsigned index from wrapping
            // below zero. With four stakes, i = 0 gives (0 + 4 - 1) % 4 = 3, the closing edge from
            // the last stake to the first. With no stakes the loop never runs, so there is no
            // division by zero.
            TSI32 const iPrevious = arrIndices[(i + arrIndices.size() - 1) % arrIndices.size()];
            TSI32 const iCurrent  = arrIndices[i];
            if (iPrevious == iCurrent)
                continue;
            // Swapping the two ends for a clockwise zone gives both windings the same edge
            // direction, so the set operations see every outline turned the same way.
            a_Polygon.InsertEdge(bCCW ? gSPolygonEdge{iPrevious, iCurrent} : gSPolygonEdge{iCurrent, iPrevious});
        }
        a_Polygon.Finalize();
    }

    // Without a geometry entity the answer is the world origin, not a failure, so a look-up from
    // there tests whatever area lies at (0, 0, 0).
    bCVector EntityPosition(eCEntityPropertySet const & a_PropertySet)
    {
        if (eCGeometryEntity const * const pGeometry = a_PropertySet.GetGeometryEntity())
            return pGeometry->GetWorldMatrix().GetTranslation();
        return bCVector(0.0f, 0.0f, 0.0f);
    }
} // namespace

// The map is held by reference and must outlive the tester. Its lists are read anew on each call,
// so verdicts follow what is registered at that moment.
gCNavigationMapTester::gCNavigationMapTester(gCNavigationMap & a_Map) : m_Map(a_Map) {}

gCNavigationMapTester::~gCNavigationMapTester() = default;

bEResult gCNavigationMapTester::GetZone(bCVector const & a_vecPoint, bCPropertyID & a_Area, bool & a_bIsPath,
                                        bool a_bZonesOnly, bool a_bNegZonesOutside, float a_fMaxDistance) const
{
    // In the editor the map may not be compiled: the zones whose extent the
    // vertical line through the point meets are asked directly.
    eCRuntimeState * const pState = eCRuntimeState::GetInstance();
    if (pState && pState->IsEditorRunning() && !pState->IsGameRunning())
    {
        bTValArray<gCNavZone_PS *> arrZones;
        for (gCNavZone_PS * const pZone : m_Map.GetNavZonePSList())
        {
            if (!pZone)
                continue;
            SExtent const Extent = StakeExtent(*pZone);
            // Only X and Z are compared, because the extent knows the heights of the stakes and
            // not the zone's height band. Choosing between zones stacked above each other is left
            // to GetZoneFromLists.
            if (Extent.m_bValid && Extent.m_fMinX <= a_vecPoint.GetX() && a_vecPoint.GetX() <= Extent.m_fMaxX &&
                Extent.m_fMinZ <= a_vecPoint.GetZ() && a_vecPoint.GetZ() <= Extent.m_fMaxZ)
                arrZones.Add(pZone);
        }
        // Only the zones are filtered beforehand; the path list is handed over whole.
        m_Map.GetZoneFromLists(arrZones, m_Map.GetNavPathPSList(), a_vecPoint, a_Area, a_bIsPath, a_bZonesOnly,
                               a_bNegZonesOutside, a_fMaxDistance);
        // This branch answers Ok even when no area was found. Callers must therefore check the
        // area ID as well as the result.
        return bEResult_Ok;
    }
    return m_Map.GetZone(a_vecPoint, a_Area, a_bIsPath, a_bZonesOnly, a_bNegZonesOutside, a_fMaxDistance);
}

gENavTestResult gCNavigationMapTester::TestFreePoint(gCAIHelper_FreePoint_PS const & a_Point, bCPropertyID * a_pZoneID,
                                                     bool * a_pIsPath)
{
    bCVector const vecPoint = EntityPosition(a_Point);
    bCPropertyID   Area;
    bool           bIsPath = false;
    TSBool const   bFound  = GetZone(vecPoint, Area, bIsPath, false, false, 0.0f) == bEResult_Ok && Area.IsValid();
    // Both outputs are written on failure too, with an empty ID and false, so the caller never
    // keeps values from an earlier test.
    if (a_pZoneID)
        *a_pZoneID = bFound ? Area : bCPropertyID();
    if (a_pIsPath)
        *a_pIsPath = bFound && bIsPath;
    if (!bFound)
        return gENavTestResult_FreePointOutOfNavArea;
    // Holes and circles are looked up through a zone, so a point found on a path is finished here.
    if (bIsPath)
        return gENavTestResult_Succeeded;
    gCNavZone_PS const * pZone = nullptr;
    for (gCNavZone_PS * const pCandidate : m_Map.GetNavZonePSList())
        if (pCandidate && pCandidate->GetEntity() && pCandidate->GetEntity()->GetID() == Area)
            pZone = pCandidate;
    // The area was found but no registered zone carries its ID, so there are no holes or circles
    // to check and the point passes.
    if (!pZone)
        return gENavTestResult_Succeeded;
    // A TestPoint answer of false counts as lying in the hole. Holes are checked before circles,
    // so a point in both is reported as 13.
    for (gCNegZone_PSObj * const pHole : pZone->GetNegZonePSObjects())
        if (pHole && !pHole->TestPoint(vecPoint, TSTrue))
            return gENavTestResult_FreePointInNegZone;
    for (gCCollisionCircle_PSObj * const pCircle : pZone->GetCollisionCirclePSObjects())
    {
        // Here a TestPoint answer of true means the point is clear of the circle. The first circle
        // that is not skipped settles the verdict, so for a point inside two circles the list
        // order decides between 14 and 15.
        if (!pCircle || !pCircle->GetEnabled() || pCircle->GetNPCCircle() || pCircle->TestPoint(vecPoint, TSFalse))
            continue;
        // The verdict without a name: the circle of an interactive object.
        eCEntityProxy    Owner;
        eCEntity const * pOwner = nullptr;
        if (pCircle->GetEntityID().IsValid())
        {
            Owner.SetEntity(pCircle->GetEntityID());
            pOwner = Owner.GetEntity();
        }
        return pOwner && pOwner->GetPropertySet(eEPropertySetType_Interaction)
                   ? static_cast<gENavTestResult>(15)
                   : gENavTestResult_FreePointInCollisionCircle;
    }
    return gENavTestResult_Succeeded;
}

gENavTestResult gCNavigationMapTester::TestNavZone(gCNavZone_PS const & a_Zone)
{
    if (a_Zone.IsZoneIllegal(TSTrue))
        return gENavTestResult_NavZoneIllegalBuild;
    if (IsNavZoneInConflict(a_Zone))
        return gENavTestResult_NavZoneInConflict;
    return gENavTestResult_Succeeded;
}

gENavTestResult gCNavigationMapTester::TestNegZone(gCNegZone_PS const & a_NegZone, bCPropertyID * a_pZoneID)
{
    // An illegal build returns before the look-up, so a_pZoneID is left unwritten in that case.
    if (a_NegZone.IsZoneIllegal(TSTrue))
        return gENavTestResult_NegZoneIllegalBuild;
    if (IsNegZoneOutsider(a_NegZone, a_pZoneID))
        return gENavTestResult_NegZoneOutOfNavZone;
    return gENavTestResult_Succeeded;
}

TSBool gCNavigationMapTester::BelongsTo(gCNegZone_PS const & a_NegZone, gCNavZone_PS const & a_Zone) const
{
    eCEntity const * const pZoneEntity = a_Zone.GetEntity();
    if (!pZoneEntity)
        return TSFalse;
    bCPropertyID Found;
    bool         bIsPath = false;
    // The radius is the look-up's greatest distance. An Ok result alone proves nothing here; the
    // ID comparison below is what rejects an empty or different find.
    if (GetZone(EntityPosition(a_NegZone), Found, bIsPath, true, false, a_NegZone.GetRadius()) != bEResult_Ok)
        return TSFalse;
    return !bIsPath && Found == pZoneEntity->GetID();
}

void gCNavigationMapTester::WalkableArea(gCNavZone_PS const & a_Zone, gCPolygon2D & a_Area)
{
    // The heights are worked out on first use; the zone itself is not
    // changed otherwise.
    gCNavZone_PS & Zone = const_cast<gCNavZone_PS &>(a_Zone);
    SExtent        Box  = StakeExtent(a_Zone);
    // The stakes' own heights are replaced by the zone's band. With stakes all at height 0 and a
    // band from 0 to 4, a negative zone staked at height 3 still meets the box; the bare stake
    // extent would miss it.
    Box.m_fMinY         = Zone.GetZoneBottomHeight();
    Box.m_fMaxY         = Zone.GetZoneTopHeight();
    BuildPolygon(a_Zone, a_Area);
    for (gCNegZone_PS * const pNegZone : m_Map.GetNegZonePSList())
    {
        // The cheap tests come first, since BelongsTo runs a full zone look-up. Fewer than three
        // stakes enclose no area, so such a negative zone cuts nothing.
        if (!pNegZone || pNegZone->GetPoint().GetCount() <= 2 || !Box.Meets(StakeExtent(*pNegZone)) ||
            !BelongsTo(*pNegZone, a_Zone))
            continue;
        gCPolygon2D Hole;
        gCPolygon2D Rest;
        BuildPolygon(*pNegZone, Hole);
        // The result goes into a separate polygon and is then moved back, so each further hole is
        // cut from what the previous ones left.
        a_Area.Difference(Hole, Rest);
        a_Area = std::move(Rest);
    }
}

TSBool gCNavigationMapTester::IsNavZoneInConflict(gCNavZone_PS const & a_Zone)
{
    // The zone under test needs at least four stakes to be checked, whereas a neighbour below
    // takes part from three.
    if (!a_Zone.GetEntity() || a_Zone.GetPoint().GetCount() <= 3)
        return TSFalse;
    gCNavZone_PS & Zone = const_cast<gCNavZone_PS &>(a_Zone);
    SExtent        Box  = StakeExtent(a_Zone);
    Box.m_fMinY         = Zone.GetZoneBottomHeight();
    Box.m_fMaxY         = Zone.GetZoneTopHeight();
    gCPolygon2D Area;
    // Holes are cut from both sides before comparing, so a zone placed wholly inside another's
    // negative zone is no conflict. This area is built once and reused for every neighbour.
    WalkableArea(a_Zone, Area);
    for (gCNavZone_PS * const pOther : m_Map.GetNavZonePSList())
    {
        // The zone is told apart from its neighbours by address, so a_Zone must be the registered
        // object itself; a copy would be compared with its original and overlap it.
        if (!pOther || pOther == &a_Zone || pOther->GetPoint().GetCount() <= 2 || !Box.Meets(StakeExtent(*pOther)))
            continue;
        gCPolygon2D OtherArea;
        gCPolygon2D Overlap;
        WalkableArea(*pOther, OtherArea);
        OtherArea.Intersection(Area, Overlap);
        if (Overlap.GetVertexCount() > 0)
            return TSTrue;
    }
    return TSFalse;
}

TSBool gCNavigationMapTester::IsNegZoneOutsider(gCNegZone_PS const & a_NegZone, bCPropertyID * a_pZoneID)
{
    bCPropertyID   ZoneID;
    bool           bIsPath  = false;
    bEResult const enuFound = GetZone(EntityPosition(a_NegZone), ZoneID, bIsPath, true, false, a_NegZone.GetRadius());
    // Written before any verdict, so the caller also learns which zone was found when the negative
    // zone sticks out of it.
    if (a_pZoneID)
        *a_pZoneID = ZoneID;
    // None found: a failed look-up, or (in the editor) an invalid area.
    if (enuFound != bEResult_Ok || !ZoneID.IsValid() || bIsPath)
        return TSTrue;
    // Without stakes there is no outline that could stick out, so the position found above is
    // enough.
    if (a_NegZone.GetPoint().GetCount() == 0)
        return TSFalse;
    gCNavZone_PS const * pZone = nullptr;
    for (gCNavZone_PS * const pCandidate : m_Map.GetNavZonePSList())
        if (pCandidate && pCandidate->GetEntity() && pCandidate->GetEntity()->GetID() == ZoneID)
            pZone = pCandidate;
    if (!pZone)
        return TSTrue;
    gCPolygon2D Hole;
    gCPolygon2D Zone;
    gCPolygon2D Rest;
    BuildPolygon(a_NegZone, Hole);
    // The full outline is used, not WalkableArea: that would cut this very negative zone out of
    // its zone and make it look as if it lay outside.
    BuildPolygon(*pZone, Zone);
    // What is left of the hole after removing the zone is the part that sticks out; any remaining
    // vertex makes it an outsider.
    Hole.Difference(Zone, Rest);
    return Rest.GetVertexCount() > 0 ? TSTrue : TSFalse;
}

gENavTestResult gCNavigationMapTester::TestNavPath(gCNavPath_PS const & a_Path, bCPropertyID * a_pZoneA,
                                                   bCPropertyID * a_pZoneB)
{
    if (a_Path.IsPathIllegal(TSTrue))
        return gENavTestResult_NavPathIllegalBuild;
    TSI32 const iDeadEnds = CountNavPathDeadEnds(a_Path, a_pZoneA, a_pZoneB);
    if (iDeadEnds == 1)
        return gENavTestResult_NavPathWithOneDeadEnd;
    if (iDeadEnds >= 2)
        return gENavTestResult_NavPathWithTwoDeadEnds;
    if (IsNavPathBlocked(a_Path))
        return gENavTestResult_NavPathBlockedByCollisionCircle;
    return gENavTestResult_Succeeded;
}

TSI32 gCNavigationMapTester::CountNavPathDeadEnds(gCNavPath_PS const & a_Path, bCPropertyID * a_pZoneA,
                                                  bCPropertyID * a_pZoneB)
{
    bTValArray<bCVector> const & arrPoints = a_Path.GetPoint();
    bTValArray<TSF32> const &    arrRadii  = a_Path.GetRadius();
    // Points and radii are separate arrays, so only indices present in both are used: five points
    // with three radii count as three.
    TSI32 const                  iCount    = std::min(arrPoints.GetCount(), arrRadii.GetCount());
    // With fewer than two usable points there is no direction to probe along. Both ends count as
    // dead and the zone outputs stay unwritten.
    if (iCount < 2)
        return 2;
    bCMatrix matWorld;
    matWorld.SetIdentity();
    if (eCGeometryEntity const * const pGeometry = a_Path.GetGeometryEntity())
        matWorld = pGeometry->GetWorldMatrix();
    // An end is served when the end point and its two side points lie in
    // one and the same zone.
    auto const DeadEnd = [&](TSI32 a_iEnd, TSI32 a_iNext, bCPropertyID * a_pZone)
    {
        bCVector const vecEnd       = matWorld * arrPoints[a_iEnd];
        bCVector const vecDir       = (vecEnd - matWorld * arrPoints[a_iNext]).GetNormalizedSafe();
        // The side vector is horizontal and square to the path. For an end at (0, 0, 10) whose
        // neighbour is at the origin, the direction is (0, 0, 1) and the side (1, 0, 0); a radius
        // of 2 puts the probes at x = 2 and x = -2. The radius is applied in world units, without
        // the matrix.
        bCVector const vecSide      = bCVector(0.0f, 1.0f, 0.0f).GetCrossProduct(vecDir).GetNormalizedSafe();
        bCVector const arrProbes[3] = {vecEnd, vecEnd + vecSide * arrRadii[a_iEnd],
                                       vecEnd - vecSide * arrRadii[a_iEnd]};
        bCPropertyID   arrFound[3];
        for (TSI32 i = 0; i < 3; ++i)
        {
            bool bIsPath = false;
            // Only zones are asked for, so the path under test cannot serve its own end. The
            // verdict rests on the three IDs, not on the returned result.
            GetZone(arrProbes[i], arrFound[i], bIsPath, true, false, -1.0f);
        }
        if (a_pZone)
            *a_pZone = arrFound[0];
        return !(arrFound[0].IsValid() && arrFound[0] == arrFound[1] && arrFound[0] == arrFound[2]);
    };
    TSI32 iDeadEnds = DeadEnd(0, 1, a_pZoneA) ? 1 : 0;
    // Each end is paired with its inner neighbour: with five points the calls are (0, 1) and (4,
    // 3), with two points (0, 1) and (1, 0).
    iDeadEnds += DeadEnd(iCount - 1, iCount - 2, a_pZoneB) ? 1 : 0;
    return iDeadEnds;
}

namespace
{
    // Only in the editor's edit mode do collision circles block paths.
    TSBool TesterInEditMode()
    {
        eCRuntimeState * const pState = eCRuntimeState::GetInstance();
        return pState && pState->IsEditorRunning() && !pState->IsGameRunning();
    }

    // Whether the first or second circle of a registered collision circle
    // lies on the path, as the test given answers it.
    template <typename F> TSBool TesterCircleOnPath(gCNavigationMap & a_Map, F const & a_IsOn)
    {
        bTValArray<gCCollisionCircle_PS *> const & arrCircles = a_Map.GetCollisionCirclePSList();
        for (TSI32 i = 0; i < arrCircles.GetCount(); ++i)
        {
            gCCollisionCircle_PS * const pCircle = arrCircles[i];
            if (!pCircle)
                continue;
            bCMatrix matWorld;
            matWorld.SetIdentity();
            if (eCGeometryEntity const * const pGeometry = pCircle->GetGeometryEntity())
                matWorld = pGeometry->GetWorldMatrix();
            // Capped at two and at the shorter array, so neither index runs past its end: three
            // offsets with one radius give one circle.
            TSI32 const iCount =
                std::min(2, std::min(pCircle->GetOffset().GetCount(), pCircle->GetRadius().GetCount()));
            for (TSI32 j = 0; j < iCount; ++j)
                if (a_IsOn(matWorld * pCircle->GetOffset()[j], pCircle->GetRadius()[j]))
                    return TSTrue;
        }
        return TSFalse;
    }
} // namespace

TSBool gCNavigationMapTester::IsNavPathBlocked(gCNavPath_PS const & a_Path)
{
    if (!TesterInEditMode())
        return TSFalse;
    auto & Path = const_cast<gCNavPath_PS &>(a_Path);
    return TesterCircleOnPath(m_Map, [&](bCVector const & a_vecCentre, TSF32 a_fRadius)
                              { return m_Map.IsOnNavPath(a_vecCentre, a_fRadius, Path); });
}

TSBool gCNavigationMapTester::IsPrefPathBlocked(gCPrefPath_PS const & a_Path)
{
    if (!TesterInEditMode())
        return TSFalse;
    auto & Path = const_cast<gCPrefPath_PS &>(a_Path);
    return TesterCircleOnPath(m_Map, [&](bCVector const & a_vecCentre, TSF32 a_fRadius)
                              { return m_Map.IsOnPrefPath(a_vecCentre, a_fRadius, Path); });
}

gENavTestResult gCNavigationMapTester::TestPrefPath(gCPrefPath_PS const & a_Path, bCPropertyID * a_pZone)
{
    if (a_Path.IsPathIllegal(TSTrue))
        return gENavTestResult_PrefPathIllegalBuild;
    bCPropertyID Found;
    bool         bIsPath = false;
    // Only the entity's position is looked up, not the path's points, so a preferred path may
    // reach beyond the zone and still pass.
    GetZone(EntityPosition(a_Path), Found, bIsPath, true, false, -1.0f);
    if (a_pZone)
        *a_pZone = Found;
    if (!Found.IsValid())
        return gENavTestResult_PrefPathOutOfNavZone;
    if (IsPrefPathBlocked(a_Path))
        return gENavTestResult_PrefPathBlockedByCollisionCircle;
    return gENavTestResult_Succeeded;
}

TSBool gCNavigationMapTester::IsNavOffsetOutsider(gCNavOffset_PS const & a_Offset, bCPropertyID * a_pArea,
                                                  bool * a_pIsPath)
{
    bCMatrix matWorld;
    matWorld.SetIdentity();
    if (eCGeometryEntity const * const pGeometry = a_Offset.GetGeometryEntity())
        matWorld = pGeometry->GetWorldMatrix();
    // The outputs are written only on a hit, so for an outsider they keep what the caller put in
    // them.
    auto const Inside = [&](bCVector const & a_vecPoint)
    {
        bCPropertyID Found;
        bool         bIsPath = false;
        GetZone(a_vecPoint, Found, bIsPath, false, true, -1.0f);
        if (!Found.IsValid())
            return TSFalse;
        if (a_pArea)
            *a_pArea = Found;
        if (a_pIsPath)
            *a_pIsPath = bIsPath;
        return TSTrue;
    };
    if (a_Offset.GetOffsetCircle())
        return !Inside(matWorld.GetTranslation());
    // One pose inside an area is enough, and the first hit fixes the area reported. An offset that
    // is no circle and has no poses falls through and is an outsider.
    for (TSI32 i = 0; i < a_Offset.GetOffsetPose().GetCount(); ++i)
        if (Inside(matWorld * a_Offset.GetOffsetPose()[i].GetPosition()))
            return TSFalse;
    return TSTrue;
}

gENavTestResult gCNavigationMapTester::TestNavOffset(gCNavOffset_PS const & a_Offset, bCPropertyID * a_pArea,
                                                     bool * a_pIsPath)
{
    return IsNavOffsetOutsider(a_Offset, a_pArea, a_pIsPath) ? gENavTestResult_NavOffsetOutOfNavArea
                                                             : gENavTestResult_Succeeded;
}

TS_NAV_DEFINE_ALLOCATION(gCNavigationMapTester, "game\\navigation/admin/ts_navigationadmin")
