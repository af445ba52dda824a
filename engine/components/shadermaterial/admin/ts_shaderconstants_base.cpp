/*
 * Pairs a pixel and a vertex register block, uploads both together, and deletes itself when its
 * last user releases it. The static SetLightingRegisters mixes an illumination record into ambient
 * registers; the member overload passes it the pixel block. Values written to either block stay on
 * the CPU until Execute.
 */
#include "engine/components/shadermaterial/admin/ts_shaderconstants_base.h"

#include "engine/components/shadermaterial/ts_shadermaterialillumination.h"
#include "engine/components/shadermaterial/ts_shadermateriallightlist.h"

eCShaderConstantsBase::eCShaderConstantsBase()
    : m_PixelRegisters(eCShaderConstantRegisters::EKind_Pixel),
      m_VertexRegisters(eCShaderConstantRegisters::EKind_Vertex)
{
}

eCShaderConstantsBase::~eCShaderConstantsBase() = default;

void eCShaderConstantsBase::Free()
{
    m_PixelRegisters.Free();
    m_VertexRegisters.Free();
}

bool eCShaderConstantsBase::Execute(bool a_bAll)
{
    m_PixelRegisters.Execute(a_bAll);
    m_VertexRegisters.Execute(a_bAll);
    return true;
}

TSU32 eCShaderConstantsBase::Release()
{
    // Without this, the decrement would wrap zero to the largest value.
    if (m_u32References == 0)
        return 0;
    TSU32 const u32Count = --m_u32References;
    if (u32Count == 0)
    {
        Free();
        delete this;
    }
    // Read from the local copy, because the member is gone after the delete.
    return u32Count;
}

void eCShaderConstantsBase::SetLightingRegisters(TSU32                                a_u32Register,
                                                 eSShaderMaterialIllumination const & a_Illumination)
{
    SetLightingRegisters(m_PixelRegisters, a_u32Register, a_Illumination);
}

void eCShaderConstantsBase::SetLightingRegisters(eCShaderConstantRegisters & a_Block, TSU32 a_u32Register,
                                                 eSShaderMaterialIllumination const & a_Illumination)
{
    eSShaderMaterialLightList const * pList = a_Illumination.m_pLightList;
    if (!pList)
        return;
    TSI32 const iCount = eSShaderMaterialLightList::ms_iAmbientSHVectorCount;
    static_assert(eSShaderMaterialIllumination::ms_iStaticSHVectorCount == iCount);
    TSF32 const fOutdoor = a_Illumination.m_fOutdoorFactor;
    bCVector4   arrRegisters[iCount];
    for (TSI32 i = 0; i < iCount; ++i)
    {
        // With an outdoor factor of 0.25, a w of 0.8 in the first register becomes 0.2; an indoor
        // red of 0.4 then adds 0.75 * 0.4 = 0.3, giving 0.5.
        for (TSI32 c = 0; c < 4; ++c)
            arrRegisters[i][c] = pList->m_arrAmbientSH[i][c] * fOutdoor;
        // The indoor colour fades in on the constant terms of the red, green
        // and blue harmonics.
        if (i < 3)
            arrRegisters[i][3] += (1.0f - fOutdoor) * pList->m_vecIndoorAmbient[i];
        // Added after the scaling, so the outdoor factor does not dim these harmonics.
        if (a_Illumination.m_bHasStaticSH)
            for (TSI32 c = 0; c < 4; ++c)
                arrRegisters[i][c] += a_Illumination.m_arrStaticSH[i][c];
    }
    // One call, so all the registers are stored or, if they do not fit, none.
    a_Block.SetRegisters(a_u32Register, iCount, arrRegisters);
}
