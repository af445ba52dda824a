#ifndef TS_BENCHSHADER_H_INCLUDED
#define TS_BENCHSHADER_H_INCLUDED

// A shader of one material with two empty texture blocks on the current
// device, for the benchmarks that execute visuals; the caller owns the one
// reference.

#include "engine/components/gfx/ts_gfxshader.h"

inline eCGfxShader * g_MakeBenchShader()
{
    eCGfxShader *   pShader   = new eCGfxShader;
    eCGfxMaterial * pMaterial = new eCGfxMaterial;
    pShader->Create();
    pMaterial->Create();
    for (TSU32 u32Slot = 0; u32Slot < 2; ++u32Slot)
    {
        eCGfxTextureBlock * pBlock = new eCGfxTextureBlock;
        pBlock->Create();
        pMaterial->AttachTextureBlock(u32Slot, pBlock);
        pBlock->ReleaseReference();
    }
    pShader->AttachMaterial(pMaterial);
    pMaterial->ReleaseReference();
    return pShader;
}

#endif
