#ifndef TS_CSTRANSFORMATIONS_H_INCLUDED
#define TS_CSTRANSFORMATIONS_H_INCLUDED

// The shapes a weighted addend passes its averaged constraint value
// through, in single precision:
//   inverse    y = 1 - x
//   powered    y = x ^ Exponent (exponent 0: every x gives 1)
//   threshold  y = 1 when x > Threshold, else 0
//   sigmoid    a logistic curve of steepness Parameter rescaled so that it
//              maps 0, 0.5 and 1 onto themselves; steepness 0 is the
//              straight line y = x, the curve's limit.

#include "game/camera/ts_cameraconstraint.h"
#include "game/camera/ts_camerasearchspace.h"

class GAME_EXPORT gCCSTransformationInverse : public gCCSTransformationBase
{
    TS_DECLARE_PROPERTYOBJECT(gCCSTransformationInverse, gCCSTransformationBase)

public:
    gCCSTransformationInverse();
    ~gCCSTransformationInverse() override;

public:
    TSF32 Transform(TSF32 a_fValue) override;
};
TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCCSTransformationInverse)

class GAME_EXPORT gCCSTransformationPowered : public gCCSTransformationBase
{
    TS_DECLARE_PROPERTYOBJECT(gCCSTransformationPowered, gCCSTransformationBase)

public:
    gCCSTransformationPowered();
    ~gCCSTransformationPowered() override;

public:
    TSF32 Transform(TSF32 a_fValue) override;

public:
    TS_CAMERACONSTRAINT_PROPERTY(TSF32, Exponent, m_fExponent)

private:
    TSF32 m_fExponent = 0.0f;
};
TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCCSTransformationPowered)

class GAME_EXPORT gCCSTransformationSigmoid : public gCCSTransformationBase
{
    TS_DECLARE_PROPERTYOBJECT(gCCSTransformationSigmoid, gCCSTransformationBase)

public:
    gCCSTransformationSigmoid();
    ~gCCSTransformationSigmoid() override;

public:
    TSF32 Transform(TSF32 a_fValue) override;

public:
    TS_CAMERACONSTRAINT_PROPERTY(TSF32, Parameter, m_fParameter)

private:
    TSF32 m_fParameter = 0.0f;
};
TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCCSTransformationSigmoid)

class GAME_EXPORT gCCSTransformationThreshold : public gCCSTransformationBase
{
    TS_DECLARE_PROPERTYOBJECT(gCCSTransformationThreshold, gCCSTransformationBase)

public:
    gCCSTransformationThreshold();
    ~gCCSTransformationThreshold() override;

public:
    TSF32 Transform(TSF32 a_fValue) override;

public:
    TS_CAMERACONSTRAINT_PROPERTY(TSF32, Threshold, m_fThreshold)

private:
    TSF32 m_fThreshold = 0.0f;
};
TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCCSTransformationThreshold)

#endif
