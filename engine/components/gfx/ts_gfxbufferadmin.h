#ifndef TS_GFXBUFFERADMIN_H_INCLUDED
#define TS_GFXBUFFERADMIN_H_INCLUDED

// eCGfxBufferAdmin: packs many small meshes into a few large vertex and index
// buffers of the device. Blocks are carved best-fit from a buffer's free
// blocks, a vertex block starting at the next multiple of its stride (the
// bytes skipped are its alignment gap and belong to it); a released block
// merges with free neighbours, and with the release-empty flag a buffer
// whose last block goes is destroyed at once. A block is drawn through a
// visual. The blocks of a buffer always tile it exactly in address order.
//
// Refused with null and a line on the debug output, before any buffer is
// made: a request larger than the configured buffer size (or a buffer size
// above 31 bits), an empty request, a vertex stride of 0, an index size
// other than 2 or 4, and an index block that is not a whole number of
// indices (which keeps every block of an index buffer free of alignment
// gaps).
//
// A block belongs to the admin until it is released; after that its pointer
// is no longer valid. Main thread only.

#include "bedrock/container/array/ts_ptrarray.h"
#include "engine/components/gfx/ts_gfxapi.h"

class eCGfxVertexData;
class eCGfxIndexData;
class eCGfxVisual;

class ENGINE_EXPORT eCGfxBufferAdmin
{
public:
    typedef eCGfxShared G;

    class eCBuffer;
    class eCVertexBuffer;
    class eCIndexBuffer;

    // One block of a buffer; allocated through the memory admin.
    struct eSBlock : public eCAPIAllocated
    {
        TSU32      m_u32Stride       = 0; // the element size it was allocated for
        TSU32      m_u32Size : 31    = 0; // bytes, alignment gap included
        TSU32      m_u32Used : 1     = 0;
        TSU32      m_u32Start        = 0; // offset in the buffer
        TSU32      m_u32AlignedStart = 0; // offset of the first element
        eCBuffer * m_pBuffer         = nullptr;
        eSBlock *  m_pPrevious       = nullptr; // in address order
        eSBlock *  m_pNext           = nullptr;
        eSBlock *  m_pPreviousFree   = nullptr; // in the free list, while free
        eSBlock *  m_pNextFree       = nullptr;
    };

    // Sums over the vertex buffers, then the same over the index buffers.
    struct eSStatistics
    {
        TSU32 m_u32VertexUsedBytes  = 0;
        TSU32 m_u32VertexFreeBytes  = 0;
        TSU32 m_u32VertexUsedBlocks = 0;
        TSU32 m_u32VertexFreeBlocks = 0;
        TSU32 m_u32VertexBuffers    = 0;
        TSU32 m_u32IndexUsedBytes   = 0;
        TSU32 m_u32IndexFreeBytes   = 0;
        TSU32 m_u32IndexUsedBlocks  = 0;
        TSU32 m_u32IndexFreeBlocks  = 0;
        TSU32 m_u32IndexBuffers     = 0;
    };

    // One large interface buffer and its blocks, which start as one free
    // block of the whole capacity.
    class ENGINE_EXPORT eCBuffer : public eCAPIAllocated
    {
    public:
        explicit eCBuffer(TSU32 a_u32Capacity);
        eCBuffer(eCBuffer const &)             = delete;
        eCBuffer & operator=(eCBuffer const &) = delete;

        // Makes the interface buffer of the capacity; false when the device
        // cannot.
        virtual bool CreateBuffer(TSU32 a_u32Capacity) = 0;
        virtual void ReleaseBuffer()                   = 0;
        // The block's bytes, locked; null on failure.
        virtual TSU8 * LockBlock(eSBlock const & a_Block) = 0;
        virtual bool   UnlockBlock()                      = 0;
        // Frees every block record; the subclass releases the buffer.
        virtual ~eCBuffer();

        // Best fit: the free block that leaves the fewest bytes after the
        // request and its alignment gap, the earlier in the free list on a
        // tie. Null when none fits.
        eSBlock * Allocate(TSU32 a_u32Size, TSU32 a_u32Stride);
        // Frees a used block and merges it with free neighbours.
        void Release(eSBlock * a_pBlock);

        TSU32     GetCapacity() const { return m_u32Capacity; }
        TSU32     GetFreeBytes() const { return m_u32FreeBytes; }
        TSU32     GetFreeBlockCount() const { return m_u32FreeBlocks; }
        TSU32     GetUsedBlockCount() const { return m_u32UsedBlocks; }
        eSBlock * GetFirstBlock() const { return m_pFirst; }
        eSBlock * GetFirstFreeBlock() const { return m_pFirstFree; }

    private:
        void PushFree(eSBlock * a_pBlock);
        void UnlinkFree(eSBlock * a_pBlock);
        // Merges a free neighbour (either side) into `a_pBlock`, which takes
        // its start when it lies in front, and deletes the neighbour's record.
        void Absorb(eSBlock * a_pBlock, eSBlock * a_pNeighbour);

        TSU32     m_u32Capacity   = 0;
        eSBlock * m_pFirst        = nullptr;
        eSBlock * m_pFirstFree    = nullptr;
        TSU32     m_u32FreeBlocks = 0;
        TSU32     m_u32UsedBlocks = 0;
        TSU32     m_u32FreeBytes  = 0;
    };

    class ENGINE_EXPORT eCVertexBuffer : public eCBuffer
    {
    public:
        explicit eCVertexBuffer(TSU32 a_u32Capacity);
        ~eCVertexBuffer() override;

        // Managed, write-only vertex data of the capacity, without format.
        bool CreateBuffer(TSU32 a_u32Capacity) override;
        void ReleaseBuffer() override;
        // From the aligned start, the block's size without its gap.
        TSU8 * LockBlock(eSBlock const & a_Block) override;
        bool   UnlockBlock() override;

        eCGfxVertexData * GetVertexData() const { return m_pData; }

    private:
        eCGfxVertexData * m_pData = nullptr;
    };

    class ENGINE_EXPORT eCIndexBuffer : public eCBuffer
    {
    public:
        eCIndexBuffer(TSU32 a_u32Capacity, TSU32 a_u32IndexSize);
        ~eCIndexBuffer() override;

        // Managed, write-only index data of the capacity: 32-bit indices for
        // index size 4, else 16-bit.
        bool CreateBuffer(TSU32 a_u32Capacity) override;
        void ReleaseBuffer() override;
        // From the start, the whole block.
        TSU8 * LockBlock(eSBlock const & a_Block) override;
        bool   UnlockBlock() override;

        TSU32            GetIndexSize() const { return m_u32IndexSize; }
        eCGfxIndexData * GetIndexData() const { return m_pData; }

    private:
        TSU32            m_u32IndexSize = 2;
        eCGfxIndexData * m_pData        = nullptr;
    };

    eCGfxBufferAdmin(TSU32 a_u32VertexBufferSize, TSU32 a_u32IndexBufferSize, TSBool a_bReleaseEmpty);
    eCGfxBufferAdmin(eCGfxBufferAdmin const &)             = delete;
    eCGfxBufferAdmin & operator=(eCGfxBufferAdmin const &) = delete;
    // Destroys every vertex buffer, then every index buffer.
    virtual ~eCGfxBufferAdmin();

    // The first vertex buffer in list order that can place the block, else a
    // new buffer of the configured size appended to the list.
    eSBlock * AllocateVertexBlock(TSU32 a_u32Size, TSU32 a_u32Stride);
    // The same over the index buffers of that index size (2 or 4).
    eSBlock * AllocateIndexBlock(TSU32 a_u32Size, TSU32 a_u32IndexSize);
    // False for a block that is not a used block of one of this admin's
    // vertex (index) buffers.
    bool ReleaseVertexBlock(eSBlock * a_pBlock);
    bool ReleaseIndexBlock(eSBlock * a_pBlock);
    // The block's bytes, locked without flags, or null.
    TSU8 * LockBlock(eSBlock * a_pBlock);
    bool   UnlockBlock(eSBlock * a_pBlock);
    // Draws `a_u32Primitives` primitives of the visual's primitive type from
    // the vertex block, indexed when an index block is given (from
    // `a_u32FirstIndex` within it). The buffers are attached at stream 0
    // and as index data for the draw and detached again. True exactly when
    // the visual executed.
    bool         Draw(eCGfxVisual * a_pVisual, TSU32 a_u32Primitives, eSBlock * a_pVertexBlock, eSBlock * a_pIndexBlock,
                      TSU32 a_u32FirstIndex);
    eSStatistics GetStatistics() const;

private:
    bool IsVertexBlock(eSBlock const * a_pBlock) const;
    bool IsIndexBlock(eSBlock const * a_pBlock) const;
    // Creates the buffer's interface object and appends it; deletes it and
    // gives null when the device cannot make it.
    template <typename TBuffer> TBuffer * AddBuffer(bTPtrArray<TBuffer *> & a_arrBuffers, TBuffer * a_pBuffer);

    TSBool                       m_bReleaseEmpty;
    TSU32                        m_u32VertexBufferSize;
    TSU32                        m_u32IndexBufferSize;
    bTPtrArray<eCVertexBuffer *> m_arrVertexBuffers;
    bTPtrArray<eCIndexBuffer *>  m_arrIndexBuffers;
};

#endif
