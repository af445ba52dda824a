// Vertex and index buffers of the Direct3D 9 back end.

#include "engine/components/gfx/dx9/ts_dx9buffers.h"

#include "engine/components/gfx/dx9/ts_dx9texture.h"

// Wraps Direct3D 9 vertex and index buffers so that callers can lock, fill and describe them
// without seeing an HRESULT. An object either creates its buffer through the device or takes one
// made elsewhere; both ways leave it with two references, which the destructor hands back. Locking
// and unlocking of both kinds run through the shared templates below, which treat a missing buffer
// as a plain failure. The lock hooks are static, so a hook set once is called for the buffers of
// every device.
eCAPIDevice::eFRegisterCall eCDX9VertexData::ms_pRegVertexBufferLock = nullptr;
eCAPIDevice::eFRegisterCall eCDX9IndexData::ms_pRegIndexBufferLock   = nullptr;

namespace
{
    // A null buffer ends the call before the hook runs, but a lock that Direct3D then refuses has
    // already been reported to the hook. The hook therefore counts attempts, not successes.
    template <typename B>
    bEResult Lock(B * a_pBuffer, eCAPIDevice::eFRegisterCall a_pfnHook, TSU32 a_u32Offset, TSU32 a_u32Size,
                  TSU32 a_u32Flags, TSU8 ** a_ppData)
    {
        if (!a_pBuffer)
            return bEResult_False;
        if (a_pfnHook)
            a_pfnHook();
        void * pData = nullptr;
        if (FAILED(a_pBuffer->Lock(a_u32Offset, a_u32Size, &pData, a_u32Flags)))
            return bEResult_False;
        // Written only after a successful lock, so on failure the caller's pointer keeps its old
        // value. With a null a_ppData the buffer is still locked and still needs its unlock.
        if (a_ppData)
            *a_ppData = static_cast<TSU8 *>(pData);
        return bEResult_Ok;
    }

    template <typename B> bEResult Unlock(B * a_pBuffer)
    {
        return a_pBuffer && SUCCEEDED(a_pBuffer->Unlock()) ? bEResult_Ok : bEResult_False;
    }
} // namespace

// --- vertex data -------------------------------------------------------------------------

eCDX9VertexData::eCDX9VertexData(eCGfxShared::eSGfxVertexBufDesc const & a_Desc, IDirect3DDevice9 * a_pDevice,
                                 bool & a_bCreated)
    : m_pDevice(a_pDevice), m_u32Stride(D3DXGetFVFVertexSize(a_Desc.m_u32FVF)), m_u32FVF(a_Desc.m_u32FVF)
{
    // A constructor has no return value, so the flag starts as false and turns true only at the
    // very end; the early return then reports failure by itself.
    a_bCreated = false;
    if (!m_pDevice ||
        FAILED(m_pDevice->CreateVertexBuffer(a_Desc.m_u32Size, a_Desc.m_u32Usage, a_Desc.m_u32FVF,
                                             static_cast<D3DPOOL>(a_Desc.m_enuPool), &m_pBuffer, nullptr)) ||
        !m_pBuffer)
    {
        m_pBuffer = nullptr;
        return;
    }
    // Creation gave the first reference and this adds the second, to match the count of 2 in the
    // destructor.
    m_pBuffer->AddRef();
    // The initialiser computed the stride from the format, for example 12 + 4 = 16 for position
    // plus diffuse colour. Format 0 says nothing about the layout, so only then does the
    // description's stride count.
    if (m_u32FVF == 0)
        m_u32Stride = a_Desc.m_u32Stride;
    a_bCreated = true;
}

eCDX9VertexData::eCDX9VertexData(IDirect3DVertexBuffer9 * a_pBuffer, IDirect3DDevice9 * a_pDevice, TSU32 a_u32FVF,
                                 TSU32 a_u32Stride)
    : m_pDevice(a_pDevice), m_pBuffer(a_pBuffer), m_u32Stride(a_u32Stride), m_u32FVF(a_u32FVF)
{
    // Both references are added here because the one the passed buffer came with stays with
    // whoever passed it. The destructor can then give back two whichever constructor ran.
    if (m_pBuffer)
    {
        m_pBuffer->AddRef();
        m_pBuffer->AddRef();
    }
}

eCDX9VertexData::~eCDX9VertexData()
{
    dx9::ReleaseHeld(m_pBuffer, 2);
}

bEResult eCDX9VertexData::LockBuffer(TSU32 a_u32Offset, TSU32 a_u32Size, TSU32 a_u32Flags, TSU8 ** a_ppData)
{
    return Lock(m_pBuffer, ms_pRegVertexBufferLock, a_u32Offset, a_u32Size, a_u32Flags, a_ppData);
}

bEResult eCDX9VertexData::UnlockBuffer()
{
    return Unlock(m_pBuffer);
}

bEResult eCDX9VertexData::GetDesc(eCGfxShared::eSGfxVertexBufDesc * a_pDesc)
{
    D3DVERTEXBUFFER_DESC Desc;
    if (!m_pBuffer || !a_pDesc || FAILED(m_pBuffer->GetDesc(&Desc)))
        return bEResult_False;
    a_pDesc->m_u32Size  = Desc.Size;
    a_pDesc->m_u32Usage = Desc.Usage;
    a_pDesc->m_u32FVF   = Desc.FVF;
    a_pDesc->m_enuPool  = static_cast<eCGfxShared::eEPoolType>(Desc.Pool);
    return bEResult_Ok;
}

// Changes only the number that GetStride reports; neither the buffer nor the device is touched.
bEResult eCDX9VertexData::SetStride(TSU32 a_u32Stride)
{
    if (!m_pDevice)
        return bEResult_False;
    m_u32Stride = a_u32Stride;
    return bEResult_Ok;
}

void eCDX9VertexData::sSetVertexBufferLockCallback(eCAPIDevice::eFRegisterCall a_pfnHook)
{
    ms_pRegVertexBufferLock = a_pfnHook;
}

// --- index data ----------------------------------------------------------------------------

eCDX9IndexData::eCDX9IndexData(eCGfxShared::eSGfxIndexBufDesc const & a_Desc, IDirect3DDevice9 * a_pDevice,
                               bool & a_bCreated)
    : m_pDevice(a_pDevice)
{
    a_bCreated = false;
    if (!m_pDevice ||
        FAILED(m_pDevice->CreateIndexBuffer(a_Desc.m_u32Size, a_Desc.m_u32Usage,
                                            static_cast<D3DFORMAT>(a_Desc.m_u32Format),
                                            static_cast<D3DPOOL>(a_Desc.m_enuPool), &m_pBuffer, nullptr)) ||
        !m_pBuffer)
    {
        m_pBuffer = nullptr;
        return;
    }
    // Second reference, as for vertex buffers; dropping this line would make the destructor
    // release once too often.
    m_pBuffer->AddRef();
    a_bCreated = true;
}

eCDX9IndexData::eCDX9IndexData(IDirect3DIndexBuffer9 * a_pBuffer, IDirect3DDevice9 * a_pDevice)
    : m_pDevice(a_pDevice), m_pBuffer(a_pBuffer)
{
    if (m_pBuffer)
    {
        m_pBuffer->AddRef();
        m_pBuffer->AddRef();
    }
}

eCDX9IndexData::~eCDX9IndexData()
{
    dx9::ReleaseHeld(m_pBuffer, 2);
}

bEResult eCDX9IndexData::LockBuffer(TSU32 a_u32Offset, TSU32 a_u32Size, TSU32 a_u32Flags, TSU8 ** a_ppData)
{
    return Lock(m_pBuffer, ms_pRegIndexBufferLock, a_u32Offset, a_u32Size, a_u32Flags, a_ppData);
}

bEResult eCDX9IndexData::UnlockBuffer()
{
    return Unlock(m_pBuffer);
}

bEResult eCDX9IndexData::GetDesc(eCGfxShared::eSGfxIndexBufDesc * a_pDesc)
{
    D3DINDEXBUFFER_DESC Desc;
    // The description is written only after the query has succeeded, so a failed call leaves it as
    // it was.
    if (!m_pBuffer || !a_pDesc || FAILED(m_pBuffer->GetDesc(&Desc)))
        return bEResult_False;
    a_pDesc->m_u32Size   = Desc.Size;
    a_pDesc->m_u32Usage  = Desc.Usage;
    a_pDesc->m_u32Format = Desc.Format;
    a_pDesc->m_enuPool   = static_cast<eCGfxShared::eEPoolType>(Desc.Pool);
    return bEResult_Ok;
}

void eCDX9IndexData::sSetIndexBufferLockCallback(eCAPIDevice::eFRegisterCall a_pfnHook)
{
    ms_pRegIndexBufferLock = a_pfnHook;
}
