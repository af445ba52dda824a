#ifndef TS_SHADERMATERIALLIGHTLIST_H_INCLUDED
#define TS_SHADERMATERIALLIGHTLIST_H_INCLUDED

// eSShaderMaterialLightList: the light constants of one light set in the
// form the material shaders consume. The lights of the set write it (the
// first directional light, the first two point lights, the last hemisphere
// light); the materials only read it through an illumination record.
//
// Plain data, so it sits with the material shaders that read it; the light
// set that fills it is a later folder's.

#include "bedrock/math/ts_vector.h"
#include "bedrock/math/ts_vector4.h"

struct eSShaderMaterialLightList
{
    static constexpr TSI32 ms_iPointLightSlotCount   = 2;
    static constexpr TSI32 ms_iVectorsPerPointLight  = 4;
    static constexpr TSI32 ms_iPointLightVectorCount = ms_iPointLightSlotCount * ms_iVectorsPerPointLight;
    static constexpr TSI32 ms_iAmbientSHVectorCount  = 7;

    eSShaderMaterialLightList()
    {
        for (bCVector4 & vecLight : m_arrPointLights)
            vecLight = bCVector4(0.0f);
        for (bCVector4 & vecSH : m_arrAmbientSH)
            vecSH = bCVector4(0.0f);
    }

    // Set once a directional light has written its three vectors.
    TSU8 m_u8HasDirectionalLight = 0;
    // (red, green, blue, 1) of the colour, times the intensity.
    bCVector4 m_vecDirectionalDiffuse  = bCVector4(0.0f);
    bCVector4 m_vecDirectionalSpecular = bCVector4(0.0f);
    // Towards the light, w 0.
    bCVector4 m_vecDirectionalVector = bCVector4(0.0f);
    // The valid slots of m_arrPointLights: 0, 1 or 2.
    TSU8 m_u8PointLightCount = 0;
    // Per slot: (position, 1 / range²), diffuse, specular, shadow mask.
    bCVector4 m_arrPointLights[ms_iPointLightVectorCount];
    // The ambient harmonics packed into seven shader constants.
    bCVector4 m_arrAmbientSH[ms_iAmbientSHVectorCount];
    // Red, green and blue of the ambient light indoors.
    bCVector m_vecIndoorAmbient = bCVector(0.0f, 0.0f, 0.0f);
};

#endif
