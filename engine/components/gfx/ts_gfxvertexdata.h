#ifndef TS_GFXVERTEXDATA_H_INCLUDED
#define TS_GFXVERTEXDATA_H_INCLUDED

// eCGfxVertexData, eCGfxIndexData, eCGfxVertexDecl: the thin owners of a
// vertex buffer, an index buffer and a vertex declaration of the device.
// Each keeps the description it was created with, makes the interface
// object through its device, locks it for filling and hands it to the
// visuals that draw with it. Without a device every creating and destroying
// operation answers 0 and changes nothing; without a buffer a lock or
// unlock answers 0. The locked flag only records the state: nothing refuses
// a second lock. A copy is a fresh, created but empty object.

#include "engine/components/gfx/ts_gfxobject.h"
#include "engine/components/gfx/ts_gfxrecords.h"

// What vertex and index data share: the buffer, its description and the
// locked flag.
template <typename TBuffer, typename TDesc> class ENGINE_EXPORT eTGfxBufferData : public eCGfxObject
{
public:
    typedef TDesc eSDesc;

    eTGfxBufferData();
    ~eTGfxBufferData() override;

    using eCGfxObject::Create;
    // Create(), then the buffer; 0 when Create() fails.
    bEResult Create(eSDesc const & a_Desc);
    // Stores the description, releases the current buffer and makes a new
    // one; the device's result (no buffer on failure).
    bEResult CreateBuffer(eSDesc const & a_Desc);
    bEResult DestroyBuffer();
    bEResult GetBufferDescription(eSDesc & a_Desc) const;
    bEResult LockBuffer(TSU32 a_u32Offset, TSU32 a_u32Size, TSU32 a_u32Flags, TSU8 ** a_ppData);
    bEResult UnlockBuffer();
    bool     IsLocked() const { return m_bLocked; }

    // Forgets device and buffer (releasing nothing); the description stays.
    void Invalidate();
    void Destroy() override;

protected:
    // Takes the buffer over with the caller's reference (none is added) and
    // reads its description; null releases the current buffer and gives 0.
    bEResult SetBuffer(TBuffer * a_pBuffer);

    TBuffer * m_pBuffer = nullptr;
    eSDesc    m_Desc;
    bool      m_bLocked = false;
};

// Made once, in the library.
extern template class ENGINE_EXPORT eTGfxBufferData<eCAPIVertexData, eCGfxShared::eSGfxVertexBufDesc>;
extern template class ENGINE_EXPORT eTGfxBufferData<eCAPIIndexData, eCGfxShared::eSGfxIndexBufDesc>;

class ENGINE_EXPORT eCGfxVertexData : public eTGfxBufferData<eCAPIVertexData, eCGfxShared::eSGfxVertexBufDesc>
{
public:
    eCGfxVertexData();
    eCGfxVertexData(eCGfxVertexData const & a_Source);
    ~eCGfxVertexData() override;

    bEResult SetVertexData(eCAPIVertexData * a_pBuffer) { return SetBuffer(a_pBuffer); }
    bEResult GetVertexData(eCAPIVertexData *& a_pBuffer) const
    {
        a_pBuffer = m_pBuffer;
        return bEResult_Ok;
    }
};

// The description reports 16-bit indices (101) before any creation.
class ENGINE_EXPORT eCGfxIndexData : public eTGfxBufferData<eCAPIIndexData, eCGfxShared::eSGfxIndexBufDesc>
{
public:
    eCGfxIndexData();
    eCGfxIndexData(eCGfxIndexData const & a_Source);
    ~eCGfxIndexData() override;

    bEResult SetIndexData(eCAPIIndexData * a_pBuffer) { return SetBuffer(a_pBuffer); }
    bEResult GetIndexData(eCAPIIndexData *& a_pBuffer) const
    {
        a_pBuffer = m_pBuffer;
        return bEResult_Ok;
    }
};

class ENGINE_EXPORT eCGfxVertexDecl : public eCGfxObject
{
public:
    typedef eCGfxShared::eSGfxDclElement eSElement;

    eCGfxVertexDecl();
    eCGfxVertexDecl(eCGfxVertexDecl const & a_Source);
    ~eCGfxVertexDecl() override;

    using eCGfxObject::Create;
    // Create() and a device needed; replaces the current declaration by one
    // made from the list (ended by the element of stream 255, type 17).
    bEResult Create(eSElement const * a_pElements);
    bEResult CreateDeclaration(eSElement const * a_pElements);
    bEResult DestroyDeclaration();
    // The elements of the declaration; 0 without device or declaration.
    bEResult GetDeclaration(eSElement * a_pElements, TSU32 & a_u32Count) const;
    // The device's opaque handle (null: none).
    void * GetHandle() const { return m_pHandle; }

    void Invalidate();
    void Destroy() override;

private:
    void * m_pHandle = nullptr;
};

#endif
