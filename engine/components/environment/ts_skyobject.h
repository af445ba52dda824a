#ifndef TS_SKYOBJECT_H_INCLUDED
#define TS_SKYOBJECT_H_INCLUDED

// eCSkyObject: a set of camera-facing quads (billboards) sharing one
// material and one device visual: the sky's sun, moon and stars, and the
// precipitation's drops. Each billboard carries its centre, two half axes, a
// colour and a texture rectangle; the set lays every billboard out as four
// vertices of one quad (the material's vertex stage turns the corners to the
// screen) and draws all quads with one indexed triangle-list call.
//
// Vertex, 32 bytes: position (the centre) at 0, colour at 12, texture
// coordinate 0 (the corner's u, v) at 16, texture coordinate 5 (the corner's
// offset in the billboard plane) at 24. Corners 0 to 3: -A+B (u0, v0),
// A+B (u1, v0), A-B (u1, v1), -A-B (u0, v1); indices (0, 1, 2), (0, 2, 3).
// Buffers: count × 128 bytes of vertices and count × 12 bytes of 16-bit
// indices, named "eCSkyObject::CreateBuffers"; dynamic sets are rewritten
// with discard, static ones live in the managed pool.
//
// What a caller may rely on:
// - A set holds at most ms_iMaxBillboards (16,384, the most 16-bit indices
//   reach): Create, SetBillboards and SetBillboardCount clamp a larger count
//   and report it.
// - The render count (the billboards drawn) starts at 0 after Create and at
//   the count after SetBillboards or SetBillboardCount; it never exceeds the
//   held count: SetBillboardRenderCount refuses more and changes nothing.
// - The vertex buffer is refilled only while the set is dirty, and only for
//   the billboards drawn; a device failure shows as a false result and the
//   set draws nothing until the next change of the count tries again.
// - A copy takes the billboards, settings, render count and its own
//   material reference, and builds its own device objects.
//
// Main thread only.

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/math/ts_vector2.h"
#include "bedrock/math/ts_vector4.h"
#include "engine/components/gfx/ts_gfxshared.h"
#include "engine_export.h"

class bCMatrix;
class eCGfxIndexData;
class eCGfxVertexData;
class eCGfxVertexDecl;
class eCGfxVisual;
class eCShaderBase;

class ENGINE_EXPORT eCSkyObject
{
public:
    struct eSSkyObjectBillboard
    {
        bCVector  m_vecCentre  = bCVector(0.0f);
        bCVector2 m_vecAxisA   = bCVector2(0.0f);
        bCVector2 m_vecAxisB   = bCVector2(0.0f);
        TSU32     m_u32Colour  = 0;               // A8R8G8B8
        bCVector4 m_vecTexRect = bCVector4(0.0f); // u0, v0, u1, v1
    };

    // The vertex the set writes, 32 bytes.
    struct eSSkyObjectVertex
    {
        bCVector  m_vecPosition;
        TSU32     m_u32Colour;
        bCVector2 m_vecTexCoord;
        bCVector2 m_vecOffset;
    };

    static constexpr TSI32 ms_iMaxBillboards = 16384;

public:
    eCSkyObject();
    eCSkyObject(eCSkyObject const & a_Source);
    eCSkyObject & operator=(eCSkyObject const & a_Source);
    virtual ~eCSkyObject();

public:
    // Releases device objects and material and resets the settings.
    virtual void Destroy();
    // Destroy, then the settings; with a count, that many zeroed billboards,
    // their buffers and indices, dirty, drawing none until a render count is
    // set.
    virtual void Create(bool a_bDynamic, eCGfxShared::eECmpFunc a_enuDepthTest, eCGfxShared::eEWrite a_enuDepthWrite,
                        TSU32 a_u32Count);
    // Draws the render count's billboards under the world matrix with the
    // material's passes; nothing without a material or billboards to draw.
    virtual void Render(bCMatrix const & a_matWorld);

public:
    // Copies the billboards; a new count rebuilds the buffers (render count
    // = the count). A negative count is taken as 0.
    void SetBillboards(eSSkyObjectBillboard const * a_pBillboards, TSI32 a_iCount);
    void SetBillboards(bTValArray<eSSkyObjectBillboard> const & a_arrBillboards);
    // New billboards are zeroed; a changed count rebuilds the buffers.
    void                                     SetBillboardCount(TSI32 a_iCount);
    TSI32                                    GetBillboardCount() const { return m_arrBillboards.GetCount(); }
    bTValArray<eSSkyObjectBillboard> const & GetBillboards() const { return m_arrBillboards; }
    // The first billboard for change; the caller then calls SetDirty.
    eSSkyObjectBillboard * AccessBillboards();
    void                   SetDirty() { m_bDirty = true; }
    bool                   IsDirty() const { return m_bDirty; }

    // False without a visual or for more than the held billboards.
    bool  SetBillboardRenderCount(TSU32 a_u32Count);
    TSU32 GetBillboardRenderCount() const;

    // Takes a reference on the new material and releases the old one.
    void           SetShader(eCShaderBase * a_pShader);
    eCShaderBase * GetShader() const { return m_pShader; }
    eCGfxVisual *  GetVisual() const { return m_pVisual; }
    bool           IsDynamic() const { return m_bDynamic; }

    eCGfxShared::eECmpFunc GetDepthTest() const { return m_enuDepthTest; }
    eCGfxShared::eEWrite   GetDepthWrite() const { return m_enuDepthWrite; }

    // Frees the billboards and the device objects.
    void ClearBillboards();
    // Releases the device objects (each only when present); dirty.
    void DestroyBuffers();
    void DestroyLocal() { Destroy(); }

protected:
    void Invalidate();
    bool CreateBuffers();
    bool FillIndexBuffers();
    bool FillVertexBuffer();

private:
    // The count within 0 and the cap, reported when it was cut.
    static TSI32 ClampCount(TSI32 a_iCount, char const * a_pcCaller);
    void         CopyFrom(eCSkyObject const & a_Source);

private:
    bTValArray<eSSkyObjectBillboard> m_arrBillboards;
    eCShaderBase *                   m_pShader       = nullptr;
    eCGfxVertexData *                m_pVertexData   = nullptr;
    eCGfxIndexData *                 m_pIndexData    = nullptr;
    eCGfxVertexDecl *                m_pVertexDecl   = nullptr;
    eCGfxVisual *                    m_pVisual       = nullptr;
    bool                             m_bDynamic      = false;
    bool                             m_bDirty        = false;
    eCGfxShared::eEWrite             m_enuDepthWrite = eCGfxShared::eEWrite_Off;
    eCGfxShared::eECmpFunc           m_enuDepthTest  = eCGfxShared::eECmpFunc_LessEqual;
};

#endif
