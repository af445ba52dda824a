/*
 * Defines the shared math constants and the larger, non-inline part of the vector arithmetic:
 * angles, reflection, overflow-resistant normalisation, axis removal, slerp and raw streaming. The
 * Get forms mostly copy the vector, run the in-place method on the copy and return it, so a change
 * to an in-place method reaches both. Axis arguments may hold values outside the enum, and the
 * axis methods detect that before indexing. Zero vectors are handled case by case: some methods
 * leave them zero, while the general angle functions treat them as the X axis.
 */
#include "bedrock/math/ts_vector.h"

#include "bedrock/kernel/ts_messageadmin.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_rawblock.h"

#include <cmath>

// A namespace-scope const is internal to its file unless already declared extern, so these
// definitions depend on the declarations in the header included above.
TSF32 const g_fPI          = std::bit_cast<TSF32>(0x40490FDBu);
TSF32 const g_fPIDiv2      = std::bit_cast<TSF32>(0x3FC90FDBu);
TSF32 const g_f2PI         = std::bit_cast<TSF32>(0x40C90FDBu);
TSF32 const g_fPIDiv4      = std::bit_cast<TSF32>(0x3F490FDBu);
TSF32 const g_fInvPI       = std::bit_cast<TSF32>(0x3EA2F983u);
TSF32 const g_fDegToRad    = std::bit_cast<TSF32>(0x3C8EFA35u);
TSF32 const g_fRadToDeg    = std::bit_cast<TSF32>(0x42652EE1u);
TSF32 const g_fSqrt2       = std::bit_cast<TSF32>(0x3FB504F3u);
TSF32 const g_fEpsilon     = std::bit_cast<TSF32>(0x3727C5ACu);
TSF32 const g_fInvEpsilon  = std::bit_cast<TSF32>(0x47C35000u);
TSF32 const g_fHuge        = std::bit_cast<TSF32>(0x5D5E0B6Bu);
// Being finite, this bound passes IsValid, but squaring it in a magnitude overflows to the IEEE
// infinity.
TSF32 const g_fPosInfinity = std::bit_cast<TSF32>(0x7F7FFFFFu);
TSF32 const g_fNegInfinity = std::bit_cast<TSF32>(0xFF7FFFFFu);
TSF32 const g_fZNear       = std::bit_cast<TSF32>(0x3F800000u);
TSF32 const g_fZFar        = std::bit_cast<TSF32>(0x44FA0000u);
TSF32       g_fFOV         = std::bit_cast<TSF32>(0x3F060A92u);

namespace
{
    // The enum has a fixed integer type, so a cast can carry a value such as 7 into the axis
    // methods; this check keeps it from becoming an array index.
    TSBool IsAxis(bCVector::bECoordinate a_eCoordinate)
    {
        return a_eCoordinate == bCVector::bECoordinate_X || a_eCoordinate == bCVector::bECoordinate_Y ||
               a_eCoordinate == bCVector::bECoordinate_Z;
    }

    // Clamping matters because acos gives NaN outside -1 to 1. A NaN cosine fails both comparisons
    // and stays NaN.
    TSF32 AngleOfCosine(TSF32 a_fCosine)
    {
        // Rounding can push the dot product of two unit vectors just past 1.
        if (a_fCosine > 1.0f)
            a_fCosine = 1.0f;
        else if (a_fCosine < -1.0f)
            a_fCosine = -1.0f;
        return std::acos(a_fCosine);
    }
} // namespace

// Avoids the square root and the squares of the exact form. For (3, 4, 0) the largest is 4 and the
// rest 3, giving 4 - 0.25 + 0.75 + 0.375 = 4.875 instead of 5.
TSF32 bCVector::GetMagnitudeApprox() const
{
    TSF32 const fX = std::fabs(GetX());
    TSF32 const fY = std::fabs(GetY());
    TSF32 const fZ = std::fabs(GetZ());
    TSF32       fLargest;
    TSF32       fRest;
    if (fX >= fY && fX >= fZ)
    {
        fLargest = fX;
        fRest    = fY + fZ;
    }
    else if (fY >= fZ)
    {
        fLargest = fY;
        fRest    = fX + fZ;
    }
    else
    {
        fLargest = fZ;
        fRest    = fX + fY;
    }
    return fLargest - fLargest * 0.0625f + fRest * 0.25f + fRest * 0.125f;
}

TSF32 bCVector::GetSquareMagnitude2D(bECoordinate a_eDropped) const
{
    switch (a_eDropped)
    {
    case bECoordinate_X:
        return GetY() * GetY() + GetZ() * GetZ();
    case bECoordinate_Y:
        return GetX() * GetX() + GetZ() * GetZ();
    case bECoordinate_Z:
        return GetX() * GetX() + GetY() * GetY();
    }
    // Reached only for a value outside the three axes. The negative result cannot be a real sum of
    // squares, so tests for == 0 or > 0 both fail on it.
    g_EmptyDebugOutF("bCVector::GetSquareMagnitude2D: %d is not an axis", static_cast<TSI32>(a_eDropped));
    return -1.0f;
}

// The clamp also hides inputs that are not unit length: (2, 0, 0) with (1, 0, 0) has dot product 2
// and yields angle 0.
TSF32 bCVector::GetAngleUnitRad(bCVector const & a_vecOther) const
{
    return AngleOfCosine(GetDotProduct(a_vecOther));
}

TSF32 bCVector::GetAngleRad(bCVector const & a_vecOther) const
{
    return GetNormalizedSafe().GetAngleUnitRad(a_vecOther.GetNormalizedSafe());
}

TSF32 bCVector::GetAngleUnitDeg(bCVector const & a_vecOther) const
{
    return GetAngleUnitRad(a_vecOther) * g_fRadToDeg;
}

TSF32 bCVector::GetAngleDeg(bCVector const & a_vecOther) const
{
    return GetAngleRad(a_vecOther) * g_fRadToDeg;
}

void bCVector::GetAziElevUnit(TSF32 & a_fAzimuth, TSF32 & a_fElevation) const
{
    // This acos is not clamped, so Y has to lie within -1 to 1.
    TSF32 const fAngleFromUp = std::acos(GetY());
    TSF32 const fSine        = std::sin(fAngleFromUp);
    // For a unit vector the sine equals the length of the X-Z part. When it is 0, the substitute
    // factor avoids dividing by zero.
    TSF32 const fScale       = (fSine == 0.0f) ? g_fEpsilon : 1.0f / fSine;
    a_fAzimuth               = std::atan2(GetX() * fScale, GetZ() * fScale);
    // Elevation is a right angle minus the angle from +Y, so (0, 0, 1) gives about 0 for both
    // results and (1, 0, 0) gives azimuth pi / 2.
    a_fElevation = static_cast<TSF32>(static_cast<TSF64>(g_fDegToRad) * 90.0 - static_cast<TSF64>(fAngleFromUp));
}

void bCVector::GetAziElev(TSF32 & a_fAzimuth, TSF32 & a_fElevation) const
{
    TSF32 const fMagnitude = GetMagnitude();
    if (fMagnitude == 0.0f)
    {
        a_fAzimuth   = 0.0f;
        a_fElevation = 0.0f;
        return;
    }
    bCVector(GetX() / fMagnitude, GetY() / fMagnitude, GetZ() / fMagnitude).GetAziElevUnit(a_fAzimuth, a_fElevation);
}

void bCVector::GetAziElevApprox(TSF32 & a_fAzimuth, TSF32 & a_fElevation) const
{
    TSF32 const fMagnitude = GetMagnitudeApprox();
    if (fMagnitude == 0.0f)
    {
        a_fAzimuth   = 0.0f;
        a_fElevation = 0.0f;
        return;
    }
    bCVector(GetX() / fMagnitude, GetY() / fMagnitude, GetZ() / fMagnitude).GetAziElevUnit(a_fAzimuth, a_fElevation);
}

// Keeps the part along the normal and flips the part across it: (1, 1, 0) about (0, 1, 0) has
// twice the dot product 2 and becomes (-1, 1, 0).
bCVector & bCVector::Reflect(bCVector const & a_vecNormal)
{
    TSF32 const fTwiceDot = 2.0f * GetDotProduct(a_vecNormal);
    SetVector(fTwiceDot * a_vecNormal.GetX() - GetX(), fTwiceDot * a_vecNormal.GetY() - GetY(),
              fTwiceDot * a_vecNormal.GetZ() - GetZ());
    return *this;
}

// The results describe the reflected unit direction, not this vector's own length. For (3, 4, 0)
// and normal (0, 1, 0) the reflection normalises to (-0.6, 0.8, 0), giving parallel (0, 0.8, 0)
// and perpendicular (-0.6, 0, 0). Outputs are written last from locals, so they may be the normal
// or this vector.
void bCVector::Decompose(bCVector const & a_vecNormal, bCVector & a_vecParallel, bCVector & a_vecPerpendicular) const
{
    bCVector vecReflected(*this);
    vecReflected.Reflect(a_vecNormal).Normalize();
    TSF32 const    fDot = vecReflected.GetDotProduct(a_vecNormal);
    bCVector const vecAlong(a_vecNormal * fDot);
    a_vecParallel      = vecAlong;
    a_vecPerpendicular = vecReflected - vecAlong;
}

bCVector & bCVector::NormalizeSafe()
{
    TSF32 const fAbsX = std::fabs(GetX());
    TSF32 const fAbsY = std::fabs(GetY());
    TSF32 const fAbsZ = std::fabs(GetZ());

    // Dominant axis; ties go to X before Y before Z.
    TSI32 iDominant;
    if (fAbsY > fAbsX)
        iDominant = (fAbsZ > fAbsY) ? 2 : 1;
    else
        iDominant = (fAbsZ > fAbsX) ? 2 : 0;

    TSF32 const fDominant    = m_arrCoordinates[iDominant];
    TSF32 const fAbsDominant = std::fabs(fDominant);
    // Y or Z is chosen only when strictly larger than another absolute value, hence above zero, so
    // a zero vector always ends at X. The negated test also catches a NaN in X.
    if (iDominant == 0 && !(fAbsDominant > 0.0f))
    {
        SetVector(1.0f, 0.0f, 0.0f);
        return *this;
    }

    TSI32 const iFirst  = (iDominant + 1) % 3;
    TSI32 const iSecond = (iDominant + 2) % 3;
    // Both ratios lie within -1 to 1, so the sum under the root stays between 1 and 3 and cannot
    // overflow. For (0, 3, -4) the ratios are 0 and 0.75, the factor is 0.8 and the result (0,
    // 0.6, -0.8).
    TSF32 const fP      = m_arrCoordinates[iFirst] / fAbsDominant;
    TSF32 const fQ      = m_arrCoordinates[iSecond] / fAbsDominant;
    TSF32 const fLength = 1.0f / std::sqrt(fP * fP + fQ * fQ + 1.0f);

    // The division used the absolute value, so the dominant sign has to be restored here; the
    // other two carry theirs in the ratios.
    m_arrCoordinates[iDominant] = std::copysign(fLength, fDominant);
    m_arrCoordinates[iFirst]    = fP * fLength;
    m_arrCoordinates[iSecond]   = fQ * fLength;
    return *this;
}

void bCVector::RemoveDimension(bECoordinate a_eDropped)
{
    if (IsAxis(a_eDropped))
        m_arrCoordinates[a_eDropped] = 0.0f;
}

bCVector bCVector::GetRemovedByDimension(bECoordinate a_eDropped) const
{
    bCVector vecResult(*this);
    vecResult.RemoveDimension(a_eDropped);
    return vecResult;
}

void bCVector::RemoveDimensionNormalize(bECoordinate a_eDropped)
{
    RemoveDimension(a_eDropped);
    // An invalid axis yields -1 here, so the vector stays untouched; a vector lying wholly on the
    // dropped axis stays zero.
    if (GetSquareMagnitude2D(a_eDropped) > 0.0f)
        Normalize();
}

bCVector bCVector::GetRemovedByDimensionNormalize(bECoordinate a_eDropped) const
{
    bCVector vecResult(*this);
    vecResult.RemoveDimensionNormalize(a_eDropped);
    return vecResult;
}

TSBool bCVector::RemoveDimensionKeepMagnitude(bECoordinate a_eDropped)
{
    // A value outside the three axes would otherwise scale by the root of -1.
    if (!IsAxis(a_eDropped))
        return TSFalse;
    // Has to be measured before the axis is dropped. For (3, 4, 0) without Y, 5 over the remaining
    // 3 scales the result to (5, 0, 0).
    TSF32 const fMagnitude = GetMagnitude();
    if (fMagnitude == 0.0f)
        return TSTrue;
    RemoveDimension(a_eDropped);
    TSF32 const fRemaining = GetMagnitude2D(a_eDropped);
    if (fRemaining == 0.0f)
        return TSFalse;
    Scale(fMagnitude / fRemaining);
    return TSTrue;
}

// The success flag is discarded, so (0, 4, 0) without Y comes back as a plain zero vector.
bCVector bCVector::GetRemovedByDimensionKeepMagnitude(bECoordinate a_eDropped) const
{
    bCVector vecResult(*this);
    vecResult.RemoveDimensionKeepMagnitude(a_eDropped);
    return vecResult;
}

// Compares components without squaring, so a component of 1e-30, whose square underflows to 0,
// still counts as non-zero here but not in HasZeroMagnitude2D.
TSBool bCVector::HasZeroMagnitude2DApprox(bECoordinate a_eDropped) const
{
    switch (a_eDropped)
    {
    case bECoordinate_X:
        return GetY() == 0.0f && GetZ() == 0.0f;
    case bECoordinate_Y:
        return GetX() == 0.0f && GetZ() == 0.0f;
    case bECoordinate_Z:
        return GetX() == 0.0f && GetY() == 0.0f;
    }
    return TSFalse;
}

TSBool bCVector::IsValid(bCString const & a_strName) const
{
    TSBool const bValid = IsValid();
    if (!bValid)
        g_EmptyDebugOutF("bCVector::IsValid: %s is not a valid vector", a_strName.GetText());
    return bValid;
}

TSBool bCVector::IsValid() const
{
    return std::isfinite(GetX()) && std::isfinite(GetY()) && std::isfinite(GetZ());
}

// Both vectors arrive by value, so the start can be inverted locally and this vector may itself be
// either source.
void bCVector::SetSlerp(bCVector a_vecFrom, bCVector a_vecTo, TSF32 a_fT)
{
    TSF32 fCosine = a_vecFrom.GetDotProduct(a_vecTo);
    if (fCosine < 0.0f)
    {
        // Take the shorter arc.
        a_vecFrom.Invert();
        fCosine = -fCosine;
    }
    TSF32 fWeightFrom;
    TSF32 fWeightTo;
    // Below about 18 degrees the weights are linear, which keeps the sine divisor in the other
    // branch at roughly 0.31 or more. The linear result is not renormalised and can be slightly
    // shorter than 1.
    if (1.0f - fCosine < 0.05f)
    {
        fWeightFrom = 1.0f - a_fT;
        fWeightTo   = a_fT;
    }
    else
    {
        TSF32 const fAngle   = std::acos(fCosine);
        TSF32 const fInvSine = 1.0f / std::sin(fAngle);
        // At a right angle and t = 0.5 both weights are sin(45 degrees), about 0.707, so the
        // result keeps unit length.
        fWeightFrom          = std::sin((1.0f - a_fT) * fAngle) * fInvSine;
        fWeightTo            = std::sin(a_fT * fAngle) * fInvSine;
    }
    SetVector(fWeightFrom * a_vecFrom.GetX() + fWeightTo * a_vecTo.GetX(),
              fWeightFrom * a_vecFrom.GetY() + fWeightTo * a_vecTo.GetY(),
              fWeightFrom * a_vecFrom.GetZ() + fWeightTo * a_vecTo.GetZ());
}

bCVector bCVector::GetSlerp(bCVector const & a_vecTo, TSF32 a_fT) const
{
    bCVector vecResult;
    vecResult.SetSlerp(*this, a_vecTo, a_fT);
    return vecResult;
}

// The five constant getters return function-local statics, so callers may keep the reference.
bCVector const & bCVector::GetZero()
{
    static bCVector const s_vecZero(0.0f, 0.0f, 0.0f);
    return s_vecZero;
}

bCVector const & bCVector::GetUnit()
{
    static bCVector const s_vecUnit(1.0f, 1.0f, 1.0f);
    return s_vecUnit;
}

bCVector const & bCVector::GetUp()
{
    static bCVector const s_vecUp(0.0f, 1.0f, 0.0f);
    return s_vecUp;
}

bCVector const & bCVector::GetForward()
{
    static bCVector const s_vecForward(0.0f, 0.0f, 1.0f);
    return s_vecForward;
}

bCVector const & bCVector::GetRight()
{
    static bCVector const s_vecRight(1.0f, 0.0f, 0.0f);
    return s_vecRight;
}

bCString bCVector::ToString(TSI32 a_iPrecision) const
{
    // Each "*" consumes the precision argument placed just before its number, so the pairs have to
    // stay in this order.
    return bCString::GetFormattedString("%.*f %.*f %.*f", a_iPrecision, static_cast<TSF64>(GetX()), a_iPrecision,
                                        static_cast<TSF64>(GetY()), a_iPrecision, static_cast<TSF64>(GetZ()));
}

// Reads from the stream into this vector; operator>> writes it out, and both must keep the same
// raw layout.
bCIStream & bCVector::operator<<(bCIStream & a_Stream)
{
    g_ReadRawBlock(a_Stream, *this);
    return a_Stream;
}

bCOStream & bCVector::operator>>(bCOStream & a_Stream) const
{
    g_WriteRawBlock(a_Stream, *this);
    return a_Stream;
}

void bCVector::PrintDebug(bCString const & a_strPrefix) const
{
    g_EmptyDebugOutF("%s %f %f %f", a_strPrefix.GetText(), static_cast<TSF64>(GetX()), static_cast<TSF64>(GetY()),
                     static_cast<TSF64>(GetZ()));
}
