/*
 * Tests a candidate by comparing squared distances between focus positions, so a square root is
 * taken only for a candidate that passes and needs a score. The radius script is asked once per
 * candidate, and its result moves both bounds.
 */
#include "game/focus/ts_focusdistancefilter2.h"

#include <cmath>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/audio/objects/ts_audiorangetext.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/core/ts_mathtypenames.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCFocusInteractDistanceFilter2, gCFocusInteractFilter2)
{
    TS_PROPERTY_MEMBER_CONV(gCFocusInteractDistanceFilter2, m_Distance, eCRange1Text, "Distance");
    TS_PROPERTY_MEMBER(gCFocusInteractDistanceFilter2, m_GetRadiusScript, "GetRadiusScript");
}

gCFocusInteractDistanceFilter2::gCFocusInteractDistanceFilter2()
{
    m_Distance.SetMinMax(0.0f, 1000.0f);
}

gCFocusInteractDistanceFilter2::~gCFocusInteractDistanceFilter2() = default;

bEResult gCFocusInteractDistanceFilter2::PostInitializeProperties()
{
    m_Distance.SetMinMax(0.0f, 1000.0f);
    return gCFocusInteractFilter2::PostInitializeProperties();
}

bool gCFocusInteractDistanceFilter2::OnFilter(eCGeometryEntity * a_pPosition, eCGeometryEntity *,
                                              eCGeometryEntity * a_pCandidate, TSF32 * a_pScore,
                                              bCMatrix const * a_pFocusMatrix)
{
    if (!a_pPosition || !a_pCandidate)
        return false;
    bCVector vecFrom = GetFocusPosition(a_pPosition);
    bCVector vecTo   = GetFocusPosition(a_pCandidate);
    // Both points go through the same matrix, so a pure rotation or translation leaves their
    // distance unchanged, while a scaling changes it.
    if (a_pFocusMatrix)
    {
        vecFrom.Transform(*a_pFocusMatrix);
        vecTo.Transform(*a_pFocusMatrix);
    }
    TSF32 const fMin   = m_Distance.GetMin();
    TSF32 const fMax   = m_Distance.GetMax();
    TSF32 const fWidth = fMax - fMin;
    // The width divides the score below. It is taken before the radius is added, so a radius
    // cannot open an empty range.
    if (fWidth == 0.0f)
        return false;
    TSF32 const fSquare = (vecTo - vecFrom).GetSquareMagnitude();
    TSF32       fRadius = 0.0f;
    if (m_GetRadiusScript.IsValid())
        fRadius = static_cast<TSF32>(m_GetRadiusScript.CallScript(a_pCandidate, nullptr, 0));
    // Squared, an upper bound below 0 would accept again.
    TSF32 const fHigh = fMax + fRadius;
    if (fHigh < 0.0f || fSquare > fHigh * fHigh)
        return false;
    TSF32 fLow = fMin - fRadius;
    // Squaring would lose the sign: minimum 100 and radius 150 give -50, and its square would
    // reject everything nearer than 50.
    if (!(fLow > 0.0f))
        fLow = 0.0f;
    if (fLow * fLow > fSquare)
        return false;
    if (GetFactor() != 0.0f && a_pScore)
    {
        // The score uses the range without the radius: for 0 to 1000 and radius 200, distance 250
        // scores 0.75 and 1100 scores -0.1. With a zero factor the caller's score stays untouched.
        TSF32 const fDistance = fSquare > 0.0f ? std::sqrt(fSquare) : 0.0f;
        *a_pScore             = 1.0f - (fDistance - fMin) / fWidth;
    }
    return true;
}
