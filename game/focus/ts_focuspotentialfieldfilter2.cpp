/*
 * Scores a focus candidate by where it lies in a frame built from two entities: one gives the
 * origin, the other the orientation. OnFilter builds that frame, inverts it to bring the
 * candidate's focus position into it, applies the optional focus matrix there and hands the point
 * to GetFieldScore. GetFieldScore depends only on the point and the property fields, so it can be
 * called without entities.
 */
#include "game/focus/ts_focuspotentialfieldfilter2.h"

#include <algorithm>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_geometryentity.h"

namespace
{
    // The squared offset weighted by the field's spread along that axis; an
    // axis without offset adds nothing, so a zero spread gives no 0 × inf.
    TSF32 FocusFieldTerm(TSF32 a_fOffset, TSF32 a_fNumerator, TSF32 a_fSpread)
    {
        TSF32 const fSquare = a_fOffset * a_fOffset;
        if (fSquare == 0.0f)
            return 0.0f;
        TSF32 const fSpreadSquare = a_fSpread * a_fSpread;
        // The 1e30 stands in for infinity when the spread is zero. A negative numerator would let
        // an offset raise the score, so the factor is floored at 0 below.
        TSF32 const fFactor =
            fSpreadSquare > 0.0f ? a_fNumerator / fSpreadSquare : (a_fNumerator > 0.0f ? 1e30f : 0.0f);
        return fSquare * std::max(0.0f, fFactor);
    }
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCFocusInteractPotentialFieldFilter2, gCFocusInteractFilter2)
{
    TS_PROPERTY_MEMBER(gCFocusInteractPotentialFieldFilter2, m_fFarDistance, "FarDistance");
    TS_PROPERTY_MEMBER(gCFocusInteractPotentialFieldFilter2, m_fRearDistance, "RearDistance");
    TS_PROPERTY_MEMBER(gCFocusInteractPotentialFieldFilter2, m_fBumpDistance, "BumpDistance");
    TS_PROPERTY_MEMBER(gCFocusInteractPotentialFieldFilter2, m_fBumpWidth, "BumpWidth");
    TS_PROPERTY_MEMBER(gCFocusInteractPotentialFieldFilter2, m_fBumpHeight, "BumpHeight");
    TS_PROPERTY_MEMBER(gCFocusInteractPotentialFieldFilter2, m_bIgnoreYDir, "IgnoreYDir");
}

gCFocusInteractPotentialFieldFilter2::gCFocusInteractPotentialFieldFilter2() = default;

gCFocusInteractPotentialFieldFilter2::~gCFocusInteractPotentialFieldFilter2() = default;

bEResult gCFocusInteractPotentialFieldFilter2::PostInitializeProperties()
{
    // These are the values of the header's initialisers, set before the base class runs its own
    // step.
    m_fFarDistance  = 1000.0f;
    m_fRearDistance = 100.0f;
    m_fBumpDistance = 500.0f;
    m_fBumpWidth    = 500.0f;
    m_fBumpHeight   = 500.0f;
    m_bIgnoreYDir   = true;
    return gCFocusInteractFilter2::PostInitializeProperties();
}

// On the axis the quotient reaches 1 where fZ * fZ equals fZ * fA + fB, which is at FarDistance
// and at minus RearDistance. With the defaults, the point (250, 0, 500) gives a spread of 300000
// and a divisor of 550000, so fQ is (75000 + 250000) / 550000 = 0.59 and the score about 0.41.
TSF32 gCFocusInteractPotentialFieldFilter2::GetFieldScore(bCVector const & a_vecLocal) const
{
    TSF32 const fX      = a_vecLocal[0];
    TSF32 const fY      = a_vecLocal[1];
    TSF32 const fZ      = a_vecLocal[2];
    TSF32 const fA      = m_fFarDistance - m_fRearDistance;
    TSF32 const fB      = m_fFarDistance * m_fRearDistance;
    TSF32 const fD      = m_fBumpDistance;
    TSF32 const fSpread = fZ * (fA - 2.0f * fD) + fD * fD + fB;
    // Far enough behind the source the divisor turns negative, which would turn a distant point
    // into a full score. With the defaults, fZ = -200 gives -80000; the floor makes fQ huge
    // instead, so the score is 0.
    TSF32 const fDen    = std::max(0.0001f, fZ * fA + fB);
    TSF32 const fQ =
        (FocusFieldTerm(fX, fSpread, m_fBumpWidth) + FocusFieldTerm(fY, fSpread, m_fBumpHeight) + fZ * fZ) / fDen;
    TSF32 const fRaw = 1.0f - fQ;
    // Written so that a NaN from extreme documents scores 0.
    return fRaw > 0.0f ? std::min(fRaw, 1.0f) : 0.0f;
}

bool gCFocusInteractPotentialFieldFilter2::OnFilter(eCGeometryEntity * a_pPosition, eCGeometryEntity * a_pDirection,
                                                    eCGeometryEntity * a_pCandidate, TSF32 * a_pScore,
                                                    bCMatrix const * a_pFocusMatrix)
{
    // A missing entity rejects the candidate before the score is written.
    if (!a_pPosition || !a_pDirection || !a_pCandidate)
        return false;
    bCMatrix matFrame = a_pDirection->GetWorldMatrix();
    if (m_bIgnoreYDir)
    {
        bCVector vecHeading = matFrame.GetZAxis();
        vecHeading[1]       = 0.0f;
        vecHeading.Normalize();
        // A zero heading must not reach LookAt; matFrame then keeps the direction source's full
        // orientation.
        if (vecHeading.GetSquareMagnitude() > 0.0f)
        {
            matFrame.SetIdentity();
            matFrame.LookAt(vecHeading, bCVector::GetUp());
        }
    }
    // The translation is set after the orientation, because SetIdentity would wipe it, and before
    // Invert, which turns the frame into a world-to-local transform.
    matFrame.ModifyTranslation(a_pPosition->GetWorldMatrix().GetTranslation());
    matFrame.Invert();
    bCVector vecLocal = GetFocusPosition(a_pCandidate).GetTransformed(matFrame);
    if (a_pFocusMatrix)
        vecLocal.Transform(*a_pFocusMatrix);
    TSF32 const fRaw = GetFieldScore(vecLocal);
    if (a_pScore)
        *a_pScore = fRaw;
    return fRaw > 0.0f;
}
