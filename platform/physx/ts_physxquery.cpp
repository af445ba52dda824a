// Scene queries: ray casts, linear sweeps and overlaps. Candidates come from
// the broadphase; each candidate shape is then tested on its own.

#include <algorithm>
#include <cmath>

#include "platform/physx/ts_physxinternal.h"

using namespace physx_impl;

namespace
{
    // Collects the object behind each proxy the broadphase reports for a box. The proxies are
    // bounds only, so an entry here means "may overlap"; the exact tests come later, shape by
    // shape.
    struct SBoxCallback : btBroadphaseAabbCallback
    {
        std::vector<btCollisionObject *> m_arrObjects;
        bool                             process(btBroadphaseProxy const * p) override
        {
            // The objects are only gathered here; sorting and testing wait until the broadphase
            // walk has finished.
            m_arrObjects.push_back(static_cast<btCollisionObject *>(p->m_clientObject));
            return true;
        }
    };

    // Collects the objects whose broadphase bounds a ray may cross. The constructor has to fill in
    // the inverse direction, signs and length of the base class, because Bullet's tree walk reads
    // them from the callback and not from the end points given to rayTest.
    struct SRayCallback : btBroadphaseRayCallback
    {
        std::vector<btCollisionObject *> m_arrObjects;
        SRayCallback(btVector3 const & a_From, btVector3 const & a_To)
        {
            btVector3 d = a_To - a_From;
            d.normalize();
            // A zero component would divide by zero, so a very large number takes its place. A ray
            // from the origin to (0, 0, 10) gives a direction of (0, 0, 1), an inverse of
            // (BT_LARGE_FLOAT, BT_LARGE_FLOAT, 1) and signs of 0, 0, 0.
            for (int i = 0; i < 3; ++i)
                m_rayDirectionInverse[i] = d[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / d[i];
            m_signs[0]   = m_rayDirectionInverse[0] < 0;
            m_signs[1]   = m_rayDirectionInverse[1] < 0;
            m_signs[2]   = m_rayDirectionInverse[2] < 0;
            // With d of unit length this is the length of the segment, 10 in the same example, and
            // bounds beyond it are passed over. It needs the normalised d, so it must follow
            // normalize().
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
        // The user index tells what the user pointer holds. For a body it is the actor, and all
        // its shapes with a child index of 0 or more are added, including those the query came
        // nowhere near, so callers must test each shape themselves. For other kinds it is a single
        // shape, and null adds nothing.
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

    // Orders shapes by id instead of by pointer value, so that equal hits come out in the same
    // order from run to run. The stable sorts by distance further on rely on this order to break
    // ties.
    bool ByShapeId(CShapeCore const * a, CShapeCore const * b)
    {
        return a->m_u32Id < b->m_u32Id;
    }

    // Keeps the nearest hit of a convex cast against one object. A triangle index of -1 means that
    // the hit named no triangle.
    struct SConvexResult : btCollisionWorld::ConvexResultCallback
    {
        btVector3 m_vecNormal, m_vecPoint;
        int       m_iTriangle = -1;
        btScalar  addSingleResult(btCollisionWorld::LocalConvexResult & r, bool a_bNormalInWorld) override
        {
            // Bullet may report several hits in no order of distance, so a farther one is dropped.
            // An equal fraction passes, so the later of two equal hits wins.
            if (r.m_hitFraction > m_closestHitFraction)
                return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            // The normal may arrive in the object's frame, in which case the object's rotation
            // turns it to world space. The hit point is taken as it comes.
            m_vecNormal          = a_bNormalInWorld
                                       ? r.m_hitNormalLocal
                                       : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            m_vecPoint           = r.m_hitPointLocal;
            // Written on every accepted hit, so that a nearer hit without shape info does not keep
            // the triangle of the hit it replaces.
            m_iTriangle          = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            return r.m_hitFraction;
        }
    };

    // Tells whether two objects really meet. Bullet can also report contact points for surfaces
    // that are close but still apart, and these have a positive distance; only a distance of zero
    // or less counts, so exact touching is an overlap.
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
        // normalize() turns Axis into a unit vector and returns its former length. A segment of
        // zero length has no direction, so r then stays as constructed and the capsule is in
        // effect a sphere.
        NxReal const Length = Axis.normalize();
        NxMat33      r;
        if (Length > 0)
        {
            // The helper must not be nearly parallel to the axis, or the cross product would
            // vanish. A vertical axis (0, 1, 0) takes (1, 0, 0), which gives X = (0, 0, -1) and Z
            // = (1, 0, 0). X cross Axis equals Z, so the columns form a proper rotation without
            // mirroring.
            NxVec3 Other = std::fabs(Axis.y) < 0.9f ? NxVec3(0, 1, 0) : NxVec3(1, 0, 0);
            NxVec3 X     = Axis.cross(Other);
            X.normalize();
            NxVec3 const Z = X.cross(Axis);
            r.setColumn(0, X), r.setColumn(1, Axis), r.setColumn(2, Z);
        }
        return PoseOf((c.p0 + c.p1) * 0.5f, r);
    }

    // --- exact sweeps against boxes ------------------------------------------------------
    //
    // A swept capsule or box against a box shape is answered in closed form
    // rather than by a convex cast, so that a move onto a box stops at the
    // fraction geometry gives (a convex cast stops within its margin).

    NxReal Clamp(NxReal v, NxReal lo, NxReal hi)
    {
        return v < lo ? lo : (v > hi ? hi : v);
    }

    // The point of the box (centred at the origin, half sizes e) closest to p.
    NxVec3 ClosestOnBox(NxVec3 const & p, NxVec3 const & e)
    {
        return NxVec3(Clamp(p.x, -e.x, e.x), Clamp(p.y, -e.y, e.y), Clamp(p.z, -e.z, e.z));
    }

    // The parameter s in [0, 1] of the point of the segment a + s (b - a)
    // closest to the box (centred at the origin, half sizes e). The squared
    // distance is a convex piecewise quadratic of s whose pieces end where a
    // coordinate crosses a face plane; each piece is minimised in closed form.
    NxReal SegmentClosestToBox(NxVec3 const & a, NxVec3 const & b, NxVec3 const & e)
    {
        NxVec3 const d = b - a;
        // Eight is the exact upper bound: the two ends 0 and 1, plus two face planes for each of
        // three coordinates. Raising the number of planes would need a larger array.
        NxReal       arrBreaks[8];
        int          n = 0;
        arrBreaks[n++] = 0;
        arrBreaks[n++] = 1;
        for (int i = 0; i < 3; ++i)
            if (d[i] != 0)
                for (NxReal fBound : {-e[i], e[i]})
                {
                    NxReal const s = (fBound - a[i]) / d[i];
                    // Only crossings strictly inside the segment split it; 0 and 1 are already in
                    // the list. For a = (-3, 2, 0), b = (1, 2, 0) and half sizes of 1, x crosses
                    // -1 at s = 0.5 and crosses 1 at s = 1, so the breaks are 0, 0.5 and 1.
                    if (s > 0 && s < 1)
                        arrBreaks[n++] = s;
                }
        // At most eight breaks: sorted in place by insertion, whose reads
        // stay inside the array where the compiler can see it.
        for (int k = 1; k < n; ++k)
        {
            NxReal const fBreak = arrBreaks[k];
            int          j      = k;
            for (; j > 0 && arrBreaks[j - 1] > fBreak; --j)
                arrBreaks[j] = arrBreaks[j - 1];
            arrBreaks[j] = fBreak;
        }
        NxReal fBestS = 0, fBest = -1;
        for (int k = 0; k + 1 < n; ++k)
        {
            // No coordinate crosses a face plane within a piece, so its midpoint tells for the
            // whole piece which coordinates lie outside the box and on which side.
            NxReal const lo = arrBreaks[k], hi = arrBreaks[k + 1], mid = (lo + hi) * 0.5f;
            NxReal       A = 0, B = 0;
            for (int i = 0; i < 3; ++i)
            {
                NxReal const p = a[i] + d[i] * mid;
                if (p >= -e[i] && p <= e[i])
                    continue;
                // An outside coordinate adds (q + d s) squared to the squared distance, hence the
                // terms of A and B; an inside one adds nothing. In the example the first piece has
                // q = -2 and d = 4 in x, so A = 16, B = -16 and s = 16 / 32 = 0.5.
                NxReal const q = a[i] - (p > e[i] ? e[i] : -e[i]);
                A += d[i] * d[i];
                B += 2 * d[i] * q;
            }
            // A is zero when the distance does not change along the piece, as when the segment is
            // a point or runs parallel to the nearest face. Every s is then equally good, and lo
            // avoids the division by zero.
            NxReal const s = A > 0 ? Clamp(-B / (2 * A), lo, hi) : lo;
            NxVec3 const p = a + d * s;
            NxReal const f = (p - ClosestOnBox(p, e)).magnitudeSquared();
            // The strict comparison keeps the smallest s among equals. In the example the second
            // piece also gives a squared distance of 1 at s = 0.5, and the first result stands.
            // The negative start value marks that nothing has been found yet.
            if (fBest < 0 || f < fBest)
                fBest = f, fBestS = s;
        }
        return fBestS;
    }

    // Distance from the segment to the solid box, so it is 0 wherever the segment reaches inside
    // and never negative.
    NxReal SegmentBoxDistance(NxVec3 const & a, NxVec3 const & b, NxVec3 const & e)
    {
        NxVec3 const p = a + (b - a) * SegmentClosestToBox(a, b, e);
        return (p - ClosestOnBox(p, e)).magnitude();
    }

    // The first fraction in [0, 1] at which a capsule (segment a-b, radius
    // r, in the box's frame) moved by m touches the box; false when it never
    // does. The distance of the moved segment to the box is convex in the
    // fraction: its minimum tells whether they meet, and advancing by
    // distance / |m| from 0 never passes the first touch (one step for a
    // face met head on).
    bool CapsuleBoxFraction(NxVec3 const & a, NxVec3 const & b, NxReal r, NxVec3 const & m, NxVec3 const & e,
                            NxReal & a_fT)
    {
        // Must be above zero, since the advance below divides by it; Sweep() turns away a zero
        // motion before it gets here.
        NxReal const fSpeed = m.magnitude();
        auto         Gap    = [&](NxReal t) { return SegmentBoxDistance(a + m * t, b + m * t, e) - r; };
        // A capsule that already touches the box is a hit at fraction 0, whichever way it moves.
        if (Gap(0) <= 0)
        {
            a_fT = 0;
            return true;
        }
        // Golden-section search for the least gap.
        NxReal lo = 0, hi = 1;
        // Each step keeps about 0.618 of the interval, so some 34 steps bring it from 1 down to
        // 1e-7; 60 is only a ceiling. When both gaps are equal the lower end moves up, which is
        // harmless because a least value of a convex function still lies in what remains.
        for (int i = 0; i < 60 && hi - lo > 1e-7f; ++i)
        {
            NxReal const t1 = lo + (hi - lo) * 0.381966f, t2 = hi - (hi - lo) * 0.381966f;
            if (Gap(t1) < Gap(t2))
                hi = t2;
            else
                lo = t1;
        }
        // The search closes in on the end of the move without quite reaching it. Comparing with
        // Gap(1) lets a capsule that is still approaching at the end, and touches just there,
        // count as a hit.
        NxReal const fLeast = Gap((lo + hi) * 0.5f) <= Gap(1) ? (lo + hi) * 0.5f : 1;
        if (Gap(fLeast) > 0)
            return false;
        NxReal t = 0;
        // The gap falls by at most fSpeed per unit of t, so a step of g / fSpeed cannot jump past
        // the touch. Take radius 0.5, a segment at x = -3 parallel to the face at x = -1, and a
        // motion of (4, 0, 0): the gap is 1.5, t becomes 1.5 / 4 = 0.375, and the next gap is 0.
        // Glancing approaches need more steps, and the cap at fLeast keeps t from moving on to
        // where the gap grows again.
        for (int i = 0; i < 200; ++i)
        {
            NxReal const g = Gap(t);
            if (g <= 1e-6f * std::max(1.0f, r))
                break;
            t = std::min(fLeast, t + g / fSpeed);
        }
        a_fT = t;
        return true;
    }

    // A box (centre c, axes columns of R, half sizes e) against another
    // (centre c2, R2, e2) moved by m: the separating axis test over the 15
    // axes, each giving the interval of fractions in which the projections
    // overlap. The first fraction is the latest entry, provided it comes
    // before the earliest exit; the axis of that entry is the normal.
    bool BoxBoxFraction(NxVec3 const & c, NxMat33 const & R, NxVec3 const & e, NxVec3 const & c2, NxMat33 const & R2,
                        NxVec3 const & e2, NxVec3 const & m, NxReal & a_fT, NxVec3 & a_vecNormal)
    {
        NxVec3 arrAxes[15];
        int    n = 0;
        // The face axes go in first. Since a later axis replaces the normal only with a strictly
        // later entry, a face normal wins a tie against an edge axis.
        for (int i = 0; i < 3; ++i)
            arrAxes[n++] = R.getColumn(i), arrAxes[n++] = R2.getColumn(i);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
            {
                NxVec3 L = R.getColumn(i).cross(R2.getColumn(j));
                // Parallel edges have a cross product near zero, which gives no usable direction.
                // They are skipped, and the face axes cover that case; for two aligned boxes just
                // three of the nine edge axes' worth of directions would repeat face axes anyway.
                if (L.normalize() > 1e-5f)
                    arrAxes[n++] = L;
            }
        NxReal fEnter = -1e30f, fExit = 1e30f;
        NxVec3 vecNormal(0, 1, 0);
        for (int k = 0; k < n; ++k)
        {
            NxVec3 const & L  = arrAxes[k];
            NxReal         fR = 0;
            // fR is the sum of both boxes' half widths as seen along L, which is the centre
            // distance at which their projections just touch.
            for (int i = 0; i < 3; ++i)
                fR += std::fabs(R.getColumn(i).dot(L)) * e[i] + std::fabs(R2.getColumn(i).dot(L)) * e2[i];
            NxReal const p = (c2 - c).dot(L), v = m.dot(L);
            // The projections overlap while |p - v t| <= fR.
            NxReal t0, t1;
            // The motion does not change the distance along this axis. Boxes apart here stay apart
            // for the whole move, while an overlap here sets no limit on the fraction. It also
            // keeps v from dividing by zero below.
            if (v == 0)
            {
                if (std::fabs(p) > fR)
                    return false;
                continue;
            }
            // Two boxes with half sizes of 1, centres 5 apart in x and a motion of 6 give p = 5, v
            // = 6 and fR = 2, so they enter at 3 / 6 = 0.5 and leave at 7 / 6. A negative v yields
            // the two in reverse order, hence the swap.
            t0 = (p - fR) / v, t1 = (p + fR) / v;
            if (t0 > t1)
                std::swap(t0, t1);
            // p > 0 means that the box being hit lies on the positive side of L, so -L points from
            // it back towards the moving box. In the example the normal is (-1, 0, 0).
            if (t0 > fEnter)
                fEnter = t0, vecNormal = p > 0 ? -L : L;
            fExit = std::min(fExit, t1);
            // The entry only grows and the exit only shrinks from axis to axis, so a failure here
            // is final: the overlaps do not coincide, the touch comes after the end of the move,
            // or it was over before the start.
            if (fEnter > fExit || fEnter > 1 || fExit < 0)
                return false;
        }
        // Boxes that overlap from the start have a negative entry, which is reported as fraction
        // 0. The normal is then that of the axis with the latest entry.
        a_fT        = std::max(0.0f, fEnter);
        a_vecNormal = vecNormal;
        return true;
    }

    // The exact sweep of a capsule or box onto a box shape.
    bool ExactBoxSweep(CScene::SSweptShape const & a_Swept, CShapeCore const & a_Box, NxVec3 const & m,
                       NxSweepQueryHit & a_Hit)
    {
        NxMat34 const  Pose = a_Box.GlobalPose();
        NxVec3 const & e    = a_Box.m_vecDimensions;
        NxReal         t    = 0;
        if (a_Swept.m_bCapsule)
        {
            // In the box's frame.
            NxVec3 const a = Pose.M.multiplyByTranspose(a_Swept.m_vecP0 - Pose.t);
            NxVec3 const b = Pose.M.multiplyByTranspose(a_Swept.m_vecP1 - Pose.t);
            NxVec3 const d = Pose.M.multiplyByTranspose(m);
            if (!CapsuleBoxFraction(a, b, a_Swept.m_fRadius, d, e, t))
                return false;
            NxVec3 const a1 = a + d * t, b1 = b + d * t;
            NxVec3 const p = a1 + (b1 - a1) * SegmentClosestToBox(a1, b1, e);
            NxVec3 const q = ClosestOnBox(p, e);
            NxVec3       n = p - q;
            // When the core segment itself reaches the box, p and q coincide and give no
            // direction. The normal then points against the motion.
            if (n.normalize() <= 0)
            {
                n = -d;
                n.normalize();
            }
            a_Hit.point  = Pose * q;
            a_Hit.normal = Pose.M * n;
        }
        else
        {
            NxVec3 n;
            if (!BoxBoxFraction(a_Swept.m_vecCenter, a_Swept.m_matRot, a_Swept.m_vecExtents, Pose.t, Pose.M, e, m, t,
                                n))
                return false;
            // The swept box's corner deepest towards the box it meets.
            NxVec3 p = a_Swept.m_vecCenter + m * t;
            for (int i = 0; i < 3; ++i)
            {
                NxVec3 const Axis = a_Swept.m_matRot.getColumn(i);
                // Each axis goes to the side facing away from the normal, that is, towards the box
                // that was hit. An axis at right angles to the normal takes its positive end, so a
                // flat face contact reports one corner of the face and not its middle.
                p += Axis * (Axis.dot(n) > 0 ? -a_Swept.m_vecExtents[i] : a_Swept.m_vecExtents[i]);
            }
            a_Hit.point  = p;
            a_Hit.normal = n;
        }
        a_Hit.t      = t;
        a_Hit.faceID = a_Hit.internalFaceID = 0;
        return true;
    }
} // namespace

// Appends to a_arrOut every shape of the objects whose broadphase bounds meet the box, then sorts
// the whole list. Neither groups nor shape types are looked at here; callers filter with
// Selected().
void CScene::Candidates(btVector3 const & a_Min, btVector3 const & a_Max, std::vector<CShapeCore *> & a_arrOut)
{
    SBoxCallback Callback;
    m_pBroadphase->aabbTest(a_Min, a_Max, Callback);
    for (btCollisionObject * o : Callback.m_arrObjects)
        ShapesOf(o, a_arrOut);
    // Results never depend on where objects sit in memory.
    std::sort(a_arrOut.begin(), a_arrOut.end(), ByShapeId);
}

// A shape passes if its actor's kind, dynamic or static, is in types and its group's bit is in
// groups. Group 3 needs bit value 8. The mask with 31 keeps the shift within the 32 bits, as a
// larger shift would be undefined.
bool CScene::Selected(CShapeCore const & s, NxShapesType types, NxU32 groups) const
{
    bool const bDynamic = s.m_pActor->m_bDynamic;
    if (!((bDynamic && (types & NX_DYNAMIC_SHAPES)) || (!bDynamic && (types & NX_STATIC_SHAPES))))
        return false;
    return (groups & (1u << (s.m_Group & 31))) != 0;
}

// The common part of the three ray casts: refuses bad input, gathers candidates, then tests each
// shape. Hits come out nearest first, except with a_bAny, which stops at the first shape hit in id
// order, not necessarily the nearest.
void CScene::Collect(std::vector<NxRaycastHit> & a_arrHits, NxRay const & ray, NxShapesType types, NxU32 groups,
                     NxReal maxDist, NxU32 hints, bool a_bAny)
{
    // NaN needs its own test because NaN < 0 is false. An infinite maxDist is accepted, as it is
    // cut to 1e7 below and the end point stays finite.
    if (!ray.orig.isFinite() || !ray.dir.isFinite() || std::isnan(maxDist) || maxDist < 0)
        return;
    NxVec3 Dir = ray.dir;
    // A zero direction gives no ray. A direction of another length is scaled to 1, so that maxDist
    // is a length in world units and not a multiple of ray.dir.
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
    // Being stable, the sort leaves hits at equal distance in id order.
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

// Returns the nearest shape hit, or null, in which case hit is left untouched.
NxShape * CScene::raycastClosestShape(NxRay const & ray, NxShapesType types, NxRaycastHit & hit, NxU32 groups,
                                      NxReal maxDist, NxU32 hintFlags)
{
    Count(&PhysXTestCounters::raycastClosest);
    std::vector<NxRaycastHit> arrHits;
    Collect(arrHits, ray, types, groups, maxDist, hintFlags, false);
    if (arrHits.empty())
        return nullptr;
    hit = arrHits.front();
    // Keeps only the flags the caller asked for, while the shape flag survives without being asked
    // for.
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
        // The hit is counted before the report is asked, so the one on which it says stop is part
        // of the result: stopping at the second of five hits returns 2.
        if (!report.onHit(h))
            break;
    }
    return n;
}

// The common part of both linear sweeps. a_Shape and a_Swept must describe the same volume at the
// same place: a_Swept serves the closed-form test against boxes, a_Shape the bounds and the convex
// cast against everything else.
NxU32 CScene::Sweep(btConvexShape & a_Shape, btTransform const & a_From, SSweptShape const & a_Swept,
                    NxVec3 const & motion, NxU32 flags, void * userData, NxU32 max, NxSweepQueryHit * hits,
                    NxUserEntityReport<NxSweepQueryHit> * cb, NxU32 groups)
{
    if (!motion.isFinite() || motion.magnitudeSquared() <= 0)
        return 0;
    btTransform To = a_From;
    To.setOrigin(a_From.getOrigin() + ToBt(motion));
    btVector3 Min0, Max0, Min1, Max1;
    a_Shape.getAabb(a_From, Min0, Max0);
    a_Shape.getAabb(To, Min1, Max1);
    // The motion is a straight shift without turning, so the box around the start and end bounds
    // holds everything swept in between.
    Min0.setMin(Min1), Max0.setMax(Max1);
    std::vector<CShapeCore *> arrShapes;
    Candidates(Min0, Max0, arrShapes);
    // With neither flag set types is 0, Selected() refuses every shape and the sweep finds
    // nothing.
    NxShapesType const           types = NxShapesType(((flags & NX_SF_STATICS) ? NX_STATIC_SHAPES : 0) |
                                                      ((flags & NX_SF_DYNAMICS) ? NX_DYNAMIC_SHAPES : 0));
    std::vector<NxSweepQueryHit> arrHits;
    for (CShapeCore * s : arrShapes)
    {
        if (s->IsTrigger() || !Selected(*s, types, groups) || !s->m_pGeometry)
            continue;
        if (s->m_enuType == NX_SHAPE_BOX)
        {
            NxSweepQueryHit Hit;
            if (ExactBoxSweep(a_Swept, *s, motion, Hit))
            {
                Hit.hitShape      = s->m_pShape;
                Hit.userData      = userData;
                Hit.materialIndex = s->m_Material;
                arrHits.push_back(Hit);
            }
            continue;
        }
        // A temporary object holds just this shape at its own global pose, so the cast answers for
        // this shape alone even when its actor carries several.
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
        Hit.materialIndex               = s->MaterialAt(Result.m_iTriangle);
        Hit.point                       = ToNx(Result.m_vecPoint);
        Hit.normal                      = ToNx(Result.m_vecNormal.normalized());
        arrHits.push_back(Hit);
    }
    std::stable_sort(arrHits.begin(), arrHits.end(),
                     [](NxSweepQueryHit const & a, NxSweepQueryHit const & b) { return a.t < b.t; });
    // The cut must follow the sort, so that the single hit left is the nearest.
    if (!(flags & NX_SF_ALL_HITS) && arrHits.size() > 1)
        arrHits.resize(1);
    NxU32 n = 0;
    for (NxSweepQueryHit & h : arrHits)
    {
        // Hits beyond max are not stored but still go to the callback. With five hits, room for
        // two and a callback that never stops, it sees all five and the function returns 2;
        // without an array it returns 5.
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
    // Bullet's capsule takes the distance between the two end centres as its height, without the
    // caps, and lies along Y, which is why CapsulePose() turns Y onto the segment.
    btCapsuleShape      Shape(c.radius, (c.p1 - c.p0).magnitude());
    CScene::SSweptShape Swept{true, c.p0, c.p1, c.radius, NxVec3(), NxMat33(), NxVec3()};
    return Sweep(Shape, CapsulePose(c), Swept, motion, flags, userData, max, hits, cb, groups);
}

NxU32 CScene::linearOBBSweep(NxBox const & b, NxVec3 const & motion, NxU32 flags, void * userData, NxU32 max,
                             NxSweepQueryHit * hits, NxUserEntityReport<NxSweepQueryHit> * cb, NxU32 groups)
{
    Count(&PhysXTestCounters::boxSweeps);
    if (!b.center.isFinite() || !b.extents.isFinite() || b.extents.x <= 0 || b.extents.y <= 0 || b.extents.z <= 0)
        return 0;
    btBoxShape Shape(ToBt(b.extents));
    // The margin has to stay below the smallest half size, or nothing would remain of the box
    // inside it. A box with a least half size of 0.001 gets 0.0005; from 0.002 upwards the margin
    // is 0.001.
    Shape.setMargin(std::min(0.001f, std::min(b.extents.x, std::min(b.extents.y, b.extents.z)) * 0.5f));
    CScene::SSweptShape Swept{false, NxVec3(), NxVec3(), 0, b.center, b.rot, b.extents};
    return Sweep(Shape, PoseOf(b.center, b.rot), Swept, motion, flags, userData, max, hits, cb, groups);
}

// The common part of the overlap lists and checks. Unlike the sweeps it does not leave out
// triggers. With accurate off, a shape counts as soon as its world-aligned bounds meet those of
// the query.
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
    // At most 1024 shapes are stored, even if the caller's max is larger. The cap ends the loop
    // only when there is an array; with a callback alone all matches are passed on.
    NxU32 const u32Cap = std::min<NxU32>(max, 1024);
    NxU32       n      = 0;
    for (CShapeCore * s : arrShapes)
    {
        if (!Selected(*s, types, groups) || !s->m_pGeometry)
            continue;
        btVector3 SMin, SMax;
        s->m_pGeometry->getAabb(ToBt(s->GlobalPose()), SMin, SMax);
        // A candidate may be here only because another shape of its actor came near, so each
        // shape's own bounds are checked. This also spares the costlier contact test.
        if (!TestAabbAgainstAabb2(Min, Max, SMin, SMax))
            continue;
        if (accurate)
        {
            btCollisionObject Other;
            Other.setCollisionShape(s->m_pGeometry.get());
            Other.setWorldTransform(ToBt(s->GlobalPose()));
            SContactAny Result;
            // The contact test works on the two objects it is given, so neither temporary has to
            // be added to the world.
            m_pWorld->contactPairTest(&Query, &Other, Result);
            if (!Result.m_bHit)
                continue;
        }
        // Comes before anything is stored or reported, so a plain check may pass null for both the
        // array and the callback.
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
    // A radius of zero is accepted here and tests a point, whereas the capsule sweep requires a
    // radius above zero.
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
    // Removes Bullet's default margin, so that the test works with the box's own faces.
    Shape.setMargin(0);
    return Overlap(Shape, PoseOf(b.center, b.rot), types, max, shapes, cb, groups, accurate, false);
}

NxU32 CScene::overlapAABBShapes(NxBounds3 const & b, NxShapesType types, NxU32 max, NxShape ** shapes,
                                NxUserEntityReport<NxShape *> * cb, NxU32 groups, bool accurate)
{
    Count(&PhysXTestCounters::overlapLists);
    if (b.isEmpty() || !b.min.isFinite() || !b.max.isFinite())
        return 0;
    // A box from (2, 0, 0) to (6, 2, 2) becomes half sizes (2, 1, 1) around the centre (4, 1, 1).
    // Empty bounds have to be refused first, as they give no valid half sizes.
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
    // The last two arguments ask for the contact test and for stopping at the first shape found,
    // so the result is 0 or 1 and the max of 1 plays no part.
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
    // Refused input answers "no overlap", the same as a query that finds nothing; the counter has
    // already been called by then.
    if (b.isEmpty() || !b.min.isFinite() || !b.max.isFinite())
        return false;
    btBoxShape Shape(ToBt((b.max - b.min) * 0.5f));
    Shape.setMargin(0);
    return Overlap(Shape, PoseOf((b.min + b.max) * 0.5f, NxMat33()), types, 1, nullptr, nullptr, groups, true, true) !=
           0;
}
