#include "engine/components/gfx/ts_gfxvertexdata.h"

// --- vertex data ---------------------------------------------------------------------------

eCGfxVertexData::eCGfxVertexData() = default;

eCGfxVertexData::eCGfxVertexData(eCGfxVertexData const & a_Source) : eCGfxObject()
{
    CopyConstructFrom(a_Source);
}

eCGfxVertexData::~eCGfxVertexData()
{
    Destroy();
}

bEResult eCGfxVertexData::Create(eSDesc const & a_Desc)
{
    return Create() == bEResult_Ok ? CreateBuffer(a_Desc) : bEResult_False;
}

bEResult eCGfxVertexData::CreateBuffer(eSDesc const & a_Desc)
{
    if (!m_pAPIDevice)
        return bEResult_False;
    m_Desc = a_Desc;
    if (m_pBuffer)
        m_pBuffer->Release();
    m_pBuffer = nullptr;
    return m_pAPIDevice->CreateVertexData(m_Desc, &m_pBuffer);
}

bEResult eCGfxVertexData::DestroyBuffer()
{
    if (!m_pAPIDevice)
        return bEResult_False;
    if (m_pBuffer)
        m_pBuffer->Release();
    m_pBuffer = nullptr;
    m_bLocked = false;
    return bEResult_Ok;
}

bEResult eCGfxVertexData::SetVertexData(eCAPIVertexData * a_pBuffer)
{
    if (m_pAPIDevice && m_pBuffer)
        m_pBuffer->Release();
    m_pBuffer = a_pBuffer;
    return m_pBuffer ? m_pBuffer->GetDesc(&m_Desc) : bEResult_False;
}

bEResult eCGfxVertexData::GetVertexData(eCAPIVertexData *& a_pBuffer) const
{
    a_pBuffer = m_pBuffer;
    return bEResult_Ok;
}

bEResult eCGfxVertexData::GetBufferDescription(eSDesc & a_Desc) const
{
    a_Desc = m_Desc;
    return bEResult_Ok;
}

bEResult eCGfxVertexData::LockBuffer(TSU32 a_u32Offset, TSU32 a_u32Size, TSU32 a_u32Flags, TSU8 ** a_ppData)
{
    if (!m_pBuffer)
        return bEResult_False;
    m_bLocked = true;
    return m_pBuffer->LockBuffer(a_u32Offset, a_u32Size, a_u32Flags, a_ppData);
}

bEResult eCGfxVertexData::UnlockBuffer()
{
    if (!m_pBuffer)
        return bEResult_False;
    m_bLocked = false;
    return m_pBuffer->UnlockBuffer();
}

void eCGfxVertexData::Invalidate()
{
    eCGfxObject::Invalidate();
    m_pBuffer = nullptr;
    m_bLocked = false;
}

void eCGfxVertexData::Destroy()
{
    if (m_pAPIDevice && m_pBuffer)
        m_pBuffer->Release();
    Invalidate();
    eCGfxObject::Destroy();
}

// --- index data ----------------------------------------------------------------------------

eCGfxIndexData::eCGfxIndexData() = default;

eCGfxIndexData::eCGfxIndexData(eCGfxIndexData const & a_Source) : eCGfxObject()
{
    CopyConstructFrom(a_Source);
}

eCGfxIndexData::~eCGfxIndexData()
{
    Destroy();
}

bEResult eCGfxIndexData::Create(eSDesc const & a_Desc)
{
    return Create() == bEResult_Ok ? CreateBuffer(a_Desc) : bEResult_False;
}

bEResult eCGfxIndexData::CreateBuffer(eSDesc const & a_Desc)
{
    if (!m_pAPIDevice)
        return bEResult_False;
    m_Desc = a_Desc;
    if (m_pBuffer)
        m_pBuffer->Release();
    m_pBuffer = nullptr;
    return m_pAPIDevice->CreateIndexData(m_Desc, &m_pBuffer);
}

bEResult eCGfxIndexData::DestroyBuffer()
{
    if (!m_pAPIDevice)
        return bEResult_False;
    if (m_pBuffer)
        m_pBuffer->Release();
    m_pBuffer = nullptr;
    m_bLocked = false;
    return bEResult_Ok;
}

bEResult eCGfxIndexData::SetIndexData(eCAPIIndexData * a_pBuffer)
{
    if (m_pAPIDevice && m_pBuffer)
        m_pBuffer->Release();
    m_pBuffer = a_pBuffer;
    return m_pBuffer ? m_pBuffer->GetDesc(&m_Desc) : bEResult_False;
}

bEResult eCGfxIndexData::GetIndexData(eCAPIIndexData *& a_pBuffer) const
{
    a_pBuffer = m_pBuffer;
    return bEResult_Ok;
}

bEResult eCGfxIndexData::GetBufferDescription(eSDesc & a_Desc) const
{
    a_Desc = m_Desc;
    return bEResult_Ok;
}

bEResult eCGfxIndexData::LockBuffer(TSU32 a_u32Offset, TSU32 a_u32Size, TSU32 a_u32Flags, TSU8 ** a_ppData)
{
    if (!m_pBuffer)
        return bEResult_False;
    m_bLocked = true;
    return m_pBuffer->LockBuffer(a_u32Offset, a_u32Size, a_u32Flags, a_ppData);
}

bEResult eCGfxIndexData::UnlockBuffer()
{
    if (!m_pBuffer)
        return bEResult_False;
    m_bLocked = false;
    return m_pBuffer->UnlockBuffer();
}

void eCGfxIndexData::Invalidate()
{
    eCGfxObject::Invalidate();
    m_pBuffer = nullptr;
    m_bLocked = false;
}

void eCGfxIndexData::Destroy()
{
    if (m_pAPIDevice && m_pBuffer)
        m_pBuffer->Release();
    Invalidate();
    eCGfxObject::Destroy();
}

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
