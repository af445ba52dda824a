/*
 * Evaluates four response curves behind one Transform call. The inverse has no setting; each of
 * the others reads one number registered as a property. Inputs are not clamped, so values outside
 * 0 to 1 go through the formulas as they are.
 */
#include "game/camera/ts_cstransformations.h"

#include <cmath>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCCSTransformationInverse, gCCSTransformationBase)

gCCSTransformationInverse::gCCSTransformationInverse() = default;

gCCSTransformationInverse::~gCCSTransformationInverse() = default;

TSF32 gCCSTransformationInverse::Transform(TSF32 a_fValue)
{
    return 1.0f - a_fValue;
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCSTransformationPowered, gCCSTransformationBase)
{
    TS_PROPERTY_MEMBER(gCCSTransformationPowered, m_fExponent, "Exponent", "", "", bEPropertyType_Default, 0);
}

gCCSTransformationPowered::gCCSTransformationPowered() = default;

gCCSTransformationPowered::~gCCSTransformationPowered() = default;

// 0.25 with exponent 0.5 gives 0.5; a negative value with a fractional exponent gives NaN.
TSF32 gCCSTransformationPowered::Transform(TSF32 a_fValue)
{
    return powf(a_fValue, m_fExponent);
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCSTransformationSigmoid, gCCSTransformationBase)
{
    TS_PROPERTY_MEMBER(gCCSTransformationSigmoid, m_fParameter, "Parameter", "", "", bEPropertyType_Default, 0);
}

gCCSTransformationSigmoid::gCCSTransformationSigmoid() = default;

gCCSTransformationSigmoid::~gCCSTransformationSigmoid() = default;

TSF32 gCCSTransformationSigmoid::Transform(TSF32 a_fValue)
{
    TSF32 const p = m_fParameter;
    // A is the raw logistic value at input 0 and 1 - A the one at input 1, so subtracting A and
    // dividing by 1 - 2A pins both ends. With steepness 4, input 0.75 gives S = 0.881, A = 0.018
    // and the result 0.895.
    TSF32 const A = 1.0f / (1.0f + expf(p));
    TSF32 const u = -p * (2.0f * a_fValue - 1.0f);
    // Without steepness the rescaling divides zero by zero; the curve
    // tends to the straight line as the steepness goes to zero.
    TSF32 const fSpan = 1.0f - 2.0f * A;
    // A steepness so small that A rounds to 0.5 ends up here too.
    if (!(fSpan != 0.0f))
        return a_fValue;
    TSF32 const fExp   = expf(u);
    TSF32 const S      = 1.0f / (1.0f + fExp);
    TSF32 const fScale = 1.0f / fSpan;
    return (S - A) * fScale;
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCSTransformationThreshold, gCCSTransformationBase)
{
    TS_PROPERTY_MEMBER(gCCSTransformationThreshold, m_fThreshold, "Threshold", "", "", bEPropertyType_Default, 0);
}

gCCSTransformationThreshold::gCCSTransformationThreshold() = default;

gCCSTransformationThreshold::~gCCSTransformationThreshold() = default;

TSF32 gCCSTransformationThreshold::Transform(TSF32 a_fValue)
{
    // The comparison is strict: a value equal to the threshold gives 0.
    return a_fValue > m_fThreshold ? 1.0f : 0.0f;
}
