/*
 * Moves, transforms, measures and streams two shapes built from a pair of vectors: bCLine, an
 * origin with a direction, and bCStretch, a start point with an end point. The in-place methods do
 * the arithmetic, while the Get forms copy the object, change the copy and return it, and the
 * compound operators call the in-place method and return the object. The shapes differ in their
 * second vector: a line's direction ignores translation, a segment's end follows it. Both stream
 * through the same pair helpers, so they share one layout of six floats. The segment distance
 * queries all end in one routine that treats the other piece as a start plus a multiple of a
 * vector.
 */
#include "bedrock/math/ts_line.h"

#include <type_traits>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_matrix3.h"
#include "bedrock/math/ts_rawblock.h"
#include "bedrock/math/ts_ray.h"

// Two vectors of three 4-byte floats and nothing else. An extra field, a virtual method or a
// hand-written copy constructor in the class stops the build here.
static_assert(sizeof(bCLine) == 24 && std::is_standard_layout_v<bCLine> && std::is_trivially_copyable_v<bCLine>);
static_assert(sizeof(bCStretch) == 24 && std::is_standard_layout_v<bCStretch> &&
              std::is_trivially_copyable_v<bCStretch>);

TSF32 bCLine::m_fDummy    = 0.0f;
TSF32 bCStretch::m_fDummy = 0.0f;

namespace
{
    // The matrix without its translation row, for directions.
    bCMatrix WithoutTranslation(bCMatrix const & a_matSource)
    {
        // Works on a copy, so the caller's matrix keeps its translation for transforming points.
        bCMatrix matResult(a_matSource);
        // The translation sits in row 3, columns 0 to 2; the rotation and scale part and column 3
        // stay as they were.
        matResult.AccessElement(3, 0) = 0.0f;
        matResult.AccessElement(3, 1) = 0.0f;
        matResult.AccessElement(3, 2) = 0.0f;
        return matResult;
    }

    void ReadPair(bCIStream & a_Stream, bCVector & a_vecFirst, bCVector & a_vecSecond)
    {
        // Values land in a local buffer first and reach the two vectors only after the whole block
        // was read, so a failed read cannot leave one vector new and the other old.
        TSF32 arrValues[6];
        if (g_ReadRawBlock(a_Stream, arrValues))
        {
            a_vecFirst.SetVector(arrValues[0], arrValues[1], arrValues[2]);
            a_vecSecond.SetVector(arrValues[3], arrValues[4], arrValues[5]);
        }
    }

    void WritePair(bCOStream & a_Stream, bCVector const & a_vecFirst, bCVector const & a_vecSecond)
    {
        // The order must mirror ReadPair: the first vector fills elements 0 to 2, the second 3 to
        // 5.
        TSF32 arrValues[6];
        a_vecFirst.GetCoordinates(arrValues);
        a_vecSecond.GetCoordinates(arrValues + 3);
        g_WriteRawBlock(a_Stream, arrValues);
    }

    // Limits a segment parameter to [0, 1], so that the point computed from it stays between the
    // two ends: 2.0 becomes 1.0, -0.3 becomes 0.0.
    TSF32 Clamp01(TSF32 a_fValue)
    {
        if (a_fValue < 0.0f)
            return 0.0f;
        if (a_fValue > 1.0f)
            return 1.0f;
        return a_fValue;
    }
} // namespace

// bCLine

void bCLine::SetLine(bCVector const & a_vecOrigin, bCVector const & a_vecDirection)
{
    m_vecOrigin    = a_vecOrigin;
    m_vecDirection = a_vecDirection;
}

void bCLine::Clear()
{
    m_vecOrigin.Clear();
    m_vecDirection.Clear();
}

void bCLine::Translate(bCVector const & a_vecOffset)
{
    // Only the origin moves; a direction is a difference of points and has no place of its own.
    m_vecOrigin += a_vecOffset;
}

bCLine bCLine::GetTranslated(bCVector const & a_vecOffset) const
{
    bCLine linResult(*this);
    linResult.Translate(a_vecOffset);
    return linResult;
}

bCLine & bCLine::operator+=(bCVector const & a_vecOffset)
{
    Translate(a_vecOffset);
    return *this;
}

void bCLine::InvTranslate(bCVector const & a_vecOffset)
{
    m_vecOrigin -= a_vecOffset;
}

bCLine bCLine::GetInvTranslated(bCVector const & a_vecOffset) const
{
    bCLine linResult(*this);
    linResult.InvTranslate(a_vecOffset);
    return linResult;
}

bCLine & bCLine::operator-=(bCVector const & a_vecOffset)
{
    InvTranslate(a_vecOffset);
    return *this;
}

void bCLine::Transform(bCMatrix3 const & a_matTransform)
{
    // A 3x3 matrix holds no translation, so origin and direction can take the same product.
    m_vecOrigin *= a_matTransform;
    m_vecDirection *= a_matTransform;
}

void bCLine::Transform(bCMatrix const & a_matTransform)
{
    m_vecOrigin *= a_matTransform;
    // With the translation left in, the direction would be shifted as if it were a point and the
    // line would tilt. Its length may still change, since nothing normalises it afterwards.
    m_vecDirection *= WithoutTranslation(a_matTransform);
}

bCLine bCLine::GetTransformed(bCMatrix3 const & a_matTransform) const
{
    bCLine linResult(*this);
    linResult.Transform(a_matTransform);
    return linResult;
}

bCLine bCLine::GetTransformed(bCMatrix const & a_matTransform) const
{
    bCLine linResult(*this);
    linResult.Transform(a_matTransform);
    return linResult;
}

void bCLine::InvTransform(bCMatrix3 const & a_matTransform)
{
    // Inverts once and reuses the forward transform. The matrix must be invertible; no result is
    // checked here.
    bCMatrix3 matInverse;
    matInverse.SetToInverse(a_matTransform);
    Transform(matInverse);
}

void bCLine::InvTransform(bCMatrix const & a_matTransform)
{
    // The inverse carries a translation of its own, which the forward Transform again keeps away
    // from the direction.
    Transform(a_matTransform.GetInvertedExcentric());
}

bCLine bCLine::GetInvTransformed(bCMatrix3 const & a_matTransform) const
{
    bCLine linResult(*this);
    linResult.InvTransform(a_matTransform);
    return linResult;
}

bCLine bCLine::GetInvTransformed(bCMatrix const & a_matTransform) const
{
    bCLine linResult(*this);
    linResult.InvTransform(a_matTransform);
    return linResult;
}

// The object is the left operand, so `line << stream` reads and `line >> stream` writes, the
// reverse of the standard stream notation.
bCIStream & bCLine::operator<<(bCIStream & a_Stream)
{
    ReadPair(a_Stream, m_vecOrigin, m_vecDirection);
    return a_Stream;
}

bCOStream & bCLine::operator>>(bCOStream & a_Stream) const
{
    WritePair(a_Stream, m_vecOrigin, m_vecDirection);
    return a_Stream;
}

// bCStretch

void bCStretch::SetStretch(bCVector const & a_vecStart, bCVector const & a_vecEnd)
{
    m_vecStart = a_vecStart;
    m_vecEnd   = a_vecEnd;
}

void bCStretch::Clear()
{
    m_vecStart.Clear();
    m_vecEnd.Clear();
}

bCVector bCStretch::GetDirection() const
{
    // Not normalised: its length is that of the segment. This makes the parameters of the distance
    // queries run from 0 at the start to 1 at the end.
    return m_vecEnd - m_vecStart;
}

void bCStretch::Invert()
{
    // Negating both points also flips the direction: 1 to 3 on an axis becomes -1 to -3, so End -
    // Start goes from 2 to -2.
    m_vecStart.Invert();
    m_vecEnd.Invert();
}

bCStretch bCStretch::GetInverted() const
{
    bCStretch strResult(*this);
    strResult.Invert();
    return strResult;
}

void bCStretch::Add(bCStretch const & a_Other)
{
    // Adds start to start and end to end, so the directions add up too. The overload taking a
    // vector shifts both points equally instead and keeps the direction.
    m_vecStart += a_Other.m_vecStart;
    m_vecEnd += a_Other.m_vecEnd;
}

bCStretch bCStretch::GetSum(bCStretch const & a_Other) const
{
    bCStretch strResult(*this);
    strResult.Add(a_Other);
    return strResult;
}

bCStretch & bCStretch::operator+=(bCStretch const & a_Other)
{
    Add(a_Other);
    return *this;
}

void bCStretch::Sub(bCStretch const & a_Other)
{
    m_vecStart -= a_Other.m_vecStart;
    m_vecEnd -= a_Other.m_vecEnd;
}

bCStretch bCStretch::GetDifference(bCStretch const & a_Other) const
{
    bCStretch strResult(*this);
    strResult.Sub(a_Other);
    return strResult;
}

bCStretch & bCStretch::operator-=(bCStretch const & a_Other)
{
    Sub(a_Other);
    return *this;
}

void bCStretch::Scale(TSF32 a_fFactor)
{
    // Scales about the world origin, not the segment's middle, so the segment moves as well as
    // grows: 1 to 3 on an axis, scaled by 2, becomes 2 to 6.
    m_vecStart *= a_fFactor;
    m_vecEnd *= a_fFactor;
}

bCStretch bCStretch::GetScaled(TSF32 a_fFactor) const
{
    bCStretch strResult(*this);
    strResult.Scale(a_fFactor);
    return strResult;
}

bCStretch & bCStretch::operator*=(TSF32 a_fFactor)
{
    Scale(a_fFactor);
    return *this;
}

void bCStretch::InvScale(TSF32 a_fFactor)
{
    // Multiplies by the reciprocal, so a factor of 4 scales by 0.25. The factor must not be zero.
    Scale(1.0f / a_fFactor);
}

bCStretch bCStretch::GetInvScaled(TSF32 a_fFactor) const
{
    bCStretch strResult(*this);
    strResult.InvScale(a_fFactor);
    return strResult;
}

bCStretch & bCStretch::operator/=(TSF32 a_fFactor)
{
    InvScale(a_fFactor);
    return *this;
}

void bCStretch::Translate(bCVector const & a_vecOffset)
{
    m_vecStart += a_vecOffset;
    m_vecEnd += a_vecOffset;
}

bCStretch bCStretch::GetTranslated(bCVector const & a_vecOffset) const
{
    bCStretch strResult(*this);
    strResult.Translate(a_vecOffset);
    return strResult;
}

bCStretch & bCStretch::operator+=(bCVector const & a_vecOffset)
{
    Translate(a_vecOffset);
    return *this;
}

void bCStretch::InvTranslate(bCVector const & a_vecOffset)
{
    m_vecStart -= a_vecOffset;
    m_vecEnd -= a_vecOffset;
}

bCStretch bCStretch::GetInvTranslated(bCVector const & a_vecOffset) const
{
    bCStretch strResult(*this);
    strResult.InvTranslate(a_vecOffset);
    return strResult;
}

bCStretch & bCStretch::operator-=(bCVector const & a_vecOffset)
{
    InvTranslate(a_vecOffset);
    return *this;
}

void bCStretch::Transform(bCMatrix3 const & a_matTransform)
{
    m_vecStart *= a_matTransform;
    m_vecEnd *= a_matTransform;
}

void bCStretch::Transform(bCMatrix const & a_matTransform)
{
    // Both ends are points and both take the translation, which then cancels out in End - Start.
    // No stripped matrix is needed as for the line's direction.
    m_vecStart *= a_matTransform;
    m_vecEnd *= a_matTransform;
}

bCStretch bCStretch::GetTransformed(bCMatrix3 const & a_matTransform) const
{
    bCStretch strResult(*this);
    strResult.Transform(a_matTransform);
    return strResult;
}

bCStretch bCStretch::GetTransformed(bCMatrix const & a_matTransform) const
{
    bCStretch strResult(*this);
    strResult.Transform(a_matTransform);
    return strResult;
}

void bCStretch::InvTransform(bCMatrix3 const & a_matTransform)
{
    bCMatrix3 matInverse;
    matInverse.SetToInverse(a_matTransform);
    Transform(matInverse);
}

void bCStretch::InvTransform(bCMatrix const & a_matTransform)
{
    Transform(a_matTransform.GetInvertedExcentric());
}

bCStretch bCStretch::GetInvTransformed(bCMatrix3 const & a_matTransform) const
{
    bCStretch strResult(*this);
    strResult.InvTransform(a_matTransform);
    return strResult;
}

bCStretch bCStretch::GetInvTransformed(bCMatrix const & a_matTransform) const
{
    bCStretch strResult(*this);
    strResult.InvTransform(a_matTransform);
    return strResult;
}

// Closest distance

namespace
{
    // Squared closest distance between the segment a + d1*s (s in [0, 1]) and
    // the piece o + v*t (t >= 0, and t <= 1 when bounded).
    TSF32 SquareDistance(bCVector const & a_vecA, bCVector const & a_vecD1, bCVector const & a_vecO,
                         bCVector const & a_vecV, TSBool a_bBounded, TSF32 & a_fS, TSF32 & a_fT)
    {
        // vecN is perpendicular to both pieces, and vecP to vecN and the other piece. The plane
        // through a_vecO with normal vecP therefore holds the whole other line, and the segment's
        // line cuts it at the point closest to that line.
        bCVector const vecN = bCVector::CrossProduct(a_vecD1, a_vecV);
        bCVector const vecP = bCVector::CrossProduct(vecN, a_vecV);
        // Equals minus the squared length of vecN, so it nears zero when the pieces are parallel
        // or one of them is very short.
        TSF32 const    fDen = a_vecD1.GetDotProduct(vecP);
        TSF32          fS   = 0.5f; // parallel pieces meet the middle of the segment
        if (!(-g_fEpsilon < fDen && fDen < g_fEpsilon))
            fS = Clamp01((vecP.GetDotProduct(a_vecO) - vecP.GetDotProduct(a_vecA)) / fDen);
        // For a = (0,0,0), d1 = (10,0,0), o = (4,-5,3), v = (0,10,0): vecP is (-1000,0,0), fDen is
        // -10000 and s is -4000 / -10000 = 0.4, giving the point (4,0,0). Then t is 50 / 100 =
        // 0.5, the other point is (4,0,3) and the result is 9.
        bCVector vecQ1 = a_vecA + a_vecD1 * fS;

        TSF32       fT       = 0.0f;
        TSBool      bClamped = TSFalse;
        TSF32 const fVV      = a_vecV.GetDotProduct(a_vecV);
        if (fVV < g_fEpsilon)
        {
            // The other piece is (nearly) a point: the segment's closest point
            // to it is its projection, not the middle picked for parallels.
            bClamped = TSTrue;
        }
        else
        {
            // Projects the segment's point onto the other piece. It must follow the clamping of s,
            // because t belongs to the point actually reached on the segment.
            fT = (a_vecV.GetDotProduct(vecQ1) - a_vecV.GetDotProduct(a_vecO)) / fVV;
            if (fT < 0.0f)
            {
                fT       = 0.0f;
                bClamped = TSTrue;
            }
            else if (a_bBounded && fT > 1.0f)
            {
                fT       = 1.0f;
                bClamped = TSTrue;
            }
        }
        bCVector const vecQ2 = a_vecO + a_vecV * fT;

        if (bClamped)
        {
            // The other piece's end decides: project it back onto the segment.
            TSF32 const fG = a_vecD1.GetDotProduct(a_vecD1);
            // Take a segment from x = 0 to 10 and a parallel one at y = 2 from x = 20 to 30. The
            // middle, x = 5, gives t = -1.5, clamped to 0, so the other point is x = 20. Projected
            // back, s is 2, clamped to 1, and the squared distance is 100 + 4 = 104; keeping s =
            // 0.5 would give 229. A segment of nearly zero length keeps 0.5 to avoid the division.
            fS = fG < g_fEpsilon ? 0.5f : Clamp01((a_vecD1.GetDotProduct(vecQ2) - a_vecD1.GetDotProduct(a_vecA)) / fG);
            vecQ1 = a_vecA + a_vecD1 * fS;
        }
        a_fS = fS;
        a_fT = fT;
        return (vecQ1 - vecQ2).GetSquareMagnitude();
    }
} // namespace

TSF32 bCStretch::GetSquareDistance(bCStretch const & a_Other, TSF32 & a_fS, TSF32 & a_fT) const
{
    // The other segment is passed as start and End - Start, bounded, so its t also stays within 0
    // and 1.
    return SquareDistance(m_vecStart, GetDirection(), a_Other.m_vecStart, a_Other.GetDirection(), TSTrue, a_fS, a_fT);
}

TSF32 bCStretch::GetSquareDistance(bCRay const & a_Other, TSF32 & a_fS, TSF32 & a_fT) const
{
    // Unbounded: t is cut off only below 0 and counts multiples of the ray's direction vector, so
    // it can exceed 1.
    return SquareDistance(m_vecStart, GetDirection(), a_Other.GetOrigin(), a_Other.GetDirection(), TSFalse, a_fS, a_fT);
}

TSF32 bCStretch::GetSquareDistance(bCStretch const & a_Other) const
{
    // The parameters go to locals and are dropped; only the squared distance is returned, and a
    // caller needing a length takes the root.
    TSF32 fS = 0.0f;
    TSF32 fT = 0.0f;
    return GetSquareDistance(a_Other, fS, fT);
}

TSF32 bCStretch::GetSquareDistance(bCRay const & a_Other) const
{
    TSF32 fS = 0.0f;
    TSF32 fT = 0.0f;
    return GetSquareDistance(a_Other, fS, fT);
}

bCIStream & bCStretch::operator<<(bCIStream & a_Stream)
{
    ReadPair(a_Stream, m_vecStart, m_vecEnd);
    return a_Stream;
}

bCOStream & bCStretch::operator>>(bCOStream & a_Stream) const
{
    WritePair(a_Stream, m_vecStart, m_vecEnd);
    return a_Stream;
}
