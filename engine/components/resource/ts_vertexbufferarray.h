#ifndef TS_VERTEXBUFFERARRAY_H_INCLUDED
#define TS_VERTEXBUFFERARRAY_H_INCLUDED

// eCVertexBufferArray: a lockable view of one element of a vertex buffer
// (positions, normals, one set of texture coordinates …). Element k lies at
// the locked start + k · stride + element offset. The view holds one
// reference on its buffer and locks it on first use until it is unlocked,
// re-targeted or destroyed. eTVertexBufferArray<T> reads the element as T.
//
// eTIndexBufferArray<T>: the same for an index buffer, any index format read
// as T, from a settable first index on.
//
// Element reads are bounded by the view's count; a read outside it answers
// a zero value instead of reading past the buffer.

#include <cstring>

#include "bedrock/kernel/ts_types.h"
#include "engine_export.h"

class eCGfxIndexData;
class eCGfxVertexData;
class eCGfxVertexDecl;

class ENGINE_EXPORT eCVertexBufferArray
{
public:
    eCVertexBufferArray();
    // Shares the data (one more reference); the copy is not locked.
    eCVertexBufferArray(eCVertexBufferArray const & a_Source);
    eCVertexBufferArray(eCGfxVertexData * a_pData, TSU32 a_u32ElementOffset, bool a_bReadOnly);
    // The byte offset of declaration element a_iElement; without a
    // declaration, or when reading it fails, the view stays without data.
    eCVertexBufferArray(eCGfxVertexData * a_pData, eCGfxVertexDecl * a_pDecl, TSI32 a_iElement, bool a_bReadOnly);
    eCVertexBufferArray & operator=(eCVertexBufferArray const & a_Source);
    ~eCVertexBufferArray();

public:
    // True when already locked; false without data; otherwise locks the
    // vertices from the first vertex to the end of the buffer (read-only:
    // lock flag 16).
    bool Lock() const;
    // False when not locked or without data.
    bool UnLock() const;

    bool  IsValid() const { return m_pData != nullptr && m_u32Count != 0; }
    bool  IsLocked() const { return m_pLocked != nullptr; }
    TSU32 GetCount() const { return m_u32Count; }
    TSU32 GetFirstVertex() const { return m_u32FirstVertex; }
    TSU32 GetStride() const { return m_u32Stride; }
    TSU32 GetElementOffset() const { return m_u32ElementOffset; }
    bool  GetReadOnly() const { return m_bReadOnly; }
    // Both do nothing for an unchanged value, else unlock first.
    void SetFirstVertex(TSU32 a_u32FirstVertex);
    void SetReadOnly(bool a_bReadOnly);

    // Element k of the view (vertex first vertex + k), locking on first use; null when k is outside
    // the view or the lock fails. a_u32Bytes must fit the stride after the
    // element offset (else null).
    TSU8 * GetElement(TSU32 a_u32Index, TSU32 a_u32Bytes) const;

    // The elements from the first vertex to the buffer's end (what a lock covers).
    TSU32 GetLockedCount() const { return m_u32FirstVertex < m_u32Count ? m_u32Count - m_u32FirstVertex : 0; }

protected:
    void SetVertexData(eCGfxVertexData * a_pData);

private:
    TSU32             m_u32FirstVertex   = 0;
    TSU32             m_u32Count         = 0;
    TSU32             m_u32Stride        = 0;
    TSU32             m_u32ElementOffset = 0;
    bool              m_bReadOnly        = true;
    eCGfxVertexData * m_pData            = nullptr;
    mutable TSU8 *    m_pLocked          = nullptr;
};

template <typename T> class eTVertexBufferArray : public eCVertexBufferArray
{
public:
    eTVertexBufferArray() = default;
    explicit eTVertexBufferArray(eCVertexBufferArray const & a_View) : eCVertexBufferArray(a_View) {}

    // Element k as T (a zero T outside the view or without a lock).
    T Get(TSU32 a_u32Index) const
    {
        T Value{};
        if (TSU8 const * pBytes = GetElement(a_u32Index, sizeof(T)))
            std::memcpy(static_cast<void *>(&Value), pBytes, sizeof(T));
        return Value;
    }
    // Writes element k; false outside the view, without a lock or on a
    // read-only view.
    bool Set(TSU32 a_u32Index, T const & a_Value)
    {
        if (GetReadOnly())
            return false;
        TSU8 * pBytes = GetElement(a_u32Index, sizeof(T));
        if (!pBytes)
            return false;
        std::memcpy(pBytes, static_cast<void const *>(&a_Value), sizeof(T));
        return true;
    }
};

// The index buffer's values from a first index on, of either index format.
class ENGINE_EXPORT eCIndexBufferArray
{
public:
    eCIndexBufferArray();
    eCIndexBufferArray(eCGfxIndexData * a_pData, bool a_bReadOnly);
    eCIndexBufferArray(eCIndexBufferArray const & a_Source);
    eCIndexBufferArray & operator=(eCIndexBufferArray const & a_Source);
    ~eCIndexBufferArray();

public:
    bool Lock() const;
    bool UnLock() const;
    // Data present and at least one index after the first index.
    bool  IsValid() const { return m_pData != nullptr && m_u32FirstIndex < m_u32TotalCount; }
    TSU32 GetCount() const { return m_u32FirstIndex < m_u32TotalCount ? m_u32TotalCount - m_u32FirstIndex : 0; }
    TSU32 GetFirstIndex() const { return m_u32FirstIndex; }
    bool  GetReadOnly() const { return m_bReadOnly; }
    // Index size in bytes: 2 or 4 (0 without data).
    TSU32 GetIndexSize() const { return m_u32IndexSize; }
    void  SetFirstIndex(TSU32 a_u32FirstIndex) { m_u32FirstIndex = a_u32FirstIndex; }
    // Index i after the first index, locking the view on the first read (0
    // outside it, or when the lock fails).
    TSU32 GetValue(TSU32 a_u32Index) const;
    // False outside, without a lock or on a read-only view.
    bool SetValue(TSU32 a_u32Index, TSU32 a_u32Value);

private:
    eCGfxIndexData * m_pData         = nullptr;
    TSU32            m_u32TotalCount = 0;
    TSU32            m_u32IndexSize  = 0;
    TSU32            m_u32FirstIndex = 0;
    bool             m_bReadOnly     = true;
    mutable TSU8 *   m_pLocked       = nullptr;
};

template <typename T> class eTIndexBufferArray : public eCIndexBufferArray
{
public:
    eTIndexBufferArray() = default;
    eTIndexBufferArray(eCGfxIndexData * a_pData, bool a_bReadOnly) : eCIndexBufferArray(a_pData, a_bReadOnly) {}
    T operator[](TSU32 a_u32Index) const { return static_cast<T>(GetValue(a_u32Index)); }
};

#endif
