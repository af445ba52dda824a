/*
 * Does the arithmetic of an axis-aligned box held as two corner vectors: measuring, merging,
 * intersecting, resizing, moving, transforming and streaming. The in-place methods do the work;
 * the Get forms run them on a copy and the compound operators run them on the box itself, so a
 * change to an in-place method reaches its other forms too. The corners are not put in order on
 * entry, so a reversed box gives negative edges and sizes. The projective Transform builds its
 * result with the same Invalidate and Merge steps that callers use for a bounding box.
 */
#include "bedrock/math/ts_box.h"

#include <cmath>
#include <type_traits>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_matrix3.h"
#include "bedrock/math/ts_rawblock.h"

// Pins the box to six packed floats that can be copied as raw bytes; a new data member or a
// virtual method stops the build here.
static_assert(sizeof(bCBox) == 24 && std::is_standard_layout_v<bCBox> && std::is_trivially_copyable_v<bCBox>);

TSF32 bCBox::m_fDummy = 0.0f;

// Index 4, for example, becomes index 1 of Max, which is its y.
TSF32 & bCBox::AccessCoordinate(TSI32 a_iIndex)
{
    return a_iIndex < 3 ? m_vecMin.AccessCoordinate(a_iIndex) : m_vecMax.AccessCoordinate(a_iIndex - 3);
}

TSF32 bCBox::GetCoordinate(TSI32 a_iIndex) const
{
    return a_iIndex < 3 ? m_vecMin.GetCoordinate(a_iIndex) : m_vecMax.GetCoordinate(a_iIndex - 3);
}

void bCBox::SetBox(bCVector const & a_vecMin, bCVector const & a_vecMax)
{
    m_vecMin = a_vecMin;
    m_vecMax = a_vecMax;
}

void bCBox::SetBox(bCVector const & a_vecCenter, TSF32 a_fHalfSize)
{
    bCVector const vecHalf(a_fHalfSize);
    m_vecMin = a_vecCenter - vecHalf;
    m_vecMax = a_vecCenter + vecHalf;
}

void bCBox::SetCenter(bCVector const & a_vecCenter)
{
    // Taken before either corner is written, since both new corners depend on the old size: Min 0,
    // Max 4 and a new centre of 10 give a half size of 2 and the range 8 to 12.
    bCVector const vecHalf = (m_vecMax - m_vecMin) * 0.5f;
    m_vecMin               = a_vecCenter - vecHalf;
    m_vecMax               = a_vecCenter + vecHalf;
}

void bCBox::Invalidate()
{
    m_vecMin.SetVector(g_fPosInfinity);
    m_vecMax.SetVector(g_fNegInfinity);
}

void bCBox::Clear()
{
    m_vecMin.SetVector(0.0f);
    m_vecMax.SetVector(0.0f);
}

// Looks only for the sentinels, and one on a single axis is enough to make the box invalid. A box
// with finite but reversed corners still counts as valid; IsNormalized is the test for that.
TSBool bCBox::IsValid() const
{
    for (TSI32 i = 0; i < 3; ++i)
        if (m_vecMax[i] == g_fNegInfinity || m_vecMin[i] == g_fPosInfinity)
            return TSFalse;
    return TSTrue;
}

// Equal corners count as normalized, and so does an axis with a NaN, because the comparison is
// then false.
TSBool bCBox::IsNormalized() const
{
    for (TSI32 i = 0; i < 3; ++i)
        if (m_vecMin[i] > m_vecMax[i])
            return TSFalse;
    return TSTrue;
}

// Check IsValid first where the box may be empty: swapping the sentinels puts Min at negative and
// Max at positive infinity, which IsValid accepts as a box that covers everything.
void bCBox::Normalize()
{
    for (TSI32 i = 0; i < 3; ++i)
        if (m_vecMin[i] > m_vecMax[i])
        {
            TSF32 const fSwap = m_vecMin[i];
            m_vecMin[i]       = m_vecMax[i];
            m_vecMax[i]       = fSwap;
        }
}

bCBox bCBox::GetNormalized() const
{
    bCBox boxResult(*this);
    boxResult.Normalize();
    return boxResult;
}

TSBool bCBox::IsEqual(bCBox const & a_boxOther) const
{
    return m_vecMin == a_boxOther.m_vecMin && m_vecMax == a_boxOther.m_vecMax;
}

// The result is signed: edges of -1, 2 and 3 give -6, while two reversed axes cancel out and give
// a positive volume.
TSF32 bCBox::GetVolume() const
{
    TSF32 const fArea = GetHeight() * GetWidth();
    return fArea * GetDepth();
}

bCVector bCBox::GetMagnitude() const
{
    return m_vecMax - m_vecMin;
}

bCVector bCBox::GetCenter() const
{
    return (m_vecMin + m_vecMax) * 0.5f;
}

bCVector bCBox::GetCenterGround() const
{
    return bCVector((m_vecMin.GetX() + m_vecMax.GetX()) * 0.5f, m_vecMin.GetY(),
                    (m_vecMin.GetZ() + m_vecMax.GetZ()) * 0.5f);
}

void bCBox::GetVertex(TSI32 a_iIndex, bCVector & a_vecOut) const
{
    if (a_iIndex < 0 || a_iIndex > 7)
        return;
    // Bits of the index pattern: x takes Min for 2, 3, 6, 7; y for 1, 2, 5, 6;
    // z for 4..7.
    TSI32 const iLow = a_iIndex & 3;
    // Within each group of four, neighbouring indices differ in one coordinate only, so 0, 1, 2, 3
    // walk around the face at Max z and 4, 5, 6, 7 around the one at Min z. A plain binary count
    // would cross the diagonal between 1 and 2.
    a_vecOut.SetVector(iLow >= 2 ? m_vecMin.GetX() : m_vecMax.GetX(),
                       (iLow == 1 || iLow == 2) ? m_vecMin.GetY() : m_vecMax.GetY(),
                       a_iIndex >= 4 ? m_vecMin.GetZ() : m_vecMax.GetZ());
}

bCVector bCBox::GetVertex(TSI32 a_iIndex) const
{
    bCVector vecResult(0.0f);
    GetVertex(a_iIndex, vecResult);
    return vecResult;
}

TSF32 bCBox::GetMinExtend() const
{
    // The start value is also the ceiling: if no edge is below it, or every edge is NaN, the
    // result is half of g_fHuge. A reversed axis gives a negative edge and therefore a negative
    // result.
    TSF32 fMin = g_fHuge;
    for (TSI32 i = 2; i >= 0; --i)
    {
        TSF32 const fEdge = m_vecMax[i] - m_vecMin[i];
        if (fEdge < fMin)
            fMin = fEdge;
    }
    return fMin * 0.5f;
}

TSF32 bCBox::GetMaxExtend() const
{
    // Starting from g_fEpsilon instead of 0 keeps the result positive for a box of zero size or
    // with reversed corners.
    TSF32 fMax = g_fEpsilon;
    for (TSI32 i = 2; i >= 0; --i)
    {
        TSF32 const fEdge = m_vecMax[i] - m_vecMin[i];
        if (fEdge > fMax)
            fMax = fEdge;
    }
    return fMax * 0.5f;
}

// Merging

void bCBox::Merge(bCVector const & a_vecPoint)
{
    // Strict and independent comparisons: an invalid box takes the point as
    // both corners, and a NaN coordinate changes nothing on its axis.
    for (TSI32 i = 0; i < 3; ++i)
        if (a_vecPoint[i] > m_vecMax[i])
            m_vecMax[i] = a_vecPoint[i];
    for (TSI32 i = 0; i < 3; ++i)
        if (m_vecMin[i] > a_vecPoint[i])
            m_vecMin[i] = a_vecPoint[i];
}

// Min is compared only with the other Min, and Max only with the other Max, so a reversed box is
// not sorted first: merging Min 5, Max 1 into the range 2 to 3 changes nothing.
void bCBox::Merge(bCBox const & a_boxOther)
{
    for (TSI32 i = 0; i < 3; ++i)
    {
        if (m_vecMin[i] > a_boxOther.m_vecMin[i])
            m_vecMin[i] = a_boxOther.m_vecMin[i];
        if (a_boxOther.m_vecMax[i] > m_vecMax[i])
            m_vecMax[i] = a_boxOther.m_vecMax[i];
    }
}

bCBox bCBox::GetMerged(bCVector const & a_vecPoint) const
{
    bCBox boxResult(*this);
    boxResult.Merge(a_vecPoint);
    return boxResult;
}

bCBox bCBox::GetMerged(bCBox const & a_boxOther) const
{
    bCBox boxResult(*this);
    boxResult.Merge(a_boxOther);
    return boxResult;
}

bCBox & bCBox::operator|=(bCVector const & a_vecPoint)
{
    Merge(a_vecPoint);
    return *this;
}

bCBox & bCBox::operator|=(bCBox const & a_boxOther)
{
    Merge(a_boxOther);
    return *this;
}

void bCBox::Intersect(bCBox const & a_boxOther)
{
    // The inclusive overlap test, written so that a NaN fails it.
    for (TSI32 i = 0; i < 3; ++i)
        if (!(m_vecMin[i] <= a_boxOther.m_vecMax[i] && a_boxOther.m_vecMin[i] <= m_vecMax[i]))
        {
            Invalidate();
            return;
        }
    // Reached only when all three axes overlap, so no corner has been changed before the decision
    // to invalidate. The larger Min and the smaller Max remain: 0 to 4 with 3 to 9 gives 3 to 4.
    for (TSI32 i = 0; i < 3; ++i)
    {
        if (a_boxOther.m_vecMin[i] > m_vecMin[i])
            m_vecMin[i] = a_boxOther.m_vecMin[i];
        if (a_boxOther.m_vecMax[i] < m_vecMax[i])
            m_vecMax[i] = a_boxOther.m_vecMax[i];
    }
}

bCBox bCBox::GetIntersected(bCBox const & a_boxOther) const
{
    bCBox boxResult(*this);
    boxResult.Intersect(a_boxOther);
    return boxResult;
}

bCBox & bCBox::operator&=(bCBox const & a_boxOther)
{
    Intersect(a_boxOther);
    return *this;
}

// Widening, scaling, moving

void bCBox::Widen(TSF32 a_fAmount)
{
    Widen(bCVector(a_fAmount));
}

// Each side moves by the full amount, so an edge grows by twice that: 0 to 2 widened by 1 becomes
// -1 to 3.
void bCBox::Widen(bCVector const & a_vecAmount)
{
    m_vecMin -= a_vecAmount;
    m_vecMax += a_vecAmount;
}

bCBox bCBox::GetWidened(TSF32 a_fAmount) const
{
    bCBox boxResult(*this);
    boxResult.Widen(a_fAmount);
    return boxResult;
}

bCBox bCBox::GetWidened(bCVector const & a_vecAmount) const
{
    bCBox boxResult(*this);
    boxResult.Widen(a_vecAmount);
    return boxResult;
}

void bCBox::Shrink(TSF32 a_fAmount)
{
    Shrink(bCVector(a_fAmount));
}

// The amount is not limited to half the edge. Shrinking 0 to 2 by 1.5 gives Min 1.5 and Max 0.5, a
// reversed box that IsValid still accepts.
void bCBox::Shrink(bCVector const & a_vecAmount)
{
    m_vecMin += a_vecAmount;
    m_vecMax -= a_vecAmount;
}

bCBox bCBox::GetShrunk(TSF32 a_fAmount) const
{
    bCBox boxResult(*this);
    boxResult.Shrink(a_fAmount);
    return boxResult;
}

bCBox bCBox::GetShrunk(bCVector const & a_vecAmount) const
{
    bCBox boxResult(*this);
    boxResult.Shrink(a_vecAmount);
    return boxResult;
}

// A negative factor reverses the corners: 1 to 3 scaled by -2 becomes Min -2, Max -6. Call
// Normalize afterwards where the order matters.
void bCBox::Scale(TSF32 a_fFactor)
{
    m_vecMin *= a_fFactor;
    m_vecMax *= a_fFactor;
}

void bCBox::Scale(bCVector const & a_vecFactors)
{
    m_vecMin *= a_vecFactors;
    m_vecMax *= a_vecFactors;
}

bCBox bCBox::GetScaled(TSF32 a_fFactor) const
{
    bCBox boxResult(*this);
    boxResult.Scale(a_fFactor);
    return boxResult;
}

bCBox bCBox::GetScaled(bCVector const & a_vecFactors) const
{
    bCBox boxResult(*this);
    boxResult.Scale(a_vecFactors);
    return boxResult;
}

bCBox & bCBox::operator*=(TSF32 a_fFactor)
{
    Scale(a_fFactor);
    return *this;
}

void bCBox::InvScale(TSF32 a_fFactor)
{
    // Rounds twice, once for the reciprocal and once for the product, so the last bit can differ
    // from the vector overload, which divides directly.
    Scale(1.0f / a_fFactor);
}

void bCBox::InvScale(bCVector const & a_vecFactors)
{
    for (TSI32 i = 0; i < 3; ++i)
    {
        m_vecMin[i] /= a_vecFactors[i];
        m_vecMax[i] /= a_vecFactors[i];
    }
}

bCBox bCBox::GetInvScaled(TSF32 a_fFactor) const
{
    bCBox boxResult(*this);
    boxResult.InvScale(a_fFactor);
    return boxResult;
}

bCBox bCBox::GetInvScaled(bCVector const & a_vecFactors) const
{
    bCBox boxResult(*this);
    boxResult.InvScale(a_vecFactors);
    return boxResult;
}

bCBox & bCBox::operator/=(TSF32 a_fFactor)
{
    InvScale(a_fFactor);
    return *this;
}

void bCBox::Translate(TSF32 a_fOffset)
{
    Translate(bCVector(a_fOffset));
}

void bCBox::Translate(bCVector const & a_vecOffset)
{
    m_vecMin += a_vecOffset;
    m_vecMax += a_vecOffset;
}

bCBox bCBox::GetTranslated(TSF32 a_fOffset) const
{
    bCBox boxResult(*this);
    boxResult.Translate(a_fOffset);
    return boxResult;
}

bCBox bCBox::GetTranslated(bCVector const & a_vecOffset) const
{
    bCBox boxResult(*this);
    boxResult.Translate(a_vecOffset);
    return boxResult;
}

bCBox & bCBox::operator+=(bCVector const & a_vecOffset)
{
    Translate(a_vecOffset);
    return *this;
}

void bCBox::InvTranslate(TSF32 a_fOffset)
{
    InvTranslate(bCVector(a_fOffset));
}

// Undoes Translate only up to float rounding: a corner at 0.1 moved by 1e8 and back ends at 0.
void bCBox::InvTranslate(bCVector const & a_vecOffset)
{
    m_vecMin -= a_vecOffset;
    m_vecMax -= a_vecOffset;
}

bCBox bCBox::GetInvTranslated(TSF32 a_fOffset) const
{
    bCBox boxResult(*this);
    boxResult.InvTranslate(a_fOffset);
    return boxResult;
}

bCBox bCBox::GetInvTranslated(bCVector const & a_vecOffset) const
{
    bCBox boxResult(*this);
    boxResult.InvTranslate(a_vecOffset);
    return boxResult;
}

bCBox & bCBox::operator-=(bCVector const & a_vecOffset)
{
    InvTranslate(a_vecOffset);
    return *this;
}

// Transformation

namespace
{
    // Along each result axis the farthest corner lies at the sum of the half sizes times the
    // absolute matrix elements. Turning half sizes (1, 1) by 45 degrees gives 0.707 + 0.707 =
    // 1.414; with the signs kept, one axis would cancel to 0 and the box would collapse.
    bCMatrix3 AbsoluteCopy(bCMatrix3 const & a_matSource)
    {
        bCMatrix3 matResult(a_matSource);
        for (TSI32 i = 0; i < 9; ++i)
            matResult[i] = std::fabs(matResult[i]);
        return matResult;
    }
} // namespace

// The centre takes the signed matrix because it is a position, the half size the absolute one
// because it is an extent. Both are computed from the old corners before either is overwritten.
void bCBox::Transform(bCMatrix3 const & a_matTransform)
{
    bCVector vecCenter = (m_vecMax + m_vecMin) * 0.5f;
    vecCenter.Transform(a_matTransform);
    bCVector vecHalf = (m_vecMax - m_vecMin) * 0.5f;
    vecHalf.Transform(AbsoluteCopy(a_matTransform));
    m_vecMin = vecCenter - vecHalf;
    m_vecMax = vecCenter + vecHalf;
}

void bCBox::Transform(bCMatrix const & a_matTransform)
{
    // Compared exactly, without a tolerance: a last element of 0.999999 already sends the box down
    // the eight-corner path.
    TSBool const bAffine = a_matTransform.GetElement(0, 3) == 0.0f && a_matTransform.GetElement(1, 3) == 0.0f &&
                           a_matTransform.GetElement(2, 3) == 0.0f && a_matTransform.GetElement(3, 3) == 1.0f;
    if (bAffine)
    {
        // The centre goes through the whole matrix and so picks up the translation. The half size
        // gets only the 3x3 part, since an offset must move the box and not enlarge it.
        bCVector const vecCenter = ((m_vecMax + m_vecMin) * 0.5f).GetTransformed(a_matTransform);
        bCVector       vecHalf   = (m_vecMax - m_vecMin) * 0.5f;
        bCMatrix3      matRotation;
        a_matTransform.GetRotation(matRotation);
        vecHalf.Transform(AbsoluteCopy(matRotation));
        m_vecMin = vecCenter - vecHalf;
        m_vecMax = vecCenter + vecHalf;
        return;
    }
    // A projective matrix does not map the box's centre to the centre of the
    // image, so go through the corners.
    bCBox boxWork;
    // A separate box is needed because GetVertex reads this box's corners on every pass; merging
    // in place would alter the corners still to come. Starting invalid lets the first corner set
    // both Min and Max.
    boxWork.Invalidate();
    for (TSI32 i = 0; i < 8; ++i)
    {
        bCVector vecCorner = GetVertex(i);
        vecCorner *= a_matTransform;
        boxWork.Merge(vecCorner);
    }
    *this = boxWork;
}

bCBox bCBox::GetTransformed(bCMatrix3 const & a_matTransform) const
{
    bCBox boxResult(*this);
    boxResult.Transform(a_matTransform);
    return boxResult;
}

bCBox bCBox::GetTransformed(bCMatrix const & a_matTransform) const
{
    bCBox boxResult(*this);
    boxResult.Transform(a_matTransform);
    return boxResult;
}

bCBox & bCBox::operator*=(bCMatrix3 const & a_matTransform)
{
    Transform(a_matTransform);
    return *this;
}

bCBox & bCBox::operator*=(bCMatrix const & a_matTransform)
{
    Transform(a_matTransform);
    return *this;
}

// Stream form

bCIStream & bCBox::operator<<(bCIStream & a_Stream)
{
    TSF32 arrValues[6];
    if (g_ReadRawBlock(a_Stream, arrValues))
    {
        // The corners are stored as read, with no sorting or range check, so a reversed box comes
        // back reversed.
        m_vecMin.SetVector(arrValues[0], arrValues[1], arrValues[2]);
        m_vecMax.SetVector(arrValues[3], arrValues[4], arrValues[5]);
    }
    return a_Stream;
}

bCOStream & bCBox::operator>>(bCOStream & a_Stream) const
{
    // The order is the stream layout and must stay in step with the indices used in operator<<.
    TSF32 const arrValues[6] = {m_vecMin.GetX(), m_vecMin.GetY(), m_vecMin.GetZ(),
                                m_vecMax.GetX(), m_vecMax.GetY(), m_vecMax.GetZ()};
    g_WriteRawBlock(a_Stream, arrValues);
    return a_Stream;
}
