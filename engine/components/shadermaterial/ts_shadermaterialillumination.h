#ifndef TS_SHADERMATERIALILLUMINATION_H_INCLUDED
#define TS_SHADERMATERIALILLUMINATION_H_INCLUDED

// eSShaderMaterialIllumination: the lighting record of one object that a
// renderer hands to the materials. It joins the dynamic lights of the
// object's light set (a borrowed pointer to the set's shader light list)
// with the object's own static lighting: up to two static lights that take
// point-light slots of their own, the weight between outdoor and indoor
// ambient light, and packed ambient harmonics of the remaining static
// lights.
//
// Consumers read only the static slots StaticLightCount declares and the
// harmonics only while HasStaticSH is set. Both arrays are zero-filled on
// construction anyway, so a record is written to a stream with determined
// bytes.
//
// The record is a value: copying copies every field, the light-list pointer
// included (the list belongs to the light set).

#include "bedrock/math/ts_vector4.h"

struct eSShaderMaterialLightList;

struct eSShaderMaterialIllumination
{
    // A static light slot has the layout of a point-light slot of the light
    // list: (position, 1 / range²), diffuse, specular, shadow-channel
    // selector.
    static constexpr TSI32 ms_iStaticLightSlotCount   = 2;
    static constexpr TSI32 ms_iVectorsPerStaticLight  = 4;
    static constexpr TSI32 ms_iStaticLightVectorCount = ms_iStaticLightSlotCount * ms_iVectorsPerStaticLight;
    static constexpr TSI32 ms_iStaticSHVectorCount    = 7;

    eSShaderMaterialIllumination()
    {
        for (bCVector4 & vecLight : m_arrStaticLights)
            vecLight = bCVector4(0.0f);
        for (bCVector4 & vecSH : m_arrStaticSH)
            vecSH = bCVector4(0.0f);
    }

    // The dynamic lights' constants of the object's light set; null without
    // a light set (the object is then drawn without light constants).
    eSShaderMaterialLightList const * m_pLightList = nullptr;
    // 0 fully indoors to 1 outdoors.
    TSF32 m_fOutdoorFactor = 1.0f;
    // Not 0: the list's directional light is left out of the object's passes.
    TSU8 m_u8NoDirectionalLight = 0;
    // The valid slots of m_arrStaticLights: 0, 1 or 2.
    TSU8      m_u8StaticLightCount = 0;
    bCVector4 m_arrStaticLights[ms_iStaticLightVectorCount];
    // m_arrStaticSH holds valid constants.
    TSBool    m_bHasStaticSH = TSFalse;
    bCVector4 m_arrStaticSH[ms_iStaticSHVectorCount];
};

#endif
