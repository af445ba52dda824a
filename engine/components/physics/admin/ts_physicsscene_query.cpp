// eCPhysicsScene: the game's spatial questions against the SDK scene (ray
// traces, sweeps, overlaps, free places, mesh triangles, picking).
// Centimetres in and out; the SDK works in metres.

#include <cmath>
#include <utility>
#include <vector>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_criticalsection.h"
#include "bedrock/kernel/ts_timer.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_capsule.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_orientedbox.h"
#include "bedrock/math/ts_point.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/math/ts_triangle.h"
#include "engine/components/physics/admin/ts_iphysicssweepcallback.h"
#include "engine/components/physics/admin/ts_physicqueryreport.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/physics/admin/ts_raycastreport.h"
#include "engine/components/physics/admin/ts_sweeptestreport.h"
#include "engine/components/physics/admin/ts_tracerayflags.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "engine/components/scene/core/ts_entitydynamiccontext.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/core/ts_runtimestate.h"
#include "platform/physx/ts_physx.h"

namespace
{
    // Lengths and positions are multiplied by this on the way into the SDK and by its inverse on
    // the way out. Directions, normals and orientations carry no unit and must not be scaled.
    constexpr TSF32 g_fQueryToSDK     = 0.01f;
    constexpr TSF32 g_fQueryFromSDK   = 100.0f;
    // The largest finite float. It serves as the range of an unbounded ray and as the starting
    // value when the nearest distance is searched.
    constexpr TSF32 g_fQueryUnbounded = 3.4028235e38f;
    // Upper limit of shapes that one overlap query can list; it also sizes the static buffers
    // below, so the two cannot drift apart.
    constexpr TSU32 g_u32QuerySlots   = 1024;

    // The process-wide report objects the SDK is handed.
    eCRayCastReport & QueryRayCastReport()
    {
        // Built on the first call and used again by later traces. TraceRayAllHitsInternal
        // therefore resets it before filling it and again when it is done.
        static eCRayCastReport s_Report;
        return s_Report;
    }
    eCSweepTestReport & QuerySweepReport()
    {
        // Shared by both sweep kinds, which reset it first and clear entity, callback, group
        // filter and ignore list afterwards.
        static eCSweepTestReport s_Report;
        return s_Report;
    }

    // For positions, extents and motions: 250 centimetres become 2.5 metres.
    NxVec3 QueryToSDK(bCVector const & a_vec)
    {
        return NxVec3(a_vec.GetX() * g_fQueryToSDK, a_vec.GetY() * g_fQueryToSDK, a_vec.GetZ() * g_fQueryToSDK);
    }
    // The way back for positions, such as impact points, shape bounds and triangle corners.
    bCVector QueryFromSDK(NxVec3 const & a_vec)
    {
        return bCVector(a_vec.x * g_fQueryFromSDK, a_vec.y * g_fQueryFromSDK, a_vec.z * g_fQueryFromSDK);
    }
    // For normals. Sending a unit normal through QueryFromSDK would give it a length of 100.
    bCVector QueryUnchanged(NxVec3 const & a_vec)
    {
        return bCVector(a_vec.x, a_vec.y, a_vec.z);
    }
    // Refuses NaN and infinity in each component, so that callers can turn such input away before
    // it reaches the SDK.
    TSBool QueryFinite(bCVector const & a_vec)
    {
        return std::isfinite(a_vec.GetX()) && std::isfinite(a_vec.GetY()) && std::isfinite(a_vec.GetZ());
    }
    TSBool QueryFinite(bCMatrix3 const & a_mat)
    {
        return QueryFinite(a_mat.GetRow(0)) && QueryFinite(a_mat.GetRow(1)) && QueryFinite(a_mat.GetRow(2));
    }
    // Our orientations keep the axes in rows (row vectors); the SDK's
    // matrices keep them in columns.
    NxMat33 QueryToSDK(bCMatrix3 const & a_mat)
    {
        NxMat33 Result;
        // Swapping the indices turns our rows into the SDK's columns: element (1, 0), the x of our
        // second axis, lands in m[0][1]. Without the swap a rotation would come out as its
        // inverse.
        for (TSI32 i = 0; i < 3; ++i)
            for (TSI32 j = 0; j < 3; ++j)
                Result.m[i][j] = a_mat.GetElement(j, i);
        return Result;
    }

    // Shape group argument: 0 all, else that group; none beyond 31.
    TSBool QueryGroupMask(eEShapeGroup a_enuGroup, NxU32 & a_u32Mask)
    {
        TSI32 const iGroup = static_cast<TSI32>(a_enuGroup);
        // Checked before the shift, since shifting a 32-bit value by 32 or more is undefined. On
        // failure the mask is left alone and the query must not run.
        if (iGroup < 0 || iGroup >= 32)
            return TSFalse;
        // Group 5 gives 0x20 and group 31 gives 0x80000000. Group 0 cannot be asked for by itself,
        // because 0 is taken to mean all groups.
        a_u32Mask = iGroup == 0 ? 0xFFFFFFFFu : (1u << iGroup);
        return TSTrue;
    }

    // Asks the SDK for just the hit fields the caller wants. The shape hint is set regardless of
    // the flags, because entity, material and actor are all reached through the shape.
    NxU32 QueryHintsOf(TSU32 a_u32Flags)
    {
        NxU32 u32Hints = NX_RAYCAST_SHAPE;
        if (a_u32Flags & eETraceRayFlag_Impact)
            u32Hints |= NX_RAYCAST_IMPACT;
        if (a_u32Flags & eETraceRayFlag_Normal)
            u32Hints |= NX_RAYCAST_NORMAL;
        if (a_u32Flags & eETraceRayFlag_Distance)
            u32Hints |= NX_RAYCAST_DISTANCE;
        if (a_u32Flags & eETraceRayFlag_FaceNormal)
            u32Hints |= NX_RAYCAST_FACE_NORMAL;
        return u32Hints;
    }

    // Marks the process-wide query reports as taken for one query; a query
    // started while they are taken is refused.
    class CQueryGuard
    {
    public:
        // m_bEntered takes its value from the flag before the body sets it. On a free flag the
        // guard enters; on a taken one it does not, and setting the flag again changes nothing.
        explicit CQueryGuard(TSBool & a_bBusy) : m_bBusy(a_bBusy), m_bEntered(!a_bBusy) { m_bBusy = TSTrue; }
        ~CQueryGuard()
        {
            // A refused guard must leave the flag set, or a nested query, say one started from a
            // filter or a sweep callback, would release the reports while the outer query still
            // uses them.
            if (m_bEntered)
                m_bBusy = TSFalse;
        }
        CQueryGuard(CQueryGuard const &)             = delete;
        CQueryGuard & operator=(CQueryGuard const &) = delete;
        // Must be asked right after construction. A caller that gets false has to return without
        // touching the reports.
        TSBool        Entered() const { return m_bEntered; }

    private:
        // Refers to the scene's own flag, so a guard belongs on the stack of the method that runs
        // the query.
        TSBool & m_bBusy;
        TSBool   m_bEntered;
    };

    // Null for a missing component and for a set of another class; the class test has to come
    // before the cast.
    eCCollisionShape_PS * QueryCollisionShapeOf(eCGeometryEntity & a_Entity)
    {
        eCEntityPropertySet * const pSet = a_Entity.GetPropertySet(eEPropertySetType_CollisionShape);
        return pSet && pSet->IsKindOf(&eCCollisionShape_PS::GetThisType()) ? static_cast<eCCollisionShape_PS *>(pSet)
                                                                           : nullptr;
    }

    // The kinds of overlap volume.
    enum EQueryOverlap
    {
        // The values index the first dimension of s_arrQueryOverlapSlots, so they must start at 0
        // without gaps, and a new kind needs a further row there. CollectOverlaps also uses them
        // to know which SDK type its untyped shape pointer has.
        EQueryOverlap_Sphere,
        EQueryOverlap_Capsule,
        EQueryOverlap_OBB,
        EQueryOverlap_AABB
    };
    // One buffer of SDK shapes per kind, and one for the triangle collection.
    NxShape * s_arrQueryOverlapSlots[4][g_u32QuerySlots];
    // Apart from the overlap buffers, so collecting triangles does not overwrite them. Only as
    // many entries as the latest query returned mean anything; the rest are left over from earlier
    // ones.
    NxShape * s_arrQueryPolySlots[g_u32QuerySlots];

    NxCapsule QueryOverlapCapsule(bCCapsule const & a_Capsule)
    {
        bCVector const vecSegment =
            a_Capsule.GetOrientation().GetRow(1) * (a_Capsule.GetHeight() - a_Capsule.GetRadius());
        bCVector const vecFirst = a_Capsule.GetCenter() - vecSegment * 0.5f;
        return NxCapsule(QueryToSDK(vecFirst), QueryToSDK(vecFirst + vecSegment),
                         a_Capsule.GetRadius() * g_fQueryToSDK);
    }
    // Centre and extent are scaled to metres, while the orientation goes through the matrix
    // overload, which swaps rows and columns.
    NxBox QuerySDKBox(bCOrientedBox const & a_Box)
    {
        return NxBox(QueryToSDK(a_Box.GetCenter()), QueryToSDK(a_Box.GetExtent()), QueryToSDK(a_Box.GetOrientation()));
    }
    NxBounds3 QuerySDKBounds(bCBox const & a_Box)
    {
        NxBounds3 Bounds;
        Bounds.min = QueryToSDK(a_Box.GetMin());
        Bounds.max = QueryToSDK(a_Box.GetMax());
        return Bounds;
    }
    // Accepts a flat or point-sized box, where minimum equals maximum, and refuses one whose
    // corners are swapped on any axis.
    TSBool QueryValidBox(bCBox const & a_Box)
    {
        bCVector const &vecMin = a_Box.GetMin(), &vecMax = a_Box.GetMax();
        return QueryFinite(vecMin) && QueryFinite(vecMax) && vecMin.GetX() <= vecMax.GetX() &&
               vecMin.GetY() <= vecMax.GetY() && vecMin.GetZ() <= vecMax.GetZ();
    }
    // A box scaled about its own centre.
    bCBox QueryScaledAboutCentre(bCBox const & a_Box, TSF32 a_fScale)
    {
        // With 100 to 300 on one axis and a scale of 0.5 the centre is 200 and the half size 200 *
        // 0.25 = 50, giving 150 to 250. The centre stays put whatever the scale.
        bCVector const vecCentre = (a_Box.GetMin() + a_Box.GetMax()) * 0.5f;
        bCVector const vecHalf   = (a_Box.GetMax() - a_Box.GetMin()) * (0.5f * a_fScale);
        return bCBox(vecCentre - vecHalf, vecCentre + vecHalf);
    }
} // namespace

// ---------------------------------------------------------------------------
// Ray traces
// ---------------------------------------------------------------------------

TSBool eCPhysicsScene::PrepareRay(bCVector const & a_vecRay, TSU32 a_u32Flags, TSU32 & a_u32Types, bCVector & a_vecDir,
                                  TSF32 & a_fMaxDist)
{
    // What remains are the static and dynamic bits, which callers cast straight to the SDK's shape
    // type; the two sets of values must therefore agree. With neither bit there is nothing to hit
    // and the ray is refused.
    a_u32Types = a_u32Flags & (eETraceRayFlag_Static | eETraceRayFlag_Dynamic);
    if (!a_u32Types || !QueryFinite(a_vecRay))
        return TSFalse;
    if (a_u32Flags & eETraceRayFlag_Unbounded)
    {
        // The vector is taken as the direction itself and is not normalised, so the caller has to
        // pass unit length.
        a_vecDir   = a_vecRay;
        a_fMaxDist = g_fQueryUnbounded;
        return TSTrue;
    }
    // For a bounded ray the vector's length is the range. (0, 0, -500) gives the direction (0, 0,
    // -1) and a maximum of 5 metres.
    TSF32 const fLength = a_vecRay.GetMagnitude();
    // Zero length would divide by zero below. The finite test is needed although the components
    // were checked, because squaring very large ones can overflow.
    if (fLength == 0.0f || !std::isfinite(fLength))
        return TSFalse;
    a_vecDir   = fLength == 1.0f ? a_vecRay : a_vecRay * (1.0f / fLength);
    a_fMaxDist = g_fQueryToSDK * fLength;
    return TSTrue;
}

// Outer shell of the trace: checks that scene and report exist, takes the guard and passes
// everything on. The hits are then found in m_pQueryReport.
TSBool eCPhysicsScene::TraceRayAllHits(bCVector const & a_vecOrigin, bCVector const & a_vecRay,
                                       eCGeometryEntity const * a_pIgnore, TSU32 a_u32Flags,
                                       eCGeometryEntity const * a_pPair, eEPropertySetType a_enuType,
                                       eEShapeGroup a_enuGroup)
{
    if (!m_pScene || !m_pQueryReport)
        return TSFalse;
    CQueryGuard Guard(m_bInQuery);
    if (!Guard.Entered())
        return TSFalse;
    return TraceRayAllHitsInternal(a_vecOrigin, a_vecRay, a_pIgnore, a_u32Flags, a_pPair, a_enuType, a_enuGroup);
}

// Expects the caller to hold the query guard and to have checked m_pScene and m_pQueryReport. It
// takes no guard itself, because TraceRayFirstHit and TraceRayNearestHit call it while holding
// theirs and a second one would be refused.
TSBool eCPhysicsScene::TraceRayAllHitsInternal(bCVector const & a_vecOrigin, bCVector const & a_vecRay,
                                               eCGeometryEntity const * a_pIgnore, TSU32 a_u32Flags,
                                               eCGeometryEntity const * a_pPair, eEPropertySetType a_enuType,
                                               eEShapeGroup a_enuGroup)
{
    NxU32 u32Mask = 0;
    if (!(a_u32Flags & (eETraceRayFlag_Static | eETraceRayFlag_Dynamic)) || !QueryGroupMask(a_enuGroup, u32Mask))
        return TSFalse;
    TSU64 const       u64Start = bCTimer::QueryPerformanceCounter();
    eCRayCastReport & Report   = QueryRayCastReport();
    // Both reports are emptied before the settings go in; a Reset further down would risk wiping
    // them again.
    m_pQueryReport->Reset();
    Report.Reset();
    // The filter callback and the ignore list are set on the scene beforehand and hold for one
    // trace. They are handed to the report here and cleared from the scene once the cast is over.
    Report.m_pfnFilter = m_pfnQueryFilter;
    Report.SetIgnoreEntities(m_arrQueryIgnoreEntities);
    Report.AddIgnoreEntity(a_pIgnore);
    Report.m_enuPropertySetFilter = a_enuType;
    // TraceRayFirstHit raises this scene flag just around its call, so for the other traces it is
    // down.
    Report.m_bFirstHitMode        = m_bFirstHitMode;
    Report.m_pPairEntity          = a_pPair;
    Report.SetOptions(a_u32Flags);
    Report.m_pScene   = this;
    TSU32    u32Types = 0;
    bCVector vecDir;
    TSF32    fMaxDist = 0.0f;
    if (!PrepareRay(a_vecRay, a_u32Flags, u32Types, vecDir, fMaxDist) || !QueryFinite(a_vecOrigin))
    {
        // The one-shot settings were meant for this trace.
        m_pfnQueryFilter = nullptr;
        m_arrQueryIgnoreEntities.SetCount(0);
        Report.Reset();
        return TSFalse;
    }
    // Held over the cast, the copying of the results and the counters. The failure exit above
    // comes before it, so there is nothing to release there.
    bCCriticalSection & Lock = GetCriticalSection();
    Lock.Acquire();
    // The origin is converted to metres; the direction goes in unscaled, because scaling would
    // spoil its unit length.
    NxRay const Ray(QueryToSDK(a_vecOrigin), NxVec3(vecDir.GetX(), vecDir.GetY(), vecDir.GetZ()));
    // The SDK hands each hit to Report during this call, and the settings made above decide there
    // what is kept. The range is already in metres.
    NxU32 const u32Shapes = m_pScene->raycastAllShapes(Ray, Report, static_cast<NxShapesType>(u32Types), u32Mask,
                                                       fMaxDist, QueryHintsOf(a_u32Flags));
    // Cleared whatever the cast found, so that the next trace starts without a filter or ignore
    // list.
    m_pfnQueryFilter      = nullptr;
    m_arrQueryIgnoreEntities.SetCount(0);
    if (u32Shapes > 0)
    {
        // Copies the hits into arrays that belong together by index: entry i of each filled array
        // describes the same hit. The fields for a single hit are emptied, as it is
        // TraceRayNearestHit that picks one.
        eCPhysicQueryReport & Out = *m_pQueryReport;
        Out.m_fDistance           = 0.0f;
        Out.m_pEntity             = nullptr;
        Out.m_vecImpact           = bCVector(0.0f);
        Report.GetEntities(Out.m_arrEntities);
        Report.GetFaceNormals(Out.m_arrFaceNormals);
        Report.GetNormals(Out.m_arrNormals);
        Report.GetDistances(Out.m_arrDistances);
        Report.GetImpacts(Out.m_arrImpacts);
        Report.GetMaterials(Out.m_arrMaterials);
        Report.GetShapes(Out.m_arrShapes);
        // Judged by the collected entities and not by the SDK's count, since the SDK may have met
        // shapes of which none was kept.
        Out.m_bHit = !Out.m_arrEntities.IsEmpty();
    }
    // The report holds no entity past the trace.
    Report.Reset();
    // Ticks and number of casts are summed up on the scene. Rays refused before the cast are not
    // counted.
    m_u64RayTicks += bCTimer::QueryPerformanceCounter() - u64Start;
    ++m_u32RayCount;
    Lock.Release();
    return m_pQueryReport->m_bHit;
}

// Answers whether anything is hit, without saying that it is the nearest. It takes the SDK's quick
// any-hit cast when nothing has to be filtered, and otherwise the full trace in first-hit mode.
TSBool eCPhysicsScene::TraceRayFirstHit(bCVector const & a_vecOrigin, bCVector const & a_vecRay,
                                        eCGeometryEntity const * a_pIgnore, TSU32 a_u32Flags,
                                        eCGeometryEntity const * a_pPair, eEPropertySetType a_enuType,
                                        eEShapeGroup a_enuGroup)
{
    if (!m_pScene || !m_pQueryReport)
        return TSFalse;
    CQueryGuard Guard(m_bInQuery);
    if (!Guard.Entered())
        return TSFalse;
    TSU32 const u32FilterBits = eETraceRayFlag_Filtered | eETraceRayFlag_IgnoreNPCsAndEquipment |
                                eETraceRayFlag_IgnoreItems | eETraceRayFlag_CameraObstacles;
    // eEPropertySetType_StaticLight is the value for "no property set filter" throughout these
    // queries. Any other type, a pending one-shot setting, an ignore or pair entity or a filter
    // flag needs the report's filtering, which the any-hit cast cannot do.
    if (m_pfnQueryFilter || a_pIgnore || a_pPair || a_enuType != eEPropertySetType_StaticLight ||
        !m_arrQueryIgnoreEntities.IsEmpty() || (a_u32Flags & u32FilterBits))
    {
        // Read by TraceRayAllHitsInternal while it sets up the report, so it has to be raised
        // before the call and lowered straight after, or later traces would run in first-hit mode
        // too.
        m_bFirstHitMode     = TSTrue;
        TSBool const bFound = TraceRayAllHitsInternal(
            a_vecOrigin, a_vecRay, a_pIgnore, a_u32Flags | eETraceRayFlag_Distance, a_pPair, a_enuType, a_enuGroup);
        m_bFirstHitMode = TSFalse;
        return bFound && !m_pQueryReport->m_arrEntities.IsEmpty();
    }
    // Nothing to filter: the SDK's any-hit cast answers.
    TSU64 const u64Start = bCTimer::QueryPerformanceCounter();
    // On this path the report stays empty even after a hit; the return value alone carries the
    // answer.
    m_pQueryReport->Reset();
    NxU32    u32Mask  = 0;
    TSU32    u32Types = 0;
    bCVector vecDir;
    TSF32    fMaxDist = 0.0f;
    // All of these tests come before the lock, so that each can simply return.
    if (!QueryGroupMask(a_enuGroup, u32Mask) || !PrepareRay(a_vecRay, a_u32Flags, u32Types, vecDir, fMaxDist) ||
        !QueryFinite(a_vecOrigin))
        return TSFalse;
    bCCriticalSection & Lock = GetCriticalSection();
    Lock.Acquire();
    NxRay const  Ray(QueryToSDK(a_vecOrigin), NxVec3(vecDir.GetX(), vecDir.GetY(), vecDir.GetZ()));
    TSBool const bHit = m_pScene->raycastAnyShape(Ray, static_cast<NxShapesType>(u32Types), u32Mask, fMaxDist);
    m_u64RayTicks += bCTimer::QueryPerformanceCounter() - u64Start;
    ++m_u32RayCount;
    Lock.Release();
    return bHit;
}

// Leaves the closest hit in the single-hit fields of m_pQueryReport. With something to filter it
// collects all hits and searches them; otherwise the SDK's closest-hit cast does the work. Fields
// that the flags do not ask for are not filled in from the hit.
TSBool eCPhysicsScene::TraceRayNearestHit(bCVector const & a_vecOrigin, bCVector const & a_vecRay,
                                          eCGeometryEntity const * a_pIgnore, TSU32 a_u32Flags,
                                          eCGeometryEntity const * a_pPair, eEPropertySetType a_enuType,
                                          eEShapeGroup a_enuGroup)
{
    if (!m_pScene || !m_pQueryReport)
        return TSFalse;
    CQueryGuard Guard(m_bInQuery);
    if (!Guard.Entered())
        return TSFalse;
    eCPhysicQueryReport & Out = *m_pQueryReport;
    TSU32 const           u32FilterBits =
        eETraceRayFlag_Filtered | eETraceRayFlag_IgnoreNPCsAndEquipment | eETraceRayFlag_IgnoreItems;
    if (m_pfnQueryFilter || a_pIgnore || a_pPair || a_enuType != eEPropertySetType_StaticLight ||
        !m_arrQueryIgnoreEntities.IsEmpty() || (a_u32Flags & u32FilterBits))
    {
        // -1 means that no hit was chosen, and it stays so when the trace fails or finds nothing.
        TSI32 iBest = -1;
        if (TraceRayAllHitsInternal(a_vecOrigin, a_vecRay, a_pIgnore, a_u32Flags | eETraceRayFlag_Distance, a_pPair,
                                    a_enuType, a_enuGroup))
        {
            // The first of equal distances stays.
            TSF32 fBest = g_fQueryUnbounded;
            // The distance flag is forced in the call above because this search depends on it.
            // Distances 300, 120, 120 choose index 1. Both counts bound the loop so that the index
            // is good for the entities too.
            for (TSI32 i = 0; i < Out.m_arrDistances.GetCount() && i < Out.m_arrEntities.GetCount(); ++i)
                if (Out.m_arrDistances[i] < fBest)
                    fBest = Out.m_arrDistances[i], iBest = i;
        }
        if (iBest >= 0)
        {
            Out.m_pEntity = Out.m_arrEntities[iBest];
            // Each array is checked by its own count, because one that was not asked for can be
            // shorter than the list of entities. If both normals are asked for, the normal is
            // taken here and the face normal left out.
            if ((a_u32Flags & eETraceRayFlag_Normal) && iBest < Out.m_arrNormals.GetCount())
                Out.m_vecNormal = Out.m_arrNormals[iBest];
            else if ((a_u32Flags & eETraceRayFlag_FaceNormal) && iBest < Out.m_arrFaceNormals.GetCount())
                Out.m_vecFaceNormal = Out.m_arrFaceNormals[iBest];
            if ((a_u32Flags & eETraceRayFlag_Impact) && iBest < Out.m_arrImpacts.GetCount())
                Out.m_vecImpact = Out.m_arrImpacts[iBest];
            Out.m_fDistance = Out.m_arrDistances[iBest];
            if ((a_u32Flags & eETraceRayFlag_Shape) && iBest < Out.m_arrShapes.GetCount())
                Out.m_pShape = Out.m_arrShapes[iBest];
            if ((a_u32Flags & eETraceRayFlag_Material) && iBest < Out.m_arrMaterials.GetCount())
                Out.m_eMaterial = Out.m_arrMaterials[iBest];
        }
        // Sets the flag anew from the search, replacing what the full trace had stored.
        Out.m_bHit = iBest >= 0;
        // The origin and ray are tested here again because a trace refused for NaN or infinity
        // also comes through this block, and such points must not get into the line list.
        if (m_bShowRays && QueryFinite(a_vecOrigin) && QueryFinite(a_vecRay))
        {
            bCVector vecDir = a_vecRay;
            if (!(a_u32Flags & eETraceRayFlag_Unbounded) && vecDir.GetMagnitude() > 0.0f)
                vecDir *= 1.0f / vecDir.GetMagnitude();
            // Hits and misses go into separate line lists, 1 and 0. Each ray adds two points: the
            // origin, then the hit point or, on a miss, the end of the whole ray.
            bTValArray<bCVector> & arrLines = AccessDebugLines(Out.m_bHit ? 1 : 0);
            arrLines.Add(a_vecOrigin);
            arrLines.Add(Out.m_bHit ? a_vecOrigin + vecDir * Out.m_fDistance : a_vecOrigin + a_vecRay);
        }
        return Out.m_bHit;
    }
    // Nothing to filter: the SDK's closest-hit cast answers.
    Out.Reset();
    NxU32    u32Mask  = 0;
    TSU32    u32Types = 0;
    bCVector vecDir;
    TSF32    fMaxDist = 0.0f;
    if (!QueryGroupMask(a_enuGroup, u32Mask) || !(a_u32Flags & (eETraceRayFlag_Static | eETraceRayFlag_Dynamic)))
        return TSFalse;
    TSU64 const u64Start = bCTimer::QueryPerformanceCounter();
    // Each return up to here leaves the report as Reset made it and happens before the lock is
    // taken.
    if (!PrepareRay(a_vecRay, a_u32Flags, u32Types, vecDir, fMaxDist) || !QueryFinite(a_vecOrigin))
        return TSFalse;
    bCCriticalSection & Lock = GetCriticalSection();
    Lock.Acquire();
    NxRay const     Ray(QueryToSDK(a_vecOrigin), NxVec3(vecDir.GetX(), vecDir.GetY(), vecDir.GetZ()));
    NxRaycastHit    Hit;
    NxShape * const pShape  = m_pScene->raycastClosestShape(Ray, static_cast<NxShapesType>(u32Types), Hit, u32Mask,
                                                            fMaxDist, QueryHintsOf(a_u32Flags));
    // The actor's userData holds the owning entity. A closest shape whose actor has none counts as
    // a miss, and the ray is not continued to whatever lies behind it.
    void * const    pEntity = pShape ? pShape->getActor().userData : nullptr;
    if (pEntity)
    {
        Out.m_pEntity = static_cast<eCGeometryEntity *>(pEntity);
        Out.m_bHit    = TSTrue;
        // The SDK measures in metres, so 3.2 becomes 320.
        if (a_u32Flags & eETraceRayFlag_Distance)
            Out.m_fDistance = Hit.distance * g_fQueryFromSDK;
        if (a_u32Flags & eETraceRayFlag_Shape)
            Out.m_pShape = static_cast<eCCollisionShape *>(pShape->userData);
        if (a_u32Flags & eETraceRayFlag_Actor)
            Out.m_pActor = &pShape->getActor();
        if (a_u32Flags & eETraceRayFlag_Impact)
            Out.m_vecImpact = QueryFromSDK(Hit.worldImpact);
        // The SDK returns one normal, which goes into one of two fields. If both flags are set,
        // the face normal's field gets it.
        if (a_u32Flags & eETraceRayFlag_FaceNormal)
            Out.m_vecFaceNormal = QueryUnchanged(Hit.worldNormal);
        else if (a_u32Flags & eETraceRayFlag_Normal)
            Out.m_vecNormal = QueryUnchanged(Hit.worldNormal);
        // The SDK's material index is one above the engine's value: index 4 is stored as 3.
        if (a_u32Flags & eETraceRayFlag_Material)
            Out.m_eMaterial = static_cast<eEShapeMaterial>(TSI32(pShape->getMaterial()) - 1);
    }
    m_u64RayTicks += bCTimer::QueryPerformanceCounter() - u64Start;
    ++m_u32RayCount;
    Lock.Release();
    return pEntity ? TSTrue : TSFalse;
}

// ---------------------------------------------------------------------------
// Sweeps
// ---------------------------------------------------------------------------

TSBool eCPhysicsScene::SweepTestCapsule(bCCapsule const & a_Capsule, bCVector const & a_vecMotion,
                                        eCGeometryEntity const * a_pIgnore, bTValArray<eEShapeGroup> const * a_pGroups,
                                        eIPhysicsSweepCallback * a_pCallback) const
{
    if (!m_pScene || !m_pQueryReport)
        return TSFalse;
    // The shape and its motion are checked before the guard is taken and before any report is
    // changed, so a refused sweep leaves the previous result in place.
    if (!QueryFinite(a_vecMotion) || !QueryFinite(a_Capsule.GetCenter()) || !QueryFinite(a_Capsule.GetOrientation()) ||
        !std::isfinite(a_Capsule.GetHeight()) || !std::isfinite(a_Capsule.GetRadius()))
        return TSFalse;
    // Sweeps use the same flag as the rays because they write to the same m_pQueryReport.
    CQueryGuard Guard(m_bInQuery);
    if (!Guard.Entered())
        return TSFalse;
    // Row 1 of the orientation is the capsule's long axis; the two segment ends lie on it at equal
    // distances from the centre.
    bCVector const vecHalf = a_Capsule.GetOrientation().GetRow(1) * (a_Capsule.GetHeight() * 0.5f);
    NxCapsule      Capsule(QueryToSDK(a_Capsule.GetCenter() - vecHalf), QueryToSDK(a_Capsule.GetCenter() + vecHalf),
                           a_Capsule.GetRadius() * g_fQueryToSDK);
    // Puts the lower end into p0, so a capsule given upside down is swept just like an upright
    // one.
    if (Capsule.p0.y > Capsule.p1.y)
        std::swap(Capsule.p0, Capsule.p1);
    eCSweepTestReport & Report = QuerySweepReport();
    Report.Reset();
    // These settings have to follow the Reset and be in place before the sweep, as the SDK calls
    // the report while it runs.
    Report.AddIgnoreEntity(a_pIgnore);
    Report.SetCallback(a_pCallback);
    Report.SetGroupFilter(a_pGroups);
    NxSweepQueryHit Hit;
    // Asks for all hits but gives room for one, since the hits are passed to Report as they come.
    // The returned count and Hit go unused; the answer is read from Report. The last argument lets
    // all 32 groups through, and a_pGroups narrows them down in the report.
    m_pScene->linearCapsuleSweep(Capsule, QueryToSDK(a_vecMotion), NX_SF_STATICS | NX_SF_DYNAMICS | NX_SF_ALL_HITS,
                                 nullptr, 1, &Hit, &Report, 0xFFFFFFFFu);
    eCPhysicQueryReport & Out = *m_pQueryReport;
    // Written on a miss as well, so that the entity and hit flag of an earlier query do not
    // remain.
    Out.m_bHit                = Report.m_pHitEntity != nullptr;
    Out.m_pEntity             = Report.m_pHitEntity;
    Out.m_vecImpact           = Report.m_vecContactPoint;
    Out.m_eMaterial           = Report.m_eMaterial;
    // The report holds the hit as a fraction of the motion: a motion of 400 centimetres stopped at
    // 0.25 gives 100. The motion is still in centimetres here, so no conversion is needed.
    Out.m_fDistance           = a_vecMotion.GetMagnitude() * Report.m_fBestFraction;
    Out.m_vecFaceNormal       = Report.m_vecFaceNormal;
    Out.m_vecSweepNormal      = Report.m_vecNormal;
    // The report holds no entity or callback past the sweep.
    Report.m_pHitEntity = nullptr;
    Report.SetCallback(nullptr);
    Report.SetGroupFilter(nullptr);
    Report.m_arrIgnore.SetCount(0);
    return Out.m_bHit;
}

// Runs like SweepTestCapsule, with the same shared report and the same guard, but hands the SDK a
// box and leaves m_vecSweepNormal alone.
TSBool eCPhysicsScene::SweepTestOBB(bCOrientedBox const & a_Box, bCVector const & a_vecMotion,
                                    eCGeometryEntity const * a_pIgnore, bTValArray<eEShapeGroup> const * a_pGroups,
                                    eIPhysicsSweepCallback * a_pCallback) const
{
    if (!m_pScene || !m_pQueryReport)
        return TSFalse;
    if (!QueryFinite(a_vecMotion) || !QueryFinite(a_Box.GetCenter()) || !QueryFinite(a_Box.GetExtent()) ||
        !QueryFinite(a_Box.GetOrientation()))
        return TSFalse;
    CQueryGuard Guard(m_bInQuery);
    if (!Guard.Entered())
        return TSFalse;
    eCSweepTestReport & Report = QuerySweepReport();
    Report.Reset();
    Report.AddIgnoreEntity(a_pIgnore);
    Report.SetCallback(a_pCallback);
    Report.SetGroupFilter(a_pGroups);
    NxSweepQueryHit Hit;
    m_pScene->linearOBBSweep(QuerySDKBox(a_Box), QueryToSDK(a_vecMotion),
                             NX_SF_STATICS | NX_SF_DYNAMICS | NX_SF_ALL_HITS, nullptr, 1, &Hit, &Report, 0xFFFFFFFFu);
    eCPhysicQueryReport & Out = *m_pQueryReport;
    Out.m_bHit                = Report.m_pHitEntity != nullptr;
    Out.m_pEntity             = Report.m_pHitEntity;
    Out.m_vecImpact           = Report.m_vecContactPoint;
    Out.m_eMaterial           = Report.m_eMaterial;
    Out.m_fDistance           = a_vecMotion.GetMagnitude() * Report.m_fBestFraction;
    // The box sweep reports the contact normal as its face normal.
    Out.m_vecFaceNormal = Report.m_vecNormal;
    // The report outlives this call, so the entity, callback, group list and ignore list have to
    // be let go before returning.
    Report.m_pHitEntity = nullptr;
    Report.SetCallback(nullptr);
    Report.SetGroupFilter(nullptr);
    Report.m_arrIgnore.SetCount(0);
    return Out.m_bHit;
}

// ---------------------------------------------------------------------------
// Overlaps
// ---------------------------------------------------------------------------

TSBool eCPhysicsScene::CollectOverlaps(TSI32 a_iKind, void const * a_pShape, TSBool a_bBoundsOnly,
                                       eCGeometryEntity const * a_pIgnore, bTPtrArray<eCGeometryEntity *> * a_pOut,
                                       TSU32 a_u32Flags, TSBool a_bFirstOnly, eEPropertySetType a_enuType,
                                       TSU32 a_u32GroupMask) const
{
    // Common end of the four CollectEntitiesIn methods. a_pShape must point to the SDK shape that
    // belongs to a_iKind, already in metres; the casts below cannot check this. The callers have
    // validated the numbers.
    if (!m_pScene)
        return TSFalse;
    NxShapesType const enuTypes =
        static_cast<NxShapesType>(a_u32Flags & (eETraceRayFlag_Static | eETraceRayFlag_Dynamic));
    if (!enuTypes)
        return TSFalse;
    CQueryGuard Guard(m_bInQuery);
    if (!Guard.Entered())
        return TSFalse;
    // A mask of 0 means all groups. This is a bit mask, unlike the group number that the ray
    // traces take: group 5 has to come in as 0x20.
    NxU32 const  u32Groups  = a_u32GroupMask ? a_u32GroupMask : 0xFFFFFFFFu;
    TSU32 const  u32Ignores = eETraceRayFlag_IgnoreNPCsAndEquipment | eETraceRayFlag_IgnoreItems;
    // The SDK's check calls give no choice of precision. They are taken as bounds tests for an
    // axis-aligned box and as exact tests for the other kinds, so they serve only when the caller
    // wants just that.
    TSBool const bExactKind = a_iKind == EQueryOverlap_AABB ? a_bBoundsOnly : !a_bBoundsOnly;
    // With nothing to filter and no list to fill, a plain yes or no from the SDK is enough and the
    // shapes need not be listed. An ignore entity rules this out, so the free-place tests take the
    // longer way.
    if (bExactKind && !a_pIgnore && a_enuType == eEPropertySetType_StaticLight && !(a_u32Flags & u32Ignores) && !a_pOut)
    {
        switch (a_iKind)
        {
        case EQueryOverlap_Sphere:
            return m_pScene->checkOverlapSphere(*static_cast<NxSphere const *>(a_pShape), enuTypes, u32Groups);
        case EQueryOverlap_Capsule:
            return m_pScene->checkOverlapCapsule(*static_cast<NxCapsule const *>(a_pShape), enuTypes, u32Groups);
        case EQueryOverlap_OBB:
            return m_pScene->checkOverlapOBB(*static_cast<NxBox const *>(a_pShape), enuTypes, u32Groups);
        default:
            return m_pScene->checkOverlapAABB(*static_cast<NxBounds3 const *>(a_pShape), enuTypes, u32Groups);
        }
    }
    // Valid for the four EQueryOverlap values only, as the kind is used as an index without a
    // check.
    NxShape ** const arrSlots  = s_arrQueryOverlapSlots[a_iKind];
    // Tells the SDK whether to test the real shapes or stop at their bounding boxes.
    TSBool const     bAccurate = !a_bBoundsOnly;
    NxU32            n         = 0;
    switch (a_iKind)
    {
    case EQueryOverlap_Sphere:
        n = m_pScene->overlapSphereShapes(*static_cast<NxSphere const *>(a_pShape), enuTypes, g_u32QuerySlots, arrSlots,
                                          nullptr, u32Groups, bAccurate);
        break;
    case EQueryOverlap_Capsule:
        n = m_pScene->overlapCapsuleShapes(*static_cast<NxCapsule const *>(a_pShape), enuTypes, g_u32QuerySlots,
                                           arrSlots, nullptr, u32Groups, bAccurate);
        break;
    case EQueryOverlap_OBB:
        n = m_pScene->overlapOBBShapes(*static_cast<NxBox const *>(a_pShape), enuTypes, g_u32QuerySlots, arrSlots,
                                       nullptr, u32Groups, bAccurate);
        break;
    default:
        n = m_pScene->overlapAABBShapes(*static_cast<NxBounds3 const *>(a_pShape), enuTypes, g_u32QuerySlots, arrSlots,
                                        nullptr, u32Groups, bAccurate);
        break;
    }
    // Keeps the loop inside the buffer whatever count comes back. Of more than 1024 overlapping
    // shapes the surplus is not looked at.
    NxU32 const u32Listed = n < g_u32QuerySlots ? n : g_u32QuerySlots;
    for (NxU32 i = 0; i < u32Listed; ++i)
    {
        NxShape * const pShape = arrSlots[i];
        if (!pShape)
            continue;
        NxActor & Actor = pShape->getActor();
        // Something that does not collide or does not push back cannot occupy a place, whether
        // that is switched off on the shape or on its whole actor.
        if (pShape->getFlag(NX_SF_DISABLE_COLLISION) || pShape->getFlag(NX_SF_DISABLE_RESPONSE) ||
            Actor.readActorFlag(NX_AF_DISABLE_COLLISION) || Actor.readActorFlag(NX_AF_DISABLE_RESPONSE))
        {
            --n;
            continue;
        }
        eCGeometryEntity * const pEntity = static_cast<eCGeometryEntity *>(Actor.userData);
        if (!pEntity)
            continue;
        // The ignore entity plays two parts: its own shapes are dropped, and so is any entity that
        // could not collide with it by range, groups or remembered pair.
        if (a_pIgnore)
        {
            if (pEntity == a_pIgnore)
            {
                --n;
                continue;
            }
            if (!GetEntitiesCanCollide(*pEntity, *const_cast<eCGeometryEntity *>(a_pIgnore), TSTrue))
                continue;
        }
        // The type filter keeps entities that have the given property set, while the two ignore
        // flags drop those that have an NPC or item set. StaticLight as type switches the first
        // test off.
        if ((a_enuType != eEPropertySetType_StaticLight && !pEntity->GetPropertySet(a_enuType)) ||
            ((a_u32Flags & eETraceRayFlag_IgnoreNPCsAndEquipment) && pEntity->GetPropertySet(eEPropertySetType_NPC)) ||
            ((a_u32Flags & eETraceRayFlag_IgnoreItems) && pEntity->GetPropertySet(eEPropertySetType_Item)))
        {
            --n;
            continue;
        }
        // The first accepted shape settles a yes-or-no question. With a_bFirstOnly the list is not
        // filled even if one was passed.
        if (a_bFirstOnly || !a_pOut)
            return TSTrue;
        // Called for each shape and not for each entity, so an entity that is touched with several
        // shapes is handed over several times.
        a_pOut->Add(pEntity);
    }
    return n > 0;
}

// Checks the sphere, converts it to metres and leaves the query to CollectOverlaps. A radius of 0
// is accepted, a negative one gives no.
TSBool eCPhysicsScene::CollectEntitiesInSphere(bCSphere const & a_Sphere, TSBool a_bBoundsOnly,
                                               eCGeometryEntity const *         a_pIgnore,
                                               bTPtrArray<eCGeometryEntity *> * a_pOut, TSU32 a_u32Flags,
                                               TSBool a_bFirstOnly, eEPropertySetType a_enuType,
                                               TSU32 a_u32GroupMask) const
{
    if (!QueryFinite(a_Sphere.GetPosition()) || !std::isfinite(a_Sphere.GetRadius()) || a_Sphere.GetRadius() < 0.0f)
        return TSFalse;
    NxSphere const Sphere(QueryToSDK(a_Sphere.GetPosition()), a_Sphere.GetRadius() * g_fQueryToSDK);
    return CollectOverlaps(EQueryOverlap_Sphere, &Sphere, a_bBoundsOnly, a_pIgnore, a_pOut, a_u32Flags, a_bFirstOnly,
                           a_enuType, a_u32GroupMask);
}

// Orientation and height are checked along with centre and radius, because both segment ends are
// worked out from them.
TSBool eCPhysicsScene::CollectEntitiesInCapsule(bCCapsule const & a_Capsule, TSBool a_bBoundsOnly,
                                                eCGeometryEntity const *         a_pIgnore,
                                                bTPtrArray<eCGeometryEntity *> * a_pOut, TSU32 a_u32Flags,
                                                TSBool a_bFirstOnly, eEPropertySetType a_enuType,
                                                TSU32 a_u32GroupMask) const
{
    if (!QueryFinite(a_Capsule.GetCenter()) || !QueryFinite(a_Capsule.GetOrientation()) ||
        !std::isfinite(a_Capsule.GetHeight()) || !std::isfinite(a_Capsule.GetRadius()) || a_Capsule.GetRadius() < 0.0f)
        return TSFalse;
    // The converted capsule lives on this stack frame, which is enough since CollectOverlaps uses
    // the pointer during the call and does not keep it.
    NxCapsule const Capsule = QueryOverlapCapsule(a_Capsule);
    return CollectOverlaps(EQueryOverlap_Capsule, &Capsule, a_bBoundsOnly, a_pIgnore, a_pOut, a_u32Flags, a_bFirstOnly,
                           a_enuType, a_u32GroupMask);
}

// Needs finite numbers only; the box may be turned in any direction, which the bCBox version
// cannot express.
TSBool eCPhysicsScene::CollectEntitiesInOBB(bCOrientedBox const & a_Box, TSBool a_bBoundsOnly,
                                            eCGeometryEntity const * a_pIgnore, bTPtrArray<eCGeometryEntity *> * a_pOut,
                                            TSU32 a_u32Flags, TSBool a_bFirstOnly, eEPropertySetType a_enuType,
                                            TSU32 a_u32GroupMask) const
{
    if (!QueryFinite(a_Box.GetCenter()) || !QueryFinite(a_Box.GetExtent()) || !QueryFinite(a_Box.GetOrientation()))
        return TSFalse;
    NxBox const Box = QuerySDKBox(a_Box);
    return CollectOverlaps(EQueryOverlap_OBB, &Box, a_bBoundsOnly, a_pIgnore, a_pOut, a_u32Flags, a_bFirstOnly,
                           a_enuType, a_u32GroupMask);
}

TSBool eCPhysicsScene::CollectEntitiesInAABB(bCBox const & a_Box, TSBool a_bBoundsOnly,
                                             eCGeometryEntity const *         a_pIgnore,
                                             bTPtrArray<eCGeometryEntity *> * a_pOut, TSU32 a_u32Flags,
                                             TSBool a_bFirstOnly, eEPropertySetType a_enuType,
                                             TSU32 a_u32GroupMask) const
{
    // Swapped corners are turned away here, before the conversion; a flat box goes through.
    if (!QueryValidBox(a_Box))
        return TSFalse;
    NxBounds3 const Bounds = QuerySDKBounds(a_Box);
    return CollectOverlaps(EQueryOverlap_AABB, &Bounds, a_bBoundsOnly, a_pIgnore, a_pOut, a_u32Flags, a_bFirstOnly,
                           a_enuType, a_u32GroupMask);
}

// ---------------------------------------------------------------------------
// Free places and triangles
// ---------------------------------------------------------------------------

TSBool eCPhysicsScene::HasShapeFreePlace(eCCollisionShape const & a_Shape, eCGeometryEntity const & a_Entity,
                                         bCMatrix * a_pPose, TSBool a_bBoundsOnly, TSBool a_bStaticOnly,
                                         TSF32 a_fScale) const
{
    // A shape that does not collide or does not push back fits anywhere, so this comes before the
    // scale is even looked at.
    if (a_Shape.GetDisableCollision() || a_Shape.GetDisableResponse())
        return TSTrue;
    // Written as a negated comparison so that NaN fails too; a plain test for <= 0 would let it
    // pass.
    if (!(a_fScale > 0.0f) || !std::isfinite(a_fScale))
        return TSFalse;
    TSF32 const              s        = a_Entity.GetUniformScaling();
    // The shape's sizes are stored without the entity's scaling, so both factors apply: entity
    // scale 2 with a_fScale 0.9 gives 1.8.
    TSF32 const              fFactor  = s != 1.0f ? a_fScale * s : a_fScale;
    // With a pose the question is whether the shape would fit there; without one, whether it fits
    // where the entity stands now. The pose is read and not changed.
    bCMatrix const &         M        = a_pPose ? *a_pPose : a_Entity.GetWorldMatrix();
    TSU32 const              u32Flags = a_bStaticOnly ? 1u : 3u;
    // Passed as the ignore entity, so the shape does not collide with its own entity, and entities
    // that cannot collide with it do not block the place.
    eCGeometryEntity const * pSelf    = &a_Entity;
    switch (static_cast<eECollisionShapeType>(a_Shape.GetShapeType()))
    {
    case eECollisionShapeType_Sphere:
    {
        bCSphere Sphere = a_Shape.GetSphere().GetTransformed(M);
        // Set from the untransformed radius, replacing whatever GetTransformed made of it, so that
        // the scale is applied exactly once.
        Sphere.SetRadius(a_Shape.GetSphere().GetRadius() * fFactor);
        return !CollectEntitiesInSphere(Sphere, a_bBoundsOnly, pSelf, nullptr, u32Flags, TSTrue,
                                        eEPropertySetType_StaticLight, 0);
    }
    case eECollisionShapeType_Capsule:
    {
        bCCapsule Capsule = a_Shape.GetCapsule();
        // The shape's own orientation is combined with the rotation of the pose, while the centre
        // goes through the full matrix. Sizes are scaled separately by fFactor.
        bCMatrix3 matOrientation(Capsule.GetOrientation());
        matOrientation.ReverseMultiply(M.GetRotation3());
        Capsule.SetOrientation(matOrientation);
        Capsule.SetCenter(Capsule.GetCenter().GetTransformed(M));
        Capsule.SetRadius(Capsule.GetRadius() * fFactor);
        Capsule.SetHeight(Capsule.GetHeight() * fFactor);
        return !CollectEntitiesInCapsule(Capsule, a_bBoundsOnly, pSelf, nullptr, u32Flags, TSTrue,
                                         eEPropertySetType_StaticLight, 0);
    }
    case eECollisionShapeType_Box:
    {
        // Works on a copy, so the shape's stored box keeps its local values.
        bCOrientedBox Box = a_Shape.GetBox();
        bCMatrix3     matOrientation(Box.GetOrientation());
        matOrientation.ReverseMultiply(M.GetRotation3());
        Box.SetOrientation(matOrientation);
        Box.SetCenter(Box.GetCenter().GetTransformed(M));
        Box.Scale(fFactor);
        return !CollectEntitiesInOBB(Box, a_bBoundsOnly, pSelf, nullptr, u32Flags, TSTrue,
                                     eEPropertySetType_StaticLight, 0);
    }
    default:
        // Other shape types are not tested here and count as free. HasEntityFreePlace does not
        // send them here but tests their bounding boxes itself.
        return TSTrue;
    }
}

// The entity fits when each of its colliding shapes fits; the first one that does not ends the
// search. An entity without a collision component, or a scale that is not positive and finite,
// gets no.
TSBool eCPhysicsScene::HasEntityFreePlace(eCGeometryEntity & a_Entity, bCMatrix * a_pPose, TSBool a_bBoundsOnly,
                                          TSBool a_bStaticOnly, TSF32 a_fScale) const
{
    eCCollisionShape_PS * const pShapes = QueryCollisionShapeOf(a_Entity);
    if (!pShapes || !(a_fScale > 0.0f) || !std::isfinite(a_fScale))
        return TSFalse;
    TSU32 const u32Flags = a_bStaticOnly ? 1u : 3u;
    TSI32 const iCount   = static_cast<TSI32>(pShapes->GetNumShapes());
    // A component without shapes is represented by the bounding box of its entity.
    if (iCount == 0)
    {
        bCBox Box = a_Entity.GetWorldNodeBoundary();
        if (a_pPose)
        {
            // Starts from the local boundary, because the world boundary already contains the
            // entity's present position and would be moved twice.
            Box = a_Entity.GetLocalNodeBoundary();
            Box.Transform(*a_pPose);
        }
        // Scaled about its centre: a world box scaled about the origin
        // would move away from the entity.
        return !CollectEntitiesInAABB(QueryScaledAboutCentre(Box, a_fScale), a_bBoundsOnly, &a_Entity, nullptr,
                                      u32Flags, TSTrue, eEPropertySetType_StaticLight, 0);
    }
    for (TSI32 i = 0; i < iCount; ++i)
    {
        eCCollisionShape const * const pShape = pShapes->GetShapeAtIndex(i);
        // Shapes that are switched off or not cached in take no part. If that holds for all of
        // them, the loop ends with the place being free.
        if (!pShape || pShape->GetDisableCollision() || pShape->GetDisableResponse() || !pShape->GetIsCachedIn())
            continue;
        eECollisionShapeType const enuType = static_cast<eECollisionShapeType>(pShape->GetShapeType());
        // These three have exact SDK volumes, so they are tested as what they are; the rest go on
        // as boxes.
        if (enuType == eECollisionShapeType_Sphere || enuType == eECollisionShapeType_Capsule ||
            enuType == eECollisionShapeType_Box)
        {
            if (!HasShapeFreePlace(*pShape, a_Entity, a_pPose, a_bBoundsOnly, a_bStaticOnly, a_fScale))
                return TSFalse;
            continue;
        }
        NxShape const * const pSDKShape = pShape->GetProprietaryShape();
        if (!pSDKShape)
            continue;
        // The SDK's bounds are for the place where the shape is now, in metres. They are converted
        // to centimetres and scaled about their own centre.
        NxBounds3 Bounds;
        pSDKShape->getWorldBounds(Bounds);
        bCBox Box(QueryFromSDK(Bounds.min), QueryFromSDK(Bounds.max));
        Box = QueryScaledAboutCentre(Box, a_fScale);
        if (a_pPose)
        {
            // The box is in world space, so it is first taken back into the entity's space and
            // then moved to the pose. Turned round, the order would give a different place.
            Box.Transform(a_Entity.GetWorldMatrix().GetInverted());
            Box.Transform(*a_pPose);
        }
        if (CollectEntitiesInAABB(Box, a_bBoundsOnly, &a_Entity, nullptr, u32Flags, TSTrue,
                                  eEPropertySetType_StaticLight, 0))
            return TSFalse;
    }
    return TSTrue;
}

// Appends the triangles of static meshes that touch the box, in centimetres. The output is not
// emptied first, so several boxes can be gathered into one list.
TSBool eCPhysicsScene::CollectPolysInAABB(bCBox const & a_Box, bTObjArray<bCTriangle> * a_pOut) const
{
    if (!m_pScene || !a_pOut || !QueryValidBox(a_Box))
        return TSFalse;
    CQueryGuard Guard(m_bInQuery);
    if (!Guard.Entered())
        return TSFalse;
    NxBounds3 const Bounds = QuerySDKBounds(a_Box);
    // Asks for overlapping bounds only, as the triangles are tested one by one further down. The
    // limit of 1024 shapes holds here too.
    NxU32 const n = m_pScene->overlapAABBShapes(Bounds, NX_STATIC_SHAPES, g_u32QuerySlots, s_arrQueryPolySlots, nullptr,
                                                0xFFFFFFFFu, false);
    // Declared outside the loop so that its memory is used again from mesh to mesh.
    std::vector<NxU32> arrIndices;
    for (NxU32 i = 0; i < n && i < g_u32QuerySlots; ++i)
    {
        NxShape * const pShape = s_arrQueryPolySlots[i];
        // Boxes, spheres and other simple shapes have no triangles to hand out and are left aside.
        if (!pShape || !pShape->isTriangleMesh())
            continue;
        NxBounds3 ShapeBounds;
        pShape->getWorldBounds(ShapeBounds);
        if (!ShapeBounds.intersects(Bounds))
            continue;
        NxTriangleMeshShape const & Mesh = *pShape->asTriangleMesh();
        // Asked once for the count, then for the indices.
        NxU32 const u32Count = Mesh.overlapAABBTriangles(Bounds, nullptr, 0);
        arrIndices.resize(u32Count);
        // An empty result skips the second call, as there is no buffer to fill then.
        NxU32 const u32Got = u32Count ? Mesh.overlapAABBTriangles(Bounds, arrIndices.data(), u32Count) : 0;
        // Runs from the last index down to 0; the decrement sits in the test, so a count of 3
        // visits 2, 1, 0 and a count of 0 visits nothing, without the unsigned k being used after
        // it wraps. The smaller of both counts is taken so that no unfilled index is read.
        for (NxU32 k = u32Got < u32Count ? u32Got : u32Count; k-- > 0;)
        {
            NxVec3 a, b, c;
            if (Mesh.getTriangle(arrIndices[k], a, b, c))
                a_pOut->Add(bCTriangle(QueryFromSDK(a), QueryFromSDK(b), QueryFromSDK(c)));
        }
    }
    // Tells whether the box met the bounds of a static shape, not whether triangles were added: a
    // static sphere gives true with an unchanged list.
    return n != 0;
}

// ---------------------------------------------------------------------------
// Picking and the collision components
// ---------------------------------------------------------------------------

eCGeometryEntity * eCPhysicsScene::PickEntity(TSI32 a_iX, TSI32 a_iY, TSF32, bCVector & a_vecHit)
{
    eCCameraBase * const pCamera = eCRuntimeState::sGetCurrentCamera();
    bCRay                Ray;
    // The order matters: the camera must be known to exist before it is asked for the ray, and
    // m_pQueryReport is read further down without another test.
    if (!m_bIsPhysicsEnabled || !m_pScene || !m_pQueryReport || !pCamera ||
        !pCamera->PointToRay(bCPoint(a_iX, a_iY), Ray))
        return nullptr;
    // No ignore entity, no pair, no type filter and an undefined group, so the trace itself adds
    // no filtering beyond its flags. The result is read from the shared report instead of the
    // return value.
    TraceRayNearestHit(Ray.GetOrigin(), Ray.GetDirection(), nullptr, 0x1083, nullptr, eEPropertySetType_StaticLight,
                       eEShapeGroup_Undefined);
    a_vecHit = m_pQueryReport->m_vecImpact;
    return m_pQueryReport->m_pEntity;
}

// Same course as PickEntity, but it returns the SDK actor. The flags differ from those there in
// the bit 0x800.
NxActor * eCPhysicsScene::PickActor(TSI32 a_iX, TSI32 a_iY, TSF32, bCVector & a_vecHit)
{
    eCCameraBase * const pCamera = eCRuntimeState::sGetCurrentCamera();
    bCRay                Ray;
    if (!m_bIsPhysicsEnabled || !m_pScene || !m_pQueryReport || !pCamera ||
        !pCamera->PointToRay(bCPoint(a_iX, a_iY), Ray))
        return nullptr;
    TraceRayNearestHit(Ray.GetOrigin(), Ray.GetDirection(), nullptr, 0x1883, nullptr, eEPropertySetType_StaticLight,
                       eEShapeGroup_Undefined);
    a_vecHit = m_pQueryReport->m_vecImpact;
    // Within TraceRayNearestHit this field is written on the unfiltered path only, so giving the
    // call above an ignore entity or a type would leave it without the actor.
    return m_pQueryReport->m_pActor;
}

namespace
{
    // Walks the tree depth first, a node before its children. Siblings are handled by the loop, so
    // the recursion goes only as deep as the tree.
    void QueryCollectCollisionPSOf(eCNode * a_pNode, bTValArray<eCCollisionShape_PS *> & a_arrOut)
    {
        if (!a_pNode)
            return;
        // A node without an entity or without the component adds nothing, but its children are
        // still visited.
        if (eCGeometryEntity * pEntity = a_pNode->QueryGeometryEntity())
            if (eCCollisionShape_PS * pShapes = QueryCollisionShapeOf(*pEntity))
                a_arrOut.Add(pShapes);
        for (eCNode * pChild = a_pNode->GetFirstChild(); pChild; pChild = pChild->GetNextNeighbour())
            QueryCollectCollisionPSOf(pChild, a_arrOut);
    }
} // namespace

// Appends the collision components from the graphs of all dynamic entity contexts without clearing
// the array. False means that there is no scene admin, not that nothing was found.
TSBool eCPhysicsScene::CollectCollisionPS(bTValArray<eCCollisionShape_PS *> & a_arrOut)
{
    eCSceneAdmin * const pAdmin = eCSceneAdmin::GetInstance();
    if (!pAdmin)
        return TSFalse;
    // Missing contexts are skipped here, and an empty graph is caught by the null test at the
    // start of the walk.
    for (TSI32 i = 0; i < pAdmin->GetDynamicEntityContextCount(); ++i)
        if (eCEntityDynamicContext * pContext = pAdmin->GetDynamicEntityContext(i))
            QueryCollectCollisionPSOf(pContext->GetGraph(), a_arrOut);
    return TSTrue;
}

// The same walk for one subtree: the given entity first, then everything below it. Null adds
// nothing.
void eCPhysicsScene::CollectCollisionPSRecurse(eCGeometryEntity * a_pNode, bTValArray<eCCollisionShape_PS *> & a_arrOut)
{
    QueryCollectCollisionPSOf(a_pNode, a_arrOut);
}
