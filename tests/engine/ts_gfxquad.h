/*
 * Builds the buffers and the declaration as separate counted objects, attaches them to the visual
 * and then drops its own references, so the visual is all a test has to release. Only the index
 * bytes are written here. A device must be current beforehand, since buffers and declarations
 * refuse to be created without one.
 */
#ifndef TS_GFXQUAD_H_INCLUDED
#define TS_GFXQUAD_H_INCLUDED

// A visual that draws a quad of the current device: four positions in
// stream 0, six 16-bit indices, a declaration and an indexed draw of two
// triangles. The caller owns the one reference.

#include <cstring>

#include "engine/components/gfx/ts_gfxdrawrecords.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/gfx/ts_gfxvisual.h"

inline eCGfxVisual * g_MakeQuadVisual()
{
    eCGfxVisual * pVisual = new eCGfxVisual;
    pVisual->Create();
    eCGfxVertexData *               pVertices = new eCGfxVertexData;
    eCGfxShared::eSGfxVertexBufDesc VertexDesc;
    // Four vertices of 12 bytes make 48; the stride set on the visual further down has to stay the
    // same 12.
    VertexDesc.m_u32Size   = 48;
    VertexDesc.m_u32Stride = 12;
    VertexDesc.m_enuPool   = eCGfxShared::eEPoolType_Managed;
    pVertices->Create(VertexDesc);
    eCGfxIndexData *               pIndices = new eCGfxIndexData;
    eCGfxShared::eSGfxIndexBufDesc IndexDesc;
    IndexDesc.m_u32Size = 12;
    IndexDesc.m_enuPool = eCGfxShared::eEPoolType_Managed;
    pIndices->Create(IndexDesc);
    TSU8 * pBytes = nullptr;
    if (pIndices->LockBuffer(0, 0, 0, &pBytes) && pBytes)
    {
        // Both triangles share the edge 1-2, and listing it as 2, 1 in the second keeps their
        // winding alike. Six 16-bit values fill exactly the 12 bytes asked for above.
        TSU16 const arrIndices[6] = {0, 1, 2, 2, 1, 3};
        std::memcpy(pBytes, arrIndices, sizeof(arrIndices));
        pIndices->UnlockBuffer();
    }
    eCGfxVertexDecl *                  pDecl         = new eCGfxVertexDecl;
    eCGfxShared::eSGfxDclElement const arrElements[] = {{0, 0, 2, 0, 0, 0}, g_EndDclElement};
    pDecl->Create(arrElements);
    pVisual->AttachVertexData(0, pVertices);
    pVisual->AttachIndexData(pIndices);
    pVisual->AttachVertexDecl(pDecl);
    pVisual->SetStreamStride(0, 12);
    // Released only after attaching, when the visual keeps the parts alive.
    pVertices->ReleaseReference();
    pIndices->ReleaseReference();
    pDecl->ReleaseReference();
    eCGfxShared::eSGfxDrawCallDesc Desc;
    Desc.m_u32DrawKind       = 1;
    Desc.m_enuPrimitiveType  = eCGfxShared::eEPrimitiveType_TriangleList;
    Desc.m_u32PrimitiveCount = 2;
    Desc.m_u32VertexCount    = 4;
    pVisual->SetDrawCallDescription(Desc);
    return pVisual;
}

#endif
