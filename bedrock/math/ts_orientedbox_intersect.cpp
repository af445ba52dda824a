// Containment and intersection tests of the oriented box.

#include "bedrock/math/ts_orientedbox.h"

#include <cmath>

#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_frustum.h"
#include "bedrock/math/ts_line.h"
#include "bedrock/math/ts_plane.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/math/ts_triangle.h"

namespace
{
    // Points on a face or up to this far beyond it count as inside.
    constexpr TSF32 c_fContainTolerance = 0.00001f;
    // Above this |cos| two axes count as parallel and their cross product
    // is not tried as a separating axis.
    constexpr TSF32 c_fParallelCutoff = 0.999999f;
} // namespace

TSBool bCOrientedBox::Contains(bCVector const & a_vecPoint) const
{
    bCVector const vecD = a_vecPoint - m_vecCenter;
    for (TSI32 i = 0; i < 3; ++i)
        if (std::fabs(vecD.GetDotProduct(GetAxis(i))) > m_vecExtent[i] + c_fContainTolerance)
            return TSFalse;
    return TSTrue;
}

TSBool bCOrientedBox::Contains(bCStretch const & a_Stretch) const
{
    // Both ends suffice because the box is convex: a segment between two inside points cannot
    // leave it. The triangle and the corner loops below rely on the same property.
    return Contains(a_Stretch.GetStart()) && Contains(a_Stretch.GetEnd());
}

TSBool bCOrientedBox::Contains(bCUnitedRay const & a_Ray) const
{
    // Any extension flag makes the ray unbounded, so it cannot fit; without one it is the segment
    // from the origin to origin plus direction.
    if (a_Ray.GetExtensionFlags() != bCUnitedRay::bERayExtension_None)
        return TSFalse;
    return Contains(a_Ray.GetOrigin()) && Contains(a_Ray.GetOrigin() + a_Ray.GetDirection());
}

TSBool bCOrientedBox::Contains(bCTriangle const & a_Triangle) const
{
    return Contains(a_Triangle.GetA()) && Contains(a_Triangle.GetB()) && Contains(a_Triangle.GetC());
}

TSBool bCOrientedBox::Contains(bCFrustum const & a_Frustum) const
{
    for (TSI32 k = 0; k < 8; ++k)
        if (!Contains(a_Frustum.GetVertex(k)))
            return TSFalse;
    return TSTrue;
}

TSBool bCOrientedBox::Contains(bCSphere const & a_Sphere) const
{
    bCVector const & vecCenter = a_Sphere.GetPosition();
    TSF32 const      fRadius   = a_Sphere.GetRadius();
    for (TSI32 i = 0; i < 3; ++i)
    {
        // Tests the sphere's two extreme points along this box axis, which amounts to |offset| +
        // radius <= extent. With extent 2, offset 1.5 and radius 0.6 the far point lies at 2.1 and
        // the sphere is rejected.
        bCVector const vecStep = GetAxis(i) * fRadius;
        if (!Contains(vecCenter + vecStep) || !Contains(vecCenter - vecStep))
            return TSFalse;
    }
    return TSTrue;
}

TSBool bCOrientedBox::Contains(bCBox const & a_Box) const
{
    for (TSI32 k = 0; k < 8; ++k)
        if (!Contains(a_Box.GetVertex(k)))
            return TSFalse;
    return TSTrue;
}

TSBool bCOrientedBox::Contains(bCOrientedBox const & a_Other) const
{
    for (TSI32 k = 0; k < 8; ++k)
        if (!Contains(a_Other.GetVertex(k)))
            return TSFalse;
    return TSTrue;
}

TSBool bCOrientedBox::Intersects(bCPlane const & a_Plane) const
{
    bCVector const & vecNormal = a_Plane.GetNormal();
    // Half the box's width measured along the normal. Both sides of the comparison below scale
    // with the normal's length, so it need not be a unit vector. For normal (1,0,0), distance -3
    // and an unrotated unit-extent box at the origin, 3 <= 1 fails; a plane that just touches
    // counts as a hit.
    TSF32 const      fReach    = std::fabs(vecNormal.GetDotProduct(GetAxis(0)) * m_vecExtent[0]) +
                         std::fabs(vecNormal.GetDotProduct(GetAxis(1)) * m_vecExtent[1]) +
                         std::fabs(vecNormal.GetDotProduct(GetAxis(2)) * m_vecExtent[2]);
    return std::fabs(vecNormal.GetDotProduct(m_vecCenter) + a_Plane.GetDistance()) <= fReach;
}

TSBool bCOrientedBox::Intersects(bCSphere const & a_Sphere) const
{
    // Distance from the sphere's centre to the box, compared squared.
    bCVector const vecD        = a_Sphere.GetPosition() - m_vecCenter;
    TSI32          iExceeded   = 0;
    TSF32          fExcess     = 0.0f;
    TSF32          fSumSquares = 0.0f;
    for (TSI32 i = 0; i < 3; ++i)
    {
        TSF32 const fA = std::fabs(vecD.GetDotProduct(GetAxis(i)));
        if (fA > m_vecExtent[i])
        {
            // Overwritten on each exceeded axis, so it is meaningful afterwards only when exactly
            // one axis was exceeded; the sum serves the other cases.
            fExcess = fA - m_vecExtent[i];
            fSumSquares += fExcess * fExcess;
            ++iExceeded;
        }
    }
    TSF32 const fRadius = a_Sphere.GetRadius();
    if (iExceeded == 0)
        return TSTrue;
    if (iExceeded == 1)
        return fRadius >= fExcess;
    // Nearest feature is an edge or corner: excesses of 3 and 4 sum to 25, so a radius of 5 just
    // touches.
    return fRadius * fRadius >= fSumSquares;
}

TSBool bCOrientedBox::Intersects(bCBox const & a_Box) const
{
    return Intersects(bCOrientedBox(a_Box, bCMatrix3::GetIdentity()));
}

// Separating axis test: two convex boxes are disjoint exactly when their projections on some face
// normal or edge cross product do not overlap. The cheap face axes come first and any gap ends the
// test.
TSBool bCOrientedBox::Intersects(bCOrientedBox const & a_Other) const
{
    bCVector const & a = m_vecExtent;
    bCVector const & b = a_Other.m_vecExtent;
    TSF32            C[3][3];
    TSF32            AbsC[3][3];
    TSBool           bParallel = TSFalse;
    for (TSI32 i = 0; i < 3; ++i)
        for (TSI32 j = 0; j < 3; ++j)
        {
            // Cosine between axis i of this box and axis j of the other; it expresses the other
            // box in this box's frame.
            C[i][j]    = GetAxis(i).GetDotProduct(a_Other.GetAxis(j));
            AbsC[i][j] = std::fabs(C[i][j]);
            if (AbsC[i][j] > c_fParallelCutoff)
                bParallel = TSTrue;
        }
    bCVector const vecT = a_Other.m_vecCenter - m_vecCenter;
    TSF32 const t[3] = {vecT.GetDotProduct(GetAxis(0)), vecT.GetDotProduct(GetAxis(1)), vecT.GetDotProduct(GetAxis(2))};

    // Face axes of this box, then of the other.
    for (TSI32 i = 0; i < 3; ++i)
        if (std::fabs(t[i]) > (AbsC[i][0] * b[0] + AbsC[i][1] * b[1] + AbsC[i][2] * b[2]) + a[i])
            return TSFalse;
    // Here the roles swap, so the matrix is read by column instead of by row.
    for (TSI32 j = 0; j < 3; ++j)
        if (std::fabs(vecT.GetDotProduct(a_Other.GetAxis(j))) >
            (AbsC[0][j] * a[0] + AbsC[1][j] * a[1] + AbsC[2][j] * a[2]) + b[j])
            return TSFalse;

    // Nearly parallel edges give degenerate cross products; the face axes
    // have decided already.
    if (bParallel)
        return TSTrue;

    // Edge axes A_i x B_j.
    for (TSI32 i = 0; i < 3; ++i)
    {
        // The two axes other than i in cyclic order; for i = 1 they are 2 and 0.
        TSI32 const i1 = (i + 1) % 3;
        TSI32 const i2 = (i + 2) % 3;
        for (TSI32 j = 0; j < 3; ++j)
        {
            TSI32 const j1 = (j + 1) % 3;
            TSI32 const j2 = (j + 2) % 3;
            // For i = j = 0 this compares |t2*C10 - t1*C20| with a1*|C20| + a2*|C10| + b1*|C02| +
            // b2*|C01|. The cross product is not normalised, which is harmless because both sides
            // carry its length.
            if (std::fabs(t[i2] * C[i1][j] - t[i1] * C[i2][j]) >
                (a[i1] * AbsC[i2][j] + a[i2] * AbsC[i1][j]) + (b[j1] * AbsC[i][j2] + b[j2] * AbsC[i][j1]))
                return TSFalse;
        }
    }
    return TSTrue;
}

void bCOrientedBox::GetProjectedExtent(bCVector const & a_vecDirection, TSF32 & a_fMin, TSF32 & a_fMax) const
{
    // The interval is centred on the projected centre, and its bounds are scaled by the
    // direction's length, so they are distances only for a unit direction.
    TSF32 const fMiddle = a_vecDirection.GetDotProduct(m_vecCenter);
    TSF32 const fReach  = (std::fabs(a_vecDirection.GetDotProduct(GetAxis(0))) * m_vecExtent[0] +
                          std::fabs(a_vecDirection.GetDotProduct(GetAxis(1))) * m_vecExtent[1]) +
                         std::fabs(a_vecDirection.GetDotProduct(GetAxis(2))) * m_vecExtent[2];
    a_fMin = fMiddle - fReach;
    a_fMax = fMiddle + fReach;
}
