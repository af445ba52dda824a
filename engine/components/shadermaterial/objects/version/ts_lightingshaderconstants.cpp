/*
 * Uploads the lighting of a material pass to pixel registers through one reference-counted object
 * shared by its holders. SetLighting compares the pass with what it remembers of the previous one
 * and skips the light-list and ambient registers that would not change; point lights are written
 * on each pass that has them. Enter must come before GetInstance can return an object, and each
 * Enter is paired with one Leave.
 */
#include "engine/components/shadermaterial/objects/version/ts_lightingshaderconstants.h"

#include <algorithm>

#include "engine/components/shadermaterial/objects/version/ts_shaderversionbase.h"
#include "engine/components/shadermaterial/ts_shadermaterialillumination.h"
#include "engine/components/shadermaterial/ts_shadermateriallightlist.h"

namespace
{
    eCLightingShaderConstants * g_pLighting = nullptr;

    TSU32 const g_u32Ambient      = 14;
    TSU32 const g_u32AmbientBlock = 15;
    TSU32 const g_u32Directional  = 22;
    TSU32 const g_u32PointLights  = 25;
    TSU32 const g_u32MaxPerPass   = 3;
} // namespace

eCLightingShaderConstants * eCLightingShaderConstants::Enter()
{
    if (!g_pLighting)
        g_pLighting = new eCLightingShaderConstants;
    g_pLighting->AddReference();
    return g_pLighting;
}

void eCLightingShaderConstants::Leave()
{
    // The last release frees the object.
    if (g_pLighting && g_pLighting->Release() == 0)
        g_pLighting = nullptr;
}

eCLightingShaderConstants * eCLightingShaderConstants::GetInstance()
{
    return g_pLighting;
}

void eCLightingShaderConstants::ResetCache()
{
    // Clearing the list is enough: null differs from the address of any list, so the next pass
    // counts as new and the weight and flag are not decisive.
    if (g_pLighting)
        g_pLighting->m_pLastLightList = nullptr;
}

eCLightingShaderConstants::eCLightingShaderConstants()
{
    m_PixelRegisters.Init(eCShaderConstantRegisters::EKind_Pixel, static_cast<TSU8>(ms_u32FirstRegister),
                          static_cast<TSU8>(ms_u32RegisterCount));
    m_VertexRegisters.Init(eCShaderConstantRegisters::EKind_Vertex, 0, 0);
}

void eCLightingShaderConstants::SetLighting(eSShaderMaterialPass const & a_Pass)
{
    eSShaderMaterialIllumination const * pIllumination = a_Pass.m_pIllumination;
    if (!pIllumination || !pIllumination->m_pLightList)
        return;
    eSShaderMaterialLightList const & List     = *pIllumination->m_pLightList;
    // Lists are compared by address, so a list changed in place looks the same as before;
    // ResetCache forces a full write.
    bool const                        bNewList = &List != m_pLastLightList;
    if (bNewList)
    {
        m_PixelRegisters.SetRegister(g_u32Ambient, List.m_vecIndoorAmbient);
        m_PixelRegisters.SetRegister(g_u32Directional, List.m_vecDirectionalDiffuse);
        m_PixelRegisters.SetRegister(g_u32Directional + 1, List.m_vecDirectionalSpecular);
        m_PixelRegisters.SetRegister(g_u32Directional + 2, List.m_vecDirectionalVector);
    }
    bool const bExtra = pIllumination->m_bHasStaticSH != TSFalse;
    // m_bLastExtra covers the first pass after one with the extra ambient, whose values would
    // otherwise stay in the registers.
    if (bNewList || pIllumination->m_fOutdoorFactor != m_fLastWeight || bExtra || m_bLastExtra)
        SetLightingRegisters(g_u32AmbientBlock, *pIllumination);
    m_fLastWeight = pIllumination->m_fOutdoorFactor;
    m_bLastExtra  = bExtra;

    // The pass's point lights: its own (static) lights first, then the
    // list's; the counts are clamped to the slots the records hold.
    TSU32 const u32Own =
        std::min<TSU32>(pIllumination->m_u8StaticLightCount, eSShaderMaterialIllumination::ms_iStaticLightSlotCount);
    TSU32 const u32Listed =
        std::min<TSU32>(List.m_u8PointLightCount, eSShaderMaterialLightList::ms_iPointLightSlotCount);
    // Bits 2 and 3 of the key hold the count: a key of 12 (binary 1100) gives 3.
    TSU32 const u32Count = std::min<TSU32>((a_Pass.m_u32Key >> 2) & 3u, g_u32MaxPerPass);
    for (TSU32 i = 0; i < u32Count; ++i)
    {
        // Numbers run through the own lights and on into the list. With 2 own lights, first light
        // 1 and count 3, the numbers 1, 2, 3 mean own light 1 and list lights 0 and 1, written
        // from registers 25, 29 and 33.
        TSU32 const       u32Light = a_Pass.m_u8FirstLight + i;
        bCVector4 const * pLight   = nullptr;
        if (u32Light < u32Own)
            pLight =
                &pIllumination->m_arrStaticLights[u32Light * eSShaderMaterialIllumination::ms_iVectorsPerStaticLight];
        else if (u32Light - u32Own < u32Listed)
            pLight = &List.m_arrPointLights[(u32Light - u32Own) * eSShaderMaterialLightList::ms_iVectorsPerPointLight];
        if (pLight)
            m_PixelRegisters.SetRegisters(g_u32PointLights + 4 * i, 4, pLight);
    }
    m_pLastLightList = &List;
}
