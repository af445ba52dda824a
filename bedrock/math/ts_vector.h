#ifndef TS_VECTOR_H_INCLUDED
#define TS_VECTOR_H_INCLUDED

// The three-component single-precision vector and the math constants and
// float helpers shared by every math type.
//
// Frame: X right, Y up, Z forward (left-handed); the ground plane is X-Z.
// Vectors are row vectors multiplied on the left of matrices (p' = p * M);
// rows 0 to 2 of a matrix carry the images of the axes, row 3 of a 4x4
// matrix the translation. Angles are radians unless a name ends in Deg.

#include "bedrock/kernel/ts_types.h"

class bCString;
class bCIStream;
class bCOStream;
class bCMatrix;
class bCMatrix3;
// The physics interface's vector: three contiguous floats x, y, z, the same
// layout as bCVector, so that one storage can be seen as either type.
class NxVec3;

// Shared constants. Values are given by their bit patterns so that every
// library compares against exactly the same single-precision numbers.
extern BEDROCK_EXPORT TSF32 const g_fPI;          // pi
extern BEDROCK_EXPORT TSF32 const g_fPIDiv2;      // pi / 2
extern BEDROCK_EXPORT TSF32 const g_f2PI;         // 2 pi
extern BEDROCK_EXPORT TSF32 const g_fPIDiv4;      // pi / 4
extern BEDROCK_EXPORT TSF32 const g_fInvPI;       // 1 / pi
extern BEDROCK_EXPORT TSF32 const g_fDegToRad;    // pi / 180
extern BEDROCK_EXPORT TSF32 const g_fRadToDeg;    // 180 / pi
extern BEDROCK_EXPORT TSF32 const g_fSqrt2;       // sqrt(2)
extern BEDROCK_EXPORT TSF32 const g_fEpsilon;     // 0.00001
extern BEDROCK_EXPORT TSF32 const g_fInvEpsilon;  // 100000
extern BEDROCK_EXPORT TSF32 const g_fHuge;        // 1.0e18
extern BEDROCK_EXPORT TSF32 const g_fPosInfinity; // the largest finite float, not the IEEE infinity
extern BEDROCK_EXPORT TSF32 const g_fNegInfinity; // its negative
extern BEDROCK_EXPORT TSF32 const g_fZNear;       // 1.0
extern BEDROCK_EXPORT TSF32 const g_fZFar;        // 2000.0
extern BEDROCK_EXPORT TSF32       g_fFOV;         // pi / 6; writable: the current field of view

// Approximate 1/sqrt(x): the classic bit-pattern estimate refined by one
// Newton step (relative error below 0.18%). The exact formula matters: its
// results are reproduced bit for bit wherever it is used.
inline TSF32 g_InvSqrtApprox(TSF32 a_fValue)
{
    TSU32 const uBits  = __builtin_bit_cast(TSU32, a_fValue);
    TSF32 const fGuess = __builtin_bit_cast(TSF32, static_cast<TSU32>(0x5F3759DFu - (uBits >> 1)));
    return fGuess * 1.5f - a_fValue * 0.5f * fGuess * fGuess * fGuess;
}

// The square root of a float, the same operation as the standard one. The
// math headers use the compiler's built-ins so that a file holding a vector
// need not parse <cmath> and <bit>.
inline TSF32 g_Sqrt(TSF32 a_fValue)
{
    return __builtin_sqrtf(a_fValue);
}

// Approximate sqrt(x); exactly 0 for 0.
inline TSF32 g_SqrtApprox(TSF32 a_fValue)
{
    if (a_fValue == 0.0f)
        return 0.0f;
    return a_fValue * g_InvSqrtApprox(a_fValue);
}

// x converted to an integer with the current rounding mode (round half to
// even by default); out-of-range values and NaN give 0x80000000 as on x86.
inline TSI32 g_RoundToInt(TSF32 a_fValue)
{
    return g_TruncToI32(static_cast<TSF64>(__builtin_nearbyintf(a_fValue)));
}

class BEDROCK_EXPORT bCVector
{
public:
    // One axis. The 2D members take the axis that is dropped: Y gives the
    // horizontal (X-Z) part, as used for distances on the ground.
    enum bECoordinate : TSI32
    {
        bECoordinate_X = 0,
        bECoordinate_Y = 1,
        bECoordinate_Z = 2
    };

public:
    bCVector() = default; // components left unset
    constexpr bCVector(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ) : m_arrCoordinates{a_fX, a_fY, a_fZ} {}
    constexpr explicit bCVector(TSF32 a_fValue) : m_arrCoordinates{a_fValue, a_fValue, a_fValue} {}
    explicit bCVector(TSF32 const * a_pCoordinates)
        : m_arrCoordinates{a_pCoordinates[0], a_pCoordinates[1], a_pCoordinates[2]}
    {
    }
    bCVector(bCVector const &) = default;
    bCVector(NxVec3 const & a_vecSource) { SetVector(a_vecSource); }
    bCVector & operator=(bCVector const &) = default;

public:
    // Access. Indexes are 0, 1, 2 and are not checked.
    TSF32 & AccessX() { return m_arrCoordinates[0]; }
    TSF32 & AccessY() { return m_arrCoordinates[1]; }
    TSF32 & AccessZ() { return m_arrCoordinates[2]; }
    TSF32 (&AccessCoordinates())[3] { return m_arrCoordinates; }
    TSF32 &       AccessCoordinate(TSI32 a_iIndex) { return m_arrCoordinates[a_iIndex]; }
    TSF32 &       operator[](TSI32 a_iIndex) { return m_arrCoordinates[a_iIndex]; }
    TSF32 const & operator[](TSI32 a_iIndex) const { return m_arrCoordinates[a_iIndex]; }

    TSF32 GetX() const { return m_arrCoordinates[0]; }
    TSF32 GetY() const { return m_arrCoordinates[1]; }
    TSF32 GetZ() const { return m_arrCoordinates[2]; }
    void  GetX(TSF32 & a_fOut) const { a_fOut = m_arrCoordinates[0]; }
    void  GetY(TSF32 & a_fOut) const { a_fOut = m_arrCoordinates[1]; }
    void  GetZ(TSF32 & a_fOut) const { a_fOut = m_arrCoordinates[2]; }
    TSF32 const (&GetCoordinates() const)[3] { return m_arrCoordinates; }
    void GetCoordinates(TSF32 * a_pOut) const
    {
        a_pOut[0] = m_arrCoordinates[0];
        a_pOut[1] = m_arrCoordinates[1];
        a_pOut[2] = m_arrCoordinates[2];
    }
    void GetCoordinates(TSF32 & a_fX, TSF32 & a_fY, TSF32 & a_fZ) const
    {
        a_fX = m_arrCoordinates[0];
        a_fY = m_arrCoordinates[1];
        a_fZ = m_arrCoordinates[2];
    }
    TSF32 GetCoordinate(TSI32 a_iIndex) const { return m_arrCoordinates[a_iIndex]; }
    void  GetCoordinate(TSI32 a_iIndex, TSF32 & a_fOut) const { a_fOut = m_arrCoordinates[a_iIndex]; }

    void SetX(TSF32 const & a_fX) { m_arrCoordinates[0] = a_fX; }
    void SetY(TSF32 const & a_fY) { m_arrCoordinates[1] = a_fY; }
    void SetZ(TSF32 const & a_fZ) { m_arrCoordinates[2] = a_fZ; }
    void SetCoordinates(TSF32 const * a_pCoordinates)
    {
        SetVector(a_pCoordinates[0], a_pCoordinates[1], a_pCoordinates[2]);
    }
    void SetCoordinates(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ) { SetVector(a_fX, a_fY, a_fZ); }
    void SetCoordinate(TSI32 a_iIndex, TSF32 a_fValue) { m_arrCoordinates[a_iIndex] = a_fValue; }
    void SetVector(TSF32 a_fValue) { SetVector(a_fValue, a_fValue, a_fValue); }
    void SetVector(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ)
    {
        m_arrCoordinates[0] = a_fX;
        m_arrCoordinates[1] = a_fY;
        m_arrCoordinates[2] = a_fZ;
    }
    void SetVector(bCVector const & a_vecSource) { *this = a_vecSource; }
    void SetVector(NxVec3 const & a_vecSource) { SetCoordinates(reinterpret_cast<TSF32 const *>(&a_vecSource)); }
    void Clear() { SetVector(0.0f, 0.0f, 0.0f); }

    // The same storage seen as the physics interface's vector.
    operator NxVec3 &() { return reinterpret_cast<NxVec3 &>(*this); }
    operator NxVec3 const &() const { return reinterpret_cast<NxVec3 const &>(*this); }

public:
    // Component-wise arithmetic. The scalar InvScale forms multiply by the
    // single-precision reciprocal (one division, three multiplications); the
    // vector form divides component by component.
    void Invert() { SetVector(-GetX(), -GetY(), -GetZ()); }
    void Scale(TSF32 a_fFactor)
    {
        m_arrCoordinates[0] *= a_fFactor;
        m_arrCoordinates[1] *= a_fFactor;
        m_arrCoordinates[2] *= a_fFactor;
    }
    void Scale(bCVector const & a_vecFactor)
    {
        m_arrCoordinates[0] *= a_vecFactor.GetX();
        m_arrCoordinates[1] *= a_vecFactor.GetY();
        m_arrCoordinates[2] *= a_vecFactor.GetZ();
    }
    void InvScale(TSF32 a_fDivisor) { Scale(1.0f / a_fDivisor); }
    void InvScale(bCVector const & a_vecDivisor)
    {
        m_arrCoordinates[0] /= a_vecDivisor.GetX();
        m_arrCoordinates[1] /= a_vecDivisor.GetY();
        m_arrCoordinates[2] /= a_vecDivisor.GetZ();
    }
    void Translate(TSF32 a_fOffset)
    {
        m_arrCoordinates[0] += a_fOffset;
        m_arrCoordinates[1] += a_fOffset;
        m_arrCoordinates[2] += a_fOffset;
    }
    void Translate(bCVector const & a_vecOffset)
    {
        m_arrCoordinates[0] += a_vecOffset.GetX();
        m_arrCoordinates[1] += a_vecOffset.GetY();
        m_arrCoordinates[2] += a_vecOffset.GetZ();
    }
    void InvTranslate(TSF32 a_fOffset)
    {
        m_arrCoordinates[0] -= a_fOffset;
        m_arrCoordinates[1] -= a_fOffset;
        m_arrCoordinates[2] -= a_fOffset;
    }
    void InvTranslate(bCVector const & a_vecOffset)
    {
        m_arrCoordinates[0] -= a_vecOffset.GetX();
        m_arrCoordinates[1] -= a_vecOffset.GetY();
        m_arrCoordinates[2] -= a_vecOffset.GetZ();
    }

    bCVector GetInverted() const { return bCVector(-GetX(), -GetY(), -GetZ()); }
    bCVector GetScaled(TSF32 a_fFactor) const
    {
        bCVector vecResult(*this);
        vecResult.Scale(a_fFactor);
        return vecResult;
    }
    bCVector GetScaled(bCVector const & a_vecFactor) const
    {
        bCVector vecResult(*this);
        vecResult.Scale(a_vecFactor);
        return vecResult;
    }
    bCVector GetInvScaled(TSF32 a_fDivisor) const
    {
        bCVector vecResult(*this);
        vecResult.InvScale(a_fDivisor);
        return vecResult;
    }
    bCVector GetInvScaled(bCVector const & a_vecDivisor) const
    {
        bCVector vecResult(*this);
        vecResult.InvScale(a_vecDivisor);
        return vecResult;
    }
    bCVector GetTranslated(TSF32 a_fOffset) const
    {
        bCVector vecResult(*this);
        vecResult.Translate(a_fOffset);
        return vecResult;
    }
    bCVector GetTranslated(bCVector const & a_vecOffset) const
    {
        bCVector vecResult(*this);
        vecResult.Translate(a_vecOffset);
        return vecResult;
    }
    bCVector GetInvTranslated(TSF32 a_fOffset) const
    {
        bCVector vecResult(*this);
        vecResult.InvTranslate(a_fOffset);
        return vecResult;
    }
    bCVector GetInvTranslated(bCVector const & a_vecOffset) const
    {
        bCVector vecResult(*this);
        vecResult.InvTranslate(a_vecOffset);
        return vecResult;
    }

    bCVector & operator+=(bCVector const & a_vecOffset)
    {
        Translate(a_vecOffset);
        return *this;
    }
    bCVector & operator-=(bCVector const & a_vecOffset)
    {
        InvTranslate(a_vecOffset);
        return *this;
    }
    bCVector & operator*=(TSF32 a_fFactor)
    {
        Scale(a_fFactor);
        return *this;
    }
    bCVector & operator*=(bCVector const & a_vecFactor)
    {
        Scale(a_vecFactor);
        return *this;
    }
    bCVector & operator/=(TSF32 a_fDivisor)
    {
        InvScale(a_fDivisor);
        return *this;
    }
    bCVector operator-() const { return GetInverted(); }
    bCVector operator+(bCVector const & a_vecOffset) const { return GetTranslated(a_vecOffset); }
    bCVector operator-(bCVector const & a_vecOffset) const { return GetInvTranslated(a_vecOffset); }
    bCVector operator*(TSF32 a_fFactor) const { return GetScaled(a_fFactor); }
    bCVector operator*(bCVector const & a_vecFactor) const { return GetScaled(a_vecFactor); }
    bCVector operator/(TSF32 a_fDivisor) const { return GetInvScaled(a_fDivisor); }

public:
    // Products, lengths and angles.
    TSF32 GetDotProduct(bCVector const & a_vecOther) const
    {
        return GetX() * a_vecOther.GetX() + GetY() * a_vecOther.GetY() + GetZ() * a_vecOther.GetZ();
    }
    static TSF32 DotProduct(bCVector const & a_vecA, bCVector const & a_vecB) { return a_vecA.GetDotProduct(a_vecB); }

    // this = a x b. Writes x before reading the rest: this vector must be
    // neither a nor b (CrossProduct(b) has no such limit).
    void SetCrossProduct(bCVector const & a_vecA, bCVector const & a_vecB)
    {
        m_arrCoordinates[0] = a_vecA.GetY() * a_vecB.GetZ() - a_vecA.GetZ() * a_vecB.GetY();
        m_arrCoordinates[1] = a_vecA.GetZ() * a_vecB.GetX() - a_vecA.GetX() * a_vecB.GetZ();
        m_arrCoordinates[2] = a_vecA.GetX() * a_vecB.GetY() - a_vecA.GetY() * a_vecB.GetX();
    }
    static bCVector CrossProduct(bCVector const & a_vecA, bCVector const & a_vecB)
    {
        bCVector vecResult;
        vecResult.SetCrossProduct(a_vecA, a_vecB);
        return vecResult;
    }
    bCVector GetCrossProduct(bCVector const & a_vecOther) const { return CrossProduct(*this, a_vecOther); }
    void     CrossProduct(bCVector const & a_vecOther) { *this = CrossProduct(*this, a_vecOther); }

    TSF32 GetSquareMagnitude() const { return GetDotProduct(*this); }
    TSF32 GetMagnitude() const { return g_Sqrt(GetSquareMagnitude()); }
    // 15/16 of the largest component plus 3/8 of the other two.
    TSF32 GetMagnitudeApprox() const;
    // Sum of the squares of the two components other than a_eDropped; -1 for
    // a value that is not one of the three axes.
    TSF32 GetSquareMagnitude2D(bECoordinate a_eDropped) const;
    TSF32 GetMagnitude2D(bECoordinate a_eDropped) const { return g_Sqrt(GetSquareMagnitude2D(a_eDropped)); }
    // Normalises and returns the old magnitude; the vector must not be zero.
    TSF32 GetMagnitudeNormalize()
    {
        TSF32 const fMagnitude = GetMagnitude();
        Scale(1.0f / fMagnitude);
        return fMagnitude;
    }

    // Angles between directions, 0 to pi. The Unit forms take both vectors as
    // unit vectors as they are; the others normalise copies with
    // NormalizeSafe first (a zero vector then counts as (1, 0, 0)).
    TSF32 GetAngleUnitRad(bCVector const & a_vecOther) const;
    TSF32 GetAngleRad(bCVector const & a_vecOther) const;
    TSF32 GetAngleUnitDeg(bCVector const & a_vecOther) const;
    TSF32 GetAngleDeg(bCVector const & a_vecOther) const;

    // Azimuth in the X-Z plane from +Z towards +X (-pi to pi) and elevation
    // above the X-Z plane. The Unit form expects a unit vector; the others
    // divide by the exact or the approximate magnitude and give (0, 0) for a
    // zero vector.
    void GetAziElevUnit(TSF32 & a_fAzimuth, TSF32 & a_fElevation) const;
    void GetAziElev(TSF32 & a_fAzimuth, TSF32 & a_fElevation) const;
    void GetAziElevApprox(TSF32 & a_fAzimuth, TSF32 & a_fElevation) const;

    // this = 2 (this . n) n - this: mirrored about the line through the unit
    // vector n. Returns the vector.
    bCVector & Reflect(bCVector const & a_vecNormal);
    // Splits the normalised reflection u about the unit vector n into
    // parallel = (u.n) n and perpendicular = u - (u.n) n.
    void Decompose(bCVector const & a_vecNormal, bCVector & a_vecParallel, bCVector & a_vecPerpendicular) const;

public:
    // Normalisation. Normalize leaves a zero vector unchanged; NormalizeSafe
    // avoids overflow by working from the largest component and turns a zero
    // vector into (1, 0, 0); NormalizeApprox uses g_InvSqrtApprox.
    bCVector & Normalize()
    {
        TSF32 const fMagnitude = GetMagnitude();
        if (fMagnitude > 0.0f)
            Scale(1.0f / fMagnitude);
        return *this;
    }
    bCVector GetNormalized() const
    {
        bCVector vecResult(*this);
        return vecResult.Normalize();
    }
    bCVector & NormalizeSafe();
    bCVector   GetNormalizedSafe() const
    {
        bCVector vecResult(*this);
        return vecResult.NormalizeSafe();
    }
    bCVector & NormalizeApprox()
    {
        TSF32 const fSquare = GetSquareMagnitude();
        if (fSquare != 0.0f)
            Scale(g_InvSqrtApprox(fSquare));
        return *this;
    }

public:
    // Dropping one axis. Any other value of the coordinate changes nothing.
    void     RemoveDimension(bECoordinate a_eDropped);
    bCVector GetRemovedByDimension(bECoordinate a_eDropped) const;
    // Drops the axis, then normalises when anything is left.
    void     RemoveDimensionNormalize(bECoordinate a_eDropped);
    bCVector GetRemovedByDimensionNormalize(bECoordinate a_eDropped) const;
    // Drops the axis and rescales the rest to the old magnitude. Returns
    // false when nothing is left to rescale (the vector is then zero) and
    // for a value that is not one of the three axes (the vector is then
    // unchanged).
    TSBool   RemoveDimensionKeepMagnitude(bECoordinate a_eDropped);
    bCVector GetRemovedByDimensionKeepMagnitude(bECoordinate a_eDropped) const;

public:
    // Tests. Equality is exact; a NaN component is never equal.
    TSBool HasZeroMagnitude() const { return GetSquareMagnitude() == 0.0f; }
    TSBool HasZeroMagnitudeApprox() const { return GetX() == 0.0f && GetY() == 0.0f && GetZ() == 0.0f; }
    TSBool HasZeroMagnitude2D(bECoordinate a_eDropped) const { return GetSquareMagnitude2D(a_eDropped) == 0.0f; }
    TSBool HasZeroMagnitude2DApprox(bECoordinate a_eDropped) const;
    TSBool IsEqual(bCVector const & a_vecOther) const
    {
        return GetX() == a_vecOther.GetX() && GetY() == a_vecOther.GetY() && GetZ() == a_vecOther.GetZ();
    }
    TSBool operator==(bCVector const & a_vecOther) const { return IsEqual(a_vecOther); }
    TSBool operator!=(bCVector const & a_vecOther) const { return !IsEqual(a_vecOther); }
    // True when every component is finite; the name only labels diagnostics.
    TSBool IsValid(bCString const & a_strName) const;
    TSBool IsValid() const;

public:
    // Transformation by matrices (row vector times matrix). Every Set...
    // member accepts this vector as its source. SetTransformed by a 4x4
    // matrix divides by w unless the last column is (0, 0, 0, 1), and gives
    // (0, 0, 0) when |w| < 0.00001. The Inv forms use the inverse of a copy
    // of the matrix.
    void SetTransformed(bCVector const & a_vecSource, bCMatrix const & a_matTransform);
    void SetTransformedDirection(bCVector const & a_vecSource, bCMatrix const & a_matTransform);
    void SetTransposedTransformedDirection(bCVector const & a_vecSource, bCMatrix const & a_matTransform);
    void SetTransformed(bCVector const & a_vecSource, bCMatrix3 const & a_matTransform);
    void SetTransposedTransformed(bCVector const & a_vecSource, bCMatrix3 const & a_matTransform);

    void       Transform(bCMatrix const & a_matTransform);
    void       Transform(bCMatrix3 const & a_matTransform);
    bCVector & operator*=(bCMatrix const & a_matTransform);
    bCVector & operator*=(bCMatrix3 const & a_matTransform);
    bCVector   GetTransformed(bCMatrix const & a_matTransform) const;
    bCVector   GetTransformed(bCMatrix3 const & a_matTransform) const;
    bCVector   operator*(bCMatrix const & a_matTransform) const;
    bCVector   operator*(bCMatrix3 const & a_matTransform) const;
    void       TransformDirection(bCMatrix const & a_matTransform);
    bCVector   GetTransformedDirection(bCMatrix const & a_matTransform) const;
    void       TransposedTransform(bCMatrix3 const & a_matTransform);
    void       TransposedTransformDirection(bCMatrix const & a_matTransform);

    void       InvTransform(bCMatrix const & a_matTransform);
    void       InvTransform(bCMatrix3 const & a_matTransform);
    bCVector & operator/=(bCMatrix const & a_matTransform);
    bCVector & operator/=(bCMatrix3 const & a_matTransform);
    bCVector   GetInvTransformed(bCMatrix const & a_matTransform) const;
    bCVector   GetInvTransformed(bCMatrix3 const & a_matTransform) const;
    bCVector   operator/(bCMatrix const & a_matTransform) const;
    bCVector   operator/(bCMatrix3 const & a_matTransform) const;
    void       InvTransformDirection(bCMatrix const & a_matTransform);
    bCVector   GetInvTransformedDirection(bCMatrix const & a_matTransform) const;

public:
    // Interpolation. Lerp: a (1 - t) + b t per component. Slerp: spherical
    // interpolation of unit vectors along the shorter arc, linear when the
    // two are nearly parallel.
    void SetLerp(bCVector const & a_vecFrom, bCVector const & a_vecTo, TSF32 a_fT)
    {
        TSF32 const fS = 1.0f - a_fT;
        SetVector(a_vecFrom.GetX() * fS + a_vecTo.GetX() * a_fT, a_vecFrom.GetY() * fS + a_vecTo.GetY() * a_fT,
                  a_vecFrom.GetZ() * fS + a_vecTo.GetZ() * a_fT);
    }
    bCVector GetLerp(bCVector const & a_vecTo, TSF32 a_fT) const
    {
        bCVector vecResult;
        vecResult.SetLerp(*this, a_vecTo, a_fT);
        return vecResult;
    }
    void     SetSlerp(bCVector a_vecFrom, bCVector a_vecTo, TSF32 a_fT);
    bCVector GetSlerp(bCVector const & a_vecTo, TSF32 a_fT) const;

public:
    // Constant vectors, built on first use.
    static bCVector const & GetZero();    // (0, 0, 0)
    static bCVector const & GetUnit();    // (1, 1, 1)
    static bCVector const & GetUp();      // (0, 1, 0)
    static bCVector const & GetForward(); // (0, 0, 1)
    static bCVector const & GetRight();   // (1, 0, 0)

    // "x y z" as fixed-point numbers with the given count of decimals
    // ("%.*f %.*f %.*f"), for example "1.50 -2.00 0.25" for 2.
    bCString ToString(TSI32 a_iPrecision) const;
    // Hands the prefix and the components to the silent diagnostic output.
    void PrintDebug(bCString const & a_strPrefix) const;

public:
    // Stream form: 12 bytes, the floats x, y, z, little-endian, no version or
    // tag. A short read sets the stream's fail flag and leaves the value
    // unchanged.
    bCIStream & operator<<(bCIStream & a_Stream);
    bCOStream & operator>>(bCOStream & a_Stream) const;

private:
    TSF32 m_arrCoordinates[3];
};

static_assert(sizeof(bCVector) == 12, "bCVector is three contiguous floats");

inline bCVector operator*(TSF32 a_fFactor, bCVector const & a_vecVector)
{
    return a_vecVector * a_fFactor;
}

#endif
