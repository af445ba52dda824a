#ifndef TS_SHADERMATERIALVERSIONTYPES_H_INCLUDED
#define TS_SHADERMATERIALVERSIONTYPES_H_INCLUDED

// The small numbers a material and its versions pass between them.

#include "bedrock/kernel/ts_types.h"

// 0: no lightmap bound, 1: the mesh's lightmaps bound.
typedef TSI32 eEShaderMaterialLightmapCombi;
// 0 no lightmap, 1 the mesh's lightmaps, 2 a pass's radiosity image; 3 and 4
// are 0 and 1 for a negative pass number.
typedef TSI32 eERadiosityLightmapType;
// The admin's debug view, 0 (off) to 9: 1 depth, 2 ambient occlusion, 3
// directional-light shadows, 4 lightmaps, 5 overdraw, 6 blend mode, 7
// shader version, 8 wireframe over the material, 9 the failed-material
// marker.
typedef TSI32 eEShaderMaterialOverwriteIndicator;

// The kind of depth map a special pass renders.
enum eEShaderMaterialSpecialPassType : TSI32
{
    eEShaderMaterialSpecialPassType_DepthMap            = 0,
    eEShaderMaterialSpecialPassType_PointShadowMap      = 1,
    eEShaderMaterialSpecialPassType_ProjectedShadowMap  = 2,
    eEShaderMaterialSpecialPassType_DirectionalShadow   = 3,
    eEShaderMaterialSpecialPassType_DirectionalVariance = 4,
    eEShaderMaterialSpecialPassType_Radiosity           = 5,
    eEShaderMaterialSpecialPassType_None                = 6
};

// 0 the plain variant, 1 the instanced one.
enum eEShaderMaterialSpecialPassOption : TSI32
{
    eEShaderMaterialSpecialPassOption_Plain     = 0,
    eEShaderMaterialSpecialPassOption_Instanced = 1
};

#endif
