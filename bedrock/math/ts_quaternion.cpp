/*
 * Converts rotations between quaternion, matrix, axis-angle, Euler and spherical form, and
 * composes, inverts and interpolates them. The converting constructors and assignments forward to
 * the SetQuaternion overloads, so each inward conversion is written once; outward ones are handed
 * to the target type, except the spherical one, which is computed here. Compositions end in
 * SetToProduct, where operand order decides between fixed and local axes. Angles go straight into
 * sin and cos and are therefore radians. Keeping unit length is the caller's task.
 */
#include "bedrock/math/ts_quaternion.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_rawblock.h"

#include <cmath>

#include "bedrock/math/ts_axisangle.h"
#include "bedrock/math/ts_eulerangles.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_matrix3.h"
#include "bedrock/math/ts_sphericalrotation.h"
#include "bedrock/math/ts_vector.h"

namespace
{
    constexpr TSF32 c_fEpsilon = 0.00001f;
    constexpr TSF32 c_fTwoPi   = 6.28318530717958647692f;

    // Quaternion from the upper 3x3 elements M[r][c], whatever matrix holds them.
    template <typename MATRIX> void FromRotationMatrix(bCQuaternion & a_quatOut, MATRIX const & M)
    {
        // For a rotation matrix this sum is 4w², so fS equals 1 / (4w), 0.25 / fS gives back w,
        // and each difference of mirrored elements is 4w times a vector component. The identity
        // has a sum of 4 and fS = 0.25, giving (0, 0, 0, 1). Near w = 0 the division would magnify
        // rounding errors.
        TSF32 const fTrace = M(2, 2) + (M(1, 1) + M(0, 0)) + 1.0f;
        if (fTrace > c_fEpsilon)
        {
            TSF32 const fS = 0.5f / std::sqrt(fTrace);
            a_quatOut.SetQuaternion((M(1, 2) - M(2, 1)) * fS, (M(2, 0) - M(0, 2)) * fS, (M(0, 1) - M(1, 0)) * fS,
                                    0.25f / fS);
            return;
        }
        // Within a fraction of a degree of a half turn: build from the largest
        // diagonal element. The scalar part takes the same sign convention as
        // the branch above in every case, so a rotation matrix round-trips.
        if (M(0, 0) > M(1, 1) && M(0, 0) > M(2, 2))
        {
            // fF is four times x. With the largest diagonal element chosen, x² is at least about
            // 1/3, so the divisions stay well away from zero. A half turn about X has the diagonal
            // (1, -1, -1): fF = 4 and the result is (1, 0, 0, 0).
            TSF32 const fF = 2.0f * std::sqrt(M(0, 0) + 1.0f - M(1, 1) - M(2, 2));
            a_quatOut.SetQuaternion(0.25f * fF, (M(1, 0) + M(0, 1)) / fF, (M(2, 0) + M(0, 2)) / fF,
                                    (M(1, 2) - M(2, 1)) / fF);
        }
        else if (M(1, 1) > M(2, 2))
        {
            TSF32 const fF = 2.0f * std::sqrt(M(1, 1) + 1.0f - M(0, 0) - M(2, 2));
            a_quatOut.SetQuaternion((M(1, 0) + M(0, 1)) / fF, 0.25f * fF, (M(2, 1) + M(1, 2)) / fF,
                                    (M(2, 0) - M(0, 2)) / fF);
        }
        else
        {
            TSF32 const fF = 2.0f * std::sqrt(M(2, 2) + 1.0f - M(0, 0) - M(1, 1));
            a_quatOut.SetQuaternion((M(2, 0) + M(0, 2)) / fF, (M(2, 1) + M(1, 2)) / fF, 0.25f * fF,
                                    (M(0, 1) - M(1, 0)) / fF);
        }
    }

    // a_iAxis indexes arrV directly and must be 0, 1 or 2 for X, Y or Z.
    bCQuaternion AxisRotation(TSI32 a_iAxis, TSF32 a_fAngle)
    {
        TSF32 const fHalf   = a_fAngle * 0.5f;
        TSF32       arrV[3] = {0.0f, 0.0f, 0.0f};
        arrV[a_iAxis]       = std::sin(fHalf);
        return bCQuaternion(arrV[0], arrV[1], arrV[2], std::cos(fHalf));
    }
} // namespace

bCQuaternion::bCQuaternion(bCMatrix const & a_matSource)
{
    SetQuaternion(a_matSource);
}
bCQuaternion::bCQuaternion(bCMatrix3 const & a_matSource)
{
    SetQuaternion(a_matSource);
}
bCQuaternion::bCQuaternion(bCAxisAngle const & a_aaSource)
{
    SetQuaternion(a_aaSource);
}
bCQuaternion::bCQuaternion(bCEulerAngles const & a_eaSource)
{
    SetQuaternion(a_eaSource);
}
bCQuaternion::bCQuaternion(bCSphericalRotation const & a_srSource)
{
    SetQuaternion(a_srSource);
}

bCQuaternion & bCQuaternion::operator=(bCMatrix const & a_matSource)
{
    SetQuaternion(a_matSource);
    return *this;
}

bCQuaternion & bCQuaternion::operator=(bCMatrix3 const & a_matSource)
{
    SetQuaternion(a_matSource);
    return *this;
}

bCQuaternion & bCQuaternion::operator=(bCAxisAngle const & a_aaSource)
{
    SetQuaternion(a_aaSource);
    return *this;
}

bCQuaternion & bCQuaternion::operator=(bCEulerAngles const & a_eaSource)
{
    SetQuaternion(a_eaSource);
    return *this;
}

bCQuaternion & bCQuaternion::operator=(bCSphericalRotation const & a_srSource)
{
    SetQuaternion(a_srSource);
    return *this;
}

void bCQuaternion::SetQuaternion(bCMatrix const & a_matSource)
{
    FromRotationMatrix(*this, a_matSource);
}
void bCQuaternion::SetQuaternion(bCMatrix3 const & a_matSource)
{
    FromRotationMatrix(*this, a_matSource);
}

void bCQuaternion::SetQuaternion(bCAxisAngle const & a_aaSource)
{
    TSF32 const      fHalf   = a_aaSource.GetAngle() * 0.5f;
    TSF32 const      fS      = std::sin(fHalf);
    bCVector const & vecAxis = a_aaSource.GetAxis();
    SetQuaternion(vecAxis[0] * fS, vecAxis[1] * fS, vecAxis[2] * fS, std::cos(fHalf));
}

// Composes yaw · (pitch · roll). The right-hand factor acts first, so a vector is rolled about Z,
// then pitched about X, then yawed about Y; another order gives a different rotation in general.
void bCQuaternion::SetQuaternion(bCEulerAngles const & a_eaSource)
{
    bCQuaternion const quatYaw   = AxisRotation(1, a_eaSource.GetYaw());
    bCQuaternion const quatPitch = AxisRotation(0, a_eaSource.GetPitch());
    bCQuaternion const quatRoll  = AxisRotation(2, a_eaSource.GetRoll());
    bCQuaternion       quatPitchRoll;
    quatPitchRoll.SetToProduct(quatPitch, quatRoll);
    SetToProduct(quatYaw, quatPitchRoll);
}

// Latitude and longitude give the axis, azimuth the angle about it. Latitude 0 with longitude 0
// points along +Z, latitude π/2 along +Y. GetSphericalRotation reverses this layout, so the two
// must change together.
void bCQuaternion::SetQuaternion(bCSphericalRotation const & a_srSource)
{
    TSF32 const fSinLat = std::sin(a_srSource.GetLatitude());
    TSF32 const fCosLat = std::cos(a_srSource.GetLatitude());
    TSF32 const fSinLon = std::sin(a_srSource.GetLongitude());
    TSF32 const fCosLon = std::cos(a_srSource.GetLongitude());
    TSF32 const fHalf   = a_srSource.GetAzimuth() * 0.5f;
    TSF32 const fS      = std::sin(fHalf);
    SetQuaternion(fCosLat * fSinLon * fS, fSinLat * fS, fCosLat * fCosLon * fS, std::cos(fHalf));
}

void bCQuaternion::SetQuaternion(bCVector const & a_vecFrom, bCVector const & a_vecTo)
{
    // This is the cosine of the angle only for unit vectors; the thresholds and half-angle
    // formulas below depend on that.
    TSF32 const fDot = a_vecFrom[0] * a_vecTo[0] + a_vecFrom[1] * a_vecTo[1] + a_vecFrom[2] * a_vecTo[2];
    if (fDot > 0.99999f)
    {
        Clear();
        return;
    }
    if (fDot < -0.99999f)
    {
        // Opposite directions: a half turn about any axis across a_vecFrom,
        // first from × (1, 0, 0), else from × (0, 1, 0).
        bCVector vecAxis(0.0f, a_vecFrom[2], -a_vecFrom[1]);
        // The first cross product vanishes when a_vecFrom lies along X. For (1, 0, 0) the second
        // one gives (0, 0, 1), a half turn about Z.
        if (std::sqrt(vecAxis[0] * vecAxis[0] + vecAxis[1] * vecAxis[1] + vecAxis[2] * vecAxis[2]) < c_fEpsilon)
            vecAxis = bCVector(-a_vecFrom[2], 0.0f, a_vecFrom[0]);
        vecAxis.Normalize();
        SetQuaternion(vecAxis[0], vecAxis[1], vecAxis[2], 0.0f);
        return;
    }
    bCVector vecAxis(a_vecFrom[1] * a_vecTo[2] - a_vecFrom[2] * a_vecTo[1],
                     a_vecFrom[2] * a_vecTo[0] - a_vecFrom[0] * a_vecTo[2],
                     a_vecFrom[0] * a_vecTo[1] - a_vecFrom[1] * a_vecTo[0]);
    vecAxis.Normalize();
    // Half-angle identities give sin(θ/2) and cos(θ/2) without calling acos; the early returns
    // keep both radicands positive. Turning (1, 0, 0) to (0, 1, 0) has fDot = 0 and axis (0, 0,
    // 1), which gives (0, 0, 0.7071, 0.7071).
    TSF32 const fS = std::sqrt((1.0f - fDot) * 0.5f);
    TSF32 const fC = std::sqrt((1.0f + fDot) * 0.5f);
    SetQuaternion(vecAxis[0] * fS, vecAxis[1] * fS, vecAxis[2] * fS, fC);
}

bCMatrix3 bCQuaternion::GetMatrix3() const
{
    bCMatrix3 matResult;
    matResult.SetToRotation(*this);
    return matResult;
}

void bCQuaternion::GetMatrix3(bCMatrix3 & a_matOut) const
{
    a_matOut.SetToRotation(*this);
}

bCMatrix bCQuaternion::GetMatrix() const
{
    bCMatrix matResult(bCMatrix::GetIdentity());
    matResult.ModifyRotation(*this);
    return matResult;
}

void bCQuaternion::GetMatrix(bCMatrix & a_matOut) const
{
    a_matOut = GetMatrix();
}

bCEulerAngles bCQuaternion::GetEulerAngles() const
{
    return bCEulerAngles(*this);
}
void bCQuaternion::GetEulerAngles(bCEulerAngles & a_eaOut) const
{
    a_eaOut.SetEulerAngles(*this);
}
bCAxisAngle bCQuaternion::GetAxisAngle() const
{
    return bCAxisAngle(*this);
}
void bCQuaternion::GetAxisAngle(bCAxisAngle & a_aaOut) const
{
    a_aaOut.SetAxisAngle(*this);
}

bCSphericalRotation bCQuaternion::GetSphericalRotation() const
{
    bCSphericalRotation srResult;
    GetSphericalRotation(srResult);
    return srResult;
}

void bCQuaternion::GetSphericalRotation(bCSphericalRotation & a_srOut) const
{
    // Rounding can push w slightly past ±1, which would make the square root and acos below return
    // NaN.
    TSF32 fW = m_fW;
    if (fW > 1.0f)
        fW = 1.0f;
    else if (fW < -1.0f)
        fW = -1.0f;
    TSF32 const fSinHalf = std::sqrt(1.0f - fW * fW);
    if (fSinHalf < c_fEpsilon)
    {
        // No rotation: the axis is undefined.
        a_srOut = bCSphericalRotation(0.0f, 0.0f, 0.0f);
        return;
    }
    // The azimuth spans 0 to 2π, and a negative w means more than a half turn: w = -0.5 gives 2 ·
    // 2.0944 = 4.1888, or 240°.
    TSF32 const fAzimuth = 2.0f * std::acos(fW);
    TSF32       fAxisX   = m_fX / fSinHalf;
    TSF32       fAxisY   = m_fY / fSinHalf;
    TSF32       fAxisZ   = m_fZ / fSinHalf;
    if (fAxisY > 1.0f)
        fAxisY = 1.0f;
    else if (fAxisY < -1.0f)
        fAxisY = -1.0f;
    TSF32 const fLatitude  = std::asin(fAxisY);
    TSF32       fLongitude = 0.0f;
    if (std::sqrt(fAxisX * fAxisX + fAxisZ * fAxisZ) >= c_fEpsilon)
    {
        fLongitude = std::atan2(fAxisX, fAxisZ);
        if (fLongitude < 0.0f)
            fLongitude += c_fTwoPi;
        // A tiny negative angle such as -1e-8 plus 2π rounds to 2π itself in single precision;
        // folding it to 0 keeps the longitude in [0, 2π).
        if (fLongitude >= c_fTwoPi)
            fLongitude = 0.0f;
    }
    a_srOut = bCSphericalRotation(fLatitude, fLongitude, fAzimuth);
}

TSF32 bCQuaternion::GetMagnitude() const
{
    return std::sqrt(GetSquareMagnitude());
}

void bCQuaternion::SetToProduct(bCQuaternion const & a, bCQuaternion const & b)
{
    // All eight inputs are read before the first component is written, so
    // either operand may be this quaternion.
    TSF32 const fAX = a.m_fX, fAY = a.m_fY, fAZ = a.m_fZ, fAW = a.m_fW;
    TSF32 const fBX = b.m_fX, fBY = b.m_fY, fBZ = b.m_fZ, fBW = b.m_fW;
    m_fX = fAW * fBX + fBW * fAX + fAY * fBZ - fAZ * fBY;
    m_fY = fAW * fBY + fBW * fAY + fAZ * fBX - fAX * fBZ;
    m_fZ = fAW * fBZ + fBW * fAZ + fAX * fBY - fAY * fBX;
    m_fW = fAW * fBW - fAX * fBX - fAY * fBY - fAZ * fBZ;
}

void bCQuaternion::Invert()
{
    TSF32 const fN = 1.0f / GetSquareMagnitude();
    SetQuaternion(-m_fX * fN, -m_fY * fN, -m_fZ * fN, m_fW * fN);
}

void bCQuaternion::Normalize()
{
    // This is also 0 when the components are so small, near 1e-30 for instance, that their squares
    // underflow; such a value stays as it is.
    TSF32 const fS = GetSquareMagnitude();
    if (fS == 0.0f)
        return;
    Multiply(1.0f / std::sqrt(fS));
}

TSBool bCQuaternion::IsNormalized() const
{
    // The tolerance applies to the squared length, so lengths from about 0.949 to 1.049 pass.
    return std::fabs(GetSquareMagnitude() - 1.0f) < 0.1f;
}

// Reads the vector part as axis times half the rotation angle and ignores the old w. With θ the
// length of v, the result is (v · sin θ / θ, cos θ): a vector part of (0, 0, π/2) becomes (0, 0,
// 1, 0), a half turn about Z.
void bCQuaternion::Exp()
{
    TSF32 const fTheta = std::sqrt(m_fX * m_fX + m_fY * m_fY + m_fZ * m_fZ);
    TSF32 const fS     = std::sin(fTheta);
    m_fW               = std::cos(fTheta);
    if (std::fabs(fS) >= c_fEpsilon)
    {
        TSF32 const fFactor = fS / fTheta;
        m_fX *= fFactor;
        m_fY *= fFactor;
        m_fZ *= fFactor;
    }
}

// Counterpart of Exp for unit quaternions: θ comes from w, and the vector part is stretched from
// length sin θ to θ. (0, 0, 1, 0) becomes (0, 0, 1.5708, 0). With |w| at 1 or beyond, acos is not
// called and only w is cleared.
void bCQuaternion::Log()
{
    if (std::fabs(m_fW) < 1.0f)
    {
        TSF32 const fTheta = std::acos(m_fW);
        TSF32 const fS     = std::sin(fTheta);
        m_fW               = 0.0f;
        if (std::fabs(fS) >= c_fEpsilon)
        {
            TSF32 const fFactor = fTheta / fS;
            m_fX *= fFactor;
            m_fY *= fFactor;
            m_fZ *= fFactor;
        }
        return;
    }
    m_fW = 0.0f;
}

// ReverseMultiply passes this quaternion to SetToProduct as right operand and destination at once,
// which works because SetToProduct copies its inputs first. The RotateLocalAxis methods rely on
// the same for the left operand.
void bCQuaternion::RotateAxisX(TSF32 a_fAngle)
{
    ReverseMultiply(AxisRotation(0, a_fAngle));
}
void bCQuaternion::RotateAxisY(TSF32 a_fAngle)
{
    ReverseMultiply(AxisRotation(1, a_fAngle));
}
void bCQuaternion::RotateAxisZ(TSF32 a_fAngle)
{
    ReverseMultiply(AxisRotation(2, a_fAngle));
}
void bCQuaternion::RotateLocalAxisX(TSF32 a_fAngle)
{
    Multiply(AxisRotation(0, a_fAngle));
}
void bCQuaternion::RotateLocalAxisY(TSF32 a_fAngle)
{
    Multiply(AxisRotation(1, a_fAngle));
}
void bCQuaternion::RotateLocalAxisZ(TSF32 a_fAngle)
{
    Multiply(AxisRotation(2, a_fAngle));
}

bCQuaternion bCQuaternion::GetRotatedAxisX(TSF32 a_fAngle) const
{
    return GetReverseProduct(AxisRotation(0, a_fAngle));
}
bCQuaternion bCQuaternion::GetRotatedAxisY(TSF32 a_fAngle) const
{
    return GetReverseProduct(AxisRotation(1, a_fAngle));
}
bCQuaternion bCQuaternion::GetRotatedAxisZ(TSF32 a_fAngle) const
{
    return GetReverseProduct(AxisRotation(2, a_fAngle));
}
bCQuaternion bCQuaternion::GetRotatedLocalAxisX(TSF32 a_fAngle) const
{
    return GetProduct(AxisRotation(0, a_fAngle));
}
bCQuaternion bCQuaternion::GetRotatedLocalAxisY(TSF32 a_fAngle) const
{
    return GetProduct(AxisRotation(1, a_fAngle));
}
bCQuaternion bCQuaternion::GetRotatedLocalAxisZ(TSF32 a_fAngle) const
{
    return GetProduct(AxisRotation(2, a_fAngle));
}

void bCQuaternion::RotateAxis(bCVector const & a_vecAxis, TSF32 a_fAngle)
{
    ReverseMultiply(bCQuaternion(bCAxisAngle(a_vecAxis, a_fAngle)));
}

bCVector bCQuaternion::GetTransformedVector(bCVector const & a_vecSource) const
{
    return GetMatrix3() * a_vecSource;
}

void bCQuaternion::SetLerp(bCQuaternion const & a_quatA, bCQuaternion const & a_quatB, TSF32 a_fT)
{
    // Components are read into locals first: either operand may be this
    // quaternion.
    TSF32       fAX = a_quatA.m_fX, fAY = a_quatA.m_fY, fAZ = a_quatA.m_fZ, fAW = a_quatA.m_fW;
    TSF32 const fBX = a_quatB.m_fX, fBY = a_quatB.m_fY, fBZ = a_quatB.m_fZ, fBW = a_quatB.m_fW;
    // q and -q are the same rotation, and a negative dot product means the given signs lead the
    // long way round. After the flip, a_fT = 0 yields -a, which still is the rotation a.
    if (fAX * fBX + fAY * fBY + fAZ * fBZ + fAW * fBW < 0.0f)
    {
        fAX = -fAX;
        fAY = -fAY;
        fAZ = -fAZ;
        fAW = -fAW;
    }
    // a_fT is not clamped, so values outside 0 to 1 extrapolate. Halfway from the identity to a
    // quarter turn about Z the result is (0, 0, 0.3536, 0.8536), whose length is 0.924.
    TSF32 const fWA = 1.0f - a_fT;
    SetQuaternion(fAX * fWA + fBX * a_fT, fAY * fWA + fBY * a_fT, fAZ * fWA + fBZ * a_fT, fAW * fWA + fBW * a_fT);
}

bCQuaternion bCQuaternion::GetLerp(bCQuaternion const & a_quatTo, TSF32 a_fT) const
{
    bCQuaternion quatResult;
    quatResult.SetLerp(*this, a_quatTo, a_fT);
    return quatResult;
}

void bCQuaternion::SetSlerp(bCQuaternion const & a_quatA, bCQuaternion const & a_quatB, TSF32 a_fT)
{
    TSF32       fAX = a_quatA.m_fX, fAY = a_quatA.m_fY, fAZ = a_quatA.m_fZ, fAW = a_quatA.m_fW;
    TSF32 const fBX = a_quatB.m_fX, fBY = a_quatB.m_fY, fBZ = a_quatB.m_fZ, fBW = a_quatB.m_fW;
    TSF32       fDot = fAX * fBX + fAY * fBY + fAZ * fBZ + fAW * fBW;
    if (fDot < 0.0f)
    {
        fAX  = -fAX;
        fAY  = -fAY;
        fAZ  = -fAZ;
        fAW  = -fAW;
        fDot = -fDot;
    }
    TSF32 fWA;
    TSF32 fWB;
    // Close quaternions get linear weights, because sin θ would be a small divisor. The limit is
    // fDot > 0.95, or rotations less than about 36° apart. A dot product rounded to slightly above
    // 1 also lands here and so never reaches acos.
    if (1.0f - fDot < 0.05f)
    {
        fWA = 1.0f - a_fT;
        fWB = a_fT;
    }
    else
    {
        // θ is half the angle between the rotations, at most π/2 after the flip. From the identity
        // to a quarter turn about Z at a_fT = 0.5, θ is π/4, both weights are 0.5412 and the
        // result is (0, 0, 0.3827, 0.9239), a turn of 45°.
        TSF32 const fTheta    = std::acos(fDot);
        TSF32 const fSinTheta = std::sin(fTheta);
        fWA                   = std::sin((1.0f - a_fT) * fTheta) / fSinTheta;
        fWB                   = std::sin(a_fT * fTheta) / fSinTheta;
    }
    SetQuaternion(fAX * fWA + fBX * fWB, fAY * fWA + fBY * fWB, fAZ * fWA + fBZ * fWB, fAW * fWA + fBW * fWB);
}

bCQuaternion bCQuaternion::GetSlerp(bCQuaternion const & a_quatTo, TSF32 a_fT) const
{
    bCQuaternion quatResult;
    quatResult.SetSlerp(*this, a_quatTo, a_fT);
    return quatResult;
}

bCIStream & bCQuaternion::operator<<(bCIStream & a_Stream)
{
    // The values go to a local array first, so the members change only after a successful read.
    // The element order must match operator>>.
    TSF32 arrValues[4];
    if (g_ReadRawBlock(a_Stream, arrValues))
        SetQuaternion(arrValues[0], arrValues[1], arrValues[2], arrValues[3]);
    return a_Stream;
}

bCOStream & bCQuaternion::operator>>(bCOStream & a_Stream) const
{
    TSF32 const arrValues[4] = {m_fX, m_fY, m_fZ, m_fW};
    g_WriteRawBlock(a_Stream, arrValues);
    return a_Stream;
}
