/*
 * Works out the geometry of one flat water surface, answers point queries against it and streams
 * it as one self-contained record. FillProperties derives centre, normal, square radius and
 * rectangle from the corner points; the tests and the depth query then read only those stored
 * values, so they are as current as the last fill or read. OnRead collects a whole record in
 * locals before it touches the object. A refused record fails the stream and raises a per-thread
 * counter, which the owner of the surfaces compares before and after reading them.
 */
#include "game/navigation/propertysets/ts_watersubzone_ps.h"

#include <cmath>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"

// The no-streaming flag keeps these members out of the generic property stream; OnWrite and OnRead
// carry them instead. A member added here therefore has to be added to the record, the copy
// operations and operator== as well.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES_EX(gCWaterSubZone_PS, bCObjectBase,
                                          bCPropertyObjectTypeBase::ms_u32FlagNoPropertyStreaming, nullptr, nullptr)
{
    TS_PROPERTY_MEMBER(gCWaterSubZone_PS, m_vecFaceNormal, "FaceNormal");
    TS_PROPERTY_MEMBER(gCWaterSubZone_PS, m_arrCoveringPoint, "CoveringPoint");
    TS_PROPERTY_MEMBER(gCWaterSubZone_PS, m_fSquareRadius, "SquareRadius");
    TS_PROPERTY_MEMBER(gCWaterSubZone_PS, m_vecRadiusOffset, "RadiusOffset");
    TS_PROPERTY_MEMBER(gCWaterSubZone_PS, m_fMinX, "MinX");
    TS_PROPERTY_MEMBER(gCWaterSubZone_PS, m_fMaxX, "MaxX");
    TS_PROPERTY_MEMBER(gCWaterSubZone_PS, m_fMinZ, "MinZ");
    TS_PROPERTY_MEMBER(gCWaterSubZone_PS, m_fMaxZ, "MaxZ");
}

namespace
{
    // One counter per thread, so surfaces read on another thread cannot disturb a before-and-after
    // comparison. It only grows; readers compare for a difference and never reset it.
    thread_local TSU32 g_u32WaterSubZoneRefusedReads = 0;

    // Fails the stream for a record that cannot be read, and counts it.
    TSBool WaterSubZoneRefuse(bCIStream & a_Stream)
    {
        // Returns TSTrue although the read failed: the failed stream and the raised count carry
        // the refusal, not the return value.
        a_Stream.SetFailed();
        ++g_u32WaterSubZoneRefusedReads;
        return TSTrue;
    }

    // The vector from the point to the corner on the ground plane.
    bCVector WaterSubZoneGroundDelta(bCVector const & a_vecCorner, bCVector const & a_vecPoint)
    {
        // Height is set to zero here, so lengths, angles and cross products built from the result
        // depend on X and Z alone.
        return bCVector(a_vecCorner.GetX() - a_vecPoint.GetX(), 0.0f, a_vecCorner.GetZ() - a_vecPoint.GetZ());
    }

    // Unsigned angle in 0..pi between two vectors. Both must already have unit length, because the
    // dot product is taken as the cosine directly.
    TSF32 WaterSubZoneAngle(bCVector const & a_vecU, bCVector const & a_vecV)
    {
        TSF32 fCos = a_vecU.GetDotProduct(a_vecV);
        // Rounding can push the product of two unit vectors slightly past 1, for example to
        // 1.0000001, and acos would then return NaN. A NaN input passes through both comparisons
        // unchanged.
        if (fCos > 1.0f)
            fCos = 1.0f;
        else if (fCos < -1.0f)
            fCos = -1.0f;
        return std::acos(fCos);
    }

    // The angle from u to v with its sign from the turn: negative when the
    // cross product points up.
    TSF32 WaterSubZoneSignedAngle(TSF32 a_fAngle, bCVector const & a_vecU, bCVector const & a_vecV)
    {
        bCVector const vecCross = bCVector::CrossProduct(a_vecU, a_vecV);
        // Parallel or opposite vectors have no turning direction, so the angle goes back without a
        // sign change.
        if (vecCross.GetX() == 0.0f && vecCross.GetY() == 0.0f && vecCross.GetZ() == 0.0f)
            return a_fAngle;
        // Folds an angle beyond half a turn back into -pi..pi: 3.5 becomes about -2.78. Only its
        // size, 2.78, is kept, and the cross product then decides the sign.
        if (a_fAngle > g_fPI)
            a_fAngle -= 2.0f * g_fPI;
        else if (a_fAngle < -g_fPI)
            a_fAngle += 2.0f * g_fPI;
        a_fAngle = std::fabs(a_fAngle);
        return vecCross.GetY() > 0.0f ? -a_fAngle : a_fAngle;
    }

    void WaterSubZoneWriteVector(bCOStream & a_Stream, bCVector const & a_vec)
    {
        a_Stream.Write(a_vec.GetX());
        a_Stream.Write(a_vec.GetY());
        a_Stream.Write(a_vec.GetZ());
    }

    // Leaves the target untouched unless all three components arrive complete; the && chain stops
    // at the first short read.
    TSBool WaterSubZoneReadVector(bCIStream & a_Stream, bCVector & a_vec)
    {
        TSF32        fX = 0.0f, fY = 0.0f, fZ = 0.0f;
        TSBool const bRead =
            a_Stream.Read(fX) == sizeof(fX) && a_Stream.Read(fY) == sizeof(fY) && a_Stream.Read(fZ) == sizeof(fZ);
        if (bRead)
            a_vec.SetVector(fX, fY, fZ);
        return bRead;
    }

    TSBool WaterSubZoneReadFloat(bCIStream & a_Stream, TSF32 & a_fValue)
    {
        TSF32 fValue = 0.0f;
        if (a_Stream.Read(fValue) != sizeof(fValue))
            return TSFalse;
        a_fValue = fValue;
        return TSTrue;
    }
} // namespace

gCWaterSubZone_PS::gCWaterSubZone_PS()
{
    // As the class registry's binding leaves a new object.
    Invalidate();
}

// The kept centre radius is copied too, so the copy need not take the root again.
gCWaterSubZone_PS::gCWaterSubZone_PS(gCWaterSubZone_PS const & a_Source)
    : bCObjectBase(a_Source), m_vecFaceNormal(a_Source.m_vecFaceNormal),
      m_arrCoveringPoint(a_Source.m_arrCoveringPoint), m_fSquareRadius(a_Source.m_fSquareRadius),
      m_vecRadiusOffset(a_Source.m_vecRadiusOffset), m_fMinX(a_Source.m_fMinX), m_fMaxX(a_Source.m_fMaxX),
      m_fMinZ(a_Source.m_fMinZ), m_fMaxZ(a_Source.m_fMaxZ), m_fCenterRadius(a_Source.m_fCenterRadius)
{
}

gCWaterSubZone_PS & gCWaterSubZone_PS::operator=(gCWaterSubZone_PS const & a_Source)
{
    if (this == &a_Source)
        return *this;
    m_vecFaceNormal    = a_Source.m_vecFaceNormal;
    m_arrCoveringPoint = a_Source.m_arrCoveringPoint;
    m_fSquareRadius    = a_Source.m_fSquareRadius;
    m_vecRadiusOffset  = a_Source.m_vecRadiusOffset;
    m_fMinX            = a_Source.m_fMinX;
    m_fMaxX            = a_Source.m_fMaxX;
    m_fMinZ            = a_Source.m_fMinZ;
    m_fMaxZ            = a_Source.m_fMaxZ;
    m_fCenterRadius    = a_Source.m_fCenterRadius;
    return *this;
}

gCWaterSubZone_PS::~gCWaterSubZone_PS() = default;

// Exact float comparison, corner by corner in list order. The same polygon starting at another
// corner is unequal, and a NaN in a compared value makes a surface unequal even to itself. The
// counts are compared first so that the loop can index both lists.
TSBool gCWaterSubZone_PS::operator==(gCWaterSubZone_PS const & a_Other) const
{
    if (!(m_vecFaceNormal == a_Other.m_vecFaceNormal) ||
        m_arrCoveringPoint.GetCount() != a_Other.m_arrCoveringPoint.GetCount())
        return TSFalse;
    for (TSI32 i = 0; i < m_arrCoveringPoint.GetCount(); ++i)
        if (!(m_arrCoveringPoint[i] == a_Other.m_arrCoveringPoint[i]))
            return TSFalse;
    return m_fSquareRadius == a_Other.m_fSquareRadius && m_vecRadiusOffset == a_Other.m_vecRadiusOffset &&
           m_fMinX == a_Other.m_fMinX && m_fMaxX == a_Other.m_fMaxX && m_fMinZ == a_Other.m_fMinZ &&
           m_fMaxZ == a_Other.m_fMaxZ;
}

// The values go through the setters and so raise change notifications; the point list and the kept
// radius are reset directly, without any.
void gCWaterSubZone_PS::Invalidate()
{
    SetFaceNormal(bCVector(0.0f, 1.0f, 0.0f));
    SetSquareRadius(0.0f);
    SetRadiusOffset(bCVector(0.0f));
    SetMinX(0.0f);
    SetMaxX(0.0f);
    SetMinZ(0.0f);
    SetMaxZ(0.0f);
    m_arrCoveringPoint.RemoveAll();
    // Any value that is not positive makes the next GetCenterRadius take the root again.
    m_fCenterRadius = -1.0f;
}

bEResult gCWaterSubZone_PS::PostInitializeProperties()
{
    // Upright, as the constructor leaves it too.
    Invalidate();
    return bCObjectBase::PostInitializeProperties();
}

// The point count goes before the points so that OnRead can check it against the bytes left. A
// record takes 51 bytes plus 12 a point: four corners give 99 bytes. Order and widths have to
// match OnRead exactly.
TSBool gCWaterSubZone_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(ms_u16RecordVersion);
    WaterSubZoneWriteVector(a_Stream, m_vecFaceNormal);
    a_Stream.Write(static_cast<TSU8>(1));
    a_Stream.Write(static_cast<TSU32>(m_arrCoveringPoint.GetCount()));
    for (TSI32 i = 0; i < m_arrCoveringPoint.GetCount(); ++i)
        WaterSubZoneWriteVector(a_Stream, m_arrCoveringPoint[i]);
    a_Stream.Write(m_fSquareRadius);
    WaterSubZoneWriteVector(a_Stream, m_vecRadiusOffset);
    a_Stream.Write(m_fMinX);
    a_Stream.Write(m_fMaxX);
    a_Stream.Write(m_fMinZ);
    a_Stream.Write(m_fMaxZ);
    return TSTrue;
}

TSU32 gCWaterSubZone_PS::GetRefusedReadCount()
{
    return g_u32WaterSubZoneRefusedReads;
}

TSBool gCWaterSubZone_PS::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    if (a_Stream.Read(u16Version) != sizeof(u16Version))
        return WaterSubZoneRefuse(a_Stream);
    // An old record has nothing behind its version, so reading further would eat the data that
    // follows it.
    if (u16Version <= 1)
        return TSTrue;
    bCVector vecNormal(0.0f, 1.0f, 0.0f);
    TSU8     u8ArrayVersion = 0;
    TSU32    u32Count       = 0;
    if (!WaterSubZoneReadVector(a_Stream, vecNormal) || a_Stream.Read(u8ArrayVersion) != sizeof(u8ArrayVersion) ||
        a_Stream.Read(u32Count) != sizeof(u32Count))
        return WaterSubZoneRefuse(a_Stream);
    // Twelve bytes a point, and the 32 bytes of the fields behind them.
    TSI64 const i64Left = a_Stream.GetRemainingSize();
    // Checked before Reserve, so a corrupt count cannot ask for a huge allocation. Three points
    // need 3 * 12 + 32 = 68 bytes. When the stream reports a negative remaining size the byte
    // check is skipped and only the upper limit applies.
    if (u32Count > ms_u32MaxPoints || (i64Left >= 0 && static_cast<TSI64>(u32Count) * 12 + 32 > i64Left))
        return WaterSubZoneRefuse(a_Stream);
    bTValArray<bCVector> arrPoints;
    arrPoints.Reserve(static_cast<TSI32>(u32Count));
    for (TSU32 i = 0; i < u32Count; ++i)
    {
        bCVector vecPoint(0.0f);
        if (!WaterSubZoneReadVector(a_Stream, vecPoint))
            return WaterSubZoneRefuse(a_Stream);
        arrPoints.Add(vecPoint);
    }
    TSF32    fSquareRadius = 0.0f, fMinX = 0.0f, fMaxX = 0.0f, fMinZ = 0.0f, fMaxZ = 0.0f;
    bCVector vecCentre(0.0f);
    if (!WaterSubZoneReadFloat(a_Stream, fSquareRadius) || !WaterSubZoneReadVector(a_Stream, vecCentre) ||
        !WaterSubZoneReadFloat(a_Stream, fMinX) || !WaterSubZoneReadFloat(a_Stream, fMaxX) ||
        !WaterSubZoneReadFloat(a_Stream, fMinZ) || !WaterSubZoneReadFloat(a_Stream, fMaxZ))
        return WaterSubZoneRefuse(a_Stream);
    // Nothing above this line writes to the object, so each refusal leaves the earlier surface
    // whole. The members are set directly, without the setters' notifications, and Swap hands over
    // the point buffer without copying the points.
    m_vecFaceNormal = vecNormal;
    m_arrCoveringPoint.Swap(arrPoints);
    m_fSquareRadius   = fSquareRadius;
    m_vecRadiusOffset = vecCentre;
    m_fMinX           = fMinX;
    m_fMaxX           = fMaxX;
    m_fMinZ           = fMinZ;
    m_fMaxZ           = fMaxZ;
    return TSTrue;
}

// Works in one pass for the sum and the extreme corners and a second for the radius, which needs
// the finished centre. For the corners (0,0,0), (4,0,0), (4,0,4), (0,0,4) the centre is (2,0,2),
// the square radius 8, the rectangle 0..4 on both axes and the normal (0,1,0).
bEResult gCWaterSubZone_PS::FillProperties(bTValArray<bCVector> const & a_arrPoints)
{
    TSI32 const iCount = a_arrPoints.GetCount();
    if (iCount <= 0)
        return bEResult_False;
    bCVector vecSum(0.0f);
    // Indices rather than values, because the normal needs the whole extreme corners. All start at
    // corner 0, so the minimum never exceeds the maximum and a corner can replace only one of the
    // two; that is why else-if is enough.
    TSI32    iMinX = 0, iMaxX = 0, iMinZ = 0, iMaxZ = 0;
    for (TSI32 i = 0; i < iCount; ++i)
    {
        bCVector const & vecPoint = a_arrPoints[i];
        vecSum += vecPoint;
        if (vecPoint.GetX() < a_arrPoints[iMinX].GetX())
            iMinX = i;
        else if (vecPoint.GetX() > a_arrPoints[iMaxX].GetX())
            iMaxX = i;
        if (vecPoint.GetZ() < a_arrPoints[iMinZ].GetZ())
            iMinZ = i;
        else if (vecPoint.GetZ() > a_arrPoints[iMaxZ].GetZ())
            iMaxZ = i;
    }
    bCVector const vecCentre = vecSum * (1.0f / static_cast<TSF32>(iCount));
    bCVector const vecA      = (a_arrPoints[iMaxX] - a_arrPoints[iMinX]).GetNormalizedSafe();
    bCVector const vecB      = (a_arrPoints[iMaxZ] - a_arrPoints[iMinZ]).GetNormalizedSafe();
    // The normal is perpendicular to the lines joining the X extremes and the Z extremes. When
    // both lines have the same direction, as for corners along a diagonal, their cross product
    // would be zero, so the Z axis stands in for the second.
    bCVector       vecNormal =
        vecA == vecB ? bCVector::CrossProduct(vecA, bCVector(0.0f, 0.0f, 1.0f)) : bCVector::CrossProduct(vecA, vecB);
    vecNormal.NormalizeSafe();
    // The sign of the cross product depends on where the extreme corners lie; flipping it makes
    // the normal point up for either winding.
    if (vecNormal.GetY() < 0.0f)
        vecNormal.Invert();
    SetFaceNormal(vecNormal);
    SetCoveringPoint(a_arrPoints);
    TSF32 fSquareRadius = 0.0f;
    for (TSI32 i = 0; i < iCount; ++i)
    {
        TSF32 const fDX      = a_arrPoints[i].GetX() - vecCentre.GetX();
        TSF32 const fDZ      = a_arrPoints[i].GetZ() - vecCentre.GetZ();
        TSF32 const fSquared = fDX * fDX + fDZ * fDZ;
        if (fSquared > fSquareRadius)
            fSquareRadius = fSquared;
    }
    SetSquareRadius(fSquareRadius);
    SetRadiusOffset(vecCentre);
    SetMinX(a_arrPoints[iMinX].GetX());
    SetMaxX(a_arrPoints[iMaxX].GetX());
    SetMinZ(a_arrPoints[iMinZ].GetZ());
    SetMaxZ(a_arrPoints[iMaxZ].GetZ());
    return bEResult_Ok;
}

TSBool gCWaterSubZone_PS::Test3DPointInWaterRadius(bCVector const & a_vecPoint) const
{
    // An infinite square radius would accept every finite point, so it is rejected first. The
    // centre's height is not checked because it is not used.
    if (!std::isfinite(m_fSquareRadius) || !std::isfinite(m_vecRadiusOffset.GetX()) ||
        !std::isfinite(m_vecRadiusOffset.GetZ()))
        return TSFalse;
    TSF32 const fDX = a_vecPoint.GetX() - m_vecRadiusOffset.GetX();
    TSF32 const fDZ = a_vecPoint.GetZ() - m_vecRadiusOffset.GetZ();
    // Comparing squares saves the root. With centre (2,0,2) and square radius 8, the point (4,9,4)
    // gives 4 + 4 = 8 and is still inside.
    return fDX * fDX + fDZ * fDZ <= m_fSquareRadius;
}

TSBool gCWaterSubZone_PS::Test3DPointInWaterAABBox(bCVector const & a_vecPoint) const
{
    if (!std::isfinite(m_fMinX) || !std::isfinite(m_fMaxX) || !std::isfinite(m_fMinZ) || !std::isfinite(m_fMaxZ))
        return TSFalse;
    return m_fMinX <= a_vecPoint.GetX() && a_vecPoint.GetX() <= m_fMaxX && m_fMinZ <= a_vecPoint.GetZ() &&
           a_vecPoint.GetZ() <= m_fMaxZ;
}

// Adds up the signed angles between neighbouring corners as seen from the point. Around an inside
// point of a simple polygon they make a full turn, about 6.28; for an outside point they cancel to
// about 0. The closing edge, last to first corner, is handled before the loop because it has its
// own rule for points lying on it.
TSBool gCWaterSubZone_PS::Test3DPointInCoveringZone(bCVector const & a_vecPoint) const
{
    TSI32 const iCount = m_arrCoveringPoint.GetCount();
    if (iCount == 0)
        return TSTrue;
    // Seen from a point on an edge, the two ends lie in opposite directions, an angle of pi. The
    // margin of 0.001 absorbs rounding in that case.
    TSF32 const fLimit = g_fPI - 0.001f;
    bCVector    vecU   = WaterSubZoneGroundDelta(m_arrCoveringPoint[iCount - 1], a_vecPoint);
    bCVector    vecV   = WaterSubZoneGroundDelta(m_arrCoveringPoint[0], a_vecPoint);
    // The point stands on one end of the closing edge, where the vector has no direction to
    // normalize. Both ends count as outside.
    if (vecU.GetSquareMagnitude() == 0.0f || vecV.GetSquareMagnitude() == 0.0f)
        return TSFalse;
    vecU.Normalize();
    vecV.Normalize();
    TSF32 const fClosing = WaterSubZoneAngle(vecU, vecV);
    if (fClosing > fLimit)
        return TSFalse;
    TSF32 fSum = WaterSubZoneSignedAngle(fClosing, vecU, vecV);
    for (TSI32 k = 1; k < iCount; ++k)
    {
        vecU = vecV;
        vecV = WaterSubZoneGroundDelta(m_arrCoveringPoint[k], a_vecPoint);
        if (vecV.GetSquareMagnitude() == 0.0f)
        {
            // On this corner no angle exists, so the sum is set to a full turn, which the final
            // comparison takes as inside.
            fSum = 2.0f * g_fPI;
            break;
        }
        vecV.Normalize();
        TSF32 const fAngle = WaterSubZoneAngle(vecU, vecV);
        if (fAngle > fLimit)
        {
            fSum = 2.0f * g_fPI;
            break;
        }
        fSum += WaterSubZoneSignedAngle(fAngle, vecU, vecV);
    }
    // The absolute value makes clockwise and counter-clockwise corner lists equal. Pi lies halfway
    // between the two expected sums, 0 and 2 pi, and a NaN sum compares false, which means
    // outside.
    return std::fabs(fSum) > g_fPI;
}

// Positive above the surface and negative below it: with the centre at height 10, an upright
// normal and a point at height 7, the result is -3. For a unit normal, 0.95 corresponds to a tilt
// of about 18 degrees.
TSF32 gCWaterSubZone_PS::GetUnderWaterDepth(bCVector const & a_vecPoint) const
{
    bCVector const vecUp = m_vecFaceNormal.GetY() > 0.95f ? m_vecFaceNormal : bCVector(0.0f, 1.0f, 0.0f);
    return (a_vecPoint - m_vecRadiusOffset).GetDotProduct(vecUp);
}

TSF32 gCWaterSubZone_PS::GetCenterRadius() const
{
    // Written as a negated comparison so that a NaN is worked out again too. A square radius of 8
    // gives about 2.83; a zero radius never counts as kept and is recomputed on each call.
    if (!(m_fCenterRadius > 0.0f))
        m_fCenterRadius = std::sqrt(m_fSquareRadius);
    return m_fCenterRadius;
}

// Each setter brackets its assignment with the enter and exit notifications. #NAME turns the macro
// argument into the notified name, so it has to match the name registered for the property above.
#define TS_WATERSUBZONE_SETTER(NAME, MEMBER, TYPE)                                                                     \
    void gCWaterSubZone_PS::Set##NAME(TYPE const & a_Value)                                                            \
    {                                                                                                                  \
        NotifyPropertyValueChangedEnterEx(#NAME, TSFalse);                                                             \
        MEMBER = a_Value;                                                                                              \
        NotifyPropertyValueChangedExitEx(#NAME, TSFalse);                                                              \
    }

TS_WATERSUBZONE_SETTER(FaceNormal, m_vecFaceNormal, bCVector)
TS_WATERSUBZONE_SETTER(CoveringPoint, m_arrCoveringPoint, bTValArray<bCVector>)
TS_WATERSUBZONE_SETTER(SquareRadius, m_fSquareRadius, TSF32)
TS_WATERSUBZONE_SETTER(RadiusOffset, m_vecRadiusOffset, bCVector)
TS_WATERSUBZONE_SETTER(MinX, m_fMinX, TSF32)
TS_WATERSUBZONE_SETTER(MaxX, m_fMaxX, TSF32)
TS_WATERSUBZONE_SETTER(MinZ, m_fMinZ, TSF32)
TS_WATERSUBZONE_SETTER(MaxZ, m_fMaxZ, TSF32)

#undef TS_WATERSUBZONE_SETTER
