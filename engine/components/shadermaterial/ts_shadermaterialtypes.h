#ifndef TS_SHADERMATERIALTYPES_H_INCLUDED
#define TS_SHADERMATERIALTYPES_H_INCLUDED

// The enumerations a material stores in its properties: its blend mode and
// the highest shader model it may use. The value names are the stored
// ones; each enumeration's default is 0.

#include "bedrock/kernel/ts_types.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"

// The shader models a material may be compiled for.
enum eEShaderMaterialVersion : TSI32
{
    eEShaderMaterialVersion_1_1 = 0,
    eEShaderMaterialVersion_1_4 = 1,
    eEShaderMaterialVersion_2_0 = 2,
    eEShaderMaterialVersion_3_0 = 3
};
TS_DECLARE_PROPERTY_ENUM(eEShaderMaterialVersion)

// How a material's pixels combine with the frame.
enum eEShaderMaterialBlendMode : TSI32
{
    eEShaderMaterialBlendMode_Normal        = 0,
    eEShaderMaterialBlendMode_Masked        = 1,
    eEShaderMaterialBlendMode_AlphaBlend    = 2,
    eEShaderMaterialBlendMode_Modulate      = 3,
    eEShaderMaterialBlendMode_AlphaModulate = 4,
    eEShaderMaterialBlendMode_Translucent   = 5,
    eEShaderMaterialBlendMode_Darken        = 6,
    eEShaderMaterialBlendMode_Brighten      = 7,
    eEShaderMaterialBlendMode_Invisible     = 8
};
TS_DECLARE_PROPERTY_ENUM(eEShaderMaterialBlendMode)

#endif
