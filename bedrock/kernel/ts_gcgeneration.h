#ifndef TS_GCGENERATION_H_INCLUDED
#define TS_GCGENERATION_H_INCLUDED

// A small compacting allocator for short blocks. Blocks come from fixed
// heaps of 20000 bytes, the generations; the caller holds a root descriptor
// instead of a bare address. When generation 0 is full, a collection copies
// every live block into fresh generations 1, 2, ... and updates the
// descriptors in place, so a caller finds its block through its descriptor
// at the new address. A block is live while its descriptor's memory is not
// null; the caller releases it by setting the memory to null. One thread.

#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/kernel/ts_types.h"

class BEDROCK_EXPORT bCGCMemGeneration
{
public:
    struct bSGCRootDesc
    {
        void * m_pMemory;       // the block; null when released
        TSU16  m_u16Generation; // the generation that holds it
        TSU16  m_u16Index;      // its slot in that generation's descriptor array
        TSU16  m_u16Size;       // its size in bytes
    };

    static constexpr TSU32 HeapSize = 20000;

public:
    explicit bCGCMemGeneration(TSU16 a_u16Number = 0);
    // Deletes every descriptor still listed here.
    ~bCGCMemGeneration();
    // A generation owns its descriptors and its heap holds addresses into
    // itself: it is never copied.
    bCGCMemGeneration(bCGCMemGeneration const &)             = delete;
    bCGCMemGeneration & operator=(bCGCMemGeneration const &) = delete;

public:
    TSU16          GetGenerationNumber() const { return m_u16Number; }
    TSU32          GetTotalMemory() const { return HeapSize; }
    TSU32          GetRemainingMemory() const { return HeapSize - static_cast<TSU32>(m_pHeapTop - m_pHeapStart); }
    TSI32          GetDescriptorCount() const { return m_arrDescriptors.GetCount(); }
    bSGCRootDesc * GetDescriptor(TSI32 a_iIndex) const { return m_arrDescriptors[a_iIndex]; }

    // A new block with its descriptor; null, after a fatal-error report,
    // when the heap has less room than the size.
    bSGCRootDesc * Allocate(TSU16 a_u16Size);
    // Moves the live block of the descriptor in the slot into this
    // generation. The descriptor itself now names the new block and is
    // listed here; the slot receives a released descriptor that the old
    // generation deletes with itself.
    void CopyBuffer(bSGCRootDesc *& a_rpDescriptor);

private:
    friend class bCGCMem;

    TSU16                      m_u16Number;
    bTPtrArray<bSGCRootDesc *> m_arrDescriptors;
    TSU8 *                     m_pHeapStart;
    TSU8 *                     m_pHeapTop;
    alignas(8) TSU8 m_arrHeap[HeapSize];
};

class BEDROCK_EXPORT bCGCMem
{
public:
    typedef bCGCMemGeneration::bSGCRootDesc bSGCRootDesc;

public:
    static bCGCMem & GetInstance();

    bCGCMem();
    ~bCGCMem();
    bCGCMem(bCGCMem const &)             = delete;
    bCGCMem & operator=(bCGCMem const &) = delete;

public:
    // A block in generation 0, collecting first when it has no room. A
    // request larger than a whole generation can never fit: it is refused
    // with a fault report and null.
    bSGCRootDesc * GCNew(TSU32 a_u32Size);
    // Compacts every live block into fresh generations 1...n behind a new,
    // empty generation 0.
    void Collect();
    // Compacts all generations into the array (appending new generations
    // numbered by their place) and deletes the own ones.
    void Collect(bTPtrArray<bCGCMemGeneration *> & a_arrGenerations);

    TSI32               GetGenerationCount() const { return m_arrGenerations.GetCount(); }
    bCGCMemGeneration * GetGeneration(TSI32 a_iIndex) const { return m_arrGenerations[a_iIndex]; }
    // The number of the last generation; 0 when there is none.
    TSU16 GetMaxGeneration() const;
    TSU32 GetTotalBytesAllocated() const { return m_u32TotalBytes; }
    void  SetTotalBytesAllocated(TSU32 a_u32Total) { m_u32TotalBytes = a_u32Total; }

private:
    void DeleteGenerations();

private:
    bTPtrArray<bCGCMemGeneration *> m_arrGenerations;
    TSU32                           m_u32TotalBytes;
};

#endif
