#include "game/focus/ts_focusanglefilter2.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <typeinfo>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/audio/objects/ts_audiorangetext.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/core/ts_mathtypenames.h"

namespace
{
    // The float nearest 180 / pi, as the documents' degrees are measured.
    constexpr TSF32 c_fFocusAngleDegrees = 57.29578f;

    // GetFocusPosition's answer, read in the filter's own code: the box is
    // valid where no axis has its maximum at the lowest float or its
    // minimum at the largest (as bCBox::IsValid tests), the centre is the
    // ends' sum halved. A long candidate list waits on each candidate's
    // lines in memory; without the calls (this one, the box test's and the
    // transform's) the filter is short enough for the processor to start
    // on the next candidates' lines while it waits, and a list is filtered
    // in about half the time.
    [[gnu::always_inline]] inline bCVector FocusAnglePosition(eCGeometryEntity const & a_Entity)
    {
        bCBox const &    boxWorld = a_Entity.GetWorldNodeBoundary();
        bCVector const & vecMin   = boxWorld.GetMin();
        bCVector const & vecMax   = boxWorld.GetMax();
        TSF32 const      fLowest  = std::numeric_limits<TSF32>::lowest();
        TSF32 const      fLargest = std::numeric_limits<TSF32>::max();
        for (int i = 0; i < 3; ++i)
            if (vecMax[i] == fLowest || vecMin[i] == fLargest)
                return a_Entity.GetWorldMatrix().GetTranslation();
        return (vecMin + vecMax) * 0.5f;
    }

    // bCVector::TransformDirection's sums, in its order.
    void FocusAngleTransformDirection(bCVector & a_vecDirection, bCMatrix const & M)
    {
        TSF32 const fX = a_vecDirection[0], fY = a_vecDirection[1], fZ = a_vecDirection[2];
        a_vecDirection =
            bCVector(fX * M(0, 0) + fY * M(1, 0) + fZ * M(2, 0), fX * M(0, 1) + fY * M(1, 1) + fZ * M(2, 1),
                     fX * M(0, 2) + fY * M(1, 2) + fZ * M(2, 2));
    }

    bCVector FocusAngleProjected(bCVector a_vecSource, int a_iDropped)
    {
        a_vecSource[a_iDropped] = 0.0f;
        a_vecSource.Normalize();
        return a_vecSource;
    }
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCFocusInteractAngleFilter2, gCFocusInteractFilter2)
{
    TS_PROPERTY_MEMBER_CONV(gCFocusInteractAngleFilter2, m_Angle, eCRange1Text, "Angle");
    TS_PROPERTY_MEMBER(gCFocusInteractAngleFilter2, m_GetRadiusScript, "GetRadiusScript");
}

gCFocusInteractAngleFilter2::gCFocusInteractAngleFilter2()
{
    m_Angle.SetMinMax(-30.0f, 30.0f);
}

gCFocusInteractAngleFilter2::~gCFocusInteractAngleFilter2() = default;

bEResult gCFocusInteractAngleFilter2::PostInitializeProperties()
{
    m_Angle.SetMinMax(-30.0f, 30.0f);
    return gCFocusInteractFilter2::PostInitializeProperties();
}

TSF32 gCFocusInteractAngleFilter2::SignedAngle(bCVector const & a_vecForward, bCVector const & a_vecSide,
                                               bCVector const & a_vecDirection)
{
    TSF32 const fCos   = std::clamp(a_vecForward.GetDotProduct(a_vecDirection), -1.0f, 1.0f);
    TSF32 const fAngle = std::acos(fCos);
    return a_vecSide.GetDotProduct(a_vecDirection) > 0.0f ? fAngle : -fAngle;
}

TSF32 gCFocusInteractAngleFilter2::GetAngle(bCMatrix const & a_matFrame, bCVector const & a_vecDirection) const
{
    return SignedAngle(a_matFrame.GetZAxis(), a_matFrame.GetXAxis(), a_vecDirection);
}

inline TSF32 gCFocusInteractAngleFilter2::GetRejectCosine()
{
    TSU32       u32Min = 0, u32Max = 0;
    TSF32 const fMin = m_Angle.GetMin(), fMax = m_Angle.GetMax();
    std::memcpy(&u32Min, &fMin, sizeof u32Min);
    std::memcpy(&u32Max, &fMax, sizeof u32Max);
    if (m_bRejectKnown && u32Min == m_u32RejectMin && u32Max == m_u32RejectMax) [[likely]]
        return m_fRejectCosine;
    return UpdateRejectCosine(u32Min, u32Max);
}

TSF32 gCFocusInteractAngleFilter2::UpdateRejectCosine(TSU32 a_u32Min, TSU32 a_u32Max)
{
    TSF32 const fMin = m_Angle.GetMin(), fMax = m_Angle.GetMax();
    // An angle beyond the larger end's size (plus the margin) lies above the
    // upper end when positive and below the lower end when negative. The
    // margin of a hundredth of a radian is far wider than the error of the
    // single-precision arc cosine and of the scale to degrees. An end that
    // is not a number fails no window test of its own: nothing is rejected
    // early then, nor where the margin passes half a turn.
    double const dAngle =
        std::max(std::fabs(double(fMin)), std::fabs(double(fMax))) / double(c_fFocusAngleDegrees) + 0.01;
    if (std::isnan(fMin) || std::isnan(fMax))
        m_fRejectCosine = std::numeric_limits<TSF32>::quiet_NaN();
    else if (dAngle >= 3.14159)
        m_fRejectCosine = -2.0f;
    else
        m_fRejectCosine = std::nextafter(static_cast<TSF32>(std::cos(dAngle)), -2.0f);
    m_u32RejectMin = a_u32Min;
    m_u32RejectMax = a_u32Max;
    m_bRejectKnown = TSTrue;
    return m_fRejectCosine;
}

bool gCFocusInteractAngleFilter2::OnFilter(eCGeometryEntity * a_pPosition, eCGeometryEntity * a_pDirection,
                                           eCGeometryEntity * a_pCandidate, TSF32 * a_pScore,
                                           bCMatrix const * a_pFocusMatrix)
{
    if (!a_pPosition || !a_pDirection || !a_pCandidate)
        return false;
    // The candidate first: its entity is the one a long candidate list finds
    // outside the cache, and the source's work below overlaps that wait. Its
    // translation (the focus position of an entity without a box) lies on a
    // line of its own, which a load would fetch only after the box's test:
    // asked for before the entity is touched at all, it arrives with the
    // box's line rather than after it.
    __builtin_prefetch(&a_pCandidate->GetWorldMatrix().GetTranslation());
    bCVector const vecCandidate = FocusAnglePosition(*a_pCandidate);
    bCVector       vecDirection = vecCandidate - FocusAnglePosition(*a_pPosition);
    TSF32 const    fDistance    = vecDirection.GetMagnitude();
    TSF32          fAngle       = 0.0f;
    if (fDistance > 0.0f)
    {
        vecDirection = vecDirection * (1.0f / fDistance);
        if (a_pFocusMatrix)
            FocusAngleTransformDirection(vecDirection, *a_pFocusMatrix);
        // The frame is the direction source's turn at the position source's
        // place; one entity for both is its own world matrix, taken as it is
        // rather than copied.
        bCMatrix const & matDirection = a_pDirection->GetWorldMatrix();
        // This class's own full angle, without a radius to widen the range:
        // a cosine below the range's reject cosine fails the window test
        // below whatever the arc cosine would give, so it is not taken.
        if (typeid(*this) == typeid(gCFocusInteractAngleFilter2) && !m_GetRadiusScript.IsValid() &&
            std::clamp(matDirection.GetZAxis().GetDotProduct(vecDirection), -1.0f, 1.0f) < GetRejectCosine())
            return false;
        if (a_pPosition == a_pDirection)
            fAngle = GetAngle(matDirection, vecDirection) * c_fFocusAngleDegrees;
        else
        {
            bCMatrix matFrame = matDirection;
            matFrame.ModifyTranslation(a_pPosition->GetWorldMatrix().GetTranslation());
            fAngle = GetAngle(matFrame, vecDirection) * c_fFocusAngleDegrees;
        }
    }
    // A candidate at the source's own position has no direction: it counts
    // as straight ahead.

    TSF32 fRadius = 0.0f;
    if (m_GetRadiusScript.IsValid())
        fRadius = static_cast<TSF32>(m_GetRadiusScript.CallScript(a_pCandidate, nullptr, 0));

    TSF32 const fWidth = m_Angle.GetMax() - m_Angle.GetMin();
    if (fWidth == 0.0f)
        return false;
    TSF32 fLow  = m_Angle.GetMin();
    TSF32 fHigh = m_Angle.GetMax();
    if (fRadius > 0.0f)
    {
        // A radius that reaches the source covers the whole half space.
        TSF32 const fWiden = fRadius >= fDistance ? 90.0f : std::asin(fRadius / fDistance) * c_fFocusAngleDegrees;
        fLow -= fWiden;
        fHigh += fWiden;
    }
    if (fAngle > fHigh || fAngle < fLow)
        return false;
    if (GetFactor() != 0.0f && a_pScore)
    {
        TSF32 const fCentre = (fLow + fHigh) * 0.5f;
        *a_pScore           = 1.0f - std::fabs(2.0f * (fAngle - fCentre) / fWidth);
    }
    return true;
}

TS_IMPLEMENT_PROPERTYOBJECT(gCFocusInteractAzimuthFilter2, gCFocusInteractAngleFilter2)

gCFocusInteractAzimuthFilter2::gCFocusInteractAzimuthFilter2() = default;

gCFocusInteractAzimuthFilter2::~gCFocusInteractAzimuthFilter2() = default;

TSF32 gCFocusInteractAzimuthFilter2::GetAngle(bCMatrix const & a_matFrame, bCVector const & a_vecDirection) const
{
    return SignedAngle(FocusAngleProjected(a_matFrame.GetZAxis(), 1), FocusAngleProjected(a_matFrame.GetXAxis(), 1),
                       FocusAngleProjected(a_vecDirection, 1));
}

TS_IMPLEMENT_PROPERTYOBJECT(gCFocusInteractElevationFilter2, gCFocusInteractAngleFilter2)

gCFocusInteractElevationFilter2::gCFocusInteractElevationFilter2() = default;

gCFocusInteractElevationFilter2::~gCFocusInteractElevationFilter2() = default;

TSF32 gCFocusInteractElevationFilter2::GetAngle(bCMatrix const & a_matFrame, bCVector const & a_vecDirection) const
{
    return SignedAngle(FocusAngleProjected(a_matFrame.GetZAxis(), 0), FocusAngleProjected(a_matFrame.GetXAxis(), 0),
                       FocusAngleProjected(a_vecDirection, 0));
}
