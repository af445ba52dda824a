#ifndef TS_GFXVISUAL_H_INCLUDED
#define TS_GFXVISUAL_H_INCLUDED

// eCGfxVisual: one drawable thing: up to four vertex streams, a vertex
// declaration or a fixed-function vertex format, an index buffer, a shader,
// four render states and a draw-call description. Executing it sends the
// render states, executes the shader (and through it material, texture
// blocks, images, programs and effects) and lets its interface primitive
// bind the streams and draw. It has no master, active object, callback or
// skipping of its own: the device's state caches do that work.
//
// eCGfxVisualCollection: many visuals sorted by render state (shader
// presence, first effect, second effect and material by address, then the
// caller's sort value), drawn between BeginBatch and EndBatch once per
// instance they received during the batch. The order between materials
// follows their addresses and so differs from run to run. Removals during a
// batch take effect at its end. The collection belongs to the thread that
// created it (the main thread): calls from any other thread are refused
// with a diagnostic, so nothing changes its entries while a batch walks
// them. Entry handles are never reused: a handle of a removed entry is
// refused.

#include "engine/components/gfx/ts_gfxobject.h"
#include "engine/components/gfx/ts_gfxrecords.h"

class eCGfxVertexData;
class eCGfxIndexData;
class eCGfxVertexDecl;
class eCGfxShader;

#define TS_MAX_STREAMNUMBER 4

class ENGINE_EXPORT eCGfxVisual : public eCGfxObject
{
public:
    typedef eCGfxShared G;

    eCGfxVisual();
    eCGfxVisual(eCGfxVisual const & a_Source);
    ~eCGfxVisual() override;

    // When not valid: the current device, its primitive, the base creation.
    bEResult Create() override;

    // Streams 0..3; a higher stream is refused with a diagnostic.
    bEResult AttachVertexData(TSU32 a_u32StreamNumber, eCGfxVertexData * a_pData);
    bEResult GetAttachedVertexData(TSU32 a_u32StreamNumber, eCGfxVertexData *& a_pData) const;
    bEResult AttachVertexDecl(eCGfxVertexDecl * a_pDecl);
    bEResult GetAttachedVertexDecl(eCGfxVertexDecl *& a_pDecl) const;
    bEResult AttachIndexData(eCGfxIndexData * a_pData);
    bEResult GetAttachedIndexData(eCGfxIndexData *& a_pData) const;
    bEResult AttachShader(eCGfxShader * a_pShader);
    bEResult GetAttachedShader(eCGfxShader *& a_pShader) const;

    // The primitive draws with a fixed-function vertex format, or again
    // with the attached declaration.
    bEResult EnableFVF(TSU32 a_u32FVF);
    bEResult DisableFVF();

    // Forwarded to the primitive for streams 0..3 (setters: true); other
    // streams are refused (false, 0).
    bool  SetStreamOffset(TSU32 a_u32Stream, TSU32 a_u32Offset);
    TSU32 GetStreamOffset(TSU32 a_u32Stream) const;
    bool  SetStreamStride(TSU32 a_u32Stream, TSU32 a_u32Stride);
    TSU32 GetStreamStride(TSU32 a_u32Stream) const;
    bool  SetStreamSourceFrequency(TSU32 a_u32Stream, TSU32 a_u32Frequency);
    TSU32 GetStreamSourceFrequency(TSU32 a_u32Stream) const;
    bool  EnableStream(TSU32 a_u32Stream, bool a_bEnable);
    bool  IsStreamEnabled(TSU32 a_u32Stream) const;

    bEResult               SetDrawCallDescription(G::eSGfxDrawCallDesc const & a_Desc);
    bEResult               GetDrawCallDescription(G::eSGfxDrawCallDesc & a_Desc) const;
    G::eSGfxDrawCallDesc & AccessDrawCallDescription();

    bEResult SetRenderMode(G::eERenderMode a_enuMode);
    bEResult GetRenderMode(G::eERenderMode & a_enuMode) const;
    bEResult SetCullingMode(G::eECullingMode a_enuMode);
    bEResult GetCullingMode(G::eECullingMode & a_enuMode) const;
    bEResult SetDepthTesting(G::eECmpFunc a_enuFunc);
    bEResult GetDepthTesting(G::eECmpFunc & a_enuFunc) const;
    bEResult SetDepthWrite(G::eEWrite a_enuWrite);
    bEResult GetDepthWrite(G::eEWrite & a_enuWrite) const;

    // 0 without a device; otherwise the four render states, the shader and
    // the primitive, and 1.
    bEResult Execute() override;
    // Defaults; forgets device, attachments and primitive (frees nothing).
    void Invalidate();
    void Destroy() override;

private:
    void SetDefaults();

    eCAPIPrimitive *     m_pPrimitive = nullptr;
    G::eERenderMode      m_enuRenderMode;
    G::eECullingMode     m_enuCullingMode;
    G::eECmpFunc         m_enuDepthTest;
    G::eEWrite           m_enuDepthWrite;
    eCGfxVertexData *    m_arrVertexData[TS_MAX_STREAMNUMBER] = {};
    eCGfxVertexDecl *    m_pDecl                              = nullptr;
    eCGfxIndexData *     m_pIndexData                         = nullptr;
    eCGfxShader *        m_pShader                            = nullptr;
    G::eSGfxDrawCallDesc m_DrawCall; // used only while there is no primitive
};

// What an instance's callback answers: 0 draws the instance, anything else
// does not.
typedef TSI32 eEGfxBatchInstanceCall;
typedef eEGfxBatchInstanceCall (*eFGfxBatchInstanceCallback)(void * a_pUser, eCGfxVisual * a_pVisual);

class ENGINE_EXPORT eCGfxVisualCollection : public eCGfxObject
{
public:
    eCGfxVisualCollection();
    ~eCGfxVisualCollection() override;

    // The base creation only (no device); the calling thread becomes the
    // collection's thread.
    bEResult Create() override;
    void     Invalidate();
    void     Destroy() override;

    // The entry's handle (null when refused).
    void * AddVisual(eCGfxVisual * a_pVisual, TSI32 a_iSortValue);
    // 0 for an unknown entry.
    bEResult RemoveVisual(void * a_pEntry);
    bEResult BeginBatch();
    // 0 for an unknown entry or outside a batch.
    bEResult BatchInstance(void * a_pEntry, void * a_pUser, eFGfxBatchInstanceCallback a_pfnCallback);
    bEResult EndBatch();
    void     SortingNeedsUpdate();
    // Orders two entries given by pointers to their handles' records
    // (negative: the first comes first).
    static TSI32 SortVisuals(void const * a_pFirst, void const * a_pSecond);

    TSU32 GetEntryCount() const;
    bool  IsInBatch() const;

private:
    struct eSData;
    eSData * m_pData;
};

#endif
