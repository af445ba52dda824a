#include "engine/components/gfx/ts_gfxvertexdata.h"

// --- vertex and index data ----------------------------------------------------------------

namespace
{
    bEResult MakeBuffer(eCAPIDevice * a_pDevice, eCGfxShared::eSGfxVertexBufDesc const & a_Desc,
                        eCAPIVertexData ** a_ppBuffer)
    {
        return a_pDevice->CreateVertexData(a_Desc, a_ppBuffer);
    }
    bEResult MakeBuffer(eCAPIDevice * a_pDevice, eCGfxShared::eSGfxIndexBufDesc const & a_Desc,
                        eCAPIIndexData ** a_ppBuffer)
    {
        return a_pDevice->CreateIndexData(a_Desc, a_ppBuffer);
    }
} // namespace

template <typename TBuffer, typename TDesc> eTGfxBufferData<TBuffer, TDesc>::eTGfxBufferData() = default;

template <typename TBuffer, typename TDesc> eTGfxBufferData<TBuffer, TDesc>::~eTGfxBufferData()
{
    Destroy();
}

template <typename TBuffer, typename TDesc> bEResult eTGfxBufferData<TBuffer, TDesc>::Create(eSDesc const & a_Desc)
{
    return Create() == bEResult_Ok ? CreateBuffer(a_Desc) : bEResult_False;
}

template <typename TBuffer, typename TDesc>
bEResult eTGfxBufferData<TBuffer, TDesc>::CreateBuffer(eSDesc const & a_Desc)
{
    if (!m_pAPIDevice)
        return bEResult_False;
    m_Desc = a_Desc;
    if (m_pBuffer)
        m_pBuffer->Release();
    m_pBuffer = nullptr;
    return MakeBuffer(m_pAPIDevice, m_Desc, &m_pBuffer);
}

template <typename TBuffer, typename TDesc> bEResult eTGfxBufferData<TBuffer, TDesc>::DestroyBuffer()
{
    if (!m_pAPIDevice)
        return bEResult_False;
    if (m_pBuffer)
        m_pBuffer->Release();
    m_pBuffer = nullptr;
    m_bLocked = false;
    return bEResult_Ok;
}

template <typename TBuffer, typename TDesc> bEResult eTGfxBufferData<TBuffer, TDesc>::SetBuffer(TBuffer * a_pBuffer)
{
    if (m_pAPIDevice && m_pBuffer)
        m_pBuffer->Release();
    m_pBuffer = a_pBuffer;
    return m_pBuffer ? m_pBuffer->GetDesc(&m_Desc) : bEResult_False;
}

template <typename TBuffer, typename TDesc>
bEResult eTGfxBufferData<TBuffer, TDesc>::GetBufferDescription(eSDesc & a_Desc) const
{
    a_Desc = m_Desc;
    return bEResult_Ok;
}

template <typename TBuffer, typename TDesc>
bEResult eTGfxBufferData<TBuffer, TDesc>::LockBuffer(TSU32 a_u32Offset, TSU32 a_u32Size, TSU32 a_u32Flags,
                                                     TSU8 ** a_ppData)
{
    if (!m_pBuffer)
        return bEResult_False;
    m_bLocked = true;
    return m_pBuffer->LockBuffer(a_u32Offset, a_u32Size, a_u32Flags, a_ppData);
}

template <typename TBuffer, typename TDesc> bEResult eTGfxBufferData<TBuffer, TDesc>::UnlockBuffer()
{
    if (!m_pBuffer)
        return bEResult_False;
    m_bLocked = false;
    return m_pBuffer->UnlockBuffer();
}

template <typename TBuffer, typename TDesc> void eTGfxBufferData<TBuffer, TDesc>::Invalidate()
{
    eCGfxObject::Invalidate();
    m_pBuffer = nullptr;
    m_bLocked = false;
}

template <typename TBuffer, typename TDesc> void eTGfxBufferData<TBuffer, TDesc>::Destroy()
{
    if (m_pAPIDevice && m_pBuffer)
        m_pBuffer->Release();
    Invalidate();
    eCGfxObject::Destroy();
}

template class eTGfxBufferData<eCAPIVertexData, eCGfxShared::eSGfxVertexBufDesc>;
template class eTGfxBufferData<eCAPIIndexData, eCGfxShared::eSGfxIndexBufDesc>;

eCGfxVertexData::eCGfxVertexData() = default;

eCGfxVertexData::eCGfxVertexData(eCGfxVertexData const & a_Source) : eTGfxBufferData()
{
    CopyConstructFrom(a_Source);
}

eCGfxVertexData::~eCGfxVertexData() = default;

eCGfxIndexData::eCGfxIndexData() = default;

eCGfxIndexData::eCGfxIndexData(eCGfxIndexData const & a_Source) : eTGfxBufferData()
{
    CopyConstructFrom(a_Source);
}

eCGfxIndexData::~eCGfxIndexData() = default;

// --- vertex declaration --------------------------------------------------------------------

eCGfxVertexDecl::eCGfxVertexDecl() = default;

eCGfxVertexDecl::eCGfxVertexDecl(eCGfxVertexDecl const & a_Source) : eCGfxObject()
{
    CopyConstructFrom(a_Source);
}

eCGfxVertexDecl::~eCGfxVertexDecl()
{
    Destroy();
}

bEResult eCGfxVertexDecl::Create(eSElement const * a_pElements)
{
    if (Create() != bEResult_Ok)
        return bEResult_False;
    return CreateDeclaration(a_pElements);
}

bEResult eCGfxVertexDecl::CreateDeclaration(eSElement const * a_pElements)
{
    if (!m_pAPIDevice)
        return bEResult_False;
    if (m_pHandle)
        m_pAPIDevice->DestroyVertexDeclaration(m_pHandle);
    m_pHandle = nullptr;
    return m_pAPIDevice->CreateVertexDeclaration(a_pElements, &m_pHandle);
}

bEResult eCGfxVertexDecl::DestroyDeclaration()
{
    if (!m_pAPIDevice)
        return bEResult_False;
    if (m_pHandle)
        m_pAPIDevice->DestroyVertexDeclaration(m_pHandle);
    m_pHandle = nullptr;
    return bEResult_Ok;
}

bEResult eCGfxVertexDecl::GetDeclaration(eSElement * a_pElements, TSU32 & a_u32Count) const
{
    if (!m_pAPIDevice || !m_pHandle)
        return bEResult_False;
    return m_pAPIDevice->GetVertexDeclarationData(m_pHandle, a_pElements, &a_u32Count);
}

void eCGfxVertexDecl::Invalidate()
{
    eCGfxObject::Invalidate();
    m_pHandle = nullptr;
}

void eCGfxVertexDecl::Destroy()
{
    if (m_pAPIDevice && m_pHandle)
        m_pAPIDevice->DestroyVertexDeclaration(m_pHandle);
    Invalidate();
    eCGfxObject::Destroy();
}
