// Actors and shapes: the bodies and collision objects behind them, mass
// properties, flags, forces, sleeping, and the shapes' analytic ray tests.

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "platform/physx/ts_physxinternal.h"

using namespace physx_impl;

namespace
{
    NxReal const g_fPi = 3.14159265358979f;
} // namespace

// The five as* casts check the shape's type first and give null on a mismatch, so a caller can
// test the result instead of asking for the type. The static_cast does no check of its own and is
// valid because of the test before it.
NxBoxShape * NxShape::asBox()
{
    return isBox() ? static_cast<NxBoxShape *>(this) : nullptr;
}
NxSphereShape * NxShape::asSphere()
{
    return isSphere() ? static_cast<NxSphereShape *>(this) : nullptr;
}
NxCapsuleShape * NxShape::asCapsule()
{
    return isCapsule() ? static_cast<NxCapsuleShape *>(this) : nullptr;
}
NxConvexShape * NxShape::asConvexMesh()
{
    return isConvexMesh() ? static_cast<NxConvexShape *>(this) : nullptr;
}
NxTriangleMeshShape * NxShape::asTriangleMesh()
{
    return isTriangleMesh() ? static_cast<NxTriangleMeshShape *>(this) : nullptr;
}

// Gets from the public shape pointer to the implementation object by run-time type, and also drops
// const, so a caller holding a const shape receives a core it can modify. Null in gives null out.
CShapeCore * physx_impl::Core(NxShape const * a_pShape)
{
    return a_pShape ? dynamic_cast<CShapeCore *>(const_cast<NxShape *>(a_pShape)) : nullptr;
}

// The user index says what the user pointer holds: EObjectKind_Body marks a CActor, the other
// kinds a CShapeCore. RebuildBody sets the pair together. Since the pointer travels as void, it
// must be cast back to the type that was stored, so a new kind of object needs its case here too.
CActor * physx_impl::ActorOf(btCollisionObject const * a_pObject)
{
    if (!a_pObject)
        return nullptr;
    if (a_pObject->getUserIndex() == EObjectKind_Body)
        return static_cast<CActor *>(a_pObject->getUserPointer());
    CShapeCore * p = static_cast<CShapeCore *>(a_pObject->getUserPointer());
    return p ? p->m_pActor : nullptr;
}

// ---------------------------------------------------------------------------
// Shapes
// ---------------------------------------------------------------------------

CShapeCore::~CShapeCore()
{
    // Gives back the references taken in MakeShape and setCCDSkeleton. The counts are plain
    // integers kept by hand, so code that sets one of these three pointers must raise the matching
    // count.
    if (m_pTriangleMesh)
        --m_pTriangleMesh->m_u32References;
    if (m_pConvexMesh)
        --m_pConvexMesh->m_u32References;
    if (m_pSkeleton)
        --m_pSkeleton->m_u32References;
}

// A negative skin width means that the shape has none of its own and follows the SDK parameter.
// Zero is a real value and is used as it stands. Without an SDK the margin is 0.01.
NxReal CShapeCore::Margin() const
{
    if (m_fSkinWidth >= 0)
        return m_fSkinWidth;
    CSDK const * pSDK = CurrentSDK();
    return pSDK ? pSDK->getParameter(NX_SKIN_WIDTH) : 0.01f;
}

// The local pose is relative to the actor, so it is applied first and the actor's pose second. A
// shape that has not been through AddShape has no actor yet and reports its local pose alone.
NxMat34 CShapeCore::GlobalPose() const
{
    return m_pActor ? m_pActor->getGlobalPose() * m_matLocal : m_matLocal;
}

// A triangle's own material wins over the shape's. The index 0xFFFF stands for a triangle without
// one, and a negative triangle number, as Raycast passes for a hit without triangle information,
// goes straight to the shape's material.
NxMaterialIndex CShapeCore::MaterialAt(int a_iTriangle) const
{
    if (m_pTriangleMesh && a_iTriangle >= 0)
    {
        NxMaterialIndex const m = m_pTriangleMesh->getTriangleMaterial(NxU32(a_iTriangle));
        if (m != 0xFFFF)
            return m;
    }
    return m_Material;
}

// Makes the Bullet shape from the stored dimensions or mesh and replaces m_pGeometry. Bullet
// objects and compounds keep raw pointers to the previous geometry, so RebuildBody moves that out
// and holds it before calling this.
void CShapeCore::BuildGeometry()
{
    NxReal const fMargin = Margin();
    switch (m_enuType)
    {
    case NX_SHAPE_BOX:
    {
        auto * p = new btBoxShape(ToBt(m_vecDimensions));
        // The box keeps its extents; the margin lies inside them.
        NxReal const fSmallest = std::min(m_vecDimensions.x, std::min(m_vecDimensions.y, m_vecDimensions.z));
        // The margin may take up at most half of the smallest half extent. With a margin of 0.01
        // and half extents of 1, 1 and 0.01 it becomes 0.005, which leaves a core of positive
        // thickness in a thin box.
        p->setMargin(std::min(fMargin, fSmallest * 0.5f));
        m_pGeometry.reset(p);
        break;
    }
    case NX_SHAPE_SPHERE:
        // Spheres and capsules get no setMargin call: in Bullet their radius itself serves as the
        // margin, so the skin width has no effect on their geometry.
        m_pGeometry.reset(new btSphereShape(m_fRadius));
        break;
    case NX_SHAPE_CAPSULE:
        // Bullet's capsule lies along Y and its height is the distance between the cap centres,
        // not the overall length. RayCapsule and getWorldCapsule read m_fHeight in the same way:
        // radius 1 and height 2 give an overall length of 4.
        m_pGeometry.reset(new btCapsuleShape(m_fRadius, m_fHeight));
        break;
    case NX_SHAPE_CONVEX:
    {
        // Bullet reads the vertices as a run of floats with the stride of NxVec3, starting at x of
        // the first one, so the mesh must hold at least one vertex. The points are copied into the
        // hull.
        auto * p = new btConvexHullShape(&m_pConvexMesh->m_arrVertices[0].x, int(m_pConvexMesh->m_arrVertices.size()),
                                         sizeof(NxVec3));
        p->setMargin(fMargin);
        m_pGeometry.reset(p);
        break;
    }
    case NX_SHAPE_MESH:
        // The wrapper with unit scale gives this shape a collision shape of its own, with its own
        // user pointer, while the costly triangle tree stays shared among the shapes that use the
        // mesh. The wrapper does not own the tree.
        m_pGeometry.reset(new btScaledBvhTriangleMeshShape(m_pTriangleMesh->m_pBvh, btVector3(1, 1, 1)));
        break;
    default:
        break;
    }
    // Leads from the Bullet geometry back to this shape. It is set again after a rebuild because
    // the geometry is a new object then.
    if (m_pGeometry)
        m_pGeometry->setUserPointer(this);
}

// Needs built geometry, so it can be called once RebuildBody has run for the actor. The box comes
// from Bullet and is taken at the present global pose.
void CShapeCore::WorldBounds(NxBounds3 & a_Bounds) const
{
    btVector3 Min, Max;
    m_pGeometry->getAabb(ToBt(GlobalPose()), Min, Max);
    a_Bounds.min = ToNx(Min), a_Bounds.max = ToNx(Max);
}

namespace
{
    // The nearest t >= 0 where origin + t dir meets a sphere; the ray is
    // inside at t = 0 when it starts inside.
    bool RaySphere(NxVec3 const & o, NxVec3 const & d, NxVec3 const & c, NxReal r, NxReal & t)
    {
        // Solves t*t + 2bt + cc = 0, which holds only for a direction of unit length. From
        // (0,0,-5) along +Z at a unit sphere in the origin: b = -5, cc = 24, disc = 1, so t = 5 -
        // 1 = 4.
        NxVec3 const m  = o - c;
        NxReal const b  = m.dot(d);
        NxReal const cc = m.dot(m) - r * r;
        if (cc <= 0)
        {
            t = 0;
            return true;
        }
        // The start lies outside here, so a positive b means that the ray points away from the
        // centre and both roots would be negative.
        if (b > 0)
            return false;
        NxReal const disc = b * b - cc;
        if (disc < 0)
            return false;
        t = -b - std::sqrt(disc);
        return true;
    }

    // Slab test in the box's frame; the normal is the face's.
    bool RayBox(NxVec3 const & o, NxVec3 const & d, NxVec3 const & e, NxReal & t, NxVec3 & n)
    {
        // tMin starts at 0, so a face behind the start can't become the entry point. iAxis stays
        // -1 until some slab is entered at a positive distance, and the end of the function reads
        // that as a start inside the box.
        NxReal tMin = 0, tMax = 1e30f;
        int    iAxis = -1;
        NxReal fSign = 0;
        for (int a = 0; a < 3; ++a)
        {
            // A ray parallel to this slab can't cross its faces, and dividing by the component
            // would give huge or infinite values. It misses if the start lies outside the slab;
            // otherwise the axis sets no limit.
            if (std::fabs(d[a]) < 1e-12f)
            {
                if (o[a] < -e[a] || o[a] > e[a])
                    return false;
                continue;
            }
            NxReal const inv = 1.0f / d[a];
            NxReal       t1  = (-e[a] - o[a]) * inv;
            NxReal       t2  = (e[a] - o[a]) * inv;
            // s is the sign of the entry face's normal. The ray enters through the negative face
            // unless the swap shows that it travels the other way. From (-5,0,0) along +X at half
            // extents of 1: t1 = 4, t2 = 6, and the normal is (-1,0,0).
            NxReal       s   = -1;
            if (t1 > t2)
                std::swap(t1, t2), s = 1;
            if (t1 > tMin)
                tMin = t1, iAxis = a, fSign = s;
            // The ray is inside the box while it is inside the three slabs at once, from the
            // latest entry to the earliest exit. A box behind the start fails here too: from
            // (5,0,0) along +X the exit is at -4, below tMin = 0.
            tMax = std::min(tMax, t2);
            if (tMin > tMax)
                return false;
        }
        t = tMin;
        n = NxVec3();
        // A start inside the box has no entry face, so the hit is at distance 0 with the normal
        // facing back along the ray. RayCapsule and Raycast answer a start inside in the same way.
        if (iAxis >= 0)
            n[iAxis] = fSign;
        else
            n = -d; // starts inside
        return true;
    }

    // Capsule along Y from -h/2 to h/2 in its frame.
    bool RayCapsule(NxVec3 const & o, NxVec3 const & d, NxReal r, NxReal h, NxReal & t, NxVec3 & n)
    {
        NxReal const half = h * 0.5f;
        bool         bHit = false;
        NxReal       best = 1e30f;
        // The side: the infinite cylinder clipped to the segment.
        NxReal const a = d.x * d.x + d.z * d.z;
        NxReal const b = o.x * d.x + o.z * d.z;
        NxReal const c = o.x * o.x + o.z * o.z - r * r;
        // The start lies inside the straight part. A start inside a cap is found further down,
        // where RaySphere returns 0.
        if (c <= 0 && std::fabs(o.y) <= half)
        {
            t = 0;
            n = -d;
            return true;
        }
        // A ray along the axis has a = 0 and can't meet the side. Skipping the step avoids a
        // division by zero and leaves such rays to the caps.
        if (a > 1e-12f)
        {
            NxReal const disc = b * b - a * c;
            if (disc >= 0)
            {
                // The smaller root is where the ray enters the cylinder. It counts if it lies
                // ahead of the start and its height is within the segment; beyond that the
                // infinite cylinder is not part of the capsule.
                NxReal const s = (-b - std::sqrt(disc)) / a;
                NxReal const y = o.y + d.y * s;
                if (s >= 0 && std::fabs(y) <= half)
                {
                    best = s, bHit = true;
                    // The point on the side is r away from the axis, so dividing its XZ part by r
                    // gives a unit normal without a square root.
                    n = NxVec3(o.x + d.x * s, 0, o.z + d.z * s) * (1.0f / r);
                }
            }
        }
        // Both caps are tried and the nearest accepted hit is kept. With r = 1, h = 2 and a ray
        // from (0,5,0) straight down, the lower sphere is met at s = 5, y = 0, and is refused as
        // inside the capsule; the upper one is met at s = 3, y = 2, and counts with the normal
        // (0,1,0).
        for (NxReal cy : {-half, half})
        {
            NxReal s;
            if (RaySphere(o, d, NxVec3(0, cy, 0), r, s) && s < best)
            {
                NxVec3 const p = o + d * s;
                // Only the cap's outer half counts; the side test owns the rest.
                if ((cy > 0 && p.y >= cy) || (cy < 0 && p.y <= cy) || s == 0)
                {
                    best = s, bHit = true;
                    n = (p - NxVec3(0, cy, 0)) * (1.0f / r);
                    if (s == 0)
                        n = -d;
                }
            }
        }
        t = best;
        return bHit;
    }

    // Collects the closest hit of a Bullet ray test, and with it the triangle index and a
    // world-space normal. Lowering m_closestHitFraction is what lets later, farther candidates be
    // dropped; a candidate at the same fraction replaces the earlier one.
    struct SRayResult : btCollisionWorld::RayResultCallback
    {
        btVector3 m_vecNormal;
        int       m_iTriangle = -1;
        btScalar  addSingleResult(btCollisionWorld::LocalRayResult & r, bool a_bNormalInWorld) override
        {
            if (r.m_hitFraction > m_closestHitFraction)
                return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject    = r.m_collisionObject;
            // Bullet reports the normal in world space or in the object's own space, as the flag
            // tells. The second case is rotated by the object's basis, so that readers of
            // m_vecNormal can rely on world space.
            m_vecNormal          = a_bNormalInWorld ? r.m_hitNormalLocal
                                                    : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            // Not all shapes supply local information; a convex hull has no triangles to name. The
            // -1 then makes Raycast report face 0 and take the shape's own material.
            m_iTriangle          = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            return r.m_hitFraction;
        }
    };
} // namespace

// Spheres, boxes and capsules are solved by formula in the shape's frame, convex and triangle
// meshes by Bullet in world space. The ray direction must have unit length, since the parameter t
// is used as a distance. On a miss a_Hit is left untouched.
bool CShapeCore::Raycast(NxRay const & a_Ray, NxReal a_fMaxDist, NxU32 a_u32Hints, NxRaycastHit & a_Hit) const
{
    (void)a_u32Hints;
    NxMat34 const Pose = GlobalPose();
    NxMat34 const Inv  = Pose.inverseRT();
    NxVec3 const  o    = Inv * a_Ray.orig;
    // The direction is turned by the rotation alone; a translation would corrupt it. A rigid
    // transform keeps lengths, so t found in the local frame is also the world distance.
    NxVec3 const  d    = Inv.M * a_Ray.dir;
    NxReal        t    = 0;
    NxVec3        n;
    NxU32         u32Face = 0;
    bool          bHit    = false;
    switch (m_enuType)
    {
    case NX_SHAPE_SPHERE:
        bHit = RaySphere(o, d, NxVec3(), m_fRadius, t);
        if (bHit)
        {
            // The sphere's centre is the origin of this frame, so the hit point itself gives the
            // normal's direction. At t = 0 the start lies within the sphere, or on it, and the
            // point says little about a surface, so the reversed ray direction takes its place.
            n = o + d * t;
            n.normalize();
            if (t == 0)
                n = -d;
        }
        break;
    case NX_SHAPE_BOX:
        bHit = RayBox(o, d, m_vecDimensions, t, n);
        break;
    case NX_SHAPE_CAPSULE:
        bHit = RayCapsule(o, d, m_fRadius, m_fHeight, t, n);
        break;
    case NX_SHAPE_CONVEX:
    case NX_SHAPE_MESH:
    {
        // Unlike the cases above, this one needs the Bullet geometry, and a segment of positive
        // length to test along.
        if (!m_pGeometry || a_fMaxDist <= 0)
            return false;
        // Bullet tests a segment, not an endless ray, so a huge maximum is cut to 1e7 to keep the
        // end point in a workable range. The fraction is scaled back by the same length: a hit at
        // 0.25 of a length of 100 is at distance 25.
        NxReal const      fLength = std::min(a_fMaxDist, 1e7f);
        btTransform       From(btMatrix3x3::getIdentity(), ToBt(a_Ray.orig));
        btTransform       To(btMatrix3x3::getIdentity(), ToBt(a_Ray.orig + a_Ray.dir * fLength));
        // A temporary object carries the shape for this one test. A solid shape of a dynamic actor
        // is only a child of the body's compound and has no collision object of its own, and this
        // way it can still be tested alone.
        btCollisionObject Object;
        Object.setCollisionShape(m_pGeometry.get());
        Object.setWorldTransform(ToBt(Pose));
        SRayResult Result;
        btCollisionWorld::rayTestSingle(From, To, &Object, m_pGeometry.get(), ToBt(Pose), Result);
        if (!Result.hasHit())
            return false;
        a_Hit.shape       = m_pShape;
        a_Hit.distance    = Result.m_closestHitFraction * fLength;
        a_Hit.worldImpact = a_Ray.orig + a_Ray.dir * a_Hit.distance;
        a_Hit.worldNormal = ToNx(Result.m_vecNormal.normalized());
        a_Hit.faceID = a_Hit.internalFaceID = Result.m_iTriangle >= 0 ? NxU32(Result.m_iTriangle) : 0;
        a_Hit.materialIndex                 = MaterialAt(Result.m_iTriangle);
        a_Hit.flags = NX_RAYCAST_SHAPE | NX_RAYCAST_IMPACT | NX_RAYCAST_NORMAL | NX_RAYCAST_FACE_INDEX |
                      NX_RAYCAST_DISTANCE | NX_RAYCAST_FACE_NORMAL | NX_RAYCAST_MATERIAL;
        return true;
    }
    default:
        return false;
    }
    // The formulas know nothing of the maximum distance, so a hit beyond it is turned into a miss
    // here, before the result is filled in.
    if (!bHit || t > a_fMaxDist)
        return false;
    a_Hit.shape       = m_pShape;
    a_Hit.distance    = t;
    a_Hit.worldImpact = a_Ray.orig + a_Ray.dir * t;
    // The normal was found in the shape's frame and is rotated back to world space. The impact
    // point needs no such step, as it is worked out on the world ray.
    a_Hit.worldNormal = Pose.M * n;
    a_Hit.faceID = a_Hit.internalFaceID = u32Face;
    a_Hit.materialIndex                 = m_Material;
    a_Hit.flags = NX_RAYCAST_SHAPE | NX_RAYCAST_IMPACT | NX_RAYCAST_NORMAL | NX_RAYCAST_FACE_INDEX |
                  NX_RAYCAST_DISTANCE | NX_RAYCAST_FACE_NORMAL | NX_RAYCAST_MATERIAL;
    return true;
}

template <class TBase> NxActor & TShape<TBase>::getActor() const
{
    return *m_pActor;
}

// Groups run from 0 to 31, and a larger number is ignored. A group plays no part in the geometry,
// so the scene refilters the actor and no rebuild is needed.
template <class TBase> void TShape<TBase>::setGroup(NxCollisionGroup g)
{
    if (g >= 32 || !m_pActor->Writable("NxShape::setGroup"))
        return;
    m_Group = g;
    m_pActor->m_pScene->Refilter(m_pActor);
}

template <class TBase> void TShape<TBase>::setFlag(NxShapeFlag f, bool v)
{
    if (!m_pActor->Writable("NxShape::setFlag"))
        return;
    // Being report-only decides which Bullet object a shape gets: a ghost of its own, or a place
    // in the compound or a static object. A change of that state therefore needs a rebuild, while
    // other flags need just the new filtering. The old state must be read before the flags change.
    bool const bWasReportOnly = IsReportOnly();
    m_u32Flags                = v ? (m_u32Flags | NxU32(f)) : (m_u32Flags & ~NxU32(f));
    if (bWasReportOnly != IsReportOnly())
        m_pActor->RebuildBody();
    m_pActor->m_pScene->Refilter(m_pActor);
}

template <class TBase> void TShape<TBase>::setSkinWidth(NxReal w)
{
    if (!std::isfinite(w) || !m_pActor->Writable("NxShape::setSkinWidth"))
        return;
    // A negative width is accepted and returns the shape to the SDK's default (see Margin). The
    // margin is fixed when the geometry is built, hence the rebuild.
    m_fSkinWidth = w;
    m_pActor->RebuildBody();
}

template <class TBase> void TShape<TBase>::setLocalPose(NxMat34 const & m)
{
    if (!m.t.isFinite() || !m.M.isFinite() || !m_pActor->Writable("NxShape::setLocalPose"))
        return;
    m_matLocal = m;
    m_pActor->RebuildBody();
}

// Null is allowed and takes the skeleton off. Setting the same skeleton again leaves its count as
// it was, one down and one up. ApplyBodyFlags then works out the sweep radius anew; on a static
// actor it does nothing.
template <class TBase> void TShape<TBase>::setCCDSkeleton(NxCCDSkeleton * s)
{
    if (!m_pActor->Writable("NxShape::setCCDSkeleton"))
        return;
    if (m_pSkeleton)
        --m_pSkeleton->m_u32References;
    m_pSkeleton = static_cast<CCCDSkeleton *>(s);
    if (m_pSkeleton)
        ++m_pSkeleton->m_u32References;
    m_pActor->ApplyBodyFlags();
}

void CBoxShape::setDimensions(NxVec3 const & v)
{
    // The dimensions are half extents, so a box of (1,1,1) is 2 wide along each axis. Bad values
    // are ignored without a report and the old size stays.
    if (!v.isFinite() || v.x <= 0 || v.y <= 0 || v.z <= 0 || !m_pActor->Writable("NxBoxShape::setDimensions"))
        return;
    m_vecDimensions = v;
    m_pActor->RebuildBody();
}

void CBoxShape::getWorldOBB(NxBox & obb) const
{
    NxMat34 const Pose = GlobalPose();
    obb                = NxBox(Pose.t, m_vecDimensions, Pose.M);
}

void CSphereShape::setRadius(NxReal r)
{
    if (!std::isfinite(r) || r <= 0 || !m_pActor->Writable("NxSphereShape::setRadius"))
        return;
    m_fRadius = r;
    m_pActor->RebuildBody();
}

void CSphereShape::getWorldSphere(NxSphere & s) const
{
    s = NxSphere(GlobalPose().t, m_fRadius);
}

void CCapsuleShape::setDimensions(NxReal r, NxReal h)
{
    // A height of 0 is allowed and gives a sphere, but the radius must be positive: RayCapsule
    // divides by it.
    if (!std::isfinite(r) || !std::isfinite(h) || r <= 0 || h < 0 ||
        !m_pActor->Writable("NxCapsuleShape::setDimensions"))
        return;
    m_fRadius = r, m_fHeight = h;
    m_pActor->RebuildBody();
}

void CCapsuleShape::getWorldCapsule(NxCapsule & c) const
{
    NxMat34 const Pose = GlobalPose();
    // Column 1 of the rotation is the capsule's Y axis in world space. Half the height to each
    // side of the centre gives the segment's ends, so a height of 2 puts them 1 away from the
    // centre; the caps reach a radius further.
    NxVec3 const  Axis = Pose.M.getColumn(1) * (m_fHeight * 0.5f);
    c                  = NxCapsule(Pose.t - Axis, Pose.t + Axis, m_fRadius);
}

// Returns how many triangles overlap, which can be more than were written: with max = 4 and 10
// overlaps, 4 indices are stored and 10 is returned. A null out just counts. The test compares
// bounding boxes in world space, so a triangle near the box can be listed without touching it. The
// cost grows with the whole mesh.
NxU32 CTriangleMeshShape::overlapAABBTriangles(NxBounds3 const & b, NxU32 * out, NxU32 max) const
{
    NxMat34 const Pose = GlobalPose();
    NxU32         n    = 0;
    NxU32 const   u32T = m_pTriangleMesh->getCount(0, 1);
    for (NxU32 t = 0; t < u32T; ++t)
    {
        NxBounds3 Tri;
        for (int c = 0; c < 3; ++c)
            Tri.include(Pose * m_pTriangleMesh->m_arrVertices[m_pTriangleMesh->m_arrIndices[t * 3 + c]]);
        if (!Tri.intersects(b))
            continue;
        if (out && n < max)
            out[n] = t;
        ++n;
    }
    return n;
}

bool CTriangleMeshShape::getTriangle(NxU32 index, NxVec3 & a, NxVec3 & b, NxVec3 & c) const
{
    if (index >= m_pTriangleMesh->getCount(0, 1))
        return false;
    NxMat34 const Pose = GlobalPose();
    // The index is widened before it is multiplied by 3, so the product can't wrap in 32 bits for
    // a large mesh. The corners are returned in world space.
    NxU32 const * i    = &m_pTriangleMesh->m_arrIndices[size_t(index) * 3];
    a                  = Pose * m_pTriangleMesh->m_arrVertices[i[0]];
    b                  = Pose * m_pTriangleMesh->m_arrVertices[i[1]];
    c                  = Pose * m_pTriangleMesh->m_arrVertices[i[2]];
    return true;
}

// The TShape members are defined in a source file, so they have to be instantiated here for other
// units to link against them. A new shape class on top of TShape needs its line too.
template class physx_impl::TShape<NxBoxShape>;
template class physx_impl::TShape<NxSphereShape>;
template class physx_impl::TShape<NxCapsuleShape>;
template class physx_impl::TShape<NxConvexShape>;
template class physx_impl::TShape<NxTriangleMeshShape>;

namespace
{
    // A shape object from its descriptor, or null when the descriptor is bad.
    CShapeCore * MakeShape(NxShapeDesc const & d)
    {
        // The checks that lead to null come before the allocation in their case, so a refusal
        // leaves neither a half-made shape nor a raised reference count. The result has no actor,
        // id or geometry; AddShape and RebuildBody supply them.
        if (!d.isValid())
            return nullptr;
        CShapeCore * p = nullptr;
        switch (d.type())
        {
        case NX_SHAPE_BOX:
        {
            auto * s           = new CBoxShape;
            s->m_vecDimensions = static_cast<NxBoxShapeDesc const &>(d).dimensions;
            p                  = s;
            break;
        }
        case NX_SHAPE_SPHERE:
        {
            auto * s     = new CSphereShape;
            s->m_fRadius = static_cast<NxSphereShapeDesc const &>(d).radius;
            p            = s;
            break;
        }
        case NX_SHAPE_CAPSULE:
        {
            auto const & c       = static_cast<NxCapsuleShapeDesc const &>(d);
            auto *       s       = new CCapsuleShape;
            s->m_fRadius         = c.radius;
            s->m_fHeight         = c.height;
            s->m_u32CapsuleFlags = c.flags;
            p                    = s;
            break;
        }
        case NX_SHAPE_CONVEX:
        {
            auto * s         = new CConvexShape;
            s->m_pConvexMesh = static_cast<CConvexMesh *>(static_cast<NxConvexShapeDesc const &>(d).meshData);
            // The reference is given back by the destructor of CShapeCore, so deleting a shape
            // that was never attached to an actor also restores the count.
            ++s->m_pConvexMesh->m_u32References;
            p = s;
            break;
        }
        case NX_SHAPE_MESH:
        {
            auto * pMesh = static_cast<CTriangleMesh *>(static_cast<NxTriangleMeshShapeDesc const &>(d).meshData);
            // BuildGeometry wraps this tree, so a mesh without one can't become a shape.
            if (!pMesh->m_pBvh)
                return nullptr; // no triangles
            auto * s           = new CTriangleMeshShape;
            s->m_pTriangleMesh = pMesh;
            ++pMesh->m_u32References;
            p = s;
            break;
        }
        default:
            return nullptr;
        }
        p->m_enuType          = d.type();
        p->m_matLocal         = d.localPose;
        p->m_u32Flags         = d.shapeFlags;
        p->m_Group            = d.group;
        p->m_Material         = d.materialIndex;
        p->m_fSkinWidth       = d.skinWidth;
        p->m_fDensity         = d.density;
        p->m_fMass            = d.mass;
        p->m_strName          = d.name ? d.name : "";
        p->m_pShape->userData = d.userData;
        if (d.ccdSkeleton)
        {
            p->m_pSkeleton = static_cast<CCCDSkeleton *>(d.ccdSkeleton);
            ++p->m_pSkeleton->m_u32References;
        }
        return p;
    }

    // Supplies the volume from which updateMassFromShapes derives a mass. Types without a formula,
    // triangle meshes among them, give 0.
    NxReal Volume(CShapeCore const & s)
    {
        switch (s.m_enuType)
        {
        case NX_SHAPE_BOX:
            // The dimensions are half extents, so the full volume is (2x)(2y)(2z), which is where
            // the 8 comes from.
            return 8 * s.m_vecDimensions.x * s.m_vecDimensions.y * s.m_vecDimensions.z;
        case NX_SHAPE_SPHERE:
            return 4.0f / 3.0f * g_fPi * s.m_fRadius * s.m_fRadius * s.m_fRadius;
        case NX_SHAPE_CAPSULE:
            // A cylinder of the given height plus one whole sphere made of the two caps. For r = 1
            // and h = 2 this is pi * (2 + 4/3), about 10.47.
            return g_fPi * s.m_fRadius * s.m_fRadius * (s.m_fHeight + 4.0f / 3.0f * s.m_fRadius);
        case NX_SHAPE_CONVEX:
        {
            // The hull's box: a hull's volume is not kept, and mass only
            // needs to be plausible.
            NxBounds3 b;
            for (NxVec3 const & v : s.m_pConvexMesh->m_arrVertices)
                b.include(v);
            NxVec3 const e = b.max - b.min;
            // Half the bounding box stands in for the hull: vertices that span 2 x 2 x 2 count as
            // a volume of 4.
            return e.x * e.y * e.z * 0.5f;
        }
        default:
            return 0;
        }
    }
} // namespace

// ---------------------------------------------------------------------------
// Actors
// ---------------------------------------------------------------------------

CActor::CActor(CScene & a_Scene, NxU32 a_u32Id) : m_pScene(&a_Scene), m_u32Id(a_u32Id)
{
    Count(&PhysXTestCounters::actors);
}

CActor::~CActor()
{
    // The Bullet objects hold raw pointers to the shapes' geometry, so they must be out of the
    // world and deleted before the shapes go. The scene's id map is cleared along with each shape,
    // so that a lookup can't return a dead one.
    RemoveFromWorld(true);
    for (NxShape * p : m_arrShapes)
    {
        CShapeCore * c = Core(p);
        delete c->m_pObject;
        m_pScene->m_mapShapesById.erase(c->m_u32Id);
        delete c;
    }
    Count(&PhysXTestCounters::shapes, -int(m_arrShapes.size()));
    Count(&PhysXTestCounters::actors, -1);
}

NxScene & CActor::getScene() const
{
    return *m_pScene;
}

bool CActor::Writable(char const * a_pcCall) const
{
    return m_pScene->Writable(a_pcCall);
}

// Takes the body and the shapes' own objects out of the world. The shapes' objects are deleted in
// either case, while the body and its compound are kept when a_bDeleteBody is false, so that
// RebuildBody can reuse the body with its velocities and state.
void CActor::RemoveFromWorld(bool a_bDeleteBody)
{
    btDiscreteDynamicsWorld & World = *m_pScene->m_pWorld;
    for (NxShape * p : m_arrShapes)
    {
        CShapeCore * c = Core(p);
        if (c->m_pObject)
        {
            World.removeCollisionObject(c->m_pObject);
            delete c->m_pObject;
            c->m_pObject = nullptr;
        }
        c->m_iChild = -1;
    }
    if (m_pBody)
    {
        World.removeRigidBody(m_pBody.get());
        if (a_bDeleteBody)
            m_pBody.reset();
    }
    if (a_bDeleteBody)
        m_pCompound.reset();
}

// Registers the shape with the actor and the scene under a fresh id and hands its ownership to the
// actor, whose destructor deletes it. No geometry or Bullet object is made here, so RebuildBody
// has to follow before the shape takes part in the world.
void CActor::AddShape(CShapeCore * a_pShape)
{
    a_pShape->m_pActor                           = this;
    a_pShape->m_u32Id                            = m_pScene->NextId();
    m_pScene->m_mapShapesById[a_pShape->m_u32Id] = a_pShape;
    m_arrShapes.push_back(a_pShape->m_pShape);
    Count(&PhysXTestCounters::shapes);
}

// Brings the Bullet side in line with the actor's fields and shapes. A dynamic actor gets one body
// with a compound of its solid shapes; static shapes and report-only ones get an object each.
// Setters whose change reaches geometry, child poses or the kinematic state end here. Pose,
// velocities and sleep state are read first, since the steps below overwrite them.
void CActor::RebuildBody()
{
    // Keep the pose and the motion across the rebuild.
    NxMat34 const Pose   = getGlobalPose();
    btVector3     vecLin = m_pBody ? m_pBody->getLinearVelocity() : btVector3(0, 0, 0);
    btVector3     vecAng = m_pBody ? m_pBody->getAngularVelocity() : btVector3(0, 0, 0);
    int const     iState = m_pBody ? m_pBody->getActivationState() : ACTIVE_TAG;
    RemoveFromWorld(false);
    m_matPose                       = Pose;
    btDiscreteDynamicsWorld & World = *m_pScene->m_pWorld;
    // A triangle mesh may carry a material per triangle: its contacts take
    // their friction from the triangle touched (ContactAdded).
    int iFlagsAll = 0;
    // One mesh among the shapes is enough to set the flag on the body and on the separate objects
    // of the whole actor, as iFlagsAll goes into both sets of collision flags below.
    for (NxShape * p : m_arrShapes)
        if (Core(p)->m_pTriangleMesh)
            iFlagsAll |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    // The old compound still holds the old geometry until the new one is in.
    std::unique_ptr<btCompoundShape>               pOldCompound = std::move(m_pCompound);
    // The body keeps pointing at the old compound, and that at the old geometries, until
    // setCollisionShape below. Holding both in locals delays their deletion to the end of the
    // function, when nothing refers to them.
    std::vector<std::unique_ptr<btCollisionShape>> arrOld;
    for (NxShape * p : m_arrShapes)
    {
        CShapeCore * c = Core(p);
        arrOld.push_back(std::move(c->m_pGeometry));
        c->BuildGeometry();
    }
    if (m_bDynamic)
    {
        m_pCompound.reset(new btCompoundShape(false));
        // Bullet puts a body's origin at its centre of mass, so the children are placed relative
        // to the mass frame and the body at Pose * m_matMassLocal. With the mass frame at y = 1
        // and a shape at y = 3, the child sits at 2; for an actor at y = 10 the body is at 11, and
        // the shape is at 13 as expected.
        btTransform const MassInv = ToBt(m_matMassLocal.inverseRT());
        for (NxShape * p : m_arrShapes)
        {
            CShapeCore * c = Core(p);
            if (c->IsReportOnly())
                continue;
            // The child's index is the count before it is added. Report-only shapes are skipped,
            // so this can differ from the position in m_arrShapes, and those shapes keep the -1
            // from RemoveFromWorld.
            c->m_iChild = m_pCompound->getNumChildShapes();
            m_pCompound->addChildShape(MassInv * ToBt(c->m_matLocal), c->m_pGeometry.get());
        }
        // Bullet expects a kinematic body to have no mass, so zeros are passed and the real values
        // stay in the fields, ready for when the actor becomes dynamic again.
        btScalar const  fMass    = IsKinematic() ? 0.0f : m_fMass;
        btVector3 const vecInert = IsKinematic() ? btVector3(0, 0, 0) : ToBt(m_vecInertia);
        // The body is created once and reused by later rebuilds. It has no motion state, so its
        // world transform is the one source of its pose.
        if (!m_pBody)
        {
            btRigidBody::btRigidBodyConstructionInfo Info(fMass, nullptr, m_pCompound.get(), vecInert);
            Info.m_restitution = 0;
            m_pBody.reset(new btRigidBody(Info));
            m_pBody->setUserIndex(EObjectKind_Body);
            m_pBody->setUserPointer(this);
        }
        m_pBody->setCollisionShape(m_pCompound.get());
        m_pBody->setMassProps(fMass, vecInert);
        m_pBody->setDamping(m_fLinearDamping, m_fAngularDamping);
        btTransform const t = ToBt(Pose * m_matMassLocal);
        m_pBody->setWorldTransform(t);
        // The interpolation transform is moved along, so that Bullet does not take the difference
        // between old and new place for motion.
        m_pBody->setInterpolationWorldTransform(t);
        // This must follow setMassProps, which marks a body of zero mass as static. A kinematic
        // body has zero mass here and must carry the kinematic flag instead. It must also come
        // before addRigidBody, which reads these flags to choose the collision group.
        int iFlags = (m_pBody->getCollisionFlags() | iFlagsAll) &
                     ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE |
                       btCollisionObject::CF_STATIC_OBJECT);
        if (IsKinematic())
            iFlags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        if (m_u32ActorFlags & NX_AF_DISABLE_RESPONSE)
            iFlags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        m_pBody->setCollisionFlags(iFlags);
        // The plain setActivationState refuses to leave DISABLE_DEACTIVATION, the state a
        // kinematic body is in. Forcing it lets a body that has just become dynamic fall asleep
        // again later.
        m_pBody->forceActivationState(ACTIVE_TAG);
        World.addRigidBody(m_pBody.get());
        if (!IsKinematic())
        {
            m_pBody->setLinearVelocity(vecLin);
            m_pBody->setAngularVelocity(vecAng);
        }
        else
        {
            m_pBody->setLinearVelocity(btVector3(0, 0, 0));
            m_pBody->setAngularVelocity(btVector3(0, 0, 0));
        }
        // Must come after addRigidBody, which can give the body the world's gravity;
        // ApplyBodyFlags then sets the gravity the flags ask for. It also puts a kinematic body
        // back into DISABLE_DEACTIVATION.
        ApplyBodyFlags();
        ApplySleepThresholds();
        // The earlier state is restored at the end, so that changing a shape does not wake a
        // sleeping body. A kinematic body is left out because it must stay active.
        if (iState == ISLAND_SLEEPING && !IsKinematic())
            m_pBody->setActivationState(ISLAND_SLEEPING);
    }
    for (NxShape * p : m_arrShapes)
    {
        CShapeCore * c = Core(p);
        if (m_bDynamic && !c->IsReportOnly())
            continue;
        // A static shape or a report-only shape: an object of its own.
        btCollisionObject * o = c->IsReportOnly() ? new btGhostObject : new btCollisionObject;
        o->setCollisionShape(c->m_pGeometry.get());
        // ActorOf reads index and pointer together: for both kinds set here the pointer is the
        // shape, and the actor is found through it.
        o->setUserIndex(c->IsReportOnly() ? EObjectKind_Ghost : EObjectKind_Static);
        o->setUserPointer(c);
        o->setWorldTransform(ToBt(Pose * c->m_matLocal));
        int iFlags = o->getCollisionFlags() | iFlagsAll;
        if (c->IsReportOnly() || (m_u32ActorFlags & NX_AF_DISABLE_RESPONSE))
            iFlags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        if (!c->IsReportOnly())
            iFlags |= btCollisionObject::CF_STATIC_OBJECT;
        o->setCollisionFlags(iFlags);
        // Bullet skips a pair when neither object is active. Keeping the ghost active means that a
        // body that has fallen asleep inside it is still processed.
        if (c->IsReportOnly())
            o->setActivationState(DISABLE_DEACTIVATION);
        c->m_pObject = o;
        World.addCollisionObject(o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    }
}

// Moves the shapes' separate objects to where the actor is now. It reads getGlobalPose, so the
// body's transform must be set first, as setGlobalPose does. The bounds are refreshed at once, so
// that queries made before the next step find the objects in their new place.
void CActor::SyncShapeObjects()
{
    NxMat34 const Pose = getGlobalPose();
    for (NxShape * p : m_arrShapes)
    {
        CShapeCore * c = Core(p);
        if (!c->m_pObject)
            continue;
        c->m_pObject->setWorldTransform(ToBt(Pose * c->m_matLocal));
        m_pScene->m_pWorld->updateSingleAabb(c->m_pObject);
    }
    if (m_pBody)
        m_pScene->m_pWorld->updateSingleAabb(m_pBody.get());
}

// Passes the body flags, gravity and continuous collision settings on to Bullet without a rebuild.
// It does not switch a body to or from kinematic; raiseBodyFlag and clearBodyFlag rebuild for
// that. A static actor has no body and is left alone.
void CActor::ApplyBodyFlags()
{
    if (!m_pBody)
        return;
    btVector3 Lin(1, 1, 1), Ang(1, 1, 1);
    for (int a = 0; a < 3; ++a)
    {
        // The flags for X, Y and Z are neighbouring bits, so shifting the X flag by the axis
        // number gives that axis: a = 2 tests Z. A factor of 0 stops forces and impulses from
        // changing the velocity along that axis.
        if (m_u32BodyFlags & (NX_BF_FROZEN_POS_X << a))
            Lin[a] = 0;
        if (m_u32BodyFlags & (NX_BF_FROZEN_ROT_X << a))
            Ang[a] = 0;
    }
    m_pBody->setLinearFactor(Lin);
    m_pBody->setAngularFactor(Ang);
    if (m_u32BodyFlags & NX_BF_DISABLE_GRAVITY)
    {
        // Setting gravity to zero is not enough, since Bullet hands out the world's gravity when a
        // body is added or the world's value changes. The flag exempts this body from that.
        m_pBody->setFlags(m_pBody->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        m_pBody->setGravity(btVector3(0, 0, 0));
    }
    else
    {
        m_pBody->setFlags(m_pBody->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        m_pBody->setGravity(ToBt(m_pScene->m_Desc.gravity));
    }
    if (IsKinematic())
        m_pBody->setActivationState(DISABLE_DEACTIVATION);
    // Continuous collision: on while a shape carries a skeleton and the SDK
    // has it switched on.
    NxReal fRadius = 0;
    // The smallest skeleton decides the sweep radius, so that the swept sphere fits the thinnest
    // shape: half sizes of 0.5 and 0.2 give 0.2. The value 0 means that no skeleton has been found
    // yet.
    for (NxShape * p : m_arrShapes)
        if (CShapeCore * c = Core(p); c->m_pSkeleton)
            fRadius = fRadius > 0 ? std::min(fRadius, c->m_pSkeleton->m_fSmallestHalfSize)
                                  : c->m_pSkeleton->m_fSmallestHalfSize;
    CSDK const * pSDK = CurrentSDK();
    bool const   bCCD = fRadius > 0 && pSDK && pSDK->getParameter(NX_CONTINUOUS_CD) != 0;
    // In Bullet a motion threshold of 0 turns continuous collision off for the body, so switching
    // off needs no separate call.
    m_pBody->setCcdMotionThreshold(bCCD ? m_fCCDThreshold : 0);
    m_pBody->setCcdSweptSphereRadius(bCCD ? fRadius : 0);
}

void CActor::ApplySleepThresholds()
{
    if (!m_pBody)
        return;
    CSDK const * pSDK = CurrentSDK();
    // A negative threshold means that the SDK's default applies. That default is stored as a
    // squared speed while Bullet wants the speed itself, hence the root: 0.04 becomes 0.2. The
    // actor's own value is already a speed.
    NxReal const fLin = m_fSleepLinear >= 0
                            ? m_fSleepLinear
                            : std::sqrt(pSDK ? pSDK->getParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED) : 0);
    NxReal const fAng = m_fSleepAngular >= 0
                            ? m_fSleepAngular
                            : std::sqrt(pSDK ? pSDK->getParameter(NX_DEFAULT_SLEEP_ANG_VEL_SQUARED) : 0);
    m_pBody->setSleepingThresholds(fLin, fAng);
}

void CActor::ApplyMassProperties()
{
    if (!m_pBody || IsKinematic())
        return;
    // The centre of mass moved: the children move with it.
    RebuildBody();
}

// Derives mass, inertia and mass frame from the solid shapes. Their geometry must have been built,
// so a RebuildBody has to come before it, as in createActor. False means that nothing was changed.
bool CActor::updateMassFromShapes(NxReal density, NxReal totalMass)
{
    if (!m_bDynamic || !Writable("NxActor::updateMassFromShapes"))
        return false;
    if (!std::isfinite(density) || !std::isfinite(totalMass) || density < 0 || totalMass < 0)
        return false;
    std::vector<CShapeCore *> arrSolid;
    std::vector<btScalar>     arrMasses;
    NxReal                    fMass = 0;
    btCompoundShape           Compound(false);
    for (NxShape * p : m_arrShapes)
    {
        CShapeCore * c = Core(p);
        if (c->IsReportOnly() || c->m_enuType == NX_SHAPE_MESH || !c->m_pGeometry)
            continue;
        // A mass set on the shape wins, then the density passed in, then the shape's own density.
        // A box with half extents of 0.5 has volume 1, so density 10 gives it mass 10.
        NxReal const m = c->m_fMass > 0 ? c->m_fMass : Volume(*c) * (density > 0 ? density : c->m_fDensity);
        arrSolid.push_back(c);
        arrMasses.push_back(m);
        fMass += m;
        Compound.addChildShape(ToBt(c->m_matLocal), c->m_pGeometry.get());
    }
    if (arrSolid.empty() || fMass <= 0)
        return false;
    if (totalMass > 0)
    {
        // The shares are scaled so that they add up to the wanted total: masses 2 and 6 with a
        // total of 4 become 1 and 3. fMass is still the old sum here and must not be replaced
        // before the loop is done.
        for (btScalar & m : arrMasses)
            m *= totalMass / fMass;
        fMass = totalMass;
    }
    btTransform Principal;
    btVector3   Inertia;
    // Bullet returns the centre of mass with the principal axes as a transform in the actor's
    // frame, and the inertia as its three values about those axes. These are the forms
    // m_matMassLocal and m_vecInertia are kept in.
    Compound.calculatePrincipalAxisTransform(arrMasses.data(), Principal, Inertia);
    m_fMass        = fMass;
    m_vecInertia   = ToNx(Inertia);
    m_matMassLocal = ToNx(Principal);
    RebuildBody();
    return true;
}

// Teleports the actor. A static actor's pose lives in m_matPose, a dynamic one's in its body. The
// position and orientation setters go through here, so the checks for finite values and write
// access are made in this one place.
void CActor::setGlobalPose(NxMat34 const & m)
{
    if (!m.t.isFinite() || !m.M.isFinite() || !Writable("NxActor::setGlobalPose"))
        return;
    m_matPose = m;
    if (m_pBody)
    {
        btTransform const t = ToBt(m * m_matMassLocal);
        m_pBody->setWorldTransform(t);
        m_pBody->setInterpolationWorldTransform(t);
        // A target still waiting from moveGlobalPose belongs to the old place and would pull a
        // kinematic body back from the new one.
        m_bHasTarget = false;
        // A body put somewhere else is awake there.
        if (!IsKinematic())
            m_pBody->activate(true);
    }
    SyncShapeObjects();
}

void CActor::setGlobalPosition(NxVec3 const & v)
{
    NxMat34 m = getGlobalPose();
    m.t       = v;
    setGlobalPose(m);
}

void CActor::setGlobalOrientation(NxMat33 const & r)
{
    NxMat34 m = getGlobalPose();
    m.M       = r;
    setGlobalPose(m);
}

void CActor::setGlobalOrientationQuat(NxQuat const & q)
{
    setGlobalOrientation(NxMat33(q));
}

// Undoes the mass offset that was applied when the body was placed: a body at y = 11 with its mass
// frame at 1 gives an actor at 10. With a body, m_matPose is not consulted, since the simulation
// moves the body and not that field.
NxMat34 CActor::getGlobalPose() const
{
    if (m_pBody)
        return ToNx(m_pBody->getWorldTransform()) * m_matMassLocal.inverseRT();
    return m_matPose;
}

NxQuat CActor::getGlobalOrientationQuat() const
{
    NxQuat q;
    getGlobalPose().M.toQuat(q);
    return q;
}

// Records a target for a kinematic actor and moves nothing by itself. A second call before the
// target is used replaces the first.
void CActor::moveGlobalPose(NxMat34 const & m)
{
    if (!IsKinematic() || !m.t.isFinite() || !m.M.isFinite() || !Writable("NxActor::moveGlobalPose"))
        return;
    m_bHasTarget = true;
    m_matTarget  = m;
}

void CActor::moveGlobalPosition(NxVec3 const & v)
{
    // Starts from the waiting target if there is one, so that a position and an orientation given
    // one after the other combine. Starting from the current pose would make the second call undo
    // the first. moveGlobalOrientation does the same.
    NxMat34 m = m_bHasTarget ? m_matTarget : getGlobalPose();
    m.t       = v;
    moveGlobalPose(m);
}

void CActor::moveGlobalOrientation(NxMat33 const & r)
{
    NxMat34 m = m_bHasTarget ? m_matTarget : getGlobalPose();
    m.M       = r;
    moveGlobalPose(m);
}

NxShape * CActor::createShape(NxShapeDesc const & d)
{
    // The order matters: a call refused by Writable does not use up a failure prepared by
    // TakeFailure, because the second test is not reached then.
    if (!Writable("NxActor::createShape") || TakeFailure(PHYSXTEST_FAIL_SHAPE))
        return nullptr;
    if (m_bDynamic && !IsKinematic() && d.type() == NX_SHAPE_MESH)
    {
        ReportError(NXE_INVALID_PARAMETER, "createShape: a triangle mesh needs a static or kinematic actor", __FILE__,
                    __LINE__);
        return nullptr;
    }
    if (d.materialIndex >= m_pScene->m_arrMaterials.size())
        return nullptr;
    CShapeCore * p = MakeShape(d);
    if (!p)
    {
        ReportError(NXE_INVALID_PARAMETER, "createShape: shape descriptor invalid", __FILE__, __LINE__);
        return nullptr;
    }
    AddShape(p);
    // Builds the geometry and places the shape in the world before it is returned. Mass and
    // inertia stay as they were; updateMassFromShapes is a separate call.
    RebuildBody();
    return p->m_pShape;
}

void CActor::releaseShape(NxShape & s)
{
    if (!Writable("NxActor::releaseShape"))
        return;
    auto it = std::find(m_arrShapes.begin(), m_arrShapes.end(), &s);
    if (it == m_arrShapes.end())
        return;
    // Must come before the erase, because RemoveFromWorld walks m_arrShapes and would not find
    // this shape's own object afterwards. Deleting the shape also frees its geometry, so the body
    // stays out of the world until the rebuild gives it a new compound. The caller's reference is
    // dead from then on.
    RemoveFromWorld(false);
    CShapeCore * c = Core(&s);
    m_arrShapes.erase(it);
    m_pScene->m_mapShapesById.erase(c->m_u32Id);
    delete c;
    Count(&PhysXTestCounters::shapes, -1);
    RebuildBody();
}

void CActor::raiseActorFlag(NxActorFlag f)
{
    if (!Writable("NxActor::raiseActorFlag"))
        return;
    m_u32ActorFlags |= NxU32(f);
    RebuildBody();
}

void CActor::clearActorFlag(NxActorFlag f)
{
    if (!Writable("NxActor::clearActorFlag"))
        return;
    m_u32ActorFlags &= ~NxU32(f);
    RebuildBody();
}

void CActor::raiseBodyFlag(NxBodyFlag f)
{
    if (!m_bDynamic || !Writable("NxActor::raiseBodyFlag"))
        return;
    bool const bKinematic = IsKinematic();
    m_u32BodyFlags |= NxU32(f);
    // Turning kinematic changes mass, collision flags and activation, which RebuildBody sets up
    // together. Raising a flag that is already set, or another one, needs just ApplyBodyFlags.
    if (bKinematic != IsKinematic())
        RebuildBody();
    else
        ApplyBodyFlags();
}

void CActor::clearBodyFlag(NxBodyFlag f)
{
    if (!m_bDynamic || !Writable("NxActor::clearBodyFlag"))
        return;
    bool const bKinematic = IsKinematic();
    m_u32BodyFlags &= ~NxU32(f);
    if (bKinematic != IsKinematic())
    {
        // The target was meant for a kinematic actor and has no use for a dynamic one. The body is
        // woken after the rebuild, so that it starts to move under gravity and contacts.
        m_bHasTarget = false;
        RebuildBody();
        if (m_pBody)
            m_pBody->activate(true);
    }
    else
        ApplyBodyFlags();
}

void CActor::setMass(NxReal m)
{
    if (!m_bDynamic || !std::isfinite(m) || m <= 0 || !Writable("NxActor::setMass"))
        return;
    m_fMass = m;
    // The inertia is left alone, not scaled with the mass. For a kinematic actor the value is just
    // stored, and RebuildBody applies it once the actor is dynamic again.
    if (m_pBody && !IsKinematic())
        m_pBody->setMassProps(m, ToBt(m_vecInertia));
}

void CActor::setCMassOffsetLocalPose(NxMat34 const & m)
{
    if (!m_bDynamic || !m.t.isFinite() || !m.M.isFinite() || !Writable("NxActor::setCMassOffsetLocalPose"))
        return;
    m_matMassLocal = m;
    ApplyMassProperties();
}

void CActor::setCMassOffsetLocalPosition(NxVec3 const & v)
{
    NxMat34 m = m_matMassLocal;
    m.t       = v;
    setCMassOffsetLocalPose(m);
}

void CActor::setMassSpaceInertiaTensor(NxVec3 const & v)
{
    // A zero component is allowed: Bullet treats it as an infinite inertia, so torques don't turn
    // the body about that axis.
    if (!m_bDynamic || !v.isFinite() || v.x < 0 || v.y < 0 || v.z < 0 ||
        !Writable("NxActor::setMassSpaceInertiaTensor"))
        return;
    m_vecInertia = v;
    if (m_pBody && !IsKinematic())
        m_pBody->setMassProps(m_fMass, ToBt(v));
}

void CActor::setLinearDamping(NxReal d)
{
    if (!std::isfinite(d) || d < 0 || !Writable("NxActor::setLinearDamping"))
        return;
    m_fLinearDamping = d;
    if (m_pBody)
        m_pBody->setDamping(m_fLinearDamping, m_fAngularDamping);
}

void CActor::setAngularDamping(NxReal d)
{
    if (!std::isfinite(d) || d < 0 || !Writable("NxActor::setAngularDamping"))
        return;
    m_fAngularDamping = d;
    if (m_pBody)
        m_pBody->setDamping(m_fLinearDamping, m_fAngularDamping);
}

void CActor::setLinearVelocity(NxVec3 const & v)
{
    if (!m_pBody || IsKinematic() || !v.isFinite() || !Writable("NxActor::setLinearVelocity"))
        return;
    m_pBody->setLinearVelocity(ToBt(v));
    // As the SDK's velocity setters do, a sleeping body given a velocity
    // wakes: asleep it would keep its place whatever it was given.
    if (v != NxVec3())
        m_pBody->activate(true);
}

NxVec3 CActor::getLinearVelocity() const
{
    return m_pBody ? ToNx(m_pBody->getLinearVelocity()) : NxVec3();
}

void CActor::setAngularVelocity(NxVec3 const & v)
{
    if (!m_pBody || IsKinematic() || !v.isFinite() || !Writable("NxActor::setAngularVelocity"))
        return;
    m_pBody->setAngularVelocity(ToBt(v));
    // Zero does not wake the body, since a sleeping body given no velocity has nothing to do.
    if (v != NxVec3())
        m_pBody->activate(true);
}

NxVec3 CActor::getAngularVelocity() const
{
    return m_pBody ? ToNx(m_pBody->getAngularVelocity()) : NxVec3();
}

// A negative value means that the actor has no limit of its own and the SDK's parameter applies,
// or 7 when there is no SDK.
NxReal CActor::getMaxAngularVelocity() const
{
    if (m_fMaxAngularVelocity >= 0)
        return m_fMaxAngularVelocity;
    CSDK const * pSDK = CurrentSDK();
    return pSDK ? pSDK->getParameter(NX_MAX_ANGULAR_VELOCITY) : 7.0f;
}

void CActor::setAngularMomentum(NxVec3 const & v)
{
    if (!m_pBody)
        return;
    // L = I w in the body's principal frame.
    btMatrix3x3 const & R = m_pBody->getWorldTransform().getBasis();
    // The body's basis includes the mass frame, so its axes are the principal ones and each
    // component can be divided by its own inertia. With the body unrotated, inertia (2,4,8) and L
    // = (2,4,8) give w = (1,1,1). An axis without inertia gets 0 instead of a division by zero.
    // The remaining checks are left to setAngularVelocity.
    btVector3           l = R.transpose() * ToBt(v);
    for (int a = 0; a < 3; ++a)
        l[a] = m_vecInertia[a] > 0 ? l[a] / m_vecInertia[a] : 0;
    setAngularVelocity(ToNx(R * l));
}

NxVec3 CActor::getAngularMomentum() const
{
    if (!m_pBody)
        return NxVec3();
    btMatrix3x3 const & R = m_pBody->getWorldTransform().getBasis();
    btVector3           w = R.transpose() * m_pBody->getAngularVelocity();
    for (int a = 0; a < 3; ++a)
        w[a] *= m_vecInertia[a];
    return ToNx(R * w);
}

void CActor::setCCDMotionThreshold(NxReal t)
{
    if (!std::isfinite(t) || t < 0 || !Writable("NxActor::setCCDMotionThreshold"))
        return;
    m_fCCDThreshold = t;
    ApplyBodyFlags();
}

namespace
{
    // The value to hand the library and whether it is a force (else an
    // impulse), for a mode of the stand-in's numbering.
    bool Convert(NxForceMode a_enuMode, NxReal a_fMass, NxVec3 const & a_vecIn, NxVec3 & a_vecOut, bool & a_bForce)
    {
        // Bullet knows forces and impulses only, so the other modes are turned into them through
        // the mass: a velocity change of 3 on mass 2 is an impulse of 6, and an acceleration of 3
        // is a force of 6. An unknown mode returns false, and the callers then apply nothing.
        switch (a_enuMode)
        {
        case NX_FORCE:
            a_vecOut = a_vecIn, a_bForce = true;
            return true;
        case NX_IMPULSE:
        case NX_SMOOTH_IMPULSE:
            a_vecOut = a_vecIn, a_bForce = false;
            return true;
        case NX_VELOCITY_CHANGE:
        case NX_SMOOTH_VELOCITY_CHANGE:
            a_vecOut = a_vecIn * a_fMass, a_bForce = false;
            return true;
        case NX_ACCELERATION:
            a_vecOut = a_vecIn * a_fMass, a_bForce = true;
            return true;
        default:
            return false;
        }
    }
} // namespace

void CActor::addForceAtPos(NxVec3 const & f, NxVec3 const & pos, NxForceMode mode, bool wakeup)
{
    if (!m_pBody || IsKinematic() || !f.isFinite() || !pos.isFinite() || !Writable("NxActor::addForce"))
        return;
    NxVec3 v;
    bool   bForce;
    if (!Convert(mode, m_fMass, f, v, bForce))
        return;
    // Bullet expects the point of attack relative to the centre of mass, in world axes. That
    // offset is what turns an off-centre push into a torque.
    btVector3 const Rel = ToBt(pos) - m_pBody->getCenterOfMassPosition();
    if (mode == NX_SMOOTH_IMPULSE || mode == NX_SMOOTH_VELOCITY_CHANGE)
    {
        // Smooth modes are gathered here and not applied at once. The turning part has to be
        // worked out now, with the present offset, because the point of attack is not stored.
        m_vecSmoothImpulse += ToBt(v);
        m_vecSmoothAngular += Rel.cross(ToBt(v));
    }
    else if (bForce)
        m_pBody->applyForce(ToBt(v), Rel);
    else
        m_pBody->applyImpulse(ToBt(v), Rel);
    if (wakeup)
        m_pBody->activate(true);
}

void CActor::addForce(NxVec3 const & f, NxForceMode mode, bool wakeup)
{
    if (!m_pBody)
        return;
    // Pushing at the centre of mass makes the offset zero, so the body gets no torque.
    addForceAtPos(f, ToNx(m_pBody->getCenterOfMassPosition()), mode, wakeup);
}

void CActor::addLocalForce(NxVec3 const & f, NxForceMode mode, bool wakeup)
{
    // The force is given in the actor's frame, so it is turned by the actor's rotation and not by
    // the body's, which also contains the mass frame.
    addForce(getGlobalPose().M * f, mode, wakeup);
}

void CActor::addTorque(NxVec3 const & t, NxForceMode mode, bool wakeup)
{
    if (!m_pBody || IsKinematic() || !t.isFinite() || !Writable("NxActor::addTorque"))
        return;
    NxVec3 v;
    bool   bForce;
    // Velocity changes and accelerations scale by the inertia about each axis.
    if (!Convert(mode, 1.0f, t, v, bForce))
        return;
    // Convert was given a mass of 1 and so left the vector as it was. For rotation the inertia
    // plays the part of the mass, and it differs by axis, so the scaling is done in the principal
    // frame: a change of 3 about an axis with inertia 4 becomes an angular impulse of 12.
    if (mode == NX_VELOCITY_CHANGE || mode == NX_SMOOTH_VELOCITY_CHANGE || mode == NX_ACCELERATION)
    {
        btMatrix3x3 const & R = m_pBody->getWorldTransform().getBasis();
        btVector3           l = R.transpose() * ToBt(t);
        for (int a = 0; a < 3; ++a)
            l[a] *= m_vecInertia[a];
        v = ToNx(R * l);
    }
    if (mode == NX_SMOOTH_IMPULSE || mode == NX_SMOOTH_VELOCITY_CHANGE)
        m_vecSmoothAngular += ToBt(v);
    else if (bForce)
        m_pBody->applyTorque(ToBt(v));
    else
        m_pBody->applyTorqueImpulse(ToBt(v));
    if (wakeup)
        m_pBody->activate(true);
}

bool CActor::isSleeping() const
{
    // A static actor has no body and counts as asleep. A kinematic one is held in
    // DISABLE_DEACTIVATION and so reports awake.
    return m_pBody ? m_pBody->getActivationState() == ISLAND_SLEEPING : true;
}

void CActor::wakeUp(NxReal counter)
{
    if (!m_pBody || IsKinematic() || !Writable("NxActor::wakeUp"))
        return;
    m_pBody->activate(true);
    // The body sleeps once it has spent the counter below its thresholds.
    NxReal const fCounter = std::isfinite(counter) ? std::max(0.0f, counter) : 0.4f;
    // Bullet counts the time a body has been slow and lets it sleep once that passes
    // gDeactivationTime. Starting the count part-way leaves the wanted rest: with a limit of 2 and
    // a counter of 0.4 it starts at 1.6. A counter above the limit starts at 0. activate resets
    // this time, so it must be called first.
    m_pBody->setDeactivationTime(std::max(0.0f, gDeactivationTime - fCounter));
}

// Velocities and forces are cleared before the state changes, so that the body does not resume its
// old motion when something wakes it.
void CActor::putToSleep()
{
    if (!m_pBody || IsKinematic() || !Writable("NxActor::putToSleep"))
        return;
    m_pBody->setLinearVelocity(btVector3(0, 0, 0));
    m_pBody->setAngularVelocity(btVector3(0, 0, 0));
    m_pBody->clearForces();
    m_pBody->setActivationState(ISLAND_SLEEPING);
}

void CActor::setSleepLinearVelocity(NxReal t)
{
    if (!std::isfinite(t))
        return;
    // A negative value is accepted and brings back the SDK's default, as ApplySleepThresholds
    // shows.
    m_fSleepLinear = t;
    ApplySleepThresholds();
}

void CActor::setSleepAngularVelocity(NxReal t)
{
    if (!std::isfinite(t))
        return;
    m_fSleepAngular = t;
    ApplySleepThresholds();
}

// ---------------------------------------------------------------------------
// Creation from a descriptor
// ---------------------------------------------------------------------------

NxActor * CScene::createActor(NxActorDesc const & d)
{
    {
        // What was asked for is recorded before the checks, so refused calls are recorded too. The
        // block ends the lock here, and the rest of the creation runs without it.
        std::lock_guard<std::mutex> Lock(Control().m_Mutex);
        Control().m_Last.actorFlags = d.flags;
        Control().m_Last.bodyFlags  = d.body ? d.body->flags : 0;
        Control().m_Last.shapeCount = d.shapeCount;
    }
    if (!Writable("NxScene::createActor") || TakeFailure(PHYSXTEST_FAIL_ACTOR))
        return nullptr;
    if (!d.isValid())
    {
        ReportError(NXE_INVALID_PARAMETER, "createActor: actor descriptor invalid", __FILE__, __LINE__);
        return nullptr;
    }
    // Material indices are checked for the whole descriptor before anything is allocated, so a
    // refusal at this point has nothing to undo.
    for (NxU32 i = 0; i < d.shapeCount; ++i)
        if (d.shapes[i]->materialIndex >= m_arrMaterials.size())
        {
            ReportError(NXE_INVALID_PARAMETER, "createActor: material index outside the table", __FILE__, __LINE__);
            return nullptr;
        }
    std::vector<CShapeCore *> arrShapes;
    for (NxU32 i = 0; i < d.shapeCount; ++i)
    {
        // The shapes are made before the actor. If one fails, those made so far are deleted, which
        // returns their mesh references; they are not yet in the scene's map or in the counters.
        // TakeFailure is asked once per shape, so a later shape can fail as well as the first.
        CShapeCore * p = TakeFailure(PHYSXTEST_FAIL_SHAPE) ? nullptr : MakeShape(*d.shapes[i]);
        if (!p)
        {
            for (CShapeCore * q : arrShapes)
                delete q;
            return nullptr;
        }
        arrShapes.push_back(p);
    }
    CActor * a         = new CActor(*this, NextId());
    a->m_bDynamic      = d.body != nullptr;
    a->m_matPose       = d.globalPose;
    a->m_Group         = d.group;
    a->m_u32ActorFlags = d.flags;
    a->userData        = d.userData;
    a->m_strName       = d.name ? d.name : "";
    for (CShapeCore * p : arrShapes)
        a->AddShape(p);
    if (d.body)
    {
        NxBodyDesc const & b     = *d.body;
        a->m_u32BodyFlags        = b.flags;
        a->m_fLinearDamping      = b.linearDamping;
        a->m_fAngularDamping     = b.angularDamping;
        a->m_fMaxAngularVelocity = b.maxAngularVelocity;
        a->m_fCCDThreshold       = b.CCDMotionThreshold;
        a->m_fSleepLinear        = b.sleepLinearVelocity;
        a->m_fSleepAngular       = b.sleepAngularVelocity;
        a->m_u32SolverIterations = b.solverIterationCount;
        a->m_fMass               = b.mass;
        a->m_vecInertia          = b.massSpaceInertia;
        a->m_matMassLocal        = b.massLocalPose;
        // This first rebuild makes the geometry that updateMassFromShapes needs; without it the
        // shapes would be skipped and no mass found.
        a->RebuildBody();
        if (d.shapeCount > 0 && (d.density > 0 || b.mass > 0))
        {
            // An inertia given by the caller wins over the computed one. updateMassFromShapes
            // still runs, since it settles the mass, and the caller's inertia and mass frame are
            // then put back on top.
            bool const bGiven = b.massSpaceInertia.magnitudeSquared() > 0;
            // A density takes precedence over a body mass. With density 10 the masses follow from
            // the volumes and no total is imposed; with density 0 and mass 4 the shapes' own
            // masses or densities set the proportions, which are scaled to a total of 4.
            a->updateMassFromShapes(d.density, d.density > 0 ? 0 : b.mass);
            if (bGiven)
            {
                a->m_vecInertia   = b.massSpaceInertia;
                a->m_matMassLocal = b.massLocalPose;
                a->RebuildBody();
            }
        }
        if (a->m_pBody && !a->IsKinematic())
        {
            // The starting motion is set after the last rebuild. A counter of 0 or less starts the
            // actor asleep; a positive one sets how long it stays awake while slow, by the same
            // sum as in wakeUp.
            a->m_pBody->setLinearVelocity(ToBt(b.linearVelocity));
            a->m_pBody->setAngularVelocity(ToBt(b.angularVelocity));
            if (b.wakeUpCounter <= 0)
                a->m_pBody->setActivationState(ISLAND_SLEEPING);
            else
                a->m_pBody->setDeactivationTime(std::max(0.0f, gDeactivationTime - b.wakeUpCounter));
        }
    }
    else
        a->RebuildBody();
    // The actor enters the scene's list and id map as the last step, when its body and shapes are
    // complete.
    m_arrActors.push_back(a);
    m_mapActorsById[a->m_u32Id] = a;
    return a;
}
