#ifndef TS_DX9BUFFERS_H_INCLUDED
#define TS_DX9BUFFERS_H_INCLUDED

// eCDX9VertexData and eCDX9IndexData: the Direct3D 9 back end of vertex and
// index buffers. The device creates them from a description; an object whose
// creation failed has no buffer and answers every operation with 0. Each
// holds its buffer with two references, given back at destruction.
//
// A vertex buffer of a flexible vertex format takes its stride from the
// format; one described by a declaration (format 0) from the description.
// Locks beyond the buffer are refused by Direct3D (and the stand-in), and
// the failure comes back as 0.

#include "engine/components/gfx/dx9/ts_dx9device.h"
#include "engine/components/gfx/ts_gfxrecords.h"

class ENGINE_EXPORT eCDX9VertexData : public eCAPIVertexData
{
public:
    ~eCDX9VertexData() override;

    bEResult LockBuffer(TSU32 a_u32Offset, TSU32 a_u32Size, TSU32 a_u32Flags, TSU8 ** a_ppData) override;
    bEResult UnlockBuffer() override;
    // Size, usage, format and pool of the buffer; the stride stays.
    bEResult GetDesc(eCGfxShared::eSGfxVertexBufDesc * a_pDesc) override;
    bEResult SetStride(TSU32 a_u32Stride) override;

    IDirect3DVertexBuffer9 * GetHandle() const { return m_pBuffer; }
    TSU32                    GetStride() const { return m_u32Stride; }
    TSU32                    GetFVF() const { return m_u32FVF; }

    static void sSetVertexBufferLockCallback(eCAPIDevice::eFRegisterCall a_pfnHook);

protected:
    friend class eCDX9Device;

    eCDX9VertexData(eCGfxShared::eSGfxVertexBufDesc const & a_Desc, IDirect3DDevice9 * a_pDevice, bool & a_bCreated);
    // Around a buffer made elsewhere (a mesh's), with references of its own.
    eCDX9VertexData(IDirect3DVertexBuffer9 * a_pBuffer, IDirect3DDevice9 * a_pDevice, TSU32 a_u32FVF,
                    TSU32 a_u32Stride);

    static eCAPIDevice::eFRegisterCall ms_pRegVertexBufferLock;

private:
    IDirect3DDevice9 *       m_pDevice   = nullptr;
    IDirect3DVertexBuffer9 * m_pBuffer   = nullptr;
    TSU32                    m_u32Stride = 0;
    TSU32                    m_u32FVF    = 0;
};

class ENGINE_EXPORT eCDX9IndexData : public eCAPIIndexData
{
public:
    ~eCDX9IndexData() override;

    bEResult LockBuffer(TSU32 a_u32Offset, TSU32 a_u32Size, TSU32 a_u32Flags, TSU8 ** a_ppData) override;
    bEResult UnlockBuffer() override;
    bEResult GetDesc(eCGfxShared::eSGfxIndexBufDesc * a_pDesc) override;

    IDirect3DIndexBuffer9 * GetHandle() const { return m_pBuffer; }

    static void sSetIndexBufferLockCallback(eCAPIDevice::eFRegisterCall a_pfnHook);

protected:
    friend class eCDX9Device;

    eCDX9IndexData(eCGfxShared::eSGfxIndexBufDesc const & a_Desc, IDirect3DDevice9 * a_pDevice, bool & a_bCreated);
    eCDX9IndexData(IDirect3DIndexBuffer9 * a_pBuffer, IDirect3DDevice9 * a_pDevice);

    static eCAPIDevice::eFRegisterCall ms_pRegIndexBufferLock;

private:
    IDirect3DDevice9 *      m_pDevice = nullptr;
    IDirect3DIndexBuffer9 * m_pBuffer = nullptr;
};

#endif
