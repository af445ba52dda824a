#ifndef TS_SHADERMATERIALTYPES_H_INCLUDED
#define TS_SHADERMATERIALTYPES_H_INCLUDED

// The enumerations a material and its elements store in their properties:
// the blend mode, the highest shader model, the settings of the colour and
// texture-coordinate sources. The value names are the stored ones; each
// enumeration's default is 0 but the Fresnel curve's (Quadric, 1).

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

// The formats a depth or shadow map may be rendered in. The admin answers
// 9 for a kind of map the device can render in none of them.
// How the default material transforms its vertices.
enum eEShaderMaterialTransformation : TSI32
{
    eEShaderMaterialTransformation_Default         = 0,
    eEShaderMaterialTransformation_Instanced       = 1,
    eEShaderMaterialTransformation_Skinned         = 2,
    eEShaderMaterialTransformation_Tree_Branches   = 3,
    eEShaderMaterialTransformation_Tree_Fronds     = 4,
    eEShaderMaterialTransformation_Tree_LeafCards  = 5,
    eEShaderMaterialTransformation_Tree_LeafMeshes = 6,
    eEShaderMaterialTransformation_Billboard       = 7,
    eEShaderMaterialTransformation_Morphed         = 8,
    eEShaderMaterialTransformation_Skinned_Morphed = 9,
    eEShaderMaterialTransformation_Vegetation      = 10,
    eEShaderMaterialTransformation_Tree_Billboards = 11
};
TS_DECLARE_PROPERTY_ENUM(eEShaderMaterialTransformation)

// The default material's lighting model.
enum eEShaderMaterialBRDFType : TSI32
{
    eEShaderMaterialBRDFType_Simple     = 0,
    eEShaderMaterialBRDFType_Complex    = 1,
    eEShaderMaterialBRDFType_WrapAround = 2
};
TS_DECLARE_PROPERTY_ENUM(eEShaderMaterialBRDFType)

// How a switched colour source maps switch values beyond its list.
enum eEColorSrcSwitchRepeat : TSI32
{
    eEColorSrcSwitchRepeat_Repeat   = 0,
    eEColorSrcSwitchRepeat_Clamp    = 1,
    eEColorSrcSwitchRepeat_PingPong = 2
};
TS_DECLARE_PROPERTY_ENUM(eEColorSrcSwitchRepeat)

// How a texture sampler addresses coordinates outside [0, 1].
enum eEColorSrcSampleTexRepeat : TSI32
{
    eEColorSrcSampleTexRepeat_Wrap   = 0,
    eEColorSrcSampleTexRepeat_Clamp  = 1,
    eEColorSrcSampleTexRepeat_Mirror = 2
};
TS_DECLARE_PROPERTY_ENUM(eEColorSrcSampleTexRepeat)

// What a texture sampler's file name resolved to.
enum eEColorSrcSamplerType : TSI32
{
    eEColorSrcSamplerType_Single   = 0,
    eEColorSrcSamplerType_Animated = 1,
    eEColorSrcSamplerType_Switched = 2
};

// Which pixel-shader direction a reflecting texture-coordinate source maps.
enum eEReflectType : TSI32
{
    eEReflectType_Reflect       = 0,
    eEReflectType_WorldEye      = 1,
    eEReflectType_WorldNormal   = 2,
    eEReflectType_TangentNormal = 3,
    eEReflectType_TangentEye    = 4
};
TS_DECLARE_PROPERTY_ENUM(eEReflectType)

// What an oscillating texture-coordinate source does along one axis.
enum eETexCoordSrcOscillatorType : TSI32
{
    eETexCoordSrcOscillatorType_Pan           = 0,
    eETexCoordSrcOscillatorType_Stretch       = 1,
    eETexCoordSrcOscillatorType_StretchRepeat = 2,
    eETexCoordSrcOscillatorType_Jitter        = 3
};
TS_DECLARE_PROPERTY_ENUM(eETexCoordSrcOscillatorType)

// How a rotating texture-coordinate source's angle follows time.
enum eETexCoordSrcRotatorType : TSI32
{
    eETexCoordSrcRotatorType_Once      = 0,
    eETexCoordSrcRotatorType_Constant  = 1,
    eETexCoordSrcRotatorType_Oscillate = 2
};
TS_DECLARE_PROPERTY_ENUM(eETexCoordSrcRotatorType)

// The operation a combining colour source joins its two inputs with.
enum eEColorSrcCombinerType : TSI32
{
    eEColorSrcCombinerType_Add      = 0,
    eEColorSrcCombinerType_Subtract = 1,
    eEColorSrcCombinerType_Multiply = 2,
    eEColorSrcCombinerType_Max      = 3,
    eEColorSrcCombinerType_Min      = 4
};
TS_DECLARE_PROPERTY_ENUM(eEColorSrcCombinerType)

// Which distance a camera-distance colour source maps.
enum eEDistanceType : TSI32
{
    eEDistanceType_Src   = 0,
    eEDistanceType_Dest  = 1,
    eEDistanceType_Delta = 2
};
TS_DECLARE_PROPERTY_ENUM(eEDistanceType)

// The curve a Fresnel colour source applies to one minus the Fresnel term;
// the type's default is Quadric.
enum eEFresnelTerm : TSI32
{
    eEFresnelTerm_Simple  = 0,
    eEFresnelTerm_Quadric = 1,
    eEFresnelTerm_Power   = 2
};
TS_DECLARE_PROPERTY_ENUM(eEFresnelTerm)

enum eEDepthMapFormat : TSI32
{
    eEDepthMapFormat_A8R8G8B8   = 0,
    eEDepthMapFormat_R16F       = 1,
    eEDepthMapFormat_R32F       = 2,
    eEDepthMapFormat_D16        = 3,
    eEDepthMapFormat_D24S8      = 4,
    eEDepthMapFormat_DF16       = 5,
    eEDepthMapFormat_DF24       = 6,
    eEDepthMapFormat_G16R16F    = 7,
    eEDepthMapFormat_TwoFloat32 = 8
};

#endif
