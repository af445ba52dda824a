/*
 * Packs vertex and index blocks into a few large device buffers, so that callers get a range of a
 * shared buffer instead of one of their own. A request is checked, offered to the existing buffers
 * in list order and, if none has room, served from a newly made one. Inside a buffer, block
 * records form two linked lists: one with all blocks in address order, used to merge neighbours,
 * and one with the free blocks, used to search. Locking, drawing and releasing start from the
 * block record and first check that it is used and that its buffer is in one of the admin's lists.
 */
#include "engine/components/gfx/ts_gfxbufferadmin.h"

#include "bedrock/kernel/ts_wrappers.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/gfx/ts_gfxvisual.h"

#include <cstdio>

namespace
{
    // The largest size the block record's 31-bit size field holds.
    constexpr TSU32 g_u32MaxBufferSize = 0x7FFFFFFFu;

    // What the device is told about the buffers' data.
    constexpr TSU32 g_u32UsageWriteOnly = 8;
    constexpr TSU32 g_u32IndexFormat16  = 101;
    constexpr TSU32 g_u32IndexFormat32  = 102;

    void Refuse(char const * a_pcMethod, char const * a_pcReason, TSU32 a_u32Size, TSU32 a_u32Stride,
                TSU32 a_u32BufferSize)
    {
        char acText[256];
        std::snprintf(acText, sizeof(acText), "%s - %s (size %u, stride %u, buffer size %u)\n", a_pcMethod, a_pcReason,
                      a_u32Size, a_u32Stride, a_u32BufferSize);
        g_OutputDebugString(acText);
    }

    // Whether a request can be placed at all; says why not on the debug
    // output. Checked before any buffer is made, so that a request no
    // buffer can hold never leaves an empty buffer behind.
    // An empty block is refused since a lock of 0 bytes locks the whole
    // buffer. Index blocks hold whole indices, so that no block of an index
    // buffer ever gets an alignment gap (their locks and draws rely on it).
    bool IsPlaceable(char const * a_pcMethod, TSU32 a_u32Size, TSU32 a_u32Stride, TSU32 a_u32BufferSize,
                     bool a_bWholeElements)
    {
        // The order of the tests matters: a stride of 0 is caught before the modulo divides by it,
        // and the 31-bit limit on the buffer size comes before the size comparison, so an accepted
        // block size fits the record's field too. An index request of 10 bytes with 4-byte indices
        // fails on the remainder 2.
        char const * pcReason = nullptr;
        if (a_u32Size == 0)
            pcReason = "an empty block is refused";
        else if (a_u32Stride == 0)
            pcReason = "a stride of 0 is refused";
        else if (a_bWholeElements && a_u32Size % a_u32Stride != 0)
            pcReason = "the size is not a whole number of indices";
        else if (a_u32BufferSize > g_u32MaxBufferSize)
            pcReason = "the configured buffer size is above 31 bits";
        else if (a_u32Size > a_u32BufferSize)
            pcReason = "the block is larger than the configured buffer size";
        if (!pcReason)
            return true;
        Refuse(a_pcMethod, pcReason, a_u32Size, a_u32Stride, a_u32BufferSize);
        return false;
    }

    // Compares addresses only and never reads through `a_pBuffer`. The position found also tells
    // which kind of buffer it is, since vertex and index buffers are kept in separate lists.
    // Returns -1 for a buffer not in the list.
    template <typename TBuffer>
    TSI32 FindBuffer(bTPtrArray<TBuffer *> const & a_arrBuffers, eCGfxBufferAdmin::eCBuffer const * a_pBuffer)
    {
        for (TSI32 i = 0; i < a_arrBuffers.GetCount(); ++i)
            if (static_cast<eCGfxBufferAdmin::eCBuffer const *>(a_arrBuffers[i]) == a_pBuffer)
                return i;
        return -1;
    }

    template <typename TBuffer> void DeleteAll(bTPtrArray<TBuffer *> & a_arrBuffers)
    {
        for (TSI32 i = 0; i < a_arrBuffers.GetCount(); ++i)
            delete a_arrBuffers[i];
        a_arrBuffers.RemoveAll();
    }

    // Releases a used block of one of the buffers; with `a_bReleaseEmpty` a
    // buffer left without used blocks leaves the list and is destroyed.
    template <typename TBuffer>
    bool ReleaseIn(bTPtrArray<TBuffer *> & a_arrBuffers, eCGfxBufferAdmin::eSBlock * a_pBlock, bool a_bReleaseEmpty)
    {
        if (!a_pBlock || !a_pBlock->m_u32Used)
            return false;
        // A block of the other kind, or of another admin, is not found here and is left untouched.
        TSI32 const iBuffer = FindBuffer(a_arrBuffers, a_pBlock->m_pBuffer);
        if (iBuffer < 0)
            return false;
        TBuffer * pBuffer = a_arrBuffers[iBuffer];
        // The caller must drop its pointer after this: the record now belongs to the free list and
        // is deleted once a released neighbour absorbs it or the buffer goes away.
        pBuffer->Release(a_pBlock);
        if (a_bReleaseEmpty && pBuffer->GetUsedBlockCount() == 0)
        {
            // Out of the list first, so that no later allocation can reach the destroyed buffer.
            // Its last block record dies with it.
            a_arrBuffers.RemoveAt(iBuffer);
            delete pBuffer;
        }
        return true;
    }

    // Adds to the four sums passed in but overwrites the buffer count, so the sums must start at
    // 0. Used bytes include the alignment gaps, because a gap belongs to the used block behind it.
    template <typename TBuffer>
    void AddStatistics(bTPtrArray<TBuffer *> const & a_arrBuffers, TSU32 & a_u32UsedBytes, TSU32 & a_u32FreeBytes,
                       TSU32 & a_u32UsedBlocks, TSU32 & a_u32FreeBlocks, TSU32 & a_u32Buffers)
    {
        for (TSI32 i = 0; i < a_arrBuffers.GetCount(); ++i)
        {
            TBuffer const * pBuffer = a_arrBuffers[i];
            a_u32UsedBytes += pBuffer->GetCapacity() - pBuffer->GetFreeBytes();
            a_u32FreeBytes += pBuffer->GetFreeBytes();
            a_u32UsedBlocks += pBuffer->GetUsedBlockCount();
            a_u32FreeBlocks += pBuffer->GetFreeBlockCount();
        }
        a_u32Buffers = static_cast<TSU32>(a_arrBuffers.GetCount());
    }

    // The graphics data behind a vertex or an index buffer.
    template <typename TData> void ReleaseData(TData *& a_pData)
    {
        if (a_pData)
            a_pData->ReleaseReference();
        a_pData = nullptr;
    }

    // Drops data from an earlier call first and leaves the pointer null on failure, so a non-null
    // pointer means that the creation succeeded.
    template <typename TData> bool CreateData(TData *& a_pData, typename TData::eSDesc const & a_Desc)
    {
        ReleaseData(a_pData);
        a_pData = new TData;
        if (a_pData && a_pData->Create(a_Desc) == bEResult_Ok)
            return true;
        ReleaseData(a_pData);
        return false;
    }

    // Null stands for both missing data and a failed lock; in either case there is nothing to
    // unlock.
    template <typename TData> TSU8 * LockData(TData * a_pData, TSU32 a_u32Offset, TSU32 a_u32Size)
    {
        TSU8 * pBytes = nullptr;
        if (!a_pData || a_pData->LockBuffer(a_u32Offset, a_u32Size, 0, &pBytes) != bEResult_Ok)
            return nullptr;
        return pBytes;
    }

    template <typename TData> bool UnlockData(TData * a_pData)
    {
        return a_pData && a_pData->UnlockBuffer() == bEResult_Ok;
    }
} // namespace

// --- one buffer --------------------------------------------------------------------------

eCGfxBufferAdmin::eCBuffer::eCBuffer(TSU32 a_u32Capacity) : m_u32Capacity(a_u32Capacity)
{
    // Without memory for the first record the buffer simply has no room.
    eSBlock * pBlock = new eSBlock;
    if (!pBlock)
        return;
    // One free block covers the whole capacity at first. From here on the blocks cover the buffer
    // without holes, and the free bytes equal the sum of the sizes in the free list.
    pBlock->m_u32Size = a_u32Capacity;
    pBlock->m_pBuffer = this;
    m_pFirst          = pBlock;
    m_u32FreeBytes    = a_u32Capacity;
    m_u32FreeBlocks   = 1;
    PushFree(pBlock);
}

// Deletes the records of used blocks as well, so every block pointer handed out from this buffer
// ends here. The address list reaches all records; the free list needs no walk of its own.
eCGfxBufferAdmin::eCBuffer::~eCBuffer()
{
    while (m_pFirst)
    {
        eSBlock * pNext = m_pFirst->m_pNext;
        delete m_pFirst;
        m_pFirst = pNext;
    }
    m_pFirstFree = nullptr;
}

// Puts the block at the head of the free list, which is therefore ordered by release and not by
// address. The counters are left to the caller.
void eCGfxBufferAdmin::eCBuffer::PushFree(eSBlock * a_pBlock)
{
    a_pBlock->m_pPreviousFree = nullptr;
    a_pBlock->m_pNextFree     = m_pFirstFree;
    if (m_pFirstFree)
        m_pFirstFree->m_pPreviousFree = a_pBlock;
    m_pFirstFree = a_pBlock;
}

// A block without a free predecessor is taken to be the head, so this may only be called for a
// block that is in the free list. Clearing both links keeps a used block from pointing into that
// list.
void eCGfxBufferAdmin::eCBuffer::UnlinkFree(eSBlock * a_pBlock)
{
    if (a_pBlock->m_pPreviousFree)
        a_pBlock->m_pPreviousFree->m_pNextFree = a_pBlock->m_pNextFree;
    else
        m_pFirstFree = a_pBlock->m_pNextFree;
    if (a_pBlock->m_pNextFree)
        a_pBlock->m_pNextFree->m_pPreviousFree = a_pBlock->m_pPreviousFree;
    a_pBlock->m_pPreviousFree = nullptr;
    a_pBlock->m_pNextFree     = nullptr;
}

// Merges a free neighbour into `a_pBlock`, whose record survives while the neighbour's is deleted.
// `a_pBlock` must not be in the free list yet. The free bytes stay as they are, since the
// neighbour's were already counted.
void eCGfxBufferAdmin::eCBuffer::Absorb(eSBlock * a_pBlock, eSBlock * a_pNeighbour)
{
    UnlinkFree(a_pNeighbour);
    --m_u32FreeBlocks;
    a_pBlock->m_u32Size = a_pBlock->m_u32Size + a_pNeighbour->m_u32Size;
    // A following neighbour only extends the block at its end. A preceding one also hands over its
    // start and its place in the address list, possibly as the first block.
    if (a_pNeighbour == a_pBlock->m_pNext)
    {
        a_pBlock->m_pNext = a_pNeighbour->m_pNext;
        if (a_pBlock->m_pNext)
            a_pBlock->m_pNext->m_pPrevious = a_pBlock;
    }
    else
    {
        a_pBlock->m_u32Start  = a_pNeighbour->m_u32Start;
        a_pBlock->m_pPrevious = a_pNeighbour->m_pPrevious;
        if (a_pBlock->m_pPrevious)
            a_pBlock->m_pPrevious->m_pNext = a_pBlock;
        else
            m_pFirst = a_pBlock;
    }
    delete a_pNeighbour;
}

// Best fit: takes the free block that keeps the fewest bytes after the alignment gap and the
// request. With stride 32 and a free block at 100 of 200 bytes, a request of 64 needs a gap of 28,
// so 92 bytes are taken and 108 stay free. The used block starts at 100, its data at 128, and the
// free rest at 192.
eCGfxBufferAdmin::eSBlock * eCGfxBufferAdmin::eCBuffer::Allocate(TSU32 a_u32Size, TSU32 a_u32Stride)
{
    if (!m_pFirstFree || a_u32Stride == 0)
        return nullptr;
    eSBlock * pBest      = nullptr;
    TSU64     u64BestGap = 0;
    TSU64     u64Best    = 0; // the bytes the best block keeps free
    for (eSBlock * pFree = m_pFirstFree; pFree; pFree = pFree->m_pNextFree)
    {
        // The start must be a multiple of the stride because a draw addresses the data by element
        // number, not by byte. An aligned start gets a gap of 0, not a whole stride.
        TSU32 const u32Misalign = pFree->m_u32Start % a_u32Stride;
        TSU64 const u64Gap      = u32Misalign ? a_u32Stride - u32Misalign : 0;
        // Summed in 64 bits, since size plus gap could wrap around in 32 bits and make a block
        // that is too small look sufficient.
        TSU64 const u64Needed   = static_cast<TSU64>(a_u32Size) + u64Gap;
        if (pFree->m_u32Size < u64Needed)
            continue;
        TSU64 const u64Left = pFree->m_u32Size - u64Needed;
        if (!pBest || u64Left < u64Best)
        {
            pBest      = pFree;
            u64BestGap = u64Gap;
            u64Best    = u64Left;
            // Nothing beats an exact fit, and the earlier block wins ties.
            if (u64Left == 0)
                break;
        }
    }
    if (!pBest)
        return nullptr;
    // At most the chosen block's size, so within 31 bits.
    TSU32 const u32Taken = static_cast<TSU32>(a_u32Size + u64BestGap);
    eSBlock *   pBlock   = pBest;
    if (u64Best == 0)
    {
        // On an exact fit the free record itself becomes the used block, so the address list does
        // not change.
        UnlinkFree(pBest);
        --m_u32FreeBlocks;
    }
    else
    {
        // The front part becomes the used block; the rest stays free.
        pBlock = new eSBlock;
        // Nothing has been relinked or counted yet, so giving up here leaves the buffer as it was.
        if (!pBlock)
            return nullptr;
        pBlock->m_u32Start  = pBest->m_u32Start;
        pBlock->m_u32Size   = u32Taken;
        pBlock->m_pBuffer   = this;
        pBlock->m_pPrevious = pBest->m_pPrevious;
        pBlock->m_pNext     = pBest;
        if (pBest->m_pPrevious)
            pBest->m_pPrevious->m_pNext = pBlock;
        else
            m_pFirst = pBlock;
        pBest->m_pPrevious = pBlock;
        // The remainder keeps its record and its place in the free list, so the number of free
        // blocks does not change in this branch.
        pBest->m_u32Start += u32Taken;
        pBest->m_u32Size         = pBest->m_u32Size - u32Taken;
        pBest->m_u32AlignedStart = pBest->m_u32Start;
    }
    pBlock->m_u32Used         = 1;
    pBlock->m_u32Stride       = a_u32Stride;
    pBlock->m_u32AlignedStart = pBlock->m_u32Start + static_cast<TSU32>(u64BestGap);
    ++m_u32UsedBlocks;
    // The gap is charged to the block too; `Release` gives the same amount back through the
    // block's size.
    m_u32FreeBytes -= u32Taken;
    return pBlock;
}

// Merges with free neighbours on both sides, so two free blocks are never adjacent and one look
// each way is enough. Releasing 100 to 192 between free blocks 0 to 100 and 192 to 300 leaves one
// block of 300 bytes, the free count going from 2 to 3, 2 and 1.
void eCGfxBufferAdmin::eCBuffer::Release(eSBlock * a_pBlock)
{
    a_pBlock->m_u32Used = 0;
    ++m_u32FreeBlocks;
    --m_u32UsedBlocks;
    m_u32FreeBytes += a_pBlock->m_u32Size;
    if (a_pBlock->m_pNext && !a_pBlock->m_pNext->m_u32Used)
        Absorb(a_pBlock, a_pBlock->m_pNext);
    if (a_pBlock->m_pPrevious && !a_pBlock->m_pPrevious->m_u32Used)
        Absorb(a_pBlock, a_pBlock->m_pPrevious);
    a_pBlock->m_u32AlignedStart = a_pBlock->m_u32Start;
    // Listed only now, after the merges have settled its start and size.
    PushFree(a_pBlock);
}

// --- vertex and index buffers --------------------------------------------------------------

eCGfxBufferAdmin::eCVertexBuffer::eCVertexBuffer(TSU32 a_u32Capacity) : eCBuffer(a_u32Capacity) {}

// Runs before the base destructor, so the device data is released first and the block records
// after it.
eCGfxBufferAdmin::eCVertexBuffer::~eCVertexBuffer()
{
    ReleaseBuffer();
}

bool eCGfxBufferAdmin::eCVertexBuffer::CreateBuffer(TSU32 a_u32Capacity)
{
    G::eSGfxVertexBufDesc Desc;
    Desc.m_u32Size  = a_u32Capacity;
    Desc.m_u32Usage = g_u32UsageWriteOnly;
    Desc.m_u32FVF   = 0;
    Desc.m_enuPool  = G::eEPoolType_Managed;
    Desc.m_pcLabel  = "eCGfxBufferAdmin::eCVertexBuffer";
    return CreateData(m_pData, Desc);
}

void eCGfxBufferAdmin::eCVertexBuffer::ReleaseBuffer()
{
    ReleaseData(m_pData);
}

TSU8 * eCGfxBufferAdmin::eCVertexBuffer::LockBlock(eSBlock const & a_Block)
{
    // Skips the alignment gap at the front, so the caller's pointer is the first vertex and the
    // locked range still ends with the block.
    TSU32 const u32Gap = a_Block.m_u32AlignedStart - a_Block.m_u32Start;
    return LockData(m_pData, a_Block.m_u32AlignedStart, a_Block.m_u32Size - u32Gap);
}

bool eCGfxBufferAdmin::eCVertexBuffer::UnlockBlock()
{
    return UnlockData(m_pData);
}

eCGfxBufferAdmin::eCIndexBuffer::eCIndexBuffer(TSU32 a_u32Capacity, TSU32 a_u32IndexSize)
    : eCBuffer(a_u32Capacity), m_u32IndexSize(a_u32IndexSize)
{
}

eCGfxBufferAdmin::eCIndexBuffer::~eCIndexBuffer()
{
    ReleaseBuffer();
}

bool eCGfxBufferAdmin::eCIndexBuffer::CreateBuffer(TSU32 a_u32Capacity)
{
    G::eSGfxIndexBufDesc Desc;
    Desc.m_u32Size   = a_u32Capacity;
    Desc.m_u32Usage  = g_u32UsageWriteOnly;
    // The format is fixed for the whole buffer, which is why 2-byte and 4-byte indices never share
    // one.
    Desc.m_u32Format = m_u32IndexSize == 4 ? g_u32IndexFormat32 : g_u32IndexFormat16;
    Desc.m_enuPool   = G::eEPoolType_Managed;
    Desc.m_pcLabel   = "eCGfxBufferAdmin::eCIndexBuffer";
    return CreateData(m_pData, Desc);
}

void eCGfxBufferAdmin::eCIndexBuffer::ReleaseBuffer()
{
    ReleaseData(m_pData);
}

TSU8 * eCGfxBufferAdmin::eCIndexBuffer::LockBlock(eSBlock const & a_Block)
{
    // No gap to subtract: every index block is a whole number of indices, so each start is already
    // a multiple of the index size.
    return LockData(m_pData, a_Block.m_u32Start, a_Block.m_u32Size);
}

bool eCGfxBufferAdmin::eCIndexBuffer::UnlockBlock()
{
    return UnlockData(m_pData);
}

// --- the admin -----------------------------------------------------------------------------

eCGfxBufferAdmin::eCGfxBufferAdmin(TSU32 a_u32VertexBufferSize, TSU32 a_u32IndexBufferSize, TSBool a_bReleaseEmpty)
    : m_bReleaseEmpty(a_bReleaseEmpty), m_u32VertexBufferSize(a_u32VertexBufferSize),
      m_u32IndexBufferSize(a_u32IndexBufferSize)
{
}

// Blocks still in use are not waited for; their records and the device data behind them go with
// the buffers.
eCGfxBufferAdmin::~eCGfxBufferAdmin()
{
    DeleteAll(m_arrVertexBuffers);
    DeleteAll(m_arrIndexBuffers);
}

// Takes ownership of `a_pBuffer`: it ends up in the list or is deleted. A buffer without a free
// block is one whose constructor got no first record.
template <typename TBuffer>
TBuffer * eCGfxBufferAdmin::AddBuffer(bTPtrArray<TBuffer *> & a_arrBuffers, TBuffer * a_pBuffer)
{
    if (!a_pBuffer)
        return nullptr;
    if (!a_pBuffer->GetFirstFreeBlock() || !a_pBuffer->CreateBuffer(a_pBuffer->GetCapacity()))
    {
        Refuse("eCGfxBufferAdmin::AddBuffer", "the device made no buffer", 0, 0, a_pBuffer->GetCapacity());
        delete a_pBuffer;
        return nullptr;
    }
    a_arrBuffers.Add(a_pBuffer);
    return a_pBuffer;
}

eCGfxBufferAdmin::eSBlock * eCGfxBufferAdmin::AllocateVertexBlock(TSU32 a_u32Size, TSU32 a_u32Stride)
{
    if (!IsPlaceable("eCGfxBufferAdmin::AllocateVertexBlock", a_u32Size, a_u32Stride, m_u32VertexBufferSize, false))
        return nullptr;
    // The first buffer with room wins, even if a later one would fit better; best fit applies only
    // within a buffer.
    for (TSI32 i = 0; i < m_arrVertexBuffers.GetCount(); ++i)
        if (eSBlock * pBlock = m_arrVertexBuffers[i]->Allocate(a_u32Size, a_u32Stride))
            return pBlock;
    // A fresh buffer needs no gap at its start, and the size was checked against its capacity, so
    // the request fits there.
    eCVertexBuffer * pBuffer = AddBuffer(m_arrVertexBuffers, new eCVertexBuffer(m_u32VertexBufferSize));
    return pBuffer ? pBuffer->Allocate(a_u32Size, a_u32Stride) : nullptr;
}

eCGfxBufferAdmin::eSBlock * eCGfxBufferAdmin::AllocateIndexBlock(TSU32 a_u32Size, TSU32 a_u32IndexSize)
{
    // Checked ahead of the general test because any size other than 4 would be given the 16-bit
    // format.
    if (a_u32IndexSize != 2 && a_u32IndexSize != 4)
    {
        Refuse("eCGfxBufferAdmin::AllocateIndexBlock", "indices have 2 or 4 bytes", a_u32Size, a_u32IndexSize,
               m_u32IndexBufferSize);
        return nullptr;
    }
    if (!IsPlaceable("eCGfxBufferAdmin::AllocateIndexBlock", a_u32Size, a_u32IndexSize, m_u32IndexBufferSize, true))
        return nullptr;
    for (TSI32 i = 0; i < m_arrIndexBuffers.GetCount(); ++i)
    {
        eCIndexBuffer * pBuffer = m_arrIndexBuffers[i];
        if (pBuffer->GetIndexSize() != a_u32IndexSize)
            continue;
        if (eSBlock * pBlock = pBuffer->Allocate(a_u32Size, a_u32IndexSize))
            return pBlock;
    }
    eCIndexBuffer * pBuffer = AddBuffer(m_arrIndexBuffers, new eCIndexBuffer(m_u32IndexBufferSize, a_u32IndexSize));
    return pBuffer ? pBuffer->Allocate(a_u32Size, a_u32IndexSize) : nullptr;
}

bool eCGfxBufferAdmin::ReleaseVertexBlock(eSBlock * a_pBlock)
{
    return ReleaseIn(m_arrVertexBuffers, a_pBlock, m_bReleaseEmpty);
}

bool eCGfxBufferAdmin::ReleaseIndexBlock(eSBlock * a_pBlock)
{
    return ReleaseIn(m_arrIndexBuffers, a_pBlock, m_bReleaseEmpty);
}

// Being in the vertex list also proves the buffer's type, which `Draw` relies on for its cast.
bool eCGfxBufferAdmin::IsVertexBlock(eSBlock const * a_pBlock) const
{
    return a_pBlock && a_pBlock->m_u32Used && FindBuffer(m_arrVertexBuffers, a_pBlock->m_pBuffer) >= 0;
}

bool eCGfxBufferAdmin::IsIndexBlock(eSBlock const * a_pBlock) const
{
    return a_pBlock && a_pBlock->m_u32Used && FindBuffer(m_arrIndexBuffers, a_pBlock->m_pBuffer) >= 0;
}

TSU8 * eCGfxBufferAdmin::LockBlock(eSBlock * a_pBlock)
{
    if (!IsVertexBlock(a_pBlock) && !IsIndexBlock(a_pBlock))
        return nullptr;
    return a_pBlock->m_pBuffer->LockBlock(*a_pBlock);
}

bool eCGfxBufferAdmin::UnlockBlock(eSBlock * a_pBlock)
{
    if (!IsVertexBlock(a_pBlock) && !IsIndexBlock(a_pBlock))
        return false;
    // The block only serves to find the buffer; the unlock itself applies to the buffer's data as
    // a whole.
    return a_pBlock->m_pBuffer->UnlockBlock();
}

// Draws from the blocks by pointing the visual at the shared buffers and turning byte offsets into
// element numbers. `a_u32FirstIndex` counts from the start of the index block, not of the buffer.
bool eCGfxBufferAdmin::Draw(eCGfxVisual * a_pVisual, TSU32 a_u32Primitives, eSBlock * a_pVertexBlock,
                            eSBlock * a_pIndexBlock, TSU32 a_u32FirstIndex)
{
    if (!a_pVisual || !IsVertexBlock(a_pVertexBlock) || (a_pIndexBlock && !IsIndexBlock(a_pIndexBlock)))
        return false;
    eCVertexBuffer * pVertices  = static_cast<eCVertexBuffer *>(a_pVertexBlock->m_pBuffer);
    eCIndexBuffer *  pIndices   = a_pIndexBlock ? static_cast<eCIndexBuffer *>(a_pIndexBlock->m_pBuffer) : nullptr;
    TSU32 const      u32Stride  = a_pVertexBlock->m_u32Stride;
    // Divides without remainder thanks to the aligned start: data at 128 with stride 32 begins at
    // vertex 4. The stride cannot be 0, as such requests are refused.
    TSU32 const      u32Element = a_pVertexBlock->m_u32AlignedStart / u32Stride;

    G::eSGfxDrawCallDesc & Desc = a_pVisual->AccessDrawCallDescription();
    Desc.m_u32DrawKind          = pIndices ? 1 : 0;
    Desc.m_u32PrimitiveCount    = a_u32Primitives;
    if (pIndices)
    {
        // The size may include the gap, but that is shorter than one stride, so for whole vertices
        // the division drops it: 92 bytes with stride 32 give 2 vertices.
        Desc.m_u32VertexCount    = a_pVertexBlock->m_u32Size / u32Stride;
        Desc.m_u32MinVertexIndex = 0;
        // Lets the indices in the block count from 0 at its own first vertex, wherever the block
        // lies in the buffer.
        Desc.m_iBaseVertexIndex  = static_cast<TSI32>(u32Element);
        // With 2-byte indices, a block at byte 600 and a first index of 6 start at 306.
        Desc.m_u32StartIndex     = a_u32FirstIndex + a_pIndexBlock->m_u32AlignedStart / pIndices->GetIndexSize();
    }
    else
        Desc.m_u32StartVertex = u32Element;

    a_pVisual->AttachVertexData(0, pVertices->GetVertexData());
    a_pVisual->SetStreamStride(0, u32Stride);
    if (pIndices)
        a_pVisual->AttachIndexData(pIndices->GetIndexData());
    bool const bDrawn = a_pVisual->Execute() == bEResult_Ok;
    // Detached after a failed draw as well, so the visual does not keep hold of a shared buffer
    // that may be destroyed once its blocks are released.
    a_pVisual->AttachVertexData(0, nullptr);
    if (pIndices)
        a_pVisual->AttachIndexData(nullptr);
    return bDrawn;
}

eCGfxBufferAdmin::eSStatistics eCGfxBufferAdmin::GetStatistics() const
{
    eSStatistics Statistics;
    AddStatistics(m_arrVertexBuffers, Statistics.m_u32VertexUsedBytes, Statistics.m_u32VertexFreeBytes,
                  Statistics.m_u32VertexUsedBlocks, Statistics.m_u32VertexFreeBlocks, Statistics.m_u32VertexBuffers);
    AddStatistics(m_arrIndexBuffers, Statistics.m_u32IndexUsedBytes, Statistics.m_u32IndexFreeBytes,
                  Statistics.m_u32IndexUsedBlocks, Statistics.m_u32IndexFreeBlocks, Statistics.m_u32IndexBuffers);
    return Statistics;
}
