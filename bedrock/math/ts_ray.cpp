/*
 * Moves, scales, rotates, transforms and streams straight lines held as an origin and a direction.
 * bCUnitedRay adds flags that tell a segment, a ray and an endless line apart; bCRay has no flags
 * and normalizes the directions given to its setters. The in-place methods do the work, while the
 * Get forms run them on a copy and the compound operators forward to them. Rotations and inverse
 * transforms are turned into a matrix and end in Transform, so a change there reaches them all.
 */
#include "bedrock/math/ts_ray.h"

#include <type_traits>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_line.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_matrix3.h"
#include "bedrock/math/ts_quaternion.h"
#include "bedrock/math/ts_rawblock.h"

// Four bytes of flags and two vectors of twelve bytes, without padding.
static_assert(sizeof(bCUnitedRay) == 28 && std::is_standard_layout_v<bCUnitedRay> &&
              std::is_trivially_copyable_v<bCUnitedRay>);
static_assert(sizeof(bCRay) == 24 && std::is_standard_layout_v<bCRay> && std::is_trivially_copyable_v<bCRay>);

TSF32 bCUnitedRay::m_fDummy = 0.0f;
TSF32 bCRay::m_fDummy       = 0.0f;

// bCUnitedRay

bCUnitedRay::bCUnitedRay(bCStretch const & a_Stretch)
    : m_eExtensionFlags(bERayExtension_None), m_vecOrigin(a_Stretch.GetStart()),
      m_vecDirection(a_Stretch.GetEnd() - a_Stretch.GetStart())
{
}

// The direction is taken over unchanged, so GetPoint gives the same point for the same t as the
// source ray.
bCUnitedRay::bCUnitedRay(bCRay const & a_Ray)
    : m_eExtensionFlags(bERayExtension_Positive), m_vecOrigin(a_Ray.GetOrigin()), m_vecDirection(a_Ray.GetDirection())
{
}

bCUnitedRay::bCUnitedRay(bCLine const & a_Line)
    : m_eExtensionFlags(bERayExtension_Both), m_vecOrigin(a_Line.GetOrigin()), m_vecDirection(a_Line.GetDirection())
{
}

void bCUnitedRay::Clear()
{
    m_eExtensionFlags = bERayExtension_None;
    m_vecOrigin.Clear();
    m_vecDirection.Clear();
}

// The flags are not consulted, so keeping t in range is up to the caller. A segment from (1, 0, 0)
// to (5, 0, 0) has direction (4, 0, 0): t = 0.25 gives (2, 0, 0), and t = 1 gives its end.
bCVector bCUnitedRay::GetPoint(TSF32 a_fT) const
{
    return m_vecOrigin + m_vecDirection * a_fT;
}

// Rays and lines keep their points but not their parameter: with direction (0, 0, 4), the point at
// t = 1 is found at t = 4 afterwards.
void bCUnitedRay::Normalize()
{
    // A segment's direction carries its length.
    if (m_eExtensionFlags != bERayExtension_None)
        m_vecDirection.Normalize();
}

bCUnitedRay bCUnitedRay::GetNormalized() const
{
    bCUnitedRay rayResult(*this);
    rayResult.Normalize();
    return rayResult;
}

// Origin and flags stay, so a segment is not given swapped ends: it now runs the other way from
// the same start. From (1, 0, 0) to (5, 0, 0) becomes from (1, 0, 0) to (-3, 0, 0).
void bCUnitedRay::Invert()
{
    m_vecDirection.Invert();
}

bCUnitedRay bCUnitedRay::GetInverted() const
{
    bCUnitedRay rayResult(*this);
    rayResult.Invert();
    return rayResult;
}

// Unlike Invert, this mirrors the whole figure through the coordinate origin: the point at each t
// changes sign.
void bCUnitedRay::Negate()
{
    m_vecOrigin.Invert();
    m_vecDirection.Invert();
}

bCUnitedRay bCUnitedRay::GetNegated() const
{
    bCUnitedRay rayResult(*this);
    rayResult.Negate();
    return rayResult;
}

// Sums the two vectors, so the point at t becomes the sum of both points at t. The flags of
// a_Other are ignored; this object keeps its own, and the same holds for Sub.
void bCUnitedRay::Add(bCUnitedRay const & a_Other)
{
    m_vecOrigin += a_Other.m_vecOrigin;
    m_vecDirection += a_Other.m_vecDirection;
}

bCUnitedRay bCUnitedRay::GetSum(bCUnitedRay const & a_Other) const
{
    bCUnitedRay rayResult(*this);
    rayResult.Add(a_Other);
    return rayResult;
}

bCUnitedRay & bCUnitedRay::operator+=(bCUnitedRay const & a_Other)
{
    Add(a_Other);
    return *this;
}

void bCUnitedRay::Sub(bCUnitedRay const & a_Other)
{
    m_vecOrigin -= a_Other.m_vecOrigin;
    m_vecDirection -= a_Other.m_vecDirection;
}

bCUnitedRay bCUnitedRay::GetDifference(bCUnitedRay const & a_Other) const
{
    bCUnitedRay rayResult(*this);
    rayResult.Sub(a_Other);
    return rayResult;
}

bCUnitedRay & bCUnitedRay::operator-=(bCUnitedRay const & a_Other)
{
    Sub(a_Other);
    return *this;
}

// Scales about the coordinate origin. The direction must be scaled too, or a segment's end would
// be misplaced: from 1 to 5 on an axis, factor 2 gives origin 2 and direction 8, which ends at 10.
// A unit direction takes on the length of the factor.
void bCUnitedRay::Scale(TSF32 a_fFactor)
{
    m_vecOrigin *= a_fFactor;
    m_vecDirection *= a_fFactor;
}

bCUnitedRay bCUnitedRay::GetScaled(TSF32 a_fFactor) const
{
    bCUnitedRay rayResult(*this);
    rayResult.Scale(a_fFactor);
    return rayResult;
}

bCUnitedRay & bCUnitedRay::operator*=(TSF32 a_fFactor)
{
    Scale(a_fFactor);
    return *this;
}

// The factor must not be 0. Multiplying by the reciprocal can differ from a true division in the
// last bit.
void bCUnitedRay::InvScale(TSF32 a_fFactor)
{
    Scale(1.0f / a_fFactor);
}

bCUnitedRay bCUnitedRay::GetInvScaled(TSF32 a_fFactor) const
{
    bCUnitedRay rayResult(*this);
    rayResult.InvScale(a_fFactor);
    return rayResult;
}

bCUnitedRay & bCUnitedRay::operator/=(TSF32 a_fFactor)
{
    InvScale(a_fFactor);
    return *this;
}

// The direction is relative to the origin, so a segment's end moves along without being touched.
void bCUnitedRay::Translate(bCVector const & a_vecOffset)
{
    m_vecOrigin += a_vecOffset;
}

bCUnitedRay bCUnitedRay::GetTranslated(bCVector const & a_vecOffset) const
{
    bCUnitedRay rayResult(*this);
    rayResult.Translate(a_vecOffset);
    return rayResult;
}

// The argument type picks the meaning: a vector moves the origin only, while a bCUnitedRay is
// added to both members.
bCUnitedRay & bCUnitedRay::operator+=(bCVector const & a_vecOffset)
{
    Translate(a_vecOffset);
    return *this;
}

void bCUnitedRay::InvTranslate(bCVector const & a_vecOffset)
{
    m_vecOrigin -= a_vecOffset;
}

bCUnitedRay bCUnitedRay::GetInvTranslated(bCVector const & a_vecOffset) const
{
    bCUnitedRay rayResult(*this);
    rayResult.InvTranslate(a_vecOffset);
    return rayResult;
}

bCUnitedRay & bCUnitedRay::operator-=(bCVector const & a_vecOffset)
{
    InvTranslate(a_vecOffset);
    return *this;
}

void bCUnitedRay::Transform(bCMatrix3 const & a_matTransform)
{
    m_vecDirection.Transform(a_matTransform);
    m_vecOrigin.Transform(a_matTransform);
}

// The direction goes through the direction form because it is a difference of points, which a
// translation must not change. Treated as a point, (1, 0, 0) under a shift by (10, 0, 0) would
// become (11, 0, 0).
void bCUnitedRay::Transform(bCMatrix const & a_matTransform)
{
    m_vecDirection = m_vecDirection.GetTransformedDirection(a_matTransform);
    m_vecOrigin    = m_vecOrigin.GetTransformed(a_matTransform);
}

bCUnitedRay bCUnitedRay::GetTransformed(bCMatrix3 const & a_matTransform) const
{
    bCUnitedRay rayResult(*this);
    rayResult.Transform(a_matTransform);
    return rayResult;
}

bCUnitedRay bCUnitedRay::GetTransformed(bCMatrix const & a_matTransform) const
{
    bCUnitedRay rayResult(*this);
    rayResult.Transform(a_matTransform);
    return rayResult;
}

// The result is complete before it is assigned, so a_Out may be this object itself.
void bCUnitedRay::GetTransformed(bCUnitedRay & a_Out, bCMatrix3 const & a_matTransform) const
{
    a_Out = GetTransformed(a_matTransform);
}

void bCUnitedRay::GetTransformed(bCUnitedRay & a_Out, bCMatrix const & a_matTransform) const
{
    a_Out = GetTransformed(a_matTransform);
}

// The matrix must be invertible. The inverse is computed on each call; for many rays under one
// matrix, invert it once and call Transform.
void bCUnitedRay::InvTransform(bCMatrix3 const & a_matTransform)
{
    bCMatrix3 matInverse;
    matInverse.SetToInverse(a_matTransform);
    Transform(matInverse);
}

void bCUnitedRay::InvTransform(bCMatrix const & a_matTransform)
{
    Transform(a_matTransform.GetInvertedExcentric());
}

bCUnitedRay bCUnitedRay::GetInvTransformed(bCMatrix3 const & a_matTransform) const
{
    bCUnitedRay rayResult(*this);
    rayResult.InvTransform(a_matTransform);
    return rayResult;
}

bCUnitedRay bCUnitedRay::GetInvTransformed(bCMatrix const & a_matTransform) const
{
    bCUnitedRay rayResult(*this);
    rayResult.InvTransform(a_matTransform);
    return rayResult;
}

void bCUnitedRay::GetInvTransformed(bCUnitedRay & a_Out, bCMatrix3 const & a_matTransform) const
{
    a_Out = GetInvTransformed(a_matTransform);
}

void bCUnitedRay::GetInvTransformed(bCUnitedRay & a_Out, bCMatrix const & a_matTransform) const
{
    a_Out = GetInvTransformed(a_matTransform);
}

// Turns about the coordinate origin, not about the ray's own: half a turn around z takes an origin
// of (1, 0, 0) to (-1, 0, 0) as well as reversing the direction's x and y.
void bCUnitedRay::Rotate(bCQuaternion const & a_quatRotation)
{
    bCMatrix3 matRotation;
    matRotation.SetToRotation(a_quatRotation);
    Transform(matRotation);
}

bCUnitedRay bCUnitedRay::GetRotated(bCQuaternion const & a_quatRotation) const
{
    bCUnitedRay rayResult(*this);
    rayResult.Rotate(a_quatRotation);
    return rayResult;
}

// Invert works in place, hence the copy of the caller's quaternion.
void bCUnitedRay::InvRotate(bCQuaternion const & a_quatRotation)
{
    bCQuaternion quatInverse(a_quatRotation);
    quatInverse.Invert();
    Rotate(quatInverse);
}

bCUnitedRay bCUnitedRay::GetInvRotated(bCQuaternion const & a_quatRotation) const
{
    bCUnitedRay rayResult(*this);
    rayResult.InvRotate(a_quatRotation);
    return rayResult;
}

bCIStream & bCUnitedRay::operator<<(bCIStream & a_Stream)
{
    TSU32 u32Flags = 0;
    TSF32 arrOrigin[3];
    TSF32 arrDirection[3];
    // All or nothing: a short read keeps the old value.
    if (a_Stream.Read(u32Flags) != 4)
    {
        // This read bypasses g_ReadRawBlock, which sets the fail flag itself, so the flag has to
        // be set here.
        a_Stream.SetFailed();
        return a_Stream;
    }
    if (!g_ReadRawBlock(a_Stream, arrOrigin) || !g_ReadRawBlock(a_Stream, arrDirection))
        return a_Stream;
    // Members are assigned only now that all 28 bytes have arrived; assigning after each read
    // could pair new flags with an old origin.
    m_eExtensionFlags = static_cast<bERayExtension>(u32Flags);
    m_vecOrigin.SetVector(arrOrigin[0], arrOrigin[1], arrOrigin[2]);
    m_vecDirection.SetVector(arrDirection[0], arrDirection[1], arrDirection[2]);
    return a_Stream;
}

// The order of flags, origin and direction has to match operator<<, as nothing in the stream marks
// the fields.
bCOStream & bCUnitedRay::operator>>(bCOStream & a_Stream) const
{
    a_Stream.Write(static_cast<TSU32>(m_eExtensionFlags));
    g_WriteRawBlock(a_Stream, m_vecOrigin);
    g_WriteRawBlock(a_Stream, m_vecDirection);
    return a_Stream;
}

// bCRay

void bCRay::SetRay(bCVector const & a_vecOrigin, bCVector const & a_vecTarget)
{
    m_vecOrigin    = a_vecOrigin;
    m_vecDirection = a_vecTarget - a_vecOrigin;
    // The distance to the target is dropped here: from (1, 0, 0) towards (1, 0, 5) the direction
    // is (0, 0, 1), and the target lies at t = 5.
    m_vecDirection.Normalize();
}

void bCRay::SetDirection(bCVector const & a_vecDirection)
{
    m_vecDirection = a_vecDirection;
    m_vecDirection.Normalize();
}

// With a unit direction t is a distance. A negative t is accepted and gives a point behind the
// origin.
bCVector bCRay::GetPoint(TSF32 a_fT) const
{
    return m_vecOrigin + m_vecDirection * a_fT;
}

void bCRay::Translate(bCVector const & a_vecOffset)
{
    m_vecOrigin += a_vecOffset;
}

bCRay & bCRay::operator+=(bCVector const & a_vecOffset)
{
    Translate(a_vecOffset);
    return *this;
}

bCRay bCRay::operator+(bCVector const & a_vecOffset) const
{
    bCRay rayResult(*this);
    rayResult.Translate(a_vecOffset);
    return rayResult;
}

void bCRay::InvTranslate(bCVector const & a_vecOffset)
{
    m_vecOrigin -= a_vecOffset;
}

bCRay & bCRay::operator-=(bCVector const & a_vecOffset)
{
    InvTranslate(a_vecOffset);
    return *this;
}

bCRay bCRay::operator-(bCVector const & a_vecOffset) const
{
    bCRay rayResult(*this);
    rayResult.InvTranslate(a_vecOffset);
    return rayResult;
}

void bCRay::Transform(bCMatrix const & a_matTransform)
{
    m_vecOrigin    = m_vecOrigin.GetTransformed(a_matTransform);
    m_vecDirection = m_vecDirection.GetTransformedDirection(a_matTransform);
}

bCRay & bCRay::operator*=(bCMatrix const & a_matTransform)
{
    Transform(a_matTransform);
    return *this;
}

// Chained products apply from left to right: ray * A * B transforms by A first, then by B.
bCRay bCRay::operator*(bCMatrix const & a_matTransform) const
{
    bCRay rayResult(*this);
    rayResult.Transform(a_matTransform);
    return rayResult;
}

void bCRay::InvTransform(bCMatrix const & a_matTransform)
{
    Transform(a_matTransform.GetInvertedExcentric());
}

// The 24 bytes come in one read, so a short one leaves both members alone. The direction is stored
// as read, without normalizing. There are no flags, so this form and that of bCUnitedRay are not
// interchangeable.
bCIStream & bCRay::operator<<(bCIStream & a_Stream)
{
    TSF32 arrValues[6];
    if (g_ReadRawBlock(a_Stream, arrValues))
    {
        m_vecOrigin.SetVector(arrValues[0], arrValues[1], arrValues[2]);
        m_vecDirection.SetVector(arrValues[3], arrValues[4], arrValues[5]);
    }
    return a_Stream;
}

bCOStream & bCRay::operator>>(bCOStream & a_Stream) const
{
    TSF32 arrValues[6];
    m_vecOrigin.GetCoordinates(arrValues);
    // The direction fills elements 3 to 5, where operator<< looks for it.
    m_vecDirection.GetCoordinates(arrValues + 3);
    g_WriteRawBlock(a_Stream, arrValues);
    return a_Stream;
}
