/*
 * Gives CPU code read access to a visual's vertex and index buffers without making it handle the
 * lock calls. A channel view finds one element in the vertex declaration, locks the stream that
 * holds it and keeps that lock until the view is destroyed; the index reader copies its list out
 * and unlocks before it returns. Neither reports an error: a failed lookup or lock shows as an
 * invalid view or an empty list. A channel's count can serve as the vertex count given to the
 * index reader, so that the indices it returns fit the channel.
 */
#ifndef TS_MESHCHANNEL_H_INCLUDED
#define TS_MESHCHANNEL_H_INCLUDED

// Read-only views of a render mesh's buffers for the tools that walk its
// triangles on the CPU (the mesh's surface tools, the collision mesh built
// from it): one vertex channel, and the index list.

#include <cstring>
#include <vector>

#include "bedrock/math/ts_vector.h"
#include "bedrock/math/ts_vector2.h"
#include "engine/components/gfx/ts_gfxdrawrecords.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/gfx/ts_gfxvisual.h"

// One channel of the visual's vertices, locked read-only while the view lives.
class eCMeshChannel
{
public:
    // Every early return leaves the members at their defaults, so IsValid() tells whether the
    // lookup worked. The first element with the wanted usage and index decides; if it fails a
    // test, no later one is tried.
    eCMeshChannel(eCGfxVisual const * a_pVisual, TSU8 a_u8Usage, TSU8 a_u8UsageIndex, TSU32 a_u32Floats)
    {
        eCGfxVertexDecl * pDecl = nullptr;
        if (!a_pVisual || a_pVisual->GetAttachedVertexDecl(pDecl) != bEResult_Ok || !pDecl)
            return;
        eCGfxShared::eSGfxDclElement aElements[65];
        TSU32                        u32Count = 65;
        if (pDecl->GetDeclaration(aElements, u32Count) != bEResult_Ok)
            return;
        for (TSU32 i = 0; i + 1 < u32Count && i < 64; ++i)
        {
            eCGfxShared::eSGfxDclElement const & Element = aElements[i];
            if (Element.m_u8Usage != a_u8Usage || Element.m_u8UsageIndex != a_u8UsageIndex)
                continue;
            // FLOAT1 … FLOAT4 (types 0 to 3) hold type + 1 floats.
            if (Element.m_u8Type > 3 || Element.m_u8Type + 1u < a_u32Floats || Element.m_u16Stream > 3)
                return;
            eCGfxVertexData * pData = nullptr;
            a_pVisual->GetAttachedVertexData(Element.m_u16Stream, pData);
            eCGfxShared::eSGfxVertexBufDesc Desc;
            // Three floats at offset 12 end at byte 24 and fit a stride of 32; at offset 24 they
            // would end at 36, in the next vertex, and the view stays invalid.
            if (!pData || pData->GetBufferDescription(Desc) != bEResult_Ok || Desc.m_u32Stride == 0 ||
                Element.m_u16Offset + 4u * a_u32Floats > Desc.m_u32Stride)
                return;
            TSU8 * pBytes = nullptr;
            if (pData->LockBuffer(0, 0, 16, &pBytes) != bEResult_Ok || !pBytes)
            {
                pData->UnlockBuffer();
                return;
            }
            // Set only once the lock is held, so the destructor unlocks just what this view
            // locked.
            m_pData     = pData;
            m_pBytes    = pBytes + Element.m_u16Offset;
            m_u32Stride = Desc.m_u32Stride;
            m_u32Count  = Desc.m_u32Size / Desc.m_u32Stride;
            return;
        }
    }
    ~eCMeshChannel()
    {
        if (m_pData)
            m_pData->UnlockBuffer();
    }
    // A copy would unlock the same buffer a second time.
    eCMeshChannel(eCMeshChannel const &)             = delete;
    eCMeshChannel & operator=(eCMeshChannel const &) = delete;

    bool  IsValid() const { return m_pBytes != nullptr; }
    TSU32 GetCount() const { return m_u32Count; }
    // Checks nothing: the view must be valid, the vertex below GetCount() and the component below
    // the float count asked for in the constructor. The copy by memcpy allows offsets that are not
    // aligned for a float.
    TSF32 Get(TSU32 a_u32Vertex, TSU32 a_u32Component) const
    {
        TSF32 fValue = 0.0f;
        std::memcpy(&fValue, m_pBytes + static_cast<TSU64>(a_u32Vertex) * m_u32Stride + 4 * a_u32Component, 4);
        return fValue;
    }
    bCVector Vector(TSU32 a_u32Vertex) const
    {
        return IsValid() ? bCVector(Get(a_u32Vertex, 0), Get(a_u32Vertex, 1), Get(a_u32Vertex, 2)) : bCVector(0.0f);
    }
    bCVector2 Vector2(TSU32 a_u32Vertex) const
    {
        bCVector2 vecResult;
        vecResult[0] = IsValid() ? Get(a_u32Vertex, 0) : 0.0f;
        vecResult[1] = IsValid() ? Get(a_u32Vertex, 1) : 0.0f;
        return vecResult;
    }

private:
    eCGfxVertexData * m_pData     = nullptr;
    TSU8 const *      m_pBytes    = nullptr;
    TSU32             m_u32Stride = 0;
    TSU32             m_u32Count  = 0;
};

// The index list as 32-bit values; empty without index data, or when an
// index names no vertex of a_u32VertexCount (a visual built in memory is
// not checked the way a loaded block is).
inline std::vector<TSU32> g_ReadMeshIndices(eCGfxVisual const * a_pVisual, TSU32 a_u32VertexCount)
{
    std::vector<TSU32> arrIndices;
    eCGfxIndexData *   pIndex = nullptr;
    if (!a_pVisual || a_pVisual->GetAttachedIndexData(pIndex) != bEResult_Ok || !pIndex)
        return arrIndices;
    eCGfxShared::eSGfxIndexBufDesc Desc;
    if (pIndex->GetBufferDescription(Desc) != bEResult_Ok)
        return arrIndices;
    TSU8 * pBytes = nullptr;
    if (pIndex->LockBuffer(0, 0, 16, &pBytes) != bEResult_Ok || !pBytes)
    {
        pIndex->UnlockBuffer();
        return arrIndices;
    }
    TSU32 const u32Size  = Desc.m_u32Format == 102 ? 4 : 2;
    TSU32 const u32Count = Desc.m_u32Size / u32Size;
    arrIndices.resize(u32Count);
    for (TSU32 i = 0; i < u32Count; ++i)
    {
        TSU32 u32Value = 0;
        if (u32Size == 4)
            std::memcpy(&u32Value, pBytes + 4 * static_cast<TSU64>(i), 4);
        else
        {
            TSU16 u16Value = 0;
            std::memcpy(&u16Value, pBytes + 2 * static_cast<TSU64>(i), 2);
            u32Value = u16Value;
        }
        if (u32Value >= a_u32VertexCount)
        {
            // One bad index discards the whole list, so callers never see part of a mesh; the
            // break still reaches the unlock below.
            arrIndices.clear();
            break;
        }
        arrIndices[i] = u32Value;
    }
    pIndex->UnlockBuffer();
    return arrIndices;
}

#endif
