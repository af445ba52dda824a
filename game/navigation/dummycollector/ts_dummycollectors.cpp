/*
 * Turns navigation components, and for some kinds the map's run-time objects, into lists of editor
 * shapes, and writes edited dummies back into the components. A collector's BuildDummies picks or
 * computes a test result where its component has one, then pushes the member shapes, followed by
 * any links, which name members by index. Where a class has its own Apply, it goes the other way:
 * it reads the dummies' matrices into the component and then visualizes the entry again. Index
 * edits change the component's lists, and parallel lists such as points and radii are kept in
 * step. The helper settings remembered per class are shared state that decides when a rebuild is
 * due.
 */
#include "game/navigation/dummycollector/ts_dummycollectors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_motion.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/core/ts_runtimestate.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/admin/ts_navigationmaptester.h"
#include "game/navigation/dummycollector/ts_dummymatrix.h"
#include "game/navigation/propertysetobjects/ts_collisioncircle_psobj.h"
#include "game/navigation/propertysetobjects/ts_negzone_psobj.h"
#include "game/navigation/propertysetobjects/ts_prefpath_psobj.h"
#include "game/navigation/propertysets/ts_aihelper_freepoint_ps.h"
#include "game/navigation/propertysets/ts_collisioncircle_ps.h"
#include "game/navigation/propertysets/ts_dynamiccollisioncircle_ps.h"
#include "game/navigation/propertysets/ts_navoffset_ps.h"
#include "game/navigation/propertysets/ts_navpath_ps.h"
#include "game/navigation/propertysets/ts_navzone_ps.h"
#include "game/navigation/propertysets/ts_negzone_ps.h"
#include "game/navigation/propertysets/ts_prefpath_ps.h"
#include "game/navigation/ts_dummycollectoradmin.h"

namespace
{
    typedef gCDummyCollectorPSet_Base::SDummyShape SShape;

    char const * const g_pcMeshColumn   = "EditSupporter_COLUMN._xmsh";
    char const * const g_pcMeshBox      = "EditSupporter_BOX._xmsh";
    char const * const g_pcMeshPyramid  = "EditSupporter_PYRAMID._xmsh";
    char const * const g_pcMeshCylinder = "EditSupporter_CYLINDER._xmsh";
    char const * const g_pcMeshDoor     = "EditSupporter_'DOOR'._xmsh";
    char const * const g_pcImageDoor    = "Offen.tga";

    // Given to the shapes of a component whose navigation test did not succeed, in place of the
    // usual material of its kind.
    constexpr TSI32 g_iFailedMaterial = 5;
    constexpr TSF32 g_fHalfPi         = 1.5707963267948966f;

    // Appends without clearing and drops the type. BuildDummies later casts the pointers back to
    // its own object class, so a list must hold objects of that one class only.
    template <typename OBJ> void DummyObjectList(bTPtrArray<OBJ *> const & a_arrObjects, std::vector<void *> & a_arrOut)
    {
        for (TSI32 i = 0; i < a_arrObjects.GetCount(); ++i)
            a_arrOut.push_back(a_arrObjects[i]);
    }

    // One of the navigation admin's area queries of the map's run-time
    // objects, its finds appended as the collector's entries take them;
    // nothing without an admin.
    template <typename OBJ>
    void DummyQueryRuntimeObjects(bCVector const & a_vecCentre, TSF32 a_fRadius,
                                  bEResult (gCNavigationAdmin::*a_pfnQuery)(bCVector const &, TSF32,
                                                                            bTPtrArray<OBJ *> &),
                                  std::vector<void *> & a_arrOut)
    {
        gCNavigationAdmin * const pAdmin = gCNavigationAdmin::GetInstance();
        if (!pAdmin)
            return;
        // The admin's query needs an array of the exact object type, so the finds land here first
        // and are then copied over as untyped pointers.
        bTPtrArray<OBJ *> arrObjects;
        (pAdmin->*a_pfnQuery)(a_vecCentre, a_fRadius, arrObjects);
        DummyObjectList(arrObjects, a_arrOut);
    }

    // The navigation admin places a path end in the zone it links.
    void DummyRunIntersectionDetection(gCNavPath_PS & a_Path, eCEntity & a_Zone, TSBool a_bZoneA)
    {
        gCNavigationAdmin * const pAdmin = gCNavigationAdmin::GetInstance();
        gCNavZone_PS * const      pZone = static_cast<gCNavZone_PS *>(a_Zone.GetPropertySet(eEPropertySetType_NavZone));
        // Without an admin, or when the entity has no zone component, the path keeps the
        // intersection it had.
        if (pAdmin && pZone)
            pAdmin->RunIntersectionDetection(a_bZoneA, &a_Path, pZone);
    }

    // The editor runs and no game: the tests are computed fresh.
    TSBool DummyIsEditMode()
    {
        eCRuntimeState * const pRuntime = eCRuntimeState::GetInstance();
        return pRuntime && pRuntime->IsEditorRunning() && !pRuntime->IsGameRunning();
    }

    // Wider than DummyIsEditMode: this also holds while a game runs inside the editor.
    TSBool DummyIsEditorRunning()
    {
        eCRuntimeState * const pRuntime = eCRuntimeState::GetInstance();
        return pRuntime && pRuntime->IsEditorRunning();
    }

    // Null outside edit mode or without an admin. Callers then fall back on the result stored in
    // the component, so a running game shows stored results instead of testing again.
    gCNavigationMapTester * DummyTester()
    {
        if (!DummyIsEditMode())
            return nullptr;
        gCNavigationAdmin * const pAdmin = gCNavigationAdmin::GetInstance();
        return pAdmin ? pAdmin->GetNavigationMapTester() : nullptr;
    }

    // Writes only on a difference, so that drawing a component whose result is unchanged does not
    // set its property.
    template <typename SET> void DummyStoreResult(SET & a_Set, gENavTestResult a_enuResult)
    {
        if (a_Set.GetNavTestResult().GetValue() != a_enuResult)
            a_Set.SetNavTestResult(bTPropertyContainer<gENavTestResult>(a_enuResult));
    }

    // Sets just these five fields. The rest keep the defaults of SDummyShape until the caller
    // changes them, which is why callers set floor, view range and picking flags afterwards.
    SShape DummyShape(TSBool a_bMember, bCString const & a_strName, char const * a_pcMesh, bCMatrix const & a_matLocal,
                      TSI32 a_iMaterial)
    {
        SShape Shape;
        Shape.m_bMember   = a_bMember;
        Shape.m_strName   = a_strName;
        Shape.m_strMesh   = bCString(a_pcMesh);
        Shape.m_matLocal  = a_matLocal;
        Shape.m_iMaterial = a_iMaterial;
        return Shape;
    }

    // A shape that is no member but hangs on the members a_iFirst and a_iSecond; a mark that
    // belongs to a single member may pass the same index twice. Picking is off by default here,
    // and a caller that wants it must switch it back on.
    SShape DummyLink(char const * a_pcName, char const * a_pcMesh, bCMatrix const & a_matLocal, TSI32 a_iMaterial,
                     TSI32 a_iFirst, TSI32 a_iSecond)
    {
        SShape Shape       = DummyShape(TSFalse, bCString(a_pcName), a_pcMesh, a_matLocal, a_iMaterial);
        Shape.m_iFirst     = a_iFirst;
        Shape.m_iSecond    = a_iSecond;
        Shape.m_bViewRange = TSTrue;
        Shape.m_bNoPicking = TSTrue;
        return Shape;
    }

    // The prefix followed by the index.
    bCString DummyIndexName(char const * a_pcPrefix, TSI32 a_iIndex)
    {
        // The longest prefix used here has 19 characters and a 32-bit index adds at most 11, so 64
        // is ample; snprintf would cut a longer text and still terminate it.
        char arrText[64];
        std::snprintf(arrText, sizeof(arrText), "%s%i", a_pcPrefix, a_iIndex);
        return bCString(arrText);
    }

    // Drops the height before normalizing, so slopes do not shorten the horizontal part: (3, 5, 4)
    // becomes (0.6, 0, 0.8). The argument is a copy and serves as scratch space.
    bCVector DummyFlatNormal(bCVector a_vecDirection)
    {
        a_vecDirection.AccessY() = 0.0f;
        a_vecDirection.Normalize();
        return a_vecDirection;
    }

    // The level unit vector at right angles to the direction: (0, 0, 1) gives (1, 0, 0).
    // Multiplied by a signed distance it shifts an edge to one side or the other.
    bCVector DummyUpCross(bCVector const & a_vecDirection)
    {
        bCVector vecResult = bCVector::CrossProduct(bCVector(0.0f, 1.0f, 0.0f), a_vecDirection);
        vecResult.Normalize();
        return vecResult;
    }

    // The length of the local X axis is the X scale even when the dummy is turned. Circles and
    // path points are built with their radius as that scale, so this reads the radius back. A
    // missing dummy or geometry gives 0.
    TSF32 DummyXScale(eCEntity const * a_pDummy)
    {
        eCGeometryEntity const * const pGeometry =
            a_pDummy ? const_cast<eCEntity *>(a_pDummy)->QueryGeometryEntity() : nullptr;
        return pGeometry ? pGeometry->GetLocalMatrix().GetXAxis().GetMagnitude() : 0.0f;
    }

    // The place in the supporter's space, the same space the component's points are stored in. A
    // missing dummy gives the origin.
    bCVector DummyTranslation(eCEntity const * a_pDummy)
    {
        eCGeometryEntity const * const pGeometry =
            a_pDummy ? const_cast<eCEntity *>(a_pDummy)->QueryGeometryEntity() : nullptr;
        return pGeometry ? pGeometry->GetLocalMatrix().GetTranslation() : bCVector(0.0f, 0.0f, 0.0f);
    }

    // The margin of 100 also takes in components that stand close by without touching the entity's
    // boundary.
    bCBox DummyNeighbourBox(eCDynamicEntity & a_Entity)
    {
        return a_Entity.GetWorldNodeBoundary().GetWidened(100.0f);
    }

    // Refreshes the collectors of the listed types, limited to the surroundings of the changed
    // entity, so that neighbours are shown anew after an edit. Without an admin nothing happens.
    void DummyRefreshTypes(eCDynamicEntity & a_Entity, std::initializer_list<eEPropertySetType> a_arrTypes)
    {
        gCDummyCollectorAdmin * const pAdmin = gCDummyCollectorAdmin::GetInstance();
        if (!pAdmin)
            return;
        bCBox const Box = DummyNeighbourBox(a_Entity);
        for (eEPropertySetType enuType : a_arrTypes)
            pAdmin->RefreshCollector(enuType, Box);
    }

    // The helper settings a collector class saw at its last build; true
    // when they changed since (and they are remembered anew).
    struct SDummyHelperSettings
    {
        // Keeps the first call from reporting a change, as there is nothing yet to compare with.
        TSBool m_bSeen     = TSFalse;
        TSBool m_bShow     = TSFalse;
        TSF32  m_fDistance = 35.0f;

        TSBool Changed()
        {
            gCDummyCollectorAdmin const * const pAdmin = gCDummyCollectorAdmin::GetInstance();
            TSBool const bShow     = pAdmin ? pAdmin->GetShowNavigationPSCollisionHelpers() : TSFalse;
            TSF32 const  fDistance = pAdmin ? pAdmin->GetNavigationPSCollisionHelpersDistance() : 35.0f;
            // Compared before the fields below are overwritten. With 35 remembered and the admin
            // now at 50 this is true; the next call finds 50 on both sides and is false.
            TSBool const bChanged  = m_bSeen && (bShow != m_bShow || fDistance != m_fDistance);
            m_bSeen                = TSTrue;
            m_bShow                = bShow;
            m_fDistance            = fDistance;
            return bChanged;
        }
    };

    // One state for each class, because asking for a change also uses it up. With a single shared
    // state, the first class to ask would hide the change from the other three.
    SDummyHelperSettings g_NavZoneHelpers;
    SDummyHelperSettings g_NegZoneHelpers;
    SDummyHelperSettings g_NavPathHelpers;
    SDummyHelperSettings g_CircleHelpers;

    TSBool DummyHelpersOn()
    {
        gCDummyCollectorAdmin const * const pAdmin = gCDummyCollectorAdmin::GetInstance();
        return pAdmin && pAdmin->GetShowNavigationPSCollisionHelpers();
    }

    // Falls back to the same 35 that SDummyHelperSettings uses without an admin, so the drawn and
    // the remembered distance agree.
    TSF32 DummyHelperDistance()
    {
        gCDummyCollectorAdmin const * const pAdmin = gCDummyCollectorAdmin::GetInstance();
        return pAdmin ? pAdmin->GetNavigationPSCollisionHelpersDistance() : 35.0f;
    }

    // The stake polygon of a zone or a negative zone. The two differ in
    // the names, the materials and the side the helper wall and the arrow
    // take.
    struct SDummyZoneStyle
    {
        char const * m_pcStakeName;
        char const * m_pcLinkName;
        // These two materials hold for a valid zone only; a failed one takes g_iFailedMaterial for
        // stakes and links alike.
        TSI32        m_iStakeMaterial;
        TSI32        m_iEdgeMaterial;
        TSBool       m_bNegative;
    };

    // Stakes come first, so stake i is member i and the links can name their two ends by stake
    // index. Each edge then adds a bar and an arrow, and a helper wall when helpers are on. Four
    // stakes give 4 + 4 * 2 = 12 shapes, or 4 + 4 * 3 = 16 with helpers.
    void DummyZoneShapes(bTValArray<bCVector> const & a_arrStakes, TSBool a_bCCW, TSBool a_bValid,
                         SDummyZoneStyle const & a_Style, std::vector<SShape> & a_arrShapes)
    {
        TSI32 const n = a_arrStakes.GetCount();
        for (TSI32 i = 0; i < n; ++i)
        {
            SShape Shape         = DummyShape(TSTrue, DummyIndexName(a_Style.m_pcStakeName, i), g_pcMeshColumn,
                                              g_DummyAt(g_DummyScaling(20.0f, 100.0f, 20.0f), a_arrStakes[i]),
                                      a_bValid ? a_Style.m_iStakeMaterial : g_iFailedMaterial);
            Shape.m_bInsertFloor = TSTrue;
            Shape.m_bViewRange   = TSTrue;
            a_arrShapes.push_back(Shape);
        }
        // A lone stake has no edge, and the neighbour lookups below need at least two stakes to
        // make sense.
        if (n <= 1)
            return;
        TSBool const bHelpers  = DummyHelpersOn();
        TSF32        fDistance = DummyHelperDistance();
        // Zones push the wall outward on their winding, negative zones the
        // other way.
        TSBool const bNegate = a_Style.m_bNegative ? a_bCCW : !a_bCCW;
        // The sign picks the side: the offsets below are all multiples of fDistance, so negating
        // it mirrors the whole wall to the other side of the edge.
        if (bNegate)
            fDistance = -fDistance;
        // A quarter turn about Y brings the arrow from along the edge to across it. Its sign
        // follows the same test as bNegate, so the arrow and the wall change sides together.
        TSF32 const fArrowTurn = (a_Style.m_bNegative ? a_bCCW : !a_bCCW) ? g_fHalfPi : -g_fHalfPi;
        for (TSI32 u = 0; u < n; ++u)
        {
            // The polygon is closed: with four stakes the last edge runs from stake 3 back to
            // stake 0.
            TSI32 const v = u + 1 < n ? u + 1 : 0;
            // Kind 0 is the bar along the edge, 1 the arrow at its middle and 2 the helper wall,
            // which is left out while helpers are off.
            for (TSI32 k = 0; k < (bHelpers ? 3 : 2); ++k)
            {
                bCVector vecP0 = a_arrStakes[u];
                bCVector vecP1 = a_arrStakes[v];
                if (k == 2)
                {
                    // Flat directions of the edge before, the edge after and this edge. Adding n
                    // before the modulo keeps the index from going negative at stake 0, where the
                    // edge before starts at the last stake.
                    bCVector const vecE = DummyFlatNormal(vecP0 - a_arrStakes[(u + n - 1) % n]);
                    bCVector const vecF = DummyFlatNormal(a_arrStakes[(v + 1) % n] - vecP1);
                    bCVector const vecG = DummyFlatNormal(vecP1 - vecP0);
                    bCVector const vecK = DummyUpCross(vecE) * fDistance;
                    bCVector const vecL = DummyUpCross(vecF) * fDistance;
                    bCVector const vecM = DummyUpCross(vecG) * fDistance;
                    // Each end moves sideways by vecM and along the edge by the share of the
                    // neighbour's offset that lies on it, so walls meet at right-angled corners.
                    // For the edge (0, 0, 0) to (0, 0, 100) of a square reaching to X = 100, a
                    // distance of -35 gives a wall from (-35, 0, -35) to (-35, 0, 135), outside
                    // the square.
                    vecP0 += vecM + vecG * vecG.GetDotProduct(vecK);
                    vecP1 += vecM + vecG * vecG.GetDotProduct(vecL);
                }
                bCVector const vecB    = vecP1 - vecP0;
                TSF32 const    fLength = vecB.GetMagnitude();
                bCMatrix       matLocal;
                // The scale comes before the turn, so the length goes onto the mesh's own Z axis,
                // which is then laid along the edge. The other order would stretch the world's Z
                // axis instead.
                if (k == 0)
                    matLocal = g_DummyThen(g_DummyScaling(1.0f, 20.0f, fLength), g_DummyAlong(vecB));
                else if (k == 1)
                    matLocal = g_DummyThen(
                        g_DummyThen(g_DummyThen(g_DummyScaling(30.0f, 50.0f, 30.0f), g_DummyRotationX(g_fHalfPi)),
                                    g_DummyAlong(vecB)),
                        g_DummyRotationY(fArrowTurn));
                else
                    matLocal = g_DummyThen(g_DummyScaling(1.0f, 110.0f, fLength), g_DummyAlong(vecB));
                // Placed last, at the middle of the edge: bar and arrow float 163 above it, the
                // wall's centre 50. For an edge from (0, 0, 0) to (0, 0, 100) the bar sits at (0,
                // 163, 50).
                matLocal = g_DummyAt(matLocal, vecP0 + vecB * 0.5f + bCVector(0.0f, k == 2 ? 50.0f : 163.0f, 0.0f));
                // Failure is tested first and outranks the rest. On a valid zone the bar has the
                // zone's own edge material, while arrow and helper wall share 8.
                TSI32 const iMaterial = !a_bValid ? g_iFailedMaterial : (k == 0 ? a_Style.m_iEdgeMaterial : 8);
                a_arrShapes.push_back(
                    DummyLink(a_Style.m_pcLinkName, k == 1 ? g_pcMeshPyramid : g_pcMeshBox, matLocal, iMaterial, u, v));
            }
        }
    }

    // The segment marks of a path or a preferred path between two points
    // of the radii given: kind 0 the width, 1 and 2 the border lines, 6 and
    // 7 the helper lines d further out.
    bCMatrix DummySegmentMark(TSI32 a_iKind, bCVector const & a_vecP0, bCVector const & a_vecP1, TSF32 a_fR0,
                              TSF32 a_fR1, TSF32 a_fDistance, TSF32 a_fHeight)
    {
        bCVector const vecM    = a_vecP1 - a_vecP0;
        TSF32 const    fLength = vecM.GetMagnitude();
        // Two points on the same spot have no direction. The test avoids dividing by zero and
        // leaves the side vector zero, so border marks then get no sideways offset from it.
        bCVector       vecSide = fLength > 0.0f ? bCVector::CrossProduct(vecM * (1.0f / fLength), bCVector(0, 1, 0))
                                                : bCVector(0.0f, 0.0f, 0.0f);
        vecSide.Normalize();
        bCMatrix matLocal;
        if (a_iKind == 0)
            matLocal = g_DummyThen(g_DummyScaling(2.0f * std::min(a_fR0, a_fR1), 10.0f, fLength), g_DummyAlong(vecM));
        else
        {
            // With unequal radii the border line slants, and its length is the hypotenuse of the
            // segment length and the radius difference: length 40 with radii 60 and 30 gives 50.
            TSF32 const fDelta = a_fR0 - a_fR1;
            // Kinds 1 and 6 lie toward vecSide, 2 and 7 opposite to it.
            TSF32 const fSign  = (a_iKind == 1 || a_iKind == 6) ? 1.0f : -1.0f;
            bCMatrix    matShift;
            matShift.SetIdentity();
            // Half the width of the 10 wide line. It is applied before the turn, while X still
            // runs across the line.
            matShift.AccessTranslation() = bCVector(5.0f * fSign, 0.0f, 0.0f);
            matLocal                     = g_DummyThen(
                                    g_DummyThen(g_DummyScaling(10.0f, 10.0f, std::sqrt(fDelta * fDelta + fLength * fLength)), matShift),
                                    g_DummyAlong(vecM + vecSide * (a_fR1 - a_fR0)));
            // The middle of a slanting border is as far out as the mean of the two radii: 60 and
            // 30 give 45, and a helper line at distance 35 lies at 80.
            TSF32 const fOut = (a_iKind >= 6) ? (a_fR0 + a_fR1) * 0.5f + a_fDistance : (a_fR0 + a_fR1) * 0.5f;
            // Added, not assigned, because the translation already holds the turned half-width
            // shift from above. The midpoint below is added for the same reason.
            matLocal.AccessTranslation() += vecSide * (fSign * fOut);
        }
        matLocal.AccessTranslation() += a_vecP0 + vecM * 0.5f + bCVector(0.0f, a_fHeight, 0.0f);
        return matLocal;
    }

    // Parallel lists of a component walked and edited at their common
    // length: an element inserted at the index, or appended when the index
    // is at or beyond it; removed when the index lies below it and below
    // the entry's member count.
    template <typename A, typename B>
    void DummyInsertPair(bTValArray<A> & a_arrA, bTValArray<B> & a_arrB, TSI32 a_iIndex, A const & a_A, B const & a_B)
    {
        TSI32 const iCount = std::min(a_arrA.GetCount(), a_arrB.GetCount());
        if (a_iIndex >= 0 && a_iIndex < iCount)
        {
            a_arrA.InsertAt(a_iIndex, a_A);
            a_arrB.InsertAt(a_iIndex, a_B);
            return;
        }
        // A negative index also ends up here. Cutting both lists to the common length first gives
        // the new pair one shared index: with 4 points and 3 radii, the fourth point is dropped
        // and the pair becomes number 3 in both.
        a_arrA.SetCount(iCount);
        a_arrB.SetCount(iCount);
        a_arrA.Add(a_A);
        a_arrB.Add(a_B);
    }

    template <typename A, typename B>
    void DummyRemovePair(bTValArray<A> & a_arrA, bTValArray<B> & a_arrB, TSI32 a_iIndex, std::size_t a_uMembers)
    {
        // The sign is checked before the cast to an unsigned type. An index out of range leaves
        // both lists as they are, so neither can lose an element alone.
        if (a_iIndex >= 0 && static_cast<std::size_t>(a_iIndex) < a_uMembers &&
            a_iIndex < std::min(a_arrA.GetCount(), a_arrB.GetCount()))
        {
            a_arrA.RemoveAt(a_iIndex);
            a_arrB.RemoveAt(a_iIndex);
        }
    }

    // The members' translations and X scales, in member order: what moved
    // dummies say of their elements' places and radii.
    void DummyReadMembers(gSDummyCollectionEntry const & a_Entry, bTValArray<bCVector> & a_arrPoints,
                          bTValArray<TSF32> & a_arrRadii)
    {
        // The old lists are thrown away, not patched, so both end up exactly as long as the member
        // list. A member without a dummy still adds an element, at the origin with radius 0, which
        // keeps the later indices in line.
        a_arrPoints.RemoveAll();
        a_arrRadii.RemoveAll();
        for (gSDummyCollectionMember const & Member : a_Entry.m_arrMembers)
        {
            a_arrPoints.Add(DummyTranslation(Member.m_pMainDummy));
            a_arrRadii.Add(DummyXScale(Member.m_pMainDummy));
        }
    }

    // The member's main dummy, when the index names one.
    eCEntity const * DummySourceDummy(std::vector<gSDummyCollectionMember> const & a_arrMembers, TSI32 a_iSource)
    {
        if (a_iSource < 0 || static_cast<std::size_t>(a_iSource) >= a_arrMembers.size())
            return nullptr;
        return a_arrMembers[static_cast<std::size_t>(a_iSource)].m_pMainDummy;
    }

    // The direction turned by the rotation rows of the matrix.
    bCVector DummyTurned(bCVector const & a_vecDirection, bCMatrix const & a_matRotation)
    {
        // The sum of the rows weighted by the components; the matrix's translation plays no part,
        // as a direction has no place.
        return a_matRotation.GetXAxis() * a_vecDirection.GetX() + a_matRotation.GetYAxis() * a_vecDirection.GetY() +
               a_matRotation.GetZAxis() * a_vecDirection.GetZ();
    }

    // A line under a supporter that turns with its entity, turned about its
    // own Z axis so that its X axis lies level in the world. The counter
    // rotation is the inverse of the entity's rotation.
    void DummyLevelAboutZ(bCMatrix & a_matLine, bCMatrix const & a_matCounter)
    {
        // For a pure rotation the transpose is the inverse, so transposing the counter rotation
        // gives the entity's own rotation back.
        bCMatrix matEntity = a_matCounter;
        matEntity.TransposeRotation();
        // Kept aside because the axes are rebuilt as unit vectors below and would otherwise lose
        // the line's width and height.
        TSF32 const fScaleX = a_matLine.GetXAxis().GetMagnitude();
        TSF32 const fScaleY = a_matLine.GetYAxis().GetMagnitude();
        bCVector    vecZ    = a_matLine.GetZAxis();
        if (vecZ.GetSquareMagnitude() <= 0.0f)
            return;
        vecZ.Normalize();
        bCVector const vecWorldZ = DummyTurned(vecZ, matEntity);
        bCVector       vecWorldX = bCVector::CrossProduct(bCVector(0.0f, 1.0f, 0.0f), vecWorldZ);
        // A line that stands upright in the world is parallel to the up vector, so no level X axis
        // follows from it; the matrix stays as it was.
        if (vecWorldX.GetSquareMagnitude() <= 1e-12f)
            return;
        vecWorldX.Normalize();
        // Both factors are of unit length and at right angles, so the product needs no
        // normalizing.
        bCVector const vecWorldY = bCVector::CrossProduct(vecWorldZ, vecWorldX);
        // The axes were found in world space, and the counter rotation brings them back under the
        // supporter. Z and the translation are left alone, so the line keeps its direction, length
        // and place.
        a_matLine.AccessXAxis()  = DummyTurned(vecWorldX, a_matCounter) * fScaleX;
        a_matLine.AccessYAxis()  = DummyTurned(vecWorldY, a_matCounter) * fScaleY;
    }

    // Points and radii are separate lists in the component and may differ in length; only indices
    // present in both can be drawn.
    TSI32 DummyCommonCount(TSI32 a_iA, TSI32 a_iB)
    {
        return std::min(a_iA, a_iB);
    }
} // namespace

// Makes the collector class that fits the component type. The object comes from new and passes to
// the caller; a type without a collector gives null, so the result must be checked.
gCDummyCollectorPSet_Base * g_CreateDummyCollector(eEPropertySetType a_enuType, eCDynamicEntity * a_pRoot)
{
    switch (a_enuType)
    {
    case eEPropertySetType_DynamicCollisionCircle:
        return new gCDummyCollectorDynamicCollisionCircle(a_pRoot);
    case eEPropertySetType_CollisionCircle:
        return new gCDummyCollectorCollisionCircle(a_pRoot);
    case eEPropertySetType_NavZone:
        return new gCDummyCollectorNavZone(a_pRoot);
    case eEPropertySetType_NegZone:
        return new gCDummyCollectorNegZone(a_pRoot);
    case eEPropertySetType_NavPath:
        return new gCDummyCollectorNavPath(a_pRoot);
    case eEPropertySetType_PrefPath:
        return new gCDummyCollectorPrefPath(a_pRoot);
    case eEPropertySetType_AIHelper_FreePoint:
        return new gCDummyCollectorFreepoint(a_pRoot);
    case eEPropertySetType_NavOffset:
        return new gCDummyCollectorNavOffset(a_pRoot);
    case eEPropertySetType_Door:
        return new gCDummyCollectorDoor(a_pRoot);
    case eEPropertySetType_Anchor:
        return new gCDummyCollectorAnchor(a_pRoot);
    default:
        return nullptr;
    }
}

// --- navigation zone -------------------------------------------------------------------------

gCDummyCollectorNavZone::gCDummyCollectorNavZone(eCDynamicEntity * a_pRoot) : gCDummyCollectorPSet_Base(a_pRoot)
{
    RefreshEntries();
}

// Asking uses the change up: a second call right after a true one returns false unless the
// settings have moved again.
TSBool gCDummyCollectorNavZone::NeedsRebuild()
{
    return g_NavZoneHelpers.Changed();
}

// The edits in this class write straight into the component's stake array, so the component has to
// be told afterwards through this call.
void gCDummyCollectorNavZone::RefreshAdditionalProperties(eCEntityPropertySet * a_pSet, TSI32)
{
    if (a_pSet)
        static_cast<gCNavZone_PS *>(a_pSet)->OnStakesChanged();
}

// Points into the component itself, so changes take effect at once. It is null for an entry
// without a component. The negative zone collector has its own, as the cast must match the
// component's class.
bTValArray<bCVector> * gCDummyCollectorNavZone::AccessStakes(TSI32 a_iEntry)
{
    eCEntityPropertySet * const pSet = GetEntry(a_iEntry).m_pPropertySet;
    return pSet ? &static_cast<gCNavZone_PS *>(pSet)->AccessPoint() : nullptr;
}

// Zones, negative zones, both kinds of path, free points and offsets near the entity are all shown
// anew after a zone edit.
void gCDummyCollectorNavZone::RefreshNeighbours(eCDynamicEntity & a_Entity)
{
    DummyRefreshTypes(a_Entity,
                      {eEPropertySetType_AIHelper_FreePoint, eEPropertySetType_NavOffset, eEPropertySetType_NavZone,
                       eEPropertySetType_NavPath, eEPropertySetType_NegZone, eEPropertySetType_PrefPath});
}

void gCDummyCollectorNavZone::BuildDummies(TSI32 a_iEntry, std::vector<SDummyShape> & a_arrShapes)
{
    gSDummyCollectionEntry const & Entry = GetEntry(a_iEntry);
    if (!Entry.m_pPropertySet)
        return;
    gCNavZone_PS & Zone = *static_cast<gCNavZone_PS *>(Entry.m_pPropertySet);
    // Has to come before the test and before the winding is read for the shapes, so that both work
    // on the current stakes.
    Zone.OnStakesChanged();
    // The stored result is only the starting value. In edit mode a fresh test replaces it;
    // otherwise an illegal zone overrides it with the build error, and a legal zone keeps what was
    // stored.
    gENavTestResult enuResult = Zone.GetNavTestResult().GetValue();
    if (gCNavigationMapTester * pTester = DummyTester())
        enuResult = pTester->TestNavZone(Zone);
    else if (Zone.IsZoneIllegal(TSFalse))
        enuResult = gENavTestResult_NavZoneIllegalBuild;
    DummyStoreResult(Zone, enuResult);
    static SDummyZoneStyle const s_Style{"NavZoneStake_Index_", "NavZone_Stake_Link", 1, 1, TSFalse};
    DummyZoneShapes(Zone.GetPoint(), Zone.GetZoneIsCCW(), enuResult == gENavTestResult_Succeeded, s_Style, a_arrShapes);
}

// An entity without an entry is no error, while an entry without a component is. The stakes are
// rewritten first, then the component is told, and only then are the dummies and the neighbours
// shown, since those steps use the new stakes.
bEResult gCDummyCollectorNavZone::Apply(eCDynamicEntity & a_Entity)
{
    TSI32 const iEntry = FindEntry(a_Entity);
    if (iEntry < 0)
        return bEResult_Ok;
    bTValArray<bCVector> * const pStakes = AccessStakes(iEntry);
    if (!pStakes)
        return bEResult_False;
    // Rebuilt from nothing in member order, so stake i again belongs to member i.
    pStakes->RemoveAll();
    for (gSDummyCollectionMember const & Member : GetEntry(iEntry).m_arrMembers)
        pStakes->Add(DummyTranslation(Member.m_pMainDummy));
    RefreshAdditionalProperties(GetEntry(iEntry).m_pPropertySet, iEntry);
    VisualizeCollectionMember(iEntry, TSTrue);
    RefreshNeighbours(a_Entity);
    return bEResult_Ok;
}

bEResult gCDummyCollectorNavZone::AddIndexInPropertySet(TSI32 a_iEntry, TSI32 a_iIndex, TSI32 a_iSource, TSI32)
{
    bTValArray<bCVector> * const pStakes = AccessStakes(a_iEntry);
    if (!pStakes)
        return bEResult_False;
    std::vector<gSDummyCollectionMember> const & arrMembers = GetEntry(a_iEntry).m_arrMembers;
    // The new stake starts on the spot of the source member's dummy, or at the origin when the
    // source index names no member.
    bCVector                                     vecStake(0.0f, 0.0f, 0.0f);
    if (a_iSource >= 0 && static_cast<std::size_t>(a_iSource) < arrMembers.size())
        vecStake = DummyTranslation(arrMembers[static_cast<std::size_t>(a_iSource)].m_pMainDummy);
    // With four stakes, index 2 puts the new one before the old stake 2, which becomes 3; index 4
    // or -1 appends it as number 4.
    if (a_iIndex >= 0 && a_iIndex < pStakes->GetCount())
        pStakes->InsertAt(a_iIndex, vecStake);
    else
        pStakes->Add(vecStake);
    RefreshAdditionalProperties(GetEntry(a_iEntry).m_pPropertySet, a_iEntry);
    return bEResult_Ok;
}

bEResult gCDummyCollectorNavZone::DeleteIndexInPropertySet(TSI32 a_iEntry, TSI32 a_iMember)
{
    bTValArray<bCVector> * const pStakes = AccessStakes(a_iEntry);
    if (!pStakes)
        return bEResult_False;
    // The index must lie within both the member list and the stake list. Otherwise nothing is
    // removed and the component is not told, yet the result is still success.
    if (a_iMember >= 0 && static_cast<std::size_t>(a_iMember) < GetEntry(a_iEntry).m_arrMembers.size() &&
        a_iMember < pStakes->GetCount())
    {
        pStakes->RemoveAt(a_iMember);
        RefreshAdditionalProperties(GetEntry(a_iEntry).m_pPropertySet, a_iEntry);
    }
    return bEResult_Ok;
}

// --- negative zone ---------------------------------------------------------------------------

gCDummyCollectorNegZone::gCDummyCollectorNegZone(eCDynamicEntity * a_pRoot) : gCDummyCollectorNavZone(a_pRoot)
{
    ShowRuntimeObjects();
}

TSBool gCDummyCollectorNegZone::NeedsRebuild()
{
    return g_NegZoneHelpers.Changed();
}

void gCDummyCollectorNegZone::RefreshAdditionalProperties(eCEntityPropertySet * a_pSet, TSI32)
{
    if (a_pSet)
        static_cast<gCNegZone_PS *>(a_pSet)->OnStakesChanged();
}

bTValArray<bCVector> * gCDummyCollectorNegZone::AccessStakes(TSI32 a_iEntry)
{
    eCEntityPropertySet * const pSet = GetEntry(a_iEntry).m_pPropertySet;
    return pSet ? &static_cast<gCNegZone_PS *>(pSet)->AccessPoint() : nullptr;
}

// Shorter than the list of the navigation zones: zones, negative zones and navigation paths around
// it are left as they are.
void gCDummyCollectorNegZone::RefreshNeighbours(eCDynamicEntity & a_Entity)
{
    DummyRefreshTypes(a_Entity,
                      {eEPropertySetType_AIHelper_FreePoint, eEPropertySetType_NavOffset, eEPropertySetType_PrefPath});
}

// The member function passed here also fixes the object type of the query, which must stay the
// class that BuildDummies casts the entries back to.
void gCDummyCollectorNegZone::QueryRuntimeObjects(bCVector const & a_vecCentre, TSF32 a_fRadius,
                                                  std::vector<void *> & a_arrOut)
{
    DummyQueryRuntimeObjects(a_vecCentre, a_fRadius, &gCNavigationAdmin::GetNegZonePSObjectsInArea, a_arrOut);
}

void gCDummyCollectorNegZone::CollectPSObjects(bTPtrArray<gCNegZone_PSObj *> const & a_arrObjects)
{
    std::vector<void *> arrObjects;
    DummyObjectList(a_arrObjects, arrObjects);
    CollectRuntimeObjects(arrObjects);
}

void gCDummyCollectorNegZone::BuildDummies(TSI32 a_iEntry, std::vector<SDummyShape> & a_arrShapes)
{
    static SDummyZoneStyle const   s_Style{"NegStake_Index_", "NegZone_Stake_Link", 0, 0, TSTrue};
    gSDummyCollectionEntry const & Entry = GetEntry(a_iEntry);
    // An entry without a component may stand for a run-time object. Its stakes are already in
    // world space and its own result is shown as it is, with no new test and nothing stored.
    if (!Entry.m_pPropertySet)
    {
        if (!Entry.m_pRuntimeObject)
            return;
        gCNegZone_PSObj const & Object = *static_cast<gCNegZone_PSObj const *>(Entry.m_pRuntimeObject);
        DummyZoneShapes(Object.GetWorldPoint(), Object.GetZoneIsCCW(),
                        Object.GetNavTestResult() == gENavTestResult_Succeeded, s_Style, a_arrShapes);
        return;
    }
    gCNegZone_PS & Zone = *static_cast<gCNegZone_PS *>(Entry.m_pPropertySet);
    Zone.OnStakesChanged();
    // Chosen as for a navigation zone, but with the negative zone's own test and its own build
    // error.
    gENavTestResult enuResult = Zone.GetNavTestResult().GetValue();
    if (gCNavigationMapTester * pTester = DummyTester())
        enuResult = pTester->TestNegZone(Zone, nullptr);
    else if (Zone.IsZoneIllegal(TSFalse))
        enuResult = gENavTestResult_NegZoneIllegalBuild;
    DummyStoreResult(Zone, enuResult);
    DummyZoneShapes(Zone.GetPoint(), Zone.GetZoneIsCCW(), enuResult == gENavTestResult_Succeeded, s_Style, a_arrShapes);
}

// --- navigation path -----------------------------------------------------------------------------

gCDummyCollectorNavPath::gCDummyCollectorNavPath(eCDynamicEntity * a_pRoot) : gCDummyCollectorPSet_Base(a_pRoot)
{
    RefreshEntries();
}

TSBool gCDummyCollectorNavPath::NeedsRebuild()
{
    return g_NavPathHelpers.Changed();
}

void gCDummyCollectorNavPath::BuildDummies(TSI32 a_iEntry, std::vector<SDummyShape> & a_arrShapes)
{
    gSDummyCollectionEntry const & Entry = GetEntry(a_iEntry);
    if (!Entry.m_pPropertySet)
        return;
    gCNavPath_PS &  Path      = *static_cast<gCNavPath_PS *>(Entry.m_pPropertySet);
    gENavTestResult enuResult = Path.GetNavTestResult().GetValue();
    if (gCNavigationMapTester * pTester = DummyTester())
    {
        // Filled by the test with the IDs of the zones at the two ends.
        bCPropertyID ZoneA;
        bCPropertyID ZoneB;
        enuResult = pTester->TestNavPath(Path, &ZoneA, &ZoneB);
        // The fresh test links the path's ends anew.
        Path.AccessZoneAEntityProxy().Clear();
        Path.AccessZoneBEntityProxy().Clear();
        for (TSI32 iEnd = 0; iEnd < 2; ++iEnd)
        {
            // An end for which the test found no zone is skipped and keeps the cleared proxy from
            // above, so an old link does not survive the test.
            bCPropertyID const & ID = iEnd == 0 ? ZoneA : ZoneB;
            if (!ID.IsValid())
                continue;
            eCEntityProxy Probe;
            Probe.SetEntity(ID);
            eCEntity * const pZone = Probe.GetEntity();
            // The ID may resolve to nothing or to an entity without a zone component; neither is
            // linked.
            if (!pZone || !pZone->HasPropertySet(eEPropertySetType_NavZone))
                continue;
            (iEnd == 0 ? Path.AccessZoneAEntityProxy() : Path.AccessZoneBEntityProxy()).SetEntity(pZone);
            // Follows the linking of this end. It sets up the crossing of path and zone whose
            // centre marks 4 and 5 are placed at below.
            DummyRunIntersectionDetection(Path, *pZone, iEnd == 0);
        }
    }
    DummyStoreResult(Path, enuResult);
    TSBool const bValid         = enuResult == gENavTestResult_Succeeded;
    TSBool const bEditor        = DummyIsEditorRunning();
    TSBool const bHelpers       = DummyHelpersOn();
    TSF32 const  fDistance      = DummyHelperDistance();
    // The first match wins: a path for the player only shows 1 even when its height is unlimited
    // as well.
    TSI32 const  iPointMaterial = Path.GetOnlyPlayerAsTarget() ? 1 : (Path.GetUnlimitedHeight() ? 3 : 4);
    TSI32 const  n              = DummyCommonCount(Path.GetPoint().GetCount(), Path.GetRadius().GetCount());
    for (TSI32 i = 0; i < n; ++i)
    {
        TSF32 const fRadius  = Path.GetRadius()[i];
        SShape      Shape    = DummyShape(TSTrue, bCString("NavPath_MainDummy"), g_pcMeshCylinder,
                                          g_DummyAt(g_DummyScaling(fRadius, 100.0f, fRadius), Path.GetPoint()[i]),
                                  bValid ? iPointMaterial : g_iFailedMaterial);
        // Flagged as not rendered, yet still a member: its translation and X scale carry the point
        // and radius that Apply reads back.
        Shape.m_bNoRendering = TSTrue;
        Shape.m_bViewRange   = TSTrue;
        a_arrShapes.push_back(Shape);
    }
    // Fetched only now, because the fresh test above may have changed both links.
    eCEntity * const pZoneA = Path.GetZoneAEntityProxy().GetEntity();
    eCEntity * const pZoneB = Path.GetZoneBEntityProxy().GetEntity();
    // A path is open, unlike a zone's polygon: three points give two segments and none leads back
    // to the start.
    for (TSI32 u = 0; u + 1 < n; ++u)
    {
        TSI32 const    v     = u + 1;
        bCVector const vecP0 = Path.GetPoint()[u];
        bCVector const vecP1 = Path.GetPoint()[v];
        TSF32 const    fR0   = Path.GetRadius()[u];
        TSF32 const    fR1   = Path.GetRadius()[v];
        // Kinds 0 to 2 are the width and the two borders, 3 the joint, 4 and 5 the crossings with
        // zone A and zone B, and 6 and 7 the helper lines, drawn only with helpers on.
        for (TSI32 k = 0; k < (bHelpers ? 8 : 6); ++k)
        {
            bCMatrix matLocal;
            if (k == 3)
            {
                // A joint stands at the start of each segment but the first, so only inner points
                // get one: points 1 and 2 on a path of four.
                if (u == 0)
                    continue;
                matLocal = g_DummyAt(g_DummyScaling(50.0f, 100.0f, 50.0f), vecP0);
            }
            else if (k == 4 || k == 5)
            {
                eCEntity * const pZone = k == 4 ? pZoneA : pZoneB;
                // The crossings belong to the whole path and are made once, with the first
                // segment. Outside the editor an end without a zone gets no mark.
                if (u != 0 || (!bEditor && !pZone))
                    continue;
                // In the editor an unlinked end still gets its mark, scaled to nothing, so the
                // number of shapes does not depend on the links.
                matLocal =
                    pZone ? g_DummyAt(g_DummyScaling(5.0f, 150.0f, 5.0f),
                                      k == 4 ? Path.GetZoneAIntersectionCenter() : Path.GetZoneBIntersectionCenter())
                          : g_DummyScaling(0.0f, 0.0f, 0.0f);
            }
            else
                matLocal = DummySegmentMark(k, vecP0, vecP1, fR0, fR1, fDistance, 85.0f);
            TSI32 iMaterial = g_iFailedMaterial;
            if (bValid)
            {
                if (k == 4 || k == 5)
                    iMaterial = 1;
                else if (k >= 6)
                    iMaterial = 8;
                else
                {
                    // Among the links only the width band shows the player-only material; borders
                    // and joints go by the height setting.
                    iMaterial = (k == 0 && Path.GetOnlyPlayerAsTarget()) ? 1 : (Path.GetUnlimitedHeight() ? 3 : 4);
                    // Outside the editor a path that is not open shows 0 on its width and borders.
                    // Joints, crossings and helper lines keep their materials.
                    if (k <= 2 && !bEditor && !Path.GetOpenStatus())
                        iMaterial = 0;
                }
            }
            a_arrShapes.push_back(DummyLink("NavPath_SecondaryDummy",
                                            (k >= 3 && k <= 5) ? g_pcMeshCylinder : g_pcMeshBox, matLocal, iMaterial, u,
                                            v));
        }
    }
}

bEResult gCDummyCollectorNavPath::Apply(eCDynamicEntity & a_Entity)
{
    TSI32 const iEntry = FindEntry(a_Entity);
    if (iEntry < 0)
        return bEResult_Ok;
    eCEntityPropertySet * const pSet = GetEntry(iEntry).m_pPropertySet;
    if (!pSet)
        return bEResult_False;
    gCNavPath_PS & Path = *static_cast<gCNavPath_PS *>(pSet);
    // Both lists are rewritten together and come out equally long, whatever their lengths were
    // before.
    DummyReadMembers(GetEntry(iEntry), Path.AccessPoint(), Path.AccessRadius());
    VisualizeCollectionMember(iEntry, TSTrue);
    DummyRefreshTypes(a_Entity, {eEPropertySetType_AIHelper_FreePoint, eEPropertySetType_NavOffset});
    return bEResult_Ok;
}

bEResult gCDummyCollectorNavPath::AddIndexInPropertySet(TSI32 a_iEntry, TSI32 a_iIndex, TSI32 a_iSource, TSI32)
{
    eCEntityPropertySet * const pSet = GetEntry(a_iEntry).m_pPropertySet;
    if (!pSet)
        return bEResult_False;
    gCNavPath_PS &         Path    = *static_cast<gCNavPath_PS *>(pSet);
    eCEntity const * const pSource = DummySourceDummy(GetEntry(a_iEntry).m_arrMembers, a_iSource);
    // The new point copies place and radius of the source member. Without a source it lies at the
    // origin, and the explicit 60 is needed because DummyXScale would give 0 for null.
    DummyInsertPair(Path.AccessPoint(), Path.AccessRadius(), a_iIndex, DummyTranslation(pSource),
                    pSource ? DummyXScale(pSource) : 60.0f);
    return bEResult_Ok;
}

bEResult gCDummyCollectorNavPath::DeleteIndexInPropertySet(TSI32 a_iEntry, TSI32 a_iMember)
{
    eCEntityPropertySet * const pSet = GetEntry(a_iEntry).m_pPropertySet;
    if (!pSet)
        return bEResult_False;
    gCNavPath_PS & Path = *static_cast<gCNavPath_PS *>(pSet);
    // The member count is passed along so that a point the entry has no member for cannot be
    // removed by its index.
    DummyRemovePair(Path.AccessPoint(), Path.AccessRadius(), a_iMember, GetEntry(a_iEntry).m_arrMembers.size());
    return bEResult_Ok;
}

// --- preferred path ------------------------------------------------------------------------------

gCDummyCollectorPrefPath::gCDummyCollectorPrefPath(eCDynamicEntity * a_pRoot) : gCDummyCollectorPSet_Base(a_pRoot)
{
    RefreshEntries();
    ShowRuntimeObjects();
}

void gCDummyCollectorPrefPath::BuildDummies(TSI32 a_iEntry, std::vector<SDummyShape> & a_arrShapes)
{
    gSDummyCollectionEntry const & Entry   = GetEntry(a_iEntry);
    bTValArray<bCVector> const *   pPoints = nullptr;
    bTValArray<TSF32> const *      pRadii  = nullptr;
    // Set in both branches below before it is read; the last branch returns instead.
    gENavTestResult                enuResult;
    if (Entry.m_pPropertySet)
    {
        gCPrefPath_PS & Path = *static_cast<gCPrefPath_PS *>(Entry.m_pPropertySet);
        enuResult            = Path.GetNavTestResult().GetValue();
        if (gCNavigationMapTester * pTester = DummyTester())
            enuResult = pTester->TestPrefPath(Path, nullptr);
        // Only a component stores its result. The run-time object below is read as const and shown
        // with the result it already has.
        DummyStoreResult(Path, enuResult);
        pPoints = &Path.GetPoint();
        pRadii  = &Path.GetPointRadius();
    }
    else if (Entry.m_pRuntimeObject)
    {
        gCPrefPath_PSObj const & Object = *static_cast<gCPrefPath_PSObj const *>(Entry.m_pRuntimeObject);
        enuResult                       = Object.GetNavTestResult();
        // Points of a run-time object are taken in world space, while those of a component are
        // relative to its entity.
        pPoints                         = &Object.GetWorldPoint();
        pRadii                          = &Object.GetPointRadius();
    }
    else
        return;
    // One material serves the whole path, members and links alike.
    TSI32 const iMaterial = enuResult == gENavTestResult_Succeeded ? 9 : g_iFailedMaterial;
    TSI32 const n         = DummyCommonCount(pPoints->GetCount(), pRadii->GetCount());
    for (TSI32 i = 0; i < n; ++i)
    {
        TSF32 const fRadius  = (*pRadii)[i];
        SShape      Shape    = DummyShape(TSTrue, bCString("PrefPath_MainDummy"), g_pcMeshCylinder,
                                          g_DummyAt(g_DummyScaling(fRadius, 100.0f, fRadius), (*pPoints)[i]), iMaterial);
        Shape.m_bInsertFloor = TSTrue;
        a_arrShapes.push_back(Shape);
    }
    // Like the navigation path but without crossings and helpers. Four points give 4 members, 3
    // links for the first segment and 4 for each of the other two, 15 shapes in all.
    for (TSI32 u = 0; u + 1 < n; ++u)
        for (TSI32 k = 0; k < 4; ++k)
        {
            if (k == 3 && u == 0)
                continue;
            bCMatrix const matLocal = k == 3 ? g_DummyAt(g_DummyScaling(50.0f, 100.0f, 50.0f), (*pPoints)[u])
                                             : DummySegmentMark(k, (*pPoints)[u], (*pPoints)[u + 1], (*pRadii)[u],
                                                                (*pRadii)[u + 1], 0.0f, 85.0f);
            a_arrShapes.push_back(DummyLink("PrefPath_SecondaryDummy", k == 3 ? g_pcMeshCylinder : g_pcMeshBox,
                                            matLocal, iMaterial, u, u + 1));
        }
}

// Derives a circle around all the point circles: its centre is the mean of the points, its radius
// the largest distance from there plus that point's own radius. Points (0, 0, 0) and (100, 0, 0)
// with radii 60 and 20 give the centre (50, 0, 0) and the radius max(110, 70) = 110. It must run
// after each change to the points or radii.
void gCDummyCollectorPrefPath::RefreshAdditionalProperties(eCEntityPropertySet * a_pSet, TSI32)
{
    if (!a_pSet)
        return;
    gCPrefPath_PS & Path   = *static_cast<gCPrefPath_PS *>(a_pSet);
    TSI32 const     iCount = Path.GetPoint().GetCount();
    if (iCount == 0)
    {
        // No point, no mean: the circle shrinks to the origin.
        Path.SetRadiusOffset(bCVector(0.0f, 0.0f, 0.0f));
        Path.SetRadius(0.0f);
        return;
    }
    bCVector vecMean(0.0f, 0.0f, 0.0f);
    for (TSI32 i = 0; i < iCount; ++i)
        vecMean += Path.GetPoint()[i];
    vecMean             = vecMean * (1.0f / static_cast<TSF32>(iCount));
    TSF32       fRadius = 0.0f;
    // All points count toward the mean, but only those that also have a radius can widen the
    // circle.
    TSI32 const n       = DummyCommonCount(iCount, Path.GetPointRadius().GetCount());
    for (TSI32 i = 0; i < n; ++i)
        fRadius = std::max(fRadius, (Path.GetPoint()[i] - vecMean).GetMagnitude() + Path.GetPointRadius()[i]);
    Path.SetRadiusOffset(vecMean);
    Path.SetRadius(fRadius);
}

void gCDummyCollectorPrefPath::QueryRuntimeObjects(bCVector const & a_vecCentre, TSF32 a_fRadius,
                                                   std::vector<void *> & a_arrOut)
{
    DummyQueryRuntimeObjects(a_vecCentre, a_fRadius, &gCNavigationAdmin::GetPrefPathPSObjectsInArea, a_arrOut);
}

void gCDummyCollectorPrefPath::CollectPSObjects(bTPtrArray<gCPrefPath_PSObj *> const & a_arrObjects)
{
    std::vector<void *> arrObjects;
    DummyObjectList(a_arrObjects, arrObjects);
    CollectRuntimeObjects(arrObjects);
}

bEResult gCDummyCollectorPrefPath::Apply(eCDynamicEntity & a_Entity)
{
    TSI32 const iEntry = FindEntry(a_Entity);
    if (iEntry < 0)
        return bEResult_Ok;
    eCEntityPropertySet * const pSet = GetEntry(iEntry).m_pPropertySet;
    if (!pSet)
        return bEResult_False;
    gCPrefPath_PS & Path = *static_cast<gCPrefPath_PS *>(pSet);
    DummyReadMembers(GetEntry(iEntry), Path.AccessPoint(), Path.AccessPointRadius());
    // Comes after the lists are read and before the entry is shown, so the enclosing circle fits
    // the moved points.
    RefreshAdditionalProperties(pSet, iEntry);
    VisualizeCollectionMember(iEntry, TSTrue);
    return bEResult_Ok;
}

bEResult gCDummyCollectorPrefPath::AddIndexInPropertySet(TSI32 a_iEntry, TSI32 a_iIndex, TSI32 a_iSource, TSI32)
{
    eCEntityPropertySet * const pSet = GetEntry(a_iEntry).m_pPropertySet;
    if (!pSet)
        return bEResult_False;
    gCPrefPath_PS & Path = *static_cast<gCPrefPath_PS *>(pSet);
    // The place comes from the source member but the radius does not: a new point starts with 60
    // whatever its source has.
    DummyInsertPair(Path.AccessPoint(), Path.AccessPointRadius(), a_iIndex,
                    DummyTranslation(DummySourceDummy(GetEntry(a_iEntry).m_arrMembers, a_iSource)), 60.0f);
    RefreshAdditionalProperties(pSet, a_iEntry);
    return bEResult_Ok;
}

bEResult gCDummyCollectorPrefPath::DeleteIndexInPropertySet(TSI32 a_iEntry, TSI32 a_iMember)
{
    eCEntityPropertySet * const pSet = GetEntry(a_iEntry).m_pPropertySet;
    if (!pSet)
        return bEResult_False;
    gCPrefPath_PS & Path = *static_cast<gCPrefPath_PS *>(pSet);
    DummyRemovePair(Path.AccessPoint(), Path.AccessPointRadius(), a_iMember, GetEntry(a_iEntry).m_arrMembers.size());
    // Runs even when the index was out of range; the circle is then worked out again from
    // unchanged lists.
    RefreshAdditionalProperties(pSet, a_iEntry);
    return bEResult_Ok;
}

// --- collision circle ------------------------------------------------------------------------------

gCDummyCollectorCollisionCircle::gCDummyCollectorCollisionCircle(eCDynamicEntity * a_pRoot)
    : gCDummyCollectorPSet_Base(a_pRoot)
{
    ShowRuntimeObjects();
}

TSBool gCDummyCollectorCollisionCircle::NeedsRebuild()
{
    return g_CircleHelpers.Changed();
}

void gCDummyCollectorCollisionCircle::BuildDummies(TSI32 a_iEntry, std::vector<SDummyShape> & a_arrShapes)
{
    gSDummyCollectionEntry const & Entry     = GetEntry(a_iEntry);
    bTValArray<bCVector> const *   pOffsets  = nullptr;
    bTValArray<TSF32> const *      pRadii    = nullptr;
    TSI32                          iMaterial = 0;
    // Stays the identity for run-time objects, whose offsets are in world space and need no
    // counter rotation.
    bCMatrix                       matUpright;
    matUpright.SetIdentity();
    if (Entry.m_pPropertySet)
    {
        gCCollisionCircle_PS const & Circle = *static_cast<gCCollisionCircle_PS const *>(Entry.m_pPropertySet);
        pOffsets                            = &Circle.GetOffset();
        pRadii                              = &Circle.GetRadius();
        iMaterial                           = Circle.GetEnabledAsObstacle() ? 0 : 2;
        if (Entry.m_pEntity)
        {
            // The supporter turns with the entity; the circles stand upright.
            matUpright                     = Entry.m_pEntity->GetWorldMatrix().GetPureRotation();
            // Clearing the translation leaves a pure rotation, whose transpose is its inverse.
            matUpright.AccessTranslation() = bCVector(0.0f, 0.0f, 0.0f);
            matUpright.TransposeRotation();
        }
    }
    else if (Entry.m_pRuntimeObject)
    {
        gCCollisionCircle_PSObj const & Object = *static_cast<gCCollisionCircle_PSObj const *>(Entry.m_pRuntimeObject);
        pOffsets                               = &Object.GetWorldOffset();
        pRadii                                 = &Object.GetRadius();
    }
    else
        return;
    TSBool const bHelpers  = DummyHelpersOn();
    TSF32 const  fDistance = DummyHelperDistance();
    // Taken over offsets and radii together; an offset without a radius is not drawn.
    TSI32 const  n         = DummyCommonCount(pOffsets->GetCount(), pRadii->GetCount());
    for (TSI32 i = 0; i < n; ++i)
    {
        TSF32 const fRadius = (*pRadii)[i];
        // The counter rotation comes between scale and placing, so it straightens the cylinder
        // only. The centre stays a local offset and still turns with the entity.
        SShape      Shape   = DummyShape(
                   TSTrue, bCString("CollisionCircle_MainDummy"), g_pcMeshCylinder,
                   g_DummyAt(g_DummyThen(g_DummyScaling(fRadius, 50.0f, fRadius), matUpright), (*pOffsets)[i]), iMaterial);
        Shape.m_bViewRange = TSTrue;
        a_arrShapes.push_back(Shape);
    }
    // The radius left for the helper shape, never below zero: with distance 35, a radius of 100
    // gives 91 - 35 = 56, and one of 30 gives 27.3 - 35, which becomes 0.
    auto const Helper = [fDistance](TSF32 a_fRadius) { return std::max(0.0f, 0.91f * a_fRadius - fDistance); };
    // Runs over the last circle too. That one has no successor to link to, but it still needs its
    // helper cylinder.
    for (TSI32 i = 0; i < n; ++i)
    {
        TSI32 const j = i + 1;
        if (j < n)
            for (TSI32 k = 0; k < (bHelpers ? 6 : 3); ++k)
            {
                // Kinds 3 to 5 repeat 0 to 2 with the reduced radii, so k % 3 picks the same mark
                // for both sets. The distance passed on is 0 because Helper has already taken it
                // off.
                TSBool const bHelper = k >= 3;
                TSF32 const  fRi     = bHelper ? Helper((*pRadii)[i]) : (*pRadii)[i];
                TSF32 const  fRj     = bHelper ? Helper((*pRadii)[j]) : (*pRadii)[j];
                bCMatrix     matLocal =
                    DummySegmentMark(k % 3, (*pOffsets)[i], (*pOffsets)[j], fRi, fRj, 0.0f, bHelper ? 55.0f : 35.0f);
                // Only the border lines of a component are levelled. Those of a run-time object
                // are in world space already, and the width band keeps its turn.
                if (Entry.m_pPropertySet && k % 3 != 0)
                    DummyLevelAboutZ(matLocal, matUpright);
                a_arrShapes.push_back(
                    DummyLink("CollisionCircle_SecondaryDummy", g_pcMeshBox, matLocal, bHelper ? 8 : iMaterial, i, j));
            }
        // Belongs to one circle alone, so both ends of the link name the same member.
        if (bHelpers)
        {
            TSF32 const fHelper = Helper((*pRadii)[i]);
            a_arrShapes.push_back(DummyLink("CollisionCircle_SecondaryDummy", g_pcMeshCylinder,
                                            g_DummyAt(g_DummyScaling(fHelper, 65.0f, fHelper), (*pOffsets)[i]), 8, i,
                                            i));
        }
    }
}

void gCDummyCollectorCollisionCircle::QueryRuntimeObjects(bCVector const & a_vecCentre, TSF32 a_fRadius,
                                                          std::vector<void *> & a_arrOut)
{
    DummyQueryRuntimeObjects(a_vecCentre, a_fRadius, &gCNavigationAdmin::GetCollisionCirclePSObjectsInArea, a_arrOut);
}

void gCDummyCollectorCollisionCircle::CollectPSObjects(bTPtrArray<gCCollisionCircle_PSObj *> const & a_arrObjects)
{
    std::vector<void *> arrObjects;
    DummyObjectList(a_arrObjects, arrObjects);
    CollectRuntimeObjects(arrObjects);
}

bEResult gCDummyCollectorCollisionCircle::Apply(eCDynamicEntity & a_Entity)
{
    TSI32 const iEntry = FindEntry(a_Entity);
    if (iEntry < 0)
        return bEResult_Ok;
    eCEntityPropertySet * const pSet = GetEntry(iEntry).m_pPropertySet;
    if (!pSet)
        return bEResult_False;
    gCCollisionCircle_PS & Circle = *static_cast<gCCollisionCircle_PS *>(pSet);
    DummyReadMembers(GetEntry(iEntry), Circle.AccessOffset(), Circle.AccessRadius());
    // The edited circles are also written into the template the entity was created from, if it has
    // a circle component, so entity and template agree. The const_cast is needed because the
    // template is reached through a const pointer.
    if (eCTemplateEntity const * pCreator = a_Entity.GetCreator())
        if (eCEntityPropertySet const * pCreatorSet = pCreator->GetPropertySet(eEPropertySetType_CollisionCircle))
        {
            gCCollisionCircle_PS & Template =
                *static_cast<gCCollisionCircle_PS *>(const_cast<eCEntityPropertySet *>(pCreatorSet));
            Template.SetOffset(Circle.GetOffset());
            Template.SetRadius(Circle.GetRadius());
            Template.SetCircleCount(Circle.GetCircleCount());
            Template.SetDefaultRadius(Circle.GetDefaultRadius());
            Template.SetType(Circle.GetType());
        }
    VisualizeCollectionMember(iEntry, TSTrue);
    // Circles stand in the way of free points, offsets and both kinds of path, so those nearby are
    // refreshed; zones are not.
    DummyRefreshTypes(a_Entity, {eEPropertySetType_AIHelper_FreePoint, eEPropertySetType_NavOffset,
                                 eEPropertySetType_NavPath, eEPropertySetType_PrefPath});
    return bEResult_Ok;
}

bEResult gCDummyCollectorCollisionCircle::AddIndexInPropertySet(TSI32 a_iEntry, TSI32 a_iIndex, TSI32 a_iSource, TSI32)
{
    eCEntityPropertySet * const pSet = GetEntry(a_iEntry).m_pPropertySet;
    if (!pSet)
        return bEResult_False;
    gCCollisionCircle_PS & Circle = *static_cast<gCCollisionCircle_PS *>(pSet);
    // Inserted at the source member's place with a fixed radius of 100, not the radius of the
    // source.
    DummyInsertPair(Circle.AccessOffset(), Circle.AccessRadius(), a_iIndex,
                    DummyTranslation(DummySourceDummy(GetEntry(a_iEntry).m_arrMembers, a_iSource)), 100.0f);
    return bEResult_Ok;
}

bEResult gCDummyCollectorCollisionCircle::DeleteIndexInPropertySet(TSI32 a_iEntry, TSI32 a_iMember)
{
    eCEntityPropertySet * const pSet = GetEntry(a_iEntry).m_pPropertySet;
    if (!pSet)
        return bEResult_False;
    gCCollisionCircle_PS & Circle = *static_cast<gCCollisionCircle_PS *>(pSet);
    DummyRemovePair(Circle.AccessOffset(), Circle.AccessRadius(), a_iMember, GetEntry(a_iEntry).m_arrMembers.size());
    return bEResult_Ok;
}

// --- dynamic collision circle ----------------------------------------------------------------------

gCDummyCollectorDynamicCollisionCircle::gCDummyCollectorDynamicCollisionCircle(eCDynamicEntity * a_pRoot)
    : gCDummyCollectorPSet_Base(a_pRoot)
{
}

void gCDummyCollectorDynamicCollisionCircle::BuildDummies(TSI32 a_iEntry, std::vector<SDummyShape> & a_arrShapes)
{
    gSDummyCollectionEntry const & Entry = GetEntry(a_iEntry);
    if (!Entry.m_pPropertySet)
        return;
    gCDynamicCollisionCircle_PS const & Circle =
        *static_cast<gCDynamicCollisionCircle_PS const *>(Entry.m_pPropertySet);
    TSF32 const fRadius = Circle.GetRadius();
    bCVector    vecAt(0.0f, 0.0f, 0.0f);
    // The wanted position is in world space while the dummy sits under the entity, so the inverse
    // world matrix brings it over: an unturned entity at (100, 0, 0) and a wanted position (130,
    // 0, 0) give (30, 0, 0). If the matrix is not orthogonal the dummy stays at the entity's
    // origin.
    if (Entry.m_pEntity && Entry.m_pEntity->GetWorldMatrix().IsOrthogonal())
        vecAt = Entry.m_pEntity->GetWorldMatrix().GetInverted() * Circle.GetWantedPose().GetPosition();
    SShape Shape       = DummyShape(TSTrue, bCString("DynCollisionCircle_MainDummy"), g_pcMeshCylinder,
                                    g_DummyAt(g_DummyScaling(fRadius, 50.0f, fRadius), vecAt), 2);
    Shape.m_bViewRange = TSTrue;
    a_arrShapes.push_back(Shape);
}

// Only the radius is read back; moving the dummy does not change the wanted pose. Without a member
// or a geometry dummy the radius stays as it is and the entry is still shown.
bEResult gCDummyCollectorDynamicCollisionCircle::Apply(eCDynamicEntity & a_Entity)
{
    TSI32 const iEntry = FindEntry(a_Entity);
    if (iEntry < 0)
        return bEResult_Ok;
    eCEntityPropertySet * const pSet = GetEntry(iEntry).m_pPropertySet;
    if (!pSet)
        return bEResult_False;
    std::vector<gSDummyCollectionMember> const & arrMembers = GetEntry(iEntry).m_arrMembers;
    if (!arrMembers.empty() && arrMembers[0].m_pMainDummy)
        if (eCGeometryEntity * pDummy = arrMembers[0].m_pMainDummy->QueryGeometryEntity())
            static_cast<gCDynamicCollisionCircle_PS *>(pSet)->AccessRadius() =
                pDummy->GetLocalMatrix().GetElement(0, 0);
    return VisualizeCollectionMember(iEntry, TSTrue);
}

// --- navigation offset ---------------------------------------------------------------------------

gCDummyCollectorNavOffset::gCDummyCollectorNavOffset(eCDynamicEntity * a_pRoot) : gCDummyCollectorPSet_Base(a_pRoot)
{
    RefreshEntries();
}

void gCDummyCollectorNavOffset::BuildDummies(TSI32 a_iEntry, std::vector<SDummyShape> & a_arrShapes)
{
    gSDummyCollectionEntry const & Entry = GetEntry(a_iEntry);
    if (!Entry.m_pPropertySet)
        return;
    gCNavOffset_PS & Offset    = *static_cast<gCNavOffset_PS *>(Entry.m_pPropertySet);
    gENavTestResult  enuResult = Offset.GetNavTestResult().GetValue();
    if (gCNavigationMapTester * pTester = DummyTester())
        enuResult = pTester->TestNavOffset(Offset, nullptr, nullptr);
    DummyStoreResult(Offset, enuResult);
    TSBool const                 bValid   = enuResult == gENavTestResult_Succeeded;
    bTValArray<bCMotion> const & arrPoses = Offset.GetOffsetPose();
    // Columns for all the poses are pushed before the first arrow, so pose i is member i.
    for (TSI32 i = 0; i < arrPoses.GetCount(); ++i)
    {
        SShape Shape         = DummyShape(TSTrue, DummyIndexName("NavOffset_Index_", i), g_pcMeshColumn,
                                          g_DummyAt(g_DummyScaling(20.0f, 50.0f, 20.0f), arrPoses[i].GetPosition()),
                                  bValid ? 2 : g_iFailedMaterial);
        Shape.m_bInsertFloor = TSTrue;
        Shape.m_bViewRange   = TSTrue;
        a_arrShapes.push_back(Shape);
    }
    for (TSI32 i = 0; i < arrPoses.GetCount(); ++i)
    {
        // A copy is normalized, since a quaternion that is not of unit length would bring a scale
        // into the matrix; the stored pose is untouched.
        bCQuaternion quatRotation = arrPoses[i].GetRotation();
        quatRotation.Normalize();
        bCMatrix matRotation;
        matRotation.SetToRotation(quatRotation);
        // The pyramid is tipped over about X first and then turned by the pose, so that it points
        // where the pose faces. It is placed last, 81.5 above the pose.
        bCMatrix const matLocal = g_DummyAt(
            g_DummyThen(g_DummyThen(g_DummyScaling(25.0f, 30.0f, 25.0f), g_DummyRotationX(-1.57f)), matRotation),
            arrPoses[i].GetPosition() + bCVector(0.0f, 81.5f, 0.0f));
        SShape Shape = DummyLink("NavOffset_Index_%i", g_pcMeshPyramid, matLocal, bValid ? 8 : g_iFailedMaterial, i, 0);
        // DummyLink takes its name literally and does no formatting, so the name with the index,
        // the same as that of the column, is put in here.
        Shape.m_strName      = DummyIndexName("NavOffset_Index_", i);
        Shape.m_bInsertFloor = TSTrue;
        // Undoes the default of DummyLink: the arrow can be picked like its column.
        Shape.m_bNoPicking   = TSFalse;
        a_arrShapes.push_back(Shape);
    }
}

// --- free point ------------------------------------------------------------------------------------

gCDummyCollectorFreepoint::gCDummyCollectorFreepoint(eCDynamicEntity * a_pRoot) : gCDummyCollectorPSet_Base(a_pRoot)
{
    RefreshEntries();
}

void gCDummyCollectorFreepoint::BuildDummies(TSI32 a_iEntry, std::vector<SDummyShape> & a_arrShapes)
{
    gSDummyCollectionEntry const & Entry = GetEntry(a_iEntry);
    if (!Entry.m_pPropertySet)
        return;
    gCAIHelper_FreePoint_PS & Point     = *static_cast<gCAIHelper_FreePoint_PS *>(Entry.m_pPropertySet);
    gENavTestResult           enuResult = Point.GetNavTestResult().GetValue();
    if (gCNavigationMapTester * pTester = DummyTester())
        enuResult = pTester->TestFreePoint(Point, nullptr, nullptr);
    DummyStoreResult(Point, enuResult);
    TSBool const bValid  = enuResult == gENavTestResult_Succeeded;
    // The lift of 45 is applied before the tilt, so the quarter turn about X carries it from the Y
    // axis over to the Z axis.
    bCMatrix     matMain = g_DummyThen(g_DummyAt(g_DummyScaling(70.0f, 70.0f, 70.0f), bCVector(0.0f, 45.0f, 0.0f)),
                                       g_DummyRotationX(1.57f));
    // Replaces only the height left over from the tilt; the shift of about 45 along Z remains.
    matMain.AccessTranslation().AccessY() = 125.0f;
    SShape Main =
        DummyShape(TSTrue, bCString("Freepoint_MainDummy"), g_pcMeshPyramid, matMain, bValid ? 8 : g_iFailedMaterial);
    Main.m_bInsertFloor = TSTrue;
    Main.m_bViewRange   = TSTrue;
    Main.m_bNoPicking   = TSTrue;
    a_arrShapes.push_back(Main);
    // A flat disc at the entity's origin, tied to the single member, hence 0 for both ends.
    SShape Link         = DummyLink("Freepoint_SecondaryDummy", g_pcMeshCylinder, g_DummyScaling(50.0f, 20.0f, 50.0f),
                            bValid ? 3 : g_iFailedMaterial, 0, 0);
    Link.m_bInsertFloor = TSTrue;
    a_arrShapes.push_back(Link);
}

// A free point has no list of elements, so there is no index to add or delete: both calls ignore
// it and just show the entry again.
bEResult gCDummyCollectorFreepoint::AddIndexInPropertySet(TSI32 a_iEntry, TSI32, TSI32, TSI32)
{
    return VisualizeCollectionMember(a_iEntry, TSFalse);
}

bEResult gCDummyCollectorFreepoint::DeleteIndexInPropertySet(TSI32 a_iEntry, TSI32)
{
    return VisualizeCollectionMember(a_iEntry, TSFalse);
}

// --- anchor ------------------------------------------------------------------------------------------

gCDummyCollectorAnchor::gCDummyCollectorAnchor(eCDynamicEntity * a_pRoot) : gCDummyCollectorPSet_Base(a_pRoot) {}

// No test result is involved: sizes, heights and the material are the same for each anchor, and an
// entry without a component draws nothing.
void gCDummyCollectorAnchor::BuildDummies(TSI32 a_iEntry, std::vector<SDummyShape> & a_arrShapes)
{
    if (!GetEntry(a_iEntry).m_pPropertySet)
        return;
    SShape Main =
        DummyShape(TSTrue, bCString("Anchor_MainDummy"), g_pcMeshColumn, g_DummyScaling(20.0f, 200.0f, 20.0f), 3);
    Main.m_bInsertFloor = TSTrue;
    Main.m_bNoPicking   = TSTrue;
    a_arrShapes.push_back(Main);
    SShape Link         = DummyLink("Anchor_SecondaryDummy", g_pcMeshCylinder,
                                    g_DummyAt(g_DummyScaling(80.0f, 80.0f, 80.0f), bCVector(0.0f, 400.0f, 0.0f)), 3, 0, 0);
    Link.m_bInsertFloor = TSTrue;
    a_arrShapes.push_back(Link);
}

// --- door ----------------------------------------------------------------------------------------------

gCDummyCollectorDoor::gCDummyCollectorDoor(eCDynamicEntity * a_pRoot) : gCDummyCollectorPSet_Base(a_pRoot) {}

void gCDummyCollectorDoor::BuildDummies(TSI32 a_iEntry, std::vector<SDummyShape> & a_arrShapes)
{
    if (!GetEntry(a_iEntry).m_pPropertySet)
        return;
    // The identity matrix leaves the door mesh at its own size and at the entity's origin. This is
    // the one shape here that also gets an image.
    SShape Main         = DummyShape(TSTrue, bCString("Door_MainDummy"), g_pcMeshDoor, bCMatrix::GetIdentity(), -1);
    Main.m_strImage     = bCString(g_pcImageDoor);
    Main.m_bInsertFloor = TSTrue;
    a_arrShapes.push_back(Main);
}
