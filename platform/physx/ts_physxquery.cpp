// Scene queries: ray casts, linear sweeps and overlaps. Candidates come from
// the broadphase; each candidate shape is then tested on its own.

#include <algorithm>
#include <cmath>

#include "platform/physx/ts_physxinternal.h"

using namespace physx_impl;

namespace
{
    struct SBoxCallback : btBroadphaseAabbCallback
    {
        std::vector<btCollisionObject *> m_arrObjects;
        bool                             process(btBroadphaseProxy const * p) override
        {
            m_arrObjects.push_back(static_cast<btCollisionObject *>(p->m_clientObject));
            return true;
        }
    };

    struct SRayCallback : btBroadphaseRayCallback
    {
        std::vector<btCollisionObject *> m_arrObjects;
        SRayCallback(btVector3 const & a_From, btVector3 const & a_To)
        {
            btVector3 d = a_To - a_From;
            d.normalize();
            for (int i = 0; i < 3; ++i)
                m_rayDirectionInverse[i] = d[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / d[i];
            m_signs[0]   = m_rayDirectionInverse[0] < 0;
            m_signs[1]   = m_rayDirectionInverse[1] < 0;
            m_signs[2]   = m_rayDirectionInverse[2] < 0;
            m_lambda_max = d.dot(a_To - a_From);
        }
        bool process(btBroadphaseProxy const * p) override
        {
            m_arrObjects.push_back(static_cast<btCollisionObject *>(p->m_clientObject));
            return true;
        }
    };

    // The shapes an object carries, in a stable order.
    void ShapesOf(btCollisionObject * o, std::vector<CShapeCore *> & a_arrOut)
    {
        if (o->getUserIndex() == EObjectKind_Body)
        {
            CActor * a = static_cast<CActor *>(o->getUserPointer());
            for (NxShape * s : a->m_arrShapes)
                if (Core(s)->m_iChild >= 0)
                    a_arrOut.push_back(Core(s));
        }
        else if (CShapeCore * c = static_cast<CShapeCore *>(o->getUserPointer()))
            a_arrOut.push_back(c);
    }

    bool ByShapeId(CShapeCore const * a, CShapeCore const * b)
    {
        return a->m_u32Id < b->m_u32Id;
    }

    struct SConvexResult : btCollisionWorld::ConvexResultCallback
    {
        btVector3 m_vecNormal, m_vecPoint;
        int       m_iTriangle = -1;
        btScalar  addSingleResult(btCollisionWorld::LocalConvexResult & r, bool a_bNormalInWorld) override
        {
            if (r.m_hitFraction > m_closestHitFraction)
                return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            m_vecNormal          = a_bNormalInWorld
                                       ? r.m_hitNormalLocal
                                       : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            m_vecPoint           = r.m_hitPointLocal;
            m_iTriangle          = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            return r.m_hitFraction;
        }
    };

    struct SContactAny : btCollisionWorld::ContactResultCallback
    {
        bool     m_bHit = false;
        btScalar addSingleResult(btManifoldPoint & cp, btCollisionObjectWrapper const *, int, int,
                                 btCollisionObjectWrapper const *, int, int) override
        {
            if (cp.getDistance() <= 0)
                m_bHit = true;
            return 0;
        }
    };

    btTransform PoseOf(NxVec3 const & c, NxMat33 const & r)
    {
        return ToBt(NxMat34(r, c));
    }

    // A capsule's centre and rotation from its segment (Y along the segment).
    btTransform CapsulePose(NxCapsule const & c)
    {
        NxVec3       Axis   = c.p1 - c.p0;
        NxReal const Length = Axis.normalize();
        NxMat33      r;
        if (Length > 0)
        {
            NxVec3 Other = std::fabs(Axis.y) < 0.9f ? NxVec3(0, 1, 0) : NxVec3(1, 0, 0);
            NxVec3 X     = Axis.cross(Other);
            X.normalize();
            NxVec3 const Z = X.cross(Axis);
            r.setColumn(0, X), r.setColumn(1, Axis), r.setColumn(2, Z);
        }
        return PoseOf((c.p0 + c.p1) * 0.5f, r);
    }
} // namespace

void CScene::Candidates(btVector3 const & a_Min, btVector3 const & a_Max, std::vector<CShapeCore *> & a_arrOut)
{
    SBoxCallback Callback;
    m_pBroadphase->aabbTest(a_Min, a_Max, Callback);
    for (btCollisionObject * o : Callback.m_arrObjects)
        ShapesOf(o, a_arrOut);
    // Results never depend on where objects sit in memory.
    std::sort(a_arrOut.begin(), a_arrOut.end(), ByShapeId);
}

bool CScene::Selected(CShapeCore const & s, NxShapesType types, NxU32 groups) const
{
    bool const bDynamic = s.m_pActor->m_bDynamic;
    if (!((bDynamic && (types & NX_DYNAMIC_SHAPES)) || (!bDynamic && (types & NX_STATIC_SHAPES))))
        return false;
    return (groups & (1u << (s.m_Group & 31))) != 0;
}

void CScene::Collect(std::vector<NxRaycastHit> & a_arrHits, NxRay const & ray, NxShapesType types, NxU32 groups,
                     NxReal maxDist, NxU32 hints, bool a_bAny)
{
    if (!ray.orig.isFinite() || !ray.dir.isFinite() || std::isnan(maxDist) || maxDist < 0)
        return;
    NxVec3 Dir = ray.dir;
    if (Dir.normalize() <= 0)
        return;
    NxRay const     Ray(ray.orig, Dir);
    NxReal const    fLength = std::min(maxDist, 1e7f);
    btVector3 const From = ToBt(Ray.orig), To = ToBt(Ray.orig + Dir * fLength);
    SRayCallback    Callback(From, To);
    m_pBroadphase->rayTest(From, To, Callback);
    std::vector<CShapeCore *> arrShapes;
    for (btCollisionObject * o : Callback.m_arrObjects)
        ShapesOf(o, arrShapes);
    std::sort(arrShapes.begin(), arrShapes.end(), ByShapeId);
    for (CShapeCore * s : arrShapes)
    {
        // Triggers and shapes that opt out are not seen by rays.
        if (s->IsTrigger() || (s->m_u32Flags & NX_SF_DISABLE_RAYCASTING) || !Selected(*s, types, groups))
            continue;
        NxRaycastHit Hit;
        if (!s->Raycast(Ray, fLength, hints, Hit))
            continue;
        a_arrHits.push_back(Hit);
        if (a_bAny)
            return;
    }
    std::stable_sort(a_arrHits.begin(), a_arrHits.end(),
                     [](NxRaycastHit const & a, NxRaycastHit const & b) { return a.distance < b.distance; });
}

bool CScene::raycastAnyShape(NxRay const & ray, NxShapesType types, NxU32 groups, NxReal maxDist)
{
    Count(&PhysXTestCounters::raycastAny);
    std::vector<NxRaycastHit> arrHits;
    Collect(arrHits, ray, types, groups, maxDist, 0, true);
    return !arrHits.empty();
}

NxShape * CScene::raycastClosestShape(NxRay const & ray, NxShapesType types, NxRaycastHit & hit, NxU32 groups,
                                      NxReal maxDist, NxU32 hintFlags)
{
    Count(&PhysXTestCounters::raycastClosest);
    std::vector<NxRaycastHit> arrHits;
    Collect(arrHits, ray, types, groups, maxDist, hintFlags, false);
    if (arrHits.empty())
        return nullptr;
    hit = arrHits.front();
    hit.flags &= hintFlags | NX_RAYCAST_SHAPE;
    return hit.shape;
}

NxU32 CScene::raycastAllShapes(NxRay const & ray, NxUserRaycastReport & report, NxShapesType types, NxU32 groups,
                               NxReal maxDist, NxU32 hintFlags)
{
    Count(&PhysXTestCounters::raycastAll);
    std::vector<NxRaycastHit> arrHits;
    Collect(arrHits, ray, types, groups, maxDist, hintFlags, false);
    NxU32 n = 0;
    for (NxRaycastHit & h : arrHits)
    {
        h.flags &= hintFlags | NX_RAYCAST_SHAPE;
        ++n;
        if (!report.onHit(h))
            break;
    }
    return n;
}

NxU32 CScene::Sweep(btConvexShape & a_Shape, btTransform const & a_From, NxVec3 const & motion, NxU32 flags,
                    void * userData, NxU32 max, NxSweepQueryHit * hits, NxUserEntityReport<NxSweepQueryHit> * cb,
                    NxU32 groups)
{
    if (!motion.isFinite() || motion.magnitudeSquared() <= 0)
        return 0;
    btTransform To = a_From;
    To.setOrigin(a_From.getOrigin() + ToBt(motion));
    btVector3 Min0, Max0, Min1, Max1;
    a_Shape.getAabb(a_From, Min0, Max0);
    a_Shape.getAabb(To, Min1, Max1);
    Min0.setMin(Min1), Max0.setMax(Max1);
    std::vector<CShapeCore *> arrShapes;
    Candidates(Min0, Max0, arrShapes);
    NxShapesType const           types = NxShapesType(((flags & NX_SF_STATICS) ? NX_STATIC_SHAPES : 0) |
                                                      ((flags & NX_SF_DYNAMICS) ? NX_DYNAMIC_SHAPES : 0));
    std::vector<NxSweepQueryHit> arrHits;
    for (CShapeCore * s : arrShapes)
    {
        if (s->IsTrigger() || !Selected(*s, types, groups) || !s->m_pGeometry)
            continue;
        btCollisionObject Object;
        btTransform const Pose = ToBt(s->GlobalPose());
        Object.setCollisionShape(s->m_pGeometry.get());
        Object.setWorldTransform(Pose);
        SConvexResult Result;
        btCollisionWorld::objectQuerySingle(&a_Shape, a_From, To, &Object, s->m_pGeometry.get(), Pose, Result, 0);
        if (!Result.hasHit())
            continue;
        NxSweepQueryHit Hit;
        Hit.t        = Result.m_closestHitFraction;
        Hit.hitShape = s->m_pShape;
        Hit.userData = userData;
        Hit.faceID = Hit.internalFaceID = Result.m_iTriangle >= 0 ? NxU32(Result.m_iTriangle) : 0;
        Hit.point                       = ToNx(Result.m_vecPoint);
        Hit.normal                      = ToNx(Result.m_vecNormal.normalized());
        arrHits.push_back(Hit);
    }
    std::stable_sort(arrHits.begin(), arrHits.end(),
                     [](NxSweepQueryHit const & a, NxSweepQueryHit const & b) { return a.t < b.t; });
    if (!(flags & NX_SF_ALL_HITS) && arrHits.size() > 1)
        arrHits.resize(1);
    NxU32 n = 0;
    for (NxSweepQueryHit & h : arrHits)
    {
        if (hits && n < max)
            hits[n] = h;
        ++n;
        if (cb && !cb->onEvent(1, &h))
            break;
    }
    return hits ? std::min(n, max) : n;
}

NxU32 CScene::linearCapsuleSweep(NxCapsule const & c, NxVec3 const & motion, NxU32 flags, void * userData, NxU32 max,
                                 NxSweepQueryHit * hits, NxUserEntityReport<NxSweepQueryHit> * cb, NxU32 groups)
{
    Count(&PhysXTestCounters::capsuleSweeps);
    if (!c.p0.isFinite() || !c.p1.isFinite() || !std::isfinite(c.radius) || c.radius <= 0)
        return 0;
    btCapsuleShape Shape(c.radius, (c.p1 - c.p0).magnitude());
    return Sweep(Shape, CapsulePose(c), motion, flags, userData, max, hits, cb, groups);
}

NxU32 CScene::linearOBBSweep(NxBox const & b, NxVec3 const & motion, NxU32 flags, void * userData, NxU32 max,
                             NxSweepQueryHit * hits, NxUserEntityReport<NxSweepQueryHit> * cb, NxU32 groups)
{
    Count(&PhysXTestCounters::boxSweeps);
    if (!b.center.isFinite() || !b.extents.isFinite() || b.extents.x <= 0 || b.extents.y <= 0 || b.extents.z <= 0)
        return 0;
    btBoxShape Shape(ToBt(b.extents));
    Shape.setMargin(std::min(0.001f, std::min(b.extents.x, std::min(b.extents.y, b.extents.z)) * 0.5f));
    return Sweep(Shape, PoseOf(b.center, b.rot), motion, flags, userData, max, hits, cb, groups);
}

NxU32 CScene::Overlap(btCollisionShape & a_Query, btTransform const & a_Pose, NxShapesType types, NxU32 max,
                      NxShape ** shapes, NxUserEntityReport<NxShape *> * cb, NxU32 groups, bool accurate, bool a_bAny)
{
    btVector3 Min, Max;
    a_Query.getAabb(a_Pose, Min, Max);
    std::vector<CShapeCore *> arrShapes;
    Candidates(Min, Max, arrShapes);
    btCollisionObject Query;
    Query.setCollisionShape(&a_Query);
    Query.setWorldTransform(a_Pose);
    NxU32 const u32Cap = std::min<NxU32>(max, 1024);
    NxU32       n      = 0;
    for (CShapeCore * s : arrShapes)
    {
        if (!Selected(*s, types, groups) || !s->m_pGeometry)
            continue;
        btVector3 SMin, SMax;
        s->m_pGeometry->getAabb(ToBt(s->GlobalPose()), SMin, SMax);
        if (!TestAabbAgainstAabb2(Min, Max, SMin, SMax))
            continue;
        if (accurate)
        {
            btCollisionObject Other;
            Other.setCollisionShape(s->m_pGeometry.get());
            Other.setWorldTransform(ToBt(s->GlobalPose()));
            SContactAny Result;
            m_pWorld->contactPairTest(&Query, &Other, Result);
            if (!Result.m_bHit)
                continue;
        }
        if (a_bAny)
            return 1;
        if (shapes && n < u32Cap)
            shapes[n] = s->m_pShape;
        ++n;
        NxShape * p = s->m_pShape;
        if (cb && !cb->onEvent(1, &p))
            break;
        if (shapes && n >= u32Cap)
            break;
    }
    return n;
}

NxU32 CScene::overlapSphereShapes(NxSphere const & s, NxShapesType types, NxU32 max, NxShape ** shapes,
                                  NxUserEntityReport<NxShape *> * cb, NxU32 groups, bool accurate)
{
    Count(&PhysXTestCounters::overlapLists);
    if (!s.center.isFinite() || !std::isfinite(s.radius) || s.radius < 0)
        return 0;
    btSphereShape Shape(s.radius);
    return Overlap(Shape, PoseOf(s.center, NxMat33()), types, max, shapes, cb, groups, accurate, false);
}

NxU32 CScene::overlapCapsuleShapes(NxCapsule const & c, NxShapesType types, NxU32 max, NxShape ** shapes,
                                   NxUserEntityReport<NxShape *> * cb, NxU32 groups, bool accurate)
{
    Count(&PhysXTestCounters::overlapLists);
    if (!c.p0.isFinite() || !c.p1.isFinite() || !std::isfinite(c.radius) || c.radius < 0)
        return 0;
    btCapsuleShape Shape(c.radius, (c.p1 - c.p0).magnitude());
    return Overlap(Shape, CapsulePose(c), types, max, shapes, cb, groups, accurate, false);
}

NxU32 CScene::overlapOBBShapes(NxBox const & b, NxShapesType types, NxU32 max, NxShape ** shapes,
                               NxUserEntityReport<NxShape *> * cb, NxU32 groups, bool accurate)
{
    Count(&PhysXTestCounters::overlapLists);
    if (!b.center.isFinite() || !b.extents.isFinite() || b.extents.x < 0 || b.extents.y < 0 || b.extents.z < 0)
        return 0;
    btBoxShape Shape(ToBt(b.extents));
    Shape.setMargin(0);
    return Overlap(Shape, PoseOf(b.center, b.rot), types, max, shapes, cb, groups, accurate, false);
}

NxU32 CScene::overlapAABBShapes(NxBounds3 const & b, NxShapesType types, NxU32 max, NxShape ** shapes,
                                NxUserEntityReport<NxShape *> * cb, NxU32 groups, bool accurate)
{
    Count(&PhysXTestCounters::overlapLists);
    if (b.isEmpty() || !b.min.isFinite() || !b.max.isFinite())
        return 0;
    btBoxShape Shape(ToBt((b.max - b.min) * 0.5f));
    Shape.setMargin(0);
    return Overlap(Shape, PoseOf((b.min + b.max) * 0.5f, NxMat33()), types, max, shapes, cb, groups, accurate, false);
}

bool CScene::checkOverlapSphere(NxSphere const & s, NxShapesType types, NxU32 groups)
{
    Count(&PhysXTestCounters::overlapChecks);
    if (!s.center.isFinite() || !std::isfinite(s.radius) || s.radius < 0)
        return false;
    btSphereShape Shape(s.radius);
    return Overlap(Shape, PoseOf(s.center, NxMat33()), types, 1, nullptr, nullptr, groups, true, true) != 0;
}

bool CScene::checkOverlapCapsule(NxCapsule const & c, NxShapesType types, NxU32 groups)
{
    Count(&PhysXTestCounters::overlapChecks);
    if (!c.p0.isFinite() || !c.p1.isFinite() || !std::isfinite(c.radius) || c.radius < 0)
        return false;
    btCapsuleShape Shape(c.radius, (c.p1 - c.p0).magnitude());
    return Overlap(Shape, CapsulePose(c), types, 1, nullptr, nullptr, groups, true, true) != 0;
}

bool CScene::checkOverlapOBB(NxBox const & b, NxShapesType types, NxU32 groups)
{
    Count(&PhysXTestCounters::overlapChecks);
    if (!b.center.isFinite() || !b.extents.isFinite() || b.extents.x < 0 || b.extents.y < 0 || b.extents.z < 0)
        return false;
    btBoxShape Shape(ToBt(b.extents));
    Shape.setMargin(0);
    return Overlap(Shape, PoseOf(b.center, b.rot), types, 1, nullptr, nullptr, groups, true, true) != 0;
}

bool CScene::checkOverlapAABB(NxBounds3 const & b, NxShapesType types, NxU32 groups)
{
    Count(&PhysXTestCounters::overlapChecks);
    if (b.isEmpty() || !b.min.isFinite() || !b.max.isFinite())
        return false;
    btBoxShape Shape(ToBt((b.max - b.min) * 0.5f));
    Shape.setMargin(0);
    return Overlap(Shape, PoseOf((b.min + b.max) * 0.5f, NxMat33()), types, 1, nullptr, nullptr, groups, true, true) !=
           0;
}
