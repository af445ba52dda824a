/*
 * Builds, moves and streams planes stored as a normal and a distance D, where a point p lies on
 * the plane when n·p + D = 0. The in-place modifiers hold the arithmetic; the Get forms copy the
 * plane, run the modifier on the copy and return it, and the operators forward to the modifiers.
 * Matrix transforms all end in InvTransform, with Transform inverting the matrix first. A change
 * to a modifier therefore reaches its whole family.
 */
#include "bedrock/math/ts_plane.h"

#include <type_traits>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_matrix3.h"
#include "bedrock/math/ts_quaternion.h"
#include "bedrock/math/ts_rawblock.h"
#include "bedrock/math/ts_vector4.h"

// Pins the layout to four packed floats; adding a field or a virtual method stops the build here.
static_assert(sizeof(bCPlane) == 16 && std::is_standard_layout_v<bCPlane> && std::is_trivially_copyable_v<bCPlane>);

TSF32 bCPlane::m_fDummy = 0.0f;

namespace
{
    // Solves n·p + D = 0 for D. Normal (0,1,0) through (5,2,7) gives -2, and ClassifyPoint then
    // returns 1 for a point at y = 3.
    TSF32 DistanceThrough(bCVector const & a_vecNormal, bCVector const & a_vecPoint)
    {
        return -(a_vecNormal.GetX() * a_vecPoint.GetX()) - a_vecNormal.GetY() * a_vecPoint.GetY() -
               a_vecNormal.GetZ() * a_vecPoint.GetZ();
    }
} // namespace

bCPlane::bCPlane(bCVector const & a_vecNormal, bCVector const & a_vecPoint)
    : m_vecNormal(a_vecNormal), m_fDistance(DistanceThrough(a_vecNormal, a_vecPoint))
{
}

bCPlane::bCPlane(bCVector const & a_vecP0, bCVector const & a_vecP1, bCVector const & a_vecP2)
{
    // With the points (0,0,0), (2,0,0) and (0,3,0) the edges become (1,0,0) and (0,1,0), the
    // normal (0,0,1) and the distance 0. Collinear points give no usable normal, as the cross
    // product vanishes.
    bCVector vecU = a_vecP1 - a_vecP0;
    bCVector vecV = a_vecP2 - a_vecP0;
    vecU.Normalize();
    vecV.Normalize();
    // Deliberately not normalised after the cross product.
    m_vecNormal.SetVector(vecU.GetY() * vecV.GetZ() - vecU.GetZ() * vecV.GetY(),
                          vecU.GetZ() * vecV.GetX() - vecU.GetX() * vecV.GetZ(),
                          vecU.GetX() * vecV.GetY() - vecU.GetY() * vecV.GetX());
    // Has to follow the normal's assignment, and uses that same unnormalised normal so that p0
    // satisfies the equation.
    m_fDistance = DistanceThrough(m_vecNormal, a_vecP0);
}

void bCPlane::Clear()
{
    m_vecNormal.Clear();
    m_fDistance = 0.0f;
}

TSF32 bCPlane::ClassifyPoint(bCVector const & a_vecPoint) const
{
    TSF32 const fDot = m_vecNormal.GetDotProduct(a_vecPoint);
    return fDot + m_fDistance;
}

TSF32 bCPlane::ClassifyVector(bCVector const & a_vecDirection) const
{
    return m_vecNormal.GetDotProduct(a_vecDirection);
}

void bCPlane::Normalize()
{
    // Taken before the normal changes, since both members need the same factor to describe the
    // same set of points: (0,0,2) with -6 becomes (0,0,1) with -3.
    TSF32 const fInverse = 1.0f / m_vecNormal.GetMagnitude();
    m_vecNormal *= fInverse;
    m_fDistance *= fInverse;
}

bCPlane bCPlane::GetNormalized() const
{
    bCPlane plnResult(*this);
    plnResult.Normalize();
    return plnResult;
}

void bCPlane::Invert()
{
    m_vecNormal.Invert();
    m_fDistance = -m_fDistance;
}

void bCPlane::Negate()
{
    Invert();
}

bCPlane bCPlane::GetInverted() const
{
    bCPlane plnResult(*this);
    plnResult.Invert();
    return plnResult;
}

bCPlane bCPlane::GetNegated() const
{
    return GetInverted();
}

void bCPlane::Scale(TSF32 a_fFactor)
{
    // Scaling space about the origin keeps the normal's direction and moves only the offset: the
    // plane z = 3 has D = -3, and factor 2 gives -6, which is z = 6.
    m_fDistance *= a_fFactor;
}

bCPlane bCPlane::GetScaled(TSF32 a_fFactor) const
{
    bCPlane plnResult(*this);
    plnResult.Scale(a_fFactor);
    return plnResult;
}

bCPlane & bCPlane::operator*=(TSF32 a_fFactor)
{
    Scale(a_fFactor);
    return *this;
}

void bCPlane::InvScale(TSF32 a_fFactor)
{
    // The factor must not be zero; nothing here checks it.
    m_fDistance /= a_fFactor;
}

bCPlane bCPlane::GetInvScaled(TSF32 a_fFactor) const
{
    bCPlane plnResult(*this);
    plnResult.InvScale(a_fFactor);
    return plnResult;
}

bCPlane & bCPlane::operator/=(TSF32 a_fFactor)
{
    InvScale(a_fFactor);
    return *this;
}

void bCPlane::Translate(bCVector const & a_vecOffset)
{
    // A moved point p + v must satisfy the new equation, so n·v comes off D. Moving z = 3 by
    // (0,0,2) takes D from -3 to -5.
    m_fDistance -= m_vecNormal.GetDotProduct(a_vecOffset);
}

bCPlane bCPlane::GetTranslated(bCVector const & a_vecOffset) const
{
    bCPlane plnResult(*this);
    plnResult.Translate(a_vecOffset);
    return plnResult;
}

bCPlane & bCPlane::operator+=(bCVector const & a_vecOffset)
{
    Translate(a_vecOffset);
    return *this;
}

void bCPlane::InvTranslate(bCVector const & a_vecOffset)
{
    m_fDistance += m_vecNormal.GetDotProduct(a_vecOffset);
}

bCPlane bCPlane::GetInvTranslated(bCVector const & a_vecOffset) const
{
    bCPlane plnResult(*this);
    plnResult.InvTranslate(a_vecOffset);
    return plnResult;
}

bCPlane & bCPlane::operator-=(bCVector const & a_vecOffset)
{
    InvTranslate(a_vecOffset);
    return *this;
}

void bCPlane::Rotate(bCQuaternion const & a_quatRotation)
{
    // D can stay because a rotation about the origin does not change the plane's distance from it.
    m_vecNormal = a_quatRotation.GetTransformedVector(m_vecNormal);
}

bCPlane bCPlane::GetRotated(bCQuaternion const & a_quatRotation) const
{
    bCPlane plnResult(*this);
    plnResult.Rotate(a_quatRotation);
    return plnResult;
}

void bCPlane::InvRotate(bCQuaternion const & a_quatRotation)
{
    bCQuaternion quatInverse(a_quatRotation);
    quatInverse.Invert();
    Rotate(quatInverse);
}

bCPlane bCPlane::GetInvRotated(bCQuaternion const & a_quatRotation) const
{
    bCPlane plnResult(*this);
    plnResult.InvRotate(a_quatRotation);
    return plnResult;
}

void bCPlane::InvTransform(bCMatrix3 const & a_matTransform)
{
    // If a matrix M takes p to q, then n·q equals (transpose of M applied to n)·p, so going back
    // needs no inverse. A 3x3 matrix has no translation, hence D is untouched.
    m_vecNormal.Transform(a_matTransform.GetTransposed());
}

void bCPlane::InvTransform(bCMatrix const & a_matTransform)
{
    bCMatrix matTransposed(a_matTransform);
    matTransposed.Transpose();
    // Treating D as the fourth component lets the matrix's translation flow into the distance.
    bCVector4 vecPlane(m_vecNormal.GetX(), m_vecNormal.GetY(), m_vecNormal.GetZ(), m_fDistance);
    vecPlane.SetTransformed(vecPlane, matTransposed);
    m_vecNormal.SetVector(vecPlane.GetX(), vecPlane.GetY(), vecPlane.GetZ());
    m_fDistance = vecPlane.GetW();
}

bCPlane bCPlane::GetInvTransformed(bCMatrix3 const & a_matTransform) const
{
    bCPlane plnResult(*this);
    plnResult.InvTransform(a_matTransform);
    return plnResult;
}

bCPlane bCPlane::GetInvTransformed(bCMatrix const & a_matTransform) const
{
    bCPlane plnResult(*this);
    plnResult.InvTransform(a_matTransform);
    return plnResult;
}

void bCPlane::GetInvTransformed(bCPlane & a_Out, bCMatrix3 const & a_matTransform) const
{
    // The result is complete before the assignment, so a_Out may be this very plane.
    a_Out = GetInvTransformed(a_matTransform);
}

void bCPlane::GetInvTransformed(bCPlane & a_Out, bCMatrix const & a_matTransform) const
{
    a_Out = GetInvTransformed(a_matTransform);
}

void bCPlane::Transform(bCMatrix3 const & a_matTransform)
{
    // Inverse followed by transpose keeps the normal perpendicular under uneven scaling. Doubling
    // x turns normal (1,1,0) into (0.5,1,0), while the in-plane direction (1,-1,0) becomes
    // (2,-1,0); their dot product is still 0. The normal's length may change.
    bCMatrix3 matInverse;
    matInverse.SetToInverse(a_matTransform);
    InvTransform(matInverse);
}

void bCPlane::Transform(bCMatrix const & a_matTransform)
{
    InvTransform(a_matTransform.GetInverted());
}

bCPlane bCPlane::GetTransformed(bCMatrix3 const & a_matTransform) const
{
    bCPlane plnResult(*this);
    plnResult.Transform(a_matTransform);
    return plnResult;
}

bCPlane bCPlane::GetTransformed(bCMatrix const & a_matTransform) const
{
    bCPlane plnResult(*this);
    plnResult.Transform(a_matTransform);
    return plnResult;
}

void bCPlane::GetTransformed(bCPlane & a_Out, bCMatrix3 const & a_matTransform) const
{
    a_Out = GetTransformed(a_matTransform);
}

void bCPlane::GetTransformed(bCPlane & a_Out, bCMatrix const & a_matTransform) const
{
    a_Out = GetTransformed(a_matTransform);
}

bCIStream & bCPlane::operator<<(bCIStream & a_Stream)
{
    TSF32 arrValues[4];
    // Reading into a local array first is what keeps a failed read from altering the members.
    if (g_ReadRawBlock(a_Stream, arrValues))
    {
        m_vecNormal.SetVector(arrValues[0], arrValues[1], arrValues[2]);
        m_fDistance = arrValues[3];
    }
    return a_Stream;
}

bCOStream & bCPlane::operator>>(bCOStream & a_Stream) const
{
    // The order must match the indices used by the reading operator.
    TSF32 const arrValues[4] = {m_vecNormal.GetX(), m_vecNormal.GetY(), m_vecNormal.GetZ(), m_fDistance};
    g_WriteRawBlock(a_Stream, arrValues);
    return a_Stream;
}
