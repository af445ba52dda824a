/*
 * Gives element-wise access to vertex and index buffers through two views that each hold a
 * reference on their buffer data and lock it on first access. GetElement, GetValue and SetValue
 * check their bounds and then call Lock(), which keeps the mapped pointer for later calls until
 * UnLock(). Assignment, the destructors and the setters here unlock first, because a held pointer
 * belongs to the old data, range or lock mode. The vertex view locks from its first vertex on,
 * while the index view locks from the buffer's start and adds its first index at access.
 */
#include "engine/components/resource/ts_vertexbufferarray.h"

#include "engine/components/gfx/ts_gfxdrawrecords.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"

namespace
{
    // The lock flag of a view that only reads.
    constexpr TSU32 g_u32ReadOnlyLock = 16;
} // namespace

eCVertexBufferArray::eCVertexBufferArray() = default;

// The new view takes its own reference but not the source's lock; it locks for itself when first
// used.
eCVertexBufferArray::eCVertexBufferArray(eCVertexBufferArray const & a_Source)
    : m_u32FirstVertex(a_Source.m_u32FirstVertex), m_u32Count(a_Source.m_u32Count), m_u32Stride(a_Source.m_u32Stride),
      m_u32ElementOffset(a_Source.m_u32ElementOffset), m_bReadOnly(a_Source.m_bReadOnly), m_pData(a_Source.m_pData)
{
    if (m_pData)
        m_pData->AddReference();
}

eCVertexBufferArray::eCVertexBufferArray(eCGfxVertexData * a_pData, TSU32 a_u32ElementOffset, bool a_bReadOnly)
    : m_u32ElementOffset(a_u32ElementOffset), m_bReadOnly(a_bReadOnly)
{
    SetVertexData(a_pData);
}

// Takes the element's byte offset from the declaration. With a null declaration, a failed query or
// an element index out of range it returns before SetVertexData(), so the view has no data and
// Lock() fails.
eCVertexBufferArray::eCVertexBufferArray(eCGfxVertexData * a_pData, eCGfxVertexDecl * a_pDecl, TSI32 a_iElement,
                                         bool a_bReadOnly)
    : m_bReadOnly(a_bReadOnly)
{
    if (!a_pDecl || a_iElement < 0)
        return;
    eCGfxShared::eSGfxDclElement aElements[65];
    TSU32                        u32Count = 65;
    if (a_pDecl->GetDeclaration(aElements, u32Count) != bEResult_Ok || static_cast<TSU32>(a_iElement) >= u32Count)
        return;
    m_u32ElementOffset = aElements[a_iElement].m_u16Offset;
    SetVertexData(a_pData);
}

eCVertexBufferArray & eCVertexBufferArray::operator=(eCVertexBufferArray const & a_Source)
{
    if (this == &a_Source)
        return *this;
    // Must come before m_pData changes, since UnLock() unlocks through that pointer.
    UnLock();
    if (a_Source.m_pData)
        a_Source.m_pData->AddReference();
    if (m_pData)
        m_pData->ReleaseReference();
    m_pData            = a_Source.m_pData;
    m_u32FirstVertex   = a_Source.m_u32FirstVertex;
    m_u32Count         = a_Source.m_u32Count;
    m_u32Stride        = a_Source.m_u32Stride;
    m_u32ElementOffset = a_Source.m_u32ElementOffset;
    m_bReadOnly        = a_Source.m_bReadOnly;
    return *this;
}

eCVertexBufferArray::~eCVertexBufferArray()
{
    UnLock();
    if (m_pData)
        m_pData->ReleaseReference();
}

void eCVertexBufferArray::SetVertexData(eCGfxVertexData * a_pData)
{
    UnLock();
    // Taken before the old reference is released, so that setting the same data again cannot drop
    // its last reference in between.
    if (a_pData)
        a_pData->AddReference();
    if (m_pData)
        m_pData->ReleaseReference();
    m_pData = a_pData;
    if (!m_pData)
        return;
    eCGfxShared::eSGfxVertexBufDesc Desc;
    if (m_pData->GetBufferDescription(Desc) != bEResult_Ok || Desc.m_u32Stride == 0)
    {
        // A buffer without a stride has no elements to view.
        m_pData->ReleaseReference();
        m_pData = nullptr;
        return;
    }
    m_u32Stride = Desc.m_u32Stride;
    // A count that is already set survives a change of data. Otherwise it becomes the number of
    // whole elements that fit: 1000 bytes at stride 32 give 31, and the last 8 bytes are left out.
    if (m_u32Count == 0)
        m_u32Count = Desc.m_u32Size / m_u32Stride;
}

bool eCVertexBufferArray::Lock() const
{
    if (m_pLocked)
        return true;
    if (!m_pData)
        return false;
    TSU8 * pBytes = nullptr;
    if (GetLockedCount() == 0)
        return false;
    // With stride 32, first vertex 10 and a locked count of 5 this asks for 160 bytes from byte
    // 320, so index 0 in GetElement() is vertex 10 of the buffer.
    if (m_pData->LockBuffer(m_u32Stride * m_u32FirstVertex, m_u32Stride * GetLockedCount(),
                            m_bReadOnly ? g_u32ReadOnlyLock : 0, &pBytes) != bEResult_Ok ||
        !pBytes)
    {
        m_pData->UnlockBuffer();
        return false;
    }
    m_pLocked = pBytes;
    return true;
}

// Also false when nothing was locked, so false alone does not mean that the buffer failed to
// unlock.
bool eCVertexBufferArray::UnLock() const
{
    if (!m_pLocked || !m_pData)
        return false;
    m_pLocked = nullptr;
    return m_pData->UnlockBuffer() == bEResult_Ok;
}

void eCVertexBufferArray::SetFirstVertex(TSU32 a_u32FirstVertex)
{
    if (a_u32FirstVertex == m_u32FirstVertex)
        return;
    UnLock();
    m_u32FirstVertex = a_u32FirstVertex;
}

void eCVertexBufferArray::SetReadOnly(bool a_bReadOnly)
{
    if (a_bReadOnly == m_bReadOnly)
        return;
    UnLock();
    m_bReadOnly = a_bReadOnly;
}

// Null when the index is out of range, the lock fails or the bytes would run past the vertex: at
// stride 32 and offset 24, 8 bytes fit and 12 do not. The pointer holds until the view is
// unlocked.
TSU8 * eCVertexBufferArray::GetElement(TSU32 a_u32Index, TSU32 a_u32Bytes) const
{
    if (a_u32Index >= GetLockedCount() || static_cast<TSU64>(m_u32ElementOffset) + a_u32Bytes > m_u32Stride || !Lock())
        return nullptr;
    return m_pLocked + static_cast<TSU64>(a_u32Index) * m_u32Stride + m_u32ElementOffset;
}

eCIndexBufferArray::eCIndexBufferArray() = default;

eCIndexBufferArray::eCIndexBufferArray(eCGfxIndexData * a_pData, bool a_bReadOnly) : m_bReadOnly(a_bReadOnly)
{
    if (!a_pData)
        return;
    eCGfxShared::eSGfxIndexBufDesc Desc;
    if (a_pData->GetBufferDescription(Desc) != bEResult_Ok)
        return;
    m_pData = a_pData;
    m_pData->AddReference();
    // Format 102 means four-byte indices and any other format two-byte ones, so 600 bytes count as
    // 150 or 300 indices.
    m_u32IndexSize  = Desc.m_u32Format == 102 ? 4 : 2;
    m_u32TotalCount = Desc.m_u32Size / m_u32IndexSize;
}

eCIndexBufferArray::eCIndexBufferArray(eCIndexBufferArray const & a_Source)
    : m_pData(a_Source.m_pData), m_u32TotalCount(a_Source.m_u32TotalCount), m_u32IndexSize(a_Source.m_u32IndexSize),
      m_u32FirstIndex(a_Source.m_u32FirstIndex), m_bReadOnly(a_Source.m_bReadOnly)
{
    if (m_pData)
        m_pData->AddReference();
}

eCIndexBufferArray & eCIndexBufferArray::operator=(eCIndexBufferArray const & a_Source)
{
    if (this == &a_Source)
        return *this;
    UnLock();
    if (a_Source.m_pData)
        a_Source.m_pData->AddReference();
    if (m_pData)
        m_pData->ReleaseReference();
    m_pData         = a_Source.m_pData;
    m_u32TotalCount = a_Source.m_u32TotalCount;
    m_u32IndexSize  = a_Source.m_u32IndexSize;
    m_u32FirstIndex = a_Source.m_u32FirstIndex;
    m_bReadOnly     = a_Source.m_bReadOnly;
    return *this;
}

eCIndexBufferArray::~eCIndexBufferArray()
{
    UnLock();
    if (m_pData)
        m_pData->ReleaseReference();
}

bool eCIndexBufferArray::Lock() const
{
    if (m_pLocked)
        return true;
    if (!m_pData)
        return false;
    TSU8 * pBytes = nullptr;
    if (m_pData->LockBuffer(0, 0, m_bReadOnly ? g_u32ReadOnlyLock : 0, &pBytes) != bEResult_Ok || !pBytes)
    {
        m_pData->UnlockBuffer();
        return false;
    }
    m_pLocked = pBytes;
    return true;
}

bool eCIndexBufferArray::UnLock() const
{
    if (!m_pLocked || !m_pData)
        return false;
    m_pLocked = nullptr;
    return m_pData->UnlockBuffer() == bEResult_Ok;
}

// Returns 0 on a bad index or a failed lock, which a caller cannot tell from a stored index 0.
TSU32 eCIndexBufferArray::GetValue(TSU32 a_u32Index) const
{
    if (a_u32Index >= GetCount() || !Lock())
        return 0;
    TSU64 const u64At = static_cast<TSU64>(m_u32FirstIndex) + a_u32Index;
    if (m_u32IndexSize == 4)
    {
        TSU32 u32Value = 0;
        std::memcpy(&u32Value, m_pLocked + 4 * u64At, 4);
        return u32Value;
    }
    TSU16 u16Value = 0;
    std::memcpy(&u16Value, m_pLocked + 2 * u64At, 2);
    return u16Value;
}

bool eCIndexBufferArray::SetValue(TSU32 a_u32Index, TSU32 a_u32Value)
{
    if (m_bReadOnly || a_u32Index >= GetCount() || !Lock())
        return false;
    TSU64 const u64At = static_cast<TSU64>(m_u32FirstIndex) + a_u32Index;
    if (m_u32IndexSize == 4)
        std::memcpy(m_pLocked + 4 * u64At, &a_u32Value, 4);
    else
    {
        // Refused rather than cut to 16 bits, where 65536 would be stored as 0 and point at
        // another vertex.
        if (a_u32Value > 0xFFFFu)
            return false;
        TSU16 const u16Value = static_cast<TSU16>(a_u32Value);
        std::memcpy(m_pLocked + 2 * u64At, &u16Value, 2);
    }
    return true;
}
